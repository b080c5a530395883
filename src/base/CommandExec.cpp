/*
 * Runs a program to its end and returns its output, or starts one detached. ExecuteCommand holds a
 * TWaitGuard for the whole run, so the process-wide indicator is switched off on return as well as
 * on a throw. It collects the output while waiting and then looks at the crash state before the
 * exit code.
 */
#include "base/CommandExec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

namespace {

// How long one wait lasts before pending events are processed again.
constexpr int PumpIntervalMs = 50;

TCommandWaitIndicator& WaitIndicator() {
    static TCommandWaitIndicator indicator;
    return indicator;
}

// Ties the off call to the scope. FOn is false when no indicator is installed, since calling an
// empty std::function would throw; copying is deleted because a copy would switch off twice.
class TWaitGuard {
public:
    explicit TWaitGuard(bool on) : FOn(on && WaitIndicator()) {
        if (FOn)
            WaitIndicator()(true);
    }
    ~TWaitGuard() {
        if (FOn)
            WaitIndicator()(false);
    }
    TWaitGuard(const TWaitGuard&) = delete;
    TWaitGuard& operator=(const TWaitGuard&) = delete;

private:
    bool FOn;
};

} // namespace

void SetCommandWaitIndicator(TCommandWaitIndicator indicator) {
    WaitIndicator() = std::move(indicator);
}

QString ExecuteCommand(const QString& program, const QStringList& arguments, bool showWait,
                       const QProcessEnvironment& environment) {
    TWaitGuard wait(showWait);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A program that asks for input reads end of file at once instead of waiting forever.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(environment);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        throw ECommandStartError(QStringLiteral("Systemfehler: %1 konnte nicht gestartet werden.\r\n%2")
                                     .arg(program, process.errorString()));

    QByteArray output;
    if (showWait) {
        // Event handlers run inside this loop, so code of the caller can be entered again while
        // the command is still running.
        while (process.state() != QProcess::NotRunning && !process.waitForFinished(PumpIntervalMs)) {
            output += process.readAll();
            QCoreApplication::processEvents();
        }
    } else {
        process.waitForFinished(-1);
    }
    output += process.readAll();

    // Converted only when all bytes are there, so a multi-byte character split between two reads
    // stays whole.
    QString text = QString::fromLocal8Bit(output);
    // Comes before the exit code, which is not valid after a crash.
    if (process.exitStatus() == QProcess::CrashExit) {
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        throw ECommandExecException(text + QStringLiteral("Systemfehler: %1 wurde abgebrochen.").arg(program), -1);
    }
    if (process.exitCode() != 0)
        throw ECommandExecException(text, process.exitCode());
    return text;
}

bool ExecuteFile(const QString& programFile, const QString& documentFile) {
    if (!QFileInfo(programFile).isFile())
        return false;
    QStringList arguments;
    if (!documentFile.isEmpty())
        arguments.append(documentFile);
    return QProcess::startDetached(programFile, arguments);
}
