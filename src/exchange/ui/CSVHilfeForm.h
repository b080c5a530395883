#pragma once
// TfoCSVHilfe: the short instructions of the CSV import, a modal tool window.
#include <QtWidgets/QDialog>

class TfoCSVHilfe : public QDialog {
    Q_OBJECT

public:
    explicit TfoCSVHilfe(QWidget* AOwner = nullptr);
    static const QStringList& Zeilen();
};
