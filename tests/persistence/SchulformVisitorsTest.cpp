/*
 * Checks on the test database how school forms and the presets of a school are read, inserted,
 * updated and marked as deleted. The fixture fills both tables; the tests change and save objects
 * and then compare the state in memory, the recorded write statements and the stored row. State()
 * shows the object state with the row version and the next one, so a row at version 2 reads
 * "posClean 2/3". Writes() returns what was written since its previous call, so a call just before
 * a save drops whatever came earlier.
 */
#include "CatalogueDbTest.h"

#include "model/Lehrer.h"
#include "model/ModelExceptions.h"
#include "model/Schule.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"

namespace verko::test {
namespace {

class SchulformDbTest : public CatalogueDbTest {
protected:
    // Form 92 carries the old short name and 94 is marked deleted. Form 92 also has no preset but
    // the deleted 103, which the test of the presets relies on.
    SchulformDbTest() {
        Exec("INSERT INTO schulform (Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, Kuerzel, StatRel) VALUES "
             "(91, 2, 0, 'Realschule', 14, 'RS', 1), (92, 0, 0, 'Förderschule', 20, 'FÖS GB', 0), "
             "(93, 0, 0, 'Gymnasium', 15, 'GYM', 1), (94, 0, 1, 'Hauptschule', 13, 'HS', 1)");
        Exec("INSERT INTO schulformvorgaben (Id, UpdateCount, Deleted, Schulform, LAS1, LAS13, StellVInSchuelerRat) "
             "VALUES (101, 1, 0, 91, 10.5, 13.25, 1), (102, 0, 0, 93, 0, 0, 0), (103, 0, 1, 92, 0, 0, 0)");
    }
    // One string stands for the whole row, so form 91 starts as "2|0|Realschule|14|RS|1".
    // CONCAT_WS skips NULL, so a NULL column would shorten the string rather than leave an empty
    // field.
    QString Form(int id) const {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', UpdateCount, Deleted, Bezeichnung, Kennzahl, Kuerzel, "
                                     "StatRel) FROM schulform WHERE Id = %1")
                          .arg(id));
    }
    QString Vorgaben(qint64 id) const {
        QString sql = QStringLiteral("SELECT CONCAT_WS('|', UpdateCount, Deleted, Schulform");
        for (int n = 1; n <= 13; ++n)
            sql += QStringLiteral(", LAS%1").arg(n);
        // Each LAS number was filled into its own piece above, so this %1 is still free for the
        // id. The result has 3 + 13 + 2 = 18 fields.
        sql += QStringLiteral(", StellVInSchulElternRat, StellVInSchuelerRat) FROM schulformvorgaben WHERE Id = %1");
        return Scalar(sql.arg(id));
    }
};

TEST_F(SchulformDbTest, FormsReadWithDeletedOnesAndTheOldShortNameMended) {
    TSchulformenListe* formen = AppData().Schulformen();
    ASSERT_EQ(formen->Count(), 4);
    EXPECT_EQ(formen->Find(TOID(94))->ObjectState(), posDeleted);
    EXPECT_EQ(State(*formen->Find(TOID(91))), "posClean 2/3");
    EXPECT_EQ(formen->Find(TOID(91))->Kennzahl(), 14);
    EXPECT_TRUE(formen->Find(TOID(91))->StatRel());
    // Reading the list replaced "FÖS GB" and stored the new name at once: the row went from
    // version 0 to 1 and the object is clean again.
    TSchulform* foes = formen->Find(TOID(92));
    EXPECT_EQ(foes->Kuerzel(), "FÖS GE");
    EXPECT_EQ(Form(92), "1|0|Förderschule|20|FÖS GE|0");
    EXPECT_EQ(State(*foes), "posClean 1/2");

    TSchulform einzeln;
    einzeln.OID().SetAsInteger(93);
    einzeln.Read();
    EXPECT_EQ(State(einzeln), "posClean 0/1");
    EXPECT_EQ(einzeln.Caption(), "GYM");
}

TEST_F(SchulformDbTest, WithoutTheWriteRightTheMendStaysInMemory) {
    // Must come before the first call of Schulformen(), because that call reads the forms and
    // mends the short name.
    FRechte.Granted = false;
    EXPECT_EQ(AppData().Schulformen()->Find(TOID(92))->Kuerzel(), "FÖS GE");
    EXPECT_EQ(AppData().Schulformen()->Find(TOID(92))->ObjectState(), posUpdate) << "written by the next save";
    EXPECT_EQ(Form(92), "0|0|Förderschule|20|FÖS GB|0");
}

TEST_F(SchulformDbTest, FormsInsertUpdateDeleteAndConcurrentChange) {
    TSchulformenListe* formen = AppData().Schulformen();
    // The state set by hand turns the deleted form into a changed one, so the save takes it along.
    formen->Find(TOID(94))->SetObjectState(posUpdate);
    auto neu = TtiObject::CreateNew<TSchulform>();
    neu->SetBezeichnung(QStringLiteral("Oberschule"));
    neu->SetKennzahl(16);
    neu->SetKuerzel(QStringLiteral("OBS"));
    // Copied before the move, after which neu no longer holds the object.
    const TOID neuId = neu->OID();
    formen->Add(std::move(neu));
    formen->Find(TOID(91))->SetKuerzel(QStringLiteral("RS+"));
    formen->Find(TOID(93))->SetDeleted(true);
    // Drops the UPDATE that mending form 92 caused while the list was read; it would otherwise
    // appear in the comparison below.
    Writes();
    formen->Save();
    // Deleting form 93 is one of the three updates: the row stays and only gets its Deleted mark.
    EXPECT_EQ(Writes(),
              QStringList({"INSERT INTO schulform", "UPDATE schulform", "UPDATE schulform", "UPDATE schulform"}));
    EXPECT_EQ(Form(94), "1|0|Hauptschule|13|HS|1") << "the update writes Deleted false";
    EXPECT_EQ(Form(int(neuId.AsInteger())), "0|0|Oberschule|16|OBS|0");
    EXPECT_EQ(Form(91), "3|0|Realschule|14|RS+|1");
    EXPECT_EQ(Form(93), "1|1|Gymnasium|15|GYM|1");
    EXPECT_EQ(State(*formen->Find(TOID(93))), "posDeleted 1/2");

    // Stands for another user's save. The object still holds version 3 while the row is at 7, so
    // the guarded update finds no match and the change stays pending.
    Exec("UPDATE schulform SET UpdateCount = 7 WHERE Id = 91");
    formen->Find(TOID(91))->SetKuerzel(QStringLiteral("RS"));
    EXPECT_THROW(formen->Save(), EConcurrentDataModification);
    EXPECT_EQ(State(*formen->Find(TOID(91))), "posUpdate 3/4");

    AppData().Flush();
    EXPECT_EQ(AppData().FindSchulform(TOID(93))->ObjectState(), posDeleted) << "read back deleted";
}

TEST_F(SchulformDbTest, FormsOfATeacherAreLeftToTheTeacher) {
    TLehrer lehrer;
    TSchulform form;
    form.SetOwner(&lehrer);
    form.OID().SetAsInteger(91);
    // Row 91 is at version 2. Since the form is never read here, the version is set by hand so
    // that the delete further down matches the row.
    form.SetUpdateCount(2);
    TtiOPFManager::Get().Read(form);
    EXPECT_EQ(form.ObjectState(), posEmpty) << "not read";

    TSchulformenListe liste;
    liste.SetOwner(&lehrer);
    TtiOPFManager::Get().Read(liste);
    EXPECT_EQ(liste.Count(), 0) << "the list of a teacher is not read";

    auto neu = TtiObject::CreateNew<TSchulform>(&lehrer);
    neu->SetKuerzel(QStringLiteral("X"));
    TtiOPFManager::Get().Save(*neu);
    form.SetObjectState(posUpdate);
    TtiOPFManager::Get().Save(form);
    EXPECT_EQ(Writes(), QStringList()) << "neither inserted nor updated";

    form.SetObjectState(posDelete);
    TtiOPFManager::Get().Save(form);
    EXPECT_EQ(Writes(), QStringList({"UPDATE schulform"})) << "the delete has no such test";
    // The form's own name fields were never filled, yet the row keeps them: the delete writes only
    // the version and the mark.
    EXPECT_EQ(Form(91), "3|1|Realschule|14|RS|1");
}

TEST_F(SchulformDbTest, PresetsOfTheSchool) {
    TSchule* schule = AppData().Schule();
    TSchulformVorgabensListe* vorgaben = schule->SchulformVorgaben();
    ASSERT_EQ(vorgaben->Count(), 3);
    TSchulformVorgaben* realschule = vorgaben->Find(TOID(101));
    EXPECT_EQ(State(*realschule), "posClean 1/2");
    EXPECT_EQ(realschule->SchulformId(), TOID(91));
    EXPECT_EQ(realschule->LAS1(), 10.5);
    EXPECT_EQ(realschule->LAS13(), 13.25);
    EXPECT_TRUE(realschule->StellVInSchuelerRat());
    EXPECT_EQ(realschule->Bezeichnung(), "RS");
    EXPECT_EQ(vorgaben->Find(TOID(103))->ObjectState(), posDeleted);
    // A form counts as selected through a preset that is not deleted: 91 has 101, while 92 has
    // only 103.
    EXPECT_TRUE(AppData().FindSchulform(TOID(91))->Ausgewaehlt());
    EXPECT_FALSE(AppData().FindSchulform(TOID(92))->Ausgewaehlt()) << "its preset is deleted";

    auto neu = TtiObject::CreateNew<TSchulformVorgaben>();
    neu->SetSchulform(AppData().FindSchulform(TOID(92)));
    neu->SetLAS3(12.5);
    const TOID neuId = neu->OID();
    vorgaben->Add(std::move(neu));
    // Two stored presets change together with the new one; a single save run writes the new one
    // and just one of these two.
    realschule->SetLAS2(20);
    vorgaben->Find(TOID(102))->SetLAS2(30);
    Writes();
    schule->Save();
    EXPECT_EQ(Vorgaben(neuId.AsInteger()), "0|0|92|0|0|12.5|0|0|0|0|0|0|0|0|0|0|0|0")
        << "all thirteen fees, 0 where none was set";
    EXPECT_EQ(Vorgaben(101), "2|0|91|10.5|20|0|0|0|0|0|0|0|0|0|0|13.25|0|1");
    EXPECT_EQ(Vorgaben(102), "0|0|93|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0") << "only the first changed preset is written";
    EXPECT_EQ(vorgaben->Find(TOID(102))->ObjectState(), posUpdate);

    schule->Save();
    EXPECT_EQ(Vorgaben(102), "1|0|93|0|30|0|0|0|0|0|0|0|0|0|0|0|0|0") << "the next save writes the other";
    EXPECT_FALSE(schule->Dirty());

    realschule->SetDeleted(true);
    // The object is at version 2 after the first save, so 5 makes the delete fail and leaves it
    // pending. Setting the row back to 2 lets the same delete pass, which raises the version to 3.
    Exec("UPDATE schulformvorgaben SET UpdateCount = 5 WHERE Id = 101");
    EXPECT_THROW(schule->Save(), EConcurrentDataModification);
    EXPECT_EQ(realschule->ObjectState(), posDelete);
    Exec("UPDATE schulformvorgaben SET UpdateCount = 2 WHERE Id = 101");
    schule->Save();
    EXPECT_EQ(Vorgaben(101).section('|', 0, 1), "3|1");
    EXPECT_FALSE(AppData().FindSchulform(TOID(91))->Ausgewaehlt());

    // Read by its id alone, the deleted preset comes back as posClean, whereas the list gave the
    // deleted 103 as posDeleted.
    TSchulformVorgaben einzeln;
    einzeln.OID().SetAsInteger(101);
    einzeln.Read();
    EXPECT_EQ(State(einzeln), "posClean 3/4");
    EXPECT_EQ(einzeln.LAS2(), 20);
}

} // namespace
} // namespace verko::test
