/*
 * Checks the life of a model object from its states to the database: deleting, saving, copying and
 * loading children. TStoredPerson sets up a person with two addresses in memory and the matching
 * rows in model_probe. The tests then change the person and compare object states with the log of
 * statements that the test model writes. Object states decide which statements run, so the order
 * in which states and values are set matters throughout. Saving also depends on the rights
 * provider, which one test replaces and must put back.
 */
#include "model/ModelExceptions.h"
#include "model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

using BaseObjectTest = ModelDatabaseTest;

// A stored person as a full read leaves it: two addresses in its clean list, the catalogue's first entry.
struct TStoredPerson {
    TTestKatalog katalog;
    TTestPerson person;
    explicit TStoredPerson(const TestDatabase& db) {
        // Add returns the stored entry, so its state can be set in the same line. The entry is
        // clean so that a later change of its state would show in States().
        katalog.Add(std::make_unique<TTestKatalogEintrag>())->SetObjectState(posClean);
        katalog.SetObjectState(posClean);
        TTestKatalog::Global() = &katalog;
        person.OID().SetAsInteger(1);
        person.SetName(QStringLiteral("Anna"));
        for (qint64 id : {2, 3}) {
            auto adresse = std::make_unique<TTestAdresse>();
            adresse->OID().SetAsInteger(id);
            adresse->SetStrasse(QStringLiteral("Weg %1").arg(id));
            person.Adressen()->Add(std::move(adresse))->SetObjectState(posClean);
        }
        // The states are set after the values, from the inside out: addresses, list, person.
        // SetName and the other setters mark objects as changed, so an earlier posClean would be
        // lost.
        person.Adressen()->SetObjectState(posClean);
        person.SetObjectState(posClean);
        db.Exec(QStringLiteral("INSERT INTO model_probe VALUES (1, 'person', 'Anna'), (2, 'adresse', 'Weg 2'), "
                               "(3, 'adresse', 'Weg 3')"));
    }
    // Gives the states in a fixed order: person, address list, each address, catalogue entry. With
    // two addresses that makes five words, which the tests compare as one string.
    QString States() const {
        QStringList states{ObjectStateAsString(person.ObjectState()),
                           ObjectStateAsString(person.Adressen()->ObjectState())};
        for (int i = 0; i < person.Adressen()->Count(); ++i)
            states << ObjectStateAsString(person.Adressen()->Items(i)->ObjectState());
        states << ObjectStateAsString(katalog.Items(0)->ObjectState());
        return states.join(' ');
    }
};

TEST_F(BaseObjectTest, NewObjectSetDeletedIsDroppedAndSavesNothing) {
    std::unique_ptr<TTestPerson> person = TtiObject::CreateNew<TTestPerson>();
    person->Adressen()->Add(TtiObject::CreateNew<TTestAdresse>());
    person->SetDeleted(true);
    // A new object has no row to delete, so it goes straight to posDeleted instead of posDelete,
    // and so does the new address it owns. The following save then has nothing to write.
    EXPECT_EQ(person->ObjectState(), posDeleted);
    EXPECT_EQ(person->Adressen()->Items(0)->ObjectState(), posDeleted);
    EXPECT_EQ(person->Adressen()->ObjectState(), posClean);
    person->Save();
    EXPECT_EQ(Statements(), "");
    EXPECT_EQ(Rows(), 0);
}

// Owned addresses are marked with the person; their list and the referenced catalogue entry keep their state.
// The deletes are written, and the objects become posDeleted only with the save.
TEST_F(BaseObjectTest, SetDeletedMarksOwnedObjectsButNotListsOrReferences) {
    TStoredPerson stored(FDb.Db());
    stored.person.SetDeleted(true);
    EXPECT_EQ(stored.States(), "posDelete posClean posDelete posDelete posClean");
    // Marking twice must not change anything, and SetDeleted(false) does not take the mark back.
    stored.person.SetDeleted(true);
    stored.person.SetDeleted(false);
    EXPECT_EQ(stored.States(), "posDelete posClean posDelete posDelete posClean") << "nothing more changes";

    stored.person.Save();
    // The person's row is deleted before those of its addresses, which follow in list order.
    EXPECT_EQ(Statements(), "DELETE:person:Anna DELETE:adresse:Weg 2 DELETE:adresse:Weg 3");
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(stored.States(), "posDeleted posClean posDeleted posDeleted posClean");
}

TEST_F(BaseObjectTest, SaveNeedsRightThreeBeforeAnyStatement) {
    TStoredPerson stored(FDb.Db());
    stored.person.SetName(QStringLiteral("Anne"));
    const TTestRechte ohneDrei({1, 2, 4});
    // Two ways to lack the right: no provider at all, and one that grants 1, 2 and 4 but not 3.
    // Both must refuse the save.
    const IRechteProvider* const providers[] = {nullptr, &ohneDrei};
    for (const IRechteProvider* rechte : providers) {
        SetRechteProvider(rechte);
        try {
            stored.person.Save();
            ADD_FAILURE() << "a save without right 3 must raise";
        } catch (const EBenutzerKeinSchreibrechtError& e) {
            EXPECT_EQ(e.Message(), "Fehler: Benutzer hat keine Schreibrechte");
        }
    }
    // The provider is shared by the whole process, and ohneDrei goes away with this test, so the
    // fixture's provider is put back.
    SetRechteProvider(&FRechte);
    EXPECT_EQ(Statements(), "");
    // The refused save leaves the change pending: the person is still posUpdate and can be saved
    // later.
    EXPECT_EQ(stored.person.ObjectState(), posUpdate);
    EXPECT_TRUE(stored.person.UpdateTime().IsEmpty());
}

TEST_F(BaseObjectTest, SaveStampsUpdateTimeOnlyWhenItCleanedTheObject) {
    TStoredPerson stored(FDb.Db());
    stored.person.Save();
    EXPECT_TRUE(stored.person.UpdateTime().IsEmpty()) << "a clean object's save leaves UpdateTime alone";
    EXPECT_EQ(Statements(), "");

    stored.person.SetName(QStringLiteral("Anne"));
    EXPECT_EQ(stored.person.DirtyAsString(), "Dirty");
    // Taken before the save, so the stamp can be compared without knowing the exact time. It may
    // be equal when both fall into the same clock tick.
    const TDateTime before = TDateTime::Now();
    stored.person.Save();
    EXPECT_EQ(Statements(), "UPDATE:person:Anne");
    EXPECT_GE(stored.person.UpdateTime(), before);
    EXPECT_EQ(stored.person.DirtyAsString(), "Clean");
}

// Assign copies under the guard: the target ends as the source is, row version included, though the copy calls
// setters; AssignFlat leaves the large lists out; a failing copy leaves no flag set.
TEST_F(BaseObjectTest, AssignKeepsStateAndCounters) {
    TStoredPerson stored(FDb.Db());
    stored.person.SetUpdateCount(7);

    TTestPerson target;
    target.Assign(stored.person);
    EXPECT_EQ(target.ObjectState(), posClean);
    EXPECT_EQ(target.UpdateCount(), 7);
    // The next row version is one above the stored one: 7 was copied, so 8 is expected. A copy
    // that lost the version would show another number here.
    EXPECT_EQ(target.NewUpdateCount(), 8);
    EXPECT_EQ(target.OID(), TOID(1));
    EXPECT_EQ(target.Name(), "Anna");
    ASSERT_EQ(target.Adressen()->Count(), 2);
    EXPECT_EQ(target.Adressen()->ObjectState(), posClean);
    EXPECT_EQ(target.Adressen()->Items(1)->ObjectState(), posClean);

    std::unique_ptr<TTestPerson> twin = stored.person.CloneAs<TTestPerson>();
    EXPECT_EQ(twin->ObjectState(), posClean);
    EXPECT_EQ(twin->NewUpdateCount(), 8);

    TTestPerson flat;
    flat.OID().SetAsInteger(9);
    flat.SetName(QStringLiteral("Flach"));
    // One address of its own against two in the source: the count tells whether the list was left
    // alone (1) or copied (2).
    flat.Adressen()->Add(std::make_unique<TTestAdresse>());
    flat.AssignFlat(stored.person);
    EXPECT_EQ(flat.Name(), "Anna");
    EXPECT_EQ(flat.Adressen()->Count(), 1) << "AssignFlat leaves the address list as it was";

    stored.person.FailAssign = true;
    // The exception leaves the copy halfway. The next lines show that both the guard against dirty
    // marking and the flat flag were reset on the way out: the setter gives posUpdate, and a full
    // Assign brings both addresses.
    EXPECT_THROW(flat.AssignFlat(stored.person), Exception);
    stored.person.FailAssign = false;
    flat.SetName(QStringLiteral("danach"));
    EXPECT_EQ(flat.ObjectState(), posUpdate) << "dirty marking works again after a failed copy";
    flat.Assign(stored.person);
    EXPECT_EQ(flat.Adressen()->Count(), 2) << "and the flat flag is gone";

    TTestAdresse adresse;
    // Copying needs matching classes: a person does not fit an address, and a plain TtiObject does
    // not fit a person.
    EXPECT_ANY_THROW(adresse.Assign(stored.person));
    TtiObject plain;
    EXPECT_ANY_THROW(target.Assign(plain));
}

// EnsureChildrenLoaded reads only what is unread or read by key, only through what the object owns, and goes
// on into what a read produced.
TEST_F(BaseObjectTest, EnsureChildrenLoaded) {
    TStoredPerson stored(FDb.Db());
    stored.person.EnsureChildrenLoaded();
    EXPECT_EQ(Statements(), "") << "everything is clean already";

    TTestPerson person;
    person.OID().SetAsInteger(1);
    person.SetObjectState(posClean);
    TTestKatalogEintrag referenced;
    // posPK would make the entry a candidate for reading, so it stays posPK only if the walk does
    // not follow references.
    referenced.SetObjectState(posPK);
    person.SetKonfession(&referenced);
    // Set again because assigning the reference may have marked the person as changed.
    person.SetObjectState(posClean);
    person.EnsureChildrenLoaded();
    // The list is read first and yields two addresses known by key; each of them is then read by
    // itself. That makes three reads from one call.
    EXPECT_EQ(Statements(), "READ:adressen READ:adresse:2 READ:adresse:3");
    EXPECT_EQ(person.Adressen()->Items(0)->Strasse(), "Weg 2");
    EXPECT_EQ(person.Adressen()->Items(1)->ObjectState(), posClean);
    EXPECT_EQ(referenced.ObjectState(), posPK) << "a referenced object is not loaded";
    EXPECT_EQ(referenced.Details()->ObjectState(), posEmpty);

    // Emptied so that the next comparison sees just the statements of the deleted entry.
    StatementLog().clear();
    TTestKatalogEintrag deleted;
    deleted.SetObjectState(posDeleted);
    deleted.EnsureChildrenLoaded();
    EXPECT_EQ(Statements(), "") << "nothing below a posDeleted object is read";
    EXPECT_EQ(deleted.Details()->ObjectState(), posEmpty);
}

TEST(ModelExceptions, FixedTexts) {
    EXPECT_EQ(EKeinLaufendesSchuljahrError().Message(),
              "Es gibt kein laufendes Schuljahr!\nBitte legen sie das laufende Schuljahr fest.");
    const EPersonBereitsInKonferenz e(QStringLiteral("doppelt"), QStringLiteral("Anna Muster"));
    EXPECT_EQ(e.PersonName(), "Anna Muster");
}

} // namespace
} // namespace verko::test
