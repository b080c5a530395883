#pragma once
// TVersetzungsForm: carries pupils from their current year record into a target group (promotion, non-promotion,
// repetition, change of group or branch) or lets them leave the school. Four pages without tabs: the pupil choice,
// "Optionen", "Ziel" and "nächste Schule". The wizard never works on the main window's objects: it reads its own
// copy of the school years, finds the source group there by identifier, changes that copy and saves it in one
// transaction, together with the pupils it changed, so a failed run writes nothing. The main window refreshes its
// tree afterwards.
#include "base/DateTime.h"
#include "operations/AssistentHilfen.h"
#include "operations/VersetzungsRegeln.h"
#include "opf/Oid.h"
#include "shell/ModalDialog.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TDateEdit;
class TGruppe;
class TJahrgangsdaten;
class TSchulgliederung;
class TSchuljahrListe;
class TSortedComboBox;
class TZweiListenAuswahl;

class TVersetzungsForm : public TModalDialog {
    Q_OBJECT

public:
    // The pages, in the order of the page control.
    enum TSeite { sSchueler, sOptionen, sZiel, sNaechsteSchule };

    explicit TVersetzungsForm(QWidget* owner = nullptr, TAssistentUmgebung umgebung = {});
    ~TVersetzungsForm() override;

    // Group mode: the pupils of the group (not changed: the wizard works on its own copy). mrOk after a run,
    // mrAbort after a failed one (whose exception then passes on), mrCancel.
    int ShowModal(TGruppe& gruppe);
    // One-pupil mode for a record of status normal.
    int ShowModal(TJahrgangsdaten& jahrgangsdaten);
    // The parts of ShowModal before the window runs; the three "nicht gefunden" exceptions come from here.
    void Oeffnen(TGruppe& gruppe);
    void Oeffnen(TJahrgangsdaten& jahrgangsdaten);

    TSeite Seite() const;
    void Weiter();
    void Zurueck();
    // "Wechseln": the checks of the run and the run.
    void Wechseln();
    // Enables the navigation buttons for the page.
    void SetButtons();
    // "Prüfen" (display only) and the check at the start of a run: 0 no conflict, 1 conflicts shown, 2 the run
    // cancelled on the list, 3 the run confirmed on it. Nothing happens (0) while no kind is chosen.
    int PruefeSchullaufbahn(int art, bool nurAnzeige);

    // The wizard's own school years and its source group there.
    TSchuljahrListe& SchuljahrListe() const { return *FSchuljahrListe; }
    TGruppe* Gruppe() const { return FGruppe; }

private:
    void Aufbauen();
    QWidget* SeiteSchueler();
    QWidget* SeiteOptionen();
    QWidget* SeiteZiel();
    QWidget* SeiteNaechsteSchule();
    void ZeigeSeite(TSeite seite);
    // Finds school year, branch and group of the wizard's copy (reading what is unread).
    TGruppe& FindeGruppe(const TOID& schuljahrId, const TOID& gliederungId, const TOID& gruppeId);
    void AbschlussZeigen(int jahrgangsstufe);
    void EintragHinzu(TJahrgangsdaten& jgd, bool ziel);
    int GewaehlteArt() const;
    void ArtGewaehlt();
    void ZielBetreten();
    void FuelleSchulgliederungen();
    int GetJahrgangsstufeBeiKombi() const;
    void NeueGruppeFreigeben(bool an);
    void FuelleNachSchulformen();
    void NachschuleGeaendert(const QString& text);
    void EinstellungenMerken();
    void EinstellungenWiederherstellen();
    void Warnung(const QString& text);
    // The date the run takes for the kind is a valid one; else its refusal, on its page.
    bool DatumGueltig(int art);
    // The run and the parts of it.
    void FuehreGruppenwechselDurch();
    void Durchfuehren(int art);
    void Speichern(const QList<TtiObject*>& schueler);
    TSqlConnectionParams Params() const;
    IUserInteraction& Ui();

    TAssistentUmgebung FUmgebung;
    std::unique_ptr<IUserInteraction> FEigeneMeldungen;
    std::unique_ptr<TSchuljahrListe> FSchuljahrListe;
    TGruppe* FGruppe = nullptr;
    bool FEinSchueler = false;

    QStackedWidget* PageControl;
    TZweiListenAuswahl* FAuswahl;
    QPushButton* btnZurueck;
    QPushButton* btnWeiter;
    QPushButton* btnAbbrechen;
    QPushButton* btnWechseln;
    // Optionen
    TSortedComboBox* cbUebergangsArt;
    QLabel* lblWechselDatum;
    TDateEdit* dtpWechselDatum;
    QCheckBox* cbSchuelerfunktionen;
    QCheckBox* cbKurse;
    QCheckBox* cbFachbelegungen;
    QCheckBox* cbVerantwortliche;
    QCheckBox* cbGremienBelassen;
    QLabel* lblAbschluss;
    QLabel* lblAbschlussHinweis;
    TSortedComboBox* cbAbschluss;
    QPushButton* btnPruefenOptionen;
    // Ziel
    QGroupBox* gbWechselnIn;
    QCheckBox* cbHoehereSchuljahre;
    QCheckBox* cbAktuellesSchuljahr;
    TZielListen* FZiel;
    QRadioButton* rbNeueGruppe;
    QRadioButton* rbVorhandeneGruppe;
    QGroupBox* gbNeueGruppe;
    QLineEdit* edtNeuerName;
    QLineEdit* edtJahrgangsstufe;
    QCheckBox* cbFaechervorgaben;
    QCheckBox* cbLehrkraft;
    QCheckBox* cbGanztagsunterricht;
    QCheckBox* cbEingangsstufe;
    QCheckBox* cbIntegrationsklasse;
    QCheckBox* cbSprachlernklasse;
    QCheckBox* cbKombiklasse;
    TKombiStufenAuswahl* pnlKombi;
    // nächste Schule
    TSortedComboBox* cbNachschule;
    TSortedComboBox* cbNachSchulform;
    TDateEdit* dtpAbgangsdatum;
    QCheckBox* cbWerteEintragen;
    QPushButton* btnPruefenAbgang;
};

// The launcher of "Gruppenwechsel...": a group opens the wizard on its pupils, a year record of status normal on
// that pupil; any other record gets the message that the pupil has changed group already (mrCancel). Other
// objects do nothing (mrNone). The result is the wizard's.
int GruppenwechselStarten(QWidget* owner, TtiObject* objekt, const TAssistentUmgebung& umgebung);
