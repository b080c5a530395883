// The pupil frame takes no control character into a name, over the shared fixture of awkward stored data: a text
// pasted with Ctrl+V into an edit, or one already stored (pupil 1104's tab and U+0001), refuses the save naming the
// field, and the stored rows stay as they were.
#include "EditingDbTest.h"
#include "StillerMainView.h"
#include "editing/SchuelerFrame.h"
#include "model/Schueler.h"
#include "support/AwkwardStoredData.h"
#include "support/ScriptedUserInteraction.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include <memory>
#include <vector>

namespace verko::test {
namespace {

class SchuelerSteuerzeichenTest : public EditingDbTest {
protected:
    SchuelerSteuerzeichenTest() {
        auto& db = const_cast<TestDatabase&>(Db());
        awkward::Klasse(db);
        awkward::SeltsameKlasse(db);
        frame.SetMainView(&mainView);
    }
    ~SchuelerSteuerzeichenTest() override { frame.SetContent(nullptr); }

    TSchueler* Lesen(qint64 id) {
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID() = TOID(id);
        schueler->Read();
        gelesen.push_back(std::move(schueler));
        return gelesen.back().get();
    }

    QLineEdit* Edit(const char* name) {
        auto* edit = frame.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(edit, nullptr) << name;
        return edit;
    }

    // The stored rows of the pupils' tables as the server's checksums.
    QString Zeilen() const {
        QSqlQuery q(Db().Raw());
        EXPECT_TRUE(q.exec(QStringLiteral("CHECKSUM TABLE person, schueler, adresse, kontakt")));
        QString zeilen;
        while (q.next())
            zeilen += q.value(0).toString() + u'=' + q.value(1).toString() + u'\n';
        return zeilen;
    }

    std::vector<std::unique_ptr<TSchueler>> gelesen;
    ScriptedUserInteraction user;
    TStillerMainView mainView;
    TSchuelerFrame frame{&user};
};

TEST_F(SchuelerSteuerzeichenTest, AControlCharacterInANameRefusesTheSaveNamingTheField) {
    const struct {
        const char* name;
        qint64 schueler;
        const char* edit;
        QString text;   // pasted over the edit's text
        QString fehler; // the one error of the save
    } faelle[] = {
        {"U+0001 pasted into the first name", 1001, "edRufname", QStringLiteral("Pa\x01ul"),
         QStringLiteral("Person: Der Text im Feld \"Rufname\" enthält an Stelle 3 ein Steuerzeichen (U+0001), das "
                        "nicht gespeichert werden kann.")},
        {"a line break pasted into the given names", 1002, "edVornamen", QStringLiteral("Clara\nMaria"),
         QStringLiteral("Person: Der Text im Feld \"Vornamen\" enthält an Stelle 6 ein Steuerzeichen (Zeilenumbruch), "
                        "das nicht gespeichert werden kann.")},
        {"a tab pasted into the name suffix", 1003, "edNamenszusatz", QStringLiteral("von\tder"),
         QStringLiteral("Person: Der Text im Feld \"Namenszusatz\" enthält an Stelle 4 ein Steuerzeichen (Tabulator), "
                        "das nicht gespeichert werden kann.")},
        // Stored so: another field changed, the save names the stored name's characters.
        {"the stored tab and U+0001 of pupil 1104", 1104, "edVornamen", QStringLiteral("Vera"),
         QStringLiteral("Person: Der Text im Feld \"Rufname\" enthält an Stelle 4 ein Steuerzeichen (Tabulator), das "
                        "nicht gespeichert werden kann.\r\nPerson: Der Text im Feld \"Nachname\" enthält an Stelle 5 "
                        "ein Steuerzeichen (U+0001), das nicht gespeichert werden kann.")},
    };
    frame.resize(1100, 900);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString vorher = Zeilen();
        frame.SetContent(Lesen(fall.schueler));
        frame.findChild<QTabWidget*>(QStringLiteral("pcSchueler"))->setCurrentIndex(0);
        QLineEdit* edit = Edit(fall.edit);
        ASSERT_TRUE(edit);
        QGuiApplication::clipboard()->setText(fall.text);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(edit->text(), fall.text) << "the edit holds the pasted text";
        const int fehler = user.Texts(TUserCallKind::Error).size();
        EXPECT_FALSE(frame.Speichern());
        EXPECT_EQ(user.Texts(TUserCallKind::Error).mid(fehler).join(u'\n'), fall.fehler);
        EXPECT_EQ(Zeilen(), vorher);
        frame.Zuruecksetzen();
    }
}

} // namespace
} // namespace verko::test
