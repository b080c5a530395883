// The main window's view, order, marking, key, tool and photo commands offscreen against the test server, over a
// school of two years: the four views with their check marks and enabling, the leavers switch with its caption
// and the tree's colour, the person order and the marks after a save, the tree keys at the tree's edges and the
// window's move-on event, the person search's view changes and selection, the maintenance tool's start through a
// stand-in program, and photos dropped from a stand-in of the photo-assignment window.
#include "shell/AnsichtBefehle.h"
#include "base/CommandExec.h"
#include "base/TextEncryption.h"
#include "controls/NavigationTreeContent.h"
#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/Bild.h"
#include "model/ConfigStores.h"
#include "model/Options.h"
#include "model/Person.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/FotoFenster.h"
#include "shell/FotoZuordnung.h"
#include "shell/MainForm.h"
#include "shell/ResDataModule.h"
#include "shell/WartungsBefehle.h"
#include "support/AdminAnmeldung.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The photo-assignment window as the main window sees it: a window, its viewer and the chosen file.
class TFotoFensterSkript : public IFotoFenster {
public:
    // Betrachter is a child of Fenster and both are members. Fenster is declared first, so
    // Betrachter is destroyed first and leaves its parent; the other way round Fenster would
    // delete a member as its child.
    TFotoFensterSkript() : Betrachter(&Fenster) {}
    QWidget* FotoFenster() override { return &Fenster; }
    QObject* FotoBetrachter() const override { return const_cast<QListView*>(&Betrachter); }
    QString AusgewaehlteDatei() const override { return Datei; }
    void Aktualisieren() override { ++Aktualisiert; }

    QWidget Fenster;
    QListView Betrachter;
    QString Datei;
    int Aktualisiert = 0;
};

class AnsichtBefehleTest : public ::testing::Test {
protected:
    // Runs once before the first test. The directory is static, so the paths in the environment
    // stay valid for the whole suite, and the persistence layer is registered before a main form
    // connects.
    static void SetUpTestSuite() {
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
    }

    void SetUp() override {
        const TestServer& server = db.Server();
        TOptions& options = Options();
        AdminAnmeldungEinstellen(options, server, db.Name());
        // Options() is shared by the whole process and a test may leave it changed, so each test
        // sets its starting point here.
        options.SetAbgaengerAusblenden(true);
        options.SetBaumMitKuerzel(false);
        options.SetFilterName(QString());
        db.Exec(AdminKennwortSQL());
        db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        // Year 10 is the earlier one, year 20 the current one (Aktuell 1). Schulgliederung 11 with
        // group 111 hangs below year 10, Schulgliederung 21 with groups 211 and 212 below year 20.
        db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0), "
                "(20, 0, '2015/16', 1)");
        db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10), "
                "(21, 0, 31, 20)");
        // Grades 5 and 10 in one Schulgliederung let the order test tell a sort by number from a
        // sort by text, where "10a" would come before "5b".
        db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '5a', 5, 11), "
                "(211, '10a', 10, 21), (212, '5b', 5, 21)");
        db.Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (601, 'Ole', 'Christ', 'm'), "
                "(602, 'Zoe', 'Berg', 'w'), (603, 'Max', 'Adler', 'm'), (604, 'Ida', 'Alt', 'w'), "
                "(605, 'Tim', 'Weg', 'm'), (501, 'Eva', 'Lehmann', 'w')");
        db.Exec("INSERT INTO schueler (Id) VALUES (601), (602), (603), (604), (605)");
        db.Exec("INSERT INTO lehrer (Id, Kuerzel) VALUES (501, 'LE')");
        // Each row puts a pupil into a group. 7004 is the only one in the earlier year; 7005 has
        // Status 4 and is the entry the tests treat as the leaver.
        db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (7001, 601, 212, 0), "
                "(7002, 602, 212, 0), (7003, 603, 212, 0), (7004, 604, 111, 0), (7005, 605, 212, 4)");
    }

    // The form is a local of the test and already gone here, while db is destroyed only
    // afterwards. So the application data are freed and the connection closed while the database
    // still exists.
    void TearDown() override {
        Options().SetSchuljahr(QString());
        Options().SetAbgaengerAusblenden(true);
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    // Events are processed once so that work queued by show() is done before the login is checked.
    // EXPECT is used because ASSERT macros cannot return from a function with a result.
    std::unique_ptr<TMainForm> Starten() {
        auto form = std::make_unique<TMainForm>(Options(), &user);
        form->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->BenutzerActive()) << user.Transcript().toStdString();
        return form;
    }

    // Class and id both have to match, and nodes without an object are passed over. The pointer is
    // good only until the tree is read again, so the tests look nodes up anew after a command that
    // rereads it.
    static TObjectTreeNode* Knoten(TMainForm& form, const char* klasse, int id) {
        return form.Tree().FindNode([klasse, id](TObjectTreeNode* node) {
            return node->Object() && node->Object()->ClassName() == QLatin1String(klasse) &&
                   node->Object()->OID().AsInteger() == id;
        });
    }
    // Gives for example "TGruppe:212", or "-" when no object is current.
    static QString Aktuell(TMainForm& form) {
        const TtiObject* object = form.Tree().CurrentObject();
        return object ? QStringLiteral("%1:%2").arg(object->ClassName()).arg(object->OID().AsInteger())
                      : QStringLiteral("-");
    }
    // Sorts the node's children for real before reading their captions, a side effect one test
    // uses on purpose. Hidden children are included, since ChildCount() counts them too.
    static QStringList Kinder(TMainForm& form, TObjectTreeNode* node) {
        form.Tree().SortNode(node);
        QStringList namen;
        for (int row = 0; row < node->ChildCount(); ++row)
            namen << form.Tree().Model().data(form.Tree().Model().IndexOf(node->Child(row))).toString();
        return namen;
    }

    TestDatabase db;
    ScriptedUserInteraction user;
};

TEST_F(AnsichtBefehleTest, TheFourViewsTheirCheckMarksAndWhenTheyAreEnabled) {
    auto form = Starten();
    TAnsichtBefehle& a = form->AnsichtBefehle();
    // Refreshes the actions, then writes one character for each view in the order all, year,
    // Schulgliederung, current year. "-x--" thus means that only the year view is checked.
    const auto marken = [&] {
        a.Aktualisiere();
        QString m;
        for (QAction* action : {a.actAllesAnzeigen, a.actSchuljahrAnzeigen, a.actSchulgliederungAnzeigen,
                                a.actLaufendesSchuljahrAnzeigen})
            m += action->isChecked() ? u'x' : u'-';
        return m;
    };
    EXPECT_EQ(marken(), "x---");
    EXPECT_EQ(a.actLaufendesSchuljahrAnzeigen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));

    ASSERT_TRUE(form->Tree().SetCurrentNode(Knoten(*form, "TLehrer", 501)));
    a.Aktualisiere();
    EXPECT_FALSE(a.actSchuljahrAnzeigen->isEnabled()) << "a teacher is selected";
    EXPECT_FALSE(a.actSchulgliederungAnzeigen->isEnabled());

    ASSERT_TRUE(form->Tree().SetCurrentNode(Knoten(*form, "TSchuljahr", 10)));
    a.Aktualisiere();
    EXPECT_TRUE(a.actSchuljahrAnzeigen->isEnabled());
    EXPECT_FALSE(a.actSchulgliederungAnzeigen->isEnabled());
    a.actSchuljahrAnzeigen->trigger();
    EXPECT_EQ(Options().Schuljahr(), "10");
    EXPECT_EQ(marken(), "-x--");
    ASSERT_EQ(form->Tree().Model().rowCount(), 1);
    EXPECT_EQ(form->Tree().Model().NodeOf(form->Tree().Model().index(0, 0))->Object()->OID().AsInteger(), 10)
        << "the year is the root";

    a.actLaufendesSchuljahrAnzeigen->trigger();
    // The current-year view is a flag, not a stored id; if the old id 10 stayed, two views would
    // be set at once.
    EXPECT_TRUE(Options().Schuljahr().isEmpty()) << "the stored year goes";
    EXPECT_TRUE(Options().NurLaufendesSchuljahr());
    EXPECT_EQ(marken(), "---x");

    ASSERT_TRUE(form->Tree().SetCurrentNode(Knoten(*form, "TSchulgliederung", 21)));
    a.Aktualisiere();
    EXPECT_TRUE(a.actSchulgliederungAnzeigen->isEnabled());
    a.actSchulgliederungAnzeigen->trigger();
    // Only Schulgliederung 21 is selected, but its year 20 is stored with it.
    EXPECT_EQ(Options().Schuljahr(), "20");
    EXPECT_EQ(Options().Schulgliederung(), "21");
    EXPECT_FALSE(Options().NurLaufendesSchuljahr());
    EXPECT_EQ(marken(), "--x-");

    a.actAllesAnzeigen->trigger();
    EXPECT_TRUE(Options().Schuljahr().isEmpty());
    EXPECT_TRUE(Options().Schulgliederung().isEmpty());
    EXPECT_EQ(marken(), "x---");
}

TEST_F(AnsichtBefehleTest, TheLeaversSwitchItsCaptionAndTheTreesColour) {
    auto form = Starten();
    TAnsichtBefehle& a = form->AnsichtBefehle();
    const auto farbe = [&] { return form->Tree().palette().color(QPalette::Base); };
    const QColor fenster = farbe();
    a.Aktualisiere();
    // The caption names what the next click does, and the check mark is the reverse of the option:
    // AbgaengerAusblenden true gives no mark.
    EXPECT_EQ(a.actAbgaengerAusblenden->text(), "Nicht Aktive ein&blenden");
    EXPECT_FALSE(a.actAbgaengerAusblenden->isChecked());
    // The leaver's node is in the tree but not visible, so looking it up alone would not show that
    // it is hidden.
    TObjectTreeNode* weg = Knoten(*form, "TAktiveJahrgangsdaten", 7005);
    ASSERT_TRUE(weg);
    EXPECT_FALSE(weg->IsVisible());

    a.actAbgaengerAusblenden->trigger();
    EXPECT_FALSE(Options().AbgaengerAusblenden());
    a.Aktualisiere();
    EXPECT_EQ(a.actAbgaengerAusblenden->text(), "Nur Aktive ein&blenden");
    EXPECT_TRUE(a.actAbgaengerAusblenden->isChecked());
    EXPECT_EQ(farbe(), TResDataModule::AbgaengerBaumColor());
    weg = Knoten(*form, "TAktiveJahrgangsdaten", 7005);
    ASSERT_TRUE(weg);
    EXPECT_TRUE(weg->IsVisible()) << "the tree was read anew";

    // The filter flag is set past the commands, so the colour has to be refreshed by hand. Leavers
    // are still shown here, which proves that the filter colour goes before theirs.
    AppData().SetFilterAktiv(true);
    a.AbgaengerAnzeigeAktualisieren();
    EXPECT_EQ(farbe(), TResDataModule::FilterColor());
    AppData().SetFilterAktiv(false);
    a.actAbgaengerAusblenden->trigger();
    a.Aktualisiere();
    EXPECT_EQ(farbe(), fenster);
}

TEST_F(AnsichtBefehleTest, ThePersonOrderIsStoredForTheUserAndTheMarksShowWhatWasSaved) {
    auto form = Starten();
    TAnsichtBefehle& a = form->AnsichtBefehle();
    TObjectTreeNode* gruppe = Knoten(*form, "TGruppe", 212);
    ASSERT_TRUE(gruppe);
    EXPECT_EQ(Kinder(*form, gruppe), QStringList({"Adler, Max", "Berg, Zoe", "Christ, Ole", "Weg, Tim"}));
    TObjectTreeNode* gliederung = Knoten(*form, "TSchulgliederung", 21);
    EXPECT_EQ(Kinder(*form, gliederung), QStringList({"5b", "10a"})) << "grade before caption";

    QAction* maedchen = form->findChild<QAction*>(QStringLiteral("acSortMJ"));
    ASSERT_TRUE(maedchen);
    EXPECT_TRUE(maedchen->isVisible());
    maedchen->trigger();
    // The fallback 0 differs from the expected 1, so a missing entry cannot pass as the stored
    // order.
    EXPECT_EQ(MitarbeiterConfig(form->BenutzerID()).Read(QStringLiteral("SortOrder"), 0), 1);
    gruppe = Knoten(*form, "TGruppe", 212);
    ASSERT_TRUE(gruppe);
    // Zoe, the only girl, moves to the front; the boys keep their order by surname.
    EXPECT_EQ(Kinder(*form, gruppe), QStringList({"Berg, Zoe", "Adler, Max", "Christ, Ole", "Weg, Tim"}));

    // The current school year is bold.
    TObjectTreeModel& model = form->Tree().Model();
    const auto font = [&](TObjectTreeNode* node) {
        return model.data(model.IndexOf(node), Qt::FontRole).value<QFont>();
    };
    EXPECT_TRUE(font(Knoten(*form, "TSchuljahr", 20)).bold());
    EXPECT_FALSE(font(Knoten(*form, "TSchuljahr", 10)).bold());

    // Switched on before the save, because the marks cover changes made since this moment.
    a.actMarker->trigger();
    EXPECT_TRUE(a.actMarker->isChecked());
    EXPECT_TRUE(a.actMarker->toolTip().startsWith("Markieren aller geänderten Einträge seit "))
        << a.actMarker->toolTip().toStdString();
    TObjectTreeNode* berg = Knoten(*form, "TAktiveJahrgangsdaten", 7002);
    TObjectTreeNode* adler = Knoten(*form, "TAktiveJahrgangsdaten", 7003);
    ASSERT_TRUE(berg && adler);
    // The node holds the TAktiveJahrgangsdaten record, not the person. The pupil behind it is
    // reached through the property, and saving that pupil must mark the node of the record.
    auto* schueler = qobject_cast<TPerson*>(berg->Object()->property("Schueler").value<QObject*>());
    ASSERT_TRUE(schueler);
    schueler->Read();
    schueler->SetRufname(QStringLiteral("Zoé"));
    schueler->Save();
    EXPECT_TRUE(font(berg).italic());
    EXPECT_EQ(model.data(model.IndexOf(berg), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(font(adler).italic());
    a.actMarker->trigger();
    EXPECT_EQ(a.actMarker->toolTip(), "Markieren aller geänderten Einträge");
    EXPECT_FALSE(font(berg).italic());
}

TEST_F(AnsichtBefehleTest, TheTreeKeysAtTheTreesEdgesAndTheMoveOnEvent) {
    auto form = Starten();
    TMainForm& f = *form;
    // Hands the action to BaumNavigation() directly, so no shortcut or keyboard focus is involved.
    // An unknown action name stops at the ASSERT before a null pointer is passed on.
    const auto taste = [&](const char* name) {
        QAction* action = f.findChild<QAction*>(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        f.BaumNavigation(action);
    };
    ASSERT_TRUE(f.Tree().SetCurrentNode(f.Tree().Model().NodeOf(f.Tree().Model().index(0, 0))));
    const QString schule = Aktuell(f);
    taste("actCollaps");
    EXPECT_EQ(Aktuell(f), schule) << "Ctrl+Left on the school changes nothing";
    taste("actUp");
    EXPECT_EQ(Aktuell(f), schule);

    // Called for its sorting only: the steps below count on Adler 7003, Berg 7002, Christ 7001 and
    // the hidden Weg 7005 in this order.
    Kinder(f, Knoten(f, "TGruppe", 212));
    ASSERT_TRUE(f.Tree().SetCurrentNode(Knoten(f, "TAktiveJahrgangsdaten", 7003))); // Adler, first
    taste("actExpand");
    EXPECT_EQ(Aktuell(f), "TAktiveJahrgangsdaten:7003") << "Ctrl+Right without children changes nothing";
    taste("actUp");
    EXPECT_EQ(Aktuell(f), "TAktiveJahrgangsdaten:7003") << "no sibling above";
    taste("actDown");
    EXPECT_EQ(Aktuell(f), "TAktiveJahrgangsdaten:7002");
    // postEvent() takes ownership of the event and only queues it, so it must come from new and
    // needs processEvents() to arrive.
    QCoreApplication::postEvent(&f, new QEvent(QEvent::Type(TMainForm::kNaechsterKnotenEvent)));
    QCoreApplication::processEvents();
    EXPECT_EQ(Aktuell(f), "TAktiveJahrgangsdaten:7001") << "the webcam's event moves to the next sibling";
    taste("actDown");
    EXPECT_EQ(Aktuell(f), "TAktiveJahrgangsdaten:7001") << "the hidden leaver is no target";
    // From an entry the key goes to its group and closes it; the next actExpand opens it again and
    // lands on the first child.
    taste("actCollaps");
    EXPECT_EQ(Aktuell(f), "TGruppe:212");
    EXPECT_FALSE(f.Tree().isExpanded(f.Tree().Model().IndexOf(Knoten(f, "TGruppe", 212))));
    taste("actExpand");
    EXPECT_EQ(Aktuell(f), "TAktiveJahrgangsdaten:7003");
    // Tree order takes the parent as the node before a first child, so no sibling is needed,
    // unlike actUp.
    taste("actPgUp");
    EXPECT_EQ(Aktuell(f), "TGruppe:212") << "the previous node in tree order";
    taste("actPgDown");
    EXPECT_EQ(Aktuell(f), "TAktiveJahrgangsdaten:7003");
}

TEST_F(AnsichtBefehleTest, ThePersonSearchChangesTheViewWhereThePersonIsNotShown) {
    auto form = Starten();
    TAnsichtBefehle& a = form->AnsichtBefehle();
    // Starts from the view in which pupil 604 of year 10 is not in the tree, so the search has to
    // change the view to reach her.
    a.actLaufendesSchuljahrAnzeigen->trigger();
    ASSERT_EQ(TNavigationTreeContent::ErmittleAnsicht(), 3);

    // The result carries the whole path to the entry: year 10, Schulgliederung 11, group 111,
    // record 7004. SJID and SGID repeat the first two ids.
    TPersonenSuchErgebnis alt;
    alt.Art = TPersonenSuchErgebnis::Schueler;
    alt.PersonId.SetAsInteger(604);
    alt.SchuljahrId.SetAsInteger(10);
    alt.SchulgliederungId.SetAsInteger(11);
    alt.GruppeId.SetAsInteger(111);
    alt.JahrgangsdatenId.SetAsInteger(7004);
    alt.SJID = alt.SchuljahrId;
    alt.SGID = alt.SchulgliederungId;
    a.PersonAnsteuern(alt);
    EXPECT_FALSE(Options().NurLaufendesSchuljahr()) << "an earlier year's pupil: everything is shown";
    EXPECT_EQ(Aktuell(*form), "TAktiveJahrgangsdaten:7004");

    // Copied from the first result with the path ids moved to the current year. Abgaenger is set
    // because record 7005 is hidden while leavers are off, so the command has to switch them on
    // first.
    TPersonenSuchErgebnis weg = alt;
    weg.PersonId.SetAsInteger(605);
    weg.SchuljahrId = weg.SJID = TOID();
    weg.SchuljahrId.SetAsInteger(20);
    weg.SJID = weg.SchuljahrId;
    weg.SchulgliederungId.SetAsInteger(21);
    weg.SGID = weg.SchulgliederungId;
    weg.GruppeId.SetAsInteger(212);
    weg.JahrgangsdatenId.SetAsInteger(7005);
    weg.Abgaenger = true;
    a.PersonAnsteuern(weg);
    EXPECT_FALSE(Options().AbgaengerAusblenden()) << "the leavers are shown and stay so";
    EXPECT_EQ(Aktuell(*form), "TAktiveJahrgangsdaten:7005");

    TPersonenSuchErgebnis lehrer;
    lehrer.Art = TPersonenSuchErgebnis::Lehrer;
    lehrer.PersonId.SetAsInteger(501);
    a.PersonAnsteuern(lehrer);
    EXPECT_EQ(Aktuell(*form), "TLehrer:501");
}

TEST_F(AnsichtBefehleTest, TheToolStartsBesideTheProgramWithItsArgumentsAndTheTreeComesBack) {
    auto form = Starten();
    QTemporaryDir ordner;
    const QString programm = ordner.filePath(QStringLiteral("VerkoTool"));
    {
        // The inner block closes the file before it is run, since Linux refuses to execute a file
        // still open for writing.
        QFile skript(programm);
        ASSERT_TRUE(skript.open(QIODevice::WriteOnly));
        // The script writes its arguments in brackets to args.txt beside itself, prints a line and
        // exits with VERKO_TOOL_EXIT, or 0 if that is unset. Without arguments printf uses its
        // format once, which gives "[]".
        skript.write("#!/bin/sh\nprintf '[%s]' \"$@\" > \"$(dirname \"$0\")/args.txt\"\necho Werkzeug-Ausgabe\n"
                     "exit ${VERKO_TOOL_EXIT:-0}\n");
    }
    QFile::setPermissions(programm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TWartungsBefehle& w = form->WartungsBefehle();
    w.SetVerkoToolProgramm(programm);

    // args.txt is read right after this, so the command has to wait for the tool to end.
    w.actVerkoTool->trigger();
    QFile args(ordner.filePath(QStringLiteral("args.txt")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), "[]") << "started without a configuration argument: no arguments";
    EXPECT_EQ(form->Tree().RootNodeCount(), 1) << "the tree is read anew";

    qputenv("VERKO_TOOL_EXIT", "3");
    try {
        // Called directly so that the exception reaches this catch and does not have to pass
        // through Qt's signal handling.
        w.VerkoToolStarten();
        ADD_FAILURE() << "a failing tool raises";
    } catch (const ECommandExecException& e) {
        EXPECT_EQ(e.ExitCode(), 3);
        EXPECT_TRUE(e.Message().contains("Werkzeug-Ausgabe")) << e.Message().toStdString();
    }
    qunsetenv("VERKO_TOOL_EXIT");
    EXPECT_EQ(form->Tree().RootNodeCount(), 1) << "also after the failure";
}

TEST_F(AnsichtBefehleTest, PhotosDroppedFromTheAssignmentWindowOntoPupilsAndTeachers) {
    auto form = Starten();
    TFotoFensterSkript fenster;
    // The form keeps a pointer to fenster, which is declared after the form and so destroyed
    // before it; the pointer is therefore taken back at the end.
    form->SetFotoFenster(&fenster);
    TFotoZuordnung& z = form->FotoZuordnung();
    QTemporaryDir ordner;
    const QString foto = ordner.filePath(QStringLiteral("foto.jpg"));
    QImage bild(30, 40, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    ASSERT_TRUE(bild.save(foto, "JPG"));
    fenster.Datei = foto;

    TObjectTreeNode* berg = Knoten(*form, "TAktiveJahrgangsdaten", 7002);
    TObjectTreeNode* lehrer = Knoten(*form, "TLehrer", 501);
    TObjectTreeNode* gruppe = Knoten(*form, "TGruppe", 212);
    ASSERT_TRUE(berg && lehrer && gruppe);
    // A drag needs three things: a visible window, its viewer as the source and a pupil or teacher
    // as the target. The checks here and below break one at a time.
    EXPECT_FALSE(z.DragErlaubt(&fenster.Betrachter, berg)) << "refused while the window is hidden";

    z.acFotosZuordnen->trigger();
    EXPECT_TRUE(fenster.Fenster.isVisible());
    EXPECT_EQ(fenster.Aktualisiert, 1);
    EXPECT_TRUE(z.DragErlaubt(&fenster.Betrachter, berg));
    EXPECT_TRUE(z.DragErlaubt(&fenster.Betrachter, lehrer));
    EXPECT_FALSE(z.DragErlaubt(&fenster.Betrachter, gruppe));
    EXPECT_FALSE(z.DragErlaubt(&fenster.Fenster, berg)) << "only from the viewer";

    // Person 602 has no photo yet, so no question comes, and the picture is stored under the
    // person's own id.
    z.FotoAblegen(&fenster.Betrachter, berg);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM bild WHERE Id = 602").toInt(), 1);
    EXPECT_TRUE(user.Texts(TUserCallKind::Ask).isEmpty());
    z.HinweisFuer(berg);
    EXPECT_TRUE(z.pnlFoto->isVisibleTo(form.get()));
    EXPECT_FALSE(z.imgFoto->pixmap().isNull());
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR")) {
        const QString bilder = qEnvironmentVariable("VERKO_SCREENSHOT_DIR");
        form->findChild<QAction*>(QStringLiteral("acToolbarShow"))->setChecked(true);
        z.pnlFoto->move(4, form->height() - z.pnlFoto->height() - 30);
        QCoreApplication::processEvents();
        form->grab().save(bilder + QStringLiteral("/MainFormFoto.png"));
        for (const char* name : {"mnuDatei", "mnuBearbeiten", "mnuAnsicht", "mnuExtras", "mnuHilfe"}) {
            auto* menu = form->findChild<QMenu*>(QLatin1String(name));
            menu->adjustSize();
            menu->grab().save(bilder + u'/' + QLatin1String(name) + QStringLiteral(".png"));
        }
    }

    auto* schueler = qobject_cast<TPerson*>(berg->Object()->property("Schueler").value<QObject*>());
    // Taken before the refused drop, as a no must not leave the pupil marked as changed.
    const TPerObjectState vorher = schueler->ObjectState();
    user.Answer(TUserAnswer::No);
    z.FotoAblegen(&fenster.Betrachter, berg);
    ASSERT_EQ(user.Texts(TUserCallKind::Ask).size(), 1);
    EXPECT_EQ(user.Texts(TUserCallKind::Ask).at(0),
              QStringLiteral("Dem Schüler \"%1\" ist schon ein Foto zugeordnet.\r\nSoll dieses ersetzt werden?")
                  .arg(schueler->Caption()));
    EXPECT_EQ(schueler->ObjectState(), vorher);

    // The teacher's first drop asks nothing; only the second does, so the Yes is queued between
    // them and the count goes from 1 to 2.
    z.FotoAblegen(&fenster.Betrachter, lehrer);
    user.Answer(TUserAnswer::Yes);
    z.FotoAblegen(&fenster.Betrachter, lehrer);
    ASSERT_EQ(user.Texts(TUserCallKind::Ask).size(), 2);
    EXPECT_TRUE(user.Texts(TUserCallKind::Ask).at(1).startsWith("Dem Lehrer \""))
        << user.Texts(TUserCallKind::Ask).at(1).toStdString();

    // A file that is no picture is refused before the teacher's photo is touched: it stays, and nothing changed.
    fenster.Datei = ordner.filePath(QStringLiteral("foto.gif"));
    user.Answer(TUserAnswer::Yes);
    auto* person = qobject_cast<TPerson*>(lehrer->Object());
    EXPECT_ANY_THROW(z.FotoAblegen(&fenster.Betrachter, lehrer));
    EXPECT_TRUE(person->Bild()->HasData()) << "the photo stays";
    EXPECT_FALSE(person->Dirty()) << "a refused file changes nothing";

    fenster.Fenster.hide();
    EXPECT_FALSE(z.pnlFoto->isVisibleTo(form.get())) << "the panel goes with the window";
    form->SetFotoFenster(nullptr);
}

} // namespace
} // namespace verko::test
