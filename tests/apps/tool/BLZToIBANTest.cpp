// The bank data to IBAN on the test server: the decisions of one conversion as a table, the missing bank-code
// file, the guarded update against a concurrent change, and the tab's list with its row button, its filter and
// "Alle konvertieren" with the filter on and off. The fixture sets up what the tool's own start does: options, a
// database on the server and the tool's data module; no object model and no persistence layer.
#include "controls/ControlTestSupport.h"
#include "shell/DialogTestSupport.h"
#include "support/BankCodeFile.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include "model/Options.h"
#include "model/VerkoIBAN.h"
#include "opf/OPFManager.h"
#include "tool/BLZToIBANFrame.h"
#include "tool/ToolDatenModul.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace verko::test {
namespace {

const QString kIBAN = QStringLiteral("DE89370400440532013000");

// Setting the switch drops the shared IBAN service, so each case reads the file it names.
void BankCodeFixture() {
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("blz.txt"));
    if (!QFileInfo::exists(path))
        WriteBankCodeFile(path, {
                                    BankRecord("37040044", '1', "Beispielbank Köln", "50447", "Köln", "COBADEFFXXX", "1"),
                                    BankRecord("50010517", '1', "Musterbank Frankfurt", "60628", "Frankfurt",
                                               "INGDDEFF", "2"),
                                });
    TVerkoIBAN::SetBLZFileSwitch(path);
}

// Six persons with one bank contact each, and a telephone number that the list leaves out.
class BLZToIBANTest : public ::testing::Test {
protected:
    BLZToIBANTest() : options(npVerkoTool) {
        // Nothing of the main program's persistence is there, as in the tool.
        EXPECT_FALSE(TtiOPFManager::Get().PersistenceLayers().IsRegistered(QStringLiteral("MySQL")));
        EXPECT_EQ(TtiOPFManager::Get().PersistenceLayers().DefaultLayerName(), QString());
        Exec("INSERT INTO person (Id, UpdateCount, Nachname, Rufname) VALUES (101, 0, 'Abel', 'Anna'), "
             "(102, 0, 'Bode', 'Ben'), (103, 0, 'Cramer', 'Cem'), (104, 0, 'Dietz', 'Dora'), "
             "(105, 0, 'Engel', 'Emil'), (106, 0, 'Fink', 'Fritz'), (107, 0, 'Groß', 'Gesa')");
        Exec("INSERT INTO kontakt (Id, UpdateCount, PersonId, Art, Adresse) VALUES "
             "(401, 0, 101, 2, '  '), (402, 0, 102, 2, 'DE89370400440532013000'), "
             "(403, 3, 103, 2, 'Kto 532013000 BLZ 37040044'), (404, 0, 104, 2, 'BLZ 37040044 oder 50010517, Kto 1'), "
             "(405, 0, 105, 2, 'Konto 12345'), (406, 0, 106, 2, 'de89 3704 0044 0532 0130 00'), "
             "(407, 0, 101, 0, '0511 4711'), (408, 0, 107, 2, 'Kto 12345678901 BLZ 37040044')");
        const TestServer& server = Db().Server();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(Db().Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        options.SetAutoLogon(true);
        daten.OnDBControl = [] {};
        EXPECT_TRUE(daten.ConnectToDatabase()) << user.Transcript().toStdString();
        daten.OnIBANDialog = [this](const QString& alt, QString& iban) {
            Dialoge << alt;
            if (DialogAntworten.isEmpty()) {
                ADD_FAILURE() << "unexpected dialog for " << alt.toStdString();
                return false;
            }
            iban = DialogAntworten.takeFirst();
            return !iban.isEmpty();
        };
    }
    ~BLZToIBANTest() override {
        EXPECT_TRUE(DialogAntworten.isEmpty()) << "dialog answers left";
        TVerkoIBAN::SetBLZFileSwitch(QString());
    }

    const TestDatabase& Db() const { return FDb; }
    void Exec(const QString& sql) const { FDb.Exec(sql); }
    QString Scalar(const QString& sql) const { return FDb.Scalar(sql).toString(); }

    TBankdatenZeile Zeile(int id) {
        daten.BankdatenOeffnen();
        for (const TBankdatenZeile& zeile : daten.Bankdaten())
            if (zeile.Id == id)
                return zeile;
        ADD_FAILURE() << "no row " << id;
        return {};
    }
    QString Kontakt(int id) const {
        return Scalar(QStringLiteral("SELECT CONCAT(Adresse, ':', UpdateCount) FROM kontakt WHERE Id = %1").arg(id));
    }

    TestDatabase FDb;
    TOptions options;
    ScriptedUserInteraction user;
    TToolDatenModul daten{options, user};
    QStringList Dialoge;
    QStringList DialogAntworten; // "" cancels
};

TEST_F(BLZToIBANTest, TheDecisionsOfOneConversion) {
    BankCodeFixture();
    const QString handIBAN = TVerkoIBAN::BankToIBAN("50010517", "12345");
    const struct {
        const char* name;
        int id;
        bool mitDialog;
        QStringList antworten;
        int geschrieben;
        QString danach;
    } faelle[] = {
        {"blank", 401, true, {}, 0, "  :0"},
        {"already an IBAN", 402, true, {}, 0, kIBAN + ":0"},
        {"recognisable", 403, false, {}, 1, kIBAN + ":4"},
        {"two bank codes without the dialog", 404, false, {}, 0, "BLZ 37040044 oder 50010517, Kto 1:0"},
        {"two bank codes, dialog cancelled", 404, true, {""}, 0, "BLZ 37040044 oder 50010517, Kto 1:0"},
        {"no bank code, dialog cancelled", 405, true, {""}, 0, "Konto 12345:0"},
        {"no bank code, the dialog's IBAN", 405, true, {handIBAN}, 1, handIBAN + ":1"},
        // Blanks and small letters: no IBAN, and no bank code either.
        {"an IBAN in groups", 406, false, {}, 0, "de89 3704 0044 0532 0130 00:0"},
        // Eleven account digits never become a 23-character "IBAN": skipped, or left to the dialog.
        {"eleven-digit account without the dialog", 408, false, {}, 0, "Kto 12345678901 BLZ 37040044:0"},
        {"eleven-digit account, dialog cancelled", 408, true, {""}, 0, "Kto 12345678901 BLZ 37040044:0"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Dialoge.clear();
        DialogAntworten = fall.antworten;
        EXPECT_EQ(daten.ConvertToIBAN(Zeile(fall.id), fall.mitDialog), fall.geschrieben);
        EXPECT_EQ(Kontakt(fall.id), fall.danach);
        EXPECT_EQ(Dialoge.size(), fall.antworten.size());
    }
    EXPECT_TRUE(Zeile(402).IsIBAN);
    EXPECT_FALSE(Zeile(406).IsIBAN);
    EXPECT_EQ(user.Calls().size(), 0u) << user.Transcript().toStdString();
}

TEST_F(BLZToIBANTest, AMissingBankCodeFileIsReportedAndWritesNothing) {
    TVerkoIBAN::SetBLZFileSwitch(QStringLiteral("/nicht/da/blz.txt"));
    try {
        daten.ConvertToIBAN(Zeile(403), true);
        ADD_FAILURE() << "no error";
    } catch (const EBLZFileNotFound& e) {
        EXPECT_TRUE(e.Message().startsWith(
            "Die Verko-Installation ist unvollständig.\r\nDatei mit den Bankleitzahlen nicht gefunden: \""))
            << e.Message().toStdString();
    }
    EXPECT_EQ(Kontakt(403), "Kto 532013000 BLZ 37040044:3");

    // Showing the tab needs no bank-code file: the list with its check column, and no message.
    TBLZToIBANFrame frame(daten, user);
    frame.show();
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
    auto* grid = Child<QTableView>(&frame, "gridBD");
    EXPECT_EQ(grid->model()->rowCount(), 7);
    EXPECT_EQ(grid->model()->index(1, TBLZToIBANFrame::colIsIBAN).data(Qt::CheckStateRole), Qt::Checked);
    // "Alle konvertieren" is a conversion: it says the file is missing and stops at the first row it meets.
    Child<QPushButton>(&frame, "btnKonvertierenAlle")->click();
    EXPECT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).value(0).startsWith(
        "Die Verko-Installation ist unvollständig.\r\nDatei mit den Bankleitzahlen nicht gefunden"));
    EXPECT_EQ(Scalar("SELECT SUM(UpdateCount) FROM kontakt"), "3");
}

TEST_F(BLZToIBANTest, TheGuardedUpdateLeavesAConcurrentChangeAlone) {
    BankCodeFixture();
    const TBankdatenZeile gelesen = Zeile(403);
    Exec("UPDATE kontakt SET Adresse = 'neu von nebenan', UpdateCount = UpdateCount + 1 WHERE Id = 403");
    EXPECT_EQ(daten.ConvertToIBAN(gelesen, true), 0);
    EXPECT_EQ(Kontakt(403), "neu von nebenan:4");
    EXPECT_EQ(user.Texts(TUserCallKind::Warn),
              QStringList{"Bankdaten von \"Cramer, Cem\" [ID=103] konnten nicht konvertiert werden: \"Kto 532013000 "
                          "BLZ 37040044\" \r\nGrund: unbekannt"});
    // Deleted meanwhile: the same.
    const TBankdatenZeile weg = Zeile(405);
    Exec("DELETE FROM kontakt WHERE Id = 405");
    DialogAntworten = {TVerkoIBAN::BankToIBAN("50010517", "12345")};
    EXPECT_EQ(daten.ConvertToIBAN(weg, true), 0);
    EXPECT_EQ(user.Texts(TUserCallKind::Warn).size(), 2);
}

class BLZToIBANFrameTest : public BLZToIBANTest {
protected:
    BLZToIBANFrameTest() {
        BankCodeFixture();
        window.resize(600, 400);
        frame = new TBLZToIBANFrame(daten, user, &window);
        frame->resize(window.size());
        frame->show();
        grid = Child<QTableView>(frame, "gridBD");
    }
    QStringList Zeilen() const {
        QStringList zeilen;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            zeilen << grid->model()->index(row, TBLZToIBANFrame::colNachname).data().toString();
        return zeilen;
    }
    TActiveWindow window;
    TBLZToIBANFrame* frame;
    QTableView* grid;
};

TEST_F(BLZToIBANFrameTest, TheListItsColumnsAndTheRowButton) {
    EXPECT_TRUE(daten.BankdatenOffen());
    EXPECT_EQ(Zeilen(), QStringList({"Abel", "Bode", "Cramer", "Dietz", "Engel", "Fink", "Groß"}));
    const int breiten[] = {100, 100, 184, 51, 71};
    for (int spalte = 0; spalte < TBLZToIBANFrame::colAnzahl; ++spalte) {
        EXPECT_EQ(grid->isColumnHidden(spalte), spalte > TBLZToIBANFrame::colKonvertieren) << spalte;
        if (spalte <= TBLZToIBANFrame::colKonvertieren) {
            EXPECT_GE(grid->columnWidth(spalte), breiten[spalte]) << spalte;
            EXPECT_GE(grid->columnWidth(spalte), grid->horizontalHeader()->sectionSizeHint(spalte)) << spalte;
        }
    }
    auto* model = grid->model();
    EXPECT_EQ(model->headerData(TBLZToIBANFrame::colIsIBAN, Qt::Horizontal).toString(), "Ist IBAN");
    EXPECT_EQ(model->headerData(TBLZToIBANFrame::colKonvertieren, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Adresse zu IBAN konvertieren");
    EXPECT_EQ(model->index(2, TBLZToIBANFrame::colKonvertieren).data().toString(), "IBAN");
    EXPECT_EQ(model->index(2, TBLZToIBANFrame::colKonvertieren).data(Qt::ToolTipRole).toString(),
              "zu IBAN konvertieren");
    EXPECT_EQ(Child<QLabel>(frame, "lblPosition")->text(), "1 von 7");
    QTemporaryDir shots;
    EXPECT_TRUE(window.grab().save(shots.filePath("bankdaten.png")));

    // A click on Cramer's button converts that row and reads the list again.
    const QRect knopf = grid->visualRect(model->index(2, TBLZToIBANFrame::colKonvertieren));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, knopf.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Kontakt(403), kIBAN + ":4");
    EXPECT_EQ(model->index(2, TBLZToIBANFrame::colIsIBAN).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(Child<QLabel>(frame, "lblPosition")->text(), "3 von 7");

    frame->hide();
    EXPECT_FALSE(daten.BankdatenOffen());
}

TEST_F(BLZToIBANFrameTest, AllRowsWithTheFilterOnAndOff) {
    auto* filter = Child<QPushButton>(frame, "btnFilterKorrekteIBANs");
    auto* alle = Child<QPushButton>(frame, "btnKonvertierenAlle");
    filter->click();
    EXPECT_EQ(Zeilen(), QStringList({"Abel", "Cramer", "Dietz", "Engel", "Fink", "Groß"}));
    filter->click();
    EXPECT_EQ(Zeilen().size(), 7);
    filter->click();

    // Filter on: the rows shown, without a question; afterwards all rows again, the filter off.
    alle->click();
    EXPECT_EQ(Kontakt(403), kIBAN + ":4");
    EXPECT_EQ(Scalar("SELECT SUM(UpdateCount) FROM kontakt"), "4");
    EXPECT_EQ(Zeilen().size(), 7);
    EXPECT_EQ(filter->text(), "korrekte IBANs ausblenden");

    // Filter off: every row from the last to the first, with the dialog for what is not recognised.
    const QString handIBAN = TVerkoIBAN::BankToIBAN("50010517", "12345");
    DialogAntworten = {"", "", handIBAN, ""};
    alle->click();
    EXPECT_EQ(Dialoge, QStringList({"Kto 12345678901 BLZ 37040044", "de89 3704 0044 0532 0130 00", "Konto 12345",
                                    "BLZ 37040044 oder 50010517, Kto 1"}));
    EXPECT_EQ(Kontakt(405), handIBAN + ":1");
    EXPECT_EQ(Kontakt(402), kIBAN + ":0");
    EXPECT_EQ(Kontakt(401), "  :0");

    // The filter once built stays; the next click hides the correct ones again.
    filter->click();
    EXPECT_EQ(Zeilen(), QStringList({"Abel", "Dietz", "Fink", "Groß"}));
    EXPECT_EQ(user.Calls().size(), 0u) << user.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
