#pragma once
// TAufnahmeForm: admits pupils without a group into an existing or a new group of a school branch, with the
// admission date and origin asked for in TFormAufnahmeDatum. Two pages without tabs: "Auswahl" (the pupils, from
// the application's list of pupils without a group) and "Ziel" (branches of the current and later school years of
// the wizard's own copy of the school years). The main window refreshes its tree afterwards.
#include "base/DateTime.h"
#include "operations/AssistentHilfen.h"
#include "shell/ModalDialog.h"

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TGruppe;
class THerkunft;
class TSchueler;
class TSchulgliederung;
class TSchuljahrListe;
class TZweiListenAuswahl;

class TAufnahmeForm : public TModalDialog {
    Q_OBJECT

public:
    enum TSeite { sAuswahl, sZiel };
    // Asks for the admission date and origin; false when the user cancelled.
    using TDatumFrage = std::function<bool(QWidget*, TDateTime&, THerkunft*&)>;

    explicit TAufnahmeForm(QWidget* owner = nullptr, TAssistentUmgebung umgebung = {});
    ~TAufnahmeForm() override;

    // Admission from the list of pupils without a group; mrOk, mrAbort after a failed run, mrCancel.
    int ShowModal();
    // Admission of one pupil.
    int ShowModal(TSchueler& schueler);
    // The parts of ShowModal before the window runs.
    void Oeffnen();
    void Oeffnen(TSchueler& schueler);

    // The date question (default: TFormAufnahmeDatum with the caption "Geben Sie Aufnahmedatum und Herkunft an:").
    void SetDatumFrage(TDatumFrage frage) { FDatumFrage = std::move(frage); }

    TSeite Seite() const;
    void Weiter();
    void Zurueck();
    // "Aufnehmen": the date question, the checks and the run.
    void Aufnehmen();
    void SetButtons();

    TSchuljahrListe& SchuljahrListe() const { return *FSchuljahrListe; }

private:
    void Aufbauen();
    QWidget* SeiteAuswahl();
    QWidget* SeiteZiel();
    void ZeigeSeite(TSeite seite);
    void EintragHinzu(TSchueler& schueler, bool ziel);
    void ZielBetreten();
    void FuelleZielSchulgliederungen();
    int GetJahrgangsstufeBeiKombi() const;
    void NeueGruppeFreigeben(bool an);
    void FuehreAufnahmeDurch();
    IUserInteraction& Ui();

    TAssistentUmgebung FUmgebung;
    std::unique_ptr<IUserInteraction> FEigeneMeldungen;
    std::unique_ptr<TSchuljahrListe> FSchuljahrListe;
    TDatumFrage FDatumFrage;
    bool FEinSchueler = false;
    TDateTime fAufnahmeDatum;
    THerkunft* fHerkunft = nullptr;

    QStackedWidget* PageControl;
    TZweiListenAuswahl* FAuswahl;
    QPushButton* btnZurueck;
    QPushButton* btnWeiter;
    QPushButton* btnAbbrechen;
    QPushButton* btnAufnehmen;
    TZielListen* FZiel;
    QGroupBox* gbAufnahmeIn;
    QRadioButton* rbNeueGruppe;
    QRadioButton* rbVorhandeneGruppe;
    QGroupBox* gbNeueGruppe;
    QLineEdit* edtNeuerName;
    QLineEdit* edtJahrgangsstufe;
    QCheckBox* cbGanztagsunterricht;
    QCheckBox* cbEingangsstufe;
    QCheckBox* cbIntegrationsklasse;
    QCheckBox* cbSprachlernklasse;
    QCheckBox* cbKombiklasse;
    TKombiStufenAuswahl* pnlKombi;
};

// The launcher of "Aufnahme...": the list of pupils without a group opens the wizard on that list (the wait
// display on while the wizard is built), one of its pupils on that pupil; other objects do nothing (mrNone). The
// result is the wizard's.
int AufnahmeStarten(QWidget* owner, TtiObject* objekt, const TAssistentUmgebung& umgebung);
