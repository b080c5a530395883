#pragma once
// What the main window's commands (and the branch frame's course popup) need of the school-year dialogs that live
// above the shell: the copy of a school branch, the course assignment, the deletion of pupils without a group,
// the take-back of group changes and the course enrolment view. The program hands an implementation over at
// start; tests script it.
class QWidget;
class TGruppe;
class TKurs;
class TSchulgliederung;
class TtiObject;

class ISchuljahrDialogeModul {
public:
    virtual ~ISchuljahrDialogeModul() = default;
    // "Kopie erzeugen...": the dialog's modal result.
    virtual int SchulgliederungKopieren(QWidget* owner, TSchulgliederung& gliederung) = 0;
    // "Kurse zuweisen..." on a school year, branch, group or year record: the dialog's modal result.
    virtual int KurseZuweisen(QWidget* owner, TtiObject& objekt) = 0;
    // "Ausgewählte Schüler entfernen...": the dialog's modal result; on mrOk the caller saves the list of pupils
    // without a group, which removes the pupils the dialog marked.
    virtual int SchuelerLoeschen(QWidget* owner) = 0;
    // "Gruppenwechsel zurücknehmen..." of a group, listing its leavers with `nurAbgaenger`: the modal result.
    virtual int GruppenwechselZuruecknehmen(QWidget* owner, TGruppe& gruppe, bool nurAbgaenger) = 0;
    // "Kursbelegung zeigen": the course's enrolment view.
    virtual void KursbelegungZeigen(QWidget* owner, TKurs& kurs) = 0;
};
