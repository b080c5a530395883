/*
 * Hosts the detail frame and carries it through showing, leaving, saving and discarding. FFrame
 * owns the widget while FView points into the same object, so both are set and cleared together.
 * ShowDetailView settles the old content, places the new frame and sets the content before it
 * records the nodes. Leaving goes through CheckDetailViewModified2, which decides between discard
 * and save, and on a yes joins the Save command in SpeichereDetailView, where one flag keeps saves
 * from overlapping.
 */
#include "shell/DetailViewHost.h"

#include "base/Exception.h"
#include "base/Log.h"
#include "base/UserInteraction.h"
#include "model/ModelExceptions.h"
#include "model/Schueler.h"
#include "opf/Object.h"
#include "shell/DetailEdit.h"
#include "shell/DetailModifiedHandling.h"
#include "shell/ModalDialog.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace {

constexpr int cSchreibrecht = 3;

// Clears the flag at the end of the scope, also after an exception.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }

private:
    bool& FFlag;
};

} // namespace

TDetailViewHost::TDetailViewHost(QWidget& clientPanel, IDetailViewHostUmgebung& umgebung, IMainView* mainView)
    : FClientPanel(clientPanel), FUmgebung(umgebung), FMainView(mainView) {
    // Platzieren uses the panel's layout untested, so one must exist from here on; a layout the
    // panel already has is kept.
    if (!FClientPanel.layout()) {
        auto* layout = new QVBoxLayout(&FClientPanel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
}

TDetailViewHost::~TDetailViewHost() {
    // The close of the window settled the content already (cdvExit); nothing is asked at destruction.
    FView = nullptr;
    FFrame.reset();
}

void TDetailViewHost::KnotenVergessen() {
    FCurrentNode = nullptr;
    FCurrentParentNode = nullptr;
}

// Null without a frame and for a frame that does not implement the interface, so callers test the
// result.
IDetailModifiedHandling* TDetailViewHost::Modified() const {
    return dynamic_cast<IDetailModifiedHandling*>(FFrame.get());
}

void TDetailViewHost::Platzieren(QWidget* frame) {
    FFrame.reset(frame);
    FView = dynamic_cast<IDetailView*>(frame);
    if (!frame)
        return;
    // As a child of the panel the frame would also be deleted by the panel's destructor, while
    // FFrame still owns it; the host must therefore be destroyed before the panel.
    frame->setParent(&FClientPanel);
    FClientPanel.layout()->addWidget(frame);
    // The frame's own controls take part in tab navigation, the frame itself does not.
    frame->setFocusPolicy(Qt::NoFocus);
    frame->show();
}

void TDetailViewHost::ShowDetailView(TtiObject* content, QWidget* frame, TObjectTreeNode* node,
                                     TObjectTreeNode* parentNode) {
    FUmgebung.SetClientCaption(QString(), nullptr);
    if (frame && frame == FFrame.get()) {
        if (FView && FView->GetContent())
            FView->SetContent(nullptr);
    } else {
        // The old frame settles its content while it is whole; its destructor would only drop it.
        if (FView && FView->GetContent())
            FView->SetContent(nullptr);
        // FView goes first, so that it does not point to a dying frame while the frame's
        // destructor runs.
        FView = nullptr;
        FFrame.reset();
        Platzieren(frame);
    }
    if (FView) {
        FView->SetMainView(FMainView);
        try {
            FView->SetContent(content);
        } catch (...) {
            // A frame left half set is released, not shown: the next selection gets a whole one.
            FView = nullptr;
            FFrame.reset();
            KnotenVergessen();
            throw;
        }
    }
    CaptionAusInhalt();
    FCurrentNode = node;
    FCurrentParentNode = parentNode;
}

void TDetailViewHost::CaptionAusInhalt() {
    TtiObject* object = FView ? FView->GetContent() : nullptr;
    if (object)
        FUmgebung.SetClientCaption(object->Caption(), object);
    else
        FUmgebung.SetClientCaption(QString(), nullptr);
}

bool TDetailViewHost::CloseDetailView(TCloseDetailViewArt /*art*/, bool freeFrame) {
    FUmgebung.SetClientCaption(QString(), nullptr);
    if (FView && FView->GetContent()) {
        FView->SetContent(nullptr);
        // A frame that still has content after SetContent(nullptr) has refused to let go: frame
        // and nodes stay as they are.
        if (FView->GetContent())
            return false;
    }
    if (freeFrame) {
        FView = nullptr;
        FFrame.reset();
    }
    KnotenVergessen();
    return true;
}

TModifiedHandling TDetailViewHost::CheckDetailViewModified2() {
    if (!FView || !FView->IstGeaendert())
        return mhNothing;
    int answer = mrNone;
    // Without the write right the answer is a no and nobody is asked; the right is tested before
    // auto-save, so auto-save cannot start a save for such a user.
    if (!FUmgebung.HatRecht(cSchreibrecht))
        answer = mrNo;
    else if (FUmgebung.AutoSaveGewaehlt())
        answer = mrYes;
    else if (IDetailModifiedHandling* modified = Modified())
        answer = FView->IstNeu() ? modified->ShowMessageNewModified() : modified->ShowMessageModified(true);
    switch (answer) {
    case mrCancel:
    case mrNo:
    case mrNoToAll:
        return mhCanceled;
    case mrYes:
    case mrYesToAll:
        return SpeichereDetailView();
    default:
        return mhNothing;
    }
}

// A discard (mhCanceled) allows leaving just as a save does; a failed save, mhCantSave, falls to
// the default and keeps the user on the object.
bool TDetailViewHost::CheckDetailViewModified() {
    switch (CheckDetailViewModified2()) {
    case mhNothing:
    case mhSaved:
    case mhCanceled:
        return true;
    default:
        return false;
    }
}

TModifiedHandling TDetailViewHost::SpeichereDetailView() {
    if (!FUmgebung.HatRecht(cSchreibrecht))
        return mhNothing;
    // A second save asked for while one runs (a key repeat, a click during a message) waits for the first.
    if (FImSpeichern)
        return mhCantSave;
    TFlagScope scope(FImSpeichern);
    FUmgebung.TempTablesVeraltet();
    TtiObject* content = FView ? FView->GetContent() : nullptr;
    if (!content)
        return mhNothing;
    return Speichern(content);
}

TModifiedHandling TDetailViewHost::Speichern(TtiObject* content) {
    IDetailModifiedHandling* modified = Modified();
    TtiObjectErrors errors;
    if (!content->IsValid(errors)) {
        // The remembered yes or no is dropped, so the next attempt to leave asks again instead of
        // repeating the old answer.
        if (modified)
            modified->ResetModifiedHandling();
        QString text = errors.Text();
        if (FUmgebung.AutoSaveGewaehlt() && FUmgebung.HatRecht(cSchreibrecht))
            text = FUmgebung.GetClientCaption() + QStringLiteral(":\r\n") + text;
        FUmgebung.User().Error(QString(), text);
        return mhCantSave;
    }
    TModifiedHandling result = mhCantSave;
    // Stays neutral unless a TSchueler was really saved; for other content the cast gives null.
    TAbgaengerTemporaerWechsel wechsel = atwNoToNo;
    try {
        if (FView->Speichern()) {
            if (const auto* schueler = qobject_cast<const TSchueler*>(content))
                wechsel = schueler->AbgaengerTemporaerWechsel();
            FUmgebung.AusgewaehltenKnotenNeuZeichnen();
            result = mhSaved;
        }
    } catch (const EConcurrentDataModification& e) {
        // Only a concurrent change is handled here; other exceptions pass to the caller, and
        // TFlagScope clears FImSpeichern on the way.
        TLogger::Get(QStringLiteral("Main")).Info(e.Message());
        if (modified)
            modified->ResetModifiedHandling();
        FUmgebung.User().Warn(QString(), e.Message());
        FView->Zuruecksetzen();
        return mhCantSave;
    }
    if (wechsel == atwNoToYes)
        FUmgebung.AbgaengerEinblenden();
    return result;
}

void TDetailViewHost::Zuruecksetzen() {
    if (!FView)
        return;
    FView->Zuruecksetzen();
    // The node's caption was drawn from what had been typed.
    FUmgebung.AusgewaehltenKnotenNeuZeichnen();
}

bool TDetailViewHost::SpeichernMoeglich() const {
    return FView && FView->IstGeaendert() && FUmgebung.HatRecht(cSchreibrecht);
}

bool TDetailViewHost::ZuruecksetzenMoeglich() const {
    return FView && FView->IstGeaendert();
}

void TDetailViewHost::FokussiereDetailView() {
    if (!FFrame)
        return;
    // The frame is focused first; done after the edit's call, this would take the focus away from
    // the remembered control.
    FFrame->setFocus();
    if (auto* edit = dynamic_cast<IDetailEdit*>(FFrame.get()))
        edit->SetFocusToRememberedControl();
}
