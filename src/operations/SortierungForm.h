#pragma once
// TSortierungForm: up to three columns of the report view, in order of precedence, by which a report is sorted.
// The report selection dialog creates it once and keeps it, so that the last choice is offered again.
#include "shell/ModalDialog.h"

#include <QtCore/QStringList>

class QLabel;
class QListWidget;
class TReportDatenModul;

class TSortierungForm : public TModalDialog {
    Q_OBJECT

public:
    // Lists the columns of the program's report module, respectively of `modul`.
    explicit TSortierungForm(QWidget* owner = nullptr);
    TSortierungForm(QWidget* owner, TReportDatenModul& modul);

    // The name chosen in the first, second or third list (index 0, 1, 2); empty without a choice or for any other
    // index.
    QString GetKriterium(int index) const;

    // The columns of the report view the dialogs offer, in the view's order: the structure is built afresh.
    static QStringList SortierSpalten(TReportDatenModul& modul);

private:
    void Aufheben();
    void ZeigeAuswahl(int index);

    QListWidget* FListen[3];
    QLabel* FPanels[3];
};
