#pragma once
// TKurseZuweisenForm ("Kurse zuweisen"): assigns pupils to courses and takes them out again, and copies the whole
// enrolment of one course into another. It works on a clone of the tree object it is opened on (a school year, a
// branch, a group or one pupil's year record); single assignments and removals are saved at once, per record,
// through the object model; the course copy writes table `belegung` directly (KursbelegungKopie.h). The enrolment
// list is read by a statement of its own on a connection of its own.
#include "operations/AssistentHilfen.h"
#include "shell/ModalDialog.h"

#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAktiveJahrgangsdaten;
class TBaseObject;
class TKurs;
class TKurseListe;
class TtiObject;

enum TZuweisungsModus { zmVerteil = 0, zmKurs = 1, zmUnbekannt = 2 };

// One row of the enrolment list: the half-years and the year record.
struct TExtBelObj {
    int von = 0;
    int bis = 0;
    int id = -1;
};

class TKurseZuweisenForm : public TModalDialog {
    Q_OBJECT

public:
    // `umgebung`: the messages and the login of the direct statements.
    explicit TKurseZuweisenForm(QWidget* owner = nullptr, TAssistentUmgebung umgebung = {});
    ~TKurseZuweisenForm() override;

    // AObject: a TSchuljahr, TSchulgliederung, TGruppe or TAktiveJahrgangsdaten. The modal result ("Schließen"
    // gives mrOk); mrNone for another object.
    int ShowModal(TtiObject& AObject);
    // What ShowModal does before the dialog runs; false for another class.
    bool Oeffnen(TtiObject& AObject);

    // The clone the dialog works on.
    TBaseObject* Objekt() const { return FObject.get(); }
    TZuweisungsModus Modus() const { return FZuweisungsModus; }
    void ModusSetzen(TZuweisungsModus modus);
    // The focused course; nullptr for none.
    TKurs* AktuellerKurs() const;
    void KursWaehlen(const TKurs* kurs);
    // The rows of the enrolment list, in order.
    const std::vector<TExtBelObj>& Belegung() const { return FBelegung; }

    // ">>", "<<", and the copy of the focused course's enrolment into `ziel`.
    void Zuweisen();
    void Entfernen();
    void BelegungKopieren(TKurs& ziel);
    // The courses the copy of the focused course offers as targets.
    std::vector<TKurs*> KopierZiele() const;
    // "Kursbelegung kopieren": the pick list, then the copy.
    void KopierenWaehlen();

    // The male and female counts and their sum.
    void SetGeschlecht(int cWeiblich, int cMaennlich);

private:
    void Aufbauen();
    std::vector<TAktiveJahrgangsdaten*> JahrgangsdatenImBereich() const;
    void SchuelerAnzeigen();
    void KurseAnzeigen();
    void BelegungAnzeigen();
    void SichtbarkeitSetzen();
    void KursGewechselt();
    void KnoepfeSetzen();
    void AlleAuswaehlen(Qt::CheckState (*neu)(Qt::CheckState));
    IUserInteraction& Ui();
    TSqlConnectionParams Params() const;

    TAssistentUmgebung FUmgebung;
    std::unique_ptr<IUserInteraction> FEigeneMeldungen;
    std::unique_ptr<TBaseObject> FObject;
    std::vector<TKurs*> FKurse;
    TZuweisungsModus FZuweisungsModus = zmUnbekannt;
    int FAnzSchueler = 0;
    bool fInUpdate = false;
    bool FSchuljahrModus = false;
    bool FGefiltert = false;
    std::vector<TExtBelObj> FBelegung;

    QTreeWidget* extSchueler;
    QGroupBox* rgModus;
    QRadioButton* rbVerteil;
    QRadioButton* rbKurs;
    QPushButton* btnZuweisen;
    QPushButton* btnEntfernen;
    QTreeWidget* extKurse;
    QPushButton* btnKurseFiltern;
    QTreeWidget* extBelegung;
    QLabel* lblAnzahl;
    QLabel* lblMaennlich;
    QLabel* lblWeiblich;
    QPushButton* btnKopieren;
};
