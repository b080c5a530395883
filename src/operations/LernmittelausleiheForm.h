#pragma once
// TfoLernmittelausleihe: clears, dates or marks as paid the textbook loans of many current year records at once, in
// a group or a school branch of the navigation tree, or, from the main menu, in every active record the
// application filter selects. The main window refreshes its tree when AnzahlUpdated is above 0.
#include "model/DirectConnection.h"
#include "model/HelperLernmittel.h"
#include "shell/ModalDialog.h"

#include <functional>
#include <memory>

class QPlainTextEdit;
class QRadioButton;
class TDateEdit;
class TFilter;
class TtiObject;

class TfoLernmittelausleihe : public TModalDialog {
    Q_OBJECT

public:
    // The actions in the order of the group "Aktion".
    enum TAktion { aLoeschen = 0, aDatum = 1, aBezahlt = 2 };

    // With message boxes, the application filter and the options' database login.
    explicit TfoLernmittelausleihe(QWidget* owner = nullptr);
    // Questions to `ui` (outlives the dialog), records through `filter` (nullptr: the application filter), on the
    // login `params` gives at each run.
    TfoLernmittelausleihe(QWidget* owner, IUserInteraction& ui, const TFilter* filter,
                          std::function<TSqlConnectionParams()> params);
    ~TfoLernmittelausleihe() override;

    // `object`: none, a TSchulgliederung or a TGruppe. Sets the scope, puts it into the caption and shows the
    // dialog; mrOk when a run changed records.
    int ShowModal(TtiObject* object = nullptr);
    // The scope part of ShowModal.
    void SetzeBereich(TtiObject* object);

    TLernmittelGlobalOptionen LernmittelOptionen() const { return FOptionen; }
    int ObjektId() const { return FId; }
    int AnzahlUpdated() const { return FAnzahlUpdated; }

    // "Ausführen" and "Schließen".
    void Ausfuehren();
    void Schliessen();

    // The question before "Löschen" or the paid action in `bereich` (fgoAlle, fgoFilter, fgoGruppe,
    // fgoSchulgliederung); empty for the date.
    static QString Bestaetigung(TAktion aktion, TLernmittelGlobalOption bereich);

    // Escape and the window's close box end the dialog as "Schließen" does.
    void reject() override;

private:
    void Aufbauen();
    TLernmittelGlobalOption Bereich() const;
    TAktion GewaehlteAktion() const;
    void Protokoll(const QString& zeile);

    std::unique_ptr<IUserInteraction> FEigeneMeldungen;
    IUserInteraction* FUi;
    const TFilter* FFilter;
    std::function<TSqlConnectionParams()> FParams;
    TLernmittelGlobalOptionen FOptionen{fgoAlle};
    int FId = -1;
    int FAnzahlUpdated = 0;
    QRadioButton* FAktionen[3];
    TDateEdit* dtpDatum;
    QPlainTextEdit* memoLog;
};
