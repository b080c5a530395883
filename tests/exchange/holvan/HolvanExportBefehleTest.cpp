// The refresh rules of the two export commands of the main window.
#include "exchange/HolvanExportBefehle.h"
#include "exchange/holvan/HolvanTestSupport.h"
#include "support/ScriptedUserInteraction.h"

namespace verko::test {
namespace {

// Records which steps an export command takes and in which order, using callbacks that note their
// call and return a preset answer. The file dialog has no callback of its own; whether it was
// shown is read from the scripted dialog afterwards and merged into the list. The tests compare
// that list for different nodes and answers.
class HolvanExportBefehleTest : public ExportFixture {
protected:
    // Runs a command; the dialog is cancelled, so nothing reaches the database. Returns what ran, in order.
    QStringList Lauf(void (*befehl)(TtiObject*, TExportBefehlUmgebung&), TtiObject* knoten, bool pruefen,
                     bool freigeben) {
        QStringList schritte;
        TExportBefehlUmgebung umgebung{FUI,
                                       FDialog,
                                       FFortschritt,
                                       [&] {
                                           schritte << QStringLiteral("pruefen");
                                           return pruefen;
                                       },
                                       [&] {
                                           schritte << QStringLiteral("freigeben");
                                           return freigeben;
                                       },
                                       [&] { schritte << QStringLiteral("aktualisieren"); }};
        // The scripted dialog keeps what it showed in earlier runs of the same test, so only
        // growth during this run counts.
        const size_t dialoge = FDialog.Gezeigt.size();
        befehl(knoten, umgebung);
        // The dialog entry goes before a final refresh and otherwise at the end: freigeben,
        // aktualisieren has size 2, so it is inserted at position 1.
        if (FDialog.Gezeigt.size() > dialoge)
            schritte.insert(schritte.size() - (schritte.endsWith(QStringLiteral("aktualisieren")) ? 1 : 0),
                            QStringLiteral("dialog ") + FDialog.Gezeigt.back().Dateiname);
        return schritte;
    }
    ScriptedUserInteraction FUI;
    ScriptedDateiAuswahl FDialog;
    TKeinExportFortschritt FFortschritt;
};

TEST_F(HolvanExportBefehleTest, HolvanRefreshesAlways) {
    EXPECT_EQ(Lauf(actHolvanExportExecute, FGliederung, true, true),
              (QStringList{"freigeben", "dialog S_2017.DBF", "aktualisieren"}));
    EXPECT_EQ(Lauf(actHolvanExportExecute, FJahr.get(), true, true),
              (QStringList{"freigeben", "dialog S_2017.DBF", "aktualisieren"}));
    // A refused release suppresses the dialog but not the refresh.
    EXPECT_EQ(Lauf(actHolvanExportExecute, FGliederung, true, false), (QStringList{"freigeben", "aktualisieren"}));
    EXPECT_EQ(Lauf(actHolvanExportExecute, FGruppe, true, true), (QStringList{"freigeben", "aktualisieren"}))
        << "another node exports nothing";
}

TEST_F(HolvanExportBefehleTest, LendingRefreshesOnlyAfterTheFrameRelease) {
    EXPECT_EQ(Lauf(actHolvanLehrmittelExportExecute, FGliederung, true, true),
              (QStringList{"pruefen", "freigeben", "dialog ausleihe", "aktualisieren"}));
    // A failed check ends the command at once: no release, no dialog and no refresh.
    EXPECT_EQ(Lauf(actHolvanLehrmittelExportExecute, FJahr.get(), false, true), (QStringList{"pruefen"}));
    // Here, unlike in the other command, a refused release also suppresses the refresh.
    EXPECT_EQ(Lauf(actHolvanLehrmittelExportExecute, FGliederung, true, false), (QStringList{"pruefen", "freigeben"}));
}

} // namespace
} // namespace verko::test
