/*
 * Lets the user save, reset or close the edits of one catalogue list that an embedded frame holds.
 * SetFrame has to run before the commands can be used, since their handlers take FFrame as set.
 * Buttons and shortcuts end the running in-place edit, call the frame and finish with
 * AktualisiereBefehle, which derives the button states from the list's changed state. Closing
 * through done only ends the edit; settling unsaved changes is left to InhaltAbschliessen.
 */
#include "editing/KatalogEditForm.h"

#include "base/UserInteraction.h"
#include "controls/ObjectAwareListTree.h"
#include "editing/KatalogEditFrame.h"
#include "model/ModelExceptions.h"
#include "model/RechteProvider.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtGui/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TKatalogEditForm::TKatalogEditForm(IUserInteraction* user, QWidget* parent) : TModalDialog(parent), FUser(user) {
    btnSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    btnSpeichern->setObjectName(QStringLiteral("btnSpeichern"));
    btnZuruecksetzen = new QPushButton(QStringLiteral("Zurücksetzen"), this);
    btnZuruecksetzen->setObjectName(QStringLiteral("btnZuruecksetzen"));
    btnClose = AddResultButton(QStringLiteral("Schließen"), QStringLiteral("btnClose"), mrOk);
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them
    // while the user works in the tree.
    for (QPushButton* button : {btnSpeichern, btnZuruecksetzen, btnClose})
        button->setAutoDefault(false);
    // Escape closes with OK: the changes are settled by the list switch, not dropped.
    SetCancelButton(btnClose);
    connect(btnSpeichern, &QPushButton::clicked, this, [this] { SpeichernClick(); });
    connect(btnZuruecksetzen, &QPushButton::clicked, this, [this] { ZuruecksetzenClick(); });

    actSpeichernShortcut = new QAction(this);
    actSpeichernShortcut->setObjectName(QStringLiteral("actSpeichernShortcut"));
    actSpeichernShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSpeichernShortcut->setShortcutContext(Qt::WindowShortcut);
    addAction(actSpeichernShortcut);
    connect(actSpeichernShortcut, &QAction::triggered, this, [this] { SpeichernShortcut(); });
    actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    actRefresh->setShortcutContext(Qt::WindowShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] { Refresh(); });
}

TKatalogEditForm::~TKatalogEditForm() {
    // A dialog freed without its caller's settling drops what is left, asking nothing.
}

IUserInteraction& TKatalogEditForm::User() {
    // The message boxes are built on first use, and only when the caller passed no user. FOwnUser
    // owns them; FUser merely points to whichever is in use.
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    return *FUser;
}

void TKatalogEditForm::SetFrame(TKatalogEditFrame* frame) {
    FFrame = frame;
    FFrame->setObjectName(FFrame->objectName().isEmpty() ? QStringLiteral("frmKatalog") : FFrame->objectName());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FFrame, 1);
    layout->addLayout(ButtonRow({btnSpeichern, btnZuruecksetzen, btnClose}));
    // The tab order: the tree, then the buttons; the frame itself takes no focus.
    FFrame->setFocusPolicy(Qt::NoFocus);
    setTabOrder(&FFrame->Ansicht(), btnSpeichern);
    setTabOrder(btnSpeichern, btnZuruecksetzen);
    setTabOrder(btnZuruecksetzen, btnClose);
    SetInitialFocus(&FFrame->Ansicht());
    // Two sources are needed: new, deleted and reset entries arrive through InhaltGeaendert, while
    // an edited cell shows up as dataChanged of the tree's model.
    connect(FFrame, &TKatalogEditFrame::InhaltGeaendert, this, [this] { AktualisiereBefehle(); });
    connect(&FFrame->Tree().Model(), &QAbstractItemModel::dataChanged, this, [this] { AktualisiereBefehle(); });
    AktualisiereBefehle();
}

void TKatalogEditForm::AktualisiereBefehle() {
    // Without a frame there is no changed state to read, so the buttons stay as they are until
    // SetFrame calls this again.
    if (!FFrame)
        return;
    const bool geaendert = FFrame->IstGeaendert();
    const IRechteProvider* rechte = RechteProvider();
    // With no rights provider "Speichern" stays disabled even for a changed list, whereas
    // "Zurücksetzen" needs no right here.
    btnSpeichern->setEnabled(geaendert && rechte && rechte->HatRecht(3));
    btnZuruecksetzen->setEnabled(geaendert);
}

void TKatalogEditForm::SetBefehleMitRecht() {
    FBefehleMitRecht = true;
    for (QObject* befehl :
         std::initializer_list<QObject*>{btnSpeichern, btnZuruecksetzen, actSpeichernShortcut, actRefresh})
        befehl->setProperty("Tag", 3);
}

void TKatalogEditForm::showEvent(QShowEvent* event) {
    TModalDialog::showEvent(event);
    // Takes effect only if the member called SetBefehleMitRecht; setting the Tag alone hides
    // nothing.
    if (FBefehleMitRecht && !RechtErlaubt(RechteProvider(), 3)) {
        btnSpeichern->setVisible(false);
        btnZuruecksetzen->setVisible(false);
        actSpeichernShortcut->setEnabled(false);
        actRefresh->setEnabled(false);
    }
    AktualisiereBefehle();
}

void TKatalogEditForm::FokusAufSchliessen() {
    btnClose->setFocus();
    FFrame->EditEnde();
}

void TKatalogEditForm::SpeichernClick() {
    // The edit ends before the save so that the value just typed is part of what gets written.
    FFrame->EditEnde();
    // Only the concurrency conflict is turned into a warning; other exceptions leave the method,
    // and the button states are then not refreshed.
    try {
        FFrame->Speichern();
    } catch (const EConcurrentDataModification& e) {
        User().Warn(QString(), e.Message());
    }
    AktualisiereBefehle();
}

void TKatalogEditForm::ZuruecksetzenClick() {
    // The focus moves before the edit ends. A member that returns false here leaves it where the
    // click put it.
    if (ZuruecksetzenFokusAufButton())
        btnZuruecksetzen->setFocus();
    FFrame->EditEnde();
    FFrame->Zuruecksetzen();
    AktualisiereBefehle();
}

// AktualisiereBefehle switches only the buttons, not this action, so Ctrl+S has to test the
// changed state and the right itself.
void TKatalogEditForm::SpeichernShortcut() {
    FokusAufSchliessen();
    const IRechteProvider* rechte = RechteProvider();
    // A conflict reaches the program's error handling here, unlike "Speichern".
    if (FFrame->IstGeaendert() && rechte && rechte->HatRecht(3))
        FFrame->Speichern();
    if (SpeichernShortcutFokusZurueck())
        FFrame->Ansicht().setFocus();
    AktualisiereBefehle();
}

void TKatalogEditForm::Refresh() {
    FokusAufSchliessen();
    // F5 on an unchanged list does nothing beyond ending the edit: the tree is not rebuilt.
    if (FFrame->IstGeaendert())
        FFrame->Zuruecksetzen();
    AktualisiereBefehle();
}

void TKatalogEditForm::done(int result) {
    // A running in-place edit is ended and stored before the dialog goes.
    if (FFrame) {
        // An error while ending the edit is swallowed, because otherwise the base class's done
        // would not be reached and the dialog would stay open.
        btnClose->setFocus();
        try {
            FFrame->EditEnde();
        } catch (...) {
        }
    }
    TModalDialog::done(result);
}

void TKatalogEditForm::InhaltAbschliessen() {
    if (!FFrame)
        return;
    try {
        // Passing null runs the frame's list switch: a changed list is saved or reset first, and
        // then the frame holds no list.
        FFrame->SetContent(nullptr);
    } catch (...) {
        // A closing dialog's failed save or reset is dropped; the list keeps what it holds.
    }
}
