#pragma once
// TDBStatusForm ("Verko-Datenbank"): the small borderless window that says what happens while the local
// database server starts or stops. At most one is open.
#include "persistence/DBControl.h"

#include <QtWidgets/QDialog>

class QLabel;

class TDBStatusForm : public QDialog {
    Q_OBJECT

public:
    explicit TDBStatusForm(QWidget* owner = nullptr);

    // Creates the window (or takes the open one), shows the text and paints it at once.
    static void ShowDBStatus(const QString& text);
    static void HideDBStatus();
    // The open window, if any.
    static TDBStatusForm* Current();

    QString Status() const;

private:
    QLabel* FStatus;
};

// What TDBControl shows through.
class TDBStatusDisplay : public IDBStatusDisplay {
public:
    void ShowDBStatus(const QString& text) override { TDBStatusForm::ShowDBStatus(text); }
    void HideDBStatus() override { TDBStatusForm::HideDBStatus(); }
};
