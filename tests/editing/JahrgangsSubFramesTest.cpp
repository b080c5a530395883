// The year sub-frames of the pupil frame: the enrolments' editability per cell and their mark ranges (tables,
// without a database), and on the test server the level scheme of a new enrolment, the lending controls' clearing
// that leaves the record unchanged, the BUT check on a fixed day, and the four global lending actions under an
// active record filter with the pupil frame's veto.
#include "EditingDbTest.h"
#include "model/FilterTestSupport.h"

#include "base/AktualisierenEvent.h"
#include "controls/DateEdit.h"
#include "editing/BelegungenEditFrame.h"
#include "editing/JGDLernmittelUndFoerderungEditFrame.h"
#include "editing/JahrgangsdatenEditFrame.h"
#include "editing/JahrgangsdatenGruppeNullEditFrame.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/BelegungenListe.h"
#include "model/DirectConnection.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Lehrmittelausleihe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/VerkoLog.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>

namespace verko::test {
namespace {

// An enrolment whose subject is of the given category, without a school's subject list.
class TKategorieBelegung : public TAktiveBelegung {
public:
    explicit TKategorieBelegung(TFachKategorie kategorie) : FKategorie(kategorie) {}
    // Supplies the category straight from the constructor argument, so cell editability can be
    // tested per category without a subject object or the database.
    TFachKategorie GetFachKategorie() const override { return FKategorie; }

private:
    TFachKategorie FKategorie;
};

// Counts the refresh requests the frame posts to its window (the frame itself while it has no parent).
class TRefreshZaehler : public QObject {
public:
    int Anzahl = 0;

protected:
    // Returning false lets other events through to the frame. A refresh request is counted and
    // swallowed by the true, so the frame's own handling does not run and cannot disturb the
    // record under test.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != kAktualisierenEvent)
            return false;
        ++Anzahl;
        return true;
    }
};

// Holds the catalogue, four pupils and one lending frame that the tests share. Each test fetches a
// record with Jahr, binds it with SetContent and checks the controls, the object or the table. The
// constructor changes global options and the log, so the destructor has to put them back.
class JahrgangsSubFramesTest : public EditingDbTest {
protected:
    JahrgangsSubFramesTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        // LAS5 is the full amount for grade level 5. With it a kind of 100 percent costs 40 and
        // one of 50 percent costs 20, and the expected texts and sums below rest on these numbers.
        Exec("INSERT INTO schulformvorgaben (Id, Schulform, LAS5) VALUES (20, 14, 40)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600)");
        // Group 622 carries the grade level -1000, for which the frame offers no lending kinds at
        // all; group 621 is the ordinary case.
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (621, '5a', 611, 5), "
             "(622, 'Vorklasse', 611, -1000)");
        // The kinds differ in what the tests need: 500 lends nothing, 501 and 502 give the full
        // and the half amount, and 504 is the one the BUT check is expected to pick.
        Exec("INSERT INTO lehrmittelausleihe (Id, Bezeichnung, Prozent, LeihtAus) VALUES (500, 'keine', 0, 0), "
             "(501, 'voll', 100, 1), (502, 'halb', 50, 1), (504, 'BUT', 0, 1)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht, Geburtsdatum) VALUES "
             "(1001, 'Meyer', 'Anna', 'w', '2013-05-04'), (1002, 'Brandt', 'Ben', 'm', '2013-01-02'), "
             "(1003, 'Cohen', 'Cem', 'm', '2013-03-02'), (1004, 'Dorn', 'Dana', 'w', '2012-03-02')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003), (1004)");
        // Dana is in the group that lends nothing; the record filter leaves Cem out.
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, LehrmittelausleiheId, LehrmittelBezahlt, "
             "LehrmittelGezahlterBetrag, LehrmittelausleiheDatum) VALUES "
             "(5001, 1001, 621, 0, 501, 1, 40, '2024-08-01'), (5002, 1002, 621, 0, 502, 0, 0, NULL), "
             "(5003, 1003, 621, 0, 501, 1, 40, '2024-08-01'), (5004, 1004, 622, 0, 500, 0, 0, NULL)");
        SetVerkoLog(std::make_unique<tVerkoLog>(CurrentDirectConnectionParams()));
        // The old value must be saved before the next line overwrites it, since the destructor
        // restores from this field.
        FAusblendenVorher = Options().AbgaengerAusblenden();
        Options().SetAbgaengerAusblenden(true);
    }
    // Options, filter flag and log are reached through global accessors and outlive the fixture,
    // so they are reset for the next test. The frame lets go of its record here, while the
    // application data is still in place.
    ~JahrgangsSubFramesTest() override {
        Options().SetAbgaengerAusblenden(FAusblendenVorher);
        FRechte.Granted = false;
        lernmittel.SetContent(nullptr);
        AppData().SetFilterAktiv(false);
        SetVerkoLog(nullptr);
    }

    // Walks from year 600 through school branch 611 and the group to the record. Both ids must
    // belong together in the fixture data, 5001 to 5003 with group 621 and 5004 with 622, because
    // the results of Find are used unchecked.
    TAktiveJahrgangsdaten* Jahr(qint64 gruppeId, qint64 id) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        // Each list on the way is read only while it is still empty, so a repeated call runs no
        // second query. Changes made by SQL must therefore come before the first call that loads
        // the rows concerned.
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        TGruppenListe* gruppen = gliederungen->Find(TOID(611))->Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        TGruppe* gruppe = gruppen->Find(TOID(gruppeId));
        if (gruppe->Jahrgangsdaten()->ObjectState() == posEmpty)
            gruppe->Jahrgangsdaten()->Read();
        TAktiveJahrgangsdaten* jgd = gruppe->Jahrgangsdaten()->Find(TOID(id));
        // A pupil in state posPK counts as not read yet, just like an empty one; reading here
        // gives the tests the pupil's own fields.
        if (TSchueler* s = jgd->GetSchueler(); s->ObjectState() == posEmpty || s->ObjectState() == posPK)
            s->Read();
        return jgd;
    }
    // Looks up by object name and type, so a control of another class under the same name also
    // yields null. EXPECT_NE is used because the ASSERT macros need a function returning void;
    // after a miss the failure is recorded and null goes back to the caller.
    template <class T> T* Child(const char* name) {
        T* child = lernmittel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QAction* Aktion(const char* name) { return Child<QAction>(name); }
    // Puts the lending columns of the whole table into one comparable string ordered by Id, for
    // example "5001:501:1:40:2024-08-01". IFNULL is needed because CONCAT with a NULL gives NULL,
    // and GROUP_CONCAT would then silently drop that row. It reads the database, not the loaded
    // objects.
    QString Lernmittel() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', IFNULL(LehrmittelausleiheId, '-'), ':', LehrmittelBezahlt, "
                      "':', LehrmittelGezahlterBetrag, ':', IFNULL(DATE(LehrmittelausleiheDatum), '-')) ORDER BY Id) "
                      "FROM jahrgangsdaten");
    }
    // Plays a user's choice. In Qt setCurrentIndex does not emit activated, which is reserved for
    // user input, so the signal is sent by hand after the index is set. The BUT state serves
    // directly as the index.
    void BUTWaehlen(int wert) {
        auto* but = Child<QComboBox>("cbBut");
        but->setCurrentIndex(wert);
        Q_EMIT but->activated(wert);
    }

    bool FAusblendenVorher = true;
    // Must stay declared before the frame: the frame keeps a pointer to it, and members are built
    // in this order and destroyed in reverse.
    ScriptedUserInteraction user;
    TJGDLernmittelUndFoerderungEditFrame lernmittel{&user};
};

TEST_F(JahrgangsSubFramesTest, ANewEnrolmentTakesTheLevelSchemeOfItsSchoolTypeAndYear) {
    struct Fall {
        int kennzahl, jahr;
        const char* niveau;
    };
    // The second and third rows each change one value of the first, the year or the school type.
    // That shows both must fit before "G-Kurs" is chosen instead of "gnd.".
    const Fall faelle[] = {{3, 2012, "G-Kurs"}, {3, 2010, "gnd."}, {22, 2012, "gnd."}};
    for (const Fall& f : faelle) {
        TBelegungenListe liste;
        // The list is made by hand, and posEmpty stands for a list not read yet; posClean marks it
        // as loaded although it has no items.
        liste.SetObjectState(posClean);
        TBelegungenEditFrame frame(&user);
        frame.SetContent(&liste, f.kennzahl, f.jahr);
        frame.NeueBelegung();
        // Stops the test here if nothing was added, since the next line reaches for item 0.
        ASSERT_EQ(liste.Count(), 1);
        EXPECT_EQ(liste.Items(0)->NiveauBezeichnungKurz(), QString::fromUtf8(f.niveau)) << f.kennzahl << " " << f.jahr;
        frame.Zuruecksetzen();
        frame.SetContent(nullptr, 0, 0);
    }
}

TEST_F(JahrgangsSubFramesTest, AKindThatLendsNothingClearsTheLendingWithoutAChange) {
    TAktiveJahrgangsdaten* anna = Jahr(621, 5001);
    lernmittel.SetContent(anna);
    // Anna's kind 501 takes 100 percent of the 40 for level 5, hence 40,00.
    EXPECT_EQ(Child<QLabel>("lblZuzahlenderBetrag")->text(), QStringLiteral("[40,00€]"));
    EXPECT_TRUE(Child<QWidget>("oacbBezahlt")->isEnabled());
    lernmittel.SetContent(nullptr);
    // Ben's kind "halb" lends; a record read with the kind "keine" shows nothing to pay and stays unchanged.
    TAktiveJahrgangsdaten* dana = Jahr(622, 5004);
    // Puts the record into a contradictory state, paid though its kind lends nothing. The dirty
    // flag is cleared afterwards, so a set flag after the binding could only come from the binding
    // itself.
    dana->SetLehrmittelBezahlt(true);
    dana->SetDirty(false);
    lernmittel.SetContent(dana);
    // SetContent has cleared the paid flag in the object, yet the record must not look edited, or
    // merely viewing it would ask to be saved.
    EXPECT_FALSE(dana->LehrmittelBezahlt());
    EXPECT_FALSE(dana->Dirty());
    EXPECT_EQ(Child<QLabel>("lblZuzahlenderBetrag")->text(), QString());
    EXPECT_FALSE(Child<QWidget>("oacbBezahlt")->isEnabled());
    // Grade level -1000: no lending at all.
    EXPECT_FALSE(Child<QWidget>("oacbLehrmittelausleihe")->isEnabled());
    EXPECT_EQ(Child<QComboBox>("oacbLehrmittelausleihe")->count(), 0);
    EXPECT_EQ(Child<QComboBox>("oacbAuslFoerderung")->count(), 0);
}

// "ab" of the support belongs to a support kind: without one it is disabled and empty, also after a reset binds
// the record again; a kind chosen by key enables it.
TEST_F(JahrgangsSubFramesTest, TheSupportDateFollowsTheSupportKindAlsoAfterAReset) {
    // The only support kind in the catalogue, so a single Down key is enough to choose it.
    Exec("INSERT INTO foerderung (Id, Bezeichnung) VALUES (801, 'Sprachförderung')");
    TAktiveJahrgangsdaten* ben = Jahr(621, 5002);
    lernmittel.SetContent(ben);
    // Focus changes and key events need a frame that is shown and active.
    ShowActive(lernmittel);
    auto* art = Child<QComboBox>("oacbAuslFoerderung");
    auto* ab = Child<QLineEdit>("oadtpFoerderbedarfAb");
    EXPECT_FALSE(ab->isEnabled());
    EXPECT_EQ(ab->text(), QString());
    // The second round starts from the state the reset left behind. It fails if the enabling of
    // the date works only after the first binding.
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        art->setFocus(Qt::TabFocusReason);
        KeyIntoFocus(Qt::Key_Down);
        ASSERT_NE(ben->Foerderung(), nullptr) << "the kind chosen by key";
        ASSERT_TRUE(ab->isEnabled());
        QTest::mouseClick(ab, Qt::LeftButton);
        RetypeIntoFocus(QStringLiteral("01.09.2024"));
        KeyIntoFocus(Qt::Key_Tab);
        EXPECT_EQ(ben->FoerderungAb(), TDateTime::EncodeDate(2024, 9, 1));
        // Nothing was saved, so the reset brings back the stored record, which has no support
        // kind; the date has to go along with it.
        lernmittel.Zuruecksetzen();
        EXPECT_EQ(ben->Foerderung(), nullptr);
        EXPECT_FALSE(ab->isEnabled()) << "no date without a kind";
        EXPECT_EQ(ab->text(), QString());
    }
}

// The BUT check on 15 March 2025 at 10:00, by what the pupil holds and what the user does.
TEST_F(JahrgangsSubFramesTest, TheBUTCheckOnAFixedDay) {
    // A TDateTime counts in days, so 10.0 / 24 adds ten hours to midnight.
    const TDateTime jetzt = TDateTime::EncodeDate(2025, 3, 15) + 10.0 / 24;
    // Replaces the frame's clock, so the results do not depend on the day the test runs. The value
    // is captured by copy because the frame is a fixture member and outlives this local variable.
    lernmittel.Jetzt = [jetzt] { return jetzt; };
    struct Fall {
        const char* name;
        TDateTime datumVorher;
        TDateTime datumNeu; // typed after the choice; 0: nothing typed
        // May differ from the pupil's state: once the date has passed the box shows 0, while the
        // pupil keeps lmBUTBis.
        int angezeigt;      // index of the BUT box afterwards
        TDateTime datumNachher;
        qint64 art; // lending kind afterwards
    };
    const TDateTime gestern = TDateTime::EncodeDate(2025, 3, 14);
    const TDateTime heute = TDateTime::EncodeDate(2025, 3, 15);
    const TDateTime morgen = TDateTime::EncodeDate(2025, 3, 16);
    // A date without a time means midnight, so "valid until today" lies before 10:00 and counts as
    // passed, while 16 March is still valid. Without a date the end of the following year is
    // filled in, 31 December 2026. Passed dates leave Ben's kind at 502, valid ones switch it to
    // 504.
    const Fall faelle[] = {
        {"no date: end of next year, standard kind", TDateTime(), TDateTime(), lmBUTBis,
         TDateTime::EncodeDate(2026, 12, 31), 504},
        {"valid until yesterday: passed", gestern, TDateTime(), 0, gestern, 502},
        {"valid until today: passed already", heute, TDateTime(), 0, heute, 502},
        {"valid until tomorrow: standard kind", morgen, TDateTime(), lmBUTBis, morgen, 504},
        {"passed, then a future date typed", gestern, morgen, lmBUTBis, morgen, 504},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TAktiveJahrgangsdaten* ben = Jahr(621, 5002);
        TSchueler* schueler = ben->GetSchueler();
        // Starts from another state than the one chosen below, because choosing the state the
        // pupil already has does nothing, as the end of this test shows.
        schueler->SetLehrmittelBUT(lmBUTKein);
        // Set before the record is bound and before the choice, since the check works on the date
        // the pupil holds at that moment.
        schueler->SetLehrmittelBUTDatum(f.datumVorher);
        lernmittel.SetContent(ben);
        BUTWaehlen(lmBUTBis);
        if (!f.datumNeu.IsEmpty()) {
            auto* datum = Child<TDateEdit>("dtLehrmittelBUTDatum");
            datum->SetDate(f.datumNeu);
            // Setting the date in code is not the same as a user leaving the field, so the exit
            // signal is sent by hand to run the check again.
            Q_EMIT datum->OnExit();
        }
        // Holds in every row, including those where the box falls back to 0.
        EXPECT_EQ(schueler->LehrmittelBUT(), lmBUTBis);
        EXPECT_EQ(Child<QComboBox>("cbBut")->currentIndex(), f.angezeigt) << f.name;
        EXPECT_EQ(schueler->LehrmittelBUTDatum(), f.datumNachher);
        EXPECT_EQ(ben->LehrmittelausleiheId(), TOID(f.art));
        // The field stays open after a passed date as well; otherwise the last row's user could
        // not type a later one.
        EXPECT_TRUE(Child<QWidget>("dtLehrmittelBUTDatum")->isEnabled());
        // The BUT state marks the pupil, not the record.
        lernmittel.Zuruecksetzen();
        // The reset above has returned Ben to kind 502 for the next row. The pupil's state is put
        // back separately, and the dirty flag is cleared last because the setter may raise it.
        schueler->SetLehrmittelBUT(lmBUTUnbekannt);
        schueler->SetDirty(false);
        lernmittel.SetContent(nullptr);
    }
    // Choosing the state the pupil has changes nothing.
    TAktiveJahrgangsdaten* ben = Jahr(621, 5002);
    ben->GetSchueler()->SetLehrmittelBUT(lmBUTKein);
    // Cleared after the setter, so the flag checked below can only come from the choice.
    ben->GetSchueler()->SetDirty(false);
    lernmittel.SetContent(ben);
    BUTWaehlen(lmBUTKein);
    EXPECT_FALSE(ben->GetSchueler()->Dirty());
}

// Without the standard kind for BUT in the catalogue, the record keeps its kind and so its lending data.
TEST_F(JahrgangsSubFramesTest, WithoutAStandardKindForBUTTheRecordKeepsItsKind) {
    // Removed before the first record is loaded, so the frame meets a catalogue without kind 504.
    Exec("DELETE FROM lehrmittelausleihe WHERE Id = 504");
    lernmittel.Jetzt = [] { return TDateTime::EncodeDate(2025, 3, 15); };
    TAktiveJahrgangsdaten* anna = Jahr(621, 5001);
    // An empty date leads into the case that would otherwise assign the standard kind, as in the
    // first row of the test before.
    anna->GetSchueler()->SetLehrmittelBUTDatum(TDateTime());
    lernmittel.SetContent(anna);
    BUTWaehlen(lmBUTBis);
    // Kind, paid flag and dirty flag all stay as read; only the pupil carries the new BUT state,
    // which is taken back below.
    EXPECT_EQ(anna->LehrmittelausleiheId(), TOID(501));
    EXPECT_TRUE(anna->LehrmittelBezahlt());
    EXPECT_FALSE(anna->Dirty());
    anna->GetSchueler()->SetLehrmittelBUT(lmBUTUnbekannt);
    anna->GetSchueler()->SetDirty(false);
}

// Follows the order of a global action: the question to the user, the veto, the write to the
// filtered records, then one posted refresh request. The steps build on each other, since each
// action works on the table the previous one left.
TEST_F(JahrgangsSubFramesTest, TheGlobalActionsChangeTheFilteredRecordsAfterTheVeto) {
    TRefreshZaehler refresh;
    lernmittel.installEventFilter(&refresh);
    TAktiveJahrgangsdaten* anna = Jahr(621, 5001);
    lernmittel.SetContent(anna);
    // Without an active filter the actions and "Aktionen..." are disabled.
    lernmittel.AktionenAktualisieren();
    for (const char* name : {"acLoeschen", "acErsetzen", "actBezahlt", "actZahlartSetzen", "actGlobal"})
        EXPECT_FALSE(Aktion(name)->isEnabled()) << name;
    // The clause matches every surname except Cohen, so records 5001, 5002 and 5004 are in and
    // 5003 serves as the control that must keep its values.
    SetClause(AppData().Filter(), 0, "SchuelerNachname", opUngleich, fftString, QStringLiteral("Cohen"));
    AppData().SetFilterAktiv(true);
    lernmittel.AktionenAktualisieren();
    for (const char* name : {"acLoeschen", "acErsetzen", "actBezahlt", "actZahlartSetzen", "actGlobal"})
        EXPECT_TRUE(Aktion(name)->isEnabled()) << name;
    EXPECT_TRUE(Child<QToolButton>("btGlobal")->isEnabled());

    // A veto stops the action before anything is written or refreshed.
    int gefragt = 0;
    bool erlauben = false;
    // The slot answers through the bool pointer, and with erlauben still false it vetoes. It
    // captures locals by reference while the connection belongs to the frame, so no global action
    // may run after this test body ends.
    QObject::connect(&lernmittel, &TJGDLernmittelUndFoerderungEditFrame::OnBeforeGlobaleLernmittelAusleiheChanged,
                     &lernmittel, [&](TJGDLernmittelUndFoerderungEditFrame*, bool* allowed) {
                         ++gefragt;
                         *allowed = erlauben;
                     });
    const QString vorher = Lernmittel();
    // The scripted answer has to be in place before the action asks its question.
    user.Answer(TUserAnswer::Yes);
    lernmittel.Loeschen();
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(Lernmittel(), vorher);
    // Posted events wait for an event loop that does not run here. Delivering them now makes the
    // count of 0 meaningful; without this line it would be 0 in any case.
    QCoreApplication::sendPostedEvents(&lernmittel);
    EXPECT_EQ(refresh.Anzahl, 0);

    erlauben = true;
    user.Answer(TUserAnswer::No);
    lernmittel.Loeschen();
    // The counter still stands at 1 from the vetoed run, so the handler was not called a second
    // time.
    EXPECT_EQ(gefragt, 1) << "a No ends the action before the veto";
    user.Answer(TUserAnswer::Yes);
    lernmittel.Loeschen();
    EXPECT_EQ(user.Calls().back().caption, QStringLiteral("Ausleihdaten löschen"));
    EXPECT_EQ(user.Calls().back().text, QStringLiteral("Sind sie sicher, dass Sie alle Ausleihdaten in allen "
                                                       "gefilterten aktiven Datensätzen löschen möchten?"));
    // No is the preselected button, so confirming by reflex deletes nothing.
    EXPECT_EQ(user.Calls().back().defaultButton, TUserAnswer::No);
    // Cem is left out; the shown record is read again.
    EXPECT_EQ(Lernmittel(), QStringLiteral("5001:501:0:0:-,5002:502:0:0:-,5003:501:1:40:2024-08-01,5004:500:0:0:-"));
    // The action changed the table, and the object already loaded follows only because the frame
    // reads it again. The lending kind survives the deletion, which lets the next action work out
    // the amounts.
    EXPECT_FALSE(anna->LehrmittelBezahlt());
    QCoreApplication::sendPostedEvents(&lernmittel);
    EXPECT_EQ(refresh.Anzahl, 1);

    user.Answer(TUserAnswer::Yes);
    lernmittel.BezahltUebertragen();
    EXPECT_EQ(user.Calls().back().caption, QStringLiteral("Lernmittel markieren"));
    // The amount follows each record's own kind: Anna pays 100 percent of 40, Ben 50 percent,
    // which is 20.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', LehrmittelBezahlt, ':', LehrmittelGezahlterBetrag) ORDER "
                     "BY Id) FROM jahrgangsdaten WHERE Id IN (5001, 5002)"),
              QStringLiteral("5001:1:40,5002:1:20"));

    user.Answer(TUserAnswer::Yes);
    lernmittel.ZahlartUebertragen();
    // The kind to transfer comes from the shown record, Anna's 501, and the question names it
    // "voll".
    EXPECT_EQ(user.Calls().back().text, QStringLiteral("Sind sie sicher, dass Sie in allen gefilterten aktiven "
                                                       "Datensätzen die Zahlart auf \"voll\" setzen möchten?"));
    // Ben changes from 502 and Dana from 500. Cem had 501 from the start, so his entry says
    // nothing about the filter here.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', LehrmittelausleiheId) ORDER BY Id) FROM jahrgangsdaten"),
              QStringLiteral("5001:501,5002:501,5003:501,5004:501"));

    // The date to transfer is taken from the control. No answer is scripted for this action,
    // unlike the three before it.
    Child<TDateEdit>("oadtpAusleiheDatum")->SetDate(TDateTime::EncodeDate(2024, 9, 2));
    lernmittel.DatumUebertragen();
    // Cem's date of 1 August shows that the filter holds for this action too.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', IFNULL(DATE(LehrmittelausleiheDatum), '-')) ORDER BY Id) "
                     "FROM jahrgangsdaten"),
              QStringLiteral("5001:2024-09-02,5002:2024-09-02,5003:2024-08-01,5004:2024-09-02"));
    QCoreApplication::sendPostedEvents(&lernmittel);
    // One request for each completed action: deleting, marking as paid, setting the kind and
    // setting the date. The vetoed and the declined run add none.
    EXPECT_EQ(refresh.Anzahl, 4);
    lernmittel.removeEventFilter(&refresh);
}

TEST_F(JahrgangsSubFramesTest, TheEnrolmentCellsAreEditableByColumnHalfYearsCategoryAndRight) {
    using F = TBelegungenEditFrame;
    struct Fall {
        int spalte;
        int von, bis;
        TFachKategorie kategorie;
        bool editable, recht;
        bool erwartet;
    };
    // The half-year columns depend on the span: HJ1 needs von 1, HJ2 needs bis 2. The type column
    // opens only for a foreign language, and the teacher column stays closed even with everything
    // allowed. A missing right or a frame that is not editable closes cells that are open
    // otherwise.
    const Fall faelle[] = {
        {F::colFach, 1, 2, fkSonstige, true, true, true},        {F::colKurs, 1, 2, fkSonstige, true, true, true},
        {F::colLehrer, 1, 2, fkSonstige, true, true, false},     {F::colVon, 1, 2, fkSonstige, true, true, true},
        {F::colBis, 2, 2, fkSonstige, true, true, true},         {F::colArt, 1, 1, fkSonstige, true, true, true},
        {F::colHJ1, 1, 2, fkSonstige, true, true, true},         {F::colHJ1, 2, 2, fkSonstige, true, true, false},
        {F::colHJ2, 1, 1, fkSonstige, true, true, false},        {F::colHJ2, 2, 2, fkSonstige, true, true, true},
        {F::colTyp, 1, 2, fkSonstige, true, true, false},        {F::colTyp, 1, 2, fkFremdsprache, true, true, true},
        {F::colTyp, 1, 2, fkFremdsprache, true, false, false},   {F::colNiveau, 1, 2, fkSonstige, true, true, true},
        {F::colFach, 1, 2, fkSonstige, false, true, false},      {F::colHJ1, 1, 2, fkSonstige, true, false, false},
        {F::colNiveau, 1, 2, fkFremdsprache, true, false, false}};
    for (const Fall& f : faelle) {
        TKategorieBelegung belegung(f.kategorie);
        belegung.SetBis(f.bis);
        belegung.SetVon(f.von);
        EXPECT_EQ(F::ZelleBearbeitbar(&belegung, f.spalte, f.editable, f.recht), f.erwartet)
            << "column " << f.spalte << " von " << f.von << " bis " << f.bis << " category " << f.kategorie
            << " editable " << f.editable << " right " << f.recht;
    }
    // Without an enrolment no cell can be edited, whatever the flags say.
    EXPECT_FALSE(F::ZelleBearbeitbar(nullptr, F::colFach, true, true));
}

TEST_F(JahrgangsSubFramesTest, MarksRangeByTheSchoolTypeAndShowTheirKind) {
    struct Fall {
        int kennzahl;
        int von, bis;
    };
    // Seven school types use 0 to 15; the others listed, including the value 0, get 1 to 6.
    const Fall faelle[] = {{23, 0, 15}, {24, 0, 15}, {28, 0, 15}, {29, 0, 15}, {30, 0, 15}, {43, 0, 15},
                           {90, 0, 15}, {3, 1, 6},   {14, 1, 6},  {22, 1, 6},  {0, 1, 6}};
    for (const Fall& f : faelle) {
        // The start value -1 lies in neither range, so an output parameter left unset makes the
        // test fail.
        int von = -1, bis = -1;
        TBelegungenEditFrame::NotenBereich(f.kennzahl, von, bis);
        EXPECT_EQ(von, f.von) << f.kennzahl;
        EXPECT_EQ(bis, f.bis) << f.kennzahl;
    }
    TBelegung belegung;
    // The index picks one of the two marks, and NotenText takes the same index. "No mark" and
    // "exempt" have their own texts, while a value is shown as its number.
    belegung.SetBewertung(0, TBewertung(baKeine));
    belegung.SetBewertung(1, TBewertung(baBefreit));
    EXPECT_EQ(TBelegungenEditFrame::NotenText(belegung, 0), QStringLiteral("--"));
    EXPECT_EQ(TBelegungenEditFrame::NotenText(belegung, 1), QStringLiteral("befreit"));
    belegung.SetBewertung(1, TBewertung(baWert, 4));
    EXPECT_EQ(TBelegungenEditFrame::NotenText(belegung, 1), QStringLiteral("4"));
    // Checks the decimal comma and the padding to two places, 12.5 becoming 12,50.
    EXPECT_EQ(TJGDLernmittelFrameBasis::ZuZahlenText(Currency::FromDouble(12.5)), QStringLiteral("[12,50€]"));
}

// The memberships for information: the deputy of an upper-secondary group is its pupils' deputy representative; a
// subject no longer chosen shows only while the pupil still sits in its conference, checked on top.
TEST_F(JahrgangsSubFramesTest, TheMembershipsShowTheFunctionsAndTheSubjectConferences) {
    // These statements must run before Jahr below, which loads group and record only once. The 2
    // makes the group an upper-secondary one, and the 2 in the next statement makes Anna the
    // deputy.
    Exec("UPDATE gruppe SET Klassenverbandart = 2 WHERE Id = 621");
    Exec("UPDATE jahrgangsdaten SET Klassensprecher = 2 WHERE Id = 5001");
    // Covers the cases for the list: Latein is not chosen but gets a membership below, Chemie is
    // not chosen and has none. The small b in biologie tests that sorting ignores case; by
    // character code it would come after Mathematik.
    Exec("INSERT INTO fach (Id, Bezeichnung, Ausgewaehlt) VALUES (41, 'Mathematik', 1), (42, 'Latein', 0), "
         "(43, 'biologie', 1), (44, 'Chemie', 0)");
    Exec("INSERT INTO fachkonferenzteilnahme (Id, FachId, PersonId, SchulgliederungId) VALUES (801, 42, 1001, 611)");
    Exec("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (802, 1001, 621)");
    TJahrgangsdatenEditFrame gremien(&user);
    gremien.SetContent(Jahr(621, 5001));
    const auto box = [&gremien](const char* name) { return gremien.findChild<QCheckBox*>(QLatin1String(name)); };
    EXPECT_TRUE(box("elcbKlassensprecher")->isChecked());
    EXPECT_EQ(box("elcbKlassensprecher")->text(), QStringLiteral("Stellv. Schülervertretung"));
    EXPECT_FALSE(box("elcbSchuelersprecher")->isChecked());
    EXPECT_EQ(box("elcbSchuelersprecher")->text(), QStringLiteral("Schülersprecher(in)"));
    EXPECT_TRUE(box("elcbKlassenkoferenz")->isChecked());
    EXPECT_FALSE(box("elcbSchulvorstand")->isChecked());
    auto* liste = gremien.findChild<QListWidget*>("lvFachkonferenz");
    QStringList eintraege;
    // Folds text, membership flag and position into one list, so a single comparison checks all
    // three. The flag is read from the item's user data.
    for (int i = 0; i < liste->count(); ++i)
        eintraege << liste->item(i)->text() + (liste->item(i)->data(Qt::UserRole).toBool() ? "+" : "-");
    // Latein leads because it is checked, although its name sorts between the other two; the rest
    // follow alphabetically. Chemie is absent.
    EXPECT_EQ(eintraege, QStringList({QStringLiteral("Latein (nur entfernen)+"), QStringLiteral("biologie-"),
                                      QStringLiteral("Mathematik-")}));
    // Filling the controls must not count as an edit by the user.
    EXPECT_FALSE(gremien.IstGeaendert());
    // Without a function the box reads as the plain function of the kind of group.
    TAktiveJahrgangsdaten* ben = Jahr(621, 5002);
    // The same frame is bound to a second record, so check marks or texts left over from Anna
    // would show up here.
    gremien.SetContent(ben);
    EXPECT_FALSE(box("elcbKlassensprecher")->isChecked());
    EXPECT_EQ(box("elcbKlassensprecher")->text(), QStringLiteral("Schülervertretung"));
    EXPECT_FALSE(box("elcbKlassenkoferenz")->isChecked());
    gremien.SetContent(nullptr);
}

} // namespace
} // namespace verko::test
