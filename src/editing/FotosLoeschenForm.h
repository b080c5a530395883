#pragma once
// TfoFotosLoeschen ("Fotos löschen"): deletes the stored photos of a chosen group of persons in one step, after a
// warning, and reports what it deleted in its memo. The radio buttons carry their Tags; each group's checked and
// enabled button gives the option at that position, so a checked button that is disabled counts 0 (pupils).
#include "model/HelperFotos.h"
#include "shell/ModalDialog.h"

#include <functional>

class IUserInteraction;
class QAction;
class QButtonGroup;
class QPlainTextEdit;
class QRadioButton;

class TfoFotosLoeschen : public TModalDialog {
    Q_OBJECT

public:
    // `ui` shows the deletion's failure (null: message boxes).
    explicit TfoFotosLoeschen(QWidget* mainForm = nullptr, IUserInteraction* ui = nullptr);
    ~TfoFotosLoeschen() override;

    // The main window's command "Fotos löschen...": the dialog, then the refresh when photos were deleted.
    static int Execute(QWidget* mainForm);

    int AnzahlFotosGeloescht() const { return fAnzahlFotosGeloescht; }
    TFotosLoeschenOptionen FotoLoeschenOptionen() const;
    // The filter button's caption and enabled state.
    void FilterAktualisieren();
    // "Löschen".
    void Loeschen();

    // The warning before the deletion (default: TZusatzWarnungForm::ZeigeZusatzWarnung) and the deletion itself
    // (default: FotosLoeschen with the application's filter).
    void SetZusatzWarnung(std::function<int(const QString&, const QString&)> warnung) { FWarnung = std::move(warnung); }
    void SetLoeschung(std::function<int(TFotosLoeschenOptionen, QStringList&, IUserInteraction&)> loeschung) {
        FLoeschung = std::move(loeschung);
    }

private:
    QRadioButton* Radio(const QString& caption, const char* name, int tag, QWidget* parent, QButtonGroup* gruppe);

    std::unique_ptr<IUserInteraction> FOwnUi;
    IUserInteraction* FUi;
    std::function<int(const QString&, const QString&)> FWarnung;
    std::function<int(TFotosLoeschenOptionen, QStringList&, IUserInteraction&)> FLoeschung;
    int fAnzahlFotosGeloescht = 0;

    QButtonGroup* FPersonen;
    QButtonGroup* FBedingung;
    QRadioButton* rbSchueler;
    QRadioButton* rbLehrer;
    QRadioButton* rbAllePersonen;
    QRadioButton* rbAbgaenger;
    QRadioButton* rbFilter;
    QRadioButton* rbAlle;
    QAction* acFilter;
    QPlainTextEdit* mmBericht;
};
