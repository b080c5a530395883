/*
 * Catches what an event handler throws, reduces it to a message text and shows that in a box
 * outside the catch blocks.
 */
#include "csvkonverter/KonverterApplication.h"

#include "base/Exception.h"
#include "shell/MessageBoxUserInteraction.h"

TKonverterApplication::TKonverterApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKonverterApplication::notify(QObject* receiver, QEvent* event) {
    QString meldung;
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        meldung = e.Message();
    } catch (const std::exception& e) {
        meldung = ExceptionText(e);
    } catch (...) {
        meldung = QStringLiteral("Unbekannter Fehler");
    }
    TMessageBoxUserInteraction().Error(QString(), meldung);
    // Qt takes false as "not handled"; the loop goes on with the next event.
    return false;
}
