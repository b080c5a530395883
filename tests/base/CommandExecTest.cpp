/*
 * Runs real processes through /bin/sh, so it needs a Unix system. ExecuteCommand waits for the
 * program and returns its output, with standard output and error merged; an exit code other than 0
 * or a crash raises ECommandExecException with that output, and a program that cannot start raises
 * ECommandStartError. ExecuteFile only starts a program and reports whether that worked.
 */
#include "base/CommandExec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString Sh() {
    return QStringLiteral("/bin/sh");
}

TEST(ExecuteCommand, ReturnsTheOutputOfASuccessfulCommand) {
    // In the last row, cat reads until its input ends. It returns only if the child gets an empty
    // input; with an open one the case would hang.
    struct Case {
        const char* name;
        QString script;
        bool showWait;
        QString output;
    } cases[] = {
        {"silent", "exit 0", false, ""},
        {"standard output and error in order", "echo eins; echo zwei >&2; echo drei", false, "eins\nzwei\ndrei\n"},
        {"output while events are processed", "echo a; sleep 0.2; echo b", true, "a\nb\n"},
        {"UTF-8 text", "printf 'Schüler'", false, QString::fromUtf8("Schüler")},
        {"no standard input to wait on", "cat; echo fertig", false, "fertig\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecuteCommand(Sh(), {"-c", c.script}, c.showWait), c.output) << c.name;
}

TEST(ExecuteCommand, ArgumentsReachTheProgramUnsplit) {
    // The shell takes the "sh" after the script as $0 and the rest as "$@". printf repeats its
    // format for each argument, so four pairs of brackets show four arguments, the last of them
    // empty.
    const QStringList args = {"-c", "printf '[%s]' \"$@\"", "sh", "mit Blank", "\"Zitat\"", "$HOME;rm", ""};
    EXPECT_EQ(ExecuteCommand(Sh(), args), "[mit Blank][\"Zitat\"][$HOME;rm][]");
}

TEST(ExecuteCommand, EnvironmentOfItsOwn) {
    // Starts empty and replaces the inherited environment, so HOME is unset in the child and
    // ${HOME-ohne} gives "ohne".
    QProcessEnvironment env;
    env.insert("VERKO_TEST_WERT", "42");
    EXPECT_EQ(ExecuteCommand(Sh(), {"-c", "printf '%s/%s' \"$VERKO_TEST_WERT\" \"${HOME-ohne}\""}, false, env),
              "42/ohne");
}

TEST(ExecuteCommand, FailuresRaiseWithTheOutput) {
    // The message is the bare output, even when that is empty. Only the crash, where the shell
    // kills itself with a signal, adds a system error line and has -1 as its exit code.
    struct Case {
        const char* name;
        const char* script;
        int exitCode;
        QString message;
    } cases[] = {
        {"one line, exit code 1", "echo 'Zugriff verweigert'; exit 1", 1, "Zugriff verweigert\n"},
        {"error output, exit code 2", "echo Fehler >&2; exit 2", 2, "Fehler\n"},
        {"no output", "exit 3", 3, ""},
        {"crash", "echo vorher; kill -SEGV $$", -1, "vorher\nSystemfehler: /bin/sh wurde abgebrochen."},
    };
    for (const Case& c : cases) {
        try {
            ExecuteCommand(Sh(), {"-c", c.script});
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const ECommandExecException& e) {
            EXPECT_EQ(e.ExitCode(), c.exitCode) << c.name;
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
    }
}

// A child that writes more than a pipe holds before it fails must neither block nor lose its output: the merged
// output is read to the end, and the failure carries all of it with the exit code.
TEST(ExecuteCommand, OneMegabyteOfOutputBeforeExitCodeThree) {
    // Two halves of 524288 bytes make 1048576. The first goes to standard output, the second to
    // standard error after it, so the merged text must end with 'b'.
    const QString script = QStringLiteral("head -c 524288 /dev/zero | tr '\\0' a; "
                                          "head -c 524288 /dev/zero | tr '\\0' b >&2; exit 3");
    for (const bool showWait : {false, true}) {
        try {
            ExecuteCommand(Sh(), {"-c", script}, showWait);
            ADD_FAILURE() << "no exception, showWait " << showWait;
        } catch (const ECommandExecException& e) {
            EXPECT_EQ(e.ExitCode(), 3) << "showWait " << showWait;
            EXPECT_EQ(e.Message().size(), 1048576) << "showWait " << showWait;
            EXPECT_EQ(e.Message().count(QLatin1Char('a')), 524288) << "showWait " << showWait;
            EXPECT_TRUE(e.Message().endsWith(QLatin1Char('b'))) << "showWait " << showWait;
        }
    }
}

TEST(ExecuteCommand, MissingProgramCannotBeStarted) {
    EXPECT_THROW(ExecuteCommand("/nonexistent/mysqldump", {}), ECommandStartError);
}

TEST(ExecuteCommand, WaitIndicatorIsSwitchedOffOnEveryWayOut) {
    QStringList calls;
    // Records each switch; a way out that forgot to switch off would leave an "an" without its
    // "aus".
    SetCommandWaitIndicator([&calls](bool on) { calls.append(on ? "an" : "aus"); });
    ExecuteCommand(Sh(), {"-c", "exit 0"}, true);
    EXPECT_THROW(ExecuteCommand(Sh(), {"-c", "exit 1"}, true), ECommandExecException);
    EXPECT_THROW(ExecuteCommand("/nonexistent/tool", {}, true), ECommandStartError);
    ExecuteCommand(Sh(), {"-c", "exit 0"}, false); // without show wait nothing is shown
    // Takes the callback out again, as it refers to the local list, which ends with this case.
    SetCommandWaitIndicator({});
    EXPECT_EQ(calls, QStringList({"an", "aus", "an", "aus", "an", "aus"}));
}

TEST(ExecuteFile, StartsAnExistingProgramWithTheDocument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The pipe serves as the signal: ExecuteFile does not wait for the viewer, so an ordinary file
    // could be read before anything was written.
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString program = dir.filePath("viewer.sh");
    {
        // The block closes the script before it is started; its content is then written out, and
        // Linux refuses to run a file that is still open for writing.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Writes the number of arguments and the first one. The expected "1|" shows that the path
        // with blanks arrived in one piece.
        script.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/fifo\"\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A missing program gives false here, not an exception as with ExecuteCommand.
    EXPECT_FALSE(ExecuteFile(dir.filePath("fehlt.sh"), "x"));
    ASSERT_TRUE(ExecuteFile(program, dir.filePath("Bericht mit Blank.fr3")));
    QFile reader(fifo);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly)); // blocks until the viewer writes
    EXPECT_EQ(QString::fromLocal8Bit(reader.readAll()), "1|" + dir.filePath("Bericht mit Blank.fr3"));
}

} // namespace
