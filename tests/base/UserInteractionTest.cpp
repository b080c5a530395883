/*
 * Checks the scripted IUserInteraction that tests hand to code which asks the user something.
 * Answers are queued beforehand and used up in order by the calls that need one, while each call
 * is recorded for later inspection. A call that does not fit the script, or an answer left over,
 * becomes a test failure.
 */
#include "support/ScriptedUserInteraction.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using verko::test::ScriptedUserInteraction;
using verko::test::TUserCallKind;

// Core code sees only the interface.
int AskAndCount(IUserInteraction& ui) {
    int created = 0;
    for (const char* name : {"A", "B", "C"}) {
        const TUserAnswer a = ui.Ask("Bestätigen", QString("Anlegen: %1?").arg(name),
                                     TUserAnswer::Yes | TUserAnswer::No | TUserAnswer::NoToAll, TUserAnswer::No);
        if (a == TUserAnswer::NoToAll)
            break;
        if (a == TUserAnswer::Yes)
            ++created;
    }
    ui.Inform("Info", QString("%1 angelegt").arg(created));
    return created;
}

TEST(ScriptedUserInteraction, AnswersFromTheScriptAndRecordsEveryCall) {
    ScriptedUserInteraction ui;
    // One queue serves all kinds of question, so the order here must follow the order of the
    // calls. Yes creates A, NoToAll ends the loop at B, and C is not asked; Inform takes no
    // answer.
    ui.Answer(TUserAnswer::Yes).Answer(TUserAnswer::NoToAll).Pick(1).EnterText("7b").EnterText("", false);
    EXPECT_EQ(AskAndCount(ui), 1);
    EXPECT_EQ(ui.PickItem("Gruppe", "Wählen Sie:", {"5a", "6b"}, 0), 1);
    QString value = "5a";
    EXPECT_TRUE(ui.AskText("Gruppe", "Name:", value));
    EXPECT_EQ(value, "7b");
    // The false queued with the empty text plays a cancelled input: value keeps "7b" instead of
    // being emptied.
    EXPECT_FALSE(ui.AskText("Gruppe", "Name:", value));
    EXPECT_EQ(value, "7b");

    // Two Ask, one Inform, one PickItem and two AskText; the indexes used below follow that order.
    ASSERT_EQ(ui.Calls().size(), 6u);
    EXPECT_EQ(ui.Texts(TUserCallKind::Ask), QStringList({"Anlegen: A?", "Anlegen: B?"}));
    EXPECT_EQ(ui.Calls()[0].defaultButton, TUserAnswer::No);
    EXPECT_EQ(ui.Calls()[0].caption, "Bestätigen");
    EXPECT_EQ(ui.Texts(TUserCallKind::Inform), QStringList({"1 angelegt"}));
    EXPECT_EQ(ui.Calls()[3].items, QStringList({"5a", "6b"}));
    // The proposal is the value as it was before the call, although the same variable has since
    // become "7b".
    EXPECT_EQ(ui.Calls()[4].proposal, "5a");
}

TEST(ScriptedUserInteraction, FailsTheTestOnCallsItWasNotScriptedFor) {
    // The macro demands exactly one non-fatal failure containing the text, so the inner EXPECT_EQ
    // must hold: an unscripted Ask returns Cancel.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUserInteraction ui;
            EXPECT_EQ(ui.Ask("Frage", "Wirklich?", TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No),
                      TUserAnswer::Cancel);
        },
        "unexpected Ask [Frage] Wirklich?: no scripted answer left");
    // The mismatch leaves the Yes in the queue, and the Ask after it uses it up; otherwise a
    // second failure would be reported.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUserInteraction ui;
            ui.Answer(TUserAnswer::Yes);
            EXPECT_EQ(ui.PickItem("Liste", "Wahl", {"a"}, -1), -1);
            ui.Ask("x", "y", TUserAnswer::Yes, TUserAnswer::Yes);
        },
        "the next scripted answer is for another kind of call");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUserInteraction ui;
            ui.Answer(TUserAnswer::Cancel);
            ui.Ask("Frage", "Ja oder nein?", TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes);
        },
        "is not among the buttons offered");
    // Warn needs no answer, so the Yes is left over. The object lives inside the braces so that
    // its end, too, falls within the macro's watch.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUserInteraction ui;
            ui.Answer(TUserAnswer::Yes);
            ui.Warn("Achtung", "Nur eine Warnung");
        },
        "1 scripted answer(s) were never asked for");
}

} // namespace
