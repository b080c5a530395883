// Ctrl+S pressed in the pupil frame's birth date, or the caption's Save button clicked, while the program's window
// shows it, as the program's start joins window and frames: the window's shortcut runs the host's save with the
// focus still in the field, the button with the focus on itself. A half-typed or out-of-range date is refused with
// the field's name and nothing is written; a good one is taken and saved. The conversation dates (never shown on
// the page) go the same way.
#include "HauptfensterTest.h"
#include "base/TextEncryption.h"
#include "controls/DateEdit.h"
#include "controls/VirtualObjectTree.h"
#include "editing/EditingFrames.h"
#include "editing/SchuelerFrame.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "opf/OPFManager.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/DetailViewHost.h"
#include "shell/MainForm.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>
#include <string>

namespace verko::test {
namespace {

// The program's window logged in as HauptfensterTest starts it, over a school of one pupil in group 5b.
class HauptfensterSpeichernTest : public HauptfensterTest {
protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (212, '5b', 5, 21)");
        db.Exec("INSERT INTO person (Id, Rufname, Nachname, Vornamen, Geschlecht, Geburtsdatum) VALUES "
                "(601, 'Ole', 'Christ', 'Ole', 'm', '2013-05-04')");
        db.Exec("INSERT INTO schueler (Id) VALUES (601)");
        db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (7001, 601, 212, 0)");
    }
};

TEST_F(HauptfensterSpeichernTest, CtrlSOrTheSaveButtonRunsTheHostsSaveAndRefusesABadTypedDate) {
    TMainForm form(Options(), &user);
    form.resize(1580, 960);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.BenutzerActive()) << user.Transcript().toStdString();
    TVirtualObjectTree& tree = form.Tree();
    TObjectTreeNode* ole = tree.FindNode(
        [](TObjectTreeNode* node) { return node->Object() && node->Object()->OID().AsInteger() == 7001; });
    ASSERT_TRUE(ole);
    tree.scrollTo(tree.Model().IndexOf(ole));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree.visualRect(tree.Model().IndexOf(ole)).center());
    QCoreApplication::processEvents();
    auto* frame = dynamic_cast<TSchuelerFrame*>(form.DetailViewHost().DetailView());
    ASSERT_TRUE(frame) << user.Transcript().toStdString();
    auto* seiten = frame->findChild<QTabWidget*>(QStringLiteral("pcSchueler"));
    auto* speichern = form.findChild<QPushButton*>(QStringLiteral("btnStore"));
    ASSERT_TRUE(seiten && speichern);

    enum TWeg { wStrgS, wKnopf };
    struct TFall {
        const char* feld;
        const char* name;
        const char* spalte;
        int seite;
        TWeg weg;
        const char* tippen;
        const char* gespeichert; // nullptr: refused
    } faelle[] = {
        {"edGeburtsdatum", "Geburtsdatum", "SELECT Geburtsdatum FROM person WHERE Id = 601", 0, wStrgS, "14.05.2o13",
         nullptr},
        {"edGeburtsdatum", "Geburtsdatum", "SELECT Geburtsdatum FROM person WHERE Id = 601", 0, wStrgS, "01.01.2031",
         nullptr},
        {"edGeburtsdatum", "Geburtsdatum", "SELECT Geburtsdatum FROM person WHERE Id = 601", 0, wStrgS, "14.05.2014",
         "2014-05-14"},
        {"edGeburtsdatum", "Geburtsdatum", "SELECT Geburtsdatum FROM person WHERE Id = 601", 0, wKnopf, "4.5.2o13",
         nullptr},
        {"edGeburtsdatum", "Geburtsdatum", "SELECT Geburtsdatum FROM person WHERE Id = 601", 0, wKnopf, "04.05.2013",
         "2013-05-04"},
        // The conversation dates of the school data page, saved with the caption's button (an emptied one as the
        // date-time 0, which reads back as empty).
        {"edGespraechsDatum", "Gespräch 1, Datum",
         "SELECT COALESCE(GespraechsDatum, 'leer') FROM schueler WHERE Id = 601", 1, wKnopf, "14.05.2o13", nullptr},
        {"edGespraechsDatum", "Gespräch 1, Datum",
         "SELECT COALESCE(GespraechsDatum, 'leer') FROM schueler WHERE Id = 601", 1, wKnopf, "01.01.2031", nullptr},
        {"edGespraechsDatum", "Gespräch 1, Datum",
         "SELECT COALESCE(GespraechsDatum, 'leer') FROM schueler WHERE Id = 601", 1, wKnopf, "14.05.2014",
         "2014-05-14"},
        {"edGespraechsDatum", "Gespräch 1, Datum",
         "SELECT COALESCE(GespraechsDatum, 'leer') FROM schueler WHERE Id = 601", 1, wKnopf, "", "1899-12-30"},
        {"edGespraechsDatum2", "Gespräch 2, Datum",
         "SELECT COALESCE(GespraechsDatum2, 'leer') FROM schueler WHERE Id = 601", 1, wKnopf, "3.2.2o15", nullptr},
        {"edGespraechsDatum2", "Gespräch 2, Datum",
         "SELECT COALESCE(GespraechsDatum2, 'leer') FROM schueler WHERE Id = 601", 1, wKnopf, "03.02.2015",
         "2015-02-03"},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(std::string(f.feld) + " \"" + f.tippen + "\"" + (f.weg == wStrgS ? " Ctrl+S" : " button"));
        auto* datum = frame->findChild<TDateEdit*>(QString::fromLatin1(f.feld));
        ASSERT_TRUE(datum);
        seiten->setCurrentIndex(f.seite);
        const QString vorher = db.Scalar(QString::fromLatin1(f.spalte)).toString();
        const qsizetype fehlerVorher = user.Texts(TUserCallKind::Error).size();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        datum->setFocus();
        datum->selectAll();
        QTest::keyClick(datum, Qt::Key_Delete);
        QTest::keyClicks(datum, QString::fromLatin1(f.tippen));
        const QString getippt = datum->text();
        if (f.weg == wStrgS) {
            QTest::keyClick(datum, Qt::Key_S, Qt::ControlModifier);
        } else {
            // The window's idle update offers the button once the frame holds a change.
            ASSERT_TRUE(QTest::qWaitFor([&] { return speichern->isEnabled(); }, 30000));
            QTest::mouseClick(speichern, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        const QStringList fehler = user.Texts(TUserCallKind::Error).mid(fehlerVorher);
        const QString gespeichert = db.Scalar(QString::fromLatin1(f.spalte)).toString().left(10);
        if (f.gespeichert) {
            EXPECT_TRUE(fehler.isEmpty()) << fehler.join('|').toStdString();
            EXPECT_EQ(gespeichert, QString::fromLatin1(f.gespeichert));
            EXPECT_FALSE(frame->IstGeaendert());
        } else {
            EXPECT_EQ(
                fehler,
                QStringList{QStringLiteral("%1: Ungültiges Datum: \"%2\"").arg(QString::fromUtf8(f.name), getippt)})
                << user.Transcript().toStdString();
            EXPECT_EQ(gespeichert, vorher.left(10)) << "nothing written";
            EXPECT_EQ(datum->text(), getippt) << "the field keeps the text to be mended";
            frame->Zuruecksetzen();
        }
    }
}

} // namespace
} // namespace verko::test
