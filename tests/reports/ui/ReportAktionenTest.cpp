// The report commands and the report runs on the test server: the factory's commands as a table, the module's own
// commands and their rights, and the run loop as a state table with the real selection dialog scripted pass by pass
// and a recording preview (direct runs, a year record, the results 1, 2 and 6, a second OK with and without a
// change, the template dialog, a template missing, an error while showing), each ending with the module at rest.
#include "reports/ui/ReportAktionen.h"
#include "ReportErstellenTestSupport.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "reports/BerichtVorlage.h"
#include "reports/ui/ReportErstellenForm.h"
#include "shell/BerichteMenu.h"
#include "shell/DialogTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace verko::test {
namespace {

// Runs report commands against a filled test database, with callbacks standing in for the windows
// the run would open. Lauf starts a run; its dialog callback takes the next entry of Passes, and
// the showing callbacks write down the template and the ids in the view, so a test compares lists
// of strings. PruefeRuhe then checks that filter, temporary tables, connection, form reference and
// query are back where they were. Passes must be filled before Lauf and the logs cleared between
// runs of one test, because the position in Passes is taken from the length of Durchlaeufe.
class ReportAktionenTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the database can be filled, the
    // templates written and the callbacks wired to modul before TReportAktionen is created at the
    // end.
    ReportAktionenTest() {
        ReportErstellenSchule(db);
        // VorlageWaehlen below compares its start folder with this path and logs it as
        // "ReportPath", which keeps the changing name of the temporary folder out of the expected
        // lists.
        Options().SetReportPath(vorlagen.path());
        // The runs load and check their templates: the smallest valid one.
        qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR);
        // The two names stand for the two ways to run: a base name ending in an underscore is
        // shown directly, the other goes through the dialog unless a year record is given. Each
        // QFile closes at the end of its turn, so the content is on disk before a test reads it.
        for (const char* name : {"Klassenliste_.fr3", "Liste.fr3"}) {
            QFile f(vorlagen.filePath(QLatin1String(name)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<?xml version=\"1.0\"?><bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\">"
                    "<seite/></bericht>");
        }
        TReportLaufUmgebung u;
        // A real form on the fixture's module, with its questions answered by ui and 200 as the
        // current school year's id.
        u.DialogErzeugen = [this] {
            TReportErstellenUmgebung umgebung;
            umgebung.Ui = &ui;
            umgebung.Global = &global;
            umgebung.Benutzer = &benutzer;
            umgebung.Rechte = &rechte;
            umgebung.LaufendesSchuljahrId = [] { return qint64(200); };
            return std::make_unique<TReportErstellenForm>(nullptr, modul, umgebung);
        };
        // Checks the state that must hold while the dialog is up: the module refers to this form,
        // uses the form's filter and is connected. PruefeRuhe expects the reverse of it after the
        // run.
        u.DialogZeigen = [this](TReportErstellenForm& form, const TOID* jahr, const TOID* gliederung,
                                const TOID* gruppe, const TOID* jgd, const QString& datei, bool zweiter) {
            EXPECT_EQ(modul.Ref(), &form);
            EXPECT_EQ(&modul.FilterD(), &form.FilterR());
            EXPECT_TRUE(modul.MyConnection().Connected());
            // The log grows before the pass is looked up, so its length minus one is the index of
            // the current pass: the first call logs one entry and takes Passes[0].
            Durchlaeufe << QStringLiteral("%1 %2").arg(QFileInfo(datei).fileName(), zweiter ? "zweiter" : "erster");
            EXPECT_LT(size_t(Durchlaeufe.size() - 1), Passes.size()) << "a pass more than scripted";
            // The expectation above only reports the surplus pass; this return ends it. With two
            // passes scripted, a third call has index 2 and answers 2, the cancel result, instead
            // of reading past the end or looping on.
            if (size_t(Durchlaeufe.size() - 1) >= Passes.size())
                return 2;
            return Passes.at(Durchlaeufe.size() - 1)(form, jahr, gliederung, gruppe, jgd, datei, zweiter);
        };
        // An entry is the start folder, a blank and the proposal. Without a proposal it ends in
        // the blank, hence "ReportPath " in the expected lists. An empty Vorlage plays the
        // cancelled template dialog.
        u.VorlageWaehlen = [this](const QString& start, bool vorschlag) {
            Gewaehlt << QStringLiteral("%1 %2").arg(start == vorlagen.path() ? "ReportPath" : start,
                                                    vorschlag ? "*.fr3" : "");
            return Vorlage;
        };
        // The ids are read at the moment of showing, so an entry such as "Liste.fr3:5003" proves
        // both the template and the rows it would print. The entry is written before the error is
        // thrown or the hook runs, so neither can change what was logged.
        u.VorlageZeigen = [this](const QString& datei) {
            Gezeigt << QFileInfo(datei).fileName() + QLatin1Char(':') + ViewIds();
            if (Fehler)
                throw Exception(QStringLiteral("Fehler im Bericht"));
            if (NachDemZeigen)
                NachDemZeigen();
        };
        // The number of the report kind goes into the entry because two kinds end here: the
        // expected lists have 1 for raFreieListe and 3 for raWegmatrix.
        u.FreieListeZeigen = [this](TReportErstellenForm& form) {
            Gezeigt << QStringLiteral("Freie Liste ") + QString::number(form.ReportArt()) + QLatin1Char(':') +
                           ViewIds();
        };
        aktionen = std::make_unique<TReportAktionen>(modul, nullptr, u);
        SetReportAktionen(aktionen.get());
    }
    // The body of a destructor runs before the members go, so the registered pointer is withdrawn
    // while aktionen still exists and does not dangle between two tests.
    ~ReportAktionenTest() override { SetReportAktionen(nullptr); }

    // The year-record ids in the view's order, from its first row.
    QString ViewIds() {
        QStringList ids;
        TSqlQuery& q = modul.qryVerko();
        // A closed view gives a word of its own, so that it cannot be mistaken for an open view
        // without rows, which gives an empty text.
        if (!q.Active())
            return QStringLiteral("geschlossen");
        // Starts from the first row wherever the cursor stood and leaves it behind the last one.
        for (q.First(); !q.Eof(); q.Next())
            ids << q.FieldAsString(QStringLiteral("JahrgangsdatenId"));
        return ids.join(',');
    }
    void Lauf(const QString& datei, TOID jahr = TOID(), TOID gliederung = TOID(), TOID gruppe = TOID(),
              TOID jgd = TOID(), TReportArt art = raNormal) {
        // Remembers the leavers flag before the run for the comparison in PruefeRuhe, which
        // therefore belongs after a call of Lauf.
        vorher = AppData().Filter().MitAbgaengern();
        aktionen->ReportAnzeigenExecute(nullptr, jahr, gliederung, gruppe, jgd, QString(), art, datei, false);
    }
    // Step 4: the module at rest whatever the outcome.
    void PruefeRuhe(const char* fall) {
        // Compares addresses, not contents: the module must point at the application's filter
        // again and not at a copy or at the filter of a form that is gone.
        EXPECT_EQ(&modul.FilterD(), &AppData().Filter()) << fall;
        EXPECT_FALSE(modul.TempTablesExists()) << fall;
        EXPECT_FALSE(modul.MyConnection().Connected()) << fall;
        EXPECT_EQ(modul.Ref(), nullptr) << fall;
        EXPECT_FALSE(modul.qryVerko().Active()) << fall;
        // Catches a flag that Ergebnis flipped and nobody restored. Two flips cancel each other
        // out, so it is the cases with one or three such passes, "cancelled" and "an export, then
        // cancelled", that would show a missing restore.
        EXPECT_EQ(AppData().Filter().MitAbgaengern(), vorher) << fall;
    }
    QString Datei(const char* name) const { return vorlagen.filePath(QLatin1String(name)); }

    using TPass = std::function<int(TReportErstellenForm&, const TOID*, const TOID*, const TOID*, const TOID*,
                                    const QString&, bool)>;
    // A pass through the real dialog: `schritte` while it shows.
    static TPass Dialog(std::function<void(TReportErstellenForm&)> schritte) {
        // The steps are captured by value because the pass is stored in Passes and called long
        // after Dialog has returned.
        return [schritte](TReportErstellenForm& form, const TOID* jahr, const TOID* gliederung, const TOID* gruppe,
                          const TOID* jgd, const QString& datei, bool zweiter) {
            // Has to be set up before ShowModal, which does not return until the dialog is closed.
            OnModal([&form, schritte](QDialog* dialog) {
                schritte(form);
                // Steps that leave the dialog open, for example because OK was refused, would
                // otherwise block ShowModal and with it the whole test.
                if (dialog->isVisible())
                    dialog->reject();
            });
            return form.ShowModal(jahr, gliederung, gruppe, jgd, datei, zweiter);
        };
    }
    // A pass that returns at once; the application filter's leavers flag flipped as the dialog may.
    static TPass Ergebnis(int ergebnis) {
        // Ignores the form and its arguments, so nothing a real OK would store in the module is
        // set; the state table resets the filter and the sort fields itself for that reason.
        return [ergebnis](TReportErstellenForm&, const TOID*, const TOID*, const TOID*, const TOID*, const QString&,
                          bool) {
            AppData().Filter().SetMitAbgaengern(!AppData().Filter().MitAbgaengern());
            return ergebnis;
        };
    }

    // The order of these members matters: db comes first because the options, the module and both
    // configurations are built from it, and aktionen comes after the module and the scripted
    // answers it uses, so it is destroyed before them.
    TestDatabase db;
    ReportErstellenOptionen optionen{db};
    ReportFilterEnvironment environment;
    QTemporaryDir vorlagen;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
    tConfig global{SqlParamsFor(db), nullptr};
    tConfig benutzer{SqlParamsFor(db), nullptr, 7};
    ReportErstellenRechte rechte{{3, 4}};
    ScriptedUserInteraction ui;
    std::unique_ptr<TReportAktionen> aktionen;

    // Passes, Vorlage, Fehler and NachDemZeigen are the script a test writes before the run; the
    // three lists are what the callbacks log during it.
    std::vector<TPass> Passes;
    QStringList Durchlaeufe, Gewaehlt, Gezeigt;
    QString Vorlage;
    bool Fehler = false;
    std::function<void()> NachDemZeigen;
    bool vorher = false;
};

// The file name decides the class. An underscore at the end of the base name gives
// TCustReportOpenAction and is dropped from the caption, with the extension in either case; an
// underscore in front counts as part of the name, so "_Alt" stays. An empty file name gives the
// standard command with an empty caption.
TEST_F(ReportAktionenTest, CreateActionAsATable) {
    QObject owner;
    struct Fall {
        const char* datei;
        TReportArt art;
        bool foto;
        const char* klasse;
        const char* caption;
        bool idsBehalten;
    } faelle[] = {
        {"/b/Klassenliste_.fr3", raNormal, false, "TCustReportOpenAction", "Klassenliste", false},
        {"/b/Klassenliste_.FR3", raNormal, false, "TCustReportOpenAction", "Klassenliste", false},
        {"/b/Brief.fr3", raNormal, false, "TStdReportOpenAction", "Brief", true},
        {"/b/_Alt.fr3", raNormal, false, "TStdReportOpenAction", "_Alt", true},
        {"", raFotoExport, true, "TStdReportOpenAction", "", true},
        {"", raWegmatrix, false, "TStdReportOpenAction", "", true},
    };
    for (const Fall& f : faelle) {
        // The factory is given no TReportAktionen, yet the command must turn up in the list of the
        // one the fixture registered.
        TReportOpenAction* a = TReportOpenActionFactory::CreateAction(
            &owner, QString::fromUtf8(f.datei), f.art, TOID(200), TOID(210), TOID(211), TOID(5002), f.foto);
        EXPECT_STREQ(a->metaObject()->className(), f.klasse) << f.datei;
        EXPECT_EQ(a->text(), QString::fromUtf8(f.caption)) << f.datei;
        EXPECT_EQ(a->Filename(), QString::fromUtf8(f.datei));
        EXPECT_EQ(a->parent(), &owner);
        EXPECT_TRUE(aktionen->alBerichte().contains(a));
        EXPECT_EQ(a->property("ImageIndex").toInt(), f.idsBehalten ? 1 : 0);
        // The kind, the photo flag and the four ids are compared for the standard command; the
        // cast gives null for the other class and skips them.
        if (auto* s = qobject_cast<TStdReportOpenAction*>(a)) {
            EXPECT_EQ(s->ReportArt(), f.art);
            EXPECT_EQ(s->FotoExport(), f.foto);
            EXPECT_EQ(s->SchuljahrId, TOID(200));
            EXPECT_EQ(s->SchulgliederungId, TOID(210));
            EXPECT_EQ(s->GruppeId, TOID(211));
            EXPECT_EQ(s->JahrgangsdatenId, TOID(5002));
        }
        // Deleted here and not left to the owner, so that the list is empty again before the next
        // row and the removal itself is tested.
        delete a;
        EXPECT_TRUE(aktionen->alBerichte().isEmpty()) << "a freed command leaves the list";
    }
}

// Tag holds the number of the right a command needs. CheckRechte must reach the module's own
// commands as well as those made for a template, and must be able to switch a command on again,
// not just off.
TEST_F(ReportAktionenTest, TheModulesCommandsAndTheirRights) {
    struct Fall {
        QAction* action;
        const char* caption;
        int hilfe;
    } faelle[] = {{aktionen->actReportErstellen, "Bericht erstellen...", 109},
                  {aktionen->actReportAnzeigen, "Bericht anzeigen...", 110},
                  {aktionen->actDViewer, "Vorschau-Datei öffnen...", 134},
                  {aktionen->actDViewerExtern, "Vorschau-Datei im Verko-Viewer öffnen...", 134}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(f.action->text(), QString::fromUtf8(f.caption));
        EXPECT_EQ(f.action->property("Category").toString(), QStringLiteral("Bericht"));
        EXPECT_EQ(f.action->property("Tag").toInt(), 3);
        EXPECT_EQ(f.action->property("HelpContext").toInt(), f.hilfe);
    }
    // The order is the order in the menu. The external viewer's command is a member too but does
    // not belong to this list.
    EXPECT_EQ(aktionen->BerichtMenuActions(),
              (QList<QAction*>{aktionen->actReportAnzeigen, aktionen->actReportErstellen, aktionen->actDViewer}));
    QObject owner;
    TBerichtEintrag eintrag;
    eintrag.Datei = Datei("Liste.fr3");
    QAction* bericht = aktionen->CreateAction(&owner, eintrag);
    // Moved to right 4 so that the two kinds of command need different rights: a user with 4 alone
    // has this one and loses the others, a user with 3 alone has it the other way round.
    bericht->setProperty("Tag", 4);
    ReportErstellenRechte nur4{{4}};
    aktionen->CheckRechte(&nur4);
    EXPECT_FALSE(aktionen->actReportAnzeigen->isEnabled());
    EXPECT_TRUE(bericht->isEnabled());
    ReportErstellenRechte nur3{{3}};
    aktionen->CheckRechte(&nur3);
    EXPECT_TRUE(aktionen->actReportAnzeigen->isEnabled()) << "a later user with right 3 gets them back";
    EXPECT_FALSE(bericht->isEnabled());
}

// Each row scripts the dialog results and expects three logs. Result 1 shows the report and asks
// again, 6 asks again without showing, 2 ends the run. "!%nofile" as the file name asks for a
// template first, once per run: two passes follow a single entry in gewaehlt.
TEST_F(ReportAktionenTest, RunLoopAsAStateTable) {
    struct Fall {
        const char* name;
        QString datei;
        TOID jgd;
        TReportArt art;
        std::vector<TPass> passes;
        QString vorlage; // the template dialog's answer
        QStringList durchlaeufe, gewaehlt, gezeigt;
    } faelle[] = {
        {"direct run over the application filter",
         Datei("Klassenliste_.fr3"),
         TOID(),
         raNormal,
         {},
         {},
         {},
         {},
         {"Klassenliste_.fr3:5007,5001,5002,5003,5004,5005,5006"}},
        {"a year record runs once", Datei("Liste.fr3"), TOID(5003), raNormal, {}, {}, {}, {}, {"Liste.fr3:5003"}},
        {"cancelled", Datei("Liste.fr3"), TOID(), raNormal, {Ergebnis(2)}, {}, {"Liste.fr3 erster"}, {}, {}},
        {"an export, then cancelled",
         Datei("Liste.fr3"),
         TOID(),
         raNormal,
         {Ergebnis(6), Ergebnis(6), Ergebnis(2)},
         {},
         {"Liste.fr3 erster", "Liste.fr3 zweiter", "Liste.fr3 zweiter"},
         {},
         {}},
        {"free list",
         QString(),
         TOID(),
         raFreieListe,
         {Ergebnis(1), Ergebnis(2)},
         {},
         {" erster", " zweiter"},
         {},
         {"Freie Liste 1:5007,5001,5002,5003,5004,5005,5006"}},
        {"transport export's list",
         QString(),
         TOID(),
         raWegmatrix,
         {Ergebnis(1), Ergebnis(2)},
         {},
         {" erster", " zweiter"},
         {},
         {"Freie Liste 3:5007,5001,5002,5003,5004,5005,5006"}},
        {"no template: nothing shown",
         QString(),
         TOID(),
         raFotoExport,
         {Ergebnis(1), Ergebnis(2)},
         {},
         {" erster", " zweiter"},
         {},
         {}},
        {"a missing template: nothing shown",
         Datei("Weg.fr3"),
         TOID(),
         raNormal,
         {Ergebnis(1), Ergebnis(2)},
         {},
         {"Weg.fr3 erster", "Weg.fr3 zweiter"},
         {},
         {}},
        {"template dialog cancelled", QStringLiteral("!%nofile"), TOID(), raNormal, {}, {}, {}, {"ReportPath "}, {}},
        {"template chosen once",
         QStringLiteral("!%nofile"),
         TOID(),
         raNormal,
         {Ergebnis(6), Ergebnis(2)},
         Datei("Liste.fr3"),
         {"Liste.fr3 erster", "Liste.fr3 zweiter"},
         {"ReportPath "},
         {}},
        {"template chosen, direct",
         QStringLiteral("!%nofile"),
         TOID(5001),
         raNormal,
         {},
         Datei("Liste.fr3"),
         {},
         {"ReportPath *.fr3"},
         {"Liste.fr3:5001"}},
    };
    for (Fall& f : faelle) {
        Passes = f.passes;
        Durchlaeufe.clear();
        Gewaehlt.clear();
        Gezeigt.clear();
        Vorlage = f.vorlage;
        // What OK of the dialog would have set (the passes here return without it).
        modul.SetBerichtsFilter(QString());
        // Both are cleared for each row, since the module lives through the whole table and a
        // direct run leaves its own filter and sort order behind.
        modul.SetSortFields(QString());
        Lauf(f.datei, TOID(), TOID(), TOID(), f.jgd, f.art);
        EXPECT_EQ(Durchlaeufe, f.durchlaeufe) << f.name;
        EXPECT_EQ(Gezeigt, f.gezeigt) << f.name;
        PruefeRuhe(f.name);
        // These are the runs without a dialog, which must set filter and sort order themselves.
        // For record 5003 the filter is " (ja.ID=5003) AND ja.id IS NOT NULL "; for the underscore
        // template it stays empty and the application filter alone picks the rows.
        if (!f.jgd.IsNull() || f.datei.endsWith(QLatin1String("_.fr3"))) {
            EXPECT_EQ(modul.SortFields(), QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerRufname "));
            EXPECT_EQ(modul.BerichtsFilter(), f.jgd.IsNull() ? QString()
                                                             : QStringLiteral(" (ja.ID=%1) AND ja.id IS NOT NULL ")
                                                                   .arg(f.jgd.AsString()))
                << f.name;
        }
    }
    // The template dialog's proposal follows any identifier.
    Vorlage.clear();
    // Here the school year is the one identifier given, and that is enough for "*.fr3". The empty
    // answer ends the run right after the choice, so no pass needs to be scripted.
    Gewaehlt.clear();
    aktionen->ReportAnzeigenExecute(nullptr, TOID(200), TOID(), TOID(), TOID(), QString(), raNormal,
                                    QStringLiteral("!%nofile"), false);
    EXPECT_EQ(Gewaehlt, QStringList({"ReportPath *.fr3"}));
}

TEST_F(ReportAktionenTest, SecondOkRebuildsOnlyAfterAChange) {
    // A pupil added after the first preview shows only once the view is built again.
    NachDemZeigen = [this] {
        NachDemZeigen = nullptr;
        db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname) VALUES (1008, 'Hans', 'Hof')"));
        db.Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (1008)"));
        db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES "
                               "(5008, 1008, 212, 0)"));
    };
    const auto ok = [](TReportErstellenForm& f) { Click(&f, "btnOK"); };
    // Six passes, four showings. The first two share one view and show five rows. Unmarking and
    // marking 8a ends at the same selection but counts as a change, so the third builds the view
    // anew and finds 5008. The export shows nothing, the next OK shows six rows again, and the
    // last pass cancels.
    Passes = {Dialog(ok), Dialog(ok),
              Dialog([](TReportErstellenForm& f) {
                  ReportErstellenMarkiere(Child<QListWidget>(&f, "clbGruppen"), QStringLiteral("8a"), false);
                  ReportErstellenMarkiere(Child<QListWidget>(&f, "clbGruppen"), QStringLiteral("8a"));
                  Click(&f, "btnOK");
              }),
              Ergebnis(6), Dialog(ok), Dialog([](TReportErstellenForm& f) { Click(&f, "btnAbbrechen"); })};
    Lauf(Datei("Liste.fr3"), TOID(200), TOID(210), TOID());
    EXPECT_EQ(Durchlaeufe, QStringList({"Liste.fr3 erster", "Liste.fr3 zweiter", "Liste.fr3 zweiter",
                                        "Liste.fr3 zweiter", "Liste.fr3 zweiter", "Liste.fr3 zweiter"}));
    // The last entry would read "geschlossen" instead of the ids if the view were not opened again
    // after the export.
    EXPECT_EQ(Gezeigt, QStringList({"Liste.fr3:5002,5003,5004,5005,5006", "Liste.fr3:5002,5003,5004,5005,5006",
                                    "Liste.fr3:5002,5003,5004,5005,5006,5008",
                                    "Liste.fr3:5002,5003,5004,5005,5006,5008"}))
        << "after an export the closed view is built again";
    PruefeRuhe("second OK");
}

TEST_F(ReportAktionenTest, TheDialogKeepsItsChoicesAfterAnExportAndABrokenTemplateStopsBeforeIt) {
    QStringList gruppen;
    Passes = {Dialog([](TReportErstellenForm& f) {
                  ReportErstellenMarkiere(Child<QListWidget>(&f, "clbGruppen"), QStringLiteral("8b"));
                  // The call goes through QDialog, where done is public, and ends the dialog with
                  // the export's result without writing any file.
                  static_cast<QDialog&>(f).done(TReportErstellenForm::mrExportFertig); // as an export ends
              }),
              Dialog([&gruppen](TReportErstellenForm& f) {
                  // Read before the cancel, while the dialog still shows what the second pass
                  // started with.
                  gruppen = ReportErstellenListe(Child<QListWidget>(&f, "clbGruppen"));
                  Click(&f, "btnAbbrechen");
              })};
    Lauf(Datei("Liste.fr3"), TOID(200), TOID(210), TOID(211));
    EXPECT_EQ(Durchlaeufe, QStringList({"Liste.fr3 erster", "Liste.fr3 zweiter"}));
    EXPECT_EQ(gruppen, QStringList({"8a", "8b"})) << "the group preselected and the one the user added";
    PruefeRuhe("after an export");

    // A template nested too deep is refused with its name before the user fills in the dialog.
    QFile tief(Datei("Tief.fr3"));
    ASSERT_TRUE(tief.open(QIODevice::WriteOnly));
    // 10000 nested parentheses around a 1 are well-formed XML, so it is the expression that is
    // refused, by the limit of 200 levels named in the message.
    tief.write("<?xml version=\"1.0\"?><bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\"><seite/>"
               "<titel hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"5\" hoehe=\"5\">[" +
               QByteArray(10000, '(') + "1" + QByteArray(10000, ')') + "]</text></titel></bericht>");
    // The object stays in scope, so it is closed by hand to get the text onto the disk before the
    // run reads the file.
    tief.close();
    Durchlaeufe.clear();
    // If the template were accepted, this pass would cancel the run quietly and the missing error
    // would be reported below.
    Passes = {Ergebnis(2)};
    try {
        Lauf(Datei("Tief.fr3"));
        ADD_FAILURE() << "no error";
    } catch (const EReportTemplateError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"Tief.fr3\""))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("tiefer als 200 Ebenen"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(Durchlaeufe.isEmpty()) << "the dialog did not open";
    PruefeRuhe("broken template");
}

TEST_F(ReportAktionenTest, AnErrorEndsTheRunAtRest) {
    // The underscore template goes straight to showing, so the exception comes out of the callback
    // with the view built and the connection open.
    Fehler = true;
    EXPECT_THROW(Lauf(Datei("Klassenliste_.fr3")), Exception);
    PruefeRuhe("error while showing");
    Fehler = false;
    TReportDatenModul kaputt{[this] {
        TSqlConnectionParams p = SqlParamsFor(db);
        p.Database = QStringLiteral("gibt_es_nicht");
        return p;
    }};
    // The borrowed callbacks still refer to the fixture's module, and no pass is scripted, so
    // their own checks would fail if the run got as far as showing the dialog. The error has to
    // come from the connection before that.
    TReportAktionen andere(kaputt, nullptr, aktionen->Umgebung());
    EXPECT_ANY_THROW(andere.ReportAnzeigenExecute(nullptr, TOID(), TOID(), TOID(), TOID(), QString(), raNormal,
                                                  Datei("Liste.fr3"), false));
    // Written out because PruefeRuhe looks at the fixture's module, not at this one.
    EXPECT_EQ(&kaputt.FilterD(), &AppData().Filter());
    EXPECT_FALSE(kaputt.MyConnection().Connected());
    EXPECT_EQ(kaputt.Ref(), nullptr);
}

TEST_F(ReportAktionenTest, PreparedFilesAndTheViewer) {
    QStringList gestartet, gezeigt;
    QString antwort;
    // Replaced after construction: the commands read these callbacks when they are triggered.
    aktionen->Umgebung().VorschauDateiWaehlen = [&] { return antwort; };
    aktionen->Umgebung().VorschauDateiZeigen = [&](const QString& d) { gezeigt << d; };
    aktionen->Umgebung().ProgrammStarten = [&](const QString& p, const QStringList& a) {
        // The separator shows where one argument ends. A path cut at its blank would read
        // "/tmp/mit|blank.fp3".
        gestartet << QFileInfo(p).fileName() + QLatin1Char('|') + a.join(QLatin1Char('|'));
    };
    aktionen->Umgebung().ViewerPfad = vorlagen.filePath(QStringLiteral("Verko-Viewer"));
    // No file is chosen yet, so nothing may be shown; gezeigt has a single entry at the end, from
    // the second trigger.
    aktionen->actDViewer->trigger();
    antwort = QStringLiteral("/tmp/mit blank.fp3");
    aktionen->actDViewer->trigger();
    aktionen->actDViewerExtern->trigger();
    EXPECT_TRUE(gestartet.isEmpty()) << "no viewer, no start";
    QFile viewer(aktionen->Umgebung().ViewerPfad);
    // An empty file marked as executable is enough, since ProgrammStarten records the start and
    // runs nothing.
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.setPermissions(viewer.permissions() | QFileDevice::ExeOwner);
    viewer.close();
    aktionen->actDViewerExtern->trigger();
    // Without a chosen file the external viewer is still started, with nothing after the
    // separator, whereas actDViewer shows nothing in that case.
    antwort.clear();
    aktionen->actDViewerExtern->trigger();
    EXPECT_EQ(gezeigt, QStringList({"/tmp/mit blank.fp3"}));
    EXPECT_EQ(gestartet, QStringList({"Verko-Viewer|/tmp/mit blank.fp3", "Verko-Viewer|"}));
}

} // namespace
} // namespace verko::test
