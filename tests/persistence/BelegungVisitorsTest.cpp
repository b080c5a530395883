// Enrolments on the test server: marks written for the half-years an enrolment covers and read back, the
// guarded update, rows of both kinds of year record (course, course gone, stray mark kinds), a course's
// references and count with the record filter and the hiding of leavers, deletes through the record and through
// a course's reference, and the classes the visitors refuse.
#include "CatalogueDbTest.h"

#include "base/Exception.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/BelegungenListe.h"
#include "model/FaecherListe.h"
#include "model/Filter.h"
#include "model/FilterKlausel.h"
#include "model/GespeicherteBelegung.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/KursBelegungCount.h"
#include "model/KursBelegungRefListe.h"
#include "model/KurseListe.h"
#include "model/LehrerListe.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schule.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"

#include <functional>

namespace verko::test {
namespace {

// Year 20 (2015/16) with branch 21 (Hauptschule), courses 211 M1 (Mathe, whole year, Wahlpflicht, E-Kurs) and
// 212 D2 (Deutsch, second half), group 2101 with the current records of Anna (5001) and Ben (5002, abroad
// today), and Anna's record 5003 of a stay at another school. Subjects 51 Deutsch, 52 Mathe.
class BelegungDbTest : public CatalogueDbTest {
protected:
    // The rows have fixed identifiers that the helpers and cases use directly. Ben's stay abroad
    // is set from five days ago to five days ahead of the server's date, so he counts as absent on
    // whatever day the test runs.
    BelegungDbTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        Exec("INSERT INTO fach (Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, Kategorie, Ausgewaehlt, StatRel, "
             "Fachfolge, Fachkonferenz) VALUES (51, 0, 0, 'Deutsch', 'DE', 0, 1, 1, 1, 0), "
             "(52, 0, 0, 'Mathe', 'MA', 0, 1, 0, 2, 0)");
        Exec("INSERT INTO kurs (Id, UpdateCount, Bezeichnung, Bis, Von, FachId, TypId, SchulgliederungId, Niveau, "
             "OffenerKurs, Art, GrWechsel, Wochentag) VALUES (211, 0, 'M1', 2, 1, 52, 0, 21, 3, 0, 1, 0, 0), "
             "(212, 0, 'D2', 2, 2, 51, 0, 21, 5, 0, 0, 0, 0)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (2101, '5a', 5, 21)");
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Da', 'w'), "
             "(1002, 'Ben', 'Weg', 'm')");
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Schulname) VALUES "
             "(5001, 1001, 2101, 0, NULL), (5002, 1002, 2101, 0, NULL), (5003, 1001, NULL, 0, 'Andere Schule')");
        Exec("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES "
             "(6001, 'Auslandsaufenthalt', DATE_SUB(CURDATE(), INTERVAL 5 DAY), DATE_ADD(CURDATE(), INTERVAL 5 DAY), "
             "1002)");
        // Marks the list of teachers as loaded although it is empty; the fixture stores no
        // teachers.
        AppData().LehrerListe()->SetObjectState(posClean);
    }
    ~BelegungDbTest() override {
        // The filter switch sits in the shared application data, so it is turned off here rather
        // than at the end of each case, where a failed ASSERT would skip it.
        AppData().SetFilterAktiv(false);
        // The options are written to the user's file at the end: leave the default as found.
        Options().SetAbgaengerAusblenden(true);
    }

    // Reads years and branches just while they are posEmpty, so repeated calls return the same
    // object. The cases depend on that when they compare courses by pointer. After FreeAppData()
    // the next call builds new objects, and pointers obtained earlier must not be used.
    TSchulgliederung* Gliederung() {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* liste = jahre->Find(TOID(20))->Schulgliederungen();
        if (liste->ObjectState() == posEmpty)
            liste->Read(true);
        return liste->Find(TOID(21));
    }
    TKurs* Kurs(qint64 id) { return Gliederung()->Kurse()->Find(TOID(id)); }
    static TFach* Fach(qint64 id) { return AppData().Schule()->Faecher()->Find(TOID(id)); }

    // Anna's current record as her group holds it, its enrolments unread.
    TAktiveJahrgangsdaten* AktiveJahrgangsdaten() {
        TGruppenListe* gruppen = Gliederung()->Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        TAktiveJahrgangsdatenListe* liste = gruppen->Find(TOID(2101))->Jahrgangsdaten();
        // A second call finds the record added by the first, so changes made through one call are
        // seen by the next.
        if (TAktiveJahrgangsdaten* jgd = liste->Find(TOID(5001)))
            return jgd;
        // Marks the list as loaded, so that it holds the record built here instead of being taken
        // for a list still to be read.
        if (liste->ObjectState() == posEmpty)
            liste->SetObjectState(posClean);
        auto jgd = std::make_unique<TAktiveJahrgangsdaten>();
        jgd->OID().SetAsInteger(5001);
        // The record's row is already in the database. Left clean, the record is not written
        // itself when a case saves it for the sake of its enrolments.
        jgd->SetObjectState(posClean);
        // The plain pointer is taken before the list becomes the owner, as the unique_ptr is empty
        // afterwards.
        TAktiveJahrgangsdaten* result = jgd.get();
        liste->Add(std::move(jgd));
        return result;
    }
    // Anna's record of the other school, held by the case.
    static std::unique_ptr<TSchuelerJahrgangsdaten> SchuelerJahrgangsdaten() {
        // The record hangs in no list, so the caller owns it and has to keep it alive as long as
        // it uses the enrolments.
        auto jgd = std::make_unique<TSchuelerJahrgangsdaten>();
        jgd->OID().SetAsInteger(5003);
        jgd->SetObjectState(posClean);
        return jgd;
    }
    // Clear() drops the enrolments held so far, so a reference into the list from before this call
    // must not be used after it. Setting posEmpty marks the list as unread before Read() fetches
    // the rows again. The returned reference is the record's own list and ends with the record.
    static TBelegungenListe& NeuGelesen(TJahrgangsdaten& jgd) {
        TBelegungenListe& liste = *jgd.Belegungen();
        liste.Clear();
        liste.SetObjectState(posEmpty);
        liste.Read();
        return liste;
    }
    // "Art1|Wert1|Art2|Wert2" of a row, NULL spelt out.
    QString Noten(const TOID& id) {
        // CONCAT_WS leaves out NULL arguments: without the IFNULL calls "NULL|NULL|1|5" would
        // shrink to "1|5" and no longer show which half-year the mark belongs to.
        return Scalar("SELECT CONCAT_WS('|', IFNULL(BewertungsArt1, 'NULL'), IFNULL(BewertungsWert1, 'NULL'), "
                      "IFNULL(BewertungsArt2, 'NULL'), IFNULL(BewertungsWert2, 'NULL')) FROM belegung WHERE Id = " +
                      id.AsString());
    }
    // "Von|Bis|Art|Niveau|KursId|FachId|KursBezeichnung|JahrgangsdatenId" of a row, NULL spelt out.
    QString Zeile(const TOID& id) {
        // The columns without IFNULL are expected to be filled; a NULL in one of them would
        // shorten the text and fail the comparison.
        return Scalar("SELECT CONCAT_WS('|', Von, Bis, Art, Niveau, IFNULL(KursId, 'NULL'), IFNULL(FachId, 'NULL'), "
                      "IFNULL(KursBezeichnung, 'NULL'), JahrgangsdatenId) FROM belegung WHERE Id = " +
                      id.AsString());
    }
};

TEST_F(BelegungDbTest, MarksAreWrittenForTheCoveredHalfYearsAndReadBack) {
    // Aktiv selects record 5001 with TAktiveBelegung or record 5003 with TGespeicherteBelegung. A
    // mark outside Von to Bis is not stored: with 2 to 2 the first mark {baWert, 4} becomes
    // NULL|NULL and reads back as the default. An unknown mark keeps its kind but loses its value,
    // so {baUnbekannt, 7} is stored as 3|NULL and read as {baUnbekannt, 0}.
    const struct {
        const char* Name;
        bool Aktiv;
        int Von, Bis;
        TBewertung Erste, Zweite;
        const char* Spalten;
        TBewertung GelesenErste, GelesenZweite;
    } cases[] = {
        {"whole year with values", true, 1, 2, {baWert, 2}, {baWert, 13}, "1|2|1|13", {baWert, 2}, {baWert, 13}},
        {"exempted in the second half", false, 1, 2, {}, {baBefreit, 0}, "0|NULL|2|NULL", {}, {baBefreit, 0}},
        {"second half only", true, 2, 2, {baWert, 4}, {baWert, 5}, "NULL|NULL|1|5", {}, {baWert, 5}},
        {"first half only, unknown mark",
         false,
         1,
         1,
         {baUnbekannt, 7},
         {baWert, 3},
         "3|NULL|NULL|NULL",
         {baUnbekannt, 0},
         {}},
    };
    for (const auto& c : cases) {
        // Each case starts with new application data. The mark on the list of teachers went with
        // the old data and has to be set again.
        FreeAppData();
        AppData().LehrerListe()->SetObjectState(posClean);
        // Created in both variants and held outside the choice below, so that the reference jgd
        // stays valid to the end of the pass.
        std::unique_ptr<TSchuelerJahrgangsdaten> schuelerJgd = SchuelerJahrgangsdaten();
        // The two branches have different record classes; the cast to the common base gives the
        // expression one type and keeps it a reference.
        TJahrgangsdaten& jgd = c.Aktiv ? *AktiveJahrgangsdaten() : static_cast<TJahrgangsdaten&>(*schuelerJgd);
        TBelegungenListe& liste = NeuGelesen(jgd);
        // Relies on the DELETE at the end of the previous pass.
        ASSERT_EQ(liste.Count(), 0) << c.Name;
        std::unique_ptr<TBelegung> neu;
        if (c.Aktiv)
            neu = TtiObject::CreateNew<TAktiveBelegung>();
        else
            neu = TtiObject::CreateNew<TGespeicherteBelegung>();
        neu->SetFach(Fach(51));
        neu->SetBis(c.Bis);
        neu->SetVon(c.Von);
        neu->SetArt(baWahlfrei);
        neu->SetBewertung(0, c.Erste);
        neu->SetBewertung(1, c.Zweite);
        // Copied because the enrolment is moved into the list on the next line and the row is
        // looked up by this identifier afterwards.
        const TOID id = neu->OID();
        liste.Add(std::move(neu));
        jgd.Save();
        EXPECT_EQ(Noten(id), QString::fromUtf8(c.Spalten)) << c.Name;
        // For the first case this is "1|2|2|0|NULL|51|NULL|5001". The two classes differ in the
        // course name when there is no course: an active enrolment stores NULL, a stored one an
        // empty text, which CONCAT_WS keeps as an empty part.
        EXPECT_EQ(Zeile(id), QStringLiteral("%1|%2|2|0|NULL|51|%3|%4")
                                 .arg(c.Von)
                                 .arg(c.Bis)
                                 .arg(QString::fromLatin1(c.Aktiv ? "NULL" : ""))
                                 .arg(jgd.OID().AsString()))
            << c.Name;
        EXPECT_EQ(liste.Items(0)->ObjectState(), posClean) << c.Name;

        // Throws the saved objects away and builds new ones from the rows, so the marks compared
        // below come from the database.
        const TBelegungenListe& gelesen = NeuGelesen(jgd);
        ASSERT_EQ(gelesen.Count(), 1) << c.Name;
        const TBelegung& belegung = *gelesen.Items(0);
        // The class is not part of the row; the read chooses it by the kind of record the list
        // belongs to.
        EXPECT_EQ(c.Aktiv, qobject_cast<const TAktiveBelegung*>(&belegung) != nullptr) << c.Name;
        EXPECT_EQ(belegung.Bewertung(0), c.GelesenErste) << c.Name;
        EXPECT_EQ(belegung.Bewertung(1), c.GelesenZweite) << c.Name;
        EXPECT_EQ(std::pair(belegung.Von(), belegung.Bis()), std::pair(c.Von, c.Bis)) << c.Name;
        EXPECT_EQ(belegung.GetFach(), Fach(51)) << c.Name;
        EXPECT_EQ(belegung.Art(), baWahlfrei) << c.Name;
        EXPECT_EQ(State(belegung), "posClean 0/1") << c.Name;
        Exec("DELETE FROM belegung");
    }
}

TEST_F(BelegungDbTest, AChangedMarkIsWrittenByTheGuardedUpdate) {
    Exec("INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId, Von, Bis, KursId, BewertungsArt1, "
         "BewertungsWert1, BewertungsArt2, BewertungsWert2) VALUES (7001, 4, 5001, 1, 2, 211, 1, 3, 0, NULL)");
    TAktiveJahrgangsdaten& jgd = *AktiveJahrgangsdaten();
    TBelegung& belegung = *NeuGelesen(jgd).Items(0);
    // The mark is edited in place through the returned reference, without SetBewertung, and the
    // enrolment still has to notice the change, or the save would write nothing.
    belegung.Bewertung(1).SetArt(baWert);
    belegung.Bewertung(1).SetWert(2);
    Writes();
    jgd.Save();
    // One statement in total: the year record is clean, so saving it writes the enrolment beneath
    // it and not its own row.
    EXPECT_EQ(Writes(), QStringList{"UPDATE belegung"});
    EXPECT_EQ(Noten(belegung.OID()), "1|3|1|2");
    // The row started with UpdateCount 4. The object takes over the raised count without another
    // read, which the next save needs for its guard.
    EXPECT_EQ(State(belegung), "posClean 5/6");
    EXPECT_EQ(Scalar("SELECT UpdateCount FROM belegung WHERE Id = 7001"), "5");

    // Someone else wrote the row meanwhile: nothing is written and the change stays for a retry.
    Exec("UPDATE belegung SET UpdateCount = 9 WHERE Id = 7001");
    belegung.Bewertung(0).SetArt(baBefreit);
    EXPECT_THROW(jgd.Save(), EConcurrentDataModification);
    EXPECT_EQ(belegung.ObjectState(), posUpdate);
    // The exemption exists in memory alone; the row still has the marks of the first save.
    EXPECT_EQ(Noten(belegung.OID()), "1|3|1|2");
    // This call clears the list that held the enrolment, so it has to come after the last use of
    // that reference.
    EXPECT_EQ(NeuGelesen(jgd).Items(0)->Bewertung(1), (TBewertung{baWert, 2}));
}

TEST_F(BelegungDbTest, RowsReadAsTheRecordsKindOfEnrolment) {
    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, Von, Bis, Art, Niveau, KursId, FachId, KursBezeichnung, "
         "BewertungsArt1, BewertungsWert1, BewertungsArt2, BewertungsWert2) VALUES "
         "(7001, 5001, 1, 2, 0, 0, 211, NULL, NULL, 7, 3, 1, 4), "              // course; a stray first mark kind
         "(7002, 5001, 1, 2, 0, 0, 999, 51, NULL, NULL, NULL, NULL, NULL), "    // its course is gone
         "(7003, 5003, 1, 2, 1, 3, 212, NULL, 'alt', NULL, NULL, NULL, NULL), " // pupil's record: course's name
         "(7004, 5003, 1, 1, 0, 0, NULL, 52, 'Mathe-AG', 1, 2, NULL, NULL)");   // pupil's record: stored name
    TAktiveJahrgangsdaten& aktiv = *AktiveJahrgangsdaten();
    const TBelegungenListe& aktive = NeuGelesen(aktiv);
    // Row 7002 names course 999, which does not exist; the enrolment is read all the same, without
    // a course.
    ASSERT_EQ(aktive.Count(), 2);
    const auto& mitKurs = *qobject_cast<const TAktiveBelegung*>(aktive.Find(TOID(7001)));
    EXPECT_EQ(mitKurs.Kurs(), Kurs(211));
    // The row has no FachId, so the subject comes from course 211, which teaches 52.
    EXPECT_EQ(mitKurs.GetFach(), Fach(52));
    EXPECT_EQ(mitKurs.Caption(), "M1");
    // The row has 7 as its first mark kind. When the whole list is read, such a mark falls back to
    // the default and its value 3 is dropped, while the second mark and the rest of the row are
    // kept.
    EXPECT_EQ(mitKurs.Bewertung(0), TBewertung());
    EXPECT_EQ(mitKurs.Bewertung(1), (TBewertung{baWert, 4}));
    // The row's own kind and level, read after the course's.
    EXPECT_EQ(std::pair(mitKurs.Art(), mitKurs.Niveau()), std::pair(baPflicht, knGrundlegend));
    const auto& ohneKurs = *qobject_cast<const TAktiveBelegung*>(aktive.Find(TOID(7002)));
    EXPECT_EQ(ohneKurs.Kurs(), nullptr);
    EXPECT_EQ(ohneKurs.GetFach(), Fach(51));

    std::unique_ptr<TSchuelerJahrgangsdaten> schuelerJgd = SchuelerJahrgangsdaten();
    const TBelegungenListe& gespeicherte = NeuGelesen(*schuelerJgd);
    ASSERT_EQ(gespeicherte.Count(), 2);
    const TBelegung& ausKurs = *gespeicherte.Find(TOID(7003));
    ASSERT_NE(qobject_cast<const TGespeicherteBelegung*>(&ausKurs), nullptr);
    // The row carries the name "alt", but a course that can be found supplies the name, and the
    // subject with it.
    EXPECT_EQ(ausKurs.GetKursbezeichnung(), "D2");
    EXPECT_EQ(ausKurs.GetFach(), Fach(51));
    // Here the row wins again: it stores level 3, whereas course 212 has level 5.
    EXPECT_EQ(ausKurs.Niveau(), knEKurs);
    // Without a course, the name and the subject stored in the row are used.
    const TBelegung& gespeichert = *gespeicherte.Find(TOID(7004));
    EXPECT_EQ(gespeichert.Caption(), "Mathe-AG");
    EXPECT_EQ(gespeichert.GetFach(), Fach(52));
    EXPECT_EQ(gespeichert.Bewertung(0), (TBewertung{baWert, 2}));

    // One enrolment by itself: a stray mark kind fails the read; a course comes after the row's half-years, kind
    // and level.
    auto& einzeln = *qobject_cast<TAktiveBelegung*>(aktiv.Belegungen()->Find(TOID(7001)));
    // Reads the same row 7001 on its own. The mark kind 7 that the list read passed over now
    // raises ERangeError.
    einzeln.SetObjectState(posEmpty);
    EXPECT_THROW(einzeln.Read(), ERangeError);
    // Gives the row a valid mark kind and narrows it to the second half-year, so that its
    // half-years differ from the 1 to 2 of course 211. BewertungsWert1 keeps its 3.
    Exec("UPDATE belegung SET BewertungsArt1 = 2, Von = 2, Bis = 2 WHERE Id = 7001");
    // Takes the course away first, so that finding it afterwards proves the read put it back.
    einzeln.SetKurs(nullptr);
    einzeln.SetObjectState(posEmpty);
    einzeln.Read();
    EXPECT_EQ(einzeln.ObjectState(), posClean);
    EXPECT_EQ(einzeln.Kurs(), Kurs(211));
    // The row says 2 to 2, yet the object ends with 1 to 2: a single read applies the course last
    // and overwrites what came from the row. Kind and level follow the course in the same way, the
    // reverse of the list read above.
    EXPECT_EQ(std::pair(einzeln.Von(), einzeln.Bis()), std::pair(1, 2));
    EXPECT_EQ(std::pair(einzeln.Art(), einzeln.Niveau()), std::pair(baWahlpflicht, knEKurs));
    // The value 3 is still in the column, but an exemption reads with value 0.
    EXPECT_EQ(einzeln.Bewertung(0), (TBewertung{baBefreit, 0}));
}

TEST_F(BelegungDbTest, ACoursesReferencesAndCountFollowTheFilterAndTheLeavers) {
    // Enrolment 7003 puts Ben into course 212 as well, so a reader that ignored the course would
    // show him twice.
    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, Von, Bis, Niveau, KursId) VALUES (7001, 5001, 1, 2, 3, 211), "
         "(7002, 5002, 2, 2, 4, 211), (7003, 5002, 2, 2, 5, 212)");
    TKurs& kurs = *Kurs(211);
    TFilter& filter = AppData().Filter();
    // Each reference is written as identifier, record, group, name, sex, half-years and level.
    // KeineFilterung lifts the filter and the hiding of leavers from the list of references but
    // not from the count, so the two unfiltered rows expect two references and a count of 1.
    const struct {
        const char* Name;
        bool Filter;        // Rufname = 'Ben'
        bool OhneAbgaenger; // leavers hidden
        bool KeineFilterung;
        const char* Referenzen;
        int Anzahl;
    } cases[] = {
        {"everyone", false, false, false, "7001:5001:5a:Da, Anna:w:1-2:E-Kurs 7002:5002:5a:Weg, Ben:m:2-2:Z-Kurs", 2},
        {"leavers hidden", false, true, false, "7001:5001:5a:Da, Anna:w:1-2:E-Kurs", 1},
        {"leavers hidden, unfiltered list", false, true, true,
         "7001:5001:5a:Da, Anna:w:1-2:E-Kurs 7002:5002:5a:Weg, Ben:m:2-2:Z-Kurs", 1},
        {"filter", true, false, false, "7002:5002:5a:Weg, Ben:m:2-2:Z-Kurs", 1},
        {"filter, unfiltered list", true, false, true,
         "7001:5001:5a:Da, Anna:w:1-2:E-Kurs 7002:5002:5a:Weg, Ben:m:2-2:Z-Kurs", 1},
    };
    for (const auto& c : cases) {
        Options().SetAbgaengerAusblenden(c.OhneAbgaenger);
        filter.Clear();
        filter.SetMitAbgaengern(true);
        // The clause is filled in on each pass, even when the case does not filter; SetFilterAktiv
        // alone decides whether it applies.
        TFilterKlausel& klausel = filter.GetFilterKlausel(0);
        klausel.SetFeldname(QStringLiteral("SchuelerRufname"));
        klausel.SetVergleich(opGleich);
        klausel.SetFeldTyp(fftString);
        klausel.SetInhalt(QStringLiteral("Ben"));
        AppData().SetFilterAktiv(c.Filter);

        TKursBelegungRefListe& refs = *kurs.BelegungsReferenzen();
        refs.Clear();
        // The course and its list are the same objects in each pass, so the list has to be emptied
        // and marked unread, or it would still hold the references of the case before.
        refs.SetObjectState(posEmpty);
        refs.SetKeineFilterung(c.KeineFilterung);
        refs.Read();
        QStringList gelesen;
        for (const TKursBelegungRef* ref : refs)
            gelesen << QStringLiteral("%1:%2:%3:%4, %5:%6:%7-%8:%9")
                           .arg(ref->OID().AsString(), ref->JGDID(), ref->GruppenName(), ref->Nachname(),
                                ref->Rufname(), QString::fromLatin1(ref->Geschlecht() == gWeiblich ? "w" : "m"))
                           .arg(ref->Von())
                           .arg(ref->Bis())
                           .arg(ref->NiveauBezeichnungKurz());
        // The order of reading is not part of what is tested; sorting by text puts the references
        // in order of their leading identifier.
        gelesen.sort();
        EXPECT_EQ(gelesen.join(' '), QString::fromUtf8(c.Referenzen)) << c.Name;
        EXPECT_EQ(refs.ObjectState(), posClean) << c.Name;

        // The count is an object of its own with its own state, read separately from the
        // references, and needs the same reset.
        TKursBelegungCount& anzahl = *kurs.BelegungCount();
        anzahl.SetObjectState(posEmpty);
        anzahl.Read();
        EXPECT_EQ(anzahl.BelegungCount(), c.Anzahl) << c.Name;
        EXPECT_EQ(anzahl.ObjectState(), posClean) << c.Name;
    }
    // A read of the course itself reads neither.
    AppData().SetFilterAktiv(false);
    // With both put back to posEmpty, a read of either through the course would show as a change
    // of state.
    kurs.BelegungsReferenzen()->Clear();
    kurs.BelegungsReferenzen()->SetObjectState(posEmpty);
    kurs.BelegungCount()->SetObjectState(posEmpty);
    kurs.SetObjectState(posEmpty);
    kurs.Read();
    EXPECT_EQ(kurs.BelegungsReferenzen()->ObjectState(), posEmpty);
    EXPECT_EQ(kurs.BelegungCount()->ObjectState(), posEmpty);
}

// Every reader that runs the filter's statement binds the clause's value: the branches, the groups, a group's
// records by key, the courses with their filtered count, a course's references and count, the pupils without group.
TEST_F(BelegungDbTest, EveryFilteredReaderBindsTheClausesValue) {
    // Both pupils are in course 211 and just Ben meets the clause, so a reader that lost the value
    // would return too much or nothing at all.
    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, Von, Bis, Niveau, KursId) VALUES (7001, 5001, 1, 2, 3, 211), "
         "(7002, 5002, 2, 2, 4, 211)");
    // A second Ben and a Cem, whose records get GruppeId -1 below, are there for the list of
    // pupils without a group, where the clause has to separate them.
    Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1003, 'Ben', 'Ohne', 'm'), "
         "(1004, 'Cem', 'Ohne', 'm')");
    Exec("INSERT INTO schueler (Id) VALUES (1003), (1004)");
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5004, 1003, -1, 0), "
         "(5005, 1004, -1, 0)");
    // Ben's record 5002 counts as a leaver because of his stay abroad; with leavers hidden the
    // expected results would be missing him.
    Options().SetAbgaengerAusblenden(false);
    TFilter& filter = AppData().Filter();
    filter.Clear();
    filter.SetMitAbgaengern(true);
    TFilterKlausel& klausel = filter.GetFilterKlausel(0);
    klausel.SetFeldname(QStringLiteral("SchuelerRufname"));
    klausel.SetVergleich(opGleich);
    klausel.SetFeldTyp(fftString);
    klausel.SetInhalt(QStringLiteral("Ben"));
    AppData().SetFilterAktiv(true);
    // Returns the identifiers sorted as text and joined, so that one comparison covers both the
    // members and their number, whatever order the reader delivered.
    const auto ids = [](const auto& liste) {
        QStringList result;
        for (const TtiObject* item : liste)
            result << item->OID().AsString();
        result.sort();
        return result.join(',');
    };

    // The first access to the branch comes after the filter was switched on, so the read of the
    // branches inside the helper already runs with the clause.
    TSchulgliederung& gliederung = *Gliederung();
    EXPECT_EQ(ids(*AppData().SchuljahrListe()->Find(TOID(20))->Schulgliederungen()), "21");
    gliederung.Gruppen()->Read();
    EXPECT_EQ(ids(*gliederung.Gruppen()), "2101");
    TAktiveJahrgangsdatenListe& jahrgaenge = *gliederung.Gruppen()->Find(TOID(2101))->Jahrgangsdaten();
    // Anna's record 5001 is in the same group, so its absence is the work of the filter.
    jahrgaenge.ReadPK();
    EXPECT_EQ(ids(jahrgaenge), "5002");
    gliederung.Kurse()->Read();
    // Every course, with the count of the filter's enrolments.
    EXPECT_EQ(ids(*gliederung.Kurse()), "211,212");
    TKurs& kurs = *gliederung.Kurse()->Find(TOID(211));
    // Course 211 has two enrolments and counts Ben's; course 212 has none and is listed with 0
    // instead of being dropped.
    EXPECT_EQ(kurs.Belegungszahl(), 1);
    EXPECT_EQ(gliederung.Kurse()->Find(TOID(212))->Belegungszahl(), 0);
    kurs.BelegungsReferenzen()->Read();
    EXPECT_EQ(ids(*kurs.BelegungsReferenzen()), "7002");
    kurs.BelegungCount()->Read();
    EXPECT_EQ(kurs.BelegungCount()->BelegungCount(), 1);
    TSchuelerOhneZuordnungListe ohneGruppe;
    ohneGruppe.ReadPK();
    // The identifier found is that of the pupil, 1003, not that of his record 5004.
    EXPECT_EQ(ids(ohneGruppe), "1003");
}

TEST_F(BelegungDbTest, EnrolmentsAreDeletedThroughTheirRecordAndThroughACoursesReference) {
    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, FachId) VALUES (7001, 5001, 211, NULL), "
         "(7002, 5001, NULL, 51), (7003, 5002, 211, NULL)");
    TAktiveJahrgangsdaten& jgd = *AktiveJahrgangsdaten();
    TBelegung& belegung = *NeuGelesen(jgd).Find(TOID(7002));
    belegung.SetDeleted(true);
    Writes();
    jgd.Save();
    // The record itself is clean and not written; the DELETE comes from the enrolment beneath it.
    EXPECT_EQ(Writes(), QStringList{"DELETE FROM belegung"});
    // The object outlives the save in the list, which is why the reference can still be used here.
    EXPECT_EQ(belegung.ObjectState(), posDeleted);

    // Enrolment 7003 is Ben's; with leavers hidden it would not be among the references and the
    // count of 2 would fail.
    Options().SetAbgaengerAusblenden(false);
    TKursBelegungRefListe& refs = *Kurs(211)->BelegungsReferenzen();
    refs.Read();
    ASSERT_EQ(refs.Count(), 2);
    // The reference stands for the enrolment's row. Marking it deleted and saving the course
    // removes the row from belegung, although the year record of the enrolment takes no part.
    refs.Find(TOID(7003))->SetDeleted(true);
    Kurs(211)->Save();
    EXPECT_EQ(refs.Find(TOID(7003))->ObjectState(), posDeleted);
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Id ORDER BY Id) FROM belegung"), "7001");
}

TEST_F(BelegungDbTest, AnEnrolmentOfNeitherKindIsNeitherWrittenNorRead) {
    std::unique_ptr<TSchuelerJahrgangsdaten> jgd = SchuelerJahrgangsdaten();
    TBelegungenListe& liste = NeuGelesen(*jgd);
    // Adds the base class itself, which is neither of the two classes that the visitors can store.
    liste.Add(TtiObject::CreateNew<TBelegung>());
    TBelegung& belegung = *liste.Items(0);
    // Caught by hand because the text of the message is compared, which EXPECT_THROW cannot do;
    // ADD_FAILURE reports the case where nothing is thrown.
    try {
        jgd->Save();
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Fehler beim Speichern einer belegung. Unbekannte Art der belegung \"TBelegung\"");
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung"), "0");
    // The refused enrolment keeps its state and is not taken for saved.
    EXPECT_EQ(belegung.ObjectState(), posCreate);

    Exec("INSERT INTO belegung (Id, JahrgangsdatenId, FachId) VALUES (7001, 5003, 51)");
    // Points the object at a row that does exist, so that the failure of the read comes from its
    // class and not from a missing row.
    belegung.OID().SetAsInteger(7001);
    belegung.SetObjectState(posEmpty);
    try {
        belegung.Read();
        ADD_FAILURE() << "read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Fehler beim Lesen einer belegung. Unbekannte Art der belegung \"TBelegung\"");
    }
}

// What an enrolment, a course or a year record refers to (a course of the branch, a subject of the school, the
// pupil behind the record) is its own owner's: a dirty referenced object, new, changed or marked deleted, stays
// unwritten and dirty when its referrer is saved, and reading the referrer leaves it as it was.
TEST_F(BelegungDbTest, AReferencedObjectIsNeitherSavedNorReadThroughItsReferrer) {
    // Inserted once for the whole table of cases. FreeAppData() renews the objects on each pass,
    // but what a case writes to the database is still there for the next.
    Exec(
        "INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId, Von, Bis, KursId) VALUES (7001, 0, 5001, 1, 2, 211)");
    // Looks the enrolment up at each call, because the objects of the previous pass are gone. It
    // needs the list of enrolments to have been read, which the loop does before it calls the
    // case's functions.
    const auto belegung = [this] {
        return qobject_cast<TAktiveBelegung*>(AktiveJahrgangsdaten()->Belegungen()->Find(TOID(7001)));
    };
    // The row already has Bis 2, so no value changes; the cases rely on the setter marking the
    // enrolment as changed all the same, which the check of Dirty() confirms.
    const auto geaenderteBelegung = [&] {
        TAktiveBelegung* b = belegung();
        b->SetBis(2);
        return b;
    };
    // The branch's list becomes the owner of the new course, and with that the place from which it
    // would be saved.
    const auto neuerKurs = [this] {
        auto kurs = TtiObject::CreateNew<TKurs>();
        kurs->SetBezeichnung(QStringLiteral("Neu"));
        TKurs* neu = kurs.get();
        Gliederung()->Kurse()->Add(std::move(kurs));
        return neu;
    };
    // Tabelle names the table of the referenced object, to which the save of the referrer must not
    // write.
    const struct {
        const char* Name;
        std::function<TBaseObject*()> Referenziert; // dirties the referenced object and returns it
        std::function<TtiObject*()> Verweisend;     // dirties the referrer and returns it
        const char* Tabelle;
    } cases[] = {
        {"the enrolment's course, changed",
         [this] {
             Kurs(211)->SetBezeichnung(QStringLiteral("M1 neu"));
             return Kurs(211);
         },
         [&] { return geaenderteBelegung(); }, "kurs"},
        {"the enrolment's course, marked deleted",
         [this] {
             Kurs(211)->SetDeleted(true);
             return Kurs(211);
         },
         [&] { return geaenderteBelegung(); }, "kurs"},
        {"a new course the enrolment is moved to",
         [&] {
             // The course has no row yet, and saving the enrolment that now points to it must not
             // create one.
             TKurs* kurs = neuerKurs();
             belegung()->SetKurs(kurs);
             return kurs;
         },
         [&] { return geaenderteBelegung(); }, "kurs"},
        {"the course's subject, changed",
         [] {
             Fach(52)->SetBezeichnung(QStringLiteral("Rechnen"));
             return Fach(52);
         },
         [this] {
             Kurs(211)->SetBezeichnung(QStringLiteral("M2"));
             return Kurs(211);
         },
         "fach"},
        {"the course's subject, marked deleted",
         [] {
             Fach(52)->SetDeleted(true);
             return Fach(52);
         },
         [this] {
             Kurs(211)->SetBezeichnung(QStringLiteral("M3"));
             return Kurs(211);
         },
         "fach"},
        {"the record's pupil, changed",
         [this] {
             TSchueler* schueler = AktiveJahrgangsdaten()->GetSchueler();
             schueler->SetNachname(QStringLiteral("Ungespeichert"));
             return schueler;
         },
         [this] {
             AktiveJahrgangsdaten()->SetLehrmittelBezahlt(true);
             return AktiveJahrgangsdaten();
         },
         "person"},
    };
    for (const auto& c : cases) {
        FreeAppData();
        AppData().LehrerListe()->SetObjectState(posClean);
        NeuGelesen(*AktiveJahrgangsdaten());
        TtiObject* verweisend = c.Verweisend();
        TBaseObject* referenziert = c.Referenziert();
        // Noted before the save and compared twice, after the save and after the read, because the
        // cases start from different states: new, changed or marked deleted.
        const TPerObjectState zustand = referenziert->ObjectState();
        ASSERT_TRUE(referenziert->Dirty()) << c.Name;
        ASSERT_TRUE(verweisend->Dirty()) << c.Name;
        Writes();
        verweisend->Save();
        const QStringList writes = Writes();
        EXPECT_FALSE(writes.isEmpty()) << c.Name << ": the referrer is written";
        // The leading blank makes the table name match as a whole word at the end of the logged
        // statement, so a longer name that merely ends in "kurs" would not count.
        for (const QString& write : writes)
            EXPECT_FALSE(write.endsWith(QLatin1Char(' ') + QLatin1String(c.Tabelle), Qt::CaseInsensitive))
                << c.Name << ": " << write.toStdString();
        EXPECT_EQ(referenziert->ObjectState(), zustand) << c.Name << ": still to be saved by its owner";

        // A fresh read of the referrer's row leaves the referenced object as it is.
        verweisend->SetObjectState(posEmpty);
        verweisend->Read();
        EXPECT_EQ(referenziert->ObjectState(), zustand) << c.Name;
    }
    // The names M2 and M3 come from the two cases in which the course is the referrer and is
    // rightly written. "M1 neu", the deletion mark and the course "Neu" left no trace.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Bezeichnung) ORDER BY Id) FROM kurs"), "211:M3,212:D2");
    // Neither the new name "Rechnen" nor the deletion mark reached the table, although the course
    // that refers to the subject was saved both times.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Bezeichnung, Deleted) ORDER BY Id) FROM fach"),
              "51:Deutsch:0,52:Mathe:0");
    EXPECT_EQ(Scalar("SELECT Nachname FROM person WHERE Id = 1001"), "Da");
}

} // namespace
} // namespace verko::test
