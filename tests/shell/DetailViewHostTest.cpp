// The detail area of the main window with a frame double: the question road (changed, unchanged, without the
// write right, with automatic saving, the user's answers), the save road (valid, invalid with and without the
// caption prefix, a frame whose save fails, a concurrent change), a frame that refuses to give up its content,
// and the reuse and replacement of the hosted frame.
#include "shell/DetailViewHost.h"
#include "model/ModelExceptions.h"
#include "opf/Object.h"
#include "opf/ObjectErrors.h"
#include "shell/DetailModifiedHandling.h"
#include "shell/DetailView.h"
#include "shell/ModalDialog.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// A content object whose validity the test sets through gueltig. IsValid adds its one error text
// exactly when it returns false, so the message the user sees can be compared with a fixed string.
// The fixed caption serves both the window caption and the prefix of the error under automatic
// saving.
class TInhalt : public TtiObject {
public:
    bool gueltig = true;
    bool IsValid(TtiObjectErrors& errors) const override {
        if (!gueltig)
            errors.Add(QStringLiteral("Der Nachname fehlt."));
        return gueltig;
    }
    QString Caption() const override { return QStringLiteral("Muster, Anna"); }
};

enum class TSpeichern { Gelingt, Scheitert, Gleichzeitig };

// Plays the hosted frame and its question dialogs in one object. The public fields preset how it
// answers, and calls logs the requests in the order they arrive, so a test can compare a whole
// sequence. Plain queries such as IstGeaendert, IstNeu and GetContent are not logged, so the host
// may repeat them freely without disturbing an expected list.
class TFrameDouble : public QWidget, public IDetailView, public IDetailModifiedHandling {
public:
    TtiObject* inhalt = nullptr;
    bool geaendert = false;
    bool neu = false;
    bool behaeltInhalt = false; // refuses to give up its content
    int antwort = mrYes;        // the answer of the save question
    TSpeichern speichern = TSpeichern::Gelingt;
    QStringList calls;

    bool Speichern() override {
        calls << "Speichern";
        // Both failing outcomes leave before geaendert is cleared, so the frame still counts as
        // changed afterwards. This one leaves by exception, the next by a false result, and the
        // host has to handle both.
        if (speichern == TSpeichern::Gleichzeitig)
            throw EConcurrentDataModification(
                QStringLiteral("Der von Ihnen bearbeitete Datensatz wurde eben von einer anderen Person verändert."));
        if (speichern == TSpeichern::Scheitert)
            return false;
        geaendert = false;
        return true;
    }
    // A change counts while there is content. Once SetContent(nil) has been accepted, the frame
    // reads as unchanged even if geaendert is still true.
    bool IstGeaendert() override { return inhalt && geaendert; }
    void Zuruecksetzen() override {
        calls << "Zuruecksetzen";
        geaendert = false;
    }
    bool IstNeu() override { return neu; }
    TtiObject* GetContent() override { return inhalt; }
    void SetContent(TtiObject* value) override {
        calls << (value ? QStringLiteral("SetContent") : QStringLiteral("SetContent(nil)"));
        // The attempt is logged before it is refused, and inhalt keeps its old pointer, so
        // GetContent goes on returning the object. A non-null value is accepted even while
        // behaeltInhalt is set.
        if (!value && behaeltInhalt)
            return;
        inhalt = value;
    }
    IMainView* GetMainView() override { return nullptr; }
    void SetMainView(IMainView*) override {}
    int GetHelpContext() override { return 0; }
    void CheckRechte() override {}

    // Returns the same antwort as ShowMessageModified. The logged name, FrageNeu or Frage, is what
    // tells which question the host chose.
    int ShowMessageNewModified() override {
        calls << "FrageNeu";
        return antwort;
    }
    int ShowMessageModified(bool) override {
        calls << "Frage";
        return antwort;
    }
    void SetModifiedHandling(TModifiedHandling) override {}
    TModifiedHandling GetModifiedHandling() override { return mhUnknown; }
    void ResetModifiedHandling() override { calls << "ResetModifiedHandling"; }
};

// The host's surroundings, reduced to switches and records. User() hands out the scripted
// interaction, from which the tests read back the errors and warnings shown.
class TUmgebung : public IDetailViewHostUmgebung {
public:
    bool schreibrecht = true;
    bool autoSave = false;
    int abgaengerEinblenden = 0;
    ScriptedUserInteraction user;
    QString caption;

    // Grants right 3 and no other. A host that asked for a different number would be refused even
    // with schreibrecht true.
    bool HatRecht(int recht) const override { return recht == 3 && schreibrecht; }
    bool AutoSaveGewaehlt() const override { return autoSave; }
    IUserInteraction& User() override { return user; }
    void SetClientCaption(const QString& text, TtiObject*) override {
        // A non-empty caption gets a leading space: "Muster, Anna" is stored as " Muster, Anna".
        // That is why the expected error under automatic saving starts with a space.
        caption = text.isEmpty() ? QString() : QStringLiteral(" ") + text;
    }
    QString GetClientCaption() override { return caption; }
    void TempTablesVeraltet() override {}
    void AusgewaehltenKnotenNeuZeichnen() override {}
    void AbgaengerEinblenden() override { ++abgaengerEinblenden; }
};

TEST(DetailViewHostTest, TheQuestionAndSaveRoadAsAStateTable) {
    struct Case {
        const char* name;
        bool geaendert, neu, schreibrecht, autoSave, gueltig;
        int antwort;
        TSpeichern speichern;
        // Result of CheckDetailViewModified2. In this table darfVerlassen is false exactly in the
        // rows that expect mhCantSave.
        TModifiedHandling expected;
        // Compared as a whole list, so an extra or reordered call fails the row too. An empty list
        // means that no logged method was called.
        QStringList frameCalls; // what the frame was asked, in order
        QString meldung;        // the error or warning shown; empty: none
        bool darfVerlassen;     // CheckDetailViewModified
    };
    // Must equal the text thrown by TFrameDouble::Speichern, since the host is expected to show
    // the exception's message unaltered.
    const QString gleichzeitig =
        QStringLiteral("Der von Ihnen bearbeitete Datensatz wurde eben von einer anderen Person verändert.");
    // Some rows preset an answer that contradicts the expected result, which proves that no
    // question decided it: without the write right the frame would say mrYes, yet mhCanceled is
    // expected, and with automatic saving it would say mrNo, yet mhSaved is expected. The invalid
    // rows lack "Speichern" because validity is checked before the frame is asked to save. A
    // failed save shows no message and resets nothing, while a concurrent change warns and then
    // calls Zuruecksetzen.
    const Case cases[] = {
        {"unchanged: nothing asked",
         false,
         false,
         true,
         false,
         true,
         mrYes,
         TSpeichern::Gelingt,
         mhNothing,
         {},
         {},
         true},
        {"changed, Yes: saved",
         true,
         false,
         true,
         false,
         true,
         mrYes,
         TSpeichern::Gelingt,
         mhSaved,
         {"Frage", "Speichern"},
         {},
         true},
        {"new object asks its own question",
         true,
         true,
         true,
         false,
         true,
         mrYes,
         TSpeichern::Gelingt,
         mhSaved,
         {"FrageNeu", "Speichern"},
         {},
         true},
        {"changed, No: discarded later",
         true,
         false,
         true,
         false,
         true,
         mrNo,
         TSpeichern::Gelingt,
         mhCanceled,
         {"Frage"},
         {},
         true},
        {"changed, Cancel: discarded later",
         true,
         false,
         true,
         false,
         true,
         mrCancel,
         TSpeichern::Gelingt,
         mhCanceled,
         {"Frage"},
         {},
         true},
        {"changed, No to all",
         true,
         false,
         true,
         false,
         true,
         mrNoToAll,
         TSpeichern::Gelingt,
         mhCanceled,
         {"Frage"},
         {},
         true},
        {"changed, another answer: nothing",
         true,
         false,
         true,
         false,
         true,
         mrOk,
         TSpeichern::Gelingt,
         mhNothing,
         {"Frage"},
         {},
         true},
        {"without the write right: No without a question",
         true,
         false,
         false,
         false,
         true,
         mrYes,
         TSpeichern::Gelingt,
         mhCanceled,
         {},
         {},
         true},
        {"automatic saving: Yes without a question",
         true,
         false,
         true,
         true,
         true,
         mrNo,
         TSpeichern::Gelingt,
         mhSaved,
         {"Speichern"},
         {},
         true},
        {"invalid: not saved, the user stays",
         true,
         false,
         true,
         false,
         false,
         mrYes,
         TSpeichern::Gelingt,
         mhCantSave,
         {"Frage", "ResetModifiedHandling"},
         "Der Nachname fehlt.",
         false},
        {"invalid with automatic saving: the caption first",
         true,
         false,
         true,
         true,
         false,
         mrYes,
         TSpeichern::Gelingt,
         mhCantSave,
         {"ResetModifiedHandling"},
         " Muster, Anna:\r\nDer Nachname fehlt.",
         false},
        {"a failed save is not counted as saved",
         true,
         false,
         true,
         false,
         true,
         mrYes,
         TSpeichern::Scheitert,
         mhCantSave,
         {"Frage", "Speichern"},
         {},
         false},
        {"concurrent change: warning, discarded, the user stays",
         true,
         false,
         true,
         false,
         true,
         mrYes,
         TSpeichern::Gleichzeitig,
         mhCantSave,
         {"Frage", "Speichern", "ResetModifiedHandling", "Zuruecksetzen"},
         gleichzeitig,
         false},
    };
    for (const Case& c : cases) {
        // Each row runs once per entry point, with everything built afresh, because a successful
        // save clears geaendert and would leave the second check nothing to ask. Both entry points
        // must produce the same frame calls and messages.
        for (bool viaBoolean : {false, true}) {
            QWidget panel;
            TUmgebung umgebung;
            umgebung.schreibrecht = c.schreibrecht;
            umgebung.autoSave = c.autoSave;
            TDetailViewHost host(panel, umgebung, nullptr);
            TInhalt inhalt;
            inhalt.gueltig = c.gueltig;
            // Created on the heap without a parent and not deleted here: showing it hands it over
            // to the host.
            auto* frame = new TFrameDouble;
            host.ShowDetailView(&inhalt, frame, nullptr, nullptr);
            // Drops the "SetContent" logged while showing, so the expected lists cover the check
            // alone. The states are set afterwards, so the frame is unchanged while it is being
            // shown.
            frame->calls.clear();
            frame->geaendert = c.geaendert;
            frame->neu = c.neu;
            frame->antwort = c.antwort;
            frame->speichern = c.speichern;
            if (viaBoolean)
                EXPECT_EQ(host.CheckDetailViewModified(), c.darfVerlassen) << c.name;
            else
                EXPECT_EQ(host.CheckDetailViewModified2(), c.expected) << c.name;
            EXPECT_EQ(frame->calls, c.frameCalls) << c.name;
            // Errors come before warnings whatever their order in time. As a row expects at most
            // one message, this comparison checks the text but not which of the two kinds carried
            // it.
            const QStringList meldungen =
                umgebung.user.Texts(TUserCallKind::Error) + umgebung.user.Texts(TUserCallKind::Warn);
            EXPECT_EQ(meldungen, c.meldung.isEmpty() ? QStringList() : QStringList{c.meldung})
                << c.name << "\n"
                << umgebung.user.Transcript().toStdString();
        }
    }
}

TEST(DetailViewHostTest, TheSaveCommandNeedsTheWriteRightAndAChange) {
    struct Case {
        const char* name;
        bool geaendert, schreibrecht;
        bool speichernMoeglich, zuruecksetzenMoeglich;
        TModifiedHandling save;
    };
    // The third row shows that the two sides differ: for an unchanged frame SpeichernMoeglich is
    // false, yet a direct SpeichereDetailView still reaches the frame's Speichern and returns
    // mhSaved. Without the right, the save is refused with mhNothing, while discarding stays
    // possible.
    const Case cases[] = {
        {"changed with the right", true, true, true, true, mhSaved},
        {"changed without the right: discard only", true, false, false, true, mhNothing},
        {"unchanged", false, true, false, false, mhSaved},
    };
    for (const Case& c : cases) {
        QWidget panel;
        TUmgebung umgebung;
        umgebung.schreibrecht = c.schreibrecht;
        TDetailViewHost host(panel, umgebung, nullptr);
        TInhalt inhalt;
        auto* frame = new TFrameDouble;
        host.ShowDetailView(&inhalt, frame, nullptr, nullptr);
        frame->geaendert = c.geaendert;
        // Both queries must come before the save, because a successful Speichern clears geaendert
        // and the first row would then read false.
        EXPECT_EQ(host.SpeichernMoeglich(), c.speichernMoeglich) << c.name;
        EXPECT_EQ(host.ZuruecksetzenMoeglich(), c.zuruecksetzenMoeglich) << c.name;
        EXPECT_EQ(host.SpeichereDetailView(), c.save) << c.name;
        // The log still holds the "SetContent" from showing, so this looks for one entry instead
        // of comparing the list.
        EXPECT_EQ(frame->calls.contains("Speichern"), c.save == mhSaved) << c.name;
    }
}

TEST(DetailViewHostTest, AFrameThatKeepsItsContentStopsTheCloseAndStaysHosted) {
    QWidget panel;
    TUmgebung umgebung;
    TDetailViewHost host(panel, umgebung, nullptr);
    TInhalt inhalt;
    auto* frame = new TFrameDouble;
    // A QPointer turns null when its widget is destroyed, so the test can ask whether the frame
    // still exists without touching freed memory.
    QPointer<QWidget> alive(frame);
    host.ShowDetailView(&inhalt, frame, nullptr, nullptr);
    EXPECT_EQ(umgebung.caption, QStringLiteral(" Muster, Anna"));
    frame->behaeltInhalt = true;
    EXPECT_FALSE(host.CloseDetailView(cdvSelect, true));
    EXPECT_EQ(host.Frame(), frame);
    // Must stop the test on failure, since the next line writes through frame.
    ASSERT_TRUE(alive);
    frame->behaeltInhalt = false;
    EXPECT_TRUE(host.CloseDetailView(cdvSelect, true));
    // No event loop runs between the close and this check, so the frame has to be deleted during
    // CloseDetailView itself. A deferred deletion would still leave the pointer set here.
    EXPECT_FALSE(alive) << "the host frees its frame";
    EXPECT_EQ(host.Frame(), nullptr);
}

TEST(DetailViewHostTest, TheSameFrameIsReusedAndAnotherReplacesIt) {
    QWidget panel;
    TUmgebung umgebung;
    TDetailViewHost host(panel, umgebung, nullptr);
    TInhalt erster, zweiter;
    auto* frame = new TFrameDouble;
    QPointer<QWidget> alive(frame);
    host.ShowDetailView(&erster, frame, nullptr, nullptr);
    host.ShowDetailView(&zweiter, frame, nullptr, nullptr);
    // The first entry belongs to erster. The second ShowDetailView adds the other two: it takes
    // erster out, then sets zweiter, although the frame itself stays.
    EXPECT_EQ(frame->calls, (QStringList{"SetContent", "SetContent(nil)", "SetContent"}))
        << "the old content is settled before the new one is shown";
    EXPECT_EQ(frame->inhalt, &zweiter);
    EXPECT_EQ(frame->parentWidget(), &panel);
    // A second instance of the same class, so what differs from the hosted frame is the object and
    // not its type.
    auto* anderer = new TFrameDouble;
    host.ShowDetailView(&erster, anderer, nullptr, nullptr);
    EXPECT_FALSE(alive) << "a frame of another kind frees the hosted one";
    EXPECT_EQ(host.Frame(), anderer);
    EXPECT_EQ(anderer->inhalt, &erster);
}

} // namespace
} // namespace verko::test
