// The pupil frame on the test server: a school year with a group 5a, the pupil Anna with a year record there and
// the pupil Ben without one. The pupil and year-record modes with their pages, the personal data copied into the
// editors and written back, the page memory of both modes, the save and the discard.
#include "EditingDbTest.h"
#include "model/FilterTestSupport.h"

#include "base/AktualisierenEvent.h"
#include "editing/JGDLernmittelUndFoerderungEditFrame.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BefristeterVorgang.h"
#include "model/DirectConnection.h"
#include "model/Options.h"
#include "model/VerkoLog.h"
#include "support/SchulnummerOption.h"
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QTableView>

#include "base/StringList.h"
#include "controls/DateEdit.h"
#include "editing/JahrgangsdatenGruppeNullEditFrame.h"
#include "editing/SchuelerFrame.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/AttributWerteListe.h"
#include "model/BelegungenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/PersonenListe.h"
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
#include "shell/DialogTestSupport.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <functional>

namespace verko::test {
namespace {

// Stands in for the main window and records what the frame tells it: the two store calls only
// count, so a test can see whether a save was announced as new or as changed. Columns is a real
// list because the frame keeps its remembered page there, under "TSchuelerFrame" followed by 0 for
// the pupil mode or 1 for the year-record mode.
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

// Holds one frame with a scripted user and a counting host, on a small set of rows inserted before
// each test. Tests fetch a pupil through Lesen() or a year record through AnnasJahr(), hand it to
// the frame, and then compare the objects, the editors and the database, which can differ until a
// save.
class SchuelerFrameTest : public EditingDbTest {
protected:
    SchuelerFrameTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (621, '5a', 611, 5)");
        // Ben's birth date lies before 1 January 1980, the limit up to which the date editor stays
        // empty; the first test depends on that.
        Exec("INSERT INTO person (Id, Nachname, Rufname, Vornamen, Geschlecht, Geburtsdatum, Geburtsort) VALUES "
             "(1001, 'Meyer', 'Anna', 'Anna Lena', 'w', '2013-05-04', 'Celle'), "
             "(1002, 'Brandt', 'Ben', 'Ben', 'm', '1979-02-03', NULL)");
        Exec("INSERT INTO schueler (Id, Bemerkungen) VALUES (1001, 'ruhig'), (1002, NULL)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 621, 0)");
        Exec("INSERT INTO profil (Id, Bezeichnung) VALUES (1, 'Sport'), (2, 'Musik')");
        Exec("INSERT INTO foerderung (Id, Bezeichnung) VALUES (300, 'keine'), (301, 'Deutsch')");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kategorie, Ausgewaehlt) VALUES (41, 'Mathematik', 0, 1)");
        frame.SetMainView(&mainView);
    }
    // Runs before the members are destroyed, so the frame lets its content go while the pupils,
    // the host and the scripted user still exist. A test that ends with changed content should
    // reset it first, since leaving changed content asks the user a question. The right is taken
    // back because the veto test leaves it granted.
    ~SchuelerFrameTest() override {
        FRechte.Granted = false;
        frame.SetContent(nullptr);
    }

    // Walks from the school years down to group 5a and reads a list only while it is still empty,
    // so later calls return the same objects. Rows for 5a must therefore be inserted before the
    // first call of a test; a list already read does not pick them up.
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
    // The pupil behind the year record belongs to the loaded tree and is not the object
    // Lesen(1001) returns. It is read here when it is empty or has only its key, because the frame
    // copies its personal data into the editors.
    TAktiveJahrgangsdaten* AnnasJahr() {
        TAktiveJahrgangsdaten* jgd = Gruppe5a()->Jahrgangsdaten()->Find(TOID(5001));
        if (TSchueler* s = jgd->GetSchueler(); s->ObjectState() == posEmpty || s->ObjectState() == posPK)
            s->Read();
        return jgd;
    }
    // A pupil read by itself, as the list of pupils without group holds one; it outlives the frame's content.
    TSchueler* Lesen(qint64 id) {
        // Each call builds a separate object, even for an id read before. A change made to one of
        // them does not show in another until it is saved and read again.
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID() = TOID(id);
        schueler->Read();
        gelesen.push_back(std::move(schueler));
        // The pointer stays valid when the vector grows, because the vector moves only the owning
        // pointers and not the pupils themselves.
        return gelesen.back().get();
    }
    // Finds a control by its object name, so renaming a control in the frame breaks the tests at
    // run time and not at compile time. The check is an EXPECT because a fatal assertion cannot be
    // used in a function that returns a value; after a failure the caller receives null.
    template <class T> T* Child(const char* name) {
        T* child = frame.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QTabWidget* Seiten() { return Child<QTabWidget>("pcSchueler"); }
    // The tables the framework wrote to since the last call, each once, sorted.
    QStringList Tabellen() {
        // The table name is the last word of an entry, so one ending in "... person" gives
        // "person". With duplicates removed and the rest sorted, a test compares which tables were
        // written, not how often or in what order.
        QStringList tabellen;
        for (const QString& write : Writes())
            tabellen << write.section(' ', -1).toLower();
        tabellen.removeDuplicates();
        tabellen.sort();
        return tabellen;
    }

    // Declared before the frame and thus destroyed after it, as are the user and the host. The
    // frame holds pointers to all of them, so this order has to stay.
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
    // Pages 4 and 5 are the ones the year-record mode adds.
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
    // With the old text selected, the first key replaces "Meyer" instead of adding to it.
    nachname->selectAll();
    QTest::keyClicks(nachname, QStringLiteral("Maier"));
    // A line edit writes into the pupil while the user types, without leaving the editor. The date
    // editor further down behaves differently and hands its value over only when the edit ends.
    EXPECT_EQ(anna->Nachname(), QStringLiteral("Maier"));
    EXPECT_TRUE(frame.IstGeaendert());
    frame.Zuruecksetzen();
    EXPECT_EQ(anna->Nachname(), QStringLiteral("Meyer"));
    EXPECT_EQ(nachname->text(), QStringLiteral("Meyer"));
    EXPECT_FALSE(frame.IstGeaendert());

    // A birth date on or before 1 January 1980 is shown empty; a date typed is written with the age.
    frame.SetContent(ben);
    // Only the display is empty: the pupil still holds 3 February 1979, as the check before the
    // Return key shows.
    EXPECT_EQ(Child<TDateEdit>("edGeburtsdatum")->text(), QString());
    TDateEdit* datum = Child<TDateEdit>("edGeburtsdatum");
    QTest::keyClicks(datum, QStringLiteral("03.02.2015"));
    EXPECT_EQ(ben->Geburtsdatum(), TDateTime::EncodeDate(1979, 2, 3)) << "taken when the edit ends";
    QTest::keyClick(datum, Qt::Key_Return);
    EXPECT_EQ(ben->Geburtsdatum(), TDateTime::EncodeDate(2015, 2, 3));
    EXPECT_EQ(Child<QLabel>("lbAlter")->text(), QString::number(ben->Alter()));
    ASSERT_TRUE(frame.Speichern());
    // The first ten characters are the yyyy-mm-dd part, so a time behind the date would not
    // matter.
    EXPECT_EQ(Scalar("SELECT Geburtsdatum FROM person WHERE Id = 1002").left(10), QStringLiteral("2015-02-03"));
    // Only Ben's save counts; Anna's change was reset, and a reset tells the host nothing.
    EXPECT_EQ(mainView.Stored, 1);
    EXPECT_FALSE(frame.IstGeaendert());
}

TEST_F(SchuelerFrameTest, YearRecordModeShowsItsPagesAndEachModeKeepsItsPage) {
    // This Anna is a separate object from the pupil behind the year record, so switching between
    // the two really changes the content as well as the mode.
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
    // The index is kept as text under the key of the current mode. OhneMit() gives the digit at
    // the end of that key.
    EXPECT_EQ(mainView.Columns.Values(QStringLiteral("TSchuelerFrame1")), QStringLiteral("5"));
    frame.SetContent(nullptr);
    frame.SetContent(anna);
    // The pupil mode has no entry yet and opens page 1. That activation comes from the frame
    // itself, so neither entry may change: the year-record mode keeps "5" and the pupil mode stays
    // without one.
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
    // Anna is already the content here. Setting the same pupil again still runs the choice of the
    // page, which is how the entry written by hand takes effect.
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

// What a save writes, whom it tells and what it answers, by what was changed and where.
TEST_F(SchuelerFrameTest, TheSaveRunsTheSavesOfWhatChangedAndFailsWithAFailingSubFrame) {
    // One row is one save: the mode, the change to make, and what must be seen afterwards in the
    // database, at the host, in the dialogs and in the frame's changed state.
    struct Fall {
        const char* name;
        bool jahrgang; // year-record mode, else pupil mode
        std::function<void(TSchueler& schueler, TJahrgangsdaten& jahr)> aendern;
        QStringList tabellen;
        bool ergebnis;
        int gemeldet; // ContentStored calls
        int fehler;   // error dialogs
        bool nochGeaendert;
    };
    // An enrolment without a subject is invalid, so mitFach = false yields one whose save fails.
    // Subject 41 is inserted by the fixture.
    const auto neueBelegung = [](TJahrgangsdaten& jahr, bool mitFach) {
        auto belegung = TtiObject::CreateNew<TAktiveBelegung>();
        if (mitFach)
            belegung->SetFachId(TOID(41));
        jahr.Belegungen()->Add(std::move(belegung));
    };
    // The rows show the order of the save. An invalid pupil stops it before anything is written,
    // so there are no tables and no call to the host. An invalid enrolment comes after the pupil:
    // person and schueler are already written and announced once, then the error follows and the
    // frame stays changed. A new surname writes both person and schueler, while a change in the
    // year record leaves those two alone.
    const Fall faelle[] = {
        {"nothing", true, [](TSchueler&, TJahrgangsdaten&) {}, {}, true, 0, 0, false},
        {"surname",
         true,
         [](TSchueler& s, TJahrgangsdaten&) { s.SetNachname(QStringLiteral("Maier")); },
         {"person", "schueler"},
         true,
         1,
         0,
         false},
        {"enrolments only",
         true,
         [&](TSchueler&, TJahrgangsdaten& j) { neueBelegung(j, true); },
         {"belegung"},
         true,
         1,
         0,
         false},
        {"lending of the year record",
         true,
         [](TSchueler&, TJahrgangsdaten& j) { j.SetFoerderungAb(TDateTime::EncodeDate(2024, 9, 1)); },
         {"jahrgangsdaten"},
         true,
         1,
         0,
         false},
        {"invalid pupil",
         true,
         [](TSchueler& s, TJahrgangsdaten&) { s.SetNachname(QString()); },
         {},
         false,
         0,
         1,
         true},
        {"invalid enrolment beside a valid pupil",
         true,
         [&](TSchueler& s, TJahrgangsdaten& j) {
             // This first name is stored although the save as a whole fails; the check after the
             // discard looks for it.
             s.SetRufname(QStringLiteral("Annika"));
             neueBelegung(j, false);
         },
         {"person", "schueler"},
         false,
         1,
         1,
         true},
        {"record without group in pupil mode",
         false,
         [](TSchueler&, TJahrgangsdaten& j) { j.SetFoerderungAb(TDateTime::EncodeDate(2024, 9, 1)); },
         {"jahrgangsdaten"},
         true,
         1,
         0,
         false},
    };
    // The cases share one database and one loaded year record, so what one case saves is the
    // starting point of the next. New cases must not rely on the fixture's original values.
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TSchueler* anna = Lesen(1001);
        TJahrgangsdaten* jahr = nullptr;
        if (fall.jahrgang) {
            frame.SetContent(AnnasJahr());
            jahr = frame.JahrgangsdatenRef();
        } else {
            frame.SetContent(anna);
            jahr = frame.GruppeNullJahrgangsdatenRef();
        }
        ASSERT_NE(jahr, nullptr);
        // In the year-record mode this is the pupil of the record and not the object read above,
        // so the change has to be made on what the frame shows.
        auto* schueler = static_cast<TSchueler*>(frame.GetContent());
        // Called only to drop the writes logged so far, so that Tabellen() reports nothing but
        // this save.
        Writes();
        mainView.Stored = 0;
        // The scripted user keeps its calls over the whole test, so the errors of one case are
        // counted from this index on.
        const std::size_t vorher = user.Calls().size();
        fall.aendern(*schueler, *jahr);
        EXPECT_EQ(frame.Speichern(), fall.ergebnis);
        const QStringList log = SqlLog();
        EXPECT_EQ(Tabellen(), fall.tabellen) << log.join('\n').toStdString();
        EXPECT_EQ(mainView.Stored, fall.gemeldet);
        int fehler = 0;
        for (std::size_t i = vorher; i < user.Calls().size(); ++i)
            fehler += user.Calls()[i].kind == TUserCallKind::Error ? 1 : 0;
        EXPECT_EQ(fehler, fall.fehler);
        EXPECT_EQ(frame.IstGeaendert(), fall.nochGeaendert);
        // The copies were renewed: a discard keeps what was saved.
        frame.Zuruecksetzen();
        EXPECT_FALSE(frame.IstGeaendert());
        // Holds for the row that stored the pupil and then failed on the enrolment. The discard
        // drops the bad enrolment but keeps "Annika", because the copy was renewed as soon as the
        // pupil was stored.
        if (!fall.ergebnis && fall.gemeldet > 0) {
            EXPECT_EQ(static_cast<TSchueler*>(frame.GetContent())->Rufname(), QStringLiteral("Annika"));
        }
        frame.SetContent(nullptr);
    }
}

// A save of a changed surname, a new enrolment and a changed lending record writes the pupil, then the enrolments,
// then the record. A step the server refuses ends the save with a message saying what is stored and what is not;
// what is stored is shown as stored (the copy, the host), the rest stays changed, and the next save writes it.
TEST_F(SchuelerFrameTest, ARefusedStepOfTheSaveIsReportedAndLeftForTheNextSave) {
    // The last three values are what the database and the host must show right after the refusal.
    // Reading down the rows, each step that comes before the refused one has gone through: nothing
    // at first, then the surname, then the surname and one enrolment.
    const struct {
        const char* name;
        const char* trigger;
        const char* schritt;
        const char* nachname;
        int belegungen;
        int gemeldet;
    } faelle[] = {
        {"pupil", "BEFORE UPDATE ON person", "Schüler", "Meyer", 0, 0},
        {"enrolments", "BEFORE INSERT ON belegung", "Belegungen", "Maier", 0, 1},
        {"lending record", "BEFORE UPDATE ON jahrgangsdaten", "Lernmittel und Förderung", "Maier", 1, 1},
    };
    // One pupil of 5a for each case, each with its year record.
    for (int i = 0; i < 3; ++i) {
        // Pupil 1011 + i goes with year record 5011 + i, and the loop below computes both ids from
        // the same offset. Separate pupils are needed because each case ends with its changes
        // saved.
        Exec(QStringLiteral("INSERT INTO person (Id, Nachname, Rufname, Geschlecht, Geburtsdatum) VALUES "
                            "(%1, 'Meyer', 'Kind', 'w', '2013-05-04')")
                 .arg(1011 + i));
        Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (%1)").arg(1011 + i));
        Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (%1, %2, 621, 0)")
                 .arg(5011 + i)
                 .arg(1011 + i));
    }
    int fallNummer = 0;
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString schuelerId = QString::number(1011 + fallNummer);
        const QString jahrId = QString::number(5011 + fallNummer);
        ++fallNummer;
        // These three lambdas ask the database each time they are called, so they show what is
        // really stored, whatever the objects in memory say.
        const auto nachname = [&] { return Scalar("SELECT Nachname FROM person WHERE Id = " + schuelerId); };
        const auto belegungen = [&] {
            return Scalar("SELECT COUNT(*) FROM belegung WHERE JahrgangsdatenId = " + jahrId).toInt();
        };
        const auto gefoerdert = [&] {
            return Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE FoerderungAb IS NOT NULL AND Id = " + jahrId)
                .toInt();
        };
        // SQLSTATE 45000 is the server's code for an error raised by the user's own SQL. Raised in
        // a BEFORE trigger it aborts the statement, so the step writes nothing and the message
        // text comes back as the reason. The trigger has the same name in each case and must be
        // dropped before the next one creates it.
        Exec(QStringLiteral("CREATE TRIGGER gesperrt %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
                            "SET MESSAGE_TEXT = 'Tabelle gesperrt'")
                 .arg(QString::fromUtf8(fall.trigger)));
        // The first pass loads the group's year records here, after the rows above were inserted.
        // Moving this call before the inserts would leave the new records unfound.
        TAktiveJahrgangsdaten* jahr = Gruppe5a()->Jahrgangsdaten()->Find(TOID(jahrId.toLongLong()));
        ASSERT_TRUE(jahr);
        if (TSchueler* s = jahr->GetSchueler(); s->ObjectState() == posEmpty || s->ObjectState() == posPK)
            s->Read();
        frame.SetContent(jahr);
        auto* schueler = static_cast<TSchueler*>(frame.GetContent());
        mainView.Stored = 0;
        const std::size_t vorher = user.Calls().size();
        // The same three changes are made in each case; only the trigger decides how far the save
        // gets.
        schueler->SetNachname(QStringLiteral("Maier"));
        auto belegung = TtiObject::CreateNew<TAktiveBelegung>();
        belegung->SetFachId(TOID(41));
        frame.JahrgangsdatenRef()->Belegungen()->Add(std::move(belegung));
        frame.JahrgangsdatenRef()->SetFoerderungAb(TDateTime::EncodeDate(2024, 9, 1));

        // Starts as true so that the check for false can pass only if Speichern() really returned
        // it. The second save below starts from false for the same reason.
        bool gespeichert = true;
        EXPECT_NO_THROW(gespeichert = frame.Speichern()) << "the frame reports the failure itself";
        EXPECT_FALSE(gespeichert);
        QStringList fehler;
        for (std::size_t i = vorher; i < user.Calls().size(); ++i)
            if (user.Calls()[i].kind == TUserCallKind::Error)
                fehler << user.Calls()[i].text;
        EXPECT_EQ(fehler.size(), 1) << user.Transcript().toStdString();
        // value(0) gives an empty string when there was no error dialog, so the following checks
        // fail normally and do not read past the end of the list.
        const QString meldung = fehler.value(0);
        EXPECT_TRUE(meldung.startsWith(QString::fromUtf8(fall.schritt))) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QStringLiteral("Tabelle gesperrt"))) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QStringLiteral("beim nächsten Speichern nachgeholt")));
        EXPECT_EQ(nachname(), QString::fromUtf8(fall.nachname));
        EXPECT_EQ(belegungen(), fall.belegungen);
        // The lending record is the last step, so it is unsaved in each case, whether an earlier
        // step or the record itself was refused.
        EXPECT_EQ(gefoerdert(), 0);
        EXPECT_EQ(mainView.Stored, fall.gemeldet) << "the host hears of a save only when something was stored";
        EXPECT_TRUE(frame.IstGeaendert());

        Exec("DROP TRIGGER gesperrt");
        // With the trigger gone the second save has to finish the rest without repeating what is
        // stored. In the third case the enrolment was already written, so a count of 1 below also
        // shows that it was not inserted twice.
        gespeichert = false;
        EXPECT_NO_THROW(gespeichert = frame.Speichern());
        EXPECT_TRUE(gespeichert) << user.Transcript().toStdString();
        EXPECT_FALSE(frame.IstGeaendert());
        EXPECT_EQ(nachname(), QStringLiteral("Maier"));
        EXPECT_EQ(belegungen(), 1);
        EXPECT_EQ(gefoerdert(), 1);
        frame.SetContent(nullptr);
    }
}

// A new pupil's save stores the pupil with its first year record, then the special needs ticked for that record.
// When the server refuses those, the pupil is stored and shown as stored, the ticks stay in the record, and the next
// save writes them.
TEST_F(SchuelerFrameTest, ARefusedSpecialNeedOfANewPupilIsWrittenByTheNextSave) {
    SchulnummerOption schulnummer{QStringLiteral("123")};
    OptionenAufTestdatenbank();
    // The list is local and is destroyed before the fixture's destructor runs. The pupil joins it
    // when saved, so the test has to empty the frame at its end, while the pupil still exists.
    TPersonenListe liste;
    liste.SetObjectState(posClean);
    // The test gives up ownership here. The frame frees a new pupil that is left unsaved, and a
    // saved one goes into the list.
    TSchueler* schueler = TtiObject::CreateNew<TSchueler>(&liste).release();
    frame.SetContent(schueler);
    schueler->SetNachname(QStringLiteral("Neu"));
    schueler->SetRufname(QStringLiteral("Nina"));
    schueler->SetGeschlecht(gWeiblich);
    schueler->SetGeburtsdatum(TDateTime::EncodeDate(2015, 6, 1));
    Child<QCheckBox>("Sonderpaed1")->click();
    Exec("CREATE TRIGGER gesperrt BEFORE INSERT ON jgdsonderpaed FOR EACH ROW SIGNAL SQLSTATE '45000' "
         "SET MESSAGE_TEXT = 'Tabelle gesperrt'");
    // A new pupil has its id before the first save, so the queries can be built in advance.
    const QString id = schueler->OID().AsString();
    // Counts by way of the pupil's id, since the first year record is only stored together with
    // the pupil.
    const auto ticks = [&] {
        return Scalar("SELECT COUNT(*) FROM jgdsonderpaed s JOIN jahrgangsdaten j ON j.Id = s.JahrgangsdatenID "
                      "WHERE j.SchuelerId = " + id);
    };

    bool gespeichert = true;
    EXPECT_NO_THROW(gespeichert = frame.Speichern());
    EXPECT_FALSE(gespeichert);
    const QStringList fehler = user.Texts(TUserCallKind::Error);
    EXPECT_EQ(fehler.size(), 1) << user.Transcript().toStdString();
    const QString meldung = fehler.value(0);
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Sonderpädagogische Förderung"))) << meldung.toStdString();
    // The message names the failed step first and then what was stored, so the user knows the
    // pupil need not be entered again.
    EXPECT_TRUE(meldung.contains(QStringLiteral("Gespeichert ist: Schüler \"Neu, Nina\""))) << meldung.toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schueler WHERE Id = " + id), QStringLiteral("1"));
    EXPECT_EQ(ticks(), QStringLiteral("0"));
    EXPECT_EQ(mainView.NewStored, 1) << "the stored pupil is announced";
    // The refusal does not undo the stored part: the pupil is already in its list, while the frame
    // still counts as changed because of the tick.
    EXPECT_EQ(liste.IndexOf(schueler), 0);
    EXPECT_TRUE(frame.IstGeaendert());

    Exec("DROP TRIGGER gesperrt");
    gespeichert = false;
    EXPECT_NO_THROW(gespeichert = frame.Speichern());
    EXPECT_TRUE(gespeichert) << user.Transcript().toStdString();
    EXPECT_EQ(ticks(), QStringLiteral("1"));
    EXPECT_FALSE(frame.IstGeaendert());
    EXPECT_EQ(mainView.NewStored, 1) << "a pupil is new only once";
    frame.SetContent(nullptr);
}

// A reset in pupil mode restores the year records from the copy (new objects): the sub-frame without group and the
// special needs then work on the new last record.
TEST_F(SchuelerFrameTest, AResetInPupilModeHandsTheRestoredLastRecordOn) {
    TSchueler* anna = Lesen(1001);
    frame.SetContent(anna);
    TJahrgangsdaten* vorher = frame.GruppeNullJahrgangsdatenRef();
    ASSERT_NE(vorher, nullptr);
    // Changes both the year record and the pupil, so the reset has to restore the two together.
    vorher->SetFoerderungAb(TDateTime::EncodeDate(2024, 9, 1));
    anna->SetRufname(QStringLiteral("Annika"));
    frame.Zuruecksetzen();
    TJahrgangsdaten* nachher = frame.GruppeNullJahrgangsdatenRef();
    ASSERT_NE(nachher, nullptr);
    // The restored records are new objects, so the pointer taken before the reset must not be used
    // any more. The comparison goes to the pupil's list and not to the old pointer.
    ASSERT_EQ(nachher, anna->Jahrgangsdaten()->GetLast());
    EXPECT_TRUE(nachher->FoerderungAb().IsEmpty());
    EXPECT_EQ(Child<TJahrgangsdatenGruppeNullEditFrame>("JahrgangsdatenGruppeNullEditFrame1")->GetContent(), nachher);
    EXPECT_FALSE(frame.IstGeaendert());
    // A special need ticked now goes into the restored record.
    Child<QCheckBox>("Sonderpaed1")->click();
    // If the check boxes still worked on the record from before the reset, the tick would be lost
    // and this count would stay 0.
    EXPECT_EQ(nachher->JGDSonderpaedListe()->Count(), 1);
    EXPECT_TRUE(frame.IstGeaendert());
    // Leaves the frame unchanged, so that the fixture's destructor can empty it without a question
    // for which no answer is scripted.
    frame.Zuruecksetzen();
}

// Leaving a changed year record with "No" restores its special needs and profiles before the frame lets it go.
TEST_F(SchuelerFrameTest, LeavingAChangedYearRecordWithNoRestoresItsSpecialNeedsAndProfiles) {
    TAktiveJahrgangsdaten* jahr = AnnasJahr();
    frame.SetContent(jahr);
    Child<QCheckBox>("Sonderpaed0")->click();
    QComboBox* profil2 = Child<QComboBox>("cbProfil2");
    const int musik = profil2->findText(QStringLiteral("Musik"));
    profil2->setCurrentIndex(musik);
    // Qt sends activated only for a choice made by the user; setCurrentIndex does not send it. The
    // test therefore emits it to reach the code that takes over the profile.
    Q_EMIT profil2->activated(musik);
    EXPECT_EQ(jahr->Profil2ID(), TOID(2));
    EXPECT_EQ(Child<QLabel>("labBelegungProfil2")->text(), QStringLiteral("2. Profil: Musik"));
    ASSERT_TRUE(jahr->Dirty());
    // The answer has to be scripted before the content is taken away, because the question is
    // asked inside that call.
    user.Answer(TUserAnswer::No);
    frame.SetContent(nullptr);
    ASSERT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Es wurden Daten des Schülers \"Meyer, Anna\" geändert. Wollen Sie die Änderungen "
                             "speichern?"));
    EXPECT_FALSE(jahr->Dirty());
    EXPECT_TRUE(jahr->Profil2ID().IsNull());
    // An entry can stay in the list marked as deleted, so Count() alone could be above 0 after the
    // restore. Only the entries that are not deleted are counted.
    int aktiv = 0;
    for (int i = 0; i < jahr->JGDSonderpaedListe()->Count(); ++i)
        aktiv += jahr->JGDSonderpaedListe()->Items(i)->Deleted() ? 0 : 1;
    EXPECT_EQ(aktiv, 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jgdsonderpaed"), QStringLiteral("0"));
}

// The grade level of a combined class: rounded half to even, 0 to 13, bold when it differs from the group's.
TEST_F(SchuelerFrameTest, TheGradeLevelOfACombinedClassIsCheckedAndRounded) {
    // Comes before the first AnnasJahr(), which loads the group; afterwards the loaded object
    // would keep its old value.
    Exec("UPDATE gruppe SET Kombiklasse = 1 WHERE Id = 621");
    TAktiveJahrgangsdaten* jahr = AnnasJahr();
    jahr->SetJahrgangsstufeKombiGelesen(5);
    frame.SetContent(jahr);
    EXPECT_FALSE(Child<QWidget>("edJahrgangsStufe")->isHidden());
    struct Fall {
        double wert;
        bool angenommen;
        int stufe;
        bool fett;
    };
    // The group is at level 5, so 5 is the one accepted value shown in normal type. The halves
    // show the rounding to even: 5.5 gives 6, but 4.5 gives 4 and 12.5 gives 12. 13.5 is refused
    // and not brought down to 13, and both limits, 0 and 13, are accepted.
    const Fall faelle[] = {{6, true, 6, true},  {12.5, true, 12, true}, {5.5, true, 6, true},  {4.5, true, 4, true},
                           {5, true, 5, false}, {-1, false, 5, false},  {14, false, 5, false}, {13.5, false, 5, false},
                           {0, true, 0, true},  {13, true, 13, true}};
    for (const Fall& fall : faelle) {
        // Each case starts from 5 again, so a refused value can be recognised by the level still
        // being 5.
        jahr->SetJahrgangsstufeKombiGelesen(5);
        EXPECT_EQ(frame.JahrgangsstufeSetzen(fall.wert), fall.angenommen) << fall.wert;
        EXPECT_EQ(jahr->JahrgangsstufeKombi(), fall.stufe) << fall.wert;
        // A refused value says nothing about the font, so the last column counts only for accepted
        // ones.
        if (fall.angenommen) {
            EXPECT_EQ(Child<QWidget>("edJahrgangsStufe")->font().bold(), fall.fett) << fall.wert;
        }
    }
    const QString warnung = QStringLiteral("Die Jahrgangsstufe sollte zwischen 0 und 13 liegen");
    // One warning each for -1, 14 and 13.5.
    EXPECT_EQ(user.Texts(TUserCallKind::Warn), QStringList({warnung, warnung, warnung}));
    frame.Zuruecksetzen();
    // A group that is neither combined class nor entry stage never shows the field.
    Exec("UPDATE gruppe SET Kombiklasse = 0 WHERE Id = 621");
    // The group is already loaded and is not read again, so the flag is changed in the object as
    // well as in the database. The frame decides on the field when it gets its content, hence the
    // change to null and back.
    Gruppe5a()->SetKombiklasse(false);
    frame.SetContent(nullptr);
    frame.SetContent(jahr);
    EXPECT_TRUE(Child<QWidget>("edJahrgangsStufe")->isHidden());
    frame.Zuruecksetzen();
}

// Counts the refresh requests the frame posts to its window (the frame itself while it has no parent).
class TAktualisierenZaehler : public QObject {
public:
    int Anzahl = 0;

protected:
    // Returning true stops the request here, so it is counted but never carried out by the frame.
    // Other events get false and go their normal way.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != kAktualisierenEvent)
            return false;
        ++Anzahl;
        return true;
    }
};

TEST_F(SchuelerFrameTest, TheTimeLimitedProceduresAreListedAddedEditedAndRemoved) {
    // The dates are relative to today where it matters: the first procedure is running on whatever
    // day the test runs, and the second ended yesterday. The third uses 1 January 1960, the start
    // date that stands for none.
    Exec("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES "
         "(6001, 'Auslandsaufenthalt', CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 1 DAY, 1001), "
         "(6002, 'Beurlaubung', '2020-01-01', CURDATE() - INTERVAL 1 DAY, 1001), "
         "(6003, 'Kur', '1960-01-01', '1961-01-01', 1001)");
    TSchueler* anna = Lesen(1001);
    frame.SetContent(anna);
    auto* grid = Child<QTableView>("GridVorgang");
    QAbstractItemModel* model = grid->model();
    const auto zeile = [model](int row) {
        QStringList zellen;
        for (int column = 0; column < 4; ++column)
            zellen << model->index(row, column).data().toString();
        return zellen.join('|');
    };
    ASSERT_EQ(model->rowCount(), 3);
    const QString heute = TDateTime::Today().ToGermanDate();
    // The second column combines the text and the period. "Auslandsaufenthalt" contains the word
    // "Ausland" and is running, so it is currently relevant. "Beurlaubung" is over and only
    // relevant, and "Kur" holds none of the words that count.
    EXPECT_EQ(zeile(0), QStringLiteral("Auslandsaufenthalt|Akt. rel.|%1|%2")
                            .arg((TDateTime::Today() - 1).ToGermanDate(), (TDateTime::Today() + 1).ToGermanDate()));
    EXPECT_EQ(zeile(1),
              QStringLiteral("Beurlaubung|relevant|01.01.2020|%1").arg((TDateTime::Today() - 1).ToGermanDate()));
    EXPECT_EQ(zeile(2), QStringLiteral("Kur|n. rel.||01.01.1961")) << "1 January 1960 is shown empty";
    EXPECT_FALSE(frame.IstGeaendert());

    frame.VorgangHinzufuegen();
    ASSERT_EQ(model->rowCount(), 4);
    // A new procedure starts today, has no end and no text, and is therefore not relevant yet. It
    // also becomes the current row, ready for editing.
    EXPECT_EQ(zeile(3), QStringLiteral("|n. rel.|%1|").arg(heute));
    EXPECT_EQ(grid->currentIndex().row(), 3);
    // A start moved beyond the end takes the end along; an empty end counts as earlier than any start.
    model->setData(model->index(3, 2), QStringLiteral("01.09.2030"));
    EXPECT_EQ(zeile(3), QStringLiteral("|n. rel.|01.09.2030|01.09.2030"));
    // Moving the start back to August leaves the end in September; the end follows only when the
    // start would pass it.
    model->setData(model->index(3, 2), QStringLiteral("01.08.2030"));
    EXPECT_EQ(zeile(3), QStringLiteral("|n. rel.|01.08.2030|01.09.2030"));
    model->setData(model->index(3, 0), QStringLiteral("Schüleraustausch"));
    // The relevance is worked out again as soon as the text changes, without a save.
    EXPECT_EQ(zeile(3), QStringLiteral("Schüleraustausch|relevant|01.08.2030|01.09.2030"));
    EXPECT_TRUE(frame.IstGeaendert());

    // The removal acts on the current row, here "Beurlaubung". The row disappears from the grid at
    // once, and from the table only with the save.
    grid->setCurrentIndex(model->index(1, 0));
    frame.VorgangEntfernen();
    EXPECT_EQ(model->rowCount(), 3);
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Vorgang ORDER BY Vorgang) FROM befristetervorgang"),
              QStringLiteral("Auslandsaufenthalt,Kur,Schüleraustausch"));
    // The pupil was a current leaver before and is one after.
    EXPECT_EQ(frame.AbgaengerWechselErmitteln(), atwYesToYes);

    frame.BefristeteVorgaengeInfo();
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList({QStringLiteral("Folgende Wörter in einem befristeten Vorgang beeinflussen für die Dauer der "
                                          "Befristung die Anzeige und somit auch die Berichte:\r\rSchüleraustausch, "
                                          "Ausland, Abwesenheit, Beurlaubung\r\rDas heißt, Schüler(innen) mit solchen "
                                          "Einträgen werden nur angezeigt bzw. gezählt, wenn die Option \"Nicht Aktive "
                                          "einblenden\" aktiviert ist!")}));
}

// The remark commands change every pupil under the active record filter; the shown pupil follows unchanged.
TEST_F(SchuelerFrameTest, TheRemarkCommandsChangeTheFilteredPupils) {
    Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (1003, 'Cohen', 'Cem', 'm')");
    Exec("INSERT INTO schueler (Id, Bemerkungen) VALUES (1003, 'laut')");
    // Gives Ben and Cem a year record in 5a beside Anna's.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5002, 1002, 621, 0), "
         "(5003, 1003, 621, 0)");
    SetVerkoLog(std::make_unique<tVerkoLog>(CurrentDirectConnectionParams()));
    TAktualisierenZaehler aktualisieren;
    frame.installEventFilter(&aktualisieren);
    TSchueler* anna = Lesen(1001);
    frame.SetContent(anna);
    auto* loeschen = Child<QAction>("acBemerkungloeschen");
    frame.BemerkungAktionenAktualisieren();
    EXPECT_FALSE(loeschen->isEnabled()) << "no active filter";
    // Without an active filter the command must stop before its question, since there is no
    // filtered set it could apply to.
    frame.BemerkungenLoeschen();
    EXPECT_TRUE(user.Calls().empty());

    // The filter takes every surname except Cohen, so Anna and Ben are changed. Cem's "laut" shows
    // in the later checks that pupils outside the filter are left alone.
    SetClause(AppData().Filter(), 0, "SchuelerNachname", opUngleich, fftString, QStringLiteral("Cohen"));
    AppData().SetFilterAktiv(true);
    frame.BemerkungAktionenAktualisieren();
    EXPECT_TRUE(loeschen->isEnabled());
    user.Answer(TUserAnswer::No);
    frame.BemerkungenLoeschen();
    EXPECT_EQ(Scalar("SELECT Bemerkungen FROM schueler WHERE Id = 1001"), QStringLiteral("ruhig"));
    user.Answer(TUserAnswer::Yes);
    frame.BemerkungenLoeschen();
    const TUserCall& frage = user.Calls().back();
    EXPECT_EQ(frage.caption, QStringLiteral("Bemerkungen löschen"));
    EXPECT_EQ(
        frage.text,
        QStringLiteral("Sind Sie sicher, dass Sie die Bemerkungen aller gefilterten Datensätze löschen möchten?"));
    EXPECT_EQ(frage.defaultButton, TUserAnswer::No);
    EXPECT_EQ(frage.messageKind, TUserMessageKind::Warning);
    // A dash would stand for NULL. Ben's remark was NULL before and is an empty text now, so the
    // deletion writes an empty text and not NULL.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', IFNULL(Bemerkungen, '-')) ORDER BY Id) FROM schueler"),
              QStringLiteral("1001:,1002:,1003:laut"));
    EXPECT_EQ(anna->Bemerkungen(), QString());
    EXPECT_EQ(Child<QLineEdit>("edBemerkung")->text(), QString());
    // The new remark is shown but is already stored, so it must not count as a change by the user.
    EXPECT_FALSE(frame.IstGeaendert());

    // The search dialog's values: the empty-remarks option fills empty remarks only; else a replace ignoring case.
    frame.BemerkungenSuchenErsetzen(QString(), QStringLiteral("neu"), true);
    EXPECT_EQ(anna->Bemerkungen(), QStringLiteral("neu"));
    // "NEU" finds "neu", since case is ignored. Both filtered pupils had received "neu" from the
    // step before, as their remarks were empty.
    frame.BemerkungenSuchenErsetzen(QStringLiteral("NEU"), QStringLiteral("alt"), false);
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', IFNULL(Bemerkungen, '-')) ORDER BY Id) FROM schueler"),
              QStringLiteral("1001:alt,1002:alt,1003:laut"));
    EXPECT_EQ(Child<QLineEdit>("edBemerkung")->text(), QStringLiteral("alt"));
    EXPECT_FALSE(frame.IstGeaendert());
    // An empty search text without the option changes nothing.
    frame.BemerkungenSuchenErsetzen(QString(), QStringLiteral("x"), false);
    EXPECT_EQ(anna->Bemerkungen(), QStringLiteral("alt"));
    // The popup's "Suchen && Ersetzen ..." runs with the dialog's input after "&Start", and not after "&Abbruch".
    auto* suchen = Child<QAction>("acBemerkungSuchenErsetzen");
    EXPECT_TRUE(Child<QMenu>("PopUpBemerkung")->actions().contains(suchen));
    // The dialog is modal and trigger() returns only after it is closed. Its input must therefore
    // be prepared before the action is triggered.
    const auto eingeben = [](const char* knopf) {
        OnModal([knopf](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("edtSuchen"))->setText(QStringLiteral("ALT"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edtErsetzen"))->setText(QStringLiteral("still"));
            dialog->findChild<QPushButton*>(QLatin1String(knopf))->click();
        });
    };
    eingeben("btnAbbruch");
    suchen->trigger();
    EXPECT_EQ(anna->Bemerkungen(), QStringLiteral("alt"));
    eingeben("btnStart");
    suchen->trigger();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', IFNULL(Bemerkungen, '-')) ORDER BY Id) FROM schueler"),
              QStringLiteral("1001:still,1002:still,1003:laut"));
    EXPECT_EQ(Child<QLineEdit>("edBemerkung")->text(), QStringLiteral("still"));
    // Posted events wait for an event loop, so they are delivered by hand before counting. Four
    // commands changed something: the confirmed deletion, the filling of empty remarks, the direct
    // replace and the replace from the dialog. The refused, empty and cancelled ones post no
    // request.
    QCoreApplication::sendPostedEvents(&frame);
    EXPECT_EQ(aktualisieren.Anzahl, 4);
    frame.removeEventFilter(&aktualisieren);
    // The filter and the log are set outside the fixture's members, so the test puts them back
    // itself.
    AppData().SetFilterAktiv(false);
    SetVerkoLog(nullptr);
}

// The pupil frame answers the lending sub-frame's veto: allowed without changes, after a successful save with
// right 3, refused otherwise.
TEST_F(SchuelerFrameTest, TheVetoOfTheGlobalLendingActionsIsAnsweredByTheSave) {
    frame.SetContent(AnnasJahr());
    auto* lernmittel = Child<TJGDLernmittelUndFoerderungEditFrame>("JGDLernmittelUndFoerderungEditFrame1");
    // Sends the sub-frame's signal as if a global lending action were about to start. The answer
    // comes back through the pointer and starts as false, so a signal nobody answers would count
    // as a refusal.
    const auto antwort = [lernmittel] {
        bool allowed = false;
        Q_EMIT lernmittel->OnBeforeGlobaleLernmittelAusleiheChanged(lernmittel, &allowed);
        return allowed;
    };
    auto* schueler = static_cast<TSchueler*>(frame.GetContent());
    EXPECT_TRUE(antwort());
    schueler->SetRufname(QStringLiteral("Annika"));
    FRechte.Granted = false;
    EXPECT_FALSE(antwort());
    FRechte.Granted = true;
    // The name changed above is still unsaved, so this answer runs the save and allows the action
    // only after it has succeeded. The query below confirms that the save took place.
    EXPECT_TRUE(antwort());
    EXPECT_EQ(Scalar("SELECT Rufname FROM person WHERE Id = 1001"), QStringLiteral("Annika"));
    // An empty surname makes the pupil invalid, so the save fails although the right is granted.
    schueler->SetNachname(QString());
    EXPECT_FALSE(antwort()) << "a failed save refuses";
    EXPECT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    frame.Zuruecksetzen();
}

// A new pupil left unsaved is dropped, without a question while nobody typed into it; a saved one joins its list,
// the main window hears of it, and its birthplace becomes the next default.
TEST_F(SchuelerFrameTest, ANewPupilIsDroppedUnsavedOrAddedWhenSaved) {
    SchulnummerOption schulnummer{QStringLiteral("123")};
    OptionenAufTestdatenbank();
    TPersonenListe liste;
    liste.SetObjectState(posClean);
    auto neu = TtiObject::CreateNew<TSchueler>(&liste);
    // A QPointer becomes null when its object is deleted, so it can be checked after the frame has
    // freed the pupil. A plain pointer could not tell.
    QPointer<TSchueler> verworfen = neu.get();
    frame.SetContent(neu.release());
    EXPECT_TRUE(frame.IstNeu());
    EXPECT_FALSE(frame.IstGeaendert());
    frame.SetContent(nullptr);
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    EXPECT_TRUE(verworfen.isNull()) << "the unsaved new pupil was freed";

    auto zweiter = TtiObject::CreateNew<TSchueler>(&liste);
    TSchueler* schueler = zweiter.release();
    frame.SetContent(schueler);
    schueler->SetNachname(QStringLiteral("Neu"));
    schueler->SetRufname(QStringLiteral("Nina"));
    schueler->SetGeschlecht(gWeiblich);
    schueler->SetGeburtsdatum(TDateTime::EncodeDate(2015, 6, 1));
    schueler->SetGeburtsort(QStringLiteral("Uelzen"));
    ASSERT_TRUE(frame.Speichern()) << user.Transcript().toStdString();
    EXPECT_EQ(mainView.NewStored, 1);
    EXPECT_EQ(liste.IndexOf(schueler), 0);
    EXPECT_EQ(Options().LetzterGeburtsort(), QStringLiteral("Uelzen"));
    // The test never creates a year record itself; the save of a new pupil stores the first one
    // with it.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE SchuelerId = " + schueler->OID().AsString()),
              QStringLiteral("1"));
    EXPECT_EQ(frame.GruppeNullJahrgangsdatenRef(), schueler->Jahrgangsdaten()->GetLast());
    // The frame must let go of the pupil before the local list is destroyed.
    frame.SetContent(nullptr);
}

// A new pupil as the main window makes it (attribute defaults, the last birthplace): what is typed into it, and
// taken back, decides whether leaving it asks, and the question names it by what it has of a name.
TEST_F(SchuelerFrameTest, LeavingANewPupilAsksOnlyAfterTypingAndNamesIt) {
    // An attribute with a default value makes sure the new pupil is not empty, so the cases also
    // show that defaults do not count as input.
    Exec("INSERT INTO attributtyp (Id, Bezeichnung, Typ, Vorgabewert) VALUES (51, 'Schwimmer', 0, 'nein')");
    // The question contains a name only if there is one: "Nina" from the first name alone, and a
    // general wording when only the remark was typed. An empty question means that none may be
    // asked.
    const struct {
        const char* Editor;
        const char* Getippt;
        bool Zurueck; // the text typed is deleted again
        const char* Frage;
    } cases[] = {
        {"edRufname", "Nina", false, "Es wurden Daten des Schülers \"Nina\" geändert. Wollen Sie die Änderungen "
                                      "speichern?"},
        {"edBemerkung", "ruhig", false, "Es wurden Daten des neuen Schülers geändert. Wollen Sie die Änderungen "
                                        "speichern?"},
        {"edNachname", "Neu", true, ""},
    };
    TPersonenListe liste;
    liste.SetObjectState(posClean);
    for (const auto& c : cases) {
        auto neu = TtiObject::CreateNew<TSchueler>(&liste);
        // The state is set back to posCreate after the attributes are read and again after the
        // birthplace is set. The defaults thus belong to a fresh pupil; the third case, where the
        // typed text is deleted again, expects no question.
        neu->Attribute()->SetObjectState(posCreate);
        neu->Attribute()->Read();
        neu->Attribute()->SetObjectState(posCreate);
        neu->SetGeburtsort(QStringLiteral("Celle"));
        neu->SetObjectState(posCreate);
        QPointer<TSchueler> verworfen = neu.get();
        const std::size_t vorher = user.Calls().size();
        frame.SetContent(neu.release());
        ASSERT_EQ(verworfen->Attribute()->Count(), 1) << c.Editor;
        auto* editor = Child<QLineEdit>(c.Editor);
        QTest::keyClicks(editor, QString::fromUtf8(c.Getippt));
        // qstrlen counts bytes, which equals the number of characters only for plain ASCII text
        // such as "Neu". A case with an umlaut would press the key too often.
        if (c.Zurueck)
            for (int i = 0; i < int(qstrlen(c.Getippt)); ++i)
                QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(frame.IstGeaendert(), !c.Zurueck) << c.Editor;
        // An answer is scripted only where a question is expected.
        if (!c.Zurueck)
            user.Answer(TUserAnswer::No);
        frame.SetContent(nullptr);
        QStringList fragen;
        for (std::size_t i = vorher; i < user.Calls().size(); ++i)
            fragen << user.Calls()[i].text;
        // The texts are joined into one, so an unexpected second question fails the comparison
        // just like a wrong wording.
        EXPECT_EQ(fragen.join(QString()), QString::fromUtf8(c.Frage)) << c.Editor;
        EXPECT_TRUE(verworfen.isNull()) << c.Editor;
    }
}

TEST_F(SchuelerFrameTest, OtherContentIsRefused) {
    // A list of year records is neither a pupil nor a single year record, the two kinds of content
    // the frame accepts besides null.
    TSchuelerJahrgangsdatenListe liste;
    EXPECT_THROW(frame.SetContent(&liste), EInvalidCast);
}

} // namespace
} // namespace verko::test
