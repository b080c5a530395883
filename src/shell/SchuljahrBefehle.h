#pragma once
// TSchuljahrBefehle: the main window's commands that open the school-year dialogs of the school-year module: the
// copy of a school branch, the course assignment, the deletion of pupils without a group and the group-wise
// take-back of group changes. The window owns the module; its actions join the window's catalogue and rights pass
// by their names.
#include <QtCore/QObject>

class ISchuljahrDialogeModul;
class QAction;
class QMenu;
class TMainForm;

class TSchuljahrBefehle : public QObject {
    Q_OBJECT

public:
    // The group-wise take-back goes into the groups' popup.
    TSchuljahrBefehle(TMainForm& form, QMenu& gruppePopup);

    // The school-year dialogs (not owned; null: the commands do nothing).
    void SetSchuljahrDialogeModul(ISchuljahrDialogeModul* modul) { FSchuljahrDialoge = modul; }
    ISchuljahrDialogeModul* SchuljahrDialogeModul() const { return FSchuljahrDialoge; }

    void SchulgliederungKopieren();
    void KurseZuweisen();
    void AusgewaehlteSchuelerLoeschen();
    void GruppenwechselGruppenweiseZuruecknehmen();

private:
    QAction* Eintrag(const char* name) const;

    TMainForm& FForm;
    ISchuljahrDialogeModul* FSchuljahrDialoge = nullptr;
};
