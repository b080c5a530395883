// The standard behaviour of a hosted detail frame: the remembered answer of the save question, one question per
// change, automatic saving by right 3, the frame's ownership of a new object, the comparison copy, validation,
// and the page memory kept by the main view.
#include "shell/DetailFrame.h"
#include "base/StringList.h"
#include "controls/ObjectAwareEdit.h"
#include "model/BaseObject.h"
#include "model/ModelExceptions.h"
#include "model/RechteProvider.h"
#include "opf/ObjectErrors.h"
#include "shell/DetailViewHost.h"
#include "shell/MainView.h"
#include "shell/ModalDialog.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

// A model object whose save stands in for the visitors: it counts and leaves the object clean, or raises.
class TFrameTestObject : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)

public:
    // Invokable, so that an object can be created from the meta-object alone, which is what
    // ContentClass hands to the frame.
    Q_INVOKABLE TFrameTestObject() = default;
    QString Name() const { return FName; }
    // Marks the object dirty on every call, even when the value stays the same. Code that needs a
    // clean object has to reset the state after setting the name.
    void SetName(const QString& value) {
        FName = value;
        SetDirty(true);
    }
    // Adds its message to the collection it is given and judges by the whole collection, so an
    // entry that was there before also makes the object invalid.
    bool IsValid(TtiObjectErrors& errors) const override {
        if (FName.isEmpty())
            errors.Add(QStringLiteral("Test: Es wurde kein Name angegeben."));
        return errors.IsEmpty();
    }
    // Counts before it may throw, so Saves is the number of attempts. After a conflict the state
    // is not touched and the object stays dirty.
    void Save() override {
        ++Saves;
        if (Conflict)
            throw EConcurrentDataModification(QStringLiteral("geändert"));
        SetObjectState(posClean);
    }
    int Saves = 0;
    bool Conflict = false;

private:
    QString FName;
};

// Shares the base class with TFrameTestObject but is not derived from it, which makes it the
// content that a TTestFrame has to reject.
class TOtherTestObject : public TBaseObject {
    Q_OBJECT

public:
    Q_INVOKABLE TOtherTestObject() = default;
};

namespace verko::test {
namespace {

// The smallest frame that can be hosted: it names the class of its content, the text of the save
// question and the tab control whose page is remembered. The pages are empty, since the tests look
// at the current index alone.
class TTestFrame : public TDetailFrame {
public:
    explicit TTestFrame(IUserInteraction* user) : TDetailFrame(user), FPages(new QTabWidget(this)) {
        FPages->addTab(new QWidget, QStringLiteral("Eins"));
        FPages->addTab(new QWidget, QStringLiteral("Zwei"));
        // A third page gives the page memory test an index, 2, that differs both from the start
        // page 0 and from the page 1 it sets later.
        FPages->addTab(new QWidget, QStringLiteral("Drei"));
    }
    QTabWidget* Pages() const { return FPages; }

protected:
    // The frame checks new content against this class; an object of another class raises
    // EInvalidCast.
    const QMetaObject& ContentClass() const override { return TFrameTestObject::staticMetaObject; }
    QString ModifiedQuestion() const override {
        return QStringLiteral("Es wurden Testdaten geändert. Wollen Sie die Änderungen speichern?");
    }
    // The key under which the page index is kept in the main view's active columns. Frames with
    // the same key share the remembered page.
    QString PageMemoryName() const override { return QStringLiteral("TTestFrame"); }
    QTabWidget* PageControl() const override { return FPages; }

private:
    QTabWidget* FPages;
};

// A frame whose caller keeps the content, as a dialog does.
class TCallerContentFrame : public TTestFrame {
public:
    using TTestFrame::TTestFrame;

protected:
    bool ContentBelongsToCaller() const override { return true; }
};

// Counts the store notices and keeps new and existing objects apart. It has no link back to the
// frames, so one double can serve several frames in turn.
class TMainViewDouble : public IMainView {
public:
    void NewContentStored(IDetailView*) override { ++NewStored; }
    void ContentStored(IDetailView*) override { ++Stored; }
    void SetClientCaption(const QString&) override {}
    QString GetClientCaption() override { return QString(); }
    // Hands out the list itself, so what a frame writes there outlasts the frame. The page memory
    // rests on this.
    TStringList& GetActiveColumns() override { return Columns; }
    bool GetAutoSave() override { return AutoSave; }
    bool CheckDetailViewModified() override { return true; }
    TStringList Columns;
    bool AutoSave = false;
    int NewStored = 0;
    int Stored = 0;
};

class TRights : public IRechteProvider {
public:
    // Right 3 is the one that allows saving; any other right is denied, so code asking for a wrong
    // number would show up as a missing save.
    bool HatRecht(int right) const override { return Write && right == 3; }
    bool Write = true;
};

// Installs its own rights provider for the length of a test and offers the objects that tests
// share. Frames are created in the tests themselves, so they are gone before the members here are
// destroyed.
class DetailFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider is global and is about to point at a member of this fixture. The old one
        // has to be noted first, because that pointer must not outlive the test.
        FVorher = RechteProvider();
        SetRechteProvider(&rights);
    }
    // The provider found, put back: application data an earlier test left answer for the rights again.
    void TearDown() override { SetRechteProvider(FVorher); }

    // Yields an object as if it had been loaded: named, clean and owned by the caller, like an
    // entry of a list.
    std::unique_ptr<TFrameTestObject> Stored(const QString& name) {
        auto object = std::make_unique<TFrameTestObject>();
        object->SetObjectState(posClean);
        object->SetName(name);
        // Setting the name has just made the object dirty. Without this second reset the frame
        // would take it for changed and ask its question.
        object->SetObjectState(posClean);
        return object;
    }

    const IRechteProvider* FVorher = nullptr;
    // Repeats the text of TTestFrame::ModifiedQuestion, to compare with what the user was shown.
    const QString question = QStringLiteral("Es wurden Testdaten geändert. Wollen Sie die Änderungen speichern?");
    TRights rights;
    ScriptedUserInteraction user;
    TMainViewDouble mainView;
};

TEST_F(DetailFrameTest, RememberedAnswerStateMachine) {
    // before and after are the remembered handling around one call of ShowMessageModified, result
    // is what the call returns, and remember is its argument.
    struct Case {
        const char* name;
        TModifiedHandling before;
        bool remember;
        TUserAnswer userAnswer; // None: no question expected
        int result;
        TModifiedHandling after;
    };
    // An answer is kept when remember is true and used up when it is false. For example, Yes with
    // remember turns mhUnknown into mhDoSave; the next call without remember returns mrYes without
    // asking and goes back to mhUnknown. A remembered cancel is read back as mrNo and stays as it
    // is.
    const Case cases[] = {
        {"unknown, remember, Yes", mhUnknown, true, TUserAnswer::Yes, mrYes, mhDoSave},
        {"unknown, remember, No", mhUnknown, true, TUserAnswer::No, mrNo, mhDoNotSave},
        {"unknown, no remember, Yes", mhUnknown, false, TUserAnswer::Yes, mrYes, mhUnknown},
        {"do save, no remember", mhDoSave, false, TUserAnswer::None, mrYes, mhUnknown},
        {"do not save, no remember", mhDoNotSave, false, TUserAnswer::None, mrNo, mhUnknown},
        {"do save, remember", mhDoSave, true, TUserAnswer::None, mrYes, mhDoSave},
        {"do cancel reads back as No", mhDoCancel, true, TUserAnswer::None, mrNo, mhDoCancel},
    };
    for (const Case& c : cases) {
        ScriptedUserInteraction caseUser;
        TTestFrame frame(&caseUser);
        EXPECT_EQ(frame.GetModifiedHandling(), mhUnknown) << c.name;
        frame.SetModifiedHandling(c.before);
        if (c.userAnswer != TUserAnswer::None)
            caseUser.Answer(c.userAnswer);
        EXPECT_EQ(frame.ShowMessageModified(c.remember), c.result) << c.name;
        EXPECT_EQ(frame.GetModifiedHandling(), c.after) << c.name;
        EXPECT_EQ(caseUser.Calls().size(), c.userAnswer == TUserAnswer::None ? 0u : 1u) << c.name;
    }
}

TEST_F(DetailFrameTest, AnEmptyFrameHasNothingToSaveOrDiscard) {
    TTestFrame frame(&user);
    EXPECT_FALSE(frame.IstGeaendert());
    EXPECT_FALSE(frame.IstNeu());
    EXPECT_EQ(frame.GetContent(), nullptr);
    EXPECT_FALSE(frame.Speichern());
    // Has to be a call without effect here, as there is neither content nor a copy to restore
    // from.
    frame.Zuruecksetzen();
}

TEST_F(DetailFrameTest, AfterTheHostsQuestionAnsweredNoTheNextContentDiscardsWithoutASecondQuestion) {
    auto first = Stored(QStringLiteral("Alt"));
    auto second = Stored(QStringLiteral("Zwei"));
    TTestFrame frame(&user);
    frame.SetMainView(&mainView);
    frame.SetContent(first.get());
    first->SetName(QStringLiteral("Neu"));
    // One answer is scripted for two occasions: the direct question here and the change of content
    // after it, which has to use the remembered No.
    user.Answer(TUserAnswer::No);
    EXPECT_EQ(frame.ShowMessageModified(true), mrNo);
    frame.SetContent(second.get());
    EXPECT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
    // The name comes back from the copy the frame took when the object was set, and the object
    // counts as clean again although nothing was saved.
    EXPECT_EQ(first->Name(), QStringLiteral("Alt"));
    EXPECT_FALSE(first->Dirty());
    EXPECT_EQ(first->Saves, 0);
}

TEST_F(DetailFrameTest, LeavingAChangedObjectByAutoSaveAndWriteRight) {
    // write is right 3 and autoSave is the main view's setting. Both are needed to save without a
    // question; without the right the changes are discarded, whatever autoSave says.
    struct Case {
        const char* name;
        bool write;
        bool autoSave;
        TUserAnswer answer; // None: no question expected
        bool saved;
    };
    const Case cases[] = {
        {"auto-save with right 3 saves without a question", true, true, TUserAnswer::None, true},
        {"asked, Yes saves", true, false, TUserAnswer::Yes, true},
        {"asked, No discards", true, false, TUserAnswer::No, false},
        {"no right 3 discards without a question", false, true, TUserAnswer::None, false},
    };
    for (const Case& c : cases) {
        ScriptedUserInteraction caseUser;
        rights.Write = c.write;
        mainView.AutoSave = c.autoSave;
        // The main view lives as long as the test and not just one case, so its counter starts
        // again from 0 here.
        mainView.Stored = 0;
        auto object = Stored(QStringLiteral("Alt"));
        TTestFrame frame(&caseUser);
        frame.SetMainView(&mainView);
        frame.SetContent(object.get());
        object->SetName(QStringLiteral("Neu"));
        if (c.answer != TUserAnswer::None)
            caseUser.Answer(c.answer);
        // Taking the content away counts as leaving the object and settles its changes just like a
        // change to another object.
        frame.SetContent(nullptr);
        EXPECT_EQ(object->Saves, c.saved ? 1 : 0) << c.name;
        EXPECT_EQ(object->Name(), c.saved ? QStringLiteral("Neu") : QStringLiteral("Alt")) << c.name;
        EXPECT_EQ(mainView.Stored, c.saved ? 1 : 0) << c.name;
        EXPECT_EQ(caseUser.Calls().size(), c.answer == TUserAnswer::None ? 0u : 1u) << c.name;
        if (c.answer != TUserAnswer::None) {
            EXPECT_EQ(caseUser.Calls()[0].text, question) << c.name;
        }
    }
}

TEST_F(DetailFrameTest, ANewObjectIsFreedWhenLeftUnsavedAndKeptOnceSaved) {
    auto other = Stored(QStringLiteral("Andere"));
    TTestFrame frame(&user);
    frame.SetMainView(&mainView);

    // A QPointer becomes null when its object is deleted, which is how the tests see that the
    // frame has freed it.
    QPointer<TFrameTestObject> unsaved = new TFrameTestObject;
    // posCreate makes the object new. Setting the name afterwards does not undo that, as IstNeu
    // below still reports true.
    unsaved->SetObjectState(posCreate);
    unsaved->SetName(QStringLiteral("Neu"));
    frame.SetContent(unsaved.data());
    EXPECT_TRUE(frame.IstNeu());
    user.Answer(TUserAnswer::No);
    frame.SetContent(unsaved.data()); // the same object again is not freed
    ASSERT_FALSE(unsaved.isNull());
    user.Answer(TUserAnswer::No);
    frame.SetContent(other.get());
    EXPECT_TRUE(unsaved.isNull()) << "a new object that was never saved belongs to the frame";

    // Held by a unique_ptr because the object stays with the test once it is saved; if the frame
    // freed it as well, it would be deleted twice.
    auto saved = std::make_unique<TFrameTestObject>();
    saved->SetObjectState(posCreate);
    saved->SetName(QStringLiteral("Gespeichert"));
    frame.SetContent(saved.get());
    EXPECT_TRUE(frame.Speichern());
    // The first save of a new object is reported through NewContentStored, not through
    // ContentStored.
    EXPECT_EQ(mainView.NewStored, 1);
    frame.SetContent(other.get());
    EXPECT_EQ(saved->Name(), QStringLiteral("Gespeichert")) << "a saved object is not the frame's";
}

TEST_F(DetailFrameTest, InvalidContentIsNotSavedAndAConflictLeavesTheAnswerReset) {
    auto object = Stored(QStringLiteral("Alt"));
    TTestFrame frame(&user);
    frame.SetContent(object.get());
    // An empty name is what IsValid refuses, so Speichern has to stop before Save and show the
    // collected message.
    object->SetName(QString());
    // Set beforehand so that the reset can be seen: a save that fails must not leave "do save"
    // behind, or the next change of content would try again without asking.
    frame.SetModifiedHandling(mhDoSave);
    EXPECT_FALSE(frame.Speichern());
    EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList{QStringLiteral("Test: Es wurde kein Name angegeben.")});
    EXPECT_TRUE(object->Dirty());
    EXPECT_EQ(frame.GetModifiedHandling(), mhUnknown);

    object->SetName(QStringLiteral("Neu"));
    // Now the object is valid but Save throws. The exception has to reach the caller of Speichern,
    // with the remembered answer reset on the way.
    object->Conflict = true;
    frame.SetModifiedHandling(mhDoSave);
    EXPECT_THROW(frame.Speichern(), EConcurrentDataModification);
    EXPECT_EQ(frame.GetModifiedHandling(), mhUnknown);
    object->Conflict = false;
    // The failed save must not have renewed the copy, so the discard still returns to "Alt".
    frame.Zuruecksetzen();
    EXPECT_EQ(object->Name(), QStringLiteral("Alt"));
}

// A frame that asks before it saves and stores one follow-up step after the object, which may fail.
class TFolgeschrittFrame : public TTestFrame {
public:
    using TTestFrame::TTestFrame;
    // The two switches choose the side of the object's own save on which a step fails: before it,
    // so that nothing is stored, or after it, when the object is already stored.
    bool VorschrittScheitert = false;
    bool FolgeschrittScheitert = false;
    int Nachher = 0;

protected:
    bool ConfirmSave() override {
        return User().Ask(QString(), QStringLiteral("Wirklich?"), TUserAnswer::Yes | TUserAnswer::No,
                          TUserAnswer::Yes, TUserMessageKind::Confirmation) == TUserAnswer::Yes;
    }
    TSpeicherErgebnis SaveContent() override {
        if (VorschrittScheitert) {
            // Returns before the inherited SaveContent, so the object's Save never runs. The
            // result names the failed step and also the object that was not reached.
            TSpeicherErgebnis vorher;
            vorher.Fehlgeschlagen(QStringLiteral("Vorschritt"), QStringLiteral("abgelehnt"));
            vorher.NichtGespeichert(QStringLiteral("Test"));
            return vorher;
        }
        // The object is stored first and noted as such; a failure of the later step is added to
        // the same result. This lets the frame tell a partial save from one that stored nothing.
        TSpeicherErgebnis ergebnis = TTestFrame::SaveContent();
        ergebnis.Gespeichert(QStringLiteral("Test"));
        if (FolgeschrittScheitert)
            ergebnis.Fehlgeschlagen(QStringLiteral("Folgeschritt"), QStringLiteral("abgelehnt"));
        return ergebnis;
    }
    void AfterSave() override { ++Nachher; }
};

TEST_F(DetailFrameTest, TheSkeletonAsksFirstAndReportsAFailedFollowUpAfterTheObjectIsStored) {
    auto object = Stored(QStringLiteral("Alt"));
    TFolgeschrittFrame frame(&user);
    frame.SetMainView(&mainView);
    frame.SetContent(object.get());

    object->SetName(QStringLiteral("Neu"));
    user.Answer(TUserAnswer::No);
    // Preset so that the check below can show that a refused save clears the remembered answer as
    // well.
    frame.SetModifiedHandling(mhDoSave);
    EXPECT_FALSE(frame.Speichern()) << "No to the frame's question";
    EXPECT_EQ(object->Saves, 0);
    EXPECT_EQ(frame.Nachher, 0);
    EXPECT_EQ(mainView.Stored, 0);
    EXPECT_EQ(frame.GetModifiedHandling(), mhUnknown);

    frame.VorschrittScheitert = true;
    user.Answer(TUserAnswer::Yes);
    EXPECT_FALSE(frame.Speichern()) << "a step before the object's save failed";
    EXPECT_EQ(object->Saves, 0);
    EXPECT_EQ(frame.Nachher, 0);
    EXPECT_EQ(mainView.Stored, 0);
    EXPECT_TRUE(object->Dirty());
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    // The message is built from the result of SaveContent: the failed step comes first with its
    // reason, then what is not stored, here the failed step and the object together.
    EXPECT_TRUE(user.Texts(TUserCallKind::Error)[0].startsWith(
        QStringLiteral("Vorschritt konnte nicht gespeichert werden: abgelehnt\nNicht gespeichert ist: Vorschritt, Test.")));
    frame.VorschrittScheitert = false;

    frame.FolgeschrittScheitert = true;
    user.Answer(TUserAnswer::Yes);
    // The return value and the effects differ on purpose: false because one step is open, yet the
    // object was saved once, AfterSave ran and the main view was told.
    EXPECT_FALSE(frame.Speichern()) << "a failed follow-up is no save done";
    EXPECT_EQ(object->Saves, 1);
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 2);
    EXPECT_EQ(user.Texts(TUserCallKind::Error)[1],
              QStringLiteral("Folgeschritt konnte nicht gespeichert werden: abgelehnt\nGespeichert ist: Test.\nNicht "
                             "gespeichert ist: Folgeschritt. Es wird beim nächsten Speichern nachgeholt."));
    EXPECT_EQ(frame.Nachher, 1) << "the stored object still joins its owner";
    EXPECT_EQ(mainView.Stored, 1);
    frame.Zuruecksetzen();
    EXPECT_EQ(object->Name(), QStringLiteral("Neu")) << "the copy follows what is stored";

    frame.FolgeschrittScheitert = false;
    // A fresh change, so that the save after the failed follow-up has something to store; the
    // switch is off now and the whole save succeeds.
    object->SetName(QStringLiteral("Neuer"));
    user.Answer(TUserAnswer::Yes);
    EXPECT_TRUE(frame.Speichern());
    // The count covers the whole test: the two earlier failures, with nothing added by this save.
    EXPECT_EQ(user.Texts(TUserCallKind::Error).size(), 2);
    EXPECT_EQ(mainView.Stored, 2);
}

TEST_F(DetailFrameTest, AnObjectOfAnotherClassIsRejectedBeforeAnythingChanges) {
    auto object = Stored(QStringLiteral("Alt"));
    TOtherTestObject other;
    TTestFrame frame(&user);
    frame.SetContent(object.get());
    EXPECT_THROW(frame.SetContent(&other), EInvalidCast);
    // The check comes before the old content is released, so after the exception the frame still
    // shows the first object.
    EXPECT_EQ(frame.GetContent(), object.get());
}

TEST_F(DetailFrameTest, PageMemorySurvivesObjectsAndIgnoresWhatIsNoNumber) {
    auto first = Stored(QStringLiteral("Eins"));
    auto second = Stored(QStringLiteral("Zwei"));
    {
        TTestFrame frame(&user);
        frame.SetMainView(&mainView);
        // The frame enters its current page, 0, as soon as it gets the main view, since no entry
        // exists yet.
        EXPECT_EQ(mainView.Columns.Values(QStringLiteral("TTestFrame")), QStringLiteral("0"));
        frame.SetContent(first.get());
        frame.Pages()->setCurrentIndex(2);
        // Empties the frame in between, to show that the page does not depend on the object that
        // was shown.
        frame.SetContent(nullptr);
        frame.SetContent(second.get());
        EXPECT_EQ(frame.Pages()->currentIndex(), 2);
    }
    TTestFrame another(&user);
    another.SetMainView(&mainView);
    another.SetContent(first.get());
    EXPECT_EQ(another.Pages()->currentIndex(), 2) << "a new frame of the class finds the page again";
    mainView.Columns.SetValues(QStringLiteral("TTestFrame"), QStringLiteral("zwei"));
    // Signals are blocked so that the page change goes unnoticed. Otherwise the frame could write
    // 1 over the "zwei" that this step is about.
    another.Pages()->blockSignals(true);
    another.Pages()->setCurrentIndex(1);
    another.Pages()->blockSignals(false);
    another.SetContent(second.get());
    // The entry cannot be read as a number, so the page stays at 1, neither reset to 0 nor taken
    // back to 2.
    EXPECT_EQ(another.Pages()->currentIndex(), 1);
}

// The frame's controller: its controls show the frame's object, the discard shows the copy's values again, and
// without content they are empty and disabled.
TEST_F(DetailFrameTest, TheFramesControllerBindsItsControlsToTheShownObject) {
    TTestFrame frame(&user);
    EXPECT_EQ(frame.findChild<TObjectAwarenessController*>("ObjectAwarenessController"),
              &frame.ObjectAwarenessController());
    auto* edit = new TObjectAwareLabeledEdit(&frame);
    edit->SetController(&frame.ObjectAwarenessController());
    // The name matches the Q_PROPERTY declared in TFrameTestObject.
    edit->SetFieldName(QStringLiteral("Name"));
    EXPECT_FALSE(edit->isEnabled());

    auto object = Stored(QStringLiteral("Anna"));
    frame.SetContent(object.get());
    EXPECT_EQ(edit->text(), QStringLiteral("Anna"));
    EXPECT_TRUE(edit->isEnabled());
    object->SetName(QStringLiteral("Berta"));
    frame.Zuruecksetzen();
    EXPECT_EQ(object->Name(), QStringLiteral("Anna"));
    EXPECT_EQ(edit->text(), QStringLiteral("Anna"));
    frame.SetContent(nullptr);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_FALSE(edit->isEnabled());
}

} // namespace
} // namespace verko::test

#include "DetailFrameTest.moc"

namespace verko::test {
namespace {

// The surroundings for a TDetailViewHost: right 3 is granted and automatic saving is off, so the
// host has to ask about a changed object. The remaining calls have no effect here.
class TFrameUmgebung : public IDetailViewHostUmgebung {
public:
    explicit TFrameUmgebung(IUserInteraction& user) : FUser(user) {}
    bool HatRecht(int recht) const override { return recht == 3; }
    bool AutoSaveGewaehlt() const override { return false; }
    IUserInteraction& User() override { return FUser; }
    void SetClientCaption(const QString&, TtiObject*) override {}
    QString GetClientCaption() override { return QString(); }
    void TempTablesVeraltet() override {}
    void AusgewaehltenKnotenNeuZeichnen() override {}
    void AbgaengerEinblenden() override {}

private:
    IUserInteraction& FUser;
};

TEST_F(DetailFrameTest, FreeingAFrameThatHoldsAChangedObjectAsksNothingAndSavesNothing) {
    // A stored object and a new one, each changed in a frame that is freed as it is.
    auto stored = Stored(QStringLiteral("Alt"));
    {
        auto frame = std::make_unique<TTestFrame>(&user);
        frame->SetContent(stored.get());
        stored->SetName(QStringLiteral("Geändert"));
        // Makes sure that there is something the frame could ask about; with an unchanged object
        // the test would prove nothing.
        ASSERT_TRUE(frame->IstGeaendert());
    }
    EXPECT_EQ(stored->Saves, 0);
    EXPECT_EQ(stored->Name(), QStringLiteral("Geändert")) << "the object belongs to its list and stays";
    QPointer<TFrameTestObject> neu = new TFrameTestObject;
    neu->SetObjectState(posCreate);
    {
        // The frame ends with this block and takes the new object along. The QPointer outside the
        // block lets the test see that.
        TTestFrame frame(&user);
        frame.SetContent(neu.data());
        neu->SetName(QStringLiteral("Neu"));
    }
    EXPECT_TRUE(neu.isNull()) << "a new object that was never stored goes with its frame";
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST_F(DetailFrameTest, TheHostSettlesAChangedObjectBeforeItFreesTheFrame) {
    QWidget panel;
    TFrameUmgebung umgebung(user);
    auto stored = Stored(QStringLiteral("Alt"));
    auto other = Stored(QStringLiteral("Anderes"));
    // Held by a pointer so that the test can end the host at a chosen moment with reset, while the
    // panel and the surroundings it refers to still exist.
    auto host = std::make_unique<TDetailViewHost>(panel, umgebung, &mainView);
    host->ShowDetailView(stored.get(), new TTestFrame(&user), nullptr, nullptr);
    stored->SetName(QStringLiteral("Geändert"));
    // Another frame takes the place: the old one asks its question while it is whole; "Nein" discards.
    user.Answer(TUserAnswer::No);
    host->ShowDetailView(other.get(), new TTestFrame(&user), nullptr, nullptr);
    EXPECT_EQ(stored->Name(), QStringLiteral("Alt"));
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].text, question);
    // The window's end frees the host with a changed object in its frame: nothing is asked or saved.
    other->SetName(QStringLiteral("Offen"));
    host.reset();
    EXPECT_EQ(other->Saves, 0);
    EXPECT_EQ(stored->Saves, 0);
    // Still the one question from the change of frames; the end of the host has added none.
    EXPECT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
}

TEST_F(DetailFrameTest, AFrameWhoseCallerKeepsTheContentNeitherSettlesNorFreesIt) {
    auto stored = Stored(QStringLiteral("Alt"));
    QPointer<TFrameTestObject> neu = new TFrameTestObject;
    neu->SetObjectState(posCreate);
    {
        TCallerContentFrame frame(&user);
        frame.SetMainView(&mainView);
        frame.SetContent(stored.get());
        stored->SetName(QStringLiteral("Geändert"));
        // Leaves the changed stored object without a question, although the frame has a main view
        // and right 3 is granted. TTestFrame would ask at this point.
        frame.SetContent(neu.data());
        neu->SetName(QStringLiteral("Neu"));
        frame.SetContent(nullptr);
        ASSERT_FALSE(neu.isNull()) << "a new object of the caller survives the next content";
        // Set again so that the frame holds the new object when the block ends; this covers the
        // destructor as well as the change of content.
        frame.SetContent(neu.data());
    }
    EXPECT_FALSE(neu.isNull()) << "nor the frame's end, which holds it";
    EXPECT_EQ(stored->Name(), QStringLiteral("Geändert")) << "the caller settles the changes, not the frame";
    EXPECT_EQ(stored->Saves, 0);
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    // The object was never handed over and a QPointer does not own it, so the test has to delete
    // it.
    delete neu.data();
}

} // namespace
} // namespace verko::test
