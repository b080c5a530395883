// The catalogue pattern on its designation member, against the test server: the columns by list kind, official
// entries refused, codes upper-cased and a deleted entry revived (saved as an update of its old row), the three
// ways of deleting, the statistics warning, the order with empty entries first in both directions, and the
// dialog's F5, Ctrl+S and closing question with and without the write right.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/BezeichnungEditForm.h"
#include "editing/BezeichnungEditFrame.h"
#include "model/Konfession.h"
#include "model/Krankenkasse.h"
#include "model/Sprache.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <utility>

namespace verko::test {
namespace {

// Each case starts with four stored entries, an official list that knows only code 1, and a
// visible frame working on both. The cases change entries through the frame or directly on the
// list's objects and then compare the list, the tree, the table row and the questions put to the
// user.
class BezeichnungEditTest : public EditingDbTest {
protected:
    BezeichnungEditTest() {
        // Each row has its part: 11 matches the official code, 12 is an ordinary entry, 13 is
        // deleted and holds the code to be revived, 14 has no statistics flag. The differing
        // UpdateCount values make a save visible, as each one adds 1.
        Exec("INSERT INTO konfession (Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, StatRel) VALUES "
             "(11, 4, 0, 'evangelisch', '1', 1), (12, 0, 0, 'katholisch', '2', 1), (13, 2, 1, 'alt', 'A9', 0), "
             "(14, 0, 0, 'jüdisch', '3', 0)");
        liste = AppData().Konfessionen();
        // The official list fixes code 1.
        auto amtlich = std::make_unique<TKonfession>();
        amtlich->SetKennzahl(QStringLiteral("1"));
        amtlich->SetBezeichnung(QStringLiteral("evangelisch"));
        schluess.Add(std::move(amtlich));
        // Replaces the extra warning with a recorder whose answer the test chooses through
        // WarnungOk, so no message box opens.
        frame.ZusatzWarnung = [this](const QString& caption, const QString& text) {
            Warnungen << caption + ": " + text;
            return WarnungOk;
        };
        frame.SetBezeichnungenListe(liste);
        frame.SetSchluessBezeichnungenListe(&schluess);
        frame.resize(400, 300);
        frame.show();
    }
    ~BezeichnungEditTest() override {
        // What a case left unsaved is dropped without the closing question.
        frame.Zuruecksetzen();
        frame.SetContent(nullptr);
    }

    // Returns the list's own object, not a copy, so a setter called on it changes the data the
    // frame is working on.
    TKonfession* Eintrag(qint64 id) { return static_cast<TKonfession*>(liste->Find(TOID(id))); }
    // Reads the stored row as one string, for example "0|0|katholisch|2|1" for entry 12 as
    // inserted. CONCAT_WS leaves out NULL values, so a NULL column would shorten the string
    // instead of showing as empty.
    QString Row(int id) const {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', UpdateCount, Deleted, Bezeichnung, Kennzahl, StatRel) "
                                     "FROM konfession WHERE Id = %1")
                          .arg(id));
    }
    // Types into the cell's editor and ends the edit; false when the edit was refused.
    bool Bearbeite(TtiObject* eintrag, int column, const QString& text) {
        // An entry without a node, an editor that does not open and an edit that is refused at its
        // end all give false, so a test seeing false learns only that the change did not go
        // through.
        TVirtualNode* node = frame.NodeOf(eintrag);
        if (!node)
            return false;
        frame.Tree().setFocus();
        if (!frame.Tree().EditNode(node, column))
            return false;
        auto* edit = qobject_cast<QLineEdit*>(frame.Tree().GetEditorWidget());
        EXPECT_TRUE(edit);
        if (!edit)
            return false;
        // As typed (Qt Test types ASCII only).
        edit->selectAll();
        // Replaces the selected text and marks the field as modified, so the edit ends in the
        // state that typing would leave behind.
        edit->insert(text);
        edit->setModified(true);
        return frame.Tree().EndEditNode();
    }
    // The visible rows' designations, top to bottom.
    QStringList Reihenfolge() {
        // Walks only visible nodes, so the deleted entry 13 does not turn up in the expected
        // orders.
        QStringList texte;
        for (TVirtualNode* node = frame.Tree().GetFirstVisible(); node; node = frame.Tree().GetNextVisible(node))
            texte << frame.Tree().GetText(node, 1);
        return texte;
    }
    // Sets focus and selection together, as a click on the row would, so that the delete command
    // that follows acts on this entry.
    void Markiere(TtiObject* eintrag) {
        TVirtualNode* node = frame.NodeOf(eintrag);
        frame.Tree().SetFocusedNode(node);
        frame.Tree().SetSelected(node, true);
    }

    ScriptedUserInteraction user;
    TKonfessionenListe schluess;
    // Borrowed from the application data and not owned here, whereas the official list is a member
    // of the fixture.
    TKonfessionenListe* liste = nullptr;
    // Declared after the user and the official list, whose addresses it is given, so it is
    // destroyed before them.
    TBezeichnungEditFrame frame{&user};
    QStringList Warnungen;
    bool WarnungOk = true;
};

TEST_F(BezeichnungEditTest, ColumnsByListKind) {
    TKrankenkassenListe kassen;
    TSprachenListe sprachen;
    struct Case {
        const char* name;
        TBezeichnungenListe* liste;
        bool kennzahl, statRel;
    };
    // Three kinds of list give three sets of columns: code, designation and flag; code and
    // designation; designation only.
    const Case cases[] = {
        {"code list", liste, true, true},
        {"languages", &sprachen, true, false},
        {"plain designations", &kassen, false, false},
    };
    for (const Case& c : cases) {
        frame.SetBezeichnungenListe(c.liste);
        EXPECT_EQ(!frame.Tree().isColumnHidden(0), c.kennzahl) << c.name;
        EXPECT_FALSE(frame.Tree().isColumnHidden(1)) << c.name;
        EXPECT_EQ(!frame.Tree().isColumnHidden(2), c.statRel) << c.name;
    }
    // Returns to the denominations for the checks below, and also takes the frame off the local
    // lists, which end with this test while the frame lives on in the fixture.
    frame.SetBezeichnungenListe(liste);
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(Eintrag(12)), 0), QStringLiteral("2"));
    // The flag is shown as a word: 1 in the row becomes "ja", 0 becomes "nein".
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(Eintrag(12)), 2), QStringLiteral("ja"));
    EXPECT_EQ(frame.Tree().GetText(frame.NodeOf(Eintrag(14)), 2), QStringLiteral("nein"));
    EXPECT_FALSE(frame.Tree().IsVisible(frame.NodeOf(Eintrag(13)))) << "a deleted entry is hidden";
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST_F(BezeichnungEditTest, OfficialEntriesAreNeitherEditedNorDeleted) {
    EXPECT_FALSE(Bearbeite(Eintrag(11), 1, QStringLiteral("ev.")));
    Markiere(Eintrag(11));
    frame.EintragLoeschenAusfuehren();
    // One message for the refused edit and one for the refused deletion, in that order.
    ASSERT_EQ(user.Calls().size(), 2u);
    EXPECT_EQ(user.Calls()[0].kind, TUserCallKind::Inform);
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Dieser Datensatz kann nicht bearbeitet werden, da dieser für die "
                                                   "Statistik fest vorgegeben ist."));
    EXPECT_EQ(user.Calls()[1].text, QStringLiteral("Dieser Datensatz kann nicht gelöscht werden, da dieser für die "
                                                   "Statistik fest vorgegeben ist."));
    EXPECT_FALSE(Eintrag(11)->Deleted());
    EXPECT_EQ(Eintrag(11)->Bezeichnung(), QStringLiteral("evangelisch"));
    // Refused attempts must not mark the list as changed, or the user would be asked to save
    // nothing.
    EXPECT_FALSE(frame.IstGeaendert());

    // Entry 12 has the statistics flag just like entry 11, but its code 2 is not in the official
    // list. That list decides what is locked, not the flag.
    EXPECT_TRUE(Bearbeite(Eintrag(12), 1, QStringLiteral("römisch-katholisch"))) << "not official";
    EXPECT_EQ(Eintrag(12)->Bezeichnung(), QStringLiteral("römisch-katholisch"));
    EXPECT_TRUE(frame.IstGeaendert());
}

TEST_F(BezeichnungEditTest, ATypedCodeOfADeletedEntryRevivesItAsAnUpdateOfItsRow) {
    frame.NeuenEintragAnlegen();
    ASSERT_TRUE(frame.Tree().IsEditing()) << "the editor opens on the code";
    EXPECT_EQ(frame.Tree().EditColumn(), 0);
    // Four stored entries, the deleted one included, plus the new one, which joins the list before
    // anything is typed.
    EXPECT_EQ(liste->Count(), 5);
    auto* edit = qobject_cast<QLineEdit*>(frame.Tree().GetEditorWidget());
    ASSERT_TRUE(edit);
    // The answer has to be ready before the edit ends, because the question is asked inside
    // EndEditNode.
    user.Answer(TUserAnswer::Ok);
    // Typed in lower case, it still has to find the stored "A9", and the question shows the code
    // in upper case.
    QTest::keyClicks(edit, QStringLiteral("a9"));
    ASSERT_TRUE(frame.Tree().EndEditNode());
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Bestätigung"));
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Eine Bezeichnung mit der Kennzahl \"A9\" wurde bereits erstellt.\r\n"
                             "Soll diese Bezeichnung reaktiviert werden?\r\n"
                             "Bezeichnung: \"A9\" \"alt"));
    EXPECT_EQ(liste->Count(), 4) << "the typed entry goes";
    EXPECT_FALSE(Eintrag(13)->Deleted());
    // The revived entry is an update of a stored row; the typed one, which would have become an
    // insert, is gone.
    EXPECT_EQ(Eintrag(13)->ObjectState(), posUpdate);
    EXPECT_TRUE(frame.Tree().IsVisible(frame.NodeOf(Eintrag(13))));
    EXPECT_EQ(frame.EintragOf(frame.Tree().FocusedNode()), Eintrag(13));
    // The result is dropped on purpose: it takes away the writes recorded so far, so the next call
    // returns only those of the save.
    Writes();
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Writes(), QStringList({"UPDATE konfession"}));
    // UpdateCount goes from 2 to 3 and Deleted from 1 to 0, while designation and code stay as
    // they were; the count of four rows confirms that nothing was inserted.
    EXPECT_EQ(Row(13), QStringLiteral("3|0|alt|A9|0"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM konfession"), QStringLiteral("4"));

    // A code typed with blanks is offered the same revival; Cancel keeps the typed entry, its code trimmed and
    // upper-cased.
    Eintrag(13)->SetDeleted(true);
    // The entry was marked deleted behind the frame's back, so the tree has to be rebuilt before
    // it matches the list again.
    frame.Neuaufbau();
    frame.NeuenEintragAnlegen();
    user.Answer(TUserAnswer::Cancel);
    QTest::keyClicks(qobject_cast<QLineEdit*>(frame.Tree().GetEditorWidget()), QStringLiteral(" a9 "));
    ASSERT_TRUE(frame.Tree().EndEditNode());
    ASSERT_EQ(user.Calls().size(), 2u) << "the revival is offered for \" a9 \"";
    EXPECT_EQ(user.Calls()[1].caption, QStringLiteral("Bestätigung"));
    EXPECT_EQ(liste->Count(), 5);
    // After Cancel two entries carry "A9", the deleted one and the new one at the end of the list.
    // The reset below drops this unsaved state.
    EXPECT_EQ(static_cast<TKonfession*>(liste->Last())->Kennzahl(), QStringLiteral("A9"));
    EXPECT_TRUE(Eintrag(13)->Deleted());
    frame.Zuruecksetzen();
}

// A cell's editor takes no more than its column holds: the code 20 characters, the designation 255; the entry
// keeps what the editor took and is saved as typed.
TEST_F(BezeichnungEditTest, ACellEditorTakesNoMoreThanItsColumnHolds) {
    // Pairs of column and limit; both cells of entry 14 are filled to the limit and saved together
    // afterwards.
    for (const auto& [spalte, laenge] : {std::pair{0, 20}, std::pair{1, 255}}) {
        SCOPED_TRACE(spalte);
        TVirtualNode* node = frame.NodeOf(Eintrag(14));
        ASSERT_TRUE(node);
        frame.Tree().setFocus();
        ASSERT_TRUE(frame.Tree().EditNode(node, spalte));
        auto* edit = qobject_cast<QLineEdit*>(frame.Tree().GetEditorWidget());
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->maxLength(), laenge);
        edit->selectAll();
        // Types five characters too many, 25 for the code and 260 for the designation, so the
        // field itself must cut them off.
        QTest::keyClicks(edit, QString(laenge + 5, u'k'));
        EXPECT_EQ(edit->text().size(), laenge);
        ASSERT_TRUE(frame.Tree().EndEditNode());
    }
    EXPECT_EQ(Eintrag(14)->Kennzahl().size(), 20);
    EXPECT_EQ(Eintrag(14)->Bezeichnung().size(), 255);
    ASSERT_TRUE(frame.Speichern()) << user.Transcript().toStdString();
    // CHAR_LENGTH counts characters and not bytes, so the stored lengths can be compared directly
    // with the limits of the editor.
    EXPECT_EQ(
        Scalar("SELECT CONCAT(CHAR_LENGTH(Kennzahl), '|', CHAR_LENGTH(Bezeichnung)) FROM konfession WHERE Id = 14"),
        QStringLiteral("20|255"));
}

TEST_F(BezeichnungEditTest, DeletingNewValidAndInvalidEntries) {
    // A new entry goes at once.
    frame.NeuenEintragAnlegen();
    // Cancelling closes the editor but keeps the new entry in the list, which is why it can be
    // fetched as the last one.
    frame.Tree().CancelEditNode();
    TtiObject* neu = liste->Last();
    ASSERT_EQ(neu->ObjectState(), posCreate);
    Markiere(neu);
    frame.EintragLoeschenAusfuehren();
    EXPECT_EQ(liste->Count(), 4);

    // A valid stored entry is hidden, and the save writes its deletion.
    Markiere(Eintrag(14));
    frame.EintragLoeschenAusfuehren();
    EXPECT_TRUE(Eintrag(14)->Deleted());
    EXPECT_FALSE(frame.Tree().IsVisible(frame.NodeOf(Eintrag(14))));
    ASSERT_TRUE(frame.Speichern());
    // The row stays in the table: deleting sets Deleted to 1 and raises UpdateCount from 0 to 1.
    EXPECT_EQ(Row(14), QStringLiteral("1|1|jüdisch|3|0"));

    // An invalid one resets the list after OK: the other unsaved change is lost too.
    Eintrag(12)->SetKennzahl(QStringLiteral(" "));
    Eintrag(11)->SetBezeichnung(QStringLiteral("geändert"));
    Markiere(Eintrag(12));
    user.Answer(TUserAnswer::Ok);
    frame.EintragLoeschenAusfuehren();
    // This is the first call of the whole test, so the two deletions before it went through
    // without a question.
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Die Bezeichnung \"katholisch\" mit der Kennzahl \" \" ist nicht "
                                                   "gültig, die Liste wird aufgrund möglicher Referenzierung vor dem "
                                                   "Löschen zurückgesetzt."));
    EXPECT_EQ(Eintrag(11)->Bezeichnung(), QStringLiteral("evangelisch"));
    // The reset brings back the stored code "2" first, and only then is the entry marked deleted,
    // so it is a valid entry that gets deleted.
    EXPECT_EQ(Eintrag(12)->Kennzahl(), QStringLiteral("2"));
    EXPECT_TRUE(Eintrag(12)->Deleted());
    EXPECT_FALSE(frame.Tree().IsVisible(frame.NodeOf(Eintrag(12))));
}

TEST_F(BezeichnungEditTest, TheStatisticsFlagAsksTheExtraWarning) {
    // The refusal comes first: the flag of entry 14 starts as false and must stay so, then the
    // accepted change sets it to true. The expected value is therefore the answer itself in both
    // passes.
    for (const bool ok : {false, true}) {
        WarnungOk = ok;
        TVirtualNode* node = frame.NodeOf(Eintrag(14));
        frame.Tree().setFocus();
        ASSERT_TRUE(frame.Tree().EditNode(node, 2));
        auto* combo = qobject_cast<QComboBox*>(frame.Tree().GetEditorWidget());
        ASSERT_TRUE(combo);
        combo->setCurrentIndex(0); // "ja"
        ASSERT_TRUE(frame.Tree().EndEditNode());
        EXPECT_EQ(Eintrag(14)->StatRel(), ok) << "cancelled: the flag goes back";
    }
    // Two identical warnings, one for each pass: the question is asked before the outcome is
    // known, whether it is accepted or not.
    EXPECT_EQ(Warnungen, QStringList(2, QStringLiteral("Statistische Relevanz: Sie beeinflussen mit dieser Änderung "
                                                       "die Ausgabe einer zukünftigen Statistik!")));
}

TEST_F(BezeichnungEditTest, EmptyEntriesComeFirstInBothDirections) {
    frame.NeuenEintragAnlegen();
    frame.Tree().CancelEditNode();
    EXPECT_EQ(frame.SortColumn(), 1) << "sorted by the designation from the start";
    EXPECT_EQ(Reihenfolge(), QStringList({"", "evangelisch", "jüdisch", "katholisch"}));
    // A click on the column already sorted by turns the direction round; a click on another column
    // starts ascending again, as the click on column 2 shows.
    frame.HeaderClick(1);
    EXPECT_TRUE(frame.Absteigend());
    EXPECT_EQ(Reihenfolge(), QStringList({"", "katholisch", "jüdisch", "evangelisch"}));
    frame.HeaderClick(2);
    EXPECT_FALSE(frame.Absteigend());
    // Only the ends are checked here, because two entries share "ja" and their order among
    // themselves is left open; entry 14 is the only one with "nein".
    EXPECT_EQ(Reihenfolge().first(), QString());
    EXPECT_EQ(Reihenfolge().last(), QStringLiteral("jüdisch")) << "\"ja\" first";
    frame.HeaderClick(0);
    // By code the order is 1, 2, 3, which differs from the order by designation, so sorting by the
    // wrong column would be noticed.
    EXPECT_EQ(Reihenfolge(), QStringList({"", "evangelisch", "katholisch", "jüdisch"}));
    frame.HeaderClick(0);
    EXPECT_EQ(Reihenfolge(), QStringList({"", "jüdisch", "katholisch", "evangelisch"}));
    frame.Zuruecksetzen();
}

TEST_F(BezeichnungEditTest, AFrameFreedWithoutSettlingLeavesTheListAsSaved) {
    // Detaches the fixture's frame, so the second frame is the only one working on the list.
    frame.SetContent(nullptr);
    {
        TBezeichnungEditFrame anderer(&user);
        anderer.SetBezeichnungenListe(liste);
        // The frame is destroyed at the end of this block with the change still unsaved; its
        // destruction has to restore the saved designation, and without asking.
        Eintrag(14)->SetBezeichnung(QStringLiteral("geändert"));
    }
    EXPECT_EQ(Eintrag(14)->Bezeichnung(), QStringLiteral("jüdisch"));
    EXPECT_FALSE(liste->Dirty());
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

// Runs the dialog modally, with `schritte` applied to it once it shows.
void ImDialog(TBezeichnungenListe* liste, TKennzahlBezeichnungenListe* schluess, bool neu, IUserInteraction& user,
              const std::function<void(TBezeichnungEditForm&)>& schritte) {
    // Anzeigen blocks in the dialog's own event loop, so the steps are queued beforehand and run
    // from inside that loop. Capturing by reference is possible because the call returns only once
    // the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TBezeichnungEditForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        form->activateWindow();
        // The key presses in the steps are meant for the active window, so the dialog must be
        // active before they are sent.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        schritte(*form);
        // A step may already have closed the dialog; otherwise the close button ends it, and with
        // it comes the closing question if there are changes.
        if (form->isVisible())
            form->btnClose->click();
    });
    TBezeichnungEditForm::Anzeigen(liste, schluess, QStringLiteral("Religionen/Konfessionen bearbeiten"), neu, 4711, -1,
                                   &user);
}

TEST_F(BezeichnungEditTest, TheDialogsRefreshSaveAndClosingQuestion) {
    // The dialog brings its own frame, so the fixture's frame lets go of the list first.
    frame.SetContent(nullptr);
    // F5 discards without a question; Ctrl+S saves.
    ImDialog(liste, &schluess, true, user, [&](TBezeichnungEditForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Religionen/Konfessionen bearbeiten"));
        EXPECT_EQ(form.frmBezeichnung().GetHelpContext(), 4711);
        EXPECT_FALSE(form.btnSpeichern->isEnabled());
        Eintrag(12)->SetBezeichnung(QStringLiteral("weg"));
        // The designation was set directly on the object, so the buttons are brought up to date by
        // hand before their state is checked.
        form.AktualisiereBefehle();
        EXPECT_TRUE(form.btnSpeichern->isEnabled());
        EXPECT_TRUE(form.btnZuruecksetzen->isEnabled());
        QTest::keyClick(&form, Qt::Key_F5);
        EXPECT_EQ(Eintrag(12)->Bezeichnung(), QStringLiteral("katholisch"));
        EXPECT_FALSE(form.btnZuruecksetzen->isEnabled());
        Eintrag(14)->SetBezeichnung(QStringLiteral("israelitisch"));
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(form.frmBezeichnung().IstGeaendert());
        verko::test::Screenshot(form, QStringLiteral("i33-bezeichnung"));
    });
    // Only the change made after F5 reaches the table, with UpdateCount going from 0 to 1.
    EXPECT_EQ(Row(14), QStringLiteral("1|0|israelitisch|3|0"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();

    // Closing with changes asks with right 3: No discards, Yes saves.
    for (const TUserAnswer answer : {TUserAnswer::No, TUserAnswer::Yes}) {
        user.Answer(answer);
        ImDialog(liste, &schluess, true, user,
                 [&](TBezeichnungEditForm&) { Eintrag(12)->SetBezeichnung(QStringLiteral("röm.-kath.")); });
        EXPECT_EQ(Row(12), answer == TUserAnswer::Yes ? QStringLiteral("1|0|röm.-kath.|2|1")
                                                      : QStringLiteral("0|0|katholisch|2|1"));
    }
    ASSERT_EQ(user.Calls().size(), 2u);
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Es wurden Daten geändert. Wollen Sie die Änderungen speichern?"));

    // Without right 3 the changes go without a question, and new entries are not offered where not allowed.
    FRechte.Granted = false;
    ImDialog(liste, &schluess, false, user, [&](TBezeichnungEditForm& form) {
        EXPECT_FALSE(form.frmBezeichnung().NeuerEintrag().isVisible());
        Eintrag(14)->SetBezeichnung(QStringLiteral("anders"));
        form.AktualisiereBefehle();
        // Without the right, a change can still be taken back but not saved, so the two buttons
        // differ although the list is changed.
        EXPECT_FALSE(form.btnSpeichern->isEnabled());
        EXPECT_TRUE(form.btnZuruecksetzen->isEnabled());
    });
    // Falls back to what the Ctrl+S step saved and not to the designation first inserted; the
    // count of two calls shows that closing asked nothing this time.
    EXPECT_EQ(Eintrag(14)->Bezeichnung(), QStringLiteral("israelitisch"));
    EXPECT_EQ(user.Calls().size(), 2u);
}

} // namespace
} // namespace verko::test
