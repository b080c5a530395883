/*
 * Checks the behaviour that object lists share, using a list of test addresses: collecting the
 * errors of the items, comparing identifiers, joining captions and copying. Adresse() builds the
 * items as stored objects with a changed street, and each test fills a fresh list with them. The
 * list takes over each item it is given and hands back a pointer to it, which the copy test uses
 * to set the item's state. No database is opened here.
 */
#include "model/TestModel.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// An address as a read leaves it; setting the street makes it posUpdate (no identifier needed).
std::unique_ptr<TTestAdresse> Adresse(qint64 oid, const QString& strasse) {
    auto adresse = std::make_unique<TTestAdresse>();
    adresse->OID().SetAsInteger(oid);
    // Must come before the street is set: the setter then moves the address from posClean to
    // posUpdate.
    adresse->SetObjectState(posClean);
    adresse->SetStrasse(strasse);
    return adresse;
}

TEST(BaseObjectList, IsValidAppendsItemErrorsInItemOrder) {
    TTestAdressen liste;
    liste.Add(Adresse(1, QString()));
    liste.Add(Adresse(2, QStringLiteral("Ring 1")));
    liste.Add(Adresse(3, QStringLiteral(" Weg")));
    TtiObjectErrors errors;
    // An error that is already there must stay in front. Of the three addresses the second is
    // valid, so the list adds two errors and the count ends at 3.
    errors.Add(QStringLiteral("vorher"), 9);

    EXPECT_FALSE(liste.IsValid(errors));
    ASSERT_EQ(errors.Count(), 3);
    EXPECT_EQ(errors.Items(0).ErrorMessage, "vorher") << "errors is not emptied first";
    EXPECT_EQ(errors.Items(1).ErrorMessage, "Straße fehlt (1)");
    EXPECT_EQ(errors.Items(1).ErrorCode, 1);
    EXPECT_EQ(errors.Items(2).ErrorMessage, "Straße beginnt mit Leerzeichen (3)");

    for (TPerObjectState deleted : {posDelete, posDeleted}) {
        // Just the list is marked; its faulty items keep their state. A deleted list therefore has
        // to skip the check of its items altogether.
        liste.SetObjectState(deleted);
        TtiObjectErrors none;
        EXPECT_TRUE(liste.IsValid(none)) << ObjectStateAsString(deleted).toStdString();
        EXPECT_TRUE(none.IsEmpty());
    }
}

TEST(BaseObjectList, AllEqualAndNotEmpty) {
    struct Case {
        std::vector<qint64> oids;
        bool expected;
    };
    // Compares the identifiers: a single item counts as all equal, an empty list does not. The
    // differing 6 stands once in the middle and once at the end, so comparing only neighbours at
    // the start or only first and last would fail.
    const Case cases[] = {{{}, false}, {{5}, true}, {{5, 5, 5}, true}, {{5, 6, 5}, false}, {{5, 5, 6}, false}};
    for (const Case& c : cases) {
        TTestAdressen liste;
        for (qint64 oid : c.oids)
            liste.Add(Adresse(oid, QStringLiteral("x")));
        EXPECT_EQ(liste.AllEqualAndNotEmpty(), c.expected) << ::testing::PrintToString(c.oids);
    }
}

TEST(BaseObjectList, CaptionsAsCommaText) {
    struct Case {
        QStringList captions;
        QString expected;
    };
    const Case cases[] = {
        {{QStringLiteral("Müller, Anna"), QStringLiteral("Kurz")}, QStringLiteral("\"Müller, Anna\",Kurz")},
        {{}, QString()},
        {{QStringLiteral("Sag \"Hi\"")}, QStringLiteral("\"Sag \"\"Hi\"\"\"")},
        {{QStringLiteral("Tab\there"), QStringLiteral("ohne")}, QStringLiteral("\"Tab\there\",ohne")},
    };
    // A caption is quoted when it holds a comma, a quote or a tab, and inner quotes are doubled; a
    // plain word stays bare. The street serves as the caption here.
    for (const Case& c : cases) {
        TTestAdressen liste;
        for (const QString& caption : c.captions)
            liste.Add(Adresse(1, caption));
        EXPECT_EQ(liste.Captions(), c.expected) << c.captions.join('|').toStdString();
    }
}

// The list's Assign ends with the source's state, told to observers; owned items are copies.
TEST(BaseObjectList, AssignTakesTheSourceStateAndNotifies) {
    TTestAdressen source;
    source.Add(Adresse(4, QStringLiteral("Ring 4")))->SetObjectState(posClean);
    // Set after the item was added, so that the source is clean whatever adding did to its state.
    source.SetObjectState(posClean);
    TTestAdressen target;
    std::vector<TPerObjectState> told;
    QObject::connect(&target, &TtiObject::ObjectStateChanged, [&] { told.push_back(target.ObjectState()); });
    target.Assign(source);
    EXPECT_EQ(target.ObjectState(), posClean);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), posClean) << "observers learn the final state";
    EXPECT_NE(target.Items(0), source.Items(0));
    EXPECT_EQ(target.Items(0)->Strasse(), "Ring 4");
    EXPECT_EQ(target.Items(0)->ObjectState(), posClean) << "the copy's setters did not dirty it";
}

} // namespace
} // namespace verko::test
