// The tool's program-user login as a table: automatic login right and wrong, the Ctrl key, a cancelled dialog,
// three failures, success at the third attempt, an account without a password, the first dialog skipped.
#include "model/Options.h"
#include "support/ScriptedUserInteraction.h"
#include "tool/ToolBenutzerAnmeldung.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// A login dialog that is cancelled ("abbrechen") or confirmed, and the results of ConnectBenutzer in turn.
class TAnmeldungHostDouble : public IToolAnmeldungHost {
public:
    IUserInteraction& User() override { return Ui; }
    // Takes the next scripted answer, where true means cancelled. When the script is empty the
    // test fails and true is returned, because a cancel ends the login, whereas a confirmation
    // would lead to yet another attempt.
    bool BenutzerLoginAbgebrochen() override {
        ++Dialoge;
        if (DialogAbbrechen.empty()) {
            ADD_FAILURE() << "unexpected login dialog";
            return true;
        }
        const bool abbrechen = DialogAbbrechen.front();
        DialogAbbrechen.pop_front();
        return abbrechen;
    }
    // Hands out the scripted results in order. The table shows how they are read: a positive value
    // is the user's id, -1 brings the warning cFalsch, -2 the hint about the missing password, and
    // 0 fails without a message.
    int ConnectBenutzer() override {
        ++Anmeldungen;
        if (Ergebnisse.empty()) {
            ADD_FAILURE() << "unexpected ConnectBenutzer";
            return -1;
        }
        const int id = Ergebnisse.front();
        Ergebnisse.pop_front();
        return id;
    }
    bool CtrlGedrueckt() override { return Ctrl; }
    void ZeigeKeinGueltigesPasswort() override { ++KeinPasswortHinweise; }
    void Terminate() override { ++Beendet; }

    ScriptedUserInteraction Ui;
    std::deque<bool> DialogAbbrechen;
    std::deque<int> Ergebnisse;
    // Held Ctrl takes precedence over the automatic login: the dialog comes first, and the option
    // stays switched on.
    bool Ctrl = false;
    int Dialoge = 0;
    int Anmeldungen = 0;
    int KeinPasswortHinweise = 0;
    // A counter, not a flag, so that ending the program twice in one login would show up as 2.
    int Beendet = 0;
};

// The three texts are compared literally, so a changed wording in the login must be changed here
// too. This one is expected as a warning, the other two as information.
const QString cFalsch = QStringLiteral("Der Verko-Benutzername existiert nicht oder das Passwort ist falsch!");
const QString cAutoAus = QStringLiteral("Die automatische Verko-Tool-Anmeldung wurde aufgrund des unkorrekten "
                                        "Benutzernamen bzw. Passwortes deaktiviert.");
const QString cEnde = QStringLiteral("Verko-Tool wird beendet, da die Anmeldung fehlgesschlagen ist.");

// The rows fill this struct by position, so a new or moved field means changing every row.
struct TAnmeldeFall {
    const char* name;
    bool autoLogin;
    bool ctrl;
    // Skips the dialog for the first attempt only; a failure there leads to the dialog as usual.
    bool ohneDialog;
    std::deque<bool> dialogAbbrechen;
    std::deque<int> ergebnisse;
    // Expected:
    int dialoge;
    bool aktiv;
    // Stays 0 when nobody is logged in at the end.
    int id;
    bool beendet;
    QStringList warnungen;
    QStringList infos;
    int keinPasswort;
    bool autoLoginDanach;
};

TEST(ToolBenutzerAnmeldungTest, AttemptsDialogsAndTheirEnd) {
    // The second row traced: the automatic attempt takes -1 without a dialog, cFalsch and cAutoAus
    // are shown and the option goes off; then one confirmed dialog takes 7, which becomes the id.
    // In the last row the option was off from the start, so the same first failure gives no
    // cAutoAus.
    const TAnmeldeFall faelle[] = {
        {"automatic login right", true, false, false, {}, {5}, 0, true, 5, false, {}, {}, 0, true},
        {"automatic login wrong, then the dialog", true, false, false, {false}, {-1, 7}, 1, true, 7, false,
         {cFalsch}, {cAutoAus}, 0, false},
        {"Ctrl shows the dialog with automatic login", true, true, false, {false}, {3}, 1, true, 3, false, {}, {}, 0,
         true},
        {"cancelled dialog ends the program", false, false, false, {true}, {}, 1, false, 0, true, {}, {}, 0, false},
        {"cancel at the second attempt", false, false, false, {false, true}, {-1}, 2, false, 0, true, {cFalsch}, {}, 0,
         false},
        {"three failures end the program", false, false, false, {false, false, false}, {-1, -1, -1}, 3, false, 0,
         true, {cFalsch, cFalsch, cFalsch}, {cEnde}, 0, false},
        {"success at the third attempt", false, false, false, {false, false, false}, {-1, 0, 4}, 3, true, 4, false,
         {cFalsch}, {}, 0, false},
        {"an account without a password is refused", false, false, false, {false, false, false}, {-2, -2, -2}, 3,
         false, 0, true, {}, {cEnde}, 3, false},
        {"the first attempt without the dialog", false, false, true, {false}, {-1, 6}, 1, true, 6, false, {cFalsch},
         {}, 0, false},
    };
    for (const TAnmeldeFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TOptions options(npVerkoTool);
        options.SetBenutzerAutoLogon(fall.autoLogin);
        TAnmeldungHostDouble host;
        host.Ctrl = fall.ctrl;
        // The host gets its own copies, which it uses up while the row stays unchanged.
        host.DialogAbbrechen = fall.dialogAbbrechen;
        host.Ergebnisse = fall.ergebnisse;
        TToolBenutzerAnmeldung anmeldung(host, options);
        // The whole sequence of attempts runs inside this call, so the results can be checked
        // right after it.
        anmeldung.SetBenutzerActive(true, fall.ohneDialog);
        EXPECT_EQ(host.Dialoge, fall.dialoge);
        EXPECT_EQ(anmeldung.BenutzerActive(), fall.aktiv);
        EXPECT_EQ(anmeldung.BenutzerID(), fall.id);
        EXPECT_EQ(host.Beendet, fall.beendet ? 1 : 0);
        EXPECT_EQ(host.Ui.Texts(TUserCallKind::Warn), fall.warnungen);
        EXPECT_EQ(host.Ui.Texts(TUserCallKind::Inform), fall.infos);
        EXPECT_EQ(host.KeinPasswortHinweise, fall.keinPasswort);
        EXPECT_EQ(options.BenutzerAutoLogon(), fall.autoLoginDanach);
        // Leftover entries mean the login stopped too early; the opposite case, one attempt too
        // many, is reported by the host itself.
        EXPECT_TRUE(host.Ergebnisse.empty()) << "attempts left over";
        EXPECT_TRUE(host.DialogAbbrechen.empty()) << "dialogs left over";
    }
}

TEST(ToolBenutzerAnmeldungTest, ARequestForTheStateItHasDoesNothing) {
    TOptions options(npVerkoTool);
    TAnmeldungHostDouble host;
    host.Ergebnisse = {2};
    options.SetBenutzerAutoLogon(true);
    TToolBenutzerAnmeldung anmeldung(host, options);
    anmeldung.SetBenutzerActive(false, false);
    EXPECT_EQ(host.Anmeldungen, 0);
    anmeldung.SetBenutzerActive(true, false);
    // Only one result is scripted, so a second attempt would fail in the host as well as in the
    // count below.
    anmeldung.SetBenutzerActive(true, false);
    EXPECT_EQ(host.Anmeldungen, 1);
    EXPECT_EQ(anmeldung.BenutzerID(), 2);
}

// The automatic login switched off after a failure holds for this run only: the tool's options write no file.
TEST(ToolBenutzerAnmeldungTest, TheSwitchedOffAutomaticLoginIsOnAgainAtTheNextStart) {
    QTemporaryDir dir;
    QFile datei(dir.filePath(QStringLiteral("Verko.ini")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    const QString config = QStringLiteral("/config=") + datei.fileName();
    {
        // The main program's options put the automatic login into the file, and the tool's options
        // below start from it.
        TOptions hauptprogramm(npVerko, {config});
        hauptprogramm.Read();
        hauptprogramm.SetBenutzerName(QStringLiteral("Sekretariat"));
        hauptprogramm.SetBenutzerAutoLogon(true);
        hauptprogramm.Write();
    }
    {
        TOptions tool(npVerkoTool, {config});
        tool.Read();
        // Without this the check for false further down would prove nothing, as the option might
        // never have been on.
        ASSERT_TRUE(tool.BenutzerAutoLogon());
        TAnmeldungHostDouble host;
        host.DialogAbbrechen = {false};
        host.Ergebnisse = {-1, 9};
        TToolBenutzerAnmeldung anmeldung(host, tool);
        anmeldung.SetBenutzerActive(true, false);
        EXPECT_TRUE(anmeldung.BenutzerActive());
        EXPECT_FALSE(tool.BenutzerAutoLogon());
    }
    // A fresh object has only the file to read from, so the false held in memory by the previous
    // one cannot reach it.
    TOptions naechsterStart(npVerkoTool, {config});
    naechsterStart.Read();
    EXPECT_TRUE(naechsterStart.BenutzerAutoLogon());
}

} // namespace
} // namespace verko::test
