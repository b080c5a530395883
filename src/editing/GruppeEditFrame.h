#pragma once
// TGruppeEditFrame: the detail frame of a group: its own data and subject presets ("Allgemein &1"), its parent body
// ("Elternschaft &2", the embedded TElternschaftenFrame on this frame's controller), its class conference
// ("Klassenkonferenz &3") and its class speakers ("Schülervertretung &4", the embedded TJGDGruppenfunktionsFrame).
// Saving keeps the branch's school parent body in step with the group's chairs (and deputies, where the school form
// lets them sit in the school parents' council), and after the group's own save it writes the grade level into
// the year records of the group's pupils when the group became or stopped being a combined class or entry stage.
//
// Ownership: the group belongs to its branch's group list unless it is new (then to the frame until saved); the
// frame owns its comparison copy and the temporary subject choices of an open subject editor.
#include "model/GruppeSpeicherung.h"
#include "shell/DetailFrame.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class TFrameBerichtePopup;
class TAnzahlPanel;
class TElternschaftenFrame;
class TFaecherListe;
class TGruppe;
class TJGDGruppenfunktionsFrame;
class TObjectAwareCheckBox;
class TObjectAwareLabeledComboBoxEx;
class TObjectAwareLabeledEdit;
class TObjectAwareLabeledIntEdit;
class TObjectAwareVirtualStringTree;
class TPersonSelectForm;
class TSchulelternschaftenListe;
class TStrukturSortierung;

class TGruppeEditFrame : public TDetailFrame {
    Q_OBJECT

public:
    explicit TGruppeEditFrame(IUserInteraction* user = nullptr);
    ~TGruppeEditFrame() override;

    TGruppe* Gruppe() const;

    // IDetailView
    void SetContent(TtiObject* value) override;
    bool IstGeaendert() override;
    void Zuruecksetzen() override;
    void SetMainView(IMainView* mainView) override;
    void CheckRechte() override;

    // "Neue Fachvorgabe", "Fachvorgabe entfernen", "Teilnehmer hinzufügen...", "Teilnehmer entfernen".
    void NeueFachvorgabe();
    void FachvorgabeEntfernen();
    void KonferenzTeilnehmerHinzufuegen();
    void KonferenzTeilnehmerEntfernen();
    // Fills the "Berichte" submenu for the group of the main tree's first selected node (nothing for another node).

    // The branch's parent body kept in step with the group's (steps a to c of the save); true when it changed.
    bool ElternschaftAbgleichen();

    // Runs the person picker modally; true on OK. Tests replace it.
    std::function<bool(TPersonSelectForm& picker)> PersonenWaehlen;

    TElternschaftenFrame* frmElternschaft;
    TJGDGruppenfunktionsFrame* JGDGruppenfunktionsFrame1;
    TFrameBerichtePopup* FBerichtePopup;

protected:
    const QMetaObject& ContentClass() const override;
    QString ModifiedQuestion() const override;
    QTabWidget* PageControl() const override { return pcKlasse; }
    void FillContent() override;
    void BindControls(TBaseObject* object) override;
    // The branch's parent body follows the group's council members; the pupil functions, then the group's save.
    void BeforeSave() override;
    TSpeicherErgebnis SaveContent() override;
    void AfterSave() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildAllgemein(QWidget* page);
    void BuildKlassenkonferenz(QWidget* page);
    void SeiteGezeigt(int index);
    void EingangsstufeAktivieren();
    void FlagGeaendert(TObjectAwareCheckBox* box, bool kopieWert);
    void LehrerFuellen();
    void ZeigeAnzahl();
    void TeilnehmerRechte();

    QTabWidget* pcKlasse;
    QWidget* tsAllgemein;
    QWidget* tsElternschaft;
    QWidget* tsKlassenkonferenz;
    QWidget* tsSchuelervertretungen;
    TObjectAwareLabeledEdit* oaeBezeichnung;
    TObjectAwareLabeledIntEdit* oaeJahrgangsstufe;
    TAnzahlPanel* pnlAnzahl;
    QLabel* panMitAbgaengern;
    TObjectAwareLabeledEdit* oaeRaum;
    TObjectAwareCheckBox* oacbGanztagsunterricht;
    TObjectAwareCheckBox* oacbEingangsstufe;
    TObjectAwareCheckBox* oacbIntegrationsklasse;
    TObjectAwareCheckBox* oacbSprachlernklasse;
    TObjectAwareCheckBox* oacbKombiklasse;
    TObjectAwareLabeledComboBoxEx* oacbLehrer1;
    TObjectAwareLabeledComboBoxEx* oacbLehrer2;
    TObjectAwareLabeledComboBoxEx* oacbStandort;
    TObjectAwareVirtualStringTree* vstFachVorgaben;
    TObjectAwareVirtualStringTree* vstKlassenkonferenz;
    QMenu* pmFachVorgaben;
    QAction* miNeueFachvorgabe;
    QAction* miFachvorgabeEntfernen;
    QMenu* pmKlassenkonferenz;
    QAction* miTeilnehmerHinzufuegen;
    QAction* miTeilnehmerEntfernen;

    std::unique_ptr<TFaecherListe> FFaecher;
    std::unique_ptr<TStrukturSortierung> FSortierung;
    TJahrgangsdatenStand fJahrgangsdatenStand;
    bool FWarNeu = false; // the group was new when the running save began
};
