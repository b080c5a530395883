#pragma once
// TKursbelegungAnzeigenForm: who is enrolled in one course, from the course's enrolment references, with the
// counts by gender, sorting by column, incremental search over the names, and "Drucken" through the program's own
// list report on a connection of its own. It changes nothing in the database.
#include "operations/AssistentHilfen.h"
#include "shell/ModalDialog.h"

#include <functional>

class QLabel;
class QTreeWidget;
class TKurs;
class tFreierReport;

class TKursbelegungAnzeigenForm : public TModalDialog {
    Q_OBJECT

public:
    // Reads the course's enrolment references when they are still unread. `umgebung`: the messages and the login
    // of "Drucken".
    TKursbelegungAnzeigenForm(QWidget* owner, TKurs& AKurs, TAssistentUmgebung umgebung = {});
    ~TKursbelegungAnzeigenForm() override;

    int ShowModal() { return exec(); }

    // "Drucken": the course's enrolment (the filter's statement while the filter is active, else without the
    // hidden leavers while they are hidden) in the list report.
    void Drucken();
    // Shows the report laid out by Drucken; default: its preview.
    void SetBerichtZeigen(std::function<void(tFreierReport&)> zeigen) { FBerichtZeigen = std::move(zeigen); }

    // The statement of "Drucken" without the filter.
    static QString DruckSQL();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fuellen();
    void Sortieren(int spalte, bool umkehren);
    void KopfGeklickt(int spalte);

    TKurs& FKurs;
    TAssistentUmgebung FUmgebung;
    std::function<void(tFreierReport&)> FBerichtZeigen;
    int FSortSpalte = 1;
    bool FAbsteigend = false;
    QTreeWidget* lvBelegung;
    QLabel* lblWeiblich;
    QLabel* lblMaennlich;
    QLabel* lblAnzahl;
};
