#pragma once
// Running external programs: the server's client programs for backup and restore, the maintenance tool, the
// viewer. Programs are started with an argument vector, never through a shell, so paths and names need no quoting.
#include "base/Exception.h"

#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// A command that ended with an exit code other than 0, or crashed; the message is its captured output.
class ECommandExecException : public Exception {
public:
    ECommandExecException(QString output, int exitCode) : Exception(std::move(output)), FExitCode(exitCode) {}
    int ExitCode() const { return FExitCode; } // -1 when the program crashed
private:
    int FExitCode;
};

// The program could not be started (missing, not executable); the message says which and why.
class ECommandStartError : public Exception {
public:
    using Exception::Exception;
};

// Switched on before and off after a command run with `showWait`. The shell installs one that shows the wait
// cursor when a main window exists; without one (tools, tests) nothing is shown.
using TCommandWaitIndicator = std::function<void(bool on)>;
void SetCommandWaitIndicator(TCommandWaitIndicator indicator);

// Runs the program hidden, without standard input, standard output and standard error captured together, and
// returns the output (local 8-bit text) once the program has ended. With `showWait` the wait indicator is on
// and pending events are processed while the program runs, so the window repaints; without it the call blocks.
// Raises ECommandStartError when the program cannot be started and ECommandExecException when it fails.
QString
ExecuteCommand(const QString& program, const QStringList& arguments, bool showWait = false,
               const QProcessEnvironment& environment = QProcessEnvironment(QProcessEnvironment::InheritFromParent));

// Starts the program detached with the document as its one argument (none when the document is empty), when
// the program file exists. False when it does not exist or cannot be started; nothing is reported to the user.
bool ExecuteFile(const QString& programFile, const QString& documentFile);
