#pragma once
// TVerkoApplication: the main program's application object. No exception may cross Qt's event loop, so every
// event handler runs inside notify's catch: an error that nothing caught is logged on "Main" and shown, and the
// program goes on.
#include <QtWidgets/QApplication>

class TVerkoApplication : public QApplication {
    Q_OBJECT

public:
    TVerkoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // "Es ist ein Fehler aufgetreten." with the message, after the log entry.
    static void ApplicationEventsException(const QString& message);
};
