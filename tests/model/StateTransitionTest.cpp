/*
 * Checks how an object's state follows from what is done to it, and how identifiers and update
 * counts go along with that. The first test forces a person into a starting state, runs one event
 * and compares the state reached, then looks at single objects and at clearing a list. The second
 * follows CreateNew through an object that owns one list and refers to a catalogue entry owned
 * elsewhere, where only the owned list may change its state.
 */
#include "model/ModelTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

using StateTransitionTest = ModelDatabaseTest;

// The transitions the model causes, one row per event and starting state.
TEST_F(StateTransitionTest, TransitionTable) {
    const std::function<void(TTestPerson&)> setter = [](TTestPerson& p) { p.SetName(QStringLiteral("neu")); };
    const std::function<void(TTestPerson&)> clean = [](TTestPerson& p) { p.SetDirty(false); };
    const std::function<void(TTestPerson&)> deleteIt = [](TTestPerson& p) { p.SetDeleted(true); };
    const std::function<void(TTestPerson&)> undelete = [](TTestPerson& p) { p.SetDeleted(false); };
    struct Case {
        const char* event;
        // Points to one of the functions above, which therefore have to outlive the table; rows
        // with the same event share one.
        const std::function<void(TTestPerson&)>* run;
        TPerObjectState from;
        TPerObjectState to;
    };
    // Changing a deleted object does not revive it: the setter leaves posDelete and posDeleted
    // alone, whereas SetDirty(false) turns even posDeleted into posClean. SetDeleted(true) takes
    // posCreate straight to posDeleted; the other states go to posDelete, except posDeleted, which
    // stays.
    const Case cases[] = {
        {"setter", &setter, posEmpty, posCreate},
        {"setter", &setter, posPK, posUpdate},
        {"setter", &setter, posClean, posUpdate},
        {"setter", &setter, posCreate, posCreate},
        {"setter", &setter, posUpdate, posUpdate},
        {"setter", &setter, posDelete, posDelete},
        {"setter", &setter, posDeleted, posDeleted},
        {"SetDirty(false)", &clean, posEmpty, posClean},
        {"SetDirty(false)", &clean, posCreate, posClean},
        {"SetDirty(false)", &clean, posDeleted, posClean},
        {"SetDeleted(true)", &deleteIt, posCreate, posDeleted},
        {"SetDeleted(true)", &deleteIt, posEmpty, posDelete},
        {"SetDeleted(true)", &deleteIt, posPK, posDelete},
        {"SetDeleted(true)", &deleteIt, posUpdate, posDelete},
        {"SetDeleted(true)", &deleteIt, posClean, posDelete},
        {"SetDeleted(true)", &deleteIt, posDelete, posDelete},
        {"SetDeleted(true)", &deleteIt, posDeleted, posDeleted},
        {"SetDeleted(false)", &undelete, posClean, posClean},
        {"SetDeleted(false)", &undelete, posCreate, posCreate},
    };
    for (const Case& c : cases) {
        TTestPerson person;
        person.SetObjectState(c.from);
        (*c.run)(person);
        EXPECT_EQ(ObjectStateAsString(person.ObjectState()), ObjectStateAsString(c.to))
            << c.event << " from " << ObjectStateAsString(c.from).toStdString();
    }

    TTestPerson created;
    EXPECT_EQ(created.ObjectState(), posEmpty);
    EXPECT_TRUE(created.OID().IsNull());
    EXPECT_EQ(created.UpdateCount(), 0);
    EXPECT_EQ(created.NewUpdateCount(), 1);
    EXPECT_TRUE(created.UpdateTime().IsEmpty());
    created.SetName(QStringLiteral("Anna"));
    EXPECT_FALSE(created.OID().IsNull()) << "posEmpty -> posCreate takes a fresh identifier";

    TTestPerson known;
    // Set while the person is still posEmpty, so the setter below makes the same transition as for
    // the person above but finds an identifier in place.
    known.OID().SetAsInteger(17);
    known.SetName(QStringLiteral("Bert"));
    EXPECT_EQ(known.OID(), TOID(17)) << "an identifier already there stays";

    TTestAdressen liste;
    for (TPerObjectState s : {posPK, posClean, posDelete}) {
        liste.SetObjectState(s);
        liste.Clear();
        EXPECT_EQ(liste.ObjectState(), posEmpty) << "Clear from " << ObjectStateAsString(s).toStdString();
    }

    created.SetUpdateCount(41);
    EXPECT_EQ(created.UpdateCount(), 41);
    EXPECT_EQ(created.NewUpdateCount(), 42);
}

// CreateNew: posCreate with a new identifier; the lists it owns count as read; a referenced catalogue entry's own
// unread list stays unread (the walk does not leave what the new object owns).
TEST_F(StateTransitionTest, CreateNewMarksOnlyOwnedListsRead) {
    TTestKatalog katalog;
    katalog.Add(std::make_unique<TTestKatalogEintrag>());
    katalog.SetObjectState(posClean);
    TTestKatalog::Global() = &katalog;

    std::unique_ptr<TTestPerson> person = TtiObject::CreateNew<TTestPerson>();
    EXPECT_EQ(person->ObjectState(), posCreate);
    EXPECT_FALSE(person->OID().IsNull());
    EXPECT_EQ(person->Adressen()->ObjectState(), posClean);
    // Nothing has set this reference, so the getter falls back to the catalogue's first entry.
    // Fatal, since the next check is about that same entry.
    ASSERT_EQ(person->Konfession(), katalog.Items(0));
    EXPECT_EQ(katalog.Items(0)->Details()->ObjectState(), posEmpty);

    TTestPerson owner;
    auto adresse = TtiObject::CreateNew<TTestAdresse>(&owner);
    EXPECT_EQ(adresse->Owner(), &owner);
    // Holds only while nothing between the two CreateNew calls draws an identifier; the owner is
    // built by its plain constructor and takes none. If the person got 5, the address must get 6.
    EXPECT_EQ(adresse->OID().AsInteger(), person->OID().AsInteger() + 1);
}

} // namespace
} // namespace verko::test
