/*
 * Wraps the guardian frame in a modal window and decides whether the edits stay. The setters and
 * getters pass through to the frame, which holds the guardian. The OK button, the frame's OK
 * action and Ctrl+S meet in btnOkClick, which checks the right and the data; FbInOK carries its
 * verdict to done(), which resets the frame and turns the result into mrCancel when the flag is
 * not set. Callers set the guardian first, then the group, then the tab, since each step depends
 * on the one before.
 */
#include "editing/VerantwortlicherEditForm.h"

#include "base/UserInteraction.h"
#include "editing/VerantwortlicherEditFrame.h"
#include "model/RechteProvider.h"
#include "model/Verantwortlicher.h"
#include "opf/ObjectErrors.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TVerantwortlicherEditForm::TVerantwortlicherEditForm(QWidget* owner, IUserInteraction* user)
    : TModalDialog(owner), FUser(user) {
    setObjectName(QStringLiteral("VerantwortlicherEditForm"));
    setWindowTitle(QStringLiteral("Verantwortlichen bearbeiten"));
    resize(472, 394);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FFrame = new TVerantwortlicherEditFrame(user, this);
    FFrame->hide();
    layout->addWidget(FFrame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setProperty("Tag", 3);
    btnOk->setDefault(true);
    btnOk->setToolTip(QStringLiteral("<Strg>+S"));
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    btnAbbrechen->setProperty("Tag", 4);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAbbrechen);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TVerantwortlicherEditForm::btnOkClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] {
        FbInOK = false;
        reject();
    });
    connect(FFrame->VerantwortlicherOK, &QAction::triggered, this, &TVerantwortlicherEditForm::btnOkClick);
    // Ctrl+S clicks OK, also while it is hidden.
    auto* speichern = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(speichern, &QShortcut::activated, this, &TVerantwortlicherEditForm::btnOkClick);

    SetzeRecht(*btnOk);
    SetzeRecht(*btnAbbrechen);
    // Without right 3 the OK button disappears, but the QShortcut above stays active, so Ctrl+S
    // still reaches btnOkClick and that method has to check the right again.
    if (!RechtErlaubt(RechteProvider(), 3)) {
        setWindowTitle(QStringLiteral("Verantwortlichen anzeigen"));
        FFrame->VerantwortlicherOK->setShortcut(QKeySequence());
        btnOk->hide();
    }
}

TVerantwortlicherEditForm::~TVerantwortlicherEditForm() = default;

IUserInteraction& TVerantwortlicherEditForm::User() {
    // FUser comes from the caller, who keeps owning it; only the fallback made here belongs to the
    // form, through FOwnUser. It is made at the first message, and later calls reuse it.
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    return *FUser;
}

TVerantwortlicher* TVerantwortlicherEditForm::Verantwortlicher() const {
    return FFrame->Verantwortlicher();
}

void TVerantwortlicherEditForm::SetVerantwortlicher(TVerantwortlicher* value) {
    FFrame->SetVerantwortlicher(value);
    FFrame->show();
}

TGruppe* TVerantwortlicherEditForm::Gruppe() const {
    return FFrame->Gruppe();
}

void TVerantwortlicherEditForm::SetGruppe(TGruppe* value) {
    FFrame->SetGruppe(value);
}

int TVerantwortlicherEditForm::TabIndex() const {
    return FFrame->Seiten().currentIndex();
}

void TVerantwortlicherEditForm::SetTabIndex(int value) {
    // A hidden tab is not selected and the current one stays. Tab 1 becomes visible only when
    // SetGruppe gets a group while a guardian is set, so SetTabIndex(1) before that does nothing.
    if (FFrame->Seiten().isTabVisible(value))
        FFrame->Seiten().setCurrentIndex(value);
}

void TVerantwortlicherEditForm::btnOkClick() {
    if (!RechtErlaubt(RechteProvider(), 3)) {
        FFrame->Zuruecksetzen();
        FbInOK = false;
        done(mrCancel);
        return;
    }
    // The control being edited writes its value when it loses the focus.
    if (btnOk->isEnabled() && btnOk->isVisible())
        btnOk->setFocus();
    TVerantwortlicher* verantwortlicher = Verantwortlicher();
    if (!verantwortlicher)
        return;
    TtiObjectErrors errors;
    // Invalid data keeps the dialog open with the edits in place, so the user can correct them or
    // cancel.
    if (!verantwortlicher->IsValid(errors)) {
        User().Error(QString(),
                     QStringLiteral("Die Daten des Verantwortlichen sind nicht korrekt.\r\n") + errors.Text());
        return;
    }
    // Must be set before done(), which would otherwise reset the frame and turn mrOk into
    // mrCancel.
    FbInOK = true;
    FSave = true;
    done(mrOk);
}

void TVerantwortlicherEditForm::done(int result) {
    // Whatever closes the dialog without OK leaves the guardian as it came.
    if (!FbInOK) {
        FFrame->Zuruecksetzen();
        result = mrCancel;
    }
    TModalDialog::done(result);
}

void TVerantwortlicherEditForm::keyPressEvent(QKeyEvent* event) {
    // While Abbrechen is disabled, Escape must not close the dialog either; QDialog would reject
    // on that key.
    if (event->key() == Qt::Key_Escape && !btnAbbrechen->isEnabled()) {
        event->accept();
        return;
    }
    TModalDialog::keyPressEvent(event);
}
