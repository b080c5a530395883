#pragma once
// TFormDoppelteDatensaetze ("Vorsicht: Doppelte Datensätze"): lists records that may disturb printing and the
// statistics, shown by the main window after the data repairs when persons with more than one main residence
// were found.
#include "shell/ModalDialog.h"

class QListWidget;
class TStringList;

class TFormDoppelteDatensaetze : public TModalDialog {
    Q_OBJECT

public:
    explicit TFormDoppelteDatensaetze(QWidget* owner = nullptr);

    // The heading and one line "  - " + entry per item; nothing for an empty list.
    void Add(const QString& cBereich, const TStringList& cItems);
    QListWidget* Liste() const { return FListe; }

private:
    QListWidget* FListe;
};
