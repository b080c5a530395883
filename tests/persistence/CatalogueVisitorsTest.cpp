/*
 * Checks how the catalogue lists load from the database and save back to it, including which
 * statements a save issues and what remains after a refused one. A case inserts rows with Exec,
 * takes the list from AppData(), changes entries and saves, then compares State() for the object
 * in memory with Scalar() or Row() for the stored row. In State() the first number is the entry's
 * version and the second the next one, so a row with UpdateCount 4 gives 4/5. Writes() returns the
 * write statements since its last call, so an unused call before a save clears earlier ones.
 */
#include "CatalogueDbTest.h"

#include "model/Herkunft.h"
#include "model/Konfession.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/ModelExceptions.h"
#include "model/NachbarschulenListe.h"
#include "model/OrteListe.h"
#include "model/Sonderpaed.h"

namespace verko::test {
namespace {

// The rows a case starts from: three denominations, one of them marked deleted by another program.
class KennzahlCatalogueTest : public CatalogueDbTest {
protected:
    KennzahlCatalogueTest() {
        Exec("INSERT INTO konfession (Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, StatRel) VALUES "
             "(11, 4, 0, 'evangelisch', '1', 1), (12, 0, 0, 'katholisch', '2', 1), (13, 2, 1, 'alt', '9', 0)");
    }
    // Joins the stored columns into one string to compare, for example 4|0|evangelisch|1|1 for row
    // 11 before a change. CONCAT_WS leaves out NULL values, so a column that became NULL would
    // shorten the string and fail the comparison.
    QString Row(int id) const {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', UpdateCount, Deleted, Bezeichnung, Kennzahl, StatRel) "
                                     "FROM konfession WHERE Id = %1")
                          .arg(id));
    }
};

TEST_F(KennzahlCatalogueTest, ListReadsEveryRowWithItsDeletedFlag) {
    TKonfessionenListe* liste = AppData().Konfessionen();
    ASSERT_EQ(liste->Count(), 3);
    // The deleted row 13 is loaded and counted too, yet the list as a whole is clean: posDeleted
    // is a settled state with nothing left to write.
    EXPECT_EQ(liste->ObjectState(), posClean);
    EXPECT_EQ(State(*liste->Find(TOID(11))), "posClean 4/5");
    EXPECT_EQ(liste->Find(TOID(11))->Kennzahl(), "1");
    EXPECT_TRUE(liste->Find(TOID(11))->StatRel());
    EXPECT_EQ(liste->Find(TOID(13))->ObjectState(), posDeleted);
    EXPECT_EQ(AppData().FindKonfession(TOID(13))->Caption(), "alt") << "a deleted entry still resolves";
    EXPECT_EQ(Writes(), QStringList()) << "reading writes nothing";
}

TEST_F(KennzahlCatalogueTest, SaveInsertsUpdatesAndDeletesInThisOrder) {
    TKonfessionenListe* liste = AppData().Konfessionen();
    auto neu = TtiObject::CreateNew<TKonfession>();
    neu->SetBezeichnung(QStringLiteral("neu"));
    neu->SetKennzahl(QStringLiteral("7"));
    // The new entry has its identifier before it is saved. It is copied here because Add takes
    // over the object and neu must not be used afterwards.
    const TOID neuId = neu->OID();
    liste->Add(std::move(neu));
    liste->Find(TOID(11))->SetBezeichnung(QStringLiteral("ev."));
    liste->Find(TOID(12))->SetDeleted(true);
    Writes();

    liste->Save();
    // A delete shows up as an UPDATE, since it only sets the Deleted flag and the row stays. So
    // one new, one changed and one deleted entry give one INSERT and two UPDATEs.
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO konfession", "UPDATE konfession", "UPDATE konfession"}));
    // An insert stores version 0 and leaves the entry at 0/1, while an update or delete stores the
    // next version and moves the entry on: 4/5 becomes 5/6 for row 11, and 0/1 becomes 1/2 for row
    // 12.
    EXPECT_EQ(State(*liste->Find(neuId)), "posClean 0/1");
    EXPECT_EQ(State(*liste->Find(TOID(11))), "posClean 5/6");
    EXPECT_EQ(State(*liste->Find(TOID(12))), "posDeleted 1/2");
    EXPECT_EQ(Row(int(neuId.AsInteger())), "0|0|neu|7|0") << "a new row reads back as not deleted";
    EXPECT_EQ(Row(11), "5|0|ev.|1|1");
    EXPECT_EQ(Row(12), "1|1|katholisch|2|1");
}

TEST_F(KennzahlCatalogueTest, ConcurrentChangeRollsBackTheWholeSave) {
    TKonfessionenListe* liste = AppData().Konfessionen();
    auto neu = TtiObject::CreateNew<TKonfession>();
    neu->SetKennzahl(QStringLiteral("7"));
    const TOID neuId = neu->OID();
    liste->Add(std::move(neu));
    liste->Find(TOID(11))->SetBezeichnung(QStringLiteral("ev."));
    liste->Find(TOID(12))->SetDeleted(true);
    // Raises the stored version from 4 to 5 behind the list's back. The entry in memory still
    // expects 4, so its update no longer fits the row. This has to come after the list was loaded,
    // or the list would simply read version 5.
    Exec("UPDATE konfession SET UpdateCount = 5, Bezeichnung = 'anderswo' WHERE Id = 11");

    try {
        // The insert runs before the refused update, so this save has already written something
        // when it fails; that is what makes the rollback visible below.
        liste->Save();
        ADD_FAILURE() << "the stale update must be refused";
    } catch (const EConcurrentDataModification& e) {
        EXPECT_TRUE(e.Message().startsWith("Der von Ihnen bearbeitete Datensatz wurde eben von einer anderen Person "
                                           "verändert."));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM konfession WHERE Id = %1").arg(neuId.AsInteger())), "0")
        << "the insert of the same run is rolled back";
    // Entries keep their pending states and old versions after the rollback. Had the insert
    // already turned its entry to posClean, a later save would skip an entry that has no row.
    EXPECT_EQ(State(*liste->Find(neuId)), "posCreate 0/1");
    EXPECT_EQ(State(*liste->Find(TOID(11))), "posUpdate 4/5");
    EXPECT_EQ(State(*liste->Find(TOID(12))), "posDelete 0/1");
    EXPECT_EQ(Row(11), "5|0|anderswo|1|1");
}

TEST_F(KennzahlCatalogueTest, UpdatingADeletedCodeEntryRevivesIt) {
    TKonfession* alt = AppData().Konfessionen()->Find(TOID(13));
    // Forces the state from posDeleted straight to posUpdate, without SetDeleted(false). The
    // update itself writes Deleted as 0, so row 13 goes from 2|1 to 3|0 and the entry ends as
    // posClean.
    alt->SetObjectState(posUpdate);
    AppData().Konfessionen()->Save();
    EXPECT_EQ(Row(13), "3|0|alt|9|0");
    EXPECT_EQ(alt->ObjectState(), posClean);
}

TEST_F(KennzahlCatalogueTest, SingleEntryReadsByIdentifier) {
    TKonfession eintrag;
    // The identifier is all that Read needs: the entry belongs to no list, and its fields, state
    // and version come from the row.
    eintrag.OID().SetAsInteger(11);
    eintrag.Read();
    EXPECT_EQ(State(eintrag), "posClean 4/5");
    EXPECT_EQ(eintrag.Bezeichnung(), "evangelisch");
    EXPECT_EQ(eintrag.Kennzahl(), "1");
    EXPECT_TRUE(eintrag.StatRel());

    TKrankenkasse kasse;
    Exec("INSERT INTO krankenkasse (Id, UpdateCount, Bezeichnung) VALUES (21, 3, 'AOK')");
    kasse.OID().SetAsInteger(21);
    kasse.Read();
    EXPECT_EQ(State(kasse), "posClean 3/4");
    EXPECT_EQ(kasse.Bezeichnung(), "AOK");
}

// The old code "A" of a denomination becomes "5" after the first read, and is saved. The special-needs kinds of
// an older database, as its update leaves them: "GB" and "SP" in place of the schema's "GE" and "SR".
TEST_F(KennzahlCatalogueTest, FirstReadMendsOldCodes) {
    Exec("INSERT INTO konfession (Id, UpdateCount, Bezeichnung, Kennzahl) VALUES (14, 0, 'andere', 'A')");
    // Takes the two schema rows away first, so that each code appears once in the result below.
    Exec("DELETE FROM sonderpaed WHERE Id IN (99102, 99107)");
    Exec("INSERT INTO sonderpaed (Id, UpdateCount, Bezeichnung) VALUES (31, 0, 'GB'), (32, 0, 'SP')");
    // The first access to the list both loads and mends it. The mended code is saved like an
    // ordinary change, which is why row 14 goes from version 0 to 1.
    EXPECT_EQ(AppData().Konfessionen()->Find(TOID(14))->Kennzahl(), "5");
    EXPECT_EQ(Row(14), "1|0|andere|5|0");
    // Called only for its effect, as the first access does the mending. Rows 31 and 32 are changed
    // in place and keep their Ids, so GE and SR lead the list ordered by Id, ahead of the schema's
    // higher Ids.
    AppData().SonderpaedListe();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Bezeichnung ORDER BY Id) FROM sonderpaed"), "GE,SR,LE,ES,HÖ,SE,KM");
}

TEST_F(CatalogueDbTest, DesignationDeleteMarksTheRowAndReadsBackDeleted) {
    Exec("INSERT INTO krankenkasse (Id, UpdateCount, Bezeichnung) VALUES (21, 3, 'AOK'), (22, 0, 'BKK')");
    TKrankenkassenListe* liste = AppData().Krankenkassen();
    ASSERT_EQ(liste->Count(), 2);
    liste->Find(TOID(21))->SetDeleted(true);
    liste->Find(TOID(22))->SetBezeichnung(QStringLiteral("BKK Nord"));
    Writes();
    liste->Save();
    EXPECT_EQ(Writes(), QStringList({"UPDATE krankenkasse", "UPDATE krankenkasse"}));
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Deleted, Bezeichnung) FROM krankenkasse WHERE Id = 21"),
              "4|1|AOK");
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Deleted, Bezeichnung) FROM krankenkasse WHERE Id = 22"),
              "1|0|BKK Nord");

    // Makes the lookups below depend on the stored row and not on the entry that was just saved.
    // The pointer liste is not used after this call.
    AppData().Flush();
    EXPECT_EQ(AppData().FindKrankenkasse(TOID(21))->ObjectState(), posDeleted);
    EXPECT_EQ(AppData().FindKrankenkasse(TOID(21))->Caption(), "AOK");
}

TEST_F(CatalogueDbTest, ListOrders) {
    Exec("INSERT INTO herkunft (Id, UpdateCount, Deleted, Kennzahl, Bezeichnung) VALUES "
         "(41, 0, 0, '35', 'Ausland'), (42, 0, 1, '10', 'Grundschule'), (43, 0, 0, '25', 'Kita')");
    Exec("INSERT INTO nachbarschulen (Id, UpdateCount, Schulformname, VonNach) VALUES "
         "(51, 0, 'RS Süd', 'nach'), (52, 0, 'GS Nord', 'von'), (53, 0, 'Keine', 'von')");
    Exec("INSERT INTO land (Id, UpdateCount, Deleted, Bezeichnung, Kennzahl) VALUES (60, 0, 1, 'Altland', '555')");

    // Between the schema's own origins (Ids from 99000).
    QStringList herkuenfte;
    // Leaves out the schema's origins except code 20. That one shows that inserted rows are sorted
    // in among the schema's: inserted as 35, 10, 25, they come out as 10, 20, 25, 35, and the
    // deleted 10 keeps its place.
    for (const THerkunft* h : *AppData().Herkuenfte())
        if (h->OID().AsInteger() < 99000 || h->Kennzahl() == QLatin1String("20"))
            herkuenfte << h->Kennzahl() + ':' + ObjectStateAsString(h->ObjectState());
    EXPECT_EQ(herkuenfte, QStringList({"10:posDeleted", "20:posClean", "25:posClean", "35:posClean"}));

    QStringList schulen;
    for (const tNachbarschule* s : *AppData().NachbarschulenListe())
        schulen << s->SchulFormName() + '/' + s->VonNach();
    // Rows 51, 52 and 53 come out by school name and not by Id.
    EXPECT_EQ(schulen, QStringList({"GS Nord/von", "Keine/von", "RS Süd/nach"}));
    EXPECT_EQ(AppData().NachbarschulenListe()->ItemKeine()->OID(), TOID(53));

    // The inserted row 60 counts although it is deleted; the other two countries come from the
    // schema.
    EXPECT_EQ(AppData().Laender()->Count(), 3);
    EXPECT_EQ(AppData().FindLand(TOID(60))->ObjectState(), posDeleted);
    EXPECT_EQ(AppData().Laender()->GetUngeklaert()->OID(), TOID(998)) << "the schema's country 998";
}

// Origins are written only by a standard save; the list's own save runs the catalogue group, in which no origin
// writer is registered, and writes nothing.
TEST_F(CatalogueDbTest, OriginsAreWrittenByTheStandardSaveOnly) {
    Exec("INSERT INTO herkunft (Id, UpdateCount, Deleted, Kennzahl, Bezeichnung, StatRel) VALUES "
         "(41, 2, 1, '35', 'Ausland', 0)");
    THerkuenfteListe* liste = AppData().Herkuenfte();
    // As with the denominations, a deleted entry set to posUpdate is stored as not deleted: row 41
    // goes from 2|1 to 3|0.
    liste->Find(TOID(41))->SetObjectState(posUpdate);
    liste->Find(TOID(41))->SetStatRel(true);
    auto neu = TtiObject::CreateNew<THerkunft>();
    neu->SetKennzahl(QStringLiteral("45"));
    neu->SetBezeichnung(QStringLiteral("Förderschule"));
    const TOID neuId = neu->OID();
    liste->Add(std::move(neu));
    Writes();

    liste->Save();
    EXPECT_EQ(Writes(), QStringList());
    // A save that wrote nothing must leave the changes pending. If it marked the entries clean,
    // the standard save below would find nothing to do.
    EXPECT_TRUE(liste->Dirty());

    TtiOPFManager::Get().Save(*liste);
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO herkunft", "UPDATE herkunft"}));
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Deleted, Kennzahl, StatRel) FROM herkunft WHERE Id = 41"),
              "3|0|35|1");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Bezeichnung FROM herkunft WHERE Id = %1").arg(neuId.AsInteger())),
              "Förderschule");

    // An origin is a code entry, whose Read runs the catalogue group; its own reader is in the standard group.
    THerkunft einzeln;
    einzeln.OID().SetAsInteger(41);
    TtiOPFManager::Get().Read(einzeln);
    EXPECT_EQ(State(einzeln), "posClean 3/4");
    EXPECT_TRUE(einzeln.StatRel());
}

TEST_F(CatalogueDbTest, PlacesReadInsertUpdateDeleteAndConcurrentChange) {
    Exec("INSERT INTO ort (Id, UpdateCount, Deleted, Name, Ortsteil, PLZ, Landkreis) VALUES "
         "(71, 0, 0, 'Musterort', 'Nord', '12345', 'Süd'), (72, 6, 0, 'Anderort', '', '23456', '')");
    TOrteListe* orte = AppData().Orte();
    ASSERT_EQ(orte->Count(), 2);
    EXPECT_EQ(orte->Find(TOID(71))->Caption(), "12345 Musterort (Nord) (Süd)");

    // No place matches these values, so FindCreate makes one and puts it into the list. The list
    // owns it; the pointer stays usable after the save.
    TOrt* neu = orte->FindCreate("34567", "Neuort", "", "Kreis");
    orte->Find(TOID(71))->SetOrtsteil(QStringLiteral("West"));
    orte->Find(TOID(72))->SetDeleted(true);
    Writes();
    orte->Save();
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO ort", "UPDATE ort", "UPDATE ort"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', UpdateCount, Deleted, PLZ, Name) FROM ort WHERE Id = %1")
                         .arg(neu->OID().AsInteger())),
              "0|0|34567|Neuort");
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Deleted, Ortsteil) FROM ort WHERE Id = 71"), "1|0|West");
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, Deleted) FROM ort WHERE Id = 72"), "7|1");
    EXPECT_EQ(State(*orte->Find(TOID(72))), "posDeleted 7/8");

    // A separate object reads the row anew, so its version 1/2 and the new district come from the
    // database and not from the list's entry.
    TOrt einzeln;
    einzeln.OID().SetAsInteger(71);
    einzeln.Read();
    EXPECT_EQ(State(einzeln), "posClean 1/2");
    EXPECT_EQ(einzeln.Ortsteil(), "West");

    // The list's entry stands at version 1 after the save above, so a stored 2 is enough to have
    // its next update refused. The entry then keeps posUpdate and 1/2.
    Exec("UPDATE ort SET UpdateCount = 2 WHERE Id = 71");
    orte->Find(TOID(71))->SetName(QStringLiteral("Musterstadt"));
    EXPECT_THROW(orte->Save(), EConcurrentDataModification);
    EXPECT_EQ(State(*orte->Find(TOID(71))), "posUpdate 1/2");
}

// ISO countries with the three kinds of LandId a read has to resolve: 11 is an existing country,
// NULL is no entry, and 4711 points to a country that does not exist. Country 10 with the code 000
// is what a new ISO country takes by default.
class LandIsoDbTest : public CatalogueDbTest {
protected:
    LandIsoDbTest() {
        Exec("INSERT INTO land (Id, UpdateCount, Bezeichnung, Kennzahl) VALUES (10, 0, 'Deutschland', '000'), "
             "(11, 0, 'Abland', '123')");
        Exec("INSERT INTO landiso (Id, LandId, UpdateCount, Deleted, Code, Bezeichnung, Bezeichnung2) VALUES "
             "(81, 11, 0, 0, 'AB', 'Abland', 'Abcountry'), (82, NULL, 0, 0, 'CD', 'Cdland', NULL), "
             "(83, 4711, 0, 1, 'EF', 'Efland', '')");
    }
    // IFNULL spells a missing country out as text. CONCAT_WS would otherwise drop it, and
    // NULL|1|0|AB would shrink to 1|0|AB.
    QString Row(qint64 id) const {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', IFNULL(LandId, 'NULL'), UpdateCount, Deleted, Code) "
                                     "FROM landiso WHERE Id = %1")
                          .arg(id));
    }
};

TEST_F(LandIsoDbTest, ReadResolvesTheCountry) {
    TLaenderIsoListe* liste = AppData().LaenderIso();
    ASSERT_EQ(liste->Count(), 6) << "the three rows and the schema's 999, 1998 and 9999";
    EXPECT_EQ(liste->Find(TOID(81))->Caption(), "Abcountry/Abland  - AB [Abland - 123]");
    EXPECT_EQ(liste->Find(TOID(82))->GetLand()->Kennzahl(), "998") << "LandId NULL counts as the country 998";
    EXPECT_EQ(liste->Find(TOID(83))->GetLand(), nullptr) << "a country that is not in the catalogue is none";
    EXPECT_EQ(liste->Find(TOID(83))->ObjectState(), posDeleted);
    EXPECT_EQ(liste->Find(TOID(9999))->GetLand()->Kennzahl(), "998");
    EXPECT_EQ(liste->Find(TOID(1998))->GetLand()->Kennzahl(), "997");
    // Country 10 is in the catalogue, but no ISO entry refers to it, and the country alone is not
    // enough for a result here.
    EXPECT_EQ(liste->Deutschland(), nullptr);
    EXPECT_EQ(liste->FindByLandKennzahl(QStringLiteral("123")), liste->Find(TOID(81)));

    TLandIso einzeln;
    einzeln.OID().SetAsInteger(81);
    einzeln.SetObjectState(posPK);
    einzeln.Read();
    EXPECT_EQ(einzeln.ObjectState(), posClean);
    EXPECT_EQ(einzeln.Bezeichnung2(), "Abcountry");
    EXPECT_EQ(einzeln.GetLand()->OID(), TOID(11));
}

TEST_F(LandIsoDbTest, InsertTakesTheDefaultsAndEditThenDeleteInOneSessionDeletes) {
    TLaenderIsoListe* liste = AppData().LaenderIso();
    auto neu = TtiObject::CreateNew<TLandIso>();
    // The default is country 10 of the fixture, so the row inserted below carries LandId 10
    // without a call to SetLand.
    EXPECT_EQ(neu->GetLand()->Kennzahl(), "000") << "a new ISO country counts as Germany";
    neu->SetCode(QStringLiteral("GH"));
    neu->SetBezeichnung(QStringLiteral("Ghland"));
    const TOID neuId = neu->OID();
    liste->Add(std::move(neu));
    // Taking the country away is stored as NULL, not as the 998 that a NULL is read as.
    liste->Find(TOID(81))->SetLand(nullptr);
    Writes();
    TtiOPFManager::Get().Save(*liste);
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO landiso", "UPDATE landiso"}));
    EXPECT_EQ(Row(neuId.AsInteger()), "10|0|0|GH");
    EXPECT_EQ(Row(81), "NULL|1|0|AB");
    EXPECT_EQ(State(*liste->Find(TOID(81))), "posClean 1/2") << "the update moves the entry to the version it wrote";
    EXPECT_EQ(State(*liste->Find(neuId)), "posClean 0/1");

    // Deletes the same objects without reading them again. Their versions go on from the first
    // save: 1 to 2 for row 81 and 0 to 1 for the new row. The spelling "Update" tells the delete
    // statement from the ordinary "UPDATE".
    liste->Find(TOID(81))->SetDeleted(true);
    liste->Find(neuId)->SetDeleted(true);
    TtiOPFManager::Get().Save(*liste);
    EXPECT_EQ(Writes(), QStringList({"Update landiso", "Update landiso"}));
    EXPECT_EQ(Row(81), "NULL|2|1|AB");
    EXPECT_EQ(Row(neuId.AsInteger()), "10|1|1|GH");
}

// The ISO-country writers check nothing: an update of a row changed meanwhile overwrites it.
TEST_F(LandIsoDbTest, WritersDoNotGuard) {
    TLaenderIsoListe* liste = AppData().LaenderIso();
    // The list was loaded with version 0 before this change. Its save writes the version it
    // counted itself, so the stored 9 becomes 1 and no exception is raised.
    Exec("UPDATE landiso SET UpdateCount = 9 WHERE Id = 82");
    liste->Find(TOID(82))->SetCode(QStringLiteral("CC"));
    TtiOPFManager::Get().Save(*liste);
    EXPECT_EQ(Row(82), "998|1|0|CC") << "the country 998 it was read with is written back";
}

TEST_F(CatalogueDbTest, NeighbouringSchoolDeleteRemovesTheRowOnceOnly) {
    Exec("INSERT INTO nachbarschulen (Id, UpdateCount, Schulformname, VonNach) VALUES (51, 3, 'RS Süd', 'nach')");
    TNachbarschulenListe* liste = AppData().NachbarschulenListe();
    // Copied while the entry still has version 3, so the copy knows nothing of the update and
    // delete that follow.
    auto staleCopy = liste->Clone();

    tNachbarschule* schule = liste->Find(TOID(51));
    schule->SetVonNach(QStringLiteral("von"));
    schule->SetDirty(true);
    liste->Save();
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, VonNach) FROM nachbarschulen WHERE Id = 51"), "4|von");

    // Unlike in the other catalogues, the row itself goes. The entry stays in the list as
    // posDeleted, so the pointer schule can still be read after the save.
    schule->SetDeleted(true);
    Writes();
    liste->Save();
    EXPECT_EQ(Writes(), QStringList({"Delete from nachbarschulen"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM nachbarschulen"), "0");
    EXPECT_EQ(schule->ObjectState(), posDeleted);

    // The copy's delete finds no row with its identifier any more and is refused instead of
    // passing as done.
    staleCopy->Items(0)->SetDeleted(true);
    EXPECT_THROW(staleCopy->Save(), EConcurrentDataModification);

    auto neu = TtiObject::CreateNew<tNachbarschule>();
    neu->SetSchulFormName(QStringLiteral("GYM Ost"));
    neu->SetVonNach(QStringLiteral("nach"));
    const TOID neuId = neu->OID();
    liste->Add(std::move(neu));
    liste->Save();
    tNachbarschule einzeln;
    einzeln.OID() = neuId;
    einzeln.Read();
    EXPECT_EQ(einzeln.SchulFormName() + '/' + einzeln.VonNach(), "GYM Ost/nach");
    EXPECT_EQ(State(einzeln), "posClean 0/1");
}

} // namespace
} // namespace verko::test
