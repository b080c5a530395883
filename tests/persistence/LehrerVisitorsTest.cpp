// Teachers through the program's visitors on the test server: a full save and read, the key-only list read with
// deleted teachers, the logical delete through the person row, the deployments saved only with their own list,
// and a failed save that leaves the teacher dirty.
#include "CatalogueDbTest.h"

#include "model/AdressenListe.h"
#include "model/EinsatzInListe.h"
#include "model/Fach.h"
#include "model/FachStundenListe.h"
#include "model/FaecherListe.h"
#include "model/LehrerListe.h"
#include "model/LehrerReferenz.h"
#include "model/ModelExceptions.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"

namespace verko::test {
namespace {

// Keeps subjects and presets in memory only, while teachers go through the database. References
// from a teacher to these objects can therefore be checked by pointer: a read has to find the very
// object held by the application data.
class LehrerVisitorsTest : public CatalogueDbTest {
protected:
    // Both point into the school owned by the application data and stay valid only as long as that
    // school does.
    TFach* FDeutsch = nullptr;
    TSchulformVorgaben* FVorgabe = nullptr;

    // The school with one subject and one preset, taken over in memory; one school form in the database.
    LehrerVisitorsTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (14, 'Realschule', 14, 'RS')");
        auto schule = std::make_unique<TSchule>();
        schule->OID().SetAsInteger(1);
        schule->SetObjectState(posClean);
        // Marked clean, a list counts as loaded with what is added here. Subject 21 and preset 11
        // have no rows in the database, so an actual read would not find them.
        schule->Faecher()->SetObjectState(posClean);
        auto deutsch = std::make_unique<TFach>();
        deutsch->OID().SetAsInteger(21);
        deutsch->SetBezeichnung("Deutsch");
        deutsch->SetObjectState(posClean);
        FDeutsch = deutsch.get();
        schule->Faecher()->Add(std::move(deutsch));
        schule->SchulformVorgaben()->SetObjectState(posClean);
        auto vorgabe = std::make_unique<TSchulformVorgaben>();
        vorgabe->OID().SetAsInteger(11);
        vorgabe->SetSchulformId(TOID(14));
        vorgabe->SetObjectState(posClean);
        FVorgabe = vorgabe.get();
        schule->SchulformVorgaben()->Add(std::move(vorgabe));
        AppData().Uebernehmen(std::move(schule));
    }

    // Returns only the key, because the teacher object ends with this method; tests read the
    // teacher back from the database. The log is emptied just before the save, so a caller's first
    // Writes shows exactly the statements of this save.
    TOID SaveNewLehrer() {
        auto lehrer = TtiObject::CreateNew<TLehrer>();
        lehrer->SetNachname("Kurz");
        lehrer->SetRufname("Karl");
        lehrer->SetGeschlecht(gMaennlich);
        // The blanks are there to be trimmed on saving; the row must hold KU.
        lehrer->SetKuerzel(" KU ");
        lehrer->SetFach(0, FDeutsch);
        lehrer->SetRegelstunden(25.5);
        lehrer->SetBeamter(true);
        lehrer->SetAbgeordnetAn("Gymnasium Celle");
        auto stunden = TtiObject::CreateNew<TFachStunden>();
        stunden->SetFach(FDeutsch);
        stunden->SetSchulformVorgabe(FVorgabe);
        stunden->SetStunden(4.5);
        lehrer->FachStunden()->Add(std::move(stunden));
        const TOID oid = lehrer->OID();
        Writes();
        lehrer->Save();
        EXPECT_FALSE(lehrer->Dirty());
        return oid;
    }

    // Each call fills a new list, so nothing from an earlier object can hide what the database
    // holds.
    static std::unique_ptr<TLehrerListe> ReadPKListe() {
        auto liste = std::make_unique<TLehrerListe>();
        liste->ReadPK();
        return liste;
    }
};

TEST_F(LehrerVisitorsTest, ATeacherIsSavedAndReadWithItsSubjectHours) {
    const TOID oid = SaveNewLehrer();
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO person", "INSERT INTO lehrer", "INSERT INTO fachstunden"}));
    const QString id = oid.AsString();
    // IFNULL makes the empty fields visible, since CONCAT_WS would skip them and shift the rest.
    // The brackets would show blanks left around the short name.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', CONCAT('[', Kuerzel, ']'), FachId1, IFNULL(FachId2, 'NULL'), "
                     "IFNULL(Zugang, 'NULL'), IFNULL(Abgang, 'NULL'), Regelstunden, Beamter, Neuaufnahme, Lehrkraft) "
                     "FROM lehrer WHERE Id = " +
                     id),
              "[KU]|21|NULL|NULL|NULL|25.5|1|1|1")
        << "short name trimmed, empty dates NULL";
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', FachId, Stunden, LehrerId, SchulformVorgabeID) FROM fachstunden"),
              "21|4.5|" + id + "|11");

    // A new object that knows only its key, so every value checked below must come from the read.
    auto lehrer = std::make_unique<TLehrer>();
    lehrer->OID() = oid;
    lehrer->Read();
    EXPECT_EQ(State(*lehrer), "posClean 0/1");
    EXPECT_EQ(lehrer->Kuerzel(), "KU");
    EXPECT_EQ(lehrer->Fach1(), FDeutsch);
    // Hours such as 25.5 and 4.5 have an exact binary form, so comparing them for equality is
    // sound.
    EXPECT_EQ(lehrer->Regelstunden(), 25.5);
    EXPECT_TRUE(lehrer->Zugang().IsEmpty());
    EXPECT_EQ(lehrer->Nachname(), "Kurz") << "the person row read in the same run";
    ASSERT_EQ(lehrer->FachStunden()->Count(), 1) << "the subject hours read in the same run";
    EXPECT_EQ(lehrer->FachStunden()->Items(0)->Fach(), FDeutsch);
    EXPECT_EQ(lehrer->FachStunden()->Items(0)->SchulformVorgabe(), FVorgabe);
    EXPECT_EQ(lehrer->FachStunden()->Items(0)->Stunden(), 4.5);
    EXPECT_EQ(lehrer->Adressen()->ObjectState(), posEmpty) << "a teacher's addresses are read only on their own";
    EXPECT_EQ(lehrer->EinsatzInListe()->ObjectState(), posEmpty);
    EXPECT_EQ(Writes(), QStringList());
}

TEST_F(LehrerVisitorsTest, TheLogicalDeleteMarksThePersonRowAndKeepsTheTeacher) {
    const TOID oid = SaveNewLehrer();
    const QString id = oid.AsString();
    std::unique_ptr<TLehrerListe> liste = ReadPKListe();
    ASSERT_EQ(liste->Count(), 1);
    TLehrer* lehrer = liste->Items(0);
    // A teacher from the key-only list is posPK, not posClean, although the short name and some
    // fields of the person row are already filled.
    EXPECT_EQ(State(*lehrer), "posPK 0/1");
    EXPECT_EQ(lehrer->Kuerzel(), "KU");
    EXPECT_EQ(lehrer->AbgeordnetAn(), "Gymnasium Celle");
    EXPECT_EQ(lehrer->Geschlecht(), gMaennlich);

    // The subject hours have to be loaded before the delete, since the save below is expected to
    // remove their rows along with marking the person.
    lehrer->EnsureChildrenLoaded();
    EXPECT_EQ(lehrer->FachStunden()->Count(), 1);
    lehrer->SetDeleted(true);
    Writes();
    lehrer->Save();
    // The picture had no row; its delete finds none.
    EXPECT_EQ(Writes(), QStringList({"DELETE FROM fachstunden", "UPDATE person", "DELETE FROM bild"}));
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Deleted, UpdateCount) FROM person WHERE Id = " + id), "1|1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM lehrer WHERE Id = " + id), "1") << "the teacher row stays";
    EXPECT_EQ(lehrer->ObjectState(), posDeleted);

    // The key-only read still lists the deleted teacher, recognisable by posDeleted, so code that
    // goes through this list has to look at the state.
    std::unique_ptr<TLehrerListe> wieder = ReadPKListe();
    ASSERT_EQ(wieder->Count(), 1);
    EXPECT_EQ(wieder->Items(0)->ObjectState(), posDeleted);
}

TEST_F(LehrerVisitorsTest, AStaleDeleteIsRefusedAndTheTeacherStaysMarked) {
    const TOID oid = SaveNewLehrer();
    std::unique_ptr<TLehrerListe> liste = ReadPKListe();
    TLehrer* lehrer = liste->Items(0);
    lehrer->EnsureChildrenLoaded();
    // The person row moves to 3 while the object still holds 0, so the delete is stale. The
    // teacher must stay posDelete, meaning still to be done, and not reach posDeleted.
    Exec("UPDATE person SET UpdateCount = 3 WHERE Id = " + oid.AsString());
    lehrer->SetDeleted(true);
    EXPECT_THROW(lehrer->Save(), EConcurrentDataModification);
    EXPECT_EQ(lehrer->ObjectState(), posDelete);
    // The subject hours are deleted before the person row is checked, so the row can still be
    // there only if both steps share one transaction.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM fachstunden"), "1") << "rolled back with the person row";

    // A changed teacher whose person row is stale stays dirty, so that nothing looks saved that was not.
    auto neu = std::make_unique<TLehrer>();
    neu->OID() = oid;
    // This read picks up count 3 from the first half of the test; the row must be raised again, to
    // 4, to make the new object stale as well.
    neu->Read();
    Exec("UPDATE person SET UpdateCount = 4 WHERE Id = " + oid.AsString());
    neu->SetKuerzel("KZ");
    EXPECT_THROW(neu->Save(), EConcurrentDataModification);
    EXPECT_EQ(neu->ObjectState(), posUpdate);
    EXPECT_EQ(Scalar("SELECT Kuerzel FROM lehrer"), "KU");
}

TEST_F(LehrerVisitorsTest, DeploymentsAreSavedOnlyWithTheirOwnList) {
    const TOID oid = SaveNewLehrer();
    auto lehrer = std::make_unique<TLehrer>();
    lehrer->OID() = oid;
    lehrer->Read();
    // The teacher's own read leaves the deployments posEmpty. Reading them here makes the list
    // posClean, with no entry yet, before one is added.
    lehrer->EinsatzInListe()->Read();
    EXPECT_EQ(lehrer->EinsatzInListe()->ObjectState(), posClean);
    TSchulform* realschule = AppData().FindSchulform(TOID(14));
    ASSERT_NE(realschule, nullptr);
    lehrer->EinsatzInListe()->AddSchulform(realschule);
    // Changes the teacher too, so that its save has something to write and the empty table
    // afterwards says something about the deployments.
    lehrer->SetBemerkung("neu");
    lehrer->Save();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM einsatzin"), "0") << "the teacher's save does not reach its deployments";
    lehrer->EinsatzInListe()->Save();
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', ID, SchulformID) FROM einsatzin"), oid.AsString() + "|14");

    auto wieder = std::make_unique<TLehrer>();
    wieder->OID() = oid;
    // The key of the teacher is enough to read the deployments; the teacher itself is not read.
    // The entry must lead to the same school form object that was added before.
    wieder->EinsatzInListe()->Read();
    ASSERT_EQ(wieder->EinsatzInListe()->Count(), 1);
    EXPECT_EQ(wieder->EinsatzInListe()->FindSchulform(realschule), realschule);
    wieder->EinsatzInListe()->DeleteSchulform(realschule);
    wieder->EinsatzInListe()->Save();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM einsatzin"), "0");
}

TEST_F(LehrerVisitorsTest, ThePersonSearchFindsTheTeachersThatAreNotDeleted) {
    const TOID oid = SaveNewLehrer();
    const QString id = QString::number(oid.AsInteger());
    // Fills the columns that SaveNewLehrer leaves empty, directly in the row, so the search has to
    // take them from the database.
    Exec("UPDATE lehrer SET Zugang = '2010-08-01', Abgang = '2020-07-31', zzBeurlaubt = 1, DienstbezeichnungId = 7 "
         "WHERE Id = " + id);
    // A second teacher whose person row is marked deleted. Unlike the key-only list, the search
    // must leave such a teacher out, hence the count of 1.
    Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht, Deleted) VALUES (9001, 'Weg', 'Wilma', 'w', 1)");
    Exec("INSERT INTO lehrer (Id, Kuerzel) VALUES (9001, 'WE')");

    TLehrerReferenzListe liste;
    // The search runs through the visitor registered under this name, with the list to be filled
    // as its target; there is no Read on the list here.
    TtiOPFManager::Get().VisitorManager().Execute(QStringLiteral("FindenLehrerTask_Read"), liste);
    ASSERT_EQ(liste.Count(), 1);
    const TLehrerReferenz* referenz = liste.Items(0);
    EXPECT_EQ(referenz->OID(), oid);
    EXPECT_EQ(referenz->Nachname(), "Kurz");
    EXPECT_EQ(referenz->Rufname(), "Karl");
    EXPECT_EQ(referenz->Geschlecht(), gMaennlich);
    EXPECT_EQ(referenz->AbgeordnetAn(), "Gymnasium Celle");
    EXPECT_TRUE(referenz->zzBeurlaubt());
    EXPECT_EQ(referenz->DienstbezeichnungId().AsInteger(), 7);
    EXPECT_EQ(referenz->Zugang(), TDateTime::EncodeDate(2010, 8, 1));
    // The leaving date set above, 31 July 2020, lies in the past, so the teacher counts as gone
    // and is still found: the search drops deleted teachers, not those who have left.
    EXPECT_TRUE(referenz->IstAbgegangen());
    EXPECT_EQ(referenz->ObjectState(), posClean);
}

} // namespace
} // namespace verko::test
