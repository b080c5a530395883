// No edit of the pupil frame is lost without a word, on the test server: the siblings Tom (101) and Lisa (102)
// Meyer share their mother Anna (201), who lives at Am Markt 1 and has one telephone contact. A guardian changed
// through the guardian dialog counts as a change of the frame; a date typed reaches the pupil only when its edit
// ends, and a bad one refuses every save road; a text longer than its column is refused by name; a reader's frame
// takes no input.
#include "EditingDbTest.h"
#include "StillerMainView.h"

#include "controls/DateEdit.h"
#include "controls/ObjectAwareEdit.h"
#include "editing/PersonEditFrame.h"
#include "editing/SchuelerFrame.h"
#include "editing/VerantwortlicherEditForm.h"
#include "editing/VerantwortlicherEditFrame.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Ort.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Verantwortlicher.h"
#include "shell/DialogTestSupport.h"
#include "shell/DetailViewHost.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <functional>

namespace verko::test {
namespace {

class SchuelerEingabenTest : public EditingDbTest {
protected:
    SchuelerEingabenTest() {
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159')");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Vornamen, Geschlecht, Geburtsdatum) VALUES "
             "(101, 'Meyer', 'Tom', 'Tom', 'm', '2013-05-04'), (102, 'Meyer', 'Lisa', 'Lisa', 'w', '2015-01-02'), "
             "(201, 'Meyer', 'Anna', 'Anna', 'w', NULL)");
        Exec("INSERT INTO schueler (Id, Aufnahmedatum) VALUES (101, '2019-08-01'), (102, NULL)");
        Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) VALUES (201, 1, 0, 0)");
        Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
             "(301, 101, 201), (302, 102, 201)");
        Exec("INSERT INTO adresse (Id, PersonId, Strasse, OrtId, Hauptwohnsitz) VALUES "
             "(401, 201, 'Am Markt 1', 70, 1), (403, 101, 'Am Markt 1', 70, 1)");
        Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe) VALUES (502, 201, 0, '0511 2', 1)");
        frame.SetMainView(&mainView);
    }
    ~SchuelerEingabenTest() override {
        FRechte.Granted = true;
        frame.SetContent(nullptr);
    }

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
    void Zeigen() {
        frame.resize(1100, 900);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    std::vector<std::unique_ptr<TSchueler>> gelesen;
    ScriptedUserInteraction user;
    TStillerMainView mainView;
    TSchuelerFrame frame{&user};
};

// A guardian edited through "Verantwortlichen bearbeiten" and confirmed with OK: the frame holds a change, leaving
// asks, "Nein" discards it and "Ja" writes it.
TEST_F(SchuelerEingabenTest, AGuardiansEditInTheDialogIsAChangeOfTheFrame) {
    struct TFall {
        const char* name;
        std::function<void(QDialog*, TVerantwortlicher&)> bearbeiten;
        const char* sql;
        const char* nachJa;
        const char* nachNein;
    } faelle[] = {
        {"first name typed",
         [](QDialog* dialog, TVerantwortlicher&) {
             auto* rufname = dialog->findChild<TObjectAwareLabeledEdit*>("oaeRufname");
             ASSERT_TRUE(rufname);
             QApplication::setActiveWindow(dialog);
             rufname->setFocus();
             ASSERT_TRUE(rufname->hasFocus());
             rufname->selectAll();
             QTest::keyClicks(rufname, QStringLiteral("Anne"));
             QTest::keyClick(rufname, Qt::Key_Tab);
         },
         "SELECT Rufname FROM person WHERE Id = 201", "Anne", "Anna"},
        {"new contact",
         [](QDialog* dialog, TVerantwortlicher& anna) {
             auto* neu = dialog->findChild<QAction*>("actTelefonKontaktHinzufuegen");
             ASSERT_TRUE(neu);
             neu->trigger();
             ASSERT_EQ(anna.Kontakte()->Count(), 2);
             anna.Kontakte()->Items(1)->SetAdresse(QStringLiteral("0171 5"));
         },
         "SELECT COUNT(*) FROM kontakt WHERE PersonId = 201", "2", "1"},
        {"address changed",
         [](QDialog*, TVerantwortlicher& anna) { anna.Adressen()->First()->SetStrasse(QStringLiteral("Neue Str. 5")); },
         "SELECT Strasse FROM adresse WHERE Id = 401", "Neue Str. 5", "Am Markt 1"},
    };
    Zeigen();
    for (const TFall& f : faelle)
        for (const TUserAnswer antwort : {TUserAnswer::No, TUserAnswer::Yes}) {
            SCOPED_TRACE(std::string(f.name) + (antwort == TUserAnswer::Yes ? ", Ja" : ", Nein"));
            TSchueler* tom = Lesen(101);
            TSchueler* lisa = Lesen(102);
            frame.SetContent(tom);
            Child<QTabWidget>("pcSchueler")->setCurrentIndex(0);
            ASSERT_FALSE(frame.IstGeaendert());
            auto* grid = frame.findChild<QTableView*>("GridVerantw");
            ASSERT_TRUE(grid);
            ASSERT_EQ(grid->model()->rowCount(), 1);
            TVerantwortlicher* anna = tom->Verantwortliche()->Items(0)->Verantwortlicher();
            OnModal([&](QDialog* dialog) {
                ASSERT_TRUE(qobject_cast<TVerantwortlicherEditForm*>(dialog));
                f.bearbeiten(dialog, *anna);
                Click(dialog, "btnOk");
            });
            const QModelIndex zeile = grid->model()->index(0, 0);
            const QPoint mitte = grid->visualRect(zeile).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
            EXPECT_FALSE(tom->TPerson::Dirty()) << "the pupil itself is unchanged";
            EXPECT_TRUE(tom->Dirty()) << "its save writes the guardian";
            EXPECT_TRUE(frame.IstGeaendert());

            const size_t vorher = user.Calls().size();
            user.Answer(antwort);
            frame.SetContent(lisa);
            ASSERT_EQ(user.Calls().size(), vorher + 1) << user.Transcript().toStdString();
            EXPECT_EQ(user.Calls().back().text, QStringLiteral("Es wurden Daten des Schülers \"Meyer, Tom\" geändert. "
                                                               "Wollen Sie die Änderungen speichern?"));
            EXPECT_EQ(Scalar(f.sql), QString::fromUtf8(antwort == TUserAnswer::Yes ? f.nachJa : f.nachNein));
            // The reset may read the guardians anew: they are looked up again, not through the old pointer.
            TSchuelerVerantwortlicherListe* verantwortliche = tom->Verantwortliche();
            for (int i = 0; i < verantwortliche->Count(); ++i) {
                TVerantwortlicher* v = verantwortliche->Items(i)->Verantwortlicher();
                ASSERT_TRUE(v);
                EXPECT_FALSE(v->Dirty()) << "saved or reset";
            }
            frame.SetContent(nullptr);
        }
}

// The window around the frame as the save roads of the host need it: the user's rights, no auto-save.
class TEingabenUmgebung : public IDetailViewHostUmgebung {
public:
    explicit TEingabenUmgebung(IUserInteraction& user) : FUser(user) {}
    bool HatRecht(int recht) const override { return recht == 3; }
    bool AutoSaveGewaehlt() const override { return false; }
    IUserInteraction& User() override { return FUser; }
    void SetClientCaption(const QString&, TtiObject*) override {}
    QString GetClientCaption() override { return QString(); }
    void TempTablesVeraltet() override {}
    void AusgewaehltenKnotenNeuZeichnen() override { ++Neugezeichnet; }
    void AbgaengerEinblenden() override {}
    int Neugezeichnet = 0;

private:
    IUserInteraction& FUser;
};

// What a date edit holds when a save road runs, against what is stored: a date is taken when the edit ends (the
// save's own exit included), a half-typed or bad text never; while the field holds a bad text every road refuses
// with the field's name and nothing is written. The host's save is what the window's Save command and Ctrl+S run
// once the frame reports a change, with the focus still in the field.
TEST_F(SchuelerEingabenTest, TypedDatesAreTakenWhenTheEditEndsAndABadOneRefusesEverySave) {
    enum TWeg { wFrame, wHost, wFrage };
    struct TFall {
        const char* feld;
        const char* name;
        const char* spalte;
        const char* tippen;
        const char* gespeichert; // nullptr: refused, the stored value stays
        const char* fehler;      // the message of a refusal; nullptr: the date message naming the field
    } faelle[] = {
        {"edGeburtsdatum", "Geburtsdatum", "SELECT Geburtsdatum FROM person WHERE Id = 101", "14.05.2014", "2014-05-14",
         nullptr},
        {"edGeburtsdatum", "Geburtsdatum", "SELECT Geburtsdatum FROM person WHERE Id = 101", "14.05.2o13", nullptr,
         nullptr},
        {"edGeburtsdatum", "Geburtsdatum", "SELECT Geburtsdatum FROM person WHERE Id = 101", "01.01.2031", nullptr,
         nullptr},
        // An emptied date is taken; the pupil's own rule then refuses a pupil without birth date.
        {"edGeburtsdatum", "Geburtsdatum", "SELECT Geburtsdatum FROM person WHERE Id = 101", "", nullptr,
         "Schüler: Es wurde kein Geburtsdatum angegeben."},
        {"edAufnahmeDatum", "Aufnahmedatum", "SELECT Aufnahmedatum FROM schueler WHERE Id = 101", "01.08.2020",
         "2020-08-01", nullptr},
        {"edAufnahmeDatum", "Aufnahmedatum", "SELECT Aufnahmedatum FROM schueler WHERE Id = 101", "1.8.2o20", nullptr,
         nullptr},
        {"edAufnahmeDatum", "Aufnahmedatum", "SELECT COALESCE(Aufnahmedatum, 'leer') FROM schueler WHERE Id = 101", "",
         "leer", nullptr},
        // The conversation dates (from 2000 to 2030), each written to its own column; an emptied one is stored as
        // the date-time 0, which reads back as empty.
        {"edGespraechsDatum", "Gespräch 1, Datum",
         "SELECT COALESCE(GespraechsDatum, 'leer') FROM schueler WHERE Id = 101", "14.05.2014", "2014-05-14", nullptr},
        {"edGespraechsDatum", "Gespräch 1, Datum",
         "SELECT COALESCE(GespraechsDatum, 'leer') FROM schueler WHERE Id = 101", "14.05.2o13", nullptr, nullptr},
        {"edGespraechsDatum", "Gespräch 1, Datum",
         "SELECT COALESCE(GespraechsDatum, 'leer') FROM schueler WHERE Id = 101", "01.01.2031", nullptr, nullptr},
        {"edGespraechsDatum", "Gespräch 1, Datum",
         "SELECT COALESCE(GespraechsDatum, 'leer') FROM schueler WHERE Id = 101", "", "1899-12-30", nullptr},
        {"edGespraechsDatum2", "Gespräch 2, Datum",
         "SELECT COALESCE(GespraechsDatum2, 'leer') FROM schueler WHERE Id = 101", "03.02.2015", "2015-02-03", nullptr},
        {"edGespraechsDatum2", "Gespräch 2, Datum",
         "SELECT COALESCE(GespraechsDatum2, 'leer') FROM schueler WHERE Id = 101", "3.2.2o15", nullptr, nullptr},
        {"edGespraechsDatum2", "Gespräch 2, Datum",
         "SELECT COALESCE(GespraechsDatum2, 'leer') FROM schueler WHERE Id = 101", "31.12.2031", nullptr, nullptr},
        {"edGespraechsDatum2", "Gespräch 2, Datum",
         "SELECT COALESCE(GespraechsDatum2, 'leer') FROM schueler WHERE Id = 101", "", "1899-12-30", nullptr},
    };
    Zeigen();
    TEingabenUmgebung umgebung(user);
    for (const TWeg weg : {wFrame, wHost, wFrage})
        for (const TFall& f : faelle) {
            SCOPED_TRACE(std::string(f.feld) + " \"" + f.tippen + "\" road " + std::to_string(weg));
            Exec("UPDATE person SET Geburtsdatum = '2013-05-04' WHERE Id = 101");
            Exec("UPDATE schueler SET Aufnahmedatum = '2019-08-01', GespraechsDatum = '2018-03-01', "
                 "GespraechsDatum2 = '2018-06-01' WHERE Id = 101");
            const QString vorher = Scalar(f.spalte);
            TSchueler* tom = Lesen(101);
            TSchueler* lisa = Lesen(102);
            const qsizetype fehlerVorher = user.Texts(TUserCallKind::Error).size();
            // The host road shows the pupil in a frame of the host's own, placed in its client panel.
            QWidget ablage;
            ablage.setLayout(new QVBoxLayout);
            std::unique_ptr<TDetailViewHost> host;
            TSchuelerFrame* ziel = &frame;
            if (weg == wHost) {
                host = std::make_unique<TDetailViewHost>(ablage, umgebung, &mainView);
                ziel = new TSchuelerFrame(&user);
                host->ShowDetailView(tom, ziel, nullptr, nullptr);
                ablage.resize(1100, 900);
                ablage.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&ablage));
            } else {
                frame.SetContent(tom);
            }
            auto* edit = ziel->findChild<TDateEdit*>(QString::fromLatin1(f.feld));
            ASSERT_TRUE(edit);
            ziel->findChild<QTabWidget*>("pcSchueler")->setCurrentIndex(QLatin1String(f.feld) == "edGeburtsdatum" ? 0 : 1);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromLatin1(f.tippen));
            const QString getippt = edit->text();
            EXPECT_FALSE(tom->Dirty()) << "nothing reaches the pupil while typing";
            EXPECT_TRUE(ziel->IstGeaendert()) << "the Save command is offered";
            bool gespeichert = false;
            switch (weg) {
            case wFrame:
                gespeichert = frame.Speichern();
                break;
            case wHost:
                ASSERT_TRUE(host->SpeichernMoeglich());
                gespeichert = host->SpeichereDetailView() == mhSaved;
                break;
            case wFrage:
                user.Answer(TUserAnswer::Yes);
                frame.SetContent(lisa);
                break;
            }
            const QStringList fehler = user.Texts(TUserCallKind::Error).mid(fehlerVorher);
            if (f.gespeichert) {
                EXPECT_TRUE(fehler.isEmpty()) << fehler.join('|').toStdString();
                EXPECT_EQ(Scalar(f.spalte).left(10), QString::fromLatin1(f.gespeichert));
                if (weg != wFrage) {
                    EXPECT_TRUE(gespeichert);
                }
            } else {
                const QString erwartet =
                    f.fehler ? QString::fromUtf8(f.fehler)
                             : QStringLiteral("%1: Ungültiges Datum: \"%2\"").arg(QString::fromUtf8(f.name), getippt);
                EXPECT_EQ(fehler, QStringList{erwartet}) << user.Transcript().toStdString();
                EXPECT_EQ(Scalar(f.spalte), vorher) << "nothing written";
                EXPECT_FALSE(gespeichert);
            }
            ziel->Zuruecksetzen();
            if (host)
                host->CloseDetailView(cdvSelect, true);
            frame.SetContent(nullptr);
        }
}

// A save refused for a bad date on another page brings that page to the front with the focus in the field, so
// that the next keys correct it.
TEST_F(SchuelerEingabenTest, ASaveRefusedForADateShowsItsPageWithTheFocusInIt) {
    TSchueler* tom = Lesen(101);
    frame.SetContent(tom);
    Zeigen();
    ShowActive(frame);
    auto* seiten = Child<QTabWidget>("pcSchueler");
    const auto seiteKlicken = [&](int index) {
        QTest::mouseClick(seiten->tabBar(), Qt::LeftButton, Qt::NoModifier, seiten->tabBar()->tabRect(index).center());
        ASSERT_EQ(seiten->currentIndex(), index);
    };
    seiteKlicken(1);
    auto* datum = Child<TDateEdit>("edAufnahmeDatum");
    ClickAndType(datum, QStringLiteral("31.02.2020"));
    seiteKlicken(0);
    EXPECT_FALSE(frame.Speichern());
    EXPECT_EQ(user.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Aufnahmedatum: Ungültiges Datum: \"31.02.2020\"")});
    EXPECT_EQ(seiten->currentIndex(), 1) << "the page of the refused field";
    EXPECT_EQ(QApplication::focusWidget(), datum);
    RetypeIntoFocus(QStringLiteral("01.08.2020"));
    EXPECT_TRUE(frame.Speichern()) << user.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT Aufnahmedatum FROM schueler WHERE Id = 101").left(10), QStringLiteral("2020-08-01"));
}

// Tab through the place cell of an address leaves its own place chosen: nothing changes; a place picked by key is
// written.
TEST_F(SchuelerEingabenTest, PassingThroughAnAddressPlaceChangesNothing) {
    Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (71, 'Laatzen', '30880')");
    TSchueler* tom = Lesen(101);
    frame.SetContent(tom);
    Zeigen();
    Child<QTabWidget>("pcSchueler")->setCurrentIndex(0);
    QApplication::setActiveWindow(&frame);
    auto* grid = Child<QTableView>("GridAdr");
    const QModelIndex ort = grid->model()->index(0, 1);
    const auto bearbeiten = [&] {
        grid->setFocus();
        grid->setCurrentIndex(ort);
        grid->edit(ort);
        return qobject_cast<QComboBox*>(grid->indexWidget(ort));
    };
    QComboBox* box = bearbeiten();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->currentText().contains(QStringLiteral("Hannover"))) << box->currentText().toStdString();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(grid->indexWidget(ort), nullptr) << "Tab ended the edit";
    EXPECT_FALSE(tom->Dirty()) << "the address keeps its place";
    EXPECT_FALSE(frame.IstGeaendert());
    box = bearbeiten();
    ASSERT_TRUE(box);
    const int laatzen = box->findText(QStringLiteral("Laatzen"), Qt::MatchContains);
    ASSERT_GE(laatzen, 0) << box->count();
    box->setCurrentIndex(laatzen);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(frame.IstGeaendert());
    // The mother's address, the same before, stays as it was.
    user.Answer(TUserAnswer::No);
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT OrtId FROM adresse WHERE Id = 403"), QStringLiteral("71"));
}

// The place cell takes what is typed into it: a postcode or a name (any case) selects its place, the caption's
// beginning completes to it; a place the catalogue lacks is refused naming the address and the catalogue, and the
// address keeps its place.
TEST_F(SchuelerEingabenTest, APlaceTypedIntoTheAddressIsFoundOrRefusedByName) {
    Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (71, 'Laatzen', '30880'), (72, 'Langenhagen', '30851')");
    TSchueler* tom = Lesen(101);
    frame.SetContent(tom);
    Zeigen();
    Child<QTabWidget>("pcSchueler")->setCurrentIndex(0);
    QApplication::setActiveWindow(&frame);
    auto* grid = Child<QTableView>("GridAdr");
    const QModelIndex ort = grid->model()->index(0, 1);
    struct TFall {
        const char* eingabe;
        const char* ortId; // expected place of the address afterwards
        bool refused;
    } const faelle[] = {
        {"30880", "71", false},       // postcode
        {"langenhagen", "72", false}, // name, any case
        {"3085", "72", false},        // the caption's beginning
        {"Xdorf", "70", true},        // not in the catalogue
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        frame.Zuruecksetzen();
        const std::size_t vorher = user.Calls().size();
        const QPoint zelle = grid->visualRect(ort).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, zelle);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, zelle);
        auto* box = qobject_cast<QComboBox*>(grid->indexWidget(ort));
        ASSERT_TRUE(box && box->lineEdit()) << "the double click opens the place's editor";
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QString::fromUtf8(f.eingabe));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(grid->indexWidget(ort), nullptr) << "Tab ended the edit";
        const auto* adresse = static_cast<const TAdresse*>(tom->Adressen()->Items(0));
        EXPECT_EQ(adresse->OrtId().AsString(), QString::fromLatin1(f.ortId));
        EXPECT_EQ(frame.IstGeaendert(), !f.refused);
        EXPECT_EQ(grid->model()->data(ort).toString(), adresse->Ort()->Caption()) << "the cell shows the place";
        if (f.refused) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return user.Calls().size() > vorher; })) << "told after the edit";
            EXPECT_EQ(user.Calls().back().kind, TUserCallKind::Error);
            EXPECT_EQ(user.Calls().back().text,
                      QString(QStringLiteral(
                          "Adresse \"Am Markt 1\", Feld \"Ort\": Der Ort \"Xdorf\" ist nicht im Ortskatalog. Die "
                          "Adresse behält ihren Ort; neue Orte nehmen Sie mit \"Orte bearbeiten...\" (Strg+O) in den "
                          "Ortskatalog auf.")));
        } else {
            QCoreApplication::processEvents();
            EXPECT_EQ(user.Calls().size(), vorher) << user.Transcript().toStdString();
        }
    }
    frame.Zuruecksetzen();
}

// "Zurücksetzen" resets whatever a date field holds, and leaving a bad date shows no error on its way.
TEST_F(SchuelerEingabenTest, AResetAlwaysResetsAndLeavingABadDateRaisesNothing) {
    TSchueler* tom = Lesen(101);
    frame.SetContent(tom);
    Zeigen();
    Child<QTabWidget>("pcSchueler")->setCurrentIndex(0);
    QLineEdit* nachname = Child<QLineEdit>("edNachname");
    auto* datum = Child<TDateEdit>("edGeburtsdatum");
    nachname->setFocus();
    nachname->selectAll();
    QTest::keyClicks(nachname, QStringLiteral("Maier"));
    datum->setFocus();
    datum->selectAll();
    QTest::keyClick(datum, Qt::Key_Delete);
    QTest::keyClicks(datum, QStringLiteral("31.02.2014"));
    QTest::keyClick(datum, Qt::Key_Tab);
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    EXPECT_EQ(tom->Geburtsdatum(), TDateTime::EncodeDate(2013, 5, 4));
    frame.Zuruecksetzen();
    EXPECT_EQ(datum->text(), QStringLiteral("04.05.2013"));
    EXPECT_EQ(nachname->text(), QStringLiteral("Meyer"));
    EXPECT_EQ(tom->Nachname(), QStringLiteral("Meyer"));
    EXPECT_FALSE(frame.IstGeaendert());
}

// A text longer than its column: the edit takes no more, and a value set from elsewhere is refused by name with
// the row unchanged.
TEST_F(SchuelerEingabenTest, ATextLongerThanItsColumnIsRefusedByName) {
    TSchueler* tom = Lesen(101);
    frame.SetContent(tom);
    Zeigen();
    struct TFall {
        const char* edit;
        int laenge;
    } faelle[] = {{"edNamenszusatz", 50}, {"edNachname", 100}, {"edBerufswunsch", 255}};
    for (const TFall& f : faelle) {
        auto* edit = Child<QLineEdit>(f.edit);
        EXPECT_EQ(edit->maxLength(), f.laenge) << f.edit;
    }
    Child<QTabWidget>("pcSchueler")->setCurrentIndex(0);
    QLineEdit* zusatz = Child<QLineEdit>("edNamenszusatz");
    zusatz->setFocus();
    QTest::keyClicks(zusatz, QString(60, u'z'));
    EXPECT_EQ(tom->Namenszusatz().size(), 50) << "the edit stops at the column's width";
    frame.Zuruecksetzen();

    // The street cell of the address grid, opened by a double click, holds no more than its column.
    auto* adressen = Child<QTableView>("GridAdr");
    const QModelIndex strasse = adressen->model()->index(0, 0);
    QTest::mouseClick(adressen->viewport(), Qt::LeftButton, Qt::NoModifier, adressen->visualRect(strasse).center());
    QTest::mouseDClick(adressen->viewport(), Qt::LeftButton, Qt::NoModifier, adressen->visualRect(strasse).center());
    auto* zelle = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(zelle) << "the cell's editor has the focus";
    EXPECT_EQ(zelle->maxLength(), 255);
    QTest::keyClick(zelle, Qt::Key_Escape);
    frame.Zuruecksetzen();

    // As the tool or an import would set it; the change is not passed on to the mother or the sister.
    tom->SetNachname(QString(150, u'x'));
    user.Answer(TUserAnswer::No).Answer(TUserAnswer::No);
    EXPECT_FALSE(frame.Speichern());
    EXPECT_EQ(user.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Person: Der Text im Feld \"Nachname\" ist 150 Zeichen lang, erlaubt sind "
                                         "höchstens 100 Zeichen.")});
    EXPECT_EQ(Scalar("SELECT CONCAT(Nachname, '|', COALESCE(Namenszusatz, '')) FROM person WHERE Id = 101"),
              QStringLiteral("Meyer|"));
    frame.Zuruecksetzen();
}

// Without right 3 nothing can be typed that would be dropped: the editors are read-only, the texts selectable.
TEST_F(SchuelerEingabenTest, AReadersFrameRefusesTyping) {
    FRechte.Granted = false;
    TSchuelerFrame leser(&user);
    leser.SetMainView(&mainView);
    TSchueler* tom = Lesen(101);
    leser.SetContent(tom);
    leser.findChild<QTabWidget*>("pcSchueler")->setCurrentIndex(0);
    leser.resize(1100, 900);
    leser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&leser));
    auto* nachname = leser.findChild<QLineEdit*>("edNachname");
    auto* datum = leser.findChild<TDateEdit*>("edGeburtsdatum");
    ASSERT_TRUE(nachname && datum);
    EXPECT_TRUE(nachname->isEnabled()) << "read-only, not disabled";
    nachname->setFocus();
    QTest::keyClick(nachname, Qt::Key_End);
    QTest::keyClicks(nachname, QStringLiteral("xy"));
    datum->setFocus();
    QTest::keyClicks(datum, QStringLiteral("1"));
    EXPECT_EQ(nachname->text(), QStringLiteral("Meyer"));
    EXPECT_EQ(datum->text(), QStringLiteral("04.05.2013"));
    EXPECT_FALSE(leser.IstGeaendert());
    nachname->selectAll();
    EXPECT_EQ(nachname->selectedText(), QStringLiteral("Meyer"));
    auto* geschlecht = leser.findChild<QComboBox*>("cbGeschlecht");
    const QString vorher = geschlecht->currentText();
    geschlecht->setFocus();
    QTest::keyClick(geschlecht, Qt::Key_Down);
    QTest::mouseClick(geschlecht, Qt::LeftButton);
    EXPECT_EQ(geschlecht->currentText(), vorher) << "a choice takes no change";
    auto* fahrschueler = leser.findChild<QCheckBox*>("edFahrschueler");
    const bool angehakt = fahrschueler->isChecked();
    QTest::mouseClick(fahrschueler, Qt::LeftButton);
    EXPECT_EQ(fahrschueler->isChecked(), angehakt);
    EXPECT_FALSE(tom->Dirty());
    EXPECT_FALSE(leser.IstGeaendert());
    leser.SetContent(nullptr);
}

// Tab on the first page follows the screen: the names row by row, the year record's parts, the transport box
// above the grids, then the grids, each left with one Tab.
TEST_F(SchuelerEingabenTest, TabOnTheFirstPageFollowsTheScreen) {
    frame.SetContent(Lesen(101));
    Zeigen();
    Child<QTabWidget>("pcSchueler")->setCurrentIndex(0);
    QApplication::setActiveWindow(&frame);
    Child<QLineEdit>("edAdelstitel")->setFocus();
    QStringList kette;
    for (int i = 0; i < 21; ++i) {
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_TRUE(fokus);
        // An editable combo box's own edit holds the focus for it.
        if (fokus->objectName().isEmpty() && fokus->parentWidget())
            fokus = fokus->parentWidget();
        kette << fokus->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(kette, (QStringList{"edAdelstitel",
                                  "edNamenszusatz",
                                  "edNachname",
                                  "edRufname",
                                  "edVornamen",
                                  "cbGeschlecht",
                                  "cbStaatsangehoerigkeit",
                                  "edGeburtsdatum",
                                  "cbGeburtsort",
                                  "cbKonfession",
                                  "edBemerkung",
                                  "Sonderpaed0",
                                  "Sonderpaed1",
                                  "Sonderpaed2",
                                  "Sonderpaed3",
                                  "Sonderpaed4",
                                  "Sonderpaed5",
                                  "Sonderpaed6",
                                  "edFahrschueler",
                                  "GridAdr",
                                  "GridKontakte"}));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("GridVerantw"));

    // At the program's default window size every control of the page is in sight without scrolling.
    frame.resize(1580 - 300, 960 - 160);
    QCoreApplication::processEvents();
    auto* seite = Child<QScrollArea>("sbAllgemein1");
    for (QWidget* w : {static_cast<QWidget*>(Child<QCheckBox>("edFahrschueler")), Child<QWidget>("GridVerantw")}) {
        const QPoint unten = w->mapTo(seite->viewport(), QPoint(0, w->height()));
        EXPECT_LE(unten.y(), seite->viewport()->height()) << w->objectName().toStdString();
    }
    // A developer's look at the page: VERKO_SCREENSHOT names the picture file.
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT"))
        frame.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT"));
}

} // namespace
} // namespace verko::test
