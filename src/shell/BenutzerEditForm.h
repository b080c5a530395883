#pragma once
// TBenutzerEditForm ("Benutzer"): the dialog around the program-user accounts frame with "Speichern",
// "Zurücksetzen" and "Schließen", Ctrl+S and F5. The Edit menu's "Benutzer bearbeiten..." opens it through
// BenutzerBearbeiten; the main window then ends the program when the own account was changed.
#include "shell/ModalDialog.h"

class IUserInteraction;
class QAction;
class QPushButton;
class TBenutzerEditFrame;
class tBenutzerListe;

class TBenutzerEditForm : public TModalDialog {
    Q_OBJECT

public:
    explicit TBenutzerEditForm(QWidget* owner = nullptr, IUserInteraction* ui = nullptr);
    ~TBenutzerEditForm() override;

    // Without right 2 the error "Sie haben keine Berechtigung Benutzerdaten zu ändern!"; otherwise the dialog on
    // `liste` with the caption, the width (unless -1) and the help context, shown modally. When it is released
    // with unsaved changes, the frame asks its save question; errors of that last save are dropped.
    static void Anzeigen(tBenutzerListe* liste, const QString& caption, int breite, int hilfeKontext,
                         IUserInteraction* ui = nullptr);
    // The Edit menu's command after it read the user list anew: the application's list, "Benutzer bearbeiten".
    static void BenutzerBearbeiten();

    TBenutzerEditFrame& Frame() const { return *FFrame; }
    // The enabled states of the commands after a change.
    void BefehleAktualisieren();
    void SpeichernAusfuehren();
    void SpeichernTaste();
    void AktualisierenTaste();

    // "Schließen" and Escape: closes only when the focused row's passwords agree.
    void reject() override;

private:
    TBenutzerEditFrame* FFrame;
    QAction* actSpeichern;
    QAction* actZuruecksetzen;
    QAction* actSpeichernShortcut;
    QAction* actRefresh;
    QPushButton* btnSpeichern;
    QPushButton* btnZuruecksetzen;
    QPushButton* btnSchliessen;
};
