#pragma once
// TSchulgliederungKopierenForm ("Kopie von Schulgliederung"): copies a school branch with its courses and the
// teachers' memberships in the subject conferences, the overall conference and the school board into another
// school year, or adds them to the branch of the same school form there. It works on the application's school
// years; the main window rebuilds its tree and the application data afterwards whatever the result.
#include "model/Schulgliederung.h"
#include "shell/ModalDialog.h"

class IUserInteraction;
class QCheckBox;
class QComboBox;
class TSchuljahrListe;

class TSchulgliederungKopierenForm : public TModalDialog {
    Q_OBJECT

public:
    // `ui` (outlives the dialog; nullptr: message boxes over the dialog) hears the questions and messages; the
    // years come from `jahre` (nullptr: the application's school years).
    explicit TSchulgliederungKopierenForm(QWidget* owner = nullptr, IUserInteraction* ui = nullptr,
                                          TSchuljahrListe* jahre = nullptr);
    ~TSchulgliederungKopierenForm() override;

    // mrOk after a copy, mrCancel for "Abbrechen".
    int ShowModal(TSchulgliederung& ASchulgliederung);
    // What ShowModal does before the dialog runs.
    void Oeffnen(TSchulgliederung& ASchulgliederung);

    // The options of the four boxes; skoElternschaften is never among them.
    TSchulgliederungKopieOptionen Optionen() const;
    // "Ok".
    void Kopieren();

private:
    IUserInteraction& Ui();

    std::unique_ptr<IUserInteraction> FEigeneMeldungen;
    IUserInteraction* FUi;
    TSchuljahrListe* FJahre;
    TSchulgliederung* FSchulgliederung = nullptr;
    QComboBox* cbSchuljahr;
    QCheckBox* cbKurse;
    QCheckBox* cbFachkonferenz;
    QCheckBox* cbGesamtkonferenz;
    QCheckBox* cbSchulvorstand;
};
