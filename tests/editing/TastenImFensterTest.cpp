// The keys of the program's window, of every frame it shows and of every catalogue dialog of its Edit menu, with Qt's
// German translation loaded as the program loads it: every command's key is a real key combination that reads as a
// German key name; Strg+N with the focus in a list that has its own "new" command runs that command, not the
// window's new pupil; and a new pupil opens on its first page with the focus in the surname, whatever page the last
// pupil was left on.
#include "HauptfensterTest.h"

#include "shell/DeutscheOberflaeche.h"
#include "support/DeutscheTasten.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

#include <map>
#include <set>
#include <vector>

namespace verko::test {
namespace {

// Every modal dialog a command opens is cancelled as soon as it shows, while the object lives.
class TDialogeAbbrechen {
public:
    TDialogeAbbrechen() {
        FUhr.setInterval(10);
        QObject::connect(&FUhr, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        FUhr.start();
    }

private:
    QTimer FUhr;
};

class TastenImFensterTest : public HauptfensterTest {
protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        FAlteLocale = QLocale();
        for (const char* sql :
             {"UPDATE schule SET Name = 'Testschule' WHERE Id = 1",
              "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')",
              "INSERT INTO schulformvorgaben (Id, Schulform, StellVInSchuelerRat) VALUES (40, 31, 0)",
              "INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)",
              "INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)",
              "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Klassenverbandart) VALUES "
              "(212, '5b', 5, 21, 0)",
              "INSERT INTO person (Id, Rufname, Nachname, Vornamen, Geschlecht) VALUES "
              "(601, 'Ole', 'Christ', 'Ole', 'm'), (606, 'Gerd', 'Ohne', 'Gerd', 'm'), "
              "(503, 'Bernd', 'Aktiv', 'Bernd', 'm')",
              "INSERT INTO schueler (Id) VALUES (601), (606)", "INSERT INTO lehrer (Id, Kuerzel) VALUES (503, 'AK')",
              "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (7001, 601, 212, 0)",
              "INSERT INTO fach (Id, Bezeichnung, Kennzahl, Ausgewaehlt, Fachkonferenz) VALUES "
              "(41, 'Mathematik', '03', 1, 1)",
              "INSERT INTO kurs (Id, Bezeichnung, SchulgliederungId, FachId, Von, Bis, OffenerKurs) VALUES "
              "(901, 'M1', 21, 41, 1, 2, 0)"})
            db.Exec(QString::fromLatin1(sql));
    }
    void TearDown() override {
        // Closing the window asks nothing.
        Verwerfen(false);
        HauptfensterTest::TearDown();
        // The translation and the locale are the process's: the other tests see Qt as before.
        for (QTranslator* uebersetzung : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(uebersetzung);
            delete uebersetzung;
        }
        QLocale::setDefault(FAlteLocale);
    }

    // What the keys changed in the shown frame is dropped; a frame that still holds a new row asks when it is
    // left, and No drops that too.
    void Verwerfen(bool verlassen = true) {
        IDetailView* view = form ? form->DetailViewHost().DetailView() : nullptr;
        if (view && view->IstGeaendert())
            view->Zuruecksetzen();
        if (verlassen && view && view->IstGeaendert())
            user.Answer(TUserAnswer::No);
    }

    // The frames the tree shows: the school, the year, the branch, the group, a year record and a teacher.
    static std::vector<qint64> Knoten() { return {1, 20, 21, 212, 7001, 503}; }

    // The frame's page holding the widget, opened by clicks on the tabs, outermost first.
    void SeiteMit(QWidget& widget) {
        std::vector<std::pair<QTabWidget*, int>> seiten;
        for (QWidget* w = &widget; w && w != form.get(); w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                if (int i = tabs->indexOf(w); i >= 0)
                    seiten.insert(seiten.begin(), {tabs, i});
        for (auto [tabs, i] : seiten)
            if (tabs->currentIndex() != i)
                Seite(*tabs, tabs->tabText(i));
    }

    QLocale FAlteLocale;
};

TEST_F(TastenImFensterTest, EveryCommandOfTheWindowItsMenusPopupsAndFramesHasARealKeyWithAGermanName) {
    ASSERT_TRUE(DeutscheOberflaecheEinrichten(*qApp)) << "Qt's German translation is missing";
    Starten();
    std::set<QString> geprueft;
    const auto pruefen = [&](const QString& wo) { DeutscheTastenPruefen(*form, wo, geprueft); };
    pruefen(QStringLiteral("window"));
    for (qint64 id : Knoten()) {
        ASSERT_TRUE(Waehlen(id));
        pruefen(QStringLiteral("frame of node ") + QString::number(id));
    }
    EXPECT_FALSE(geprueft.empty());
}

// Every catalogue dialog of the Edit menu, opened by its command: its keys are checked as it shows, then it is
// closed.
TEST_F(TastenImFensterTest, EveryCatalogueDialogHasRealKeysWithGermanNames) {
    ASSERT_TRUE(DeutscheOberflaecheEinrichten(*qApp)) << "Qt's German translation is missing";
    Starten();
    std::set<QString> geprueft;
    std::set<QString> dialoge;
    int gezeigt = 0;
    QTimer uhr;
    uhr.setInterval(10);
    QObject::connect(&uhr, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        dialoge.insert(name);
        ++gezeigt;
        DeutscheTastenPruefen(*dialog, name + QStringLiteral(" (") + dialog->windowTitle() + u')', geprueft);
        dialog->reject();
    });
    uhr.start();
    int befehle = 0;
    for (QAction* befehl : bearbeiten->Actions()) {
        // The program-user dialog belongs to the accounts editor, which this window does not join.
        if (!befehl->isVisible() || !befehl->isEnabled() || !befehl->text().endsWith(QStringLiteral("...")) ||
            befehl == bearbeiten->Action(bkBenutzer))
            continue;
        SCOPED_TRACE(befehl->text().toStdString());
        const int vorher = gezeigt;
        const size_t gefragt = user.Calls().size();
        befehl->trigger();
        QCoreApplication::processEvents();
        Aktivieren();
        ++befehle;
        EXPECT_EQ(gezeigt, vorher + 1) << "the command opens its dialog";
        EXPECT_EQ(user.Calls().size(), gefragt) << user.Transcript().toStdString();
    }
    EXPECT_GE(befehle, 10) << "the catalogues of the Edit menu";
    EXPECT_GE(dialoge.size(), 5u);
}

TEST_F(TastenImFensterTest, CtrlNInAListWithItsOwnNewCommandRunsThatCommandOnly) {
    Starten();
    auto* neuerSchueler = form->findChild<QAction*>(QStringLiteral("actNeuerSchueler"));
    ASSERT_TRUE(neuerSchueler);
    int schuelerNeu = 0;
    QObject::connect(neuerSchueler, &QAction::triggered, [&schuelerNeu] { ++schuelerNeu; });
    int listen = 0;
    for (qint64 id : Knoten()) {
        Verwerfen();
        IDetailView* view = Waehlen(id);
        ASSERT_TRUE(view);
        auto* frame = dynamic_cast<QWidget*>(view);
        ASSERT_TRUE(frame);
        // A list's own "new" command: a key that acts in the list, on the one command of the list named for
        // adding (a list with several, such as the contacts' kinds, has a key for each).
        static const QRegularExpression hinzufuegen(QStringLiteral("Neu|Hinzufuegen|Add"));
        std::map<QAbstractItemView*, std::vector<QAction*>> befehle;
        for (QAction* neu : frame->findChildren<QAction*>())
            if (!neu->shortcut().isEmpty() && neu->shortcutContext() == Qt::WidgetWithChildrenShortcut &&
                hinzufuegen.match(neu->objectName()).hasMatch())
                for (QObject* objekt : neu->associatedObjects())
                    if (auto* liste = qobject_cast<QAbstractItemView*>(objekt); liste && frame->isAncestorOf(liste))
                        befehle[liste].push_back(neu);
        for (auto& [liste, neue] : befehle) {
            if (neue.size() != 1)
                continue;
            QAction* neu = neue.front();
            SeiteMit(*liste);
            if (!liste->isVisible() || !neu->isEnabled())
                continue;
            const std::string wo = QString::number(id).toStdString() + " " + liste->objectName().toStdString() + " " +
                                   neu->objectName().toStdString();
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            liste->setFocus();
            ASSERT_TRUE(liste->hasFocus()) << wo;
            int eigene = 0;
            const auto verbindung = QObject::connect(neu, &QAction::triggered, [&eigene] { ++eigene; });
            {
                TDialogeAbbrechen abbrechen;
                QTest::keyClick(liste, Qt::Key_N, Qt::ControlModifier);
                QCoreApplication::processEvents();
            }
            QObject::disconnect(verbindung);
            EXPECT_EQ(eigene, 1) << wo;
            EXPECT_EQ(schuelerNeu, 0) << wo << ": the window's new pupil ran";
            ++listen;
            // An editor the command opened is closed before the next list.
            if (QWidget* fokus = QApplication::focusWidget(); fokus && frame->isAncestorOf(fokus))
                QTest::keyClick(fokus, Qt::Key_Escape);
            Aktivieren();
        }
    }
    EXPECT_GE(listen, 5) << "the lists of the school, branch, group, teacher and pupil frames";
    Verwerfen();
}

TEST_F(TastenImFensterTest, ANewPupilOpensOnItsFirstPageWithTheFocusInTheSurname) {
    Starten();
    auto* frame = dynamic_cast<QWidget*>(Waehlen(7001));
    ASSERT_TRUE(frame);
    auto* seiten = frame->findChild<QTabWidget*>(QStringLiteral("pcSchueler"));
    ASSERT_TRUE(seiten);
    Seite(*seiten, QStringLiteral("Allgemein &2"));
    ASSERT_EQ(seiten->currentIndex(), 1);
    auto* herkunft = frame->findChild<QComboBox*>(QStringLiteral("cbHerkunft"));
    ASSERT_TRUE(herkunft);
    const QString herkunftVorher = herkunft->currentText();

    TVirtualObjectTree& tree = form->Tree();
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::processEvents();
    auto* neu = dynamic_cast<QWidget*>(form->DetailViewHost().DetailView());
    ASSERT_TRUE(neu && form->DetailViewHost().DetailView()->IstNeu()) << user.Transcript().toStdString();
    seiten = neu->findChild<QTabWidget*>(QStringLiteral("pcSchueler"));
    EXPECT_EQ(seiten->tabText(seiten->currentIndex()), QStringLiteral("Allgemein &1"));
    auto* nachname = neu->findChild<QLineEdit*>(QStringLiteral("edNachname"));
    ASSERT_TRUE(nachname);
    EXPECT_EQ(QApplication::focusWidget(), nachname);
    TypeIntoFocus(QStringLiteral("Neumann"));
    EXPECT_EQ(nachname->text(), QStringLiteral("Neumann"));
    EXPECT_EQ(neu->findChild<QComboBox*>(QStringLiteral("cbHerkunft"))->currentText(), herkunftVorher);
    Screenshot(*form, QStringLiteral("neuer-schueler"));
}

} // namespace
} // namespace verko::test
