// The pupil frame on the test server: a school year with a group 5a, the pupil Anna with a year record there and
// the pupil Ben without one. The pupil and year-record modes with their pages, the personal data copied into the
// editors and written back, the page memory of both modes, the save and the discard.
#include "EditingDbTest.h"

#include "base/StringList.h"
#include "controls/DateEdit.h"
#include "editing/SchuelerFrame.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "shell/DetailFrame.h"
#include "shell/MainView.h"
#include "support/ScriptedUserInteraction.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace verko::test {
namespace {

class TSchuelerMainView : public IMainView {
public:
    void NewContentStored(IDetailView*) override { ++NewStored; }
    void ContentStored(IDetailView*) override { ++Stored; }
    void SetClientCaption(const QString&) override {}
    QString GetClientCaption() override { return QString(); }
    TStringList& GetActiveColumns() override { return Columns; }
    bool GetAutoSave() override { return AutoSave; }
    bool CheckDetailViewModified() override { return true; }
    TStringList Columns;
    bool AutoSave = false;
    int NewStored = 0;
    int Stored = 0;
};

class SchuelerFrameTest : public EditingDbTest {
protected:
    SchuelerFrameTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (621, '5a', 611, 5)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Vornamen, Geschlecht, Geburtsdatum, Geburtsort) VALUES "
             "(1001, 'Meyer', 'Anna', 'Anna Lena', 'w', '2013-05-04', 'Celle'), "
             "(1002, 'Brandt', 'Ben', 'Ben', 'm', '1979-02-03', NULL)");
        Exec("INSERT INTO schueler (Id, Bemerkungen) VALUES (1001, 'ruhig'), (1002, NULL)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 621, 0)");
        frame.SetMainView(&mainView);
    }
    ~SchuelerFrameTest() override {
        FRechte.Granted = false;
        frame.SetContent(nullptr);
    }

    TGruppe* Gruppe5a() {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        TGruppenListe* gruppen = gliederungen->Find(TOID(611))->Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        TGruppe* gruppe = gruppen->Find(TOID(621));
        if (gruppe->Jahrgangsdaten()->ObjectState() == posEmpty)
            gruppe->Jahrgangsdaten()->Read();
        return gruppe;
    }
    TAktiveJahrgangsdaten* AnnasJahr() {
        TAktiveJahrgangsdaten* jgd = Gruppe5a()->Jahrgangsdaten()->Find(TOID(5001));
        if (TSchueler* s = jgd->GetSchueler(); s->ObjectState() == posEmpty || s->ObjectState() == posPK)
            s->Read();
        return jgd;
    }
    // A pupil read by itself, as the list of pupils without group holds one; it outlives the frame's content.
    TSchueler* Lesen(qint64 id) {
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID() = TOID(id);
        schueler->Read();
        gelesen.push_back(std::move(schueler));
        return gelesen.back().get();
    }
    template <class T> T* Child(const char* name) {
        T* child = frame.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QTabWidget* Seiten() { return Child<QTabWidget>("pcSchueler"); }

    std::vector<std::unique_ptr<TSchueler>> gelesen;
    ScriptedUserInteraction user;
    TSchuelerMainView mainView;
    TSchuelerFrame frame{&user};
};

TEST_F(SchuelerFrameTest, PupilModeShowsThePersonalDataAndWritesChangesBack) {
    TSchueler* ben = Lesen(1002);
    TSchueler* anna = Lesen(1001);
    frame.SetContent(anna);
    EXPECT_EQ(frame.GetContent(), anna);
    EXPECT_EQ(frame.OhneMit(), 0);
    EXPECT_FALSE(Seiten()->isTabVisible(4));
    EXPECT_FALSE(Seiten()->isTabVisible(5));
    EXPECT_EQ(Seiten()->tabText(0), QStringLiteral("Allgemein &1"));
    EXPECT_EQ(Child<QLineEdit>("edNachname")->text(), QStringLiteral("Meyer"));
    EXPECT_EQ(Child<QLineEdit>("edVornamen")->text(), QStringLiteral("Anna Lena"));
    EXPECT_EQ(Child<QComboBox>("cbGeschlecht")->currentText(), QStringLiteral("weiblich"));
    EXPECT_EQ(Child<QComboBox>("cbGeburtsort")->currentText(), QStringLiteral("Celle"));
    EXPECT_EQ(Child<TDateEdit>("edGeburtsdatum")->text(), QStringLiteral("04.05.2013"));
    EXPECT_EQ(Child<QLineEdit>("edBemerkung")->text(), QStringLiteral("ruhig"));
    EXPECT_TRUE(Child<QLineEdit>("edWiederholer")->isHidden());
    EXPECT_FALSE(frame.IstGeaendert());

    QLineEdit* nachname = Child<QLineEdit>("edNachname");
    nachname->selectAll();
    QTest::keyClicks(nachname, QStringLiteral("Maier"));
    EXPECT_EQ(anna->Nachname(), QStringLiteral("Maier"));
    EXPECT_TRUE(frame.IstGeaendert());
    frame.Zuruecksetzen();
    EXPECT_EQ(anna->Nachname(), QStringLiteral("Meyer"));
    EXPECT_EQ(nachname->text(), QStringLiteral("Meyer"));
    EXPECT_FALSE(frame.IstGeaendert());

    // A birth date on or before 1 January 1980 is shown empty; a date typed is written with the age.
    frame.SetContent(ben);
    EXPECT_EQ(Child<TDateEdit>("edGeburtsdatum")->text(), QString());
    TDateEdit* datum = Child<TDateEdit>("edGeburtsdatum");
    QTest::keyClicks(datum, QStringLiteral("03.02.2015"));
    EXPECT_EQ(ben->Geburtsdatum(), TDateTime::EncodeDate(2015, 2, 3));
    EXPECT_EQ(Child<QLabel>("lbAlter")->text(), QString::number(ben->Alter()));
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT Geburtsdatum FROM person WHERE Id = 1002").left(10), QStringLiteral("2015-02-03"));
    EXPECT_EQ(mainView.Stored, 1);
    EXPECT_FALSE(frame.IstGeaendert());
}

TEST_F(SchuelerFrameTest, YearRecordModeShowsItsPagesAndEachModeKeepsItsPage) {
    TSchueler* anna = Lesen(1001);
    TAktiveJahrgangsdaten* jahr = AnnasJahr();
    // Without memory the frame opens page 1.
    frame.SetContent(jahr);
    EXPECT_EQ(frame.OhneMit(), 1);
    EXPECT_EQ(frame.GetContent(), jahr->GetSchueler());
    EXPECT_TRUE(Seiten()->isTabVisible(4));
    EXPECT_TRUE(Seiten()->isTabVisible(5));
    EXPECT_EQ(Seiten()->currentIndex(), 1);
    // The user's choice is remembered per mode; the frame's own activations never overwrite it.
    Seiten()->setCurrentIndex(5);
    EXPECT_EQ(mainView.Columns.Values(QStringLiteral("TSchuelerFrame1")), QStringLiteral("5"));
    frame.SetContent(nullptr);
    frame.SetContent(anna);
    EXPECT_EQ(Seiten()->currentIndex(), 1);
    EXPECT_EQ(mainView.Columns.Values(QStringLiteral("TSchuelerFrame1")), QStringLiteral("5"));
    EXPECT_TRUE(mainView.Columns.Values(QStringLiteral("TSchuelerFrame0")).isEmpty());
    Seiten()->setCurrentIndex(0);
    frame.SetContent(jahr);
    EXPECT_EQ(Seiten()->currentIndex(), 5);
    frame.SetContent(anna);
    EXPECT_EQ(Seiten()->currentIndex(), 0);
    // A remembered page above 3 that is hidden falls back to page 3; a hidden one below to page 1.
    mainView.Columns.SetValues(QStringLiteral("TSchuelerFrame0"), QStringLiteral("4"));
    frame.SetContent(anna);
    EXPECT_EQ(Seiten()->currentIndex(), 3);
    // Help: page 0 of a pupil 35, of a year record 79.
    Seiten()->setCurrentIndex(0);
    EXPECT_EQ(frame.GetHelpContext(), 35);
    frame.SetContent(jahr);
    Seiten()->setCurrentIndex(0);
    EXPECT_EQ(frame.GetHelpContext(), 79);
    Seiten()->setCurrentIndex(4);
    EXPECT_EQ(frame.GetHelpContext(), 84);
}

TEST_F(SchuelerFrameTest, OtherContentIsRefused) {
    TSchuelerJahrgangsdatenListe liste;
    EXPECT_THROW(frame.SetContent(&liste), EInvalidCast);
}

} // namespace
} // namespace verko::test
