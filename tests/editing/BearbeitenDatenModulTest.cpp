// The Edit-menu module: the command sequence against a scripted main window and scripted dialogs (refusals at the
// first two steps open nothing, the tree comes back after a failing dialog, the subjects' flush, the end after a
// change of the logged-in user), the rights rule of the action list, and the menus the main window builds from it,
// with the placeholder user who sees none of its commands.
#include "editing/BearbeitenDatenModul.h"

#include "model/Options.h"
#include "model/RechteProvider.h"
#include "shell/MainForm.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace verko::test {
namespace {

// Answers every rights question from a fixed set: a number in the set is granted, any other
// refused, so an empty set stands for a user without rights.
class TBearbeitenRechte : public IRechteProvider {
public:
    explicit TBearbeitenRechte(std::set<int> rechte) : FRechte(std::move(rechte)) {}
    bool HatRecht(int recht) const override { return FRechte.count(recht) > 0; }

private:
    std::set<int> FRechte;
};

// Records every step of a command in one transcript.
class TProtokoll {
public:
    // The scripted window and the scripted dialogs write into this one list, so a comparison
    // checks the order of steps across both and not just within each.
    QStringList Schritte;
};

// Each call is written to the transcript before its answer is returned, so a refused step still
// appears there as the last entry.
class TScriptedHauptfenster : public IBearbeitenHauptfenster {
public:
    explicit TScriptedHauptfenster(TProtokoll& protokoll) : P(protokoll) {}
    bool CheckDetailViewModified() override {
        P.Schritte << "CheckDetailViewModified";
        return VerlassenErlaubt;
    }
    bool CloseDetailView(TCloseDetailViewArt art) override {
        // Any kind other than cdvModul is logged with a question mark, so a command closing the
        // view in another way fails the comparison.
        P.Schritte << (art == cdvModul ? "CloseDetailView(cdvModul)" : "CloseDetailView(?)");
        return SchliessenErlaubt;
    }
    void CloseNavTree() override { P.Schritte << "CloseNavTree"; }
    void OpenNavTree() override { P.Schritte << "OpenNavTree"; }
    // The flush variant has its own text, so a refresh without flushing cannot pass for one with
    // it.
    void Aktualisieren(bool flushData) override { P.Schritte << (flushData ? "Aktualisieren(true)" : "Aktualisieren"); }
    void Schliessen() override { P.Schritte << "Schliessen"; }

    // Both steps agree unless a test says otherwise; a test sets one to false to stop the command
    // there.
    bool VerlassenErlaubt = true;
    bool SchliessenErlaubt = true;
    TProtokoll& P;
};

// Stands in for the real dialogs: it logs what the command would show and hands back a result the
// test has prepared, without opening a window.
class TScriptedBearbeitenDialoge : public IBearbeitenDialoge {
public:
    explicit TScriptedBearbeitenDialoge(TProtokoll& protokoll) : P(protokoll) {}
    // The catalogue is logged as its number, the form in which the expected text is built from the
    // case's int.
    void KatalogLesen(TBearbeitenKatalog katalog) override { P.Schritte << QStringLiteral("Lesen %1").arg(katalog); }
    // The transcript carries the fields of the command that reach the dialog, so a wrong caption,
    // help context, width or permission for new entries shows up as a differing string.
    TBearbeitenErgebnis Zeigen(const TBearbeitenBefehl& befehl) override {
        P.Schritte << QStringLiteral("Zeigen \"%1\" %2 %3 %4")
                          .arg(QString::fromUtf8(befehl.DialogCaption))
                          .arg(befehl.HelpContext)
                          .arg(befehl.Breite)
                          .arg(befehl.NeuErlauben ? "neu" : "ohne neu");
        // Thrown after logging, so the transcript shows that the dialog was reached before it
        // failed.
        if (Fehler)
            throw std::runtime_error("Dialog fehlgeschlagen");
        return Ergebnis;
    }

    // Returned unchanged by each dialog that does not fail; a test sets its flags before it runs a
    // command.
    TBearbeitenErgebnis Ergebnis;
    bool Fehler = false;
    TProtokoll& P;
};

class BearbeitenDatenModulTest : public ::testing::Test {
protected:
    // The order of these members matters: the window and the dialogs hold a reference to the
    // transcript and the module gets the address of the dialogs, so each is built after what it
    // refers to and destroyed before it.
    TProtokoll protokoll;
    TScriptedHauptfenster hauptfenster{protokoll};
    TScriptedBearbeitenDialoge dialoge{protokoll};
    TBearbeitenDatenModul modul{&dialoge};

    void SetUp() override { modul.SetHauptfenster(&hauptfenster); }

    // Finds the action by its object name and triggers it like a click. The transcript must be
    // empty on entry, because the check after the trigger would take older steps for a command
    // that ran too early.
    void Ausloesen(const char* name) {
        auto* action = modul.findChild<QAction*>(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        action->trigger();
        // The command runs queued, after the click that triggered it.
        EXPECT_TRUE(protokoll.Schritte.isEmpty());
        // Delivers the queued call; without it the command would not have run when the test
        // compares the steps.
        QCoreApplication::processEvents();
    }
};

TEST_F(BearbeitenDatenModulTest, ACommandLeavesTheMainWindowShowsTheDialogAndPutsTheWindowBack) {
    struct Case {
        const char* action;
        // Filled from the bk constants and turned into the number expected in the "Lesen" step.
        int katalog;
        const char* zeigen;
    };
    // The two country commands share help context 27 and differ in catalogue, caption and
    // permission for new entries, so mixing them up is noticed.
    const Case cases[] = {
        {"DienstbezeichnungenBearbeitenAction", bkDienstbezeichnungen,
         "Zeigen \"Dienstbezeichnungen bearbeiten\" 30 600 neu"},
        {"LehraemterBearbeitenAction", bkLehraemter, "Zeigen \"Lehrämter bearbeiten\" 31 580 neu"},
        {"LaenderBearbeitenAction", bkLaender, "Zeigen \"Länder bearbeiten\" 27 -1 ohne neu"},
        {"actLehrmittelausleihenBearbeiten", bkLehrmittelausleihen,
         "Zeigen \"Lernmittelausleiharten bearbeiten\" 53 -1 neu"},
        {"actStatistikLaenderZuordnen", bkLaenderIso, "Zeigen \"Länder anzeigen\" 27 -1 neu"},
        {"actSonderpaedBearf", bkSonderpaed, "Zeigen \"Sonderpäd. Unterstützungsbedarfe bearbeiten\" 14 -1 neu"},
    };
    for (const Case& c : cases) {
        protokoll.Schritte.clear();
        Ausloesen(c.action);
        // The full list is compared, so an extra step fails too: with an untouched result neither
        // a refresh nor the closing of the program may appear.
        EXPECT_EQ(protokoll.Schritte,
                  (QStringList{"CheckDetailViewModified", "CloseDetailView(cdvModul)", "CloseNavTree",
                               QStringLiteral("Lesen %1").arg(c.katalog), QString::fromUtf8(c.zeigen), "OpenNavTree"}))
            << c.action;
    }
}

TEST_F(BearbeitenDatenModulTest, ARefusalAtTheFirstTwoStepsOpensNothing) {
    hauptfenster.VerlassenErlaubt = false;
    Ausloesen("actSchulformenBearbeiten");
    EXPECT_EQ(protokoll.Schritte, QStringList{"CheckDetailViewModified"});

    protokoll.Schritte.clear();
    // The first step must agree again, or the command would stop there and the refusal to close
    // the view would never be reached.
    hauptfenster.VerlassenErlaubt = true;
    hauptfenster.SchliessenErlaubt = false;
    Ausloesen("actSchulformenBearbeiten");
    EXPECT_EQ(protokoll.Schritte, (QStringList{"CheckDetailViewModified", "CloseDetailView(cdvModul)"}));
}

TEST_F(BearbeitenDatenModulTest, TheTreeComesBackAfterAFailingDialogAndTheErrorGoesOn) {
    dialoge.Fehler = true;
    // The flush is requested on purpose: if it is missing from the transcript afterwards, that is
    // due to the exception and not to a result that never asked for it.
    dialoge.Ergebnis.FlushingRequired = true;
    // Called directly instead of through the queued trigger, so the exception reaches EXPECT_THROW
    // without passing through Qt's event loop.
    EXPECT_THROW(modul.actFaecherBearbeitenExecute(), std::runtime_error);
    ASSERT_FALSE(protokoll.Schritte.isEmpty());
    EXPECT_EQ(protokoll.Schritte.last(), "OpenNavTree");
    EXPECT_FALSE(protokoll.Schritte.contains("Aktualisieren(true)")) << "no result, no flush";
}

TEST_F(BearbeitenDatenModulTest, TheSubjectsFlushOnlyWhenTheirDialogSaysSoAndTheUserChangeEndsTheProgram) {
    dialoge.Ergebnis.FlushingRequired = true;
    modul.actFaecherBearbeitenExecute();
    // The first five steps (two checks, closing the tree, reading, showing) are skipped. What
    // remains shows that the flush comes before the tree is opened again.
    EXPECT_EQ(protokoll.Schritte.mid(5), (QStringList{"Aktualisieren(true)", "OpenNavTree"}));

    protokoll.Schritte.clear();
    dialoge.Ergebnis.FlushingRequired = false;
    modul.actFaecherBearbeitenExecute();
    EXPECT_EQ(protokoll.Schritte.mid(5), QStringList{"OpenNavTree"});

    protokoll.Schritte.clear();
    dialoge.Ergebnis.Beenden = true;
    modul.actBenutzerExecute();
    // The program ends only after the tree is back, so the normal clean-up of the command also
    // runs when the logged-in user has changed.
    EXPECT_EQ(protokoll.Schritte.mid(5), (QStringList{"OpenNavTree", "Schliessen"}));
}

TEST_F(BearbeitenDatenModulTest, TheRightsRuleOfTheActionList) {
    struct Case {
        const char* name;
        std::set<int> rechte;
        int sichtbar; // of the 18
        bool benutzer;
    };
    // Rights 2 and 3 divide the list between them, 1 command and 17, and right 1 alone gives the
    // 18 of both.
    const Case cases[] = {
        {"no rights", {}, 0, false},
        {"right 2: the program users only", {2}, 1, true},
        {"right 3: every catalogue but the program users", {3}, 17, false},
        {"right 1: everything", {1}, 18, true},
    };
    for (const Case& c : cases) {
        // A new module for each case, so no visibility set by an earlier case can carry over.
        TBearbeitenDatenModul frisch(&dialoge);
        const TBearbeitenRechte rechte(c.rechte);
        frisch.CheckRechte(&rechte);
        int sichtbar = 0;
        // Counts an action only when it is both visible and enabled; the bool adds 0 or 1.
        for (QAction* action : frisch.Actions())
            sichtbar += action->isVisible() && action->isEnabled();
        EXPECT_EQ(frisch.Actions().size(), 18) << c.name;
        EXPECT_EQ(sichtbar, c.sichtbar) << c.name;
        EXPECT_EQ(frisch.Action(bkBenutzer)->isVisible(), c.benutzer) << c.name;
    }
}

// Builds a real main window on options read from a temporary directory, so the menus are tested as
// the window assembles them.
class BearbeitenMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        options =
            std::make_unique<TOptions>(npVerko, QStringList{QStringLiteral("/config=") + dir.filePath("Verko.ini")});
        // An empty file is created at the path given to the options before Read is called, so no
        // settings from it influence the menus.
        QFile file(dir.filePath("Verko.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        options->Read();
    }

    // Lists the menu as the user sees it, with "-" for a separator; the ampersands of the
    // shortcuts stay in the texts.
    static QStringList Eintraege(const QMenu& menu) {
        QStringList texte;
        // Hidden entries (submenus whose commands do not exist yet) are not what the user sees.
        for (const QAction* action : menu.actions())
            if (action->isVisible())
                texte << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texte;
    }

    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    ScriptedUserInteraction user;
};

TEST_F(BearbeitenMenuTest, TheMainWindowPlacesTheCommandsInItsMenus) {
    TMainForm form(*options, &user);
    // Built without dialogs, which is enough here because no command is triggered.
    TBearbeitenDatenModul modul;
    form.SetBearbeitenModul(&modul);
    auto* bearbeiten = form.findChild<QMenu*>("mnuBearbeiten");
    ASSERT_TRUE(bearbeiten);
    EXPECT_EQ(bearbeiten->title(), "&Bearbeiten");
    EXPECT_EQ(bearbeiten->property("HelpContext").toInt(), 14);
    EXPECT_EQ(
        Eintraege(*bearbeiten),
        (QStringList{"&Personen suchen...", "&Fotos zuordnen...", "&Datenschutz", "&Lernmittelausleihe", "-",
                     "Schulformen bearbeiten...", "Abschlussarten bearbeiten...", "Fächer bearbeiten...",
                     "Förderungen bearbeiten...", "Profile bearbeiten...",
                     "Sonderpäd. Unterstützungsbedarfe bearbeiten...", "Religionen/Konfessionen bearbeiten...",
                     "Krankenkassen bearbeiten...", "Orte bearbeiten...", "Sprachen bearbeiten...",
                     "Nachbarschulen bearbeiten...", "Standorte bearbeiten...", "-",
                     "Dienstbezeichnungen bearbeiten...", "Lehrämter bearbeiten...", "-", "Benutzer bearbeiten..."}));
    EXPECT_EQ(Eintraege(*form.findChild<QMenu*>("mnuLernmittelausleihe")),
              (QStringList{"&Bildung-und-Teilhabe-Bescheinigungen prüfen...", "&Lernmittellausleihen der Schüler...",
                           "Ausleiharten bearbeiten..."}));
    auto* statistik = form.findChild<QMenu*>("mnuStatistik");
    EXPECT_EQ(statistik->property("HelpContext").toInt(), 120);
    // Only the last three entries are compared, so the check does not depend on what the menu
    // holds before them.
    EXPECT_EQ(Eintraege(*statistik).mid(Eintraege(*statistik).size() - 3),
              (QStringList{"-", "Länder anzeigen ...", "Statistik Länder zuordnen..."}));

    // Set again, the commands are not placed twice.
    form.SetBearbeitenModul(&modul);
    EXPECT_EQ(Eintraege(*bearbeiten).count("Orte bearbeiten..."), 1);
    // The same three separators as in the full list above, so the groups are not opened a second
    // time either.
    EXPECT_EQ(Eintraege(*bearbeiten).count("-"), 3);
}

TEST_F(BearbeitenMenuTest, TheRightsPassReachesTheModule) {
    struct Case {
        const char* name;
        std::set<int> rechte;
        int benutzerId;
        bool orte, standorte, lehraemter, benutzer;
    };
    // In the second case the window goes beyond the module's own rule: right 1 alone shows all 18
    // commands after CheckRechte, but here sites and teaching posts are hidden as well.
    const Case cases[] = {
        {"writing", {3}, 5, true, true, true, false},
        {"right 1 without right 3: sites and teaching posts hidden by name", {1}, 5, true, false, false, true},
        {"placeholder with every right", {1, 2, 3}, 999, false, false, false, false},
    };
    for (const Case& c : cases) {
        TMainForm form(*options, &user);
        TBearbeitenDatenModul modul;
        form.SetBearbeitenModul(&modul);
        const TBearbeitenRechte rechte(c.rechte);
        // The rights go in through the window and are read back from the module, which shows that
        // the window passes them on.
        form.SetzeRechteFuer(&rechte, c.benutzerId);
        EXPECT_EQ(modul.Action(bkOrte)->isVisible(), c.orte) << c.name;
        EXPECT_EQ(modul.Action(bkStandorte)->isVisible(), c.standorte) << c.name;
        EXPECT_EQ(modul.Action(bkLehraemter)->isVisible(), c.lehraemter) << c.name;
        EXPECT_EQ(modul.Action(bkBenutzer)->isVisible(), c.benutzer) << c.name;
        // User 999 holds rights 1, 2 and 3 and still gets nothing, so the user id outweighs the
        // rights; each action must be disabled and not merely hidden.
        if (c.benutzerId == 999) {
            for (QAction* action : modul.Actions())
                EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace verko::test
