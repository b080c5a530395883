// The two-list pupil choice offscreen: the four moves in source order, double click, Enter and the arrow keys,
// the count labels, the focus rules of both wizards and sorting by header, the grade column in its strict order.
#include "operations/ZweiListenAuswahl.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Reads the first column from top to bottom, so comparing the result checks both content and
// order.
QStringList Namen(const QTreeWidget& liste) {
    QStringList namen;
    for (int i = 0; i < liste.topLevelItemCount(); ++i)
        namen << liste.topLevelItem(i)->text(0);
    return namen;
}

class ZweiListenAuswahlTest : public ::testing::Test {
protected:
    // Builds the widget with five pupils in the source and an empty target. The window is made
    // active because hasFocus() is true only inside the active window, and the tests check the
    // focus after moves.
    std::unique_ptr<TZweiListenAuswahl> Auswahl(TZweiListenAuswahl::TFokusRegel regel) {
        auto auswahl = std::make_unique<TZweiListenAuswahl>(
            regel, QStringList{QStringLiteral("     Name"), QStringLiteral("Bemerkungen"), QStringLiteral("J.")}, 3);
        // Deliberately unsorted, with mixed case in the first two columns and both numbers and
        // other texts in the third. The tests choose rows by position: Dora 0, anna 1, Ben 2, Cem
        // 3, Emil 4.
        const char* const zeilen[][3] = {
            {"Dora", "b", "10"}, {"anna", "C", ""}, {"Ben", "a", "2"}, {"Cem", "", "x"}, {"Emil", "d", "9"}};
        for (const auto& zeile : zeilen)
            auswahl->AddQuelle(QLatin1String(zeile[0]), {QLatin1String(zeile[1]), QLatin1String(zeile[2])}, QIcon(),
                               nullptr);
        auswahl->show();
        QApplication::setActiveWindow(auswahl.get());
        return auswahl;
    }
    static QPushButton* Knopf(TZweiListenAuswahl& auswahl, const char* name) {
        return auswahl.findChild<QPushButton*>(QLatin1String(name));
    }
    // Replaces the selection but does not set the current item, so tests that need one call
    // setCurrentItem themselves.
    static void Waehle(QTreeWidget& liste, std::initializer_list<int> zeilen) {
        liste.clearSelection();
        for (int zeile : zeilen)
            liste.topLevelItem(zeile)->setSelected(true);
    }
};

// The steps depend on each other. The target goes from Dora, Cem to Dora, Cem, anna by the right
// arrow, to Dora, anna when Enter sends Cem back, and to anna after the double click.
TEST_F(ZweiListenAuswahlTest, MovesKeepSourceOrderAndUpdateButtonsAndCounts) {
    auto auswahl = Auswahl(TZweiListenAuswahl::frVersetzung);
    TAuswahlListe& quelle = *auswahl->Quelle();
    TAuswahlListe& ziel = *auswahl->Ziel();
    EXPECT_FALSE(Knopf(*auswahl, "btnEntfernen")->isEnabled());
    EXPECT_EQ(auswahl->findChild<QLabel*>("lblAnzahlQuelle")->text(), QStringLiteral("5/5 Schüler"));

    // Selected in reverse on purpose: the move follows the order of the source, not the order of
    // selection.
    Waehle(quelle, {3, 0});
    Knopf(*auswahl, "btnHinzufuegen")->click();
    EXPECT_EQ(Namen(ziel), (QStringList{QStringLiteral("Dora"), QStringLiteral("Cem")})) << "in source order";
    // The second number is the total of both lists, so it stays 5 while the first follows the
    // list.
    EXPECT_EQ(auswahl->findChild<QLabel*>("lblAnzahlZiel")->text(), QStringLiteral("2/5 Schüler"));
    EXPECT_TRUE(Knopf(*auswahl, "btnAlleEntfernen")->isEnabled());

    quelle.setCurrentItem(quelle.topLevelItem(0));
    QTest::keyClick(&quelle, Qt::Key_Right);
    EXPECT_EQ(Namen(ziel).last(), QStringLiteral("anna")) << "the right arrow moves";
    quelle.setCurrentItem(quelle.topLevelItem(0));
    Waehle(quelle, {0});
    QTest::keyClick(&quelle, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(ziel.topLevelItemCount(), 3) << "not with a shift key";
    Waehle(ziel, {1});
    QTest::keyClick(&ziel, Qt::Key_Return);
    EXPECT_EQ(Namen(ziel), (QStringList{QStringLiteral("Dora"), QStringLiteral("anna")}));
    Waehle(ziel, {0});
    Q_EMIT ziel.itemDoubleClicked(ziel.topLevelItem(0), 0);
    EXPECT_EQ(Namen(ziel), QStringList{QStringLiteral("anna")}) << "a double click moves back";

    Knopf(*auswahl, "btnAlleHinzufuegen")->click();
    EXPECT_EQ(quelle.topLevelItemCount(), 0);
    EXPECT_FALSE(Knopf(*auswahl, "btnHinzufuegen")->isEnabled());
    EXPECT_TRUE(ziel.hasFocus()) << "the emptied source hands the focus to the target";
    Knopf(*auswahl, "btnAlleEntfernen")->click();
    EXPECT_EQ(quelle.topLevelItemCount(), 5);
    EXPECT_TRUE(quelle.hasFocus());
    EXPECT_EQ(quelle.currentItem(), quelle.topLevelItem(0));
    EXPECT_EQ(auswahl->ZielObjekte().size(), 0);
}

// Moving a single pupil leaves the focus where it was and sets no current item in the other list.
// Only when a move empties its list does the other one take the focus.
TEST_F(ZweiListenAuswahlTest, TheAdmissionRuleMovesTheFocusOnlyWhenAListEmpties) {
    auto auswahl = Auswahl(TZweiListenAuswahl::frAufnahme);
    EXPECT_EQ(auswahl->findChild<QLabel*>("lblAnzahlQuelle"), nullptr) << "no count labels";
    auswahl->Quelle()->setFocus();
    Waehle(*auswahl->Quelle(), {1});
    auswahl->Hinzufuegen();
    EXPECT_TRUE(auswahl->Quelle()->hasFocus());
    EXPECT_EQ(auswahl->Ziel()->currentItem(), nullptr);
    auswahl->AlleHinzufuegen();
    EXPECT_TRUE(auswahl->Ziel()->hasFocus());
    // After the emptying move the first entry is also made current, so the arrow keys have a
    // starting point.
    EXPECT_EQ(auswahl->Ziel()->currentItem(), auswahl->Ziel()->topLevelItem(0));
    Waehle(*auswahl->Ziel(), {0});
    auswahl->Entfernen();
    EXPECT_TRUE(auswahl->Ziel()->hasFocus());
    auswahl->AlleEntfernen();
    EXPECT_TRUE(auswahl->Quelle()->hasFocus());
}

// Clicks are simulated by emitting the header's signal. The order left by one click is the input
// of the next, so the steps cannot be rearranged.
TEST_F(ZweiListenAuswahlTest, HeaderClicksSortAndReverse) {
    auto auswahl = Auswahl(TZweiListenAuswahl::frVersetzung);
    TAuswahlListe& quelle = *auswahl->Quelle();
    Q_EMIT quelle.header()->sectionClicked(0);
    EXPECT_EQ(Namen(quelle), (QStringList{QStringLiteral("anna"), QStringLiteral("Ben"), QStringLiteral("Cem"),
                                          QStringLiteral("Dora"), QStringLiteral("Emil")}));
    Q_EMIT quelle.header()->sectionClicked(0);
    EXPECT_EQ(Namen(quelle).first(), QStringLiteral("Emil")) << "the second click reverses";
    // Before this click the order is Emil, Dora, Cem, Ben, anna. The numbers 2, 9 and 10 put Ben,
    // Emil and Dora first; Cem with "x" and anna with "" keep their places relative to each other.
    // A new column starts ascending although the last one was reversed.
    Q_EMIT quelle.header()->sectionClicked(2);
    EXPECT_EQ(Namen(quelle), (QStringList{QStringLiteral("Ben"), QStringLiteral("Emil"), QStringLiteral("Dora"),
                                          QStringLiteral("Cem"), QStringLiteral("anna")}))
        << "numbers first, the rest in the order it had";
    // Case is ignored, so anna's "C" falls between "b" and "d"; Cem's empty remark comes first.
    Q_EMIT quelle.header()->sectionClicked(1);
    EXPECT_EQ(Namen(quelle), (QStringList{QStringLiteral("Cem"), QStringLiteral("Ben"), QStringLiteral("Dora"),
                                          QStringLiteral("anna"), QStringLiteral("Emil")}));
}

} // namespace
} // namespace verko::test
