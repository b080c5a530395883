#pragma once
// TSchuelerLoeschenForm: one check-box list with two uses. It deletes chosen pupils of the list of pupils without a
// group (marked deleted for the caller's save of the list, which removes them with their year records in one
// run), or takes back the last group change of chosen pupils of a group.
#include "operations/AssistentHilfen.h"
#include "shell/ModalDialog.h"

#include <QtCore/QFlags>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TGruppe;
class TSchuelerListe;

enum TSchuelerLoeschenArt : unsigned {
    tslaSchuelerLoeschen = 1u << 0,
    tslaJahrgangsdatenRueckgaengig = 1u << 1,
    tslaNurAbgaenger = 1u << 2,
};
Q_DECLARE_FLAGS(TSchuelerLoeschenArten, TSchuelerLoeschenArt)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSchuelerLoeschenArten)

class TSchuelerLoeschenForm : public TModalDialog {
    Q_OBJECT

public:
    // The confirmation before the deletion; true on OK.
    using TZusatzWarnung = std::function<bool(const QString& caption, const QString& text)>;

    // `umgebung`: the messages, the list message dialog and the login of the direct statements. `warnung`
    // empty: TZusatzWarnungForm.
    explicit TSchuelerLoeschenForm(QWidget* owner, TAssistentUmgebung umgebung, TZusatzWarnung warnung = {});

    // Delete mode works on `liste` (nullptr: the application's pupils without a group), undo mode on `cGruppe`.
    // mrOk after "Löschen" (confirmed or not) and after a confirmed take-back, mrCancel for "Schließen".
    int ShowModal(TSchuelerLoeschenArten csla, TGruppe* cGruppe, TSchuelerListe* liste = nullptr);
    // What ShowModal does before the dialog runs.
    void Oeffnen(TSchuelerLoeschenArten csla, TGruppe* cGruppe, TSchuelerListe* liste = nullptr);
    int AnzahlRueckgaengig() const { return fAnzahlRueckgaengig; }

    // The buttons.
    void AlleAuswaehlen();
    void KeinenAuswaehlen();
    void AuswahlUmkehren();
    void Loeschen();
    void Zuruecknehmen();

private:
    void ListeFuellen();
    void ZaehlerSetzen();
    void Sortieren(int spalte);
    void Eintrag(TtiObject* traeger, const class TSchueler& schueler);
    QList<QTreeWidgetItem*> Markierte() const;

    TAssistentUmgebung FUmgebung;
    TZusatzWarnung FZusatzWarnung;
    TSchuelerLoeschenArten FSchuelerLoeschenArten;
    TGruppe* FGruppe = nullptr;
    TSchuelerListe* FListe = nullptr;
    int fAnzahlRueckgaengig = 0;
    int FLastSorted = -1;
    bool FSortDirToggle = false;

    QGroupBox* rgAnzeige;
    QRadioButton* rbAktuelle;
    QRadioButton* rbAbgegangene;
    QLabel* lblGruppe;
    QTreeWidget* lvSchueler;
    QLabel* lblAnzahl;
    QPushButton* btnLoeschen;
    QPushButton* btnZuruecknehmen;
};
