/*
 * Catches what an event handler throws and shows it in a message box.
 */
#include "tool/ToolApplication.h"

#include "base/Exception.h"
#include "shell/MessageBoxUserInteraction.h"

TToolApplication::TToolApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TToolApplication::notify(QObject* receiver, QEvent* event) {
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = ExceptionText(e);
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    // Shown after the catch blocks have ended, so no exception is still being handled while the
    // box is open.
    TMessageBoxUserInteraction().Error(QString(), message);
    return false;
}
