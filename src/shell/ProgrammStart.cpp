/*
 * Performs the startup work around logging and files. It sets up the log, restricts the option
 * files' permissions and removes leftover files, whose paths it returns. Failures to restrict
 * permissions are only logged, so startup continues.
 */
#include "shell/ProgrammStart.h"

#include "base/Log.h"
#include "base/ZielDatei.h"
#include "model/Options.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QMetaObject>

namespace {

const QString kProtokollDatei = QStringLiteral("log4d.props");

} // namespace

// Queued, so the box appears once the application's event loop runs and not inside the failing log
// call. Without an application object the text is dropped.
void ProtokollAusfallImFensterZeigen(const QString& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app, [text] { TMessageBoxUserInteraction().Warn(QString(), text); }, Qt::QueuedConnection);
}

QStringList ProgrammStart(bool mitProtokoll, std::function<void(const QString&)> ausfallZeigen) {
    // Installed before logging is configured, so that a failure during configuration already finds
    // its handler.
    SetLogFailureHandler(std::move(ausfallZeigen));
    if (mitProtokoll)
        ConfigureLogging(kProtokollDatei);
    else
        MakeLogFilesPrivate(kProtokollDatei);
    const TLogger log = TLogger::Get(QStringLiteral("Main"));
    // Only the file names are needed: the options themselves are read later, with their own error handling.
    const QStringList argumente = QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
    for (const QString& datei : TOptions(npVerko, argumente).DateienSchuetzen())
        log.Warn(QStringLiteral("Die Rechte der Optionsdatei %1 können nicht eingeschränkt werden.")
                     .arg(QDir::toNativeSeparators(datei)));
    // Comes after the log setup because each removal is logged.
    const QStringList entfernt = VerwaisteDateienEntfernen();
    for (const QString& pfad : entfernt)
        log.Info(QStringLiteral("Zurückgelassene Datei eines abgebrochenen Laufs entfernt: %1")
                     .arg(QDir::toNativeSeparators(pfad)));
    return entfernt;
}
