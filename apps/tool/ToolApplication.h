#pragma once
// TToolApplication: the maintenance tool's application object. No exception may cross Qt's event loop: one that
// nothing caught is shown with its message, and the tool goes on.
#include <QtWidgets/QApplication>

class TToolApplication : public QApplication {
    Q_OBJECT

public:
    TToolApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
