/*
 * Keeps one shown model object together with a comparison copy cloned from it, and moves the frame
 * from one object to the next. A new content first settles the old one by saving or discarding its
 * changes, then replaces object and copy, fills the frame, binds the controls and returns to the
 * remembered page. Saving hands the frame's hooks as callbacks to TSpeicherAblauf and renews the
 * copy; discarding writes the copy back into the object. Both forget the remembered answer to the
 * save question when they end.
 */
#include "shell/DetailFrame.h"

#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/ObjectAwarenessController.h"
#include "model/BaseObject.h"
#include "model/ModelHelpers.h"
#include "model/RechteProvider.h"
#include "opf/ObjectErrors.h"
#include "shell/MainView.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ModalDialog.h"
#include "shell/SpeicherAblauf.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>
#include <optional>

namespace {

// Without a rights provider the answer is false, and SetContentObject then discards changes
// without asking.
bool HatSchreibrecht() {
    const IRechteProvider* rights = RechteProvider();
    return rights && rights->HatRecht(3);
}

// Whatever happens in the scope, the remembered answer is forgotten when it ends.
class TResetModifiedHandling {
public:
    explicit TResetModifiedHandling(TDetailFrame& frame) : FFrame(frame) {}
    ~TResetModifiedHandling() { FFrame.ResetModifiedHandling(); }

private:
    TDetailFrame& FFrame;
};

} // namespace

TDetailFrame::TDetailFrame(IUserInteraction* user)
    : QWidget(nullptr), FObjectAwarenessController(new TObjectAwarenessController(this)), FUser(user) {
    FObjectAwarenessController->setObjectName("ObjectAwarenessController");
    ResetModifiedHandling();
}

void TDetailFrame::BindControls(TBaseObject* object) {
    FObjectAwarenessController->SetDataObject(object);
}

TDetailFrame::~TDetailFrame() {
    // The derived frame is gone already, so none of its hooks may run, and nobody is asked: the host settled the
    // content before it freed the frame. What is left is dropped: the copy, and a new object never stored.
    FKopie.reset();
    if (FFreesNewContent && FContent && FContent->ObjectState() == posCreate)
        delete FContent.data();
    FContent = nullptr;
}

// The message-box fallback is created on the first call only; FUser then points to it, so later
// calls reuse the same instance.
IUserInteraction& TDetailFrame::User() {
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    return *FUser;
}

bool TDetailFrame::IstGeaendert() {
    return FContent && FContent->Dirty();
}

bool TDetailFrame::IstNeu() {
    return FContent && FContent->ObjectState() == posCreate;
}

TtiObject* TDetailFrame::GetContent() {
    return FContent;
}

void TDetailFrame::SetContent(TtiObject* value) {
    TBaseObject* object = nullptr;
    if (value) {
        // The class is checked before the static_cast and before the old content is touched, so a
        // wrong object raises while the frame still shows its previous one. Null skips the check
        // and empties the frame.
        if (!value->metaObject()->inherits(&ContentClass()))
            throw EInvalidCast();
        object = static_cast<TBaseObject*>(value);
    }
    SetContentObject(object);
}

void TDetailFrame::SetContentObject(TBaseObject* value) {
    BindControls(nullptr);
    const bool frameSettles = !ContentBelongsToCaller();
    if (frameSettles && FContent && IstGeaendert()) {
        if (HatSchreibrecht()) {
            // Auto-save skips the question; without a main view the user is asked. A "no" and a
            // save that returns false both end in Zuruecksetzen.
            bool speichern = FMainView && FMainView->GetAutoSave();
            if (!speichern)
                speichern = ShowMessageModified(false) == mrYes;
            if (!speichern || !Speichern())
                Zuruecksetzen();
        } else {
            Zuruecksetzen();
        }
    }
    if (FContent)
        ReleaseContent();
    FKopie.reset();
    // A new object that was never saved belongs to the frame; handing the same object again must not free it.
    if (frameSettles && FContent && FContent != value && IstNeu())
        delete FContent.data();
    FContent = value;
    FFreesNewContent = frameSettles;
    // The copy is cloned before FillContent and the binding run, so it holds the object's state as
    // it was handed over.
    if (FContent)
        FKopie = FContent->CloneAs<TBaseObject>();
    FillContent();
    BindControls(FContent);
    if (FContent)
        RestorePageIndex();
}

void TDetailFrame::SetMainView(IMainView* mainView) {
    FMainView = mainView;
    QTabWidget* pages = PageControl();
    if (!pages)
        return;
    // SetMainView may be called again; without the flag each call would add another connection and
    // store the page several times per change.
    if (!FPageSignalConnected) {
        connect(pages, &QTabWidget::currentChanged, this, [this] { StorePageIndex(); });
        FPageSignalConnected = true;
    }
    // Only a missing entry is filled with the current page; an existing one stays untouched for
    // RestorePageIndex to read.
    if (FMainView && FMainView->GetActiveColumns().Values(PageMemoryName()).isEmpty())
        StorePageIndex();
}

// The key is the runtime class name, so frames of the same class under one main view share a
// remembered page.
QString TDetailFrame::PageMemoryName() const {
    return QString::fromLatin1(metaObject()->className());
}

void TDetailFrame::StorePageIndex() {
    QTabWidget* pages = PageControl();
    if (FMainView && pages)
        FMainView->GetActiveColumns().SetValues(PageMemoryName(), QString::number(pages->currentIndex()));
}

void TDetailFrame::RestorePageIndex() {
    QTabWidget* pages = PageControl();
    if (!FMainView || !pages)
        return;
    bool ok = false;
    // An empty or non-numeric entry leaves ok false. The range check covers an index that no
    // longer fits: with three pages, "2" selects the last one and "3" changes nothing.
    const int index = FMainView->GetActiveColumns().Values(PageMemoryName()).toInt(&ok);
    if (ok && index >= 0 && index < pages->count())
        pages->setCurrentIndex(index);
}

int TDetailFrame::GetHelpContext() {
    if (QTabWidget* pages = PageControl()) {
        if (QWidget* page = pages->currentWidget()) {
            // A page without the property yields 0, which counts as "none" and falls back to the
            // frame's own context. With a frame context of 10, a page set to 25 gives 25 and a
            // page without one gives 10.
            const int context = page->property("HelpContext").toInt();
            if (context != 0)
                return context;
        }
    }
    return FHelpContext;
}

bool TDetailFrame::Speichern() {
    // Declared before the first check, so the remembered answer is cleared on every way out,
    // including the early return and an exception.
    TResetModifiedHandling reset(*this);
    if (!FContent)
        return false;
    TSpeicherAblauf ablauf;
    // An empty optional means the object is valid; otherwise the collected error text is returned.
    ablauf.Pruefen = [this]() -> std::optional<QString> {
        TtiObjectErrors errors;
        if (ValidateContent(errors))
            return std::nullopt;
        return errors.Text();
    };
    ablauf.Bestaetigen = [this] { return ConfirmSave(); };
    ablauf.Vorbereiten = [this] { BeforeSave(); };
    ablauf.Schreiben = [this] { return SaveContent(); };
    // After this a later Zuruecksetzen goes back to the state just saved, not to the one first
    // loaded.
    ablauf.KopieErneuern = [this](const TSpeicherErgebnis&) { FKopie->Assign(*FContent); };
    ablauf.Nachbereiten = [this] { AfterSave(); };
    return ablauf.Ausfuehren(*this, FMainView, User());
}

bool TDetailFrame::ValidateContent(TtiObjectErrors& errors) {
    return FContent->IsValid(errors);
}

TSpeicherErgebnis TDetailFrame::SaveContent() {
    FContent->Save();
    return {};
}

void TDetailFrame::Zuruecksetzen() {
    TResetModifiedHandling reset(*this);
    if (!FContent)
        return;
    // The controls are detached while the object's values are replaced and bound again afterwards,
    // as BindControls expects around a change.
    BindControls(nullptr);
    if (RestoreOwnedLists())
        FContent->Assign(*FKopie);
    else
        FContent->AssignFlat(*FKopie);
    BindControls(FContent);
}

int TDetailFrame::ShowMessageModified(bool bRemember) {
    // An answer is asked for once and may serve a later call. After a remembered "yes", a call
    // with bRemember false returns mrYes without a dialog and clears the answer, so the call after
    // that asks again.
    if (fModifiedHandling == mhUnknown) {
        const TUserAnswer answer = User().Ask(QString(), ModifiedQuestion(), TUserAnswer::Yes | TUserAnswer::No,
                                              TUserAnswer::Yes, TUserMessageKind::Confirmation);
        if (bRemember)
            fModifiedHandling = ModalResultToModifiedHandling(answer);
        return answer == TUserAnswer::Yes ? mrYes : mrNo;
    }
    const int result = fModifiedHandling == mhDoSave ? mrYes : mrNo;
    if (!bRemember)
        ResetModifiedHandling();
    return result;
}

QWidget* TDetailFrame::RememberFocusedControl() {
    QWidget* focused = QApplication::focusWidget();
    if (focused)
        fRemFocusControl = focused;
    return fRemFocusControl.data();
}

void TDetailFrame::SetFocusToRememberedControl() {
    // The guarded pointer turns null when the remembered control is destroyed, so a control that
    // is gone is skipped.
    if (fRemFocusControl && window() && isVisible())
        fRemFocusControl->setFocus();
}
