/*
 * Wraps the user table in a modal dialog and keeps its commands in step with the table's state.
 * Anzeigen checks the right, gives the list to the frame, runs the dialog and takes the list away
 * again, which is when the frame may put its save question. In between, the frame signals its
 * changes and BefehleAktualisieren works out anew what is enabled. The buttons go through actions,
 * while the two keys have handlers of their own that first end an open cell edit.
 */
#include "shell/BenutzerEditForm.h"

#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/BenutzerListe.h"
#include "model/ModelExceptions.h"
#include "shell/BenutzerEditFrame.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

TBenutzerEditForm::TBenutzerEditForm(QWidget* owner, IUserInteraction* ui) : TModalDialog(owner) {
    setObjectName("BenutzerEditForm");
    setWindowTitle(QStringLiteral("Benutzer"));
    resize(572, 438);
    auto* layout = new QVBoxLayout(this);
    FFrame = new TBenutzerEditFrame(this, ui);
    layout->addWidget(FFrame, 1);

    actSpeichern = new QAction(QStringLiteral("Speichern"), this);
    actSpeichern->setObjectName("actSpeichern");
    actZuruecksetzen = new QAction(QStringLiteral("Zurücksetzen"), this);
    actZuruecksetzen->setObjectName("actZuruecksetzen");
    actSpeichernShortcut = new QAction(this);
    actSpeichernShortcut->setObjectName("actSpeichernShortcut");
    actSpeichernShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actRefresh = new QAction(this);
    actRefresh->setObjectName("actRefresh");
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // A shortcut works only when its action belongs to a widget; these two appear in no menu and
    // on no button.
    addAction(actSpeichernShortcut);
    addAction(actRefresh);

    btnSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    btnSpeichern->setObjectName("btnSpeichern");
    btnZuruecksetzen = new QPushButton(QStringLiteral("Zurücksetzen"), this);
    btnZuruecksetzen->setObjectName("btnZuruecksetzen");
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    btnSchliessen->setObjectName("btnSchliessen");
    // Otherwise Enter, which finishes a cell edit in the table, could also press one of the
    // buttons.
    for (QPushButton* button : {btnSpeichern, btnZuruecksetzen, btnSchliessen})
        button->setAutoDefault(false);
    SetCancelButton(btnSchliessen);
    layout->addLayout(ButtonRow({btnSpeichern, btnZuruecksetzen, btnSchliessen}));

    connect(actSpeichern, &QAction::triggered, this, &TBenutzerEditForm::SpeichernAusfuehren);
    connect(actZuruecksetzen, &QAction::triggered, this, [this] { FFrame->Zuruecksetzen(); });
    connect(actSpeichernShortcut, &QAction::triggered, this, &TBenutzerEditForm::SpeichernTaste);
    connect(actRefresh, &QAction::triggered, this, &TBenutzerEditForm::AktualisierenTaste);
    // The buttons only trigger the actions, and a disabled action does not run, so the conditions
    // are decided in one place.
    connect(btnSpeichern, &QPushButton::clicked, actSpeichern, &QAction::trigger);
    connect(btnZuruecksetzen, &QPushButton::clicked, actZuruecksetzen, &QAction::trigger);
    connect(btnSchliessen, &QPushButton::clicked, this, &TBenutzerEditForm::reject);
    connect(FFrame, &TBenutzerEditFrame::Geaendert, this, &TBenutzerEditForm::BefehleAktualisieren);
    SetInitialFocus(FFrame->Grid());
    BefehleAktualisieren();
}

TBenutzerEditForm::~TBenutzerEditForm() = default;

// Saving needs changes, agreeing passwords in the focused row and right 3; resetting needs only
// changes.
void TBenutzerEditForm::BefehleAktualisieren() {
    const bool geaendert = FFrame->IstGeaendert();
    actSpeichern->setEnabled(geaendert && FFrame->SpeichernErlaubt() && AppData().HatRecht(3));
    actZuruecksetzen->setEnabled(geaendert);
    btnSpeichern->setEnabled(actSpeichern->isEnabled());
    btnZuruecksetzen->setEnabled(actZuruecksetzen->isEnabled());
}

void TBenutzerEditForm::SpeichernAusfuehren() {
    // The states are worked out afresh first, since a direct call does not pass through the
    // action's own enabled check.
    BefehleAktualisieren();
    if (!actSpeichern->isEnabled())
        return;
    try {
        FFrame->Speichern();
    } catch (const EConcurrentDataModification& e) {
        FFrame->UserInteraction().Warn(QString(), e.Message());
    }
    BefehleAktualisieren();
}

// Unlike the button, Ctrl+S does not ask SpeichernErlaubt. With differing passwords it still
// reaches Speichern, which shows the warning and saves nothing.
void TBenutzerEditForm::SpeichernTaste() {
    // The focus on "Schließen" ends a cell edit first.
    btnSchliessen->setFocus();
    if (FFrame->IstGeaendert() && AppData().HatRecht(3)) {
        try {
            FFrame->Speichern();
        } catch (const EConcurrentDataModification& e) {
            FFrame->UserInteraction().Warn(QString(), e.Message());
        }
    }
    FFrame->Grid()->setFocus();
    BefehleAktualisieren();
}

void TBenutzerEditForm::AktualisierenTaste() {
    btnSchliessen->setFocus();
    if (FFrame->IstGeaendert())
        FFrame->Zuruecksetzen();
    BefehleAktualisieren();
}

// SpeichernErlaubt is false only when the focused row's passwords differ; ZeileVerlassen then
// shows the warning and the dialog stays open.
void TBenutzerEditForm::reject() {
    if (FFrame->SpeichernErlaubt())
        TModalDialog::reject();
    else
        FFrame->ZeileVerlassen();
}

void TBenutzerEditForm::Anzeigen(tBenutzerListe* liste, const QString& caption, int breite, int hilfeKontext,
                                 IUserInteraction* ui) {
    if (!AppData().HatRecht(2)) {
        TMessageBoxUserInteraction boxen;
        (ui ? *ui : static_cast<IUserInteraction&>(boxen))
            .Error(QString(), QStringLiteral("Sie haben keine Berechtigung Benutzerdaten zu ändern!"));
        return;
    }
    TBenutzerEditForm dialog(nullptr, ui);
    // With -1 the width set in the constructor stays.
    if (breite != -1)
        dialog.resize(breite, dialog.height());
    dialog.setWindowTitle(caption);
    dialog.setProperty("HelpContext", hilfeKontext);
    dialog.FFrame->SetBenutzerListe(liste);
    dialog.BefehleAktualisieren();
    dialog.exec();
    // The list is released while the dialog object still exists, so that the frame can put its
    // save question and undo what is not saved in the caller's list.
    try {
        dialog.FFrame->SetBenutzerListe(nullptr);
    } catch (...) {
        // The last save question's errors are dropped, as the dialog goes.
    }
}

void TBenutzerEditForm::BenutzerBearbeiten() {
    Anzeigen(AppData().Benutzerliste(), QStringLiteral("Benutzer bearbeiten"), -1, 32);
}
