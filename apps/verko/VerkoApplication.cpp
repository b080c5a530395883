/*
 * Catches what escapes an event handler, then logs and shows it, so that one failed event does not
 * end the event loop.
 */
#include "VerkoApplication.h"

#include "base/Exception.h"
#include "base/Log.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

// QApplication keeps the reference to argc, so it is passed on by reference and must outlive the
// application object.
TVerkoApplication::TVerkoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVerkoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        ApplicationEventsException(e.Message());
    } catch (const std::exception& e) {
        ApplicationEventsException(ExceptionText(e));
    } catch (...) {
        ApplicationEventsException(QStringLiteral("Unbekannter Fehler"));
    }
    // Reached only after an error; the event then counts as not handled.
    return false;
}

void TVerkoApplication::ApplicationEventsException(const QString& message) {
    // Logged first, because exec() below blocks until the user closes the box.
    TLogger::Get(QStringLiteral("Main")).Error(QStringLiteral("Fehler in der Applikation. ") + message);
    QMessageBox box(QMessageBox::Critical, QString(), QStringLiteral("Es ist ein Fehler aufgetreten.\r\n") + message,
                    QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}
