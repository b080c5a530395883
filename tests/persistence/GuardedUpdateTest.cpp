/*
 * Checks on a MySQL test database that saving a list is all or nothing and refuses rows changed
 * since they were read. Each test reads one or two lists, edits entries, and saves through the
 * visitor group that SetUp() registers. A competing change comes either from a second list or from
 * direct SQL that raises UpdateCount. Afterwards Row() shows what the table holds and State() what
 * the object holds, because after a refused save the two must differ: the row keeps the stored
 * values, the object its edits.
 */
#include "GuardedTestModel.h"
#include "MySQLTestSupport.h"

#include "model/ModelExceptions.h"
#include "opf/OpfException.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

const QString cRead = QStringLiteral("Test_Read");
const QString cSave = QStringLiteral("Test_Save");

// Four entries on the test server; each "program instance" is a list read from them.
class GuardedUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The differing versions (5, 0, 7, 0) let a test tell a version taken from the row from a
        // default of 0.
        Db().Exec("INSERT INTO profil (Id, UpdateCount, Deleted, Bezeichnung) VALUES "
                  "(1, 5, 0, 'Anna'), (2, 0, 0, 'Bert'), (3, 7, 0, 'Cora'), (4, 0, 0, 'Dora')");
        TtiVisitorManager& visitors = TtiOPFManager::Get().VisitorManager();
        visitors.RegisterVisitor<TVisTestEintraege_Read>(cRead);
        visitors.RegisterVisitor<TVisTestEintrag_Create>(cSave);
        visitors.RegisterVisitor<TVisTestEintrag_Update>(cSave);
        visitors.RegisterVisitor<TVisTestEintrag_Delete>(cSave);
        // Registered last so that it runs after the create, update and delete visitors and sees
        // the states they leave within the same run.
        visitors.RegisterVisitor<TVisTestStates>(cSave);
        TVisTestStates::Seen().clear();
    }

    const TestDatabase& Db() const { return FDb.Db(); }
    // Builds a new list each time, as the read visitor accepts only an empty one. Two calls give
    // independent copies with their own versions.
    std::unique_ptr<TTestEintragListe> ReadInstance() const {
        auto list = std::make_unique<TTestEintragListe>();
        TtiOPFManager::Get().ExecuteVisitorGroup(cRead, *list);
        return list;
    }
    static void Save(TtiObject& object) { TtiOPFManager::Get().ExecuteVisitorGroup(cSave, object); }
    // Gives the stored row as version, deleted flag and name, for example "8|0|Cora vom Ersten".
    QString Row(int id) const {
        return Db()
            .Scalar(QStringLiteral("SELECT CONCAT_WS('|', UpdateCount, Deleted, Bezeichnung) FROM profil "
                                   "WHERE Id = %1")
                        .arg(id))
            .toString();
    }
    // Gives the object's side as name, current version, next version and state. "Cora vom Zweiten
    // 7/8 posUpdate" is an unsaved change that would move the row from 7 to 8.
    static QString State(const TTestEintrag& e) {
        return QStringLiteral("%1 %2/%3 %4")
            .arg(e.Bezeichnung())
            .arg(e.UpdateCount())
            .arg(e.NewUpdateCount())
            .arg(ObjectStateAsString(e.ObjectState()));
    }

    MySQLTestDatabase FDb;
};

TEST_F(GuardedUpdateTest, SecondInstanceSavingAStaleRowIsRefusedAndKeepsItsChanges) {
    auto first = ReadInstance();
    auto second = ReadInstance();
    ASSERT_EQ(second->Count(), 4);

    // The list is ordered by Id, so index 2 is the row with Id 3. Its version goes from 7 to 8
    // with this save.
    first->Items(2)->SetBezeichnung("Cora vom Ersten");
    Save(*first);
    EXPECT_EQ(State(*first->Items(2)), "Cora vom Ersten 8/9 posClean");
    EXPECT_EQ(Row(3), "8|0|Cora vom Ersten");

    // The second instance still holds version 7 of Cora; its change of Bert runs first and must go as well.
    TVisTestStates::Seen().clear();
    // Bert's version 0 is still current, so this update succeeds by itself and gives the rollback
    // something to undo.
    second->Items(1)->SetBezeichnung("Bert vom Zweiten");
    second->Items(2)->SetBezeichnung("Cora vom Zweiten");
    try {
        Save(*second);
        // ADD_FAILURE() does not leave the test, so the row and state checks below still run.
        ADD_FAILURE() << "the stale save went through";
    } catch (const EConcurrentDataModification& e) {
        EXPECT_EQ(e.Message(), cConcurrentDataModificationText);
        // Spells the text out as well, because comparing with the constant alone would not notice
        // a change to its wording.
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Der von Ihnen bearbeitete Datensatz wurde eben von einer anderen Person verändert. "
                                 "Deshalb können Ihre Änderungen nicht gespeichert werden und werden verworfen. "
                                 "Bitte aktualisieren Sie Ihre Datenansicht indem Sie die Taste \"F5\" drücken."));
    }
    EXPECT_EQ(Row(2), "0|0|Bert") << "Bert's update was not rolled back";
    EXPECT_EQ(Row(3), "8|0|Cora vom Ersten");
    // The version stays at 0 although Bert's UPDATE ran, as object versions move on only after the
    // commit. Had it moved to 1, the retry below would no longer match the row.
    EXPECT_EQ(State(*second->Items(1)), "Bert vom Zweiten 0/1 posUpdate");
    EXPECT_EQ(State(*second->Items(2)), "Cora vom Zweiten 7/8 posUpdate");
    EXPECT_TRUE(TVisTestStates::Seen().isEmpty()) << "visitors after the failure ran";

    // Once the instance holds the stored version again, the kept changes are written by the next save.
    second->Items(2)->SetUpdateCount(8);
    Save(*second);
    EXPECT_EQ(Row(2), "1|0|Bert vom Zweiten");
    EXPECT_EQ(Row(3), "9|0|Cora vom Zweiten");
    EXPECT_EQ(State(*second->Items(2)), "Cora vom Zweiten 9/10 posClean");
}

TEST_F(GuardedUpdateTest, ThirdOfFourFailingCommitsNothing) {
    auto instance = ReadInstance();
    for (int i = 0; i < 4; ++i)
        instance->Items(i)->SetBezeichnung(QStringLiteral("neu %1").arg(i + 1));
    // Raises Cora's row from 7 to 8 behind the instance's back, so the third update looks for
    // version 7 and finds nothing.
    Db().Exec("UPDATE profil SET UpdateCount = UpdateCount + 1 WHERE Id = 3");
    EXPECT_THROW(Save(*instance), EConcurrentDataModification);
    // Only the direct change to row 3 shows. Anna and Bert are back at their old versions and
    // names although their updates came before the failure.
    const char* rows[] = {"5|0|Anna", "0|0|Bert", "8|0|Cora", "0|0|Dora"};
    const char* states[] = {"neu 1 5/6 posUpdate", "neu 2 0/1 posUpdate", "neu 3 7/8 posUpdate", "neu 4 0/1 posUpdate"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Row(i + 1), rows[i]) << "row " << i + 1;
        EXPECT_EQ(State(*instance->Items(i)), states[i]) << "object " << i + 1;
    }
}

TEST_F(GuardedUpdateTest, VersionsAndStatesAfterTheCommit) {
    auto instance = ReadInstance();
    instance->Items(2)->SetBezeichnung("Cora neu");
    instance->Items(3)->SetDeleted(true);
    auto created = TtiObject::CreateNew<TTestEintrag>(instance.get());
    created->SetBezeichnung("Emil");
    // Copied now because the unique_ptr is empty after the move into the list below.
    const TOID newId = created->OID();
    TTestEintrag* emil = static_cast<TTestEintrag*>(instance->Add(std::move(created)));
    Save(*instance);

    EXPECT_EQ(State(*instance->Items(2)), "Cora neu 8/9 posClean");
    EXPECT_EQ(State(*emil), "Emil 0/1 posClean") << "a create keeps the version it had";
    EXPECT_EQ(Row(int(newId.AsInteger())), "0|0|Emil");
    // The logical delete raises the version like an update, from 0 to 1. The state becomes
    // posDeleted only once the run has committed.
    EXPECT_EQ(State(*instance->Items(3)), "Dora 1/2 posDeleted");
    EXPECT_EQ(Row(4), "1|1|Dora");
    // Seen by a visitor after the delete, inside the run: not yet deleted.
    EXPECT_TRUE(TVisTestStates::Seen().contains("Dora:posDelete")) << TVisTestStates::Seen().join(", ").toStdString();

    auto again = ReadInstance();
    // The reader does not filter deleted rows, so Dora is still at index 3. This also relies on
    // Emil's new Id sorting after 4.
    EXPECT_EQ(again->Items(3)->ObjectState(), posDeleted) << "a row read with its deleted flag set";
    EXPECT_EQ(again->Items(0)->ObjectState(), posClean);
    EXPECT_EQ(again->Items(0)->UpdateCount(), 5);
    EXPECT_EQ(again->ObjectState(), posClean);
}

TEST_F(GuardedUpdateTest, StaleLogicalDeleteIsRefused) {
    auto instance = ReadInstance();
    instance->Items(0)->SetDeleted(true);
    // The row moves to 6 while the instance still holds 5, so the delete must leave the deleted
    // flag at 0.
    Db().Exec("UPDATE profil SET UpdateCount = 6 WHERE Id = 1");
    EXPECT_THROW(Save(*instance), EConcurrentDataModification);
    EXPECT_EQ(Row(1), "6|0|Anna");
    EXPECT_EQ(State(*instance->Items(0)), "Anna 5/6 posDelete");
}

TEST_F(GuardedUpdateTest, SaveVisitorThatMarksItsObjectCleanIsRefused) {
    // Uses a group of its own, so that the regular save visitors take no part and the refusal can
    // come only from this one.
    TtiOPFManager::Get().VisitorManager().RegisterVisitor<TVisTestEintrag_CleanWhileBinding>("Test_Bad");
    auto instance = ReadInstance();
    instance->Items(1)->SetBezeichnung("Bert neu");
    EXPECT_THROW(TtiOPFManager::Get().ExecuteVisitorGroup("Test_Bad", *instance), EtiOPFProgrammerException);
    EXPECT_EQ(Row(2), "0|0|Bert");
}

} // namespace
} // namespace verko::test
