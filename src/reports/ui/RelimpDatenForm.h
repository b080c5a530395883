#pragma once
// TRelimpDatenForm: the review of the religious-education groups before RELIMP.TXT is written: the query's rows as
// a table; without rows a notice instead, and "Speichern" stays disabled.
#include "shell/ModalDialog.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;
class TSqlQuery;

class TRelimpDatenForm : public TModalDialog {
    Q_OBJECT

public:
    explicit TRelimpDatenForm(QWidget* owner = nullptr);

    // Fills the table from the open query; `schuljahr` names the year in the notice for an empty result.
    void Anzeigen(TSqlQuery& query, const QString& schuljahr);

    QTreeWidget* vstRelimp;
    QLabel* lbExportHint;
    QWidget* pnlKeineDaten;
    QLabel* lbKeineDaten;
    QPushButton* btnSpeichern;
    QPushButton* btnAbbrechen;
};
