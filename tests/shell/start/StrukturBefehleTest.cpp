// The main window's structure commands offscreen against the test server, on a school of two years: the "new"
// commands from the tree's popups and Ctrl+N, the removals with their two questions, the deletion of the oldest
// school year, copying and inserting subject presets, and popup commands triggered without their popup.
#include "base/TextEncryption.h"
#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/FachVorgabenListe.h"
#include "model/Gruppe.h"
#include "model/Lehrer.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/DetailFrame.h"
#include "shell/DetailFrameFactories.h"
#include "shell/AssistentenModul.h"
#include "shell/DetailViewHost.h"
#include "shell/MainForm.h"
#include "shell/ModalDialog.h"
#include "shell/SchuljahrDialogeModul.h"
#include "support/AdminAnmeldung.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The frames of the new objects: each shows its content and has the photo panel of the person frames.
class TNeuFrame : public TDetailFrame {
    Q_OBJECT

public:
    TNeuFrame(IUserInteraction* user, const QMetaObject& klasse) : TDetailFrame(user), FKlasse(klasse) {
        auto* foto = new QWidget(this);
        foto->setObjectName("pnlFoto");
    }

protected:
    const QMetaObject& ContentClass() const override { return FKlasse; }
    QString ModifiedQuestion() const override { return QStringLiteral("Geändert. Speichern?"); }

private:
    const QMetaObject& FKlasse;
};

class TSchuljahrFrame : public TNeuFrame {
    Q_OBJECT
public:
    explicit TSchuljahrFrame(IUserInteraction* u) : TNeuFrame(u, TSchuljahr::staticMetaObject) {}
};
class TGliederungFrame : public TNeuFrame {
    Q_OBJECT
public:
    explicit TGliederungFrame(IUserInteraction* u) : TNeuFrame(u, TSchulgliederung::staticMetaObject) {}
};
class TGruppeFrame : public TNeuFrame {
    Q_OBJECT
public:
    explicit TGruppeFrame(IUserInteraction* u) : TNeuFrame(u, TGruppe::staticMetaObject) {}
};
class TLehrerFrame : public TNeuFrame {
    Q_OBJECT
public:
    explicit TLehrerFrame(IUserInteraction* u) : TNeuFrame(u, TLehrer::staticMetaObject) {}
};
class TSchuelerFrame : public TNeuFrame {
    Q_OBJECT
public:
    explicit TSchuelerFrame(IUserInteraction* u) : TNeuFrame(u, TSchueler::staticMetaObject) {}
};

// Stands in for the wizards: writes down each call with the class and key of its object and whether it had an owner.
class TAssistentenSkript : public IAssistentenModul {
public:
    int Gruppenwechsel(QWidget* owner, TtiObject* objekt) override { return Aufruf("wechsel", owner, objekt); }
    int Aufnahme(QWidget* owner, TtiObject* objekt) override { return Aufruf("aufnahme", owner, objekt); }
    int Lernmittelausleihe(QWidget* owner, TtiObject* objekt) override { return Aufruf("lernmittel", owner, objekt); }

    QStringList Aufrufe;
    int Ergebnis = mrOk;

private:
    int Aufruf(const char* was, QWidget* owner, TtiObject* objekt) {
        Aufrufe << QStringLiteral("%1:%2:%3:%4")
                       .arg(QLatin1String(was), objekt ? objekt->ClassName() : QStringLiteral("-"))
                       .arg(objekt ? objekt->OID().AsInteger() : 0)
                       .arg(owner ? QStringLiteral("Fenster") : QStringLiteral("ohne"));
        return Ergebnis;
    }
};

// Year 10 (2014/15) and the running year 20 (2015/16), one branch each; groups 111 "5a" (old year), 211 "6a"
// (teacher 503, pupils 602 and 603, one preset) and 212 "6b" (empty). Teacher 501 left and taught only in the old
// year, 505 is free. Pupil 602 went from 5a to 6a; 604 was taken over with the branch text "14"; 606 has no group.
const char* const kSchule[] = {
    "UPDATE schule SET Name = 'Testschule' WHERE Id = 1",
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')",
    "INSERT INTO schulformvorgaben (Id, Schulform) VALUES (41, 31)",
    "INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0), "
    "(20, 0, '2015/16', 1)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (11, 31, 10), (21, 31, 20)",
    "INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, LehrerId1, Jahrgangsstufe) VALUES "
    "(111, '5a', 11, NULL, 5), (211, '6a', 21, 503, 6), (212, '6b', 21, NULL, 6)",
    "INSERT INTO person (Id, Nachname, Vornamen, Rufname) VALUES (501, 'Alt', 'Anna', 'Anna'), "
    "(503, 'Aktiv', 'Bernd', 'Bernd'), (505, 'Frei', 'Carla', 'Carla'), (602, 'Wechsel', 'Dora', 'Dora'), "
    "(603, 'Neu', 'Emil', 'Emil'), (604, 'Extern', 'Fritz', 'Fritz'), (606, 'Ohne', 'Gerd', 'Gerd')",
    "INSERT INTO lehrer (Id, Abgang, Kuerzel) VALUES (501, '2015-07-31', 'AL'), (503, NULL, 'AK'), "
    "(505, NULL, 'FR')",
    "INSERT INTO schueler (Id) VALUES (602), (603), (604), (606)",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum, Jahrgangsstufe, Gruppenbezeichnung, "
    "Schulgliederungbezeichnung) VALUES (6021, 602, 111, 2, '2015-07-31', 5, '5a', NULL), "
    "(6022, 602, 211, 0, NULL, 6, '6a', NULL), (6031, 603, 211, 0, NULL, 6, '6a', NULL), "
    "(6041, 604, NULL, 0, NULL, 0, NULL, '14'), (6061, 606, -1, 0, NULL, 0, NULL, NULL)",
    "INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (71, 'Deutsch', 'D')",
    "INSERT INTO fachvorgabe (Id, FachId, Von, Bis, LehrerId, GruppeId) VALUES (9101, 71, 1, 2, 503, 211)",
};

class StrukturBefehleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        TtiPersistenceLayerDevartMySQL::Register();
        RegisterDetailFrame<TSchuljahrFrame>(dfkSchuljahr);
        RegisterDetailFrame<TGliederungFrame>(dfkSchulgliederung);
        RegisterDetailFrame<TGruppeFrame>(dfkGruppe);
        RegisterDetailFrame<TLehrerFrame>(dfkLehrer);
        RegisterDetailFrame<TSchuelerFrame>(dfkSchueler);
    }
    // The stand-ins are this suite's own: a later suite of the program gets the detail area the program's start
    // leaves it (the stand-ins refused the selection of a pupil in the view tests).
    static void TearDownTestSuite() {
        for (TDetailFrameKind kind : {dfkSchuljahr, dfkSchulgliederung, dfkGruppe, dfkLehrer, dfkSchueler})
            RegisterDetailFrame(kind, TDetailFrameFactory());
    }

    void SetUp() override {
        const TestServer& server = db.Server();
        TOptions& options = Options();
        AdminAnmeldungEinstellen(options, server, db.Name());
        options.SetFilterName(QString());
        options.SetAbgaengerAusblenden(false);
        options.SetLetzterGeburtsort(QStringLiteral("Rostock"));
        db.Exec(AdminKennwortSQL());
        for (const char* sql : kSchule)
            db.Exec(QString::fromUtf8(sql));
    }

    void TearDown() override {
        FreeAppData();
        TtiOPFManager::Get().PersistenceLayers().DisconnectDatabase();
    }

    // The window, logged in, with the extra warning and the backup scripted.
    std::unique_ptr<TMainForm> Fenster() {
        auto form = std::make_unique<TMainForm>(Options(), &user);
        form->SetZusatzWarnung([this](const QString& titel, const QString& text) {
            warnungen << titel + u'|' + text;
            return warnungOk;
        });
        form->SetDatensicherung([this] {
            ++sicherungen;
            return sicherungOk;
        });
        form->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->BenutzerActive()) << user.Transcript().toStdString();
        return form;
    }

    void Schliessen(TMainForm& form) {
        user.Answer(TUserAnswer::Yes);
        form.close();
    }

    static TObjectTreeNode* Knoten(TMainForm& form, const char* klasse, int id = -1) {
        return form.Tree().FindNode([klasse, id](TObjectTreeNode* node) {
            return node->Object() && node->Object()->ClassName() == QLatin1String(klasse) &&
                   (id < 0 || node->Object()->OID().AsInteger() == id);
        });
    }

    // Opens the node's popup as a right click does and chooses the entry with Return.
    static void PopupBefehl(TMainForm& form, TObjectTreeNode* node, const char* eintrag) {
        ASSERT_TRUE(node);
        TVirtualObjectTree& tree = form.Tree();
        // Scrolling expands the parents, which sorts their children: the node's row is known only afterwards.
        tree.scrollTo(tree.Model().IndexOf(node));
        const QModelIndex index = tree.Model().IndexOf(node);
        Q_EMIT tree.customContextMenuRequested(tree.visualRect(index).center());
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup) << eintrag;
        QAction* action = popup->findChild<QAction*>(QLatin1String(eintrag));
        if (!action)
            action = form.findChild<QAction*>(QLatin1String(eintrag));
        ASSERT_TRUE(action && popup->actions().contains(action)) << eintrag;
        ASSERT_TRUE(action->isEnabled() && action->isVisible()) << eintrag;
        popup->setActiveAction(action);
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The states of a popup's entries after it opened for the node (the popup is closed again).
    static QAction* EintragNachOeffnen(TMainForm& form, TObjectTreeNode* node, const char* eintrag) {
        TVirtualObjectTree& tree = form.Tree();
        // Scrolling expands the parents, which sorts their children: the node's row is known only afterwards.
        tree.scrollTo(tree.Model().IndexOf(node));
        const QModelIndex index = tree.Model().IndexOf(node);
        Q_EMIT tree.customContextMenuRequested(tree.visualRect(index).center());
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_TRUE(popup);
        if (!popup)
            return nullptr;
        if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
            popup->grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + u'/' + popup->objectName() + u'_' +
                               QString::number(node->Object()->OID().AsInteger()) + QStringLiteral(".png"));
        popup->hide();
        QCoreApplication::processEvents();
        QAction* action = form.findChild<QAction*>(QLatin1String(eintrag));
        EXPECT_TRUE(action && popup->actions().contains(action)) << eintrag;
        return action;
    }

    TtiObject* Inhalt(TMainForm& form) {
        IDetailView* view = form.DetailViewHost().DetailView();
        return view ? view->GetContent() : nullptr;
    }

    // The keys the statement selects as "Id", in order, separated by blanks.
    QString Ids(const QString& sql) {
        return db.Scalar(QStringLiteral("SELECT GROUP_CONCAT(t.Id ORDER BY t.Id SEPARATOR ' ') FROM (%1) t").arg(sql))
            .toString();
    }

    TestDatabase db;
    ScriptedUserInteraction user;
    QStringList warnungen;
    bool warnungOk = true;
    int sicherungen = 0;
    bool sicherungOk = true;
};

TEST_F(StrukturBefehleTest, TheNewCommandsShowANewObjectInItsFrameUnderTheContextNode) {
    auto form = Fenster();
    // School year from the list "Schuljahre".
    TObjectTreeNode* jahre = Knoten(*form, "TSchuljahrListe");
    PopupBefehl(*form, jahre, "miNeuesSchuljahr");
    auto* schuljahr = qobject_cast<TSchuljahr*>(Inhalt(*form));
    ASSERT_TRUE(schuljahr);
    EXPECT_EQ(schuljahr->ObjectState(), posCreate);
    EXPECT_EQ(form->DetailViewHost().CurrentParentNode(), jahre);
    EXPECT_FALSE(form->DetailViewHost().CurrentNode());

    // A branch of the running year takes the school's first school form. The frame of the unsaved new year asks
    // first; "No" drops it.
    user.Answer(TUserAnswer::No);
    PopupBefehl(*form, Knoten(*form, "TSchuljahr", 20), "miNeueSchulgliederung");
    auto* gliederung = qobject_cast<TSchulgliederung*>(Inhalt(*form));
    ASSERT_TRUE(gliederung);
    EXPECT_EQ(gliederung->SchulformId().AsInteger(), 31);
    EXPECT_EQ(gliederung->GetSchuljahr()->OID().AsInteger(), 20);

    user.Answer(TUserAnswer::No);
    PopupBefehl(*form, Knoten(*form, "TSchulgliederung", 21), "miNeueGruppe");
    auto* gruppe = qobject_cast<TGruppe*>(Inhalt(*form));
    ASSERT_TRUE(gruppe);
    EXPECT_EQ(gruppe->GetSchulgliederung()->OID().AsInteger(), 21);

    user.Answer(TUserAnswer::No);
    PopupBefehl(*form, Knoten(*form, "TLehrerListe"), "miNeuerLehrer");
    ASSERT_TRUE(qobject_cast<TLehrer*>(Inhalt(*form)));
    EXPECT_TRUE(form->DetailViewHost().Frame()->findChild<QWidget*>("pnlFoto")->acceptDrops());

    // Ctrl+N with the focus on a teacher: the pupils without group become the parent.
    TObjectTreeNode* lehrer = Knoten(*form, "TLehrer", 505);
    user.Answer(TUserAnswer::No);
    ASSERT_TRUE(form->Tree().SetCurrentNode(lehrer));
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    form->Tree().setFocus();
    QTest::keyClick(&form->Tree(), Qt::Key_N, Qt::ControlModifier);
    // Qt Test's release of Ctrl leaves the application's modifier state at Ctrl; the next window's login would
    // take it for a held Ctrl key and show the login dialog.
    QTest::keyRelease(&form->Tree(), Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::processEvents();
    auto* schueler = qobject_cast<TSchueler*>(Inhalt(*form));
    ASSERT_TRUE(schueler) << user.Transcript().toStdString();
    EXPECT_EQ(schueler->ObjectState(), posCreate);
    EXPECT_EQ(schueler->Geburtsort(), QStringLiteral("Rostock"));
    EXPECT_EQ(form->DetailViewHost().CurrentParentNode()->Object(), static_cast<TtiObject*>(AppData().SchuelerListe()));
    EXPECT_TRUE(form->DetailViewHost().Frame()->findChild<QWidget*>("pnlFoto")->acceptDrops());
    EXPECT_EQ(user.Texts(TUserCallKind::Ask).size(), 4) << user.Transcript().toStdString();

    // Nothing was saved: a refresh shows none of them.
    user.Answer(TUserAnswer::No);
    form->Aktualisieren(true);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM schuljahr WHERE Id > 0")).toInt(), 2);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM gruppe WHERE Id > 0")).toInt(), 3);
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, TheNewCommandsRefuseWithoutTheSchoolsMinimumData) {
    db.Exec(QStringLiteral("UPDATE schule SET Name = '' WHERE Id = 1"));
    db.Exec(QStringLiteral("UPDATE schulformvorgaben SET Deleted = 1"));
    auto form = Fenster();
    PopupBefehl(*form, Knoten(*form, "TSchuljahrListe"), "miNeuesSchuljahr");
    PopupBefehl(*form, Knoten(*form, "TSchuljahr", 20), "miNeueSchulgliederung");
    PopupBefehl(*form, Knoten(*form, "TLehrerListe"), "miNeuerLehrer");
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList({QStringLiteral("Um Schuljahre anlegen zu können, müssen erst die Mindestangaben zur Schule "
                                          "getätigt werden."),
                           QStringLiteral("Um Schulgliederungen anlegen zu können, muss für die Schule mindestens "
                                          "eine Schulform festgelegt sein.\r\nDie Schulformen werden im Menü "
                                          "\"Bearbeiten\" unter \"Schulformen bearbeiten...\" angelegt und für die "
                                          "Schule ausgewählt (Spalte \"Auswahl\")."),
                           QStringLiteral("Um Lehrer anlegen zu können, müssen erst die Mindestangaben zur Schule "
                                          "getätigt werden.")}));
    EXPECT_FALSE(qobject_cast<TSchulgliederung*>(Inhalt(*form)));
    Schliessen(*form);
}

// A reader could never save a new year: the command says which right it needs instead of a frame that refuses.
TEST_F(StrukturBefehleTest, ANewSchoolYearTellsAReaderThatItNeedsTheRightToWrite) {
    db.Exec(QStringLiteral("DELETE FROM rollerecht WHERE IdRecht IN (1, 3)"));
    auto form = Fenster();
    ASSERT_FALSE(form->HatRecht(3));
    PopupBefehl(*form, Knoten(*form, "TSchuljahrListe"), "miNeuesSchuljahr");
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Um Schuljahre anlegen zu können, ist das Recht zum Schreiben notwendig.")});
    EXPECT_FALSE(qobject_cast<TSchuljahr*>(Inhalt(*form)));
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, PopupCommandsTriggeredWithoutTheirPopupDoNothing) {
    auto form = Fenster();
    // A popup opened and closed without a command is no context for a later trigger either.
    TObjectTreeNode* gruppe = Knoten(*form, "TGruppe", 212);
    ASSERT_TRUE(EintragNachOeffnen(*form, gruppe, "miGruppeEntfernen"));
    for (const char* name : {"miGruppeEntfernen", "miSchuljahrEntfernen", "miLehrerEntfernen", "acSchuelerEntfernen",
                             "miNeueGruppe", "miFachvorgabenKopieren", "actGruppenwechsel",
                             "actKlassenverbandartenReset", "miLaufendesSchuljahr"}) {
        QAction* action = form->findChild<QAction*>(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        action->setEnabled(true);
        action->trigger();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    EXPECT_TRUE(warnungen.isEmpty());
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM gruppe WHERE Id > 0 ORDER BY Id")), QStringLiteral("111 211 212"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Aktuell FROM schuljahr WHERE Id = 10")).toInt(), 0);
    EXPECT_FALSE(form->FachVorgabenSpeicher());
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, ARemovalRunsOnlyAfterTheBoxAndTheExtraWarning) {
    auto form = Fenster();
    // Cancel in the box: no warning, nothing deleted.
    user.Answer(TUserAnswer::Cancel);
    PopupBefehl(*form, Knoten(*form, "TGruppe", 212), "miGruppeEntfernen");
    EXPECT_TRUE(warnungen.isEmpty());
    // OK, then Cancel in the warning.
    user.Answer(TUserAnswer::Ok);
    warnungOk = false;
    PopupBefehl(*form, Knoten(*form, "TGruppe", 212), "miGruppeEntfernen");
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM gruppe WHERE Id > 0 ORDER BY Id")), QStringLiteral("111 211 212"));
    ASSERT_EQ(user.Calls().size(), 2u);
    const TUserCall& frage = user.Calls()[0];
    EXPECT_EQ(frage.caption, QStringLiteral("Bestätigung"));
    EXPECT_EQ(frage.text, QStringLiteral("Wollen Sie wirklich die Gruppe 6b löschen?"));
    EXPECT_EQ(frage.buttons, TUserAnswer::Ok | TUserAnswer::Cancel);
    EXPECT_EQ(frage.defaultButton, TUserAnswer::Cancel);
    EXPECT_EQ(warnungen, QStringList({QStringLiteral(
                             "Gruppe löschen|Das Löschen einer Gruppe kann nicht rückgängig gemacht werden.\r\nAlle "
                             "Daten der Schüler in der Gruppe für dieses Schulgliederung gehen verloren.\r\nStellen "
                             "Sie zuvor sicher, dass eine Datensicherung existiert.")}));
    // Both answered OK: the group goes.
    user.Answer(TUserAnswer::Ok);
    warnungOk = true;
    PopupBefehl(*form, Knoten(*form, "TGruppe", 212), "miGruppeEntfernen");
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM gruppe WHERE Id > 0 ORDER BY Id")), QStringLiteral("111 211"));
    EXPECT_FALSE(Knoten(*form, "TGruppe", 212)) << "the tree was read again";

    // The branch of the old year has a group and its year is not the running one: no removal offered.
    QAction* entfernen = EintragNachOeffnen(*form, Knoten(*form, "TSchulgliederung", 11), "miSchulgliederungEntfernen");
    ASSERT_TRUE(entfernen);
    EXPECT_FALSE(entfernen->isEnabled());
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, APupilsRemovalAsksForTheMembershipsAndACancelChangesNoData) {
    db.Exec(QStringLiteral("INSERT INTO gesamtkonferenz (Id, PersonId, SchulgliederungId) VALUES (8301, 606, 21)"));
    auto form = Fenster();
    TObjectTreeNode* liste = Knoten(*form, "TSchuelerOhneZuordnungListe");
    ASSERT_TRUE(liste);
    form->Tree().expand(form->Tree().Model().IndexOf(liste));
    user.Answer(TUserAnswer::Ok).Answer(TUserAnswer::Cancel);
    PopupBefehl(*form, Knoten(*form, "TSchueler", 606), "acSchuelerEntfernen");
    ASSERT_EQ(user.Calls().size(), 2u) << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Wollen Sie wirklich den Schüler Ohne, Gerd löschen?"));
    EXPECT_EQ(user.Calls()[1].text, QStringLiteral("Folgende Mitgliedschaften werden ebenfalls gelöscht:\r\n"
                                                   "Gesamtkonferenzteilnahmen Schüler: 1\r\nWollen Sie fortfahren?"));
    EXPECT_EQ(user.Calls()[1].buttons, TUserAnswer::Yes | TUserAnswer::Cancel);
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM jahrgangsdaten WHERE SchuelerId = 606")), QStringLiteral("6061"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM schueler WHERE Id = 606")).toInt(), 1);
    EXPECT_TRUE(Knoten(*form, "TSchuelerOhneZuordnungListe")) << "refreshed all the same";

    // Answered Yes: the pupil goes with his records.
    user.Answer(TUserAnswer::Ok).Answer(TUserAnswer::Yes);
    form->Tree().expand(form->Tree().Model().IndexOf(Knoten(*form, "TSchuelerOhneZuordnungListe")));
    PopupBefehl(*form, Knoten(*form, "TSchueler", 606), "acSchuelerEntfernen");
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM schueler WHERE Id = 606")).toInt(), 0)
        << user.Transcript().toStdString();
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM jahrgangsdaten WHERE SchuelerId = 606")).toInt(), 0);
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, TheYearRecordsRemovalTakesTheGroupChangeBack) {
    auto form = Fenster();
    user.Answer(TUserAnswer::Ok);
    PopupBefehl(*form, Knoten(*form, "TAktiveJahrgangsdaten", 6022), "miJahrgangsdatenEntfernen");
    ASSERT_GE(user.Calls().size(), 2u) << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Wollen Sie wirklich die jahrgangsspezifischen Daten von Wechsel, Dora löschen?"));
    EXPECT_EQ(warnungen.value(0).section(u'|', 0, 0), QStringLiteral("Jahrgangsspezifischen Daten löschen"));
    const TUserCall& meldung = user.Calls().back();
    EXPECT_EQ(meldung.caption, QStringLiteral("Gruppenwechsel zurückgenommen"));
    EXPECT_TRUE(meldung.text.contains(QStringLiteral("Wechsel, Dora"))) << meldung.text.toStdString();
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM jahrgangsdaten WHERE SchuelerId = 602")), QStringLiteral("6021"));
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, ATeacherStillNamedByAGroupIsNotRemovedAFreeOneIs) {
    auto form = Fenster();
    PopupBefehl(*form, Knoten(*form, "TLehrer", 503), "miLehrerEntfernen");
    ASSERT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Der Lehrer \"Aktiv, Bernd\" kann nicht entfernt werden. \r\n"
                                                   "Durch Eintragung eines Abgangsdatums kann er deaktiviert werden."));
    EXPECT_TRUE(warnungen.isEmpty());

    user.Answer(TUserAnswer::Ok);
    PopupBefehl(*form, Knoten(*form, "TLehrer", 505), "miLehrerEntfernen");
    EXPECT_EQ(user.Calls()[1].text, QStringLiteral("Wollen Sie wirklich den Lehrer Frei, Carla löschen?"));
    EXPECT_EQ(warnungen.value(0).section(u'|', 0, 0), QStringLiteral("Lehrer löschen"));
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM lehrer ORDER BY Id")), QStringLiteral("501 503"));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM person WHERE Id = 505")).toInt(), 0);
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, EntfOnATreeNodeRunsItsPopupsRemovalWithItsQuestionsAndOnlyWhereItIsOffered) {
    auto form = Fenster();
    TVirtualObjectTree& tree = form->Tree();
    const auto entf = [&](const char* klasse, int id) {
        TObjectTreeNode* node = Knoten(*form, klasse, id);
        EXPECT_TRUE(node) << klasse << " " << id;
        if (!node)
            return;
        tree.scrollTo(tree.Model().IndexOf(node));
        tree.SetCurrentNode(node);
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_Delete);
        QCoreApplication::processEvents();
    };
    const QString gruppen = QStringLiteral("SELECT Id FROM gruppe WHERE Id > 0 ORDER BY Id");
    // 6a holds pupils: its popup offers no removal, so Entf asks nothing.
    entf("TGruppe", 211);
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    EXPECT_EQ(Ids(gruppen), QStringLiteral("111 211 212"));
    // 6b: the removal's box; Cancel keeps it.
    user.Answer(TUserAnswer::Cancel);
    entf("TGruppe", 212);
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Wollen Sie wirklich die Gruppe 6b löschen?"));
    EXPECT_TRUE(warnungen.isEmpty());
    EXPECT_EQ(Ids(gruppen), QStringLiteral("111 211 212"));
    // OK in the box and in the warning: 6b goes.
    user.Answer(TUserAnswer::Ok);
    entf("TGruppe", 212);
    EXPECT_EQ(warnungen.size(), 1);
    EXPECT_EQ(Ids(gruppen), QStringLiteral("111 211"));
    // The pupil's and the teacher's removals ask their own questions.
    user.Answer(TUserAnswer::Cancel);
    entf("TSchueler", 606);
    user.Answer(TUserAnswer::Cancel);
    entf("TLehrer", 505);
    ASSERT_EQ(user.Calls().size(), 4u) << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[2].text, QStringLiteral("Wollen Sie wirklich den Schüler Ohne, Gerd löschen?"));
    EXPECT_EQ(user.Calls()[3].text, QStringLiteral("Wollen Sie wirklich den Lehrer Frei, Carla löschen?"));
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM schueler WHERE Id = 606")), QStringLiteral("606"));
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, TheOldestSchoolYearIsNotDeletedWhenTheAskedForBackupWasNotWritten) {
    auto form = Fenster();
    QAction* loeschen = form->findChild<QAction*>("acSchuljahrLoeschen");
    ASSERT_TRUE(loeschen && loeschen->isEnabled());
    user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::Yes);
    sicherungOk = false;
    loeschen->trigger();
    EXPECT_EQ(sicherungen, 1);
    EXPECT_EQ(user.Texts(TUserCallKind::Ask),
              QStringList({QStringLiteral("Soll das Schuljahr 2014/15 endgültig gelöscht werden?"),
                           QStringLiteral("Soll die Datensicherung jetzt durchgeführt werden?")}));
    EXPECT_EQ(warnungen.value(0),
              QStringLiteral("Schuljahr löschen|Beim Löschen gehen alle Jahrgangsdaten dieses Schuljahres "
                             "unwiderruflich verloren!\rDes weiteren werden die Daten der Lehrer gelöscht, die von "
                             "der Schule abgegangen sind und in jüngeren Jahrgängen nicht mehr vorkommen.\rDaher "
                             "sollten Sie vorher unbedingt eine Datensicherung durchführen.\r"));
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM schuljahr WHERE Id > 0 ORDER BY Id")), QStringLiteral("10 20"));
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM lehrer ORDER BY Id")), QStringLiteral("501 503 505"));
    EXPECT_TRUE(Knoten(*form, "TSchuljahr", 10)) << "the tree is back";
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, DeletingTheOldestSchoolYearTakesItsRecordsDepartedTeachersAndOldImportsAlong) {
    auto form = Fenster();
    user.Answer(TUserAnswer::Yes).Answer(TUserAnswer::Yes);
    form->findChild<QAction*>("acSchuljahrLoeschen")->trigger();
    EXPECT_EQ(sicherungen, 1);
    EXPECT_EQ(user.Texts(TUserCallKind::Inform), QStringList({QStringLiteral("Der Jahrgang wurde gelöscht")}))
        << user.Transcript().toStdString();
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM schuljahr WHERE Id > 0 ORDER BY Id")), QStringLiteral("20"));
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM lehrer ORDER BY Id")), QStringLiteral("503 505"));
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM jahrgangsdaten WHERE Id > 0 ORDER BY Id")),
              QStringLiteral("6022 6031 6061"))
        << "the record taken over with \"14\" counts as 2014";
    EXPECT_FALSE(Knoten(*form, "TSchuljahr", 10));
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, DeletingTheRunningOldestYearEndsWithTheMissingRunningYearAfterTheRefresh) {
    db.Exec(QStringLiteral("DELETE FROM jahrgangsdaten WHERE Id = 6021"));
    db.Exec(QStringLiteral("UPDATE schuljahr SET Aktuell = (Id = 10)"));
    // Without the backup right no backup is offered.
    db.Exec(QStringLiteral("DELETE FROM rollerecht WHERE IdRecht = 5"));
    auto form = Fenster();
    user.Answer(TUserAnswer::Yes);
    warnungOk = true;
    try {
        form->findChild<QAction*>("acSchuljahrLoeschen")->trigger();
        ADD_FAILURE() << "no error";
    } catch (const EKeinLaufendesSchuljahrError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Es gibt kein laufendes Schuljahr!\nBitte legen sie das laufende Schuljahr fest."));
    }
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM schuljahr WHERE Id > 0 ORDER BY Id")), QStringLiteral("20"));
    EXPECT_EQ(sicherungen, 0);
    EXPECT_TRUE(Knoten(*form, "TSchuljahr", 20)) << "refreshed before the error";
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, PresetsAreCopiedAndInsertedAsNewRowsThatReplaceTheOldOnes) {
    auto form = Fenster();
    PopupBefehl(*form, Knoten(*form, "TGruppe", 211), "miFachvorgabenKopieren");
    ASSERT_TRUE(form->FachVorgabenSpeicher());
    EXPECT_EQ(form->FachVorgabenSpeicher()->Count(), 1);

    // Into the empty group: no question.
    PopupBefehl(*form, Knoten(*form, "TGruppe", 212), "miFachvorgabenEinfuegen");
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT CONCAT(FachId, '/', Von, '/', Bis, '/', LehrerId) FROM fachvorgabe "
                                       "WHERE GruppeId = 212"))
                  .toString(),
              QStringLiteral("71/1/2/503"));

    // Into the group it came from: asked, then replaced by an equal new row.
    user.Answer(TUserAnswer::Yes);
    PopupBefehl(*form, Knoten(*form, "TGruppe", 211), "miFachvorgabenEinfuegen");
    EXPECT_EQ(user.Texts(TUserCallKind::Ask),
              QStringList({QStringLiteral("Durch das Einfügen werden die bestehenden Fachvorgaben ersetzt. Wollen "
                                          "Sie fortfahren?")}));
    const QString ids = Ids(QStringLiteral("SELECT Id FROM fachvorgabe WHERE GruppeId = 211"));
    EXPECT_NE(ids, QStringLiteral("9101"));
    EXPECT_EQ(ids.split(u' ').size(), 1);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT CONCAT(FachId, '/', Von, '/', Bis, '/', LehrerId) FROM fachvorgabe "
                                       "WHERE GruppeId = 211"))
                  .toString(),
              QStringLiteral("71/1/2/503"));

    // The clipboard lives through a refresh.
    form->Aktualisieren(true);
    ASSERT_TRUE(form->FachVorgabenSpeicher());
    EXPECT_EQ(form->FachVorgabenSpeicher()->Count(), 1);
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, MarkingTheRunningYearTakesTheMarkFromTheOther) {
    auto form = Fenster();
    PopupBefehl(*form, Knoten(*form, "TSchuljahr", 10), "miLaufendesSchuljahr");
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM schuljahr WHERE Aktuell = 1")), QStringLiteral("10"));
    QAction* markieren = EintragNachOeffnen(*form, Knoten(*form, "TSchuljahr", 10), "miLaufendesSchuljahr");
    ASSERT_TRUE(markieren);
    EXPECT_FALSE(markieren->isEnabled()) << "the running year cannot be marked again";
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, ThePopupsEnableTheirEntriesByTheObjectAndTheCountsOnOpening) {
    auto form = Fenster();
    const auto frei = [&form](const char* klasse, int id, const char* eintrag) {
        TObjectTreeNode* node = Knoten(*form, klasse, id);
        EXPECT_TRUE(node) << klasse << id;
        QAction* action = node ? EintragNachOeffnen(*form, node, eintrag) : nullptr;
        return action && action->isEnabled();
    };
    // The running year has a branch, the other is not running: neither can be removed; only the other be marked.
    EXPECT_FALSE(frei("TSchuljahr", 20, "miSchuljahrEntfernen"));
    EXPECT_FALSE(frei("TSchuljahr", 20, "miLaufendesSchuljahr"));
    EXPECT_FALSE(frei("TSchuljahr", 10, "miSchuljahrEntfernen"));
    EXPECT_TRUE(frei("TSchuljahr", 10, "miLaufendesSchuljahr"));
    // Groups: one with records cannot go, an empty one can; presets to copy only where there are some.
    EXPECT_FALSE(frei("TGruppe", 211, "miGruppeEntfernen"));
    EXPECT_TRUE(frei("TGruppe", 212, "miGruppeEntfernen"));
    EXPECT_TRUE(frei("TGruppe", 211, "miFachvorgabenKopieren"));
    EXPECT_FALSE(frei("TGruppe", 212, "miFachvorgabenKopieren"));
    EXPECT_FALSE(frei("TGruppe", 212, "miFachvorgabenEinfuegen")) << "nothing copied yet";
    EXPECT_TRUE(frei("TGruppe", 211, "actGruppenwechsel"));
    // The shared action follows the last popup: a record of a pupil who changed already leaves it disabled.
    EXPECT_FALSE(frei("TAktiveJahrgangsdaten", 6021, "actGruppenwechsel"));
    EXPECT_FALSE(frei("TAktiveJahrgangsdaten", 6021, "miJahrgangsdatenEntfernen")) << "not the running year";
    EXPECT_TRUE(frei("TAktiveJahrgangsdaten", 6022, "actGruppenwechsel"));
    // A group with pupils named "0" can be removed.
    db.Exec(QStringLiteral("UPDATE gruppe SET Bezeichnung = '0' WHERE Id = 211"));
    form->Aktualisieren(true);
    EXPECT_TRUE(frei("TGruppe", 211, "miGruppeEntfernen"));
    // The SEK2 command is no entry of a branch of another school form.
    TObjectTreeNode* gliederung = Knoten(*form, "TSchulgliederung", 21);
    ASSERT_TRUE(gliederung);
    QAction* sek2 = EintragNachOeffnen(*form, gliederung, "actSEK2Klassenverband");
    ASSERT_TRUE(sek2);
    EXPECT_FALSE(sek2->isVisible());
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        for (QMenu* menu : form->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            menu->popup(form->mapToGlobal(QPoint(0, 0)));
            QCoreApplication::processEvents();
            menu->grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + u'/' + menu->objectName() +
                              QStringLiteral(".png"));
            menu->hide();
        }
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, TheWizardsAreStartedForThePopupsObjectAndTheWindowIsRefreshed) {
    TAssistentenSkript assistenten;
    auto form = Fenster();
    form->SetAssistentenModul(&assistenten);
    PopupBefehl(*form, Knoten(*form, "TGruppe", 211), "actGruppenwechsel");
    PopupBefehl(*form, Knoten(*form, "TAktiveJahrgangsdaten", 6022), "actGruppenwechsel");
    PopupBefehl(*form, Knoten(*form, "TSchuelerOhneZuordnungListe"), "actAufnahme");
    PopupBefehl(*form, Knoten(*form, "TSchulgliederung", 21), "actLernmittel");
    // From the main menu the bulk lending is for the whole school; no popup context.
    form->findChild<QAction*>("actLernmittel")->trigger();
    EXPECT_EQ(assistenten.Aufrufe,
              QStringList({QStringLiteral("wechsel:TGruppe:211:Fenster"),
                           QStringLiteral("wechsel:TAktiveJahrgangsdaten:6022:ohne"),
                           QStringLiteral("aufnahme:TSchuelerOhneZuordnungListe:0:ohne"),
                           QStringLiteral("lernmittel:TSchulgliederung:21:Fenster"),
                           QStringLiteral("lernmittel:-:0:Fenster")}));

    // A record whose pupil changed already: the warning, and no wizard. The entry is disabled for it, so the
    // command is run through the popup as the shared action's last state left it.
    assistenten.Aufrufe.clear();
    TObjectTreeNode* alt = Knoten(*form, "TAktiveJahrgangsdaten", 6021);
    ASSERT_TRUE(alt);
    const QModelIndex index = form->Tree().Model().IndexOf(alt);
    form->Tree().scrollTo(index);
    Q_EMIT form->Tree().customContextMenuRequested(form->Tree().visualRect(index).center());
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup);
    QAction* wechsel = form->findChild<QAction*>("actGruppenwechsel");
    wechsel->setEnabled(true);
    wechsel->trigger();
    popup->hide();
    EXPECT_TRUE(assistenten.Aufrufe.isEmpty());
    EXPECT_EQ(user.Texts(TUserCallKind::Warn),
              QStringList({QStringLiteral("Der Schüler oder die Schülerin hat bereits die Gruppe gewechselt.\r\n"
                                          "Eine nochmaliger Gruppenwechsel ist nicht möglich.")}));
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, ThePupilsLastGroupChangeIsTakenBackFromTheYearRecord) {
    auto form = Fenster();
    user.Answer(TUserAnswer::Yes);
    PopupBefehl(*form, Knoten(*form, "TAktiveJahrgangsdaten", 6022), "miGruppenwechselZuruecknehmen");
    EXPECT_EQ(Ids(QStringLiteral("SELECT Id FROM jahrgangsdaten WHERE SchuelerId = 602")), QStringLiteral("6021"))
        << user.Transcript().toStdString();
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Status FROM jahrgangsdaten WHERE Id = 6021")).toInt(), 0);
    EXPECT_TRUE(Knoten(*form, "TAktiveJahrgangsdaten", 6021)) << "the tree was read again";
    Schliessen(*form);
}

TEST_F(StrukturBefehleTest, TheClassUnitKindsOfABranchAreSetAndReported) {
    db.Exec(QStringLiteral("UPDATE gruppe SET Klassenverbandart = 2 WHERE Id = 212"));
    auto form = Fenster();
    PopupBefehl(*form, Knoten(*form, "TSchulgliederung", 21), "actKlassenverbandartenReset");
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Klassenverbandart FROM gruppe WHERE Id = 212")).toInt(), 0);
    PopupBefehl(*form, Knoten(*form, "TSchulgliederung", 21), "actKlassenverbandartenReset");
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList({QStringLiteral("Die Klassenverbandart der jeweiligen Gruppe wurde an die Schulform der "
                                          "Schulgliederung angepasst!"),
                           QStringLiteral("Keine Anpassung notwendig!")}));
    Schliessen(*form);
}
// Stands in for the school-year dialogs: writes down each call; the deletion marks the pupils without a group
// deleted, as the dialog does after its questions.
class TSchuljahrDialogeSkript : public ISchuljahrDialogeModul {
public:
    int SchulgliederungKopieren(QWidget* owner, TSchulgliederung& gliederung) override {
        return Aufruf("kopie", owner, &gliederung);
    }
    int KurseZuweisen(QWidget* owner, TtiObject& objekt) override { return Aufruf("kurse", owner, &objekt); }
    int SchuelerLoeschen(QWidget* owner) override {
        for (TSchueler* schueler : *AppData().SchuelerListe()) {
            schueler->Read();
            schueler->EnsureChildrenLoaded();
            schueler->SetDeleted(true);
        }
        return Aufruf("loeschen", owner, AppData().SchuelerListe());
    }
    int GruppenwechselZuruecknehmen(QWidget* owner, TGruppe& gruppe, bool nurAbgaenger) override {
        return Aufruf(nurAbgaenger ? "zurueck-abgaenger" : "zurueck", owner, &gruppe);
    }
    void KursbelegungZeigen(QWidget* owner, TKurs&) override { Aufruf("belegung", owner, nullptr); }

    QStringList Aufrufe;

private:
    int Aufruf(const char* was, QWidget* owner, TtiObject* objekt) {
        Aufrufe << QStringLiteral("%1:%2:%3:%4")
                       .arg(QLatin1String(was), objekt ? objekt->ClassName() : QStringLiteral("-"))
                       .arg(objekt ? objekt->OID().AsInteger() : 0)
                       .arg(owner ? QStringLiteral("Fenster") : QStringLiteral("ohne"));
        return mrOk;
    }
};

TEST_F(StrukturBefehleTest, TheSchoolYearDialogsAreOpenedForThePopupsObject) {
    TSchuljahrDialogeSkript dialoge;
    auto form = Fenster();
    form->SetSchuljahrDialogeModul(&dialoge);
    PopupBefehl(*form, Knoten(*form, "TSchulgliederung", 21), "actSchulgliederungKopieren");
    for (const auto& [klasse, id] : std::initializer_list<std::pair<const char*, int>>{
             {"TSchuljahr", 20}, {"TSchulgliederung", 21}, {"TGruppe", 211}, {"TAktiveJahrgangsdaten", 6022}})
        PopupBefehl(*form, Knoten(*form, klasse, id), "actKurseZuweisen");
    PopupBefehl(*form, Knoten(*form, "TGruppe", 211), "miGruppenwechselZuruecknehmenGruppenweise");
    // A group without year records opens no dialog.
    PopupBefehl(*form, Knoten(*form, "TGruppe", 212), "miGruppenwechselZuruecknehmenGruppenweise");
    PopupBefehl(*form, Knoten(*form, "TSchuelerOhneZuordnungListe"), "acAusgewaehlteSchuelerLoeschen");
    EXPECT_EQ(dialoge.Aufrufe, (QStringList{"kopie:TSchulgliederung:21:ohne", "kurse:TSchuljahr:20:ohne",
                                            "kurse:TSchulgliederung:21:ohne", "kurse:TGruppe:211:ohne",
                                            "kurse:TAktiveJahrgangsdaten:6022:ohne", "zurueck:TGruppe:211:Fenster",
                                            "loeschen:TSchuelerOhneZuordnungListe:0:Fenster"}));
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM person WHERE Id = 606")).toInt(), 0)
        << "the list of pupils without a group was saved";
    Schliessen(*form);
}

} // namespace
} // namespace verko::test

#include "StrukturBefehleTest.moc"
