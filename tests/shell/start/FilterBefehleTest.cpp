// The main window's filter commands offscreen against the test server, over a scripted stand-in of the stored
// filters: choosing, activating, deactivating and the toolbar switch, with the captions, check mark and hint they
// show, and the tree read anew after each change of the filter.
#include "base/TextEncryption.h"
#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/Options.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/FilterMenuModul.h"
#include "shell/MainForm.h"
#include "support/AdminAnmeldung.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Stands in for the stored-filter dialog and the report module: the dialog's answer is scripted, and only the
// names in FGespeichert are stored filters; every call is written down.
class TFilterModulSkript : public IFilterMenuModul {
public:
    // The name is written down as it comes in, before it is overwritten, so the list shows which
    // filter the window offered as the current one. With Ok false the caller's name stays
    // untouched, as after a cancel.
    bool FilterWaehlen(QWidget*, QString& name) override {
        Aufrufe << QStringLiteral("wählen:") + name;
        if (!Ok)
            return false;
        name = Wahl;
        return true;
    }
    // A name outside Gespeichert returns false and leaves the application data alone. A stored one
    // sets the application-wide flag itself, so the window's title, captions and check mark are
    // tested against a state that really changed.
    bool FilterAktivieren(const QString& name) override {
        Aufrufe << QStringLiteral("aktivieren:") + name;
        if (!Gespeichert.contains(name))
            return false;
        AppData().SetFilterAktiv(true);
        return true;
    }
    void FilterDeaktivieren() override { Aufrufe << QStringLiteral("deaktivieren"); }

    bool Ok = true;
    QString Wahl;
    QStringList Gespeichert;
    QStringList Aufrufe;
};

class FilterBefehleMainFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so that the folder outlives this function and stays for the tests that follow;
        // both variables point into it and keep settings and data out of the user's own folders.
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
    }

    void SetUp() override {
        const TestServer& server = db.Server();
        TOptions& options = Options();
        AdminAnmeldungEinstellen(options, server, db.Name());
        // Options() outlives a single test. The second test leaves a filter name there, which
        // would otherwise turn up where the first one expects "nicht gewählt".
        options.SetFilterName(QString());
        db.Exec(AdminKennwortSQL());
        db.Exec(QStringLiteral("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES "
                               "(31, 'Hauptschule', 3, 'HS')"));
        // The year the tree starts with, marked as the current one. The years added by the tests
        // take the Ids 20 and 21 and Aktuell 0, so they neither collide with it nor replace it.
        db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES "
                               "(10, 0, '2015/16', 1)"));
    }

    // The window is local to the test body and already gone here. The application data go before
    // the connection, and the connection before db, which is destroyed with the fixture after this
    // method.
    void TearDown() override {
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    // A missing action is reported by its name but still comes back as null, since a fatal
    // assertion cannot stand in a function that returns a value. The tests therefore assert the
    // pointers before they use them.
    QAction* Befehl(TMainForm& form, const char* name) {
        QAction* action = form.findChild<QAction*>(QLatin1String(name));
        EXPECT_TRUE(action) << name;
        return action;
    }

    // A school year stored behind the window's back: only a tree read anew shows it.
    bool BaumZeigtSchuljahr(TMainForm& form, int id) {
        // The object is checked first, so a node without one is passed over. Class and Id are
        // compared together, as the Id alone could also match an object of another class.
        return form.Tree().FindNode([id](TObjectTreeNode* node) {
            return node->Object() && node->Object()->ClassName() == QLatin1String("TSchuljahr") &&
                   node->Object()->OID().AsInteger() == id;
        }) != nullptr;
    }

    TestDatabase db;
};

// One window goes through the whole cycle: on through the dialog, off, on again by the switch,
// then off and on by the separate commands. The steps build on each other; Aufrufe is cleared in
// between, so that a comparison shows the calls of its own step.
TEST_F(FilterBefehleMainFormTest, TheSwitchChoosesActivatesAndDeactivatesTheFilterAndTheTreeIsReadAnew) {
    ScriptedUserInteraction user;
    TFilterModulSkript modul;
    modul.Wahl = QStringLiteral("Klasse 5");
    modul.Gespeichert = {QStringLiteral("Klasse 5")};
    TMainForm form(Options(), &user);
    form.SetFilterModul(&modul);
    form.show();
    // Runs what show() left in the event queue. The login has to be complete afterwards, or the
    // assertion ends the test with the transcript of the dialogs.
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    QAction* aktivieren = Befehl(form, "acFilterAktiv");
    QAction* deaktivieren = Befehl(form, "acFilterInaktiv");
    QAction* waehlen = Befehl(form, "acFilterSelect");
    QAction* schalter = Befehl(form, "acFilterAnAus");
    ASSERT_TRUE(aktivieren && deaktivieren && waehlen && schalter);
    EXPECT_EQ(waehlen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));

    // Nothing chosen: only the choice and the switch, which then opens the choice.
    form.AktualisiereFilterBefehle();
    EXPECT_EQ(aktivieren->text(), QStringLiteral("Filter \"nicht gewählt\" aktivieren..."));
    EXPECT_FALSE(aktivieren->isEnabled());
    EXPECT_FALSE(deaktivieren->isEnabled());
    EXPECT_TRUE(waehlen->isEnabled());
    EXPECT_FALSE(schalter->isChecked());
    // The hint puts in the name as it is, so the quotes stay empty, while the caption above
    // replaces a missing name by "nicht gewählt".
    EXPECT_EQ(schalter->toolTip(), QStringLiteral("Filter \"\" \r\naktivieren"));

    db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES "
                           "(20, 0, '2016/17', 0)"));
    // Without this check, finding year 20 after the switch would not prove that the tree was read
    // anew.
    ASSERT_FALSE(BaumZeigtSchuljahr(form, 20));
    schalter->trigger();
    // One trigger makes both calls: the dialog is opened with the empty name, and its answer goes
    // straight on to the activation.
    EXPECT_EQ(modul.Aufrufe, QStringList({QStringLiteral("wählen:"), QStringLiteral("aktivieren:Klasse 5")}));
    EXPECT_EQ(form.AktiverFilter(), QStringLiteral("Klasse 5"));
    EXPECT_TRUE(AppData().FilterAktiv());
    EXPECT_TRUE(BaumZeigtSchuljahr(form, 20)) << "the tree and the school years are read anew";
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verko [Filter: \"Klasse 5\"]"));
    EXPECT_EQ(aktivieren->text(), QStringLiteral("Filter \"Klasse 5\" aktivieren..."));
    EXPECT_FALSE(aktivieren->isEnabled()) << "while the filter is active";
    EXPECT_TRUE(deaktivieren->isEnabled());
    EXPECT_TRUE(schalter->isChecked());
    // The switch's text names what the next click does, not the present state; the check mark
    // shows the state.
    EXPECT_EQ(schalter->text(), QStringLiteral("Filter deaktivieren"));
    EXPECT_EQ(schalter->toolTip(), QStringLiteral("Filter \"Klasse 5\" \r\ndeaktivieren"));

    // Switched off the chosen name stays, and the switch activates it again without asking.
    modul.Aufrufe.clear();
    AppData().Filter().Conditions() = QStringList{QStringLiteral("p.Nachname = 'X'")};
    db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES "
                           "(21, 0, '2017/18', 0)"));
    schalter->trigger();
    EXPECT_EQ(modul.Aufrufe, QStringList({QStringLiteral("deaktivieren")}));
    EXPECT_FALSE(AppData().FilterAktiv());
    EXPECT_TRUE(AppData().Filter().Conditions().isEmpty());
    EXPECT_TRUE(BaumZeigtSchuljahr(form, 21));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verko"));
    // AktiverFilter names the chosen filter and does not tell whether it is on: here it is still
    // "Klasse 5" while FilterAktiv is false.
    EXPECT_EQ(form.AktiverFilter(), QStringLiteral("Klasse 5"));
    EXPECT_TRUE(aktivieren->isEnabled());
    EXPECT_FALSE(deaktivieren->isEnabled());
    EXPECT_FALSE(schalter->isChecked());
    EXPECT_EQ(schalter->text(), QStringLiteral("Filter aktivieren"));
    EXPECT_EQ(schalter->toolTip(), QStringLiteral("Filter \"Klasse 5\" \r\naktivieren"));

    modul.Aufrufe.clear();
    schalter->trigger();
    EXPECT_EQ(modul.Aufrufe, QStringList({QStringLiteral("aktivieren:Klasse 5")}));
    EXPECT_TRUE(AppData().FilterAktiv());
    deaktivieren->trigger();
    EXPECT_FALSE(AppData().FilterAktiv());
    modul.Aufrufe.clear();
    aktivieren->trigger();
    EXPECT_EQ(modul.Aufrufe, QStringList({QStringLiteral("aktivieren:Klasse 5")}));
    EXPECT_TRUE(AppData().FilterAktiv());
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    // The answer is laid ready for close() only after the check that no dialog was called, so it
    // cannot silently answer an earlier question.
    user.Answer(TUserAnswer::Yes);
    form.close();
}

// Three choices follow on an active "Alt": a cancel, the stored "Neu" and the unknown "Weg". The
// order of the calls shows that the old filter goes off only once the dialog is accepted, and
// before the new one is tried.
TEST_F(FilterBefehleMainFormTest, ANewChoiceSwitchesTheActiveFilterOffFirstAndACancelOrAnUnknownNameChangesNothing) {
    ScriptedUserInteraction user;
    TFilterModulSkript modul;
    modul.Gespeichert = {QStringLiteral("Alt"), QStringLiteral("Neu")};
    // Has to stand before the window is built, because the window takes the name over at its
    // start.
    Options().SetFilterName(QStringLiteral("Alt"));
    TMainForm form(Options(), &user);
    form.SetFilterModul(&modul);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    QAction* aktivieren = Befehl(form, "acFilterAktiv");
    QAction* waehlen = Befehl(form, "acFilterSelect");
    ASSERT_TRUE(aktivieren && waehlen);
    EXPECT_EQ(aktivieren->text(), QStringLiteral("Filter \"Alt\" aktivieren...")) << "from the layout read at start";
    aktivieren->trigger();
    // The rest needs an active filter: with none, a missing "deaktivieren" after the cancel would
    // say nothing.
    ASSERT_TRUE(AppData().FilterAktiv());

    // The dialog gets the chosen name; a cancel leaves the filter as it is.
    modul.Aufrufe.clear();
    modul.Ok = false;
    waehlen->trigger();
    EXPECT_EQ(modul.Aufrufe, QStringList({QStringLiteral("wählen:Alt")}));
    EXPECT_TRUE(AppData().FilterAktiv());
    EXPECT_EQ(form.AktiverFilter(), QStringLiteral("Alt"));

    modul.Aufrufe.clear();
    modul.Ok = true;
    modul.Wahl = QStringLiteral("Neu");
    waehlen->trigger();
    EXPECT_EQ(modul.Aufrufe, QStringList({QStringLiteral("wählen:Alt"), QStringLiteral("deaktivieren"),
                                          QStringLiteral("aktivieren:Neu")}));
    EXPECT_TRUE(AppData().FilterAktiv());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verko [Filter: \"Neu\"]"));

    // A name without a stored filter: the active one is switched off and no other comes on.
    modul.Aufrufe.clear();
    modul.Wahl = QStringLiteral("Weg");
    waehlen->trigger();
    EXPECT_EQ(modul.Aufrufe, QStringList({QStringLiteral("wählen:Neu"), QStringLiteral("deaktivieren"),
                                          QStringLiteral("aktivieren:Weg")}));
    EXPECT_FALSE(AppData().FilterAktiv());
    EXPECT_EQ(form.AktiverFilter(), QStringLiteral("Weg"));
    EXPECT_EQ(aktivieren->text(), QStringLiteral("Filter \"Weg\" aktivieren..."));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verko"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    user.Answer(TUserAnswer::Yes);
    form.close();
}

} // namespace
} // namespace verko::test
