// The subjects dialog: the owed warnings' texts as a table, the membership questions of the check box and of
// "Fachkonf." answered Yes and No, the swap of sequence numbers, the search filter without regard to case and its
// highlight, equal designations sorted by code (all without a database), and on the test server a save held back
// by a cancelled warning, a save that owes the flush, and a refused save that keeps the copy and owes none.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/FaecherEditForm.h"
#include "editing/FaecherEditFrame.h"
#include "model/FachFachkonferenzteilnahmeRefListe.h"
#include "model/FaecherListe.h"
#include "model/Schule.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// Exercises the subjects dialog on three levels: the static text function, the frame on a list
// built in memory, and the frame or the whole dialog on the database. The tests change subjects
// directly or through the frame, and the frame keeps what it owes: warnings before a save, a flush
// after one. Questions go to the scripted user, whose answer must be queued before the call that
// asks; the calls are recorded for the checks. Frames used directly are detached from their list
// with SetContent(nullptr) before they are destroyed.
TEST(FaecherWarnungenTest, TheOwedWarningsTexts) {
    // Kept without an end mark, since the case decides it: "!" when this text stands alone, " und"
    // with a line break when the conference text follows, which brings its own "!".
    const QString statistik = QStringLiteral("Sie beeinflussen mit diesen Änderungen die Ausgabe einer zukünftigen "
                                             "Statistik");
    const QString konferenzen = QStringLiteral("Sie beeinflussen mit diesen Änderungen die Liste der Fachkonferenzen!");
    struct Case {
        TZusatzWarnungen warnungen;
        QString titel, text;
    };
    const Case cases[] = {
        {{}, QString(), QString()},
        {zwStatRel, QStringLiteral("Statistische Relevanz"), statistik + u'!'},
        {zwFachkonferenz, QStringLiteral("Fachkonferenzen"), konferenzen},
        {zwStatRel | zwFachkonferenz, QStringLiteral("Statistische Relevanz und Fachkonferenzen"),
         statistik + QStringLiteral(" und\r\n") + konferenzen},
    };
    for (const Case& c : cases) {
        QString titel, text;
        TFaecherEditFrame::WarnungsText(c.warnungen, titel, text);
        EXPECT_EQ(titel, c.titel) << int(c.warnungen);
        EXPECT_EQ(text, c.text) << int(c.warnungen);
    }
}

// German with two memberships, English, and two subjects named alike.
class FaecherOhneDbTest : public ::testing::Test {
protected:
    FaecherOhneDbTest() {
        // M2 stands before M1 in id and sequence number, so the sorting test can tell an order by
        // code from the order of insertion.
        const std::tuple<int, const char*, const char*, int> faecher[] = {{41, "D", "Deutsch", 1},
                                                                          {42, "E", "Englisch", 2},
                                                                          {43, "M2", "Mathematik", 3},
                                                                          {44, "M1", "Mathematik", 4}};
        for (const auto& [id, kennzahl, name, folge] : faecher) {
            auto fach = std::make_unique<TFach>();
            fach->OID() = TOID(id);
            fach->SetKennzahl(QString::fromUtf8(kennzahl));
            fach->SetBezeichnung(QString::fromUtf8(name));
            fach->SetFachfolge(folge);
            fach->SetFachkonferenz(id == 41);
            // The empty reference list is marked as loaded, because there is no database here to
            // read it from.
            fach->FachkonferenzTeilnehmerRef()->SetObjectState(posClean);
            // Set after the setters, so that building a subject leaves no change pending; a test
            // compares against posClean later.
            fach->SetObjectState(posClean);
            liste.Add(std::move(fach));
        }
        for (const auto& [id, jahr, form, name, vorname] :
             {std::tuple{51, "2023/24", "OBS", "Meyer", "Anna"}, std::tuple{52, "2024/25", "GYM", "Schulz", "Ben"}}) {
            auto ref = std::make_unique<TFachFachkonferenzteilnahmeRef>();
            ref->OID() = TOID(id);
            ref->SetSchuljahr(QString::fromUtf8(jahr));
            ref->SetSchulgliederung(QString::fromUtf8(form));
            ref->SetNachname(QString::fromUtf8(name));
            ref->SetVornamen(QString::fromUtf8(vorname));
            ref->SetObjectState(posClean);
            Fach(41).FachkonferenzTeilnehmerRef()->Add(std::move(ref));
        }
        liste.SetObjectState(posClean);
        frame.SetFaecherListe(&liste);
    }
    ~FaecherOhneDbTest() override {
        // Drops the pending changes, then detaches the list, while frame, list and scripted user
        // all still exist.
        frame.Zuruecksetzen();
        frame.SetContent(nullptr);
    }
    TFach& Fach(qint64 id) { return *static_cast<TFach*>(liste.Find(TOID(id))); }
    QStringList Sichtbar(int column) {
        QStringList texte;
        for (TVirtualNode* node = frame.Tree().GetFirstVisible(); node; node = frame.Tree().GetNextVisible(node))
            texte << frame.Tree().GetText(node, column);
        return texte;
    }
    int GeloeschteMitgliedschaften() {
        int n = 0;
        for (TFachFachkonferenzteilnahmeRef* ref : *Fach(41).FachkonferenzTeilnehmerRef())
            n += ref->ObjectState() == posDelete;
        return n;
    }

    TFaecherListe liste;
    ScriptedUserInteraction user;
    // Declared last and so destroyed first, before the scripted user and the list it refers to.
    TFaecherEditFrame frame{&user};
};

TEST_F(FaecherOhneDbTest, TheMembershipQuestionsAnsweredYesAndNo) {
    // Both questions end alike, with one line per membership: year, school form in brackets,
    // surname and first name. Their captions and opening sentences differ.
    const QString zeilen =
        QStringLiteral("\r\n\r\n2023/24 (OBS): Meyer, Anna\r\n2024/25 (GYM): Schulz, Ben\r\nWollen Sie "
                       "fortfahren?");
    user.Answer(TUserAnswer::No);
    frame.AuswahlSetzen(Fach(41), false);
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Deutsch"));
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Folgende Mitgliedschaften würden beim Speichern ebenfalls gelöscht werden:") + zeilen);
    EXPECT_EQ(user.Calls()[0].defaultButton, TUserAnswer::No);
    EXPECT_TRUE(Fach(41).Ausgewaehlt()) << "No selects the subject again";
    EXPECT_EQ(GeloeschteMitgliedschaften(), 0);

    // The conference switched off: No switches it on again and gives back the state.
    Fach(41).SetFachkonferenz(false);
    user.Answer(TUserAnswer::No);
    frame.FachkonferenzGeaendert(Fach(41), true);
    ASSERT_EQ(user.Calls().size(), 2u);
    EXPECT_EQ(user.Calls()[1].caption, QStringLiteral("abhängige Mitgliedschaften der Fachkonferenz: \"Deutsch\""));
    EXPECT_EQ(user.Calls()[1].text,
              QStringLiteral("Folgende Mitgliedschaften würden beim Speichern gelöscht werden:") + zeilen);
    EXPECT_TRUE(Fach(41).Fachkonferenz());
    EXPECT_EQ(Fach(41).ObjectState(), posClean);
    EXPECT_EQ(frame.OffeneWarnungen(), TZusatzWarnungen(zwFachkonferenz));

    // Yes marks the memberships for deletion.
    user.Answer(TUserAnswer::Yes);
    // This is the third question; with the subject deselected, both references of Deutsch go to
    // posDelete. Englisch then adds no call, so the count stays at 3.
    frame.AuswahlSetzen(Fach(41), false);
    EXPECT_FALSE(Fach(41).Ausgewaehlt());
    EXPECT_EQ(GeloeschteMitgliedschaften(), 2);
    // A subject without memberships asks nothing.
    frame.AuswahlSetzen(Fach(42), false);
    EXPECT_EQ(user.Calls().size(), 3u);
}

TEST_F(FaecherOhneDbTest, SwapFilterAndSorting) {
    // The new number is set first and the old one, 2, is passed along: Deutsch, which had 1, gets
    // 2, and the subject with 3 is not touched.
    Fach(42).SetFachfolge(1);
    frame.TauscheFachfolge(Fach(42), 2);
    EXPECT_EQ(Fach(41).Fachfolge(), 2) << "the subject that had the number takes the old one";
    EXPECT_EQ(Fach(43).Fachfolge(), 3);

    frame.HeaderClick(2);
    EXPECT_EQ(Sichtbar(1), (QStringList{"D", "E", "M1", "M2"})) << "equal designations by code";

    frame.SetFilterAktiv(true);
    // The frame itself is not shown in this test, so isVisible() would be false; isVisibleTo()
    // asks whether the panel would appear with it.
    EXPECT_TRUE(frame.findChild<QWidget*>("pnlSuche")->isVisibleTo(&frame));
    frame.SetSuchSpalte(2);
    frame.edtSuche().setText(QStringLiteral("MATHE"));
    EXPECT_EQ(Sichtbar(1), (QStringList{"M1", "M2"}));
    // The match may lie behind the beginning of the text: "sch" is found at the end of Deutsch and
    // Englisch.
    frame.edtSuche().setText(QStringLiteral("sch"));
    EXPECT_EQ(Sichtbar(2), (QStringList{"Deutsch", "Englisch"}));
    // Splits the text into the part before the match, the match and the rest. The middle part
    // keeps the spelling of the text, so the search for "THE" gives "the".
    EXPECT_EQ(TFaecherEditFrame::Markierung(QStringLiteral("Mathematik"), QStringLiteral("THE")),
              (std::vector<QString>{"Ma", "the", "matik"}));
    frame.SetFilterAktiv(false);
    EXPECT_EQ(frame.edtSuche().text(), QString());
    EXPECT_EQ(Sichtbar(1).size(), 4);
}

class FaecherEditTest : public EditingDbTest {
protected:
    FaecherEditTest() {
        Exec("INSERT INTO fach (Id, UpdateCount, Bezeichnung, Kennzahl, Ausgewaehlt, Fachfolge) VALUES "
             "(41, 0, 'Deutsch', 'D', 1, 1), (42, 0, 'Englisch', 'E', 1, 2)");
        liste = AppData().Schule()->Faecher();
    }
    TFach& Fach(qint64 id) { return *static_cast<TFach*>(liste->Find(TOID(id))); }

    ScriptedUserInteraction user;
    TFaecherListe* liste = nullptr;
    QStringList warnungen;
};

// A code typed with blanks and in lower case is compared as it is stored: " d " finds the deleted "D".
TEST_F(FaecherEditTest, ACodeTypedWithBlanksRevivesTheDeletedSubject) {
    TFaecherEditFrame frame(&user);
    frame.SetFaecherListe(liste);
    frame.resize(600, 300);
    frame.show();
    // The deleted subject stays in the list, so its code D is still there to be found; the rebuild
    // brings the tree up to date with the mark.
    Fach(41).SetDeleted(true);
    frame.Neuaufbau();
    // The new subject's editor opens on its name; then its code is typed.
    frame.NeuenEintragAnlegen();
    auto* name = qobject_cast<QLineEdit*>(frame.Tree().GetEditorWidget());
    ASSERT_TRUE(name);
    QTest::keyClicks(name, QStringLiteral("Daenisch"));
    ASSERT_TRUE(frame.Tree().EndEditNode());
    TtiObject* neu = liste->Last();
    ASSERT_EQ(neu->ObjectState(), posCreate);
    frame.Tree().setFocus();
    ASSERT_TRUE(frame.Tree().EditNode(frame.NodeOf(neu), 1));
    auto* edit = qobject_cast<QLineEdit*>(frame.Tree().GetEditorWidget());
    ASSERT_TRUE(edit);
    // The message comes while EndEditNode() takes over the code, so the answer is queued before.
    user.Answer(TUserAnswer::Ok);
    QTest::keyClicks(edit, QStringLiteral(" d "));
    ASSERT_TRUE(frame.Tree().EndEditNode());

    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_TRUE(user.Calls()[0].text.startsWith(QStringLiteral("Ein Fach mit der Kennzahl \"D\" wurde bereits")))
        << user.Calls()[0].text.toStdString();
    // Deutsch, Englisch and the new entry made three; reviving Deutsch drops the new one, and
    // posUpdate leaves the old record to be updated instead of a second one created.
    EXPECT_FALSE(Fach(41).Deleted());
    EXPECT_EQ(Fach(41).ObjectState(), posUpdate);
    EXPECT_EQ(liste->Count(), 2) << "the typed subject goes";
    frame.Zuruecksetzen();
    frame.SetContent(nullptr);
}

TEST_F(FaecherEditTest, TheWarningHoldsTheSaveBackAndOnlyASuccessfulSaveOwesTheFlush) {
    TFaecherEditFrame frame(&user);
    // Captured by reference, so the same callback first holds the save back and lets it through
    // once weiter is true.
    bool weiter = false;
    frame.ZusatzWarnung = [&](const QString& titel, const QString&) {
        warnungen << titel;
        return weiter;
    };
    frame.SetFaecherListe(liste);
    // StatRel is set past the frame, which is told of the conference alone; so the warning's title
    // names the conferences and not the statistics.
    Fach(41).SetStatRel(true);
    frame.FachkonferenzGeaendert(Fach(42), false);
    EXPECT_FALSE(frame.Speichern());
    EXPECT_EQ(warnungen, QStringList{"Fachkonferenzen"});
    EXPECT_FALSE(frame.FlushingRequired());
    EXPECT_EQ(Scalar("SELECT StatRel FROM fach WHERE Id = 41"), QStringLiteral("0"));

    weiter = true;
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT StatRel FROM fach WHERE Id = 41"), QStringLiteral("1"));
    EXPECT_TRUE(frame.FlushingRequired());
    frame.SetContent(nullptr);

    // A refused save: the message, nothing written, the copy kept, no flush owed by a dialog that saved nothing.
    TFaecherEditFrame zweiter(&user);
    // The copied callback still refers to the same weiter, now true, so the refusal below comes
    // from the check of the codes and not from the warning.
    zweiter.ZusatzWarnung = frame.ZusatzWarnung;
    zweiter.SetFaecherListe(liste);
    // Deutsch already has D, so the list now holds this code twice.
    Fach(42).SetKennzahl(QStringLiteral("D"));
    EXPECT_FALSE(zweiter.Speichern());
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].kind, TUserCallKind::Error);
    EXPECT_TRUE(user.Calls()[0].text.contains(
        QStringLiteral("FaecherListe: Ein Fach mit der Kennzahl \"D\" ist mehrfach vorhanden.")))
        << user.Calls()[0].text.toStdString();
    EXPECT_TRUE(zweiter.IstGeaendert());
    // The flush is owed per frame: the first frame owes one from its save, this one does not.
    EXPECT_FALSE(zweiter.FlushingRequired());
    zweiter.Zuruecksetzen();
    EXPECT_EQ(Fach(42).Kennzahl(), QStringLiteral("E"));
    zweiter.SetContent(nullptr);
}

TEST_F(FaecherEditTest, ANameRetypedInTheDialogsCellIsSavedByTheButton) {
    TFaecherEditForm form(&user);
    form.frmFaecher().SetFaecherListe(liste);
    ShowActive(form);
    SaveShot(form, QStringLiteral("faecher"));
    auto& tree = form.frmFaecher().Tree();
    // Opens the editor in the name column; the text and Return then go to whichever widget has the
    // focus, so the form has to be the active window by now.
    DoubleClickCell(tree, tree.Model().IndexOf(form.frmFaecher().NodeOf(&Fach(42)), 2));
    RetypeIntoFocus(QStringLiteral("Englisch (bilingual)"));
    KeyIntoFocus(Qt::Key_Return);
    // Return alone must bring the name into the subject; the button then writes it to the table.
    EXPECT_EQ(Fach(42).Bezeichnung(), QStringLiteral("Englisch (bilingual)"));
    ClickButton(form.btnSpeichern);
    EXPECT_EQ(Scalar("SELECT Bezeichnung FROM fach WHERE Id = 42"), QStringLiteral("Englisch (bilingual)"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    form.InhaltAbschliessen();
}

} // namespace
} // namespace verko::test
