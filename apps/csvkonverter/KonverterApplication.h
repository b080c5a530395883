#pragma once
// TKonverterApplication: the converter's application object. No exception may cross Qt's event loop: one that
// nothing caught is shown with its message, and the converter goes on.
#include <QtWidgets/QApplication>

class TKonverterApplication : public QApplication {
    Q_OBJECT

public:
    TKonverterApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
