// Committee memberships through the program's visitors on the test server: each kind saved with a teacher, a
// guardian and a pupil and read back with the member's kind, the guarded update, the read of a list row without
// member, a person's references and the deletion through them, the subject's references, and the summaries.
#include "CatalogueDbTest.h"

#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Fach.h"
#include "model/FachFachkonferenzteilnahmeRefListe.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/FaecherListe.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/JahrgangsdatenGremien.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Lehrer.h"
#include "model/ModelExceptions.h"
#include "model/PersonFachkonferenzteilnahmeRefListe.h"
#include "model/PersonGesamtkonferenzteilnahmeRefListe.h"
#include "model/PersonKlassenkonferenzteilnahmeRefListe.h"
#include "model/PersonSchulvorstandteilnahmeRefListe.h"
#include "model/Schueler.h"
#include "model/SchuelerKonferenzteilnahmen.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schule.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "model/VerantwortlicheKonferenzteilnahmen.h"
#include "model/Verantwortlicher.h"

namespace verko::test {
namespace {

// The fixture seeds one school year with one branch, two groups, two subjects and one person of
// each kind, and puts a matching school with its subjects into the application data. The tests
// then build bare objects that carry the seeded ids, let lists and summaries read or save through
// them, and compare the result with the rows by plain SQL. A test that needs memberships inserts
// its own rows first. State matters throughout: helpers hand out objects as posClean, so a save
// has to write just what a test changes afterwards.
class KonferenzVisitorsTest : public CatalogueDbTest {
protected:
    KonferenzVisitorsTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (14, 'Realschule', 'RS')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (601, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 601)");
        // Both groups hang on branch 611, but only 5a gets a year record further down. Tests use
        // 5b as the group the pupil does not belong to and as the target of a promotion.
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId) VALUES (621, '5a', 611), (622, '5b', 611)");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl, Fachkonferenz) VALUES (301, 'Deutsch', 'D', 1), "
             "(302, 'Mathematik', 'M', 1)");
        // The teacher's first names differ from the name she is called by, so a test can tell
        // whether a read filled Vornamen or Rufname.
        Exec("INSERT INTO person (Id, Nachname, Rufname, Vornamen, Geschlecht) VALUES (101, 'Lehr', 'Lena', "
             "'Lena Maria', 'w'), (201, 'Meyer', 'Anna', 'Anna', 'w'), (1001, 'Meyer', 'Max', 'Max', 'm')");
        // A person's kind comes from the table that holds a row with the same id as the person
        // row: 101 is a teacher, 201 a guardian, 1001 a pupil.
        Exec("INSERT INTO lehrer (Id) VALUES (101)");
        Exec("INSERT INTO verantwortlicher (Id, Art) VALUES (201, 0)");
        Exec("INSERT INTO schueler (Id) VALUES (1001)");
        // This record ties pupil 1001 to group 621 alone. The pupil summary relies on it: the
        // branch committees count for 621 and not for 622.
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId) VALUES (801, 1001, 621)");
        // The school's subjects as a read leaves them, so that a membership's subject resolves.
        auto schule = std::make_unique<TSchule>();
        schule->OID().SetAsInteger(1);
        schule->SetObjectState(posClean);
        // The ids and names repeat the rows in fach, because memberships name their subject by id
        // and the tests look subjects up here with the same ids.
        for (int id : {301, 302}) {
            auto fach = std::make_unique<TFach>();
            fach->OID().SetAsInteger(id);
            fach->SetBezeichnung(id == 301 ? "Deutsch" : "Mathematik");
            fach->SetFachkonferenz(true);
            fach->SetObjectState(posClean);
            schule->Faecher()->Add(std::move(fach));
        }
        schule->Faecher()->SetObjectState(posClean);
        // Ownership moves to the application data; from here on the school is reached through
        // AppData().Schule() and the local pointer is empty.
        AppData().Uebernehmen(std::move(schule));
    }

    // Gives a branch that knows its id and nothing else. Its membership lists have not been read,
    // so a test calls Read() on the ones it needs. The caller owns the object.
    static std::unique_ptr<TSchulgliederung> Gliederung() {
        auto gliederung = std::make_unique<TSchulgliederung>();
        gliederung->OID().SetAsInteger(611);
        gliederung->SetObjectState(posClean);
        return gliederung;
    }
    // The label depends on the id: 621 gives 5a and any other id gives 5b, so only the two seeded
    // groups make sense here.
    static std::unique_ptr<TGruppe> Gruppe(int id) {
        auto gruppe = std::make_unique<TGruppe>();
        gruppe->OID().SetAsInteger(id);
        gruppe->SetBezeichnung(id == 621 ? "5a" : "5b");
        gruppe->SetObjectState(posClean);
        return gruppe;
    }
    // Builds a member without touching the database. Id and last name are enough, since
    // memberships refer to a person by id; the id should be one seeded for the class T, or a later
    // read returns another kind.
    template <class T> static std::unique_ptr<T> Person(int id, const char* nachname) {
        auto person = std::make_unique<T>();
        person->OID().SetAsInteger(id);
        person->SetNachname(QString::fromUtf8(nachname));
        person->SetObjectState(posClean);
        return person;
    }
    // Tries the three person classes in turn. A null pointer fails each cast as well and is told
    // apart only at the end, as "none"; a person of no known kind gives "other".
    static QString Kind(const TPerson* person) {
        if (qobject_cast<const TLehrer*>(person))
            return "TLehrer";
        if (qobject_cast<const TVerantwortlicher*>(person))
            return "TVerantwortlicher";
        if (qobject_cast<const TSchueler*>(person))
            return "TSchueler";
        return person ? "other" : "none";
    }
};

// Each kind with each kind of member: the rows name the owner, the subject and the group the member came through
// (none for the teacher), and a fresh read gives a person object of the member's class that carries its id.
TEST_F(KonferenzVisitorsTest, EachKindIsSavedAndReadBackWithTheMembersKind) {
    auto lehrer = Person<TLehrer>(101, "Lehr");
    auto verantwortliche = Person<TVerantwortlicher>(201, "Meyer");
    auto schueler = Person<TSchueler>(1001, "Meyer");
    auto gliederung = Gliederung();
    auto gruppe = Gruppe(621);
    TGruppe ohneGruppe; // a teacher comes through no group
    ohneGruppe.SetObjectState(posClean);
    // The four lists count as read and empty before members are added. The element type is spelled
    // out because the getters return different list classes, from which a braced list could not
    // deduce one type.
    for (TtiObject* liste : std::initializer_list<TtiObject*>{
             gliederung->GetFachkonferenzteilnahmen(), gliederung->GetGesamtkonferenzteilnahmen(),
             gliederung->GetSchulvorstandteilnahmen(), gruppe->Klassenkonferenzteilnahmen()})
        liste->SetObjectState(posClean);

    struct Mitglied {
        const TPerson* person;
        TGruppe* herkunft;
        const char* gruppeId;
    };
    // The teacher's group has no id, which is what ends up as NULL in the group column; guardian
    // and pupil come through 5a and store 621.
    const Mitglied mitglieder[] = {{lehrer.get(), &ohneGruppe, "NULL"},
                                   {verantwortliche.get(), gruppe.get(), "621"},
                                   {schueler.get(), gruppe.get(), "621"}};
    for (const Mitglied& m : mitglieder) {
        // Each kind gets a different field set, so the row check below covers function, start date
        // and end date between them. The class conference takes no group of origin, because its
        // list already belongs to a group.
        gliederung->GetFachkonferenzteilnahmen()->AddPerson(*m.person, TOID(301), *m.herkunft)->SetFunktion(efStellV);
        TKonferenzteilnahme* gesamt = gliederung->GetGesamtkonferenzteilnahmen()->AddPerson(*m.person, *m.herkunft);
        gesamt->SetVon(TDateTime::EncodeDate(2024, 8, 1));
        gliederung->GetSchulvorstandteilnahmen()->AddPerson(*m.person, *m.herkunft)->SetFunktion(efVorsitzender);
        gruppe->Klassenkonferenzteilnahmen()->AddPerson(*m.person)->SetBis(TDateTime::EncodeDate(2025, 7, 31));
    }
    // Called for its effect, with the result dropped: the next call then holds just the statements
    // of the two saves.
    Writes();
    // The branch writes its three lists and the group writes the class conference, so both saves
    // are needed for all four tables.
    gliederung->Save();
    gruppe->Save();
    const QStringList writes = Writes();
    // Each list's three new rows go in one statement; the rows themselves are read back below.
    EXPECT_EQ(writes.count("INSERT INTO fachkonferenzteilnahme"), 1);
    EXPECT_EQ(writes.count("INSERT INTO gesamtkonferenz"), 1);
    EXPECT_EQ(writes.count("INSERT INTO schulvorstand"), 1);
    EXPECT_EQ(writes.count("INSERT INTO klassenkonferenz"), 1);
    // Together with the four counts above, a total of 4 leaves no room for any other statement.
    EXPECT_EQ(writes.size(), 4) << "neither the members nor the groups are written: "
                                << writes.join(", ").toStdString();

    // Each query folds a whole table into one string, columns joined by a bar and rows by a comma
    // in numeric order of the person, so 1001 comes after 201. CONCAT_WS skips NULL, which is why
    // columns that may be NULL are wrapped in IFNULL. The teacher's subject row becomes
    // 101|611|301|1|NULL|NULL: function 1 is efStellV, then no group and no start date.
    const struct {
        const char* name;
        const char* sql;
        const char* expected;
    } rows[] = {
        {"subject conference",
         "SELECT GROUP_CONCAT(CONCAT_WS('|', PersonId, SchulgliederungId, FachId, Funktion, IFNULL(GruppeID, 'NULL'), "
         "IFNULL(Von, 'NULL')) ORDER BY PersonId) FROM fachkonferenzteilnahme",
         "101|611|301|1|NULL|NULL,201|611|301|1|621|NULL,1001|611|301|1|621|NULL"},
        {"overall conference",
         "SELECT GROUP_CONCAT(CONCAT_WS('|', PersonId, SchulgliederungId, Funktion, IFNULL(GruppeId, 'NULL'), Von) "
         "ORDER BY PersonId) FROM gesamtkonferenz",
         "101|611|0|NULL|2024-08-01 00:00:00,201|611|0|621|2024-08-01 00:00:00,1001|611|0|621|2024-08-01 00:00:00"},
        {"school board",
         "SELECT GROUP_CONCAT(CONCAT_WS('|', PersonId, SchulgliederungId, Funktion, IFNULL(GruppeID, 'NULL')) ORDER BY "
         "PersonId) FROM schulvorstand",
         "101|611|2|NULL,201|611|2|621,1001|611|2|621"},
        {"class conference",
         "SELECT GROUP_CONCAT(CONCAT_WS('|', PersonId, GruppeId, Funktion, Bis) ORDER BY PersonId) FROM "
         "klassenkonferenz",
         "101|621|0|2025-07-31 00:00:00,201|621|0|2025-07-31 00:00:00,1001|621|0|2025-07-31 00:00:00"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Scalar(row.sql), row.expected) << row.name;

    // New objects with the same ids, so that what is checked next can only come from the database
    // and not from the lists just saved.
    auto gelesen = Gliederung();
    auto gelesenGruppe = Gruppe(621);
    std::vector<TKonferenzteilnahmenListe*> listen = {
        gelesen->GetFachkonferenzteilnahmen(), gelesen->GetGesamtkonferenzteilnahmen(),
        gelesen->GetSchulvorstandteilnahmen(), gelesenGruppe->Klassenkonferenzteilnahmen()};
    // The shared base class lets one loop check all four kinds.
    for (TKonferenzteilnahmenListe* liste : listen) {
        liste->Read();
        ASSERT_EQ(liste->Count(), 3) << liste->ClassName().toStdString();
        EXPECT_EQ(liste->ObjectState(), posClean);
        QStringList arten;
        for (const TKonferenzteilnahme* t : *liste) {
            EXPECT_EQ(t->ObjectState(), posClean);
            // The level a membership belongs to is the owner of its list: the branch for three of
            // the lists, the group for the class conference.
            EXPECT_EQ(t->GetZuordnungsEbene(), liste->Owner());
            arten << Kind(t->Person()) + ":" + t->Person()->OID().AsString();
        }
        // Sorting makes the check independent of the order in which the rows were read. The sort
        // is by text, so the class name decides.
        arten.sort();
        EXPECT_EQ(arten, QStringList({"TLehrer:101", "TSchueler:1001", "TVerantwortlicher:201"}))
            << liste->ClassName().toStdString();
    }
    auto* fach = gelesen->GetFachkonferenzteilnahmen()->Finde(lehrer.get());
    ASSERT_NE(fach, nullptr);
    // Finde returns the common base type. The cast is valid because this list holds subject
    // memberships, and it is needed to reach the subject id.
    auto* fachTeilnahme = static_cast<TFachkonferenzteilnahme*>(fach);
    EXPECT_EQ(fachTeilnahme->FachId(), TOID(301));
    EXPECT_EQ(fachTeilnahme->Funktion(), efStellV);
    // A teacher's membership still has a group object; it is the id of that object that is null.
    EXPECT_TRUE(fachTeilnahme->GruppeID()->OID().IsNull());
    auto* vorstand =
        static_cast<TSchulvorstandTeilnahme*>(gelesen->GetSchulvorstandteilnahmen()->Finde(schueler.get()));
    // The check may follow the cast, as a static_cast of a null pointer stays null.
    ASSERT_NE(vorstand, nullptr);
    EXPECT_EQ(vorstand->GruppeID()->OID(), TOID(621));
    EXPECT_EQ(gelesen->GetGesamtkonferenzteilnahmen()->Finde(schueler.get())->Von(), TDateTime::EncodeDate(2024, 8, 1));
    EXPECT_TRUE(gelesen->GetGesamtkonferenzteilnahmen()->Finde(schueler.get())->Bis().IsEmpty()) << "NULL reads as 0";
}

// Saves a change and a removal together, then provokes a conflict by changing the row behind the
// object's back.
TEST_F(KonferenzVisitorsTest, AnUpdateIsGuardedAndADeletedMembershipRemovesItsRow) {
    // Row 901 starts at an update count of 4 rather than 0, so the result shows that the count
    // read from the row is the one carried on.
    Exec("INSERT INTO gesamtkonferenz (Id, UpdateCount, PersonId, SchulgliederungId, Funktion) VALUES "
         "(901, 4, 101, 611, 0), (902, 0, 201, 611, 0)");
    auto gliederung = Gliederung();
    TGesamtkonferenzTeilnahmenListe& liste = *gliederung->GetGesamtkonferenzteilnahmen();
    liste.Read();
    ASSERT_EQ(liste.Count(), 2);
    liste.Find(TOID(901))->SetFunktion(efBeisitzer);
    // The person passed here is a temporary that is not the object in the list, so the membership
    // has to be found by the person's id.
    liste.RemovePerson(*Person<TVerantwortlicher>(201, "Meyer"));
    // Removal only marks the membership. It stays in the list, and can be found by id, until the
    // save deletes its row.
    EXPECT_EQ(liste.Find(TOID(902))->ObjectState(), posDelete);
    gliederung->Save();
    // Row 902 is gone and 901 moved from count 4 to 5 with function 3, which is efBeisitzer.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', Id, UpdateCount, Funktion)) FROM gesamtkonferenz"), "901|5|3");
    // The object has to follow the new count; if it stayed at 4, its next save would be refused as
    // a conflict with its own earlier one.
    EXPECT_EQ(liste.Find(TOID(901))->UpdateCount(), 5);

    // The row now has count 9 while the object still holds 5, as if someone else had saved in
    // between.
    Exec("UPDATE gesamtkonferenz SET UpdateCount = 9 WHERE Id = 901");
    liste.Find(TOID(901))->SetFunktion(efStellV);
    EXPECT_THROW(gliederung->Save(), EConcurrentDataModification);
    EXPECT_EQ(liste.Find(TOID(901))->ObjectState(), posUpdate) << "a failed save keeps the change";
    // The refused save left function 3 in the row; efStellV would have made it 1.
    EXPECT_EQ(Scalar("SELECT Funktion FROM gesamtkonferenz WHERE Id = 901"), "3");
}

// A list row without member gives a membership without person; the single read of it, and any read of a member in
// none of the person tables, fail with the texts of the read.
TEST_F(KonferenzVisitorsTest, MembersThatAreGoneFailTheReadOrStayEmpty) {
    // Row 911 has no member at all, row 912 a normal one, so the list read must cope with both in
    // one go.
    Exec("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (911, NULL, 621), (912, 1001, 621)");
    auto gruppe = Gruppe(621);
    gruppe->Klassenkonferenzteilnahmen()->Read();
    ASSERT_EQ(gruppe->Klassenkonferenzteilnahmen()->Count(), 2);
    EXPECT_EQ(gruppe->Klassenkonferenzteilnahmen()->Find(TOID(911))->Person(), nullptr);
    EXPECT_EQ(Kind(gruppe->Klassenkonferenzteilnahmen()->Find(TOID(912))->Person()), "TSchueler");

    TKlassenkonferenzTeilnahme einzeln;
    einzeln.OID().SetAsInteger(911);
    // A try block instead of EXPECT_THROW, because the text of the message is checked too;
    // ADD_FAILURE reports the case in which nothing is thrown.
    try {
        einzeln.Read();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // Without a person id the message has no id to name. The list read further down, with an
        // id that matches no person, does name it.
        EXPECT_EQ(e.Message(), "Der Teilnehmer einer Konferenz ist nicht mehr vorhanden.");
    }

    // 4711 is not among the seeded persons. Unlike a NULL member, such a row makes even the read
    // of the list fail.
    Exec("INSERT INTO schulvorstand (Id, PersonId, SchulgliederungId) VALUES (913, 4711, 611)");
    auto gliederung = Gliederung();
    try {
        gliederung->GetSchulvorstandteilnahmen()->Read();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Der Teilnehmer einer Konferenz mit der Id 4711 ist nicht mehr vorhanden.");
    }
}

// A person's four reference lists, each read by itself; a reference marked deleted removes its row when the
// person is saved.
TEST_F(KonferenzVisitorsTest, APersonsMembershipsAreReadAsReferencesAndDeletedThroughThem) {
    Exec("INSERT INTO fachkonferenzteilnahme (Id, PersonId, SchulgliederungId, FachId) VALUES (921, 101, 611, 302)");
    Exec("INSERT INTO gesamtkonferenz (Id, PersonId, SchulgliederungId) VALUES (922, 101, 611)");
    // Row 924 belongs to the guardian. It must neither show up among the teacher's references nor
    // be removed by the teacher's save.
    Exec("INSERT INTO schulvorstand (Id, PersonId, SchulgliederungId) VALUES (923, 101, 611), (924, 201, 611)");
    // This membership is in 5b, and its reference is expected to name the group where the three
    // branch committees name the school year.
    Exec("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (925, 101, 622)");
    TLehrer lehrer;
    lehrer.OID().SetAsInteger(101);
    lehrer.SetObjectState(posClean);
    // The expected text is the id of the row, the label of the level, the last name and the name
    // the person is called by.
    const struct {
        TPersonKonferenzteilnahmeRefListe* liste;
        const char* expected;
    } cases[] = {
        {lehrer.FachkonferenzteilnahmeReferenzen(), "921|2024/25|Lehr|Lena"},
        {lehrer.GesamtkonferenzteilnahmeReferenzen(), "922|2024/25|Lehr|Lena"},
        {lehrer.SchulvorstandteilnahmeReferenzen(), "923|2024/25|Lehr|Lena"},
        {lehrer.KlassenkonferenzteilnahmeReferenzen(), "925|5b|Lehr|Lena"},
    };
    for (const auto& c : cases) {
        c.liste->Read();
        ASSERT_EQ(c.liste->Count(), 1) << c.liste->ClassName().toStdString();
        // The loop works on the common list class, so each item is cast to the common reference
        // class that has the name fields.
        auto* ref = static_cast<TPersonKonferenzteilnahmeRef*>(c.liste->Items(0));
        EXPECT_EQ(QStringList(
                      {ref->OID().AsString(), ref->ZugehoerigkeitsEbeneBezeichnung(), ref->Nachname(), ref->Rufname()})
                      .join('|'),
                  c.expected)
            << c.liste->ClassName().toStdString();
        EXPECT_EQ(ref->Vornamen(), "") << "the person-side read leaves the first names empty";
        EXPECT_EQ(ref->ObjectState(), posClean);
    }
    EXPECT_EQ(lehrer.FachkonferenzteilnahmeReferenzen()->Items(0)->FachBezeichnung(), "Mathematik");

    // Marking alone writes nothing; the four rows go with the save of the person that owns the
    // lists.
    for (const auto& c : cases)
        c.liste->Items(0)->SetObjectState(posDelete);
    lehrer.Save();
    // One string covers all four tables: three are empty and the school board keeps row 924 of the
    // guardian.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM fachkonferenzteilnahme), (SELECT COUNT(*) FROM "
                     "gesamtkonferenz), (SELECT GROUP_CONCAT(Id) FROM schulvorstand), (SELECT COUNT(*) FROM "
                     "klassenkonferenz))"),
              "0|0|924|0");
}

// The subject's references are read whatever their state; deleting one through the subject's save also drops the
// membership the school years hold in memory.
TEST_F(KonferenzVisitorsTest, ASubjectsReferencesAreReadAgainAndTheirDeletionReachesTheLoadedMembership) {
    // Row 932 is for the other subject. It checks that both the read and the deletion are limited
    // to subject 301.
    Exec("INSERT INTO fachkonferenzteilnahme (Id, PersonId, SchulgliederungId, FachId) VALUES (931, 101, 611, 301), "
         "(932, 201, 611, 302)");
    TFach* deutsch = AppData().Schule()->Faecher()->Find(TOID(301));
    TFachFachkonferenzteilnahmeRefListe& refs = *deutsch->FachkonferenzTeilnehmerRef();
    // The list is marked clean before its first read, so a read that skipped clean lists would
    // leave it empty and fail the count below.
    refs.SetObjectState(posClean);
    refs.Read();
    ASSERT_EQ(refs.Count(), 1);
    // RS is the short name of the school form behind the branch. Here the first names are filled,
    // unlike in the references read from the person's side.
    EXPECT_EQ(QStringList({refs.Items(0)->OID().AsString(), refs.Items(0)->Schuljahr(),
                           refs.Items(0)->Schulgliederung(), refs.Items(0)->Nachname(), refs.Items(0)->Vornamen()})
                  .join('|'),
              "931|2024/25|RS|Lehr|Lena Maria");
    refs.Read();
    EXPECT_EQ(refs.Count(), 1) << "a second read replaces the references";

    // The membership has to be in memory below the application data before the deletion, otherwise
    // the save would have no loaded object to reach.
    AppData().SchuljahrListe()->Read();
    TtiObject* jahr = AppData().SchuljahrListe()->Find(TOID(601));
    ASSERT_NE(jahr, nullptr);
    TSchulgliederungsListe& gliederungen = *static_cast<TSchuljahr*>(jahr)->Schulgliederungen();
    // Read only when still empty, so that branches already loaded are not read a second time.
    if (gliederungen.ObjectState() == posEmpty)
        gliederungen.Read();
    auto* gliederung = gliederungen.Find(TOID(611));
    ASSERT_NE(gliederung, nullptr);
    gliederung->GetFachkonferenzteilnahmen()->Read();
    // This pointer is kept across the save to see what happens to the very object the school year
    // holds.
    TtiObject* geladen = gliederung->GetFachkonferenzteilnahmen()->Find(TOID(931));
    ASSERT_NE(geladen, nullptr);

    refs.Items(0)->SetObjectState(posDelete);
    deutsch->Save();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Id) FROM fachkonferenzteilnahme"), "932");
    // The loaded membership was never touched by the test; its state changed because the subject's
    // save passed the deletion on.
    EXPECT_EQ(geladen->ObjectState(), posDeleted);
}

// The same pupil is summed up once for each group, and only the group differs between the two
// cases.
TEST_F(KonferenzVisitorsTest, ThePupilSummaryCountsBranchCommitteesThroughAYearRecordInTheGroup) {
    Exec("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (941, 1001, 621)");
    Exec("INSERT INTO gesamtkonferenz (Id, PersonId, SchulgliederungId) VALUES (942, 1001, 611)");
    Exec("INSERT INTO fachkonferenzteilnahme (Id, PersonId, SchulgliederungId, FachId) VALUES (943, 1001, 611, 302)");
    // In 5a the class conference row matches the group, and year record 801 lets the overall
    // conference and subject 302 count, which gives 1|1|0|302. In 5b there is neither a class
    // conference row nor a year record, so the result is 0|0|0| with no subject.
    const struct {
        int gruppe;
        const char* expected; // class conference, overall conference, school board, subjects
    } cases[] = {
        {621, "1|1|0|302"}, {622, "0|0|0|"}, // no year record in 5b: the branch committees do not count
    };
    for (const auto& c : cases) {
        TSchuelerKonferenzteilnahmen summe(TOID(1001), TOID(c.gruppe));
        EXPECT_EQ(summe.Gruppe()->Bezeichnung(), c.gruppe == 621 ? "5a" : "5b") << "the group is read at once";
        summe.Read();
        QStringList faecher;
        for (const TFachRef* fach : *summe.Fachkonferenz())
            faecher << fach->OID().AsString();
        // The flags are turned into numbers and the subject ids joined, so that one comparison
        // covers the whole summary.
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4")
                      .arg(int(summe.Klassenkonferenz()))
                      .arg(int(summe.Gesamtkonferenz()))
                      .arg(int(summe.Schulvorstand()))
                      .arg(faecher.join(',')),
                  c.expected)
            << "group " << c.gruppe;
    }
}

// Each committee gets a different function or no row, so a value taken from the wrong table would
// show up.
TEST_F(KonferenzVisitorsTest, TheGuardianSummaryShowsEachFunctionOrNone) {
    // Both rows are for guardian 201 and group 621, and the branch tells them apart: row 951
    // without a branch gives the class function 2, row 952 with branch 611 gives the school
    // function 1 and the Kreiselternrat flag.
    Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, SchulgliederungId, Funktion, Kreiselternrat, "
         "Landeselternrat) VALUES (951, 201, 621, NULL, 2, 0, 0), (952, 201, 621, 611, 1, 1, 0)");
    Exec("INSERT INTO schulvorstand (Id, PersonId, SchulgliederungId, Funktion, GruppeID) VALUES "
         "(953, 201, 611, 3, 621)");
    // The function is 0 here, yet the subject must still be listed: the summary shows subjects by
    // membership and not by function.
    Exec("INSERT INTO fachkonferenzteilnahme (Id, PersonId, SchulgliederungId, FachId, Funktion) VALUES "
         "(954, 201, 611, 301, 0)");
    TVerantwortlicheKonferenzteilnahmen summe(TOID(201), TOID(621));
    summe.Read();
    EXPECT_EQ(summe.Klassenelternschaft(), efVorsitzender);
    EXPECT_EQ(summe.Schulelternschaft(), efStellV);
    EXPECT_EQ(summe.Schulvorstand(), efBeisitzer);
    // No row was inserted for the class conference or the overall conference, and a missing row
    // reads as efKeine.
    EXPECT_EQ(summe.Klassenkonferenz(), efKeine);
    EXPECT_EQ(summe.Gesamtkonferenz(), efKeine);
    ASSERT_EQ(summe.Fachkonferenz()->Count(), 1);
    EXPECT_EQ(summe.Fachkonferenz()->Items(0)->OID(), TOID(301));
    EXPECT_TRUE(summe.Kreiselternrat());
    EXPECT_FALSE(summe.Stadtelternrat());
    EXPECT_FALSE(summe.Landeselternrat());
}

// The class-conference take-over writes nothing itself: the source group's conference (with the end date set on
// it) and the new memberships are written by the promotion's save, in one run, together or not at all.
TEST_F(KonferenzVisitorsTest, TheClassConferenceTakeOverIsSavedWithThePromotionInOneRun) {
    // The pupil holds function 1 and the guardian function 2, so the new memberships show whether
    // each function went to the right person.
    Exec("INSERT INTO klassenkonferenz (Id, UpdateCount, PersonId, GruppeId, Funktion) VALUES (961, 0, 1001, 621, 1), "
         "(962, 0, 201, 621, 2)");
    auto quelle = Gruppe(621);
    quelle->Klassenkonferenzteilnahmen()->Read();
    // The end date is set in memory only. It stays unsaved until the run at the end of the test,
    // and the checks in between rely on that.
    quelle->Klassenkonferenzteilnahmen()->Find(TOID(961))->SetBis(TDateTime::EncodeDate(2025, 1, 31));
    auto ziel = Gruppe(622);
    auto neu = std::make_unique<TAktiveJahrgangsdaten>();
    // There is no row 802 in the table. The record is marked clean so that saving the target group
    // does not try to write it.
    neu->OID().SetAsInteger(802);
    neu->SetObjectState(posClean);
    // The reference is taken before the pointer is moved; it stays valid because the target
    // group's list then owns the record.
    TAktiveJahrgangsdaten& datensatz = *neu;
    // The cast selects the Add of the general list class, which takes a pointer to the base
    // object.
    static_cast<TtiObjectList*>(ziel->Jahrgangsdaten())->Add(std::unique_ptr<TtiObject>(std::move(neu)));
    ziel->Jahrgangsdaten()->SetObjectState(posClean);
    auto schueler = Person<TSchueler>(1001, "Meyer");
    schueler->Verantwortliche()->SetObjectState(posClean);
    // The link makes guardian 201 one of the pupil's guardians in memory, so that the guardian's
    // membership can be taken over with the pupil's.
    auto link = std::make_unique<TSchuelerVerantwortlicher>();
    link->OID().SetAsInteger(991);
    link->SetVerantwortlicher(Person<TVerantwortlicher>(201, "Meyer"));
    link->SetObjectState(posClean);
    schueler->Verantwortliche()->Add(std::move(link));

    // Both options are given, one for the pupil and one for the guardians, so both memberships of
    // the source are candidates.
    TJahrgangsdatenGremien(datensatz, *schueler)
        .KlassenKonferenzTeilnahmenUebernehmen(
            *quelle, *ziel->Klassenkonferenzteilnahmen(), datensatz,
            {voKlassenkonferenzteilnahmenSchuelerUebernehmen, voKlassenkonferenzteilnahmenVerantwortlicheUebernehmen});
    // The take-over has worked on objects alone: the row has no end date yet and 5b has no rows.
    EXPECT_EQ(Scalar("SELECT IFNULL(Bis, 'offen') FROM klassenkonferenz WHERE Id = 961"), "offen");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM klassenkonferenz WHERE GruppeId = 622"), "0");
    QStringList neue;
    for (const TKonferenzteilnahme* t : *ziel->Klassenkonferenzteilnahmen())
        neue << QStringLiteral("%1:%2:%3")
                    .arg(t->Person()->OID().AsString())
                    .arg(int(t->Funktion()))
                    .arg(ObjectStateAsString(t->ObjectState()));
    // Each new membership keeps its person and function, here 1001 with 1 and 201 with 2, and is
    // still waiting to be inserted.
    EXPECT_EQ(neue, QStringList({"1001:1:posCreate", "201:2:posCreate"}));

    // A concurrent change of the source: the run fails, nothing of it is written and every object keeps its changes.
    Exec("UPDATE klassenkonferenz SET UpdateCount = 7 WHERE Id = 962");
    // Changing 962 makes it part of the run. Its object still holds count 0 while the row now has
    // 7, so this update is the one that fails.
    quelle->Klassenkonferenzteilnahmen()->Find(TOID(962))->SetBis(TDateTime::EncodeDate(2025, 1, 31));
    EXPECT_THROW(TJahrgangsdatenGremien::SpeichernNachVersetzung({quelle->Klassenkonferenzteilnahmen(), ziel.get()}),
                 EConcurrentDataModification);
    // Row 961 had no conflict of its own, but its end date must be missing as well, since a
    // failure takes back the whole run.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM klassenkonferenz WHERE GruppeId = 622"), "0");
    EXPECT_EQ(Scalar("SELECT IFNULL(Bis, 'offen') FROM klassenkonferenz WHERE Id = 961"), "offen");
    // The states are what makes a second attempt possible: the new membership still counts as new
    // and the changed one as changed.
    EXPECT_EQ(ziel->Klassenkonferenzteilnahmen()->Items(0)->ObjectState(), posCreate);
    EXPECT_EQ(quelle->Klassenkonferenzteilnahmen()->Find(TOID(961))->ObjectState(), posUpdate);

    // Puts back the count the object holds, so the same objects can be saved now without being
    // read again.
    Exec("UPDATE klassenkonferenz SET UpdateCount = 0 WHERE Id = 962");
    // The call also passes a null entry, the target group twice and the source group next to its
    // own list. The run has to accept this and still write each membership once.
    TJahrgangsdatenGremien::SpeichernNachVersetzung(
        {quelle->Klassenkonferenzteilnahmen(), ziel.get(), nullptr, ziel.get(), quelle.get()});
    EXPECT_EQ(Scalar("SELECT CONCAT(Bis) FROM klassenkonferenz WHERE Id = 961"), "2025-01-31 00:00:00");
    // Exactly one row for each member, although the target group was named twice; a repeated
    // insert would show up as a further entry.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', PersonId, Funktion) ORDER BY PersonId) FROM klassenkonferenz "
                     "WHERE GruppeId = 622"),
              "201|2,1001|1");
}

// A guardian deleted with the pupil's last link takes its memberships along; the school years in memory no longer
// list them after the pupil's save.
TEST_F(KonferenzVisitorsTest, AGuardianDeletedThroughThePupilLeavesTheLoadedSchoolBoard) {
    // The guardian and the teacher sit on the same board, so the test can show that only the
    // guardian's membership goes.
    Exec("INSERT INTO schulvorstand (Id, PersonId, SchulgliederungId) VALUES (941, 201, 611), (942, 101, 611)");
    // This is the only link to guardian 201, which makes it the last one when it is deleted.
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (951, 1001, 201)");
    AppData().SchuljahrListe()->Read();
    auto* jahr = static_cast<TSchuljahr*>(AppData().SchuljahrListe()->Find(TOID(601)));
    ASSERT_NE(jahr, nullptr);
    TSchulgliederungsListe& gliederungen = *jahr->Schulgliederungen();
    if (gliederungen.ObjectState() == posEmpty)
        gliederungen.Read();
    TSchulgliederung* gliederung = gliederungen.Find(TOID(611));
    ASSERT_NE(gliederung, nullptr);
    gliederung->GetSchulvorstandteilnahmen()->Read();
    // Both pointers are taken before the deletion, to check the state of the loaded objects
    // afterwards.
    TtiObject* annas = gliederung->GetSchulvorstandteilnahmen()->Find(TOID(941));
    TtiObject* lenas = gliederung->GetSchulvorstandteilnahmen()->Find(TOID(942));
    ASSERT_TRUE(annas && lenas);

    TSchueler max;
    max.OID().SetAsInteger(1001);
    max.SetObjectState(posClean);
    {
        // The block ends the life of the read mode object right after this read, before the
        // deletion and the save.
        const TLesemodus nurSchluessel(ELesemodus::PersonEditable, false);
        max.Verantwortliche()->Read();
    }
    ASSERT_EQ(max.Verantwortliche()->Count(), 1);
    // Only the link is marked by the test. The guardian gets its own deletion mark from that,
    // which the next check requires before the save.
    max.Verantwortliche()->Items(0)->SetDeleted(true);
    ASSERT_EQ(max.Verantwortliche()->Items(0)->Verantwortlicher()->ObjectState(), posDelete);
    max.Save(false);

    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Id) FROM schulvorstand"), "942");
    // The pupil's save does not go through the board's list, so this state shows that the deletion
    // was passed on to the loaded school year.
    EXPECT_EQ(annas->ObjectState(), posDeleted);
    EXPECT_NE(lenas->ObjectState(), posDeleted) << "the teacher's membership stays";
}

// The committees of branch 611 for the copy of the branch: teachers 101 and 102, guardian 201 and pupil 1001 as
// members. Year 602 has a branch 612 of the same form with memberships of its own; year 603 has none.
class GliederungKopieTest : public KonferenzVisitorsTest {
protected:
    GliederungKopieTest() {
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (102, 'Kunz', 'Karl', 'm')");
        Exec("INSERT INTO lehrer (Id) VALUES (102)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (602, '2025/26', 0), (603, '2026/27', 0)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (612, 14, 602)");
        // Rows 951, 953 and 957 are the teachers' memberships to be copied, and 952 is the
        // guardian's, to be left out. In branch 612, row 961 equals 951 and 964 equals 953, while
        // 957 has no counterpart.
        Exec("INSERT INTO fachkonferenzteilnahme (Id, PersonId, SchulgliederungId, FachId, Von, Funktion) VALUES "
             "(951, 101, 611, 301, '2024-08-01', 1), (952, 201, 611, 301, NULL, 0), (953, 102, 611, 302, NULL, 0), "
             "(957, 101, 611, 302, NULL, 0), (961, 101, 612, 301, '2024-08-01', 1), (964, 102, 612, 302, NULL, 0)");
        // Teacher 101 is in the overall conference of both branches, but with different start
        // dates, so the two rows are the same person and not an equal membership.
        Exec("INSERT INTO gesamtkonferenz (Id, PersonId, SchulgliederungId, Von) VALUES (954, 101, 611, NULL), "
             "(955, 1001, 611, NULL), (962, 101, 612, '2023-08-01')");
        Exec("INSERT INTO schulvorstand (Id, PersonId, SchulgliederungId, Funktion) VALUES (956, 102, 611, 2), "
             "(958, 201, 611, 0)");
        // Read after the years 602 and 603 are inserted, since the tests look both up in this
        // list.
        AppData().SchuljahrListe()->Read();
    }

    // Returns a branch from the loaded school years, unlike the helper of the same name without
    // arguments in the base fixture. Its branches are read on first use. The year must exist,
    // because it is used without a check, and the branch stays owned by its list.
    TSchulgliederung* Gliederung(qint64 jahr, qint64 id) {
        TSchulgliederungsListe* liste = AppData().SchuljahrListe()->Find(TOID(jahr))->Schulgliederungen();
        if (liste->ObjectState() == posEmpty)
            liste->Read(true);
        return liste->Find(TOID(id));
    }

    // "person/subject/function/from:state" of each membership in list order.
    static QString Mitglieder(const TKonferenzteilnahmenListe& liste) {
        QStringList result;
        for (const TKonferenzteilnahme* t : liste) {
            // For the other committees this cast gives null, and the subject place is filled with
            // a dash.
            const auto* fach = qobject_cast<const TFachkonferenzteilnahme*>(t);
            // A member, subject or start date that is missing becomes a dash, so the places keep
            // their position. Row 951 reads as 101/301/1/01.08.2024:posClean.
            result << QStringLiteral("%1/%2/%3/%4:%5")
                          .arg(t->Person() ? t->Person()->OID().AsString() : QStringLiteral("-"),
                               fach ? fach->FachId().AsString() : QStringLiteral("-"), QString::number(t->Funktion()),
                               t->Von().IsEmpty() ? QStringLiteral("-") : t->Von().ToGermanDate(),
                               ObjectStateAsString(t->ObjectState()));
        }
        return result.join(' ');
    }
};

// Each option copies its committee alone, teachers only, as new memberships; saved, the new branch's rows name the
// same teachers, subjects and functions, and no person was written.
TEST_F(GliederungKopieTest, ACopyTakesTheTeachersMembershipsOfTheCommitteesAskedFor) {
    TSchulgliederung* quelle = Gliederung(601, 611);
    TSchuljahr* ziel = AppData().SchuljahrListe()->Find(TOID(603));
    // The order follows the source rows 951, 953 and 957; the guardian's row 952 is missing
    // between them.
    const QString fach = "101/301/1/01.08.2024:posCreate 102/302/0/-:posCreate 101/302/0/-:posCreate";
    const QString gesamt = "101/-/0/-:posCreate";
    const QString vorstand = "102/-/2/-:posCreate";
    // The fourth case asks for other parts of the branch only, so all three committees must stay
    // empty.
    const struct {
        TSchulgliederungKopieOptionen optionen;
        QString fach, gesamt, vorstand;
    } cases[] = {
        {{skoFachkonferenz}, fach, "", ""},
        {{skoGesamtkonferenz}, "", gesamt, ""},
        {{skoSchulvorstand}, "", "", vorstand},
        {{skoKurse, skoElternschaften}, "", "", ""},
        {{skoFachkonferenz, skoGesamtkonferenz, skoSchulvorstand}, fach, gesamt, vorstand},
    };
    for (const auto& c : cases) {
        // Each case makes a new copy from the same source, so nothing carries over from one case
        // to the next.
        std::unique_ptr<TSchulgliederung> kopie = quelle->KopieErzeugen(*ziel, c.optionen);
        EXPECT_EQ(Mitglieder(*kopie->GetFachkonferenzteilnahmen()), c.fach);
        EXPECT_EQ(Mitglieder(*kopie->GetGesamtkonferenzteilnahmen()), c.gesamt);
        EXPECT_EQ(Mitglieder(*kopie->GetSchulvorstandteilnahmen()), c.vorstand);
        EXPECT_EQ(kopie->Elternschaften()->Count(), 0);
    }
    // Copying leaves the source alone: the teacher and the pupil are both still there and still
    // clean.
    EXPECT_EQ(Mitglieder(*quelle->GetGesamtkonferenzteilnahmen()), "101/-/0/-:posClean 1001/-/0/-:posClean");

    std::unique_ptr<TSchulgliederung> kopie =
        quelle->KopieErzeugen(*ziel, {skoFachkonferenz, skoGesamtkonferenz, skoSchulvorstand});
    // The copy has its id before it is saved, and the queries below use it to find the new rows.
    const QString id = kopie->OID().AsString();
    Writes();
    kopie->Save();
    const QStringList writes = Writes();
    EXPECT_EQ(writes.count("INSERT INTO fachkonferenzteilnahme"), 1) << "the three rows in one statement";
    // Looks for any statement whose text contains the word person; the copy refers to existing
    // members and must not write them.
    EXPECT_EQ(writes.filter(QStringLiteral("person")), QStringList()) << writes.join(", ").toStdString();
    // Only row 951 has a start date. CONCAT_WS drops the NULL of the others, so they end after the
    // function.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS('/', PersonId, FachId, Funktion, DATE(Von)) ORDER BY PersonId, "
                     "FachId) FROM fachkonferenzteilnahme WHERE SchulgliederungId = " +
                     id),
              "101/301/1/2024-08-01,101/302/0,102/302/0");
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(PersonId) FROM gesamtkonferenz WHERE SchulgliederungId = " + id), "101");
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(PersonId, '/', Funktion)) FROM schulvorstand WHERE "
                     "SchulgliederungId = " +
                     id),
              "102/2");
    // The source keeps its four rows 951, 952, 953 and 957, the guardian's included.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM fachkonferenzteilnahme WHERE SchulgliederungId = 611"), "4");
}

// Appending adds what the existing branch lacks: an equal membership stays single, one the target only holds
// marked deleted comes anew, a teacher who already sits in a committee (there: of that subject) is not added a
// second time, and a second append adds nothing.
TEST_F(GliederungKopieTest, AppendingAddsTheMembershipsTheTargetLacks) {
    TSchulgliederung* quelle = Gliederung(601, 611);
    TSchulgliederung* ziel = Gliederung(602, 612);
    ziel->GetFachkonferenzteilnahmen()->Read();
    // Marks the target's membership of teacher 102 in memory only; its row is still there until
    // the save.
    ziel->GetFachkonferenzteilnahmen()->Find(TOID(964))->SetDeleted(true);

    quelle->AnhaengenAn(*ziel, {skoFachkonferenz, skoGesamtkonferenz, skoSchulvorstand});
    // Row 951 meets its equal 961 and adds nothing. Row 953 finds only 964, which is marked
    // deleted, so it comes as a new membership. Row 957 has no counterpart and is added, and the
    // guardian's 952 is left out.
    EXPECT_EQ(Mitglieder(*ziel->GetFachkonferenzteilnahmen()),
              "101/301/1/01.08.2024:posClean 102/302/0/-:posDelete 102/302/0/-:posCreate 101/302/0/-:posCreate");
    EXPECT_EQ(ziel->GetFachkonferenzteilnahmen()->Find(TOID(964))->ObjectState(), posDelete);
    // The source membership has no start date and the target's has one, yet nothing is added: the
    // teacher already sits in this committee, and her existing dates stay.
    EXPECT_EQ(Mitglieder(*ziel->GetGesamtkonferenzteilnahmen()), "101/-/0/01.08.2023:posClean");
    EXPECT_EQ(Mitglieder(*ziel->GetSchulvorstandteilnahmen()), "102/-/2/-:posCreate");

    quelle->AnhaengenAn(*ziel, {skoFachkonferenz, skoGesamtkonferenz, skoSchulvorstand});
    // The four include the one marked deleted, which stays in the list until the save.
    EXPECT_EQ(ziel->GetFachkonferenzteilnahmen()->Count(), 4);
    EXPECT_EQ(ziel->GetSchulvorstandteilnahmen()->Count(), 1);

    ziel->Save();
    // The deletion and the inserts were written in one save: row 964 is gone and its successor
    // stands for 102/302, which leaves three rows.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS('/', PersonId, FachId) ORDER BY PersonId, FachId) FROM "
                     "fachkonferenzteilnahme WHERE SchulgliederungId = 612"),
              "101/301,101/302,102/302");
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(PersonId) FROM schulvorstand WHERE SchulgliederungId = 612"), "102");

    // Without the committee options nothing of them is added.
    TSchulgliederung* leer = Gliederung(602, 612);
    // The branch comes from the same loaded list as before and already has members, so the check
    // compares with the count before the call and not with 0.
    const int vorher = leer->GetGesamtkonferenzteilnahmen()->Count();
    quelle->AnhaengenAn(*leer, {skoKurse});
    EXPECT_EQ(leer->GetGesamtkonferenzteilnahmen()->Count(), vorher);
}

} // namespace
} // namespace verko::test
