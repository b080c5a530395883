#pragma once
// TFormKursListe: the borderless pick list under "Kursbelegung kopieren": which course the enrolment goes into.
#include "shell/ModalDialog.h"

class QListWidget;
class TKurs;

class TFormKursListe : public TModalDialog {
    Q_OBJECT

public:
    explicit TFormKursListe(QWidget* owner = nullptr);

    // An entry with its text and course, in sorted order.
    void Hinzufuegen(const QString& text, TKurs* kurs);
    QStringList Liste() const;
    // The course of the selected entry; nullptr without a selection.
    TKurs* Item() const;
    QListWidget* ListBox() const { return lbKurse; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* lbKurse;
};
