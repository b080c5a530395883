#pragma once
// TJGDLernmittelUndFoerderungEditFrame: the lending and support data of a current year record in a group, with the
// pupil's state of the education and participation benefit ("BUT", written to the pupil, not to the record), and
// four global lending actions on all pupils under the record filter ("Aktionen..." and the lending date's context
// menu). The pupil frame shows it in year-record mode, answers its veto before a global action and renews its
// support label when the support kind changes.
#include "base/DateTime.h"
#include "editing/JGDLernmittelFrameBasis.h"
#include "model/ModelTypes.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class TAktiveJahrgangsdaten;
class TDateEdit;
class TSchueler;

class TJGDLernmittelUndFoerderungEditFrame : public TJGDLernmittelFrameBasis {
    Q_OBJECT

public:
    explicit TJGDLernmittelUndFoerderungEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);

    // A TAktiveJahrgangsdaten or none; another class raises EInvalidCast.
    void SetContent(TtiObject* value);
    void SetJahrgangsdaten(TAktiveJahrgangsdaten* value);

    // The check after a change of the BUT state (`aktiviert`: "BUT gültig bis" was chosen) or of its date.
    void CheckBUT(bool aktiviert, bool datumGeaendert);
    // The clock of the BUT check; the current moment unless a test sets it.
    std::function<TDateTime()> Jetzt;

    // The four global actions, as their menu entries run them.
    void Loeschen();
    void DatumUebertragen();
    void BezahltUebertragen();
    void ZahlartUebertragen();
    // The enabled states of "Aktionen..." and the four actions.
    void AktionenAktualisieren();

Q_SIGNALS:
    void OnFoerderungChanged(TJGDLernmittelUndFoerderungEditFrame* sender);
    // Asked before a global action changes data; `allowed` comes in false. Without a receiver the action goes on.
    void OnBeforeGlobaleLernmittelAusleiheChanged(TJGDLernmittelUndFoerderungEditFrame* sender, bool* allowed);

protected:
    bool SpeichertOhneFrage() const override;
    bool LernmittelMoeglich() const override;
    void NachAnzeigen() override;
    void NachSpeichern(bool warNeu) override;
    void UpdateLehrmittelausleihe() override;
    std::vector<std::pair<TDateEdit*, QString>> DatumsFelder() const override;

private:
    void UpdateBUT();
    void ButGewaehlt(int index);
    void ButDatumVerlassen();
    // The steps every global action runs around its own preface and bulk operation.
    void GlobaleAktion(const std::function<bool()>& vorwort, const std::function<void()>& massenaenderung);
    bool Frage(const QString& caption, const QString& text);
    void DatumUebernehmen();
    TSchueler* Schueler() const;

    QLabel* labBUT;
    QComboBox* cbBut;
    QLabel* labBUTDatum;
    TDateEdit* dtLehrmittelBUTDatum;
    QToolButton* btGlobal;
    QMenu* pmAusleihdatum;
    QAction* actGlobal;
    QAction* acLoeschen;
    QAction* acErsetzen;
    QAction* actBezahlt;
    QAction* actZahlartSetzen;

    TLehrmittelBUT FStartBut = lmBUTUnbekannt;
    bool FBUTBisAktiviert = false;
    bool FButAnzeige = false;
};
