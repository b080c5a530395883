// The school-year frame against the test server: the first new year saved becomes the running one and joins the
// year list, a further one does not; the counts of girls and boys through the year's groups; the leavers' note;
// the registration with the main window's frame choice.
#include "EditingDbTest.h"

#include "controls/ObjectAwareEdit.h"
#include "editing/EditingFrames.h"
#include "editing/SchuleEditFrame.h"
#include "editing/SchuljahrEditFrame.h"
#include "model/SchuljahrListe.h"
#include "shell/DetailFrameFactories.h"
#include "shell/ModalDialog.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace verko::test {
namespace {

// The tests put years into the school-year frame with SetContent, save them with Speichern, and
// compare what the frame shows with the shared year list and the rows in schuljahr. The list, the
// filter flag and the leavers' option are reached through AppData and Options, not through the
// frame, so a test sets what it depends on before it shows a year. Messages go to a scripted user,
// and an empty call list at the end proves that the frame asked and reported nothing. The last
// test needs no database and checks only which frame is chosen for a node.
QString SchuljahrLabel(QWidget& frame, const char* name) {
    auto* label = frame.findChild<QLabel*>(QLatin1String(name));
    EXPECT_TRUE(label) << name;
    // EXPECT_TRUE does not end the test, so a missing label gives an empty text here instead of a
    // null access.
    return label ? label->text() : QString();
}

// Most tests never show the frame, and isVisible would then be false for every child. isVisibleTo
// answers whether the widget would be seen if the frame were shown, which is what the frame
// decides.
bool SchuljahrSichtbar(QWidget& frame, const char* name) {
    auto* widget = frame.findChild<QWidget*>(QLatin1String(name));
    EXPECT_TRUE(widget) << name;
    return widget && widget->isVisibleTo(&frame);
}

using SchuljahrEditFrameTest = EditingDbTest;

// The list must be read and empty at the start, because being the first year is what makes a saved
// year the running one.
TEST_F(SchuljahrEditFrameTest, TheFirstNewYearBecomesTheRunningOneAndJoinsTheList) {
    ScriptedUserInteraction user;
    TSchuljahrEditFrame frame(&user);
    TSchuljahrListe* liste = AppData().SchuljahrListe();
    liste->Read();
    ASSERT_EQ(liste->Count(), 0);

    // release() gives up the test's ownership. The raw pointer is kept for the checks, and after
    // the save it must be the very object found in the list.
    TSchuljahr* erstes = TtiObject::CreateNew<TSchuljahr>().release();
    erstes->SetBezeichnung(QStringLiteral("2024/25"));
    frame.SetContent(erstes);
    EXPECT_FALSE(SchuljahrSichtbar(frame, "oalbLaufendesSchuljahr"));
    auto* bezeichnung = frame.findChild<TObjectAwareLabeledEdit*>("oaeBezeichnung");
    EXPECT_TRUE(bezeichnung->isEnabled()) << "a new year takes its designation";
    EXPECT_EQ(bezeichnung->text(), QStringLiteral("2024/25"));
    EXPECT_TRUE(frame.IstNeu());
    // One save has four effects checked below: the designation is locked, the year is marked as
    // running, the running-year label appears and the list grows from 0 to 1.
    ASSERT_TRUE(frame.Speichern());
    EXPECT_FALSE(bezeichnung->isEnabled()) << "fixed once saved";
    EXPECT_TRUE(erstes->Aktuell());
    EXPECT_TRUE(SchuljahrSichtbar(frame, "oalbLaufendesSchuljahr"));
    EXPECT_FALSE(frame.IstNeu());
    ASSERT_EQ(liste->Count(), 1);
    EXPECT_EQ(liste->Items(0), erstes) << "the list owns the saved year";

    // The running mark is already taken by 2024/25, so this year goes through the same save but
    // must stay unmarked.
    TSchuljahr* zweites = TtiObject::CreateNew<TSchuljahr>().release();
    zweites->SetBezeichnung(QStringLiteral("2025/26"));
    frame.SetContent(zweites);
    EXPECT_FALSE(SchuljahrSichtbar(frame, "oalbLaufendesSchuljahr"));
    ASSERT_TRUE(frame.Speichern());
    EXPECT_FALSE(zweites->Aktuell());
    EXPECT_FALSE(SchuljahrSichtbar(frame, "oalbLaufendesSchuljahr"));
    EXPECT_EQ(liste->Count(), 2);
    // ORDER BY inside GROUP_CONCAT fixes the order, so one string proves both rows: the mark stays
    // 1 on the first year and is 0 on the second.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Bezeichnung, ':', Aktuell) ORDER BY Bezeichnung) FROM schuljahr "
                     "WHERE Id > 0"),
              QStringLiteral("2024/25:1,2025/26:0"));

    // Going back to the first year shows that the label follows the year on display and not the
    // one saved last.
    frame.SetContent(erstes);
    EXPECT_TRUE(SchuljahrSichtbar(frame, "oalbLaufendesSchuljahr")) << "the running year shown again";
    // Without a year there is nothing to count, so the panel with the numbers disappears. Both
    // years are saved by now, so leaving them raises no question.
    frame.SetContent(nullptr);
    EXPECT_FALSE(SchuljahrSichtbar(frame, "pnlAnzahl"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

// The date is passed in, so the expected names do not depend on the day the test runs.
TEST_F(SchuljahrEditFrameTest, ANewYearIsProposedAfterTheLatestOneOrFromTodaysDate) {
    TSchuljahrListe liste;
    liste.SetObjectState(posClean); // a list of the test's own, never read
    const QDate herbst(2026, 9, 14);
    EXPECT_EQ(TSchuljahrEditFrame::VorgeschlageneBezeichnung(nullptr, herbst), QStringLiteral("2026/27"));
    // The two neighbouring days enclose the changeover: 31 July 2027 still gives 2026/27, 1 August
    // gives 2027/28. An empty list falls back on the date just as a null list does.
    EXPECT_EQ(TSchuljahrEditFrame::VorgeschlageneBezeichnung(&liste, QDate(2027, 7, 31)), QStringLiteral("2026/27"))
        << "before August the school year began last year";
    EXPECT_EQ(TSchuljahrEditFrame::VorgeschlageneBezeichnung(&liste, QDate(2027, 8, 1)), QStringLiteral("2027/28"));
    // The latest year stands neither first nor last, so position cannot decide. 26/27 counts as
    // 2026 and beats 2025, which gives 2027/28, while the date alone would give 2026/27. The name
    // without a year must not disturb the search.
    const char* const namen[] = {"2025/26", "26/27", "2024/25", "kein Jahr"};
    for (const char* name : namen) {
        auto jahr = std::make_unique<TSchuljahr>();
        jahr->SetBezeichnung(QString::fromUtf8(name));
        liste.Add(std::move(jahr));
    }
    EXPECT_EQ(TSchuljahrEditFrame::VorgeschlageneBezeichnung(&liste, herbst), QStringLiteral("2027/28"))
        << "after the latest one, a two-digit name counted in four digits";
    auto spaet = std::make_unique<TSchuljahr>();
    // The turn of the century: the year after 2098/99 starts in 2099, and its second half is
    // written with two digits as 00, not as 100.
    spaet->SetBezeichnung(QStringLiteral("2098/99"));
    liste.Add(std::move(spaet));
    EXPECT_EQ(TSchuljahrEditFrame::VorgeschlageneBezeichnung(&liste, herbst), QStringLiteral("2099/00"));
}

// The designation goes through three states in one frame: malformed, valid and empty. Only the
// valid one may reach the table.
TEST_F(SchuljahrEditFrameTest, TheUserTypesTheDesignationOfANewYearAndTheFormatRuleChecksIt) {
    ScriptedUserInteraction user;
    TSchuljahrEditFrame frame(&user);
    AppData().SchuljahrListe()->Read();
    TSchuljahr* jahr = TtiObject::CreateNew<TSchuljahr>().release();
    frame.SetContent(jahr);
    frame.show();
    auto* bezeichnung = frame.findChild<TObjectAwareLabeledEdit*>("oaeBezeichnung");
    ASSERT_TRUE(bezeichnung->isEnabled());
    // The year has no designation of its own and the list is empty, so the field must hold the
    // proposal made from today's date.
    EXPECT_EQ(bezeichnung->text(), TSchuljahrEditFrame::VorgeschlageneBezeichnung(nullptr, QDate::currentDate()));

    bezeichnung->setFocus();
    bezeichnung->selectAll();
    // The hyphen in place of the slash is the only mistake. The text still reaches the year
    // object, and the refusal comes with Speichern.
    QTest::keyClicks(bezeichnung, QStringLiteral("2026-27"));
    QTest::keyClick(bezeichnung, Qt::Key_Return);
    EXPECT_EQ(jahr->Bezeichnung(), QStringLiteral("2026-27"));
    EXPECT_FALSE(frame.Speichern());
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].kind, TUserCallKind::Error);
    EXPECT_TRUE(user.Calls()[0].text.contains(QStringLiteral("Schuljahr: Die Bezeichnung entspricht nicht dem "
                                                             "vorgegebenen Format")))
        << user.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schuljahr WHERE Id > 0"), QStringLiteral("0"));

    // After the refusal the field is still open for typing, so the same year can be corrected and
    // saved without being set again.
    bezeichnung->setFocus();
    bezeichnung->selectAll();
    QTest::keyClicks(bezeichnung, QStringLiteral("2026/27"));
    QTest::keyClick(bezeichnung, Qt::Key_Return);
    // The refused attempt left no row behind, so this is the first year saved and it gets the
    // running mark.
    ASSERT_TRUE(frame.Speichern());
    EXPECT_FALSE(bezeichnung->isEnabled());
    EXPECT_EQ(Scalar("SELECT CONCAT(Bezeichnung, ':', Aktuell) FROM schuljahr WHERE Id > 0"),
              QStringLiteral("2026/27:1"));

    // An empty designation is refused by name.
    TSchuljahr* leer = TtiObject::CreateNew<TSchuljahr>().release();
    // A new year without a designation starts with a proposed one, so the field has to be cleared
    // by keys before the rule for a missing name can apply.
    frame.SetContent(leer);
    bezeichnung->setFocus();
    bezeichnung->selectAll();
    QTest::keyClick(bezeichnung, Qt::Key_Delete);
    QTest::keyClick(bezeichnung, Qt::Key_Return);
    EXPECT_FALSE(frame.Speichern());
    EXPECT_EQ(user.Calls().back().text, QStringLiteral("Schuljahr: Es wurde keine Bezeichnung angegeben."));
    // The answer has to be queued before the frame is emptied, because SetContent(nullptr) asks
    // about the unsaved year at once.
    user.Answer(TUserAnswer::No);
    frame.SetContent(nullptr);
    EXPECT_EQ(user.Calls().back().text,
              QStringLiteral("Es wurden Schuljahrsdaten geändert. Wollen Sie die Änderungen speichern?"));
    // Only 2026/27 is in the list; the year dropped with No never joined it.
    EXPECT_EQ(AppData().SchuljahrListe()->Count(), 1);
}

TEST_F(SchuljahrEditFrameTest, TheCountsComeFromTheYearsGroupsAndTheLeaversNoteFollowsTheFilter) {
    // Year 10 with two groups: three girls, two boys and one pupil without recorded gender; year 20 has a boy.
    Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (10, '2014/15', 1), (20, '2015/16', 0)");
    Exec("INSERT INTO schulgliederung (Id, SchuljahrId) VALUES (11, 10), (21, 20)");
    Exec("INSERT INTO gruppe (Id, SchulgliederungId, Bezeichnung) VALUES (12, 11, '5a'), (13, 11, '5b'), "
         "(22, 21, '6a')");
    Exec("INSERT INTO person (Id, Geschlecht) VALUES (1, 'w'), (2, 'w'), (3, 'w'), (4, 'm'), (5, 'm'), (6, NULL), "
         "(7, 'm')");
    Exec("INSERT INTO schueler (Id) VALUES (1), (2), (3), (4), (5), (6), (7)");
    // These rows tie pupils to years through group and branch: groups 12 and 13 lead over branch
    // 11 to year 10 with pupils 1 to 6, group 22 leads over branch 21 to year 20 with pupil 7.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId) VALUES (101, 1, 12), (102, 2, 12), (103, 3, 13), "
         "(104, 4, 13), (105, 5, 12), (106, 6, 13), (107, 7, 22)");
    Options().SetAbgaengerAusblenden(false);
    ScriptedUserInteraction user;
    TSchuljahrEditFrame frame(&user);
    TSchuljahrListe* liste = AppData().SchuljahrListe();
    liste->Read();
    frame.SetContent(liste->Find(TOID(10)));
    EXPECT_TRUE(SchuljahrSichtbar(frame, "pnlAnzahl"));
    EXPECT_TRUE(SchuljahrSichtbar(frame, "oalbLaufendesSchuljahr"));
    // Six pupils belong to the year, but the total is 3 + 2 = 5: the pupil whose gender is NULL is
    // in none of the three numbers.
    EXPECT_EQ(SchuljahrLabel(frame, "lblAnzahlSchueler"), QStringLiteral("5"));
    EXPECT_EQ(SchuljahrLabel(frame, "lblAnzahlWeiblich"), QStringLiteral("3"));
    EXPECT_EQ(SchuljahrLabel(frame, "lblAnzahlMaennlich"), QStringLiteral("2"));
    EXPECT_EQ(SchuljahrLabel(frame, "panMitAbgaengern"), QStringLiteral("mit Abgängern und \r\nbefristet Abwesenden"));
    EXPECT_TRUE(SchuljahrSichtbar(frame, "panMitAbgaengern"));
    verko::test::Screenshot(frame, QStringLiteral("i33-schuljahr"));

    // The option is changed before the next year is set, since the note is checked as SetContent
    // leaves it.
    Options().SetAbgaengerAusblenden(true);
    frame.SetContent(liste->Find(TOID(20)));
    EXPECT_FALSE(SchuljahrSichtbar(frame, "panMitAbgaengern")) << "leavers hidden";
    EXPECT_EQ(SchuljahrLabel(frame, "lblAnzahlSchueler"), QStringLiteral("1"));

    // Leavers are shown again, so only the filter can be the reason for the hidden note. Setting
    // year 20 a second time must still bring the note up to date.
    Options().SetAbgaengerAusblenden(false);
    AppData().SetFilterAktiv(true);
    frame.SetContent(liste->Find(TOID(20)));
    EXPECT_FALSE(SchuljahrSichtbar(frame, "panMitAbgaengern")) << "a filter is active";
    EXPECT_FALSE(SchuljahrSichtbar(frame, "oalbLaufendesSchuljahr"));
    // The filter flag lives in AppData and not in the frame, so it is switched off again here.
    AppData().SetFilterAktiv(false);
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST(SchuljahrEditFrameRegistrationTest, TheProgramRegistersTheFrameForYearNodesAndTheHostedOneIsReused) {
    // Registration has to come first, because DetailFrameFuer is then asked for frames by their
    // kind.
    RegisterEditingFrames();
    ScriptedUserInteraction user;
    std::unique_ptr<QWidget> frame(DetailFrameFuer(dfkSchuljahr, nullptr, user));
    ASSERT_TRUE(qobject_cast<TSchuljahrEditFrame*>(frame.get()));
    // A hosted frame of the right type comes back as the same pointer, so the unique_ptr above
    // remains its only owner.
    EXPECT_EQ(DetailFrameFuer(dfkSchuljahr, frame.get(), user), frame.get());
    QWidget other;
    // A hosted widget of another type is not reused: a new frame is made, and the old widget, here
    // on the stack, stays with its owner.
    std::unique_ptr<QWidget> neu(DetailFrameFuer(dfkSchuljahr, &other, user));
    EXPECT_TRUE(qobject_cast<TSchuljahrEditFrame*>(neu.get()));
    EXPECT_NE(neu.get(), &other);
    std::unique_ptr<QWidget> schule(DetailFrameFuer(dfkSchule, nullptr, user));
    EXPECT_TRUE(qobject_cast<TSchuleEditFrame*>(schule.get())) << "the school node's frame";
}

} // namespace
} // namespace verko::test
