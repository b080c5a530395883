// RELIMP.TXT from a fixture school on the test server, compared byte for byte with files written by hand from the
// layout; the review dialog with and without rows; the ways the user ends the export early.
#include "base/Exception.h"
#include "db/SqlTestConnection.h"
#include "model/Options.h"
#include "reports/StatistikFileWriter.h"
#include "reports/ui/StatistikDatenModul.h"
#include "shell/DialogTestSupport.h"
#include "shell/ProgressDialog.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/SchulnummerOption.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// The running year "17/18" with two school forms (codes 5 and 10); a year stored as "2017/2018" whose groups count
// through the four-digit form; "16/17", which does not count.
// Subject rules (from/to half-year): 5a (grade 5): RE 1-2, RE 1-1, RK 1-2, D 1-2; 6a (grade 6): WN 2-2, D 1-2;
// 7a (form 10, grade 7): D 1-2 only; 8a ("2017/2018", grade 8): IS 1-2; 16/17's 5a: RE 1-2.
// Courses: KR 1-2 taken by two pupils of 6a; PL 2-2 taken by a pupil of 5a whose record has no grade of its own.
const char* const kSchule[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl) VALUES (1, 'Realschule', 5), (2, 'Gymnasium', 10)",
    "INSERT INTO fach (Id, Kennzahl) VALUES (101, 'RE'), (102, 'RK'), (103, 'WN'), (104, 'PL'), (105, 'IS'), "
    "(106, 'KR'), (107, 'D')",
    "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (10, '17/18', 1), (20, '2017/2018', 0), "
    "(30, '16/17', 0)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (11, 1, 10), (12, 2, 10), (21, 1, 20), "
    "(31, 1, 30)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '5a', 5, 11), "
    "(112, '6a', 6, 11), (121, '7a', 7, 12), (211, '8a', 8, 21), (311, '5a', 5, 31)",
    "INSERT INTO fachvorgabe (Id, GruppeId, FachId, Von, Bis) VALUES (1, 111, 101, 1, 2), (2, 111, 101, 1, 1), "
    "(3, 111, 102, 1, 2), (4, 111, 107, 1, 2), (5, 112, 103, 2, 2), (6, 112, 107, 1, 2), (7, 121, 107, 1, 2), "
    "(8, 211, 105, 1, 2), (9, 311, 101, 1, 2)",
    "INSERT INTO kurs (Id, FachId, Von, Bis, SchulgliederungId) VALUES (401, 106, 1, 2, 11), (402, 104, 2, 2, 11)",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Jahrgangsstufe) VALUES (501, 601, 112, 6), "
    "(502, 602, 112, 6), (503, 603, 111, 0)",
    "INSERT INTO belegung (Id, JahrgangsdatenId, KursId) VALUES (701, 501, 401), (702, 502, 401), (703, 503, 402)",
};

// gtest builds a new fixture object for each test, so no file, message or folder count carries
// over from one test to the next. Dialog handlers queued in advance drive the export.
class RelimpExportTest : public ::testing::Test {
protected:
    // The module gets the address of FUser and a function that reads FDb when called, so both must
    // be declared before FModul: members are built in declaration order and destroyed in reverse.
    RelimpExportTest() : FModul(Options(), &FUser, [this] { return SqlParamsFor(FDb); }) {
        for (const char* sql : kSchule)
            FDb.Exec(QString::fromUtf8(sql));
        // Stands in for the folder dialog. It captures this, not a copy of FOrdner, so a test can
        // change the folder between two runs; an empty FOrdner acts as a cancelled choice.
        FModul.FolderDialog = [this](const QString&, const QString&) {
            ++FOrdnerGefragt;
            return FOrdner;
        };
    }

    QString Datei() const { return FTransfer.filePath(QStringLiteral("RELIMP.TXT")); }

    // What the review dialog showed.
    struct TAnsicht {
        QString caption;
        // -1 rather than 0, so that a review that never opened cannot pass for one without rows.
        int zeilen = -1;
        QStringList spalten;
        bool speichern = false, baum = false, hinweis = false, keineDaten = false;
        QString keineDatenText;
    };

    // Queues the review: records what it shows and ends it with the button named.
    void Pruefe(TAnsicht& ansicht, const char* button, const char* screenshot = nullptr) {
        // Must be called before the export, because the modal dialog holds up the caller until
        // this handler ends it. ansicht is captured by reference and has to live until then.
        OnModal([&ansicht, button, screenshot](QDialog* dialog) {
            ansicht.caption = dialog->windowTitle();
            auto* tree = Child<QTreeWidget>(dialog, "vstRelimp");
            ansicht.zeilen = tree->topLevelItemCount();
            for (int i = 0; i < tree->columnCount(); ++i)
                ansicht.spalten << tree->headerItem()->text(i);
            ansicht.speichern = Child<QPushButton>(dialog, "btnSpeichern")->isEnabled();
            ansicht.baum = tree->isEnabled();
            // isVisible is true only while the dialog itself is shown, so the values are read
            // before the click below closes it.
            ansicht.hinweis = Child<QLabel>(dialog, "lbExportHint")->isVisible();
            ansicht.keineDaten = Child<QWidget>(dialog, "pnlKeineDaten")->isVisible();
            ansicht.keineDatenText = Child<QLabel>(dialog, "lbKeineDaten")->text();
            if (screenshot)
                verko::test::Screenshot(*dialog, QString::fromLatin1(screenshot));
            Click(dialog, button);
        });
    }

    SchulnummerOption FSchulnummer{QStringLiteral("4711")};
    TestDatabase FDb;
    ScriptedUserInteraction FUser;
    TStatistikDatenModul FModul;
    QTemporaryDir FTransfer;
    // Initialised from FTransfer, so it must stay declared after it.
    QString FOrdner = FTransfer.path();
    int FOrdnerGefragt = 0;
};

TEST_F(RelimpExportTest, WritesTheFileOfEachHalfYear) {
    // The two files differ by the rules' ranges: RE 1-1 applies only in half-year 1, WN 2-2 and PL
    // 2-2 only in half-year 2, while ranges such as RK 1-2 cover both.
    for (int h : {1, 2}) {
        // Without this the second pass would meet the first pass's file and raise the overwrite
        // question, and a run that wrote nothing could be judged on old bytes.
        QFile::remove(Datei());
        TAnsicht ansicht;
        Pruefe(ansicht, "btnSpeichern", h == 1 ? "i60_relimp" : nullptr);
        FModul.RelimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), h);

        EXPECT_EQ(ansicht.caption, QStringLiteral("Daten zum Religionsunterricht (2017/2018 - %1. Halbjahr)").arg(h));
        // The groups of the two counted years give four pairs of school form and grade: 5/5, 5/6,
        // 10/7 and 5/8. The 16/17 group is 5/5 as well, so counting it would show in the file's
        // numbers, not here.
        EXPECT_EQ(ansicht.zeilen, 4);
        EXPECT_EQ(ansicht.spalten, QStringList({"Schulform", "Jahrgangsstufe", "Evangelisch", "Katholisch",
                                                "WerteNormen", "Philosophie", "Islamisch", "Kooperativ"}));
        EXPECT_TRUE(ansicht.speichern && ansicht.baum && ansicht.hinweis);
        EXPECT_FALSE(ansicht.keineDaten);
        const QString fixture = QStringLiteral(VERKO_REPORTS_FIXTURES "/RELIMP_H%1.TXT").arg(h);
        EXPECT_EQ(ReadAll(Datei()), ReadAll(fixture)) << "half-year " << h;
    }
    const QString meldung = QStringLiteral("Die Religionsunterrichtsdaten für das Schuljahr 17/18 wurden nach ") +
                            FTransfer.path() + QStringLiteral("/RELIMP.TXT exportiert.");
    // The message names the year but not the half-year, so both passes leave the same text;
    // comparing the whole list also rules out a third message.
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform), QStringList({meldung, meldung}));
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());
}

TEST_F(RelimpExportTest, ThePlainCommandAsksForTheHalfYear) {
    OnModal([this](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Halbjahr 2017/2018"));
        Child<QRadioButton>(dialog, "rbHalbjahr1")->setChecked(true);
        TAnsicht* ansicht = new TAnsicht;
        // The review opens only after btOK has ended this dialog, so its handler has to be queued
        // before that click.
        Pruefe(*ansicht, "btnSpeichern");
        Click(dialog, "btOK");
        QTimer::singleShot(0, [ansicht] { delete ansicht; });
    });
    FModul.actRelimp->trigger();
    EXPECT_EQ(ReadAll(Datei()), ReadAll(QStringLiteral(VERKO_REPORTS_FIXTURES "/RELIMP_H1.TXT")));
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform).size(), 1);
}

TEST_F(RelimpExportTest, WithoutRowsTheReviewCannotSave) {
    TAnsicht ansicht;
    Pruefe(ansicht, "btnAbbrechen", "i60_relimp_leer");
    // The fixture has no schuljahr row for 18/19, so the review opens with an empty tree; it still
    // has to be ended, here with btnAbbrechen.
    FModul.RelimpExport(QStringLiteral("18/19"), QStringLiteral("2018/2019"), 1);
    EXPECT_EQ(ansicht.zeilen, 0);
    EXPECT_FALSE(ansicht.speichern);
    EXPECT_FALSE(ansicht.baum);
    EXPECT_FALSE(ansicht.hinweis);
    EXPECT_TRUE(ansicht.keineDaten);
    EXPECT_EQ(ansicht.keineDatenText, QStringLiteral("Keine Daten für das Schuljahr 18/19 vorhanden."));
    EXPECT_EQ(FOrdnerGefragt, 0);
    EXPECT_FALSE(QFile::exists(Datei()));
}

// The three ways out share one fixture, so their order counts: FOrdnerGefragt goes from 0 to 1,
// and the check for no calls at all must come before the overwrite question is asked.
TEST_F(RelimpExportTest, EndingEarlyWritesNothing) {
    // Cancelled review.
    TAnsicht ansicht;
    Pruefe(ansicht, "btnAbbrechen");
    FModul.RelimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1);
    EXPECT_EQ(FOrdnerGefragt, 0);

    // Cancelled folder choice: no file, no message.
    FOrdner.clear();
    Pruefe(ansicht, "btnSpeichern");
    FModul.RelimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1);
    EXPECT_EQ(FOrdnerGefragt, 1);
    EXPECT_FALSE(QFile::exists(Datei()));
    EXPECT_TRUE(FUser.Calls().empty());

    // Overwrite declined: the old file stays.
    FOrdner = FTransfer.path();
    QFile alt(Datei());
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("alt");
    alt.close();
    FUser.Answer(TUserAnswer::No);
    Pruefe(ansicht, "btnSpeichern");
    // Declining ends in an exception, while a cancelled review or folder choice returns normally.
    EXPECT_THROW(FModul.RelimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1), ECreationCancelled);
    // The export must ask before it opens the file for writing, as truncating it first would
    // already have lost the old bytes.
    EXPECT_EQ(ReadAll(Datei()), QByteArray("alt"));
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());
}

TEST_F(RelimpExportTest, EscapeInTheReviewWritesNothingAndTheClickedButtonWritesTheFile) {
    OnModal([](QDialog* dialog) {
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("relimp"));
        // QDialog turns Escape into reject(), so this leaves by the key rather than through
        // btnAbbrechen.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    try {
        FModul.RelimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1);
    } catch (const Exception&) {
        // A cancelled review may end the run as cancelled.
    }
    EXPECT_FALSE(QFile::exists(Datei()));
    EXPECT_TRUE(FUser.Texts(TUserCallKind::Inform).isEmpty());

    OnModal([](QDialog* dialog) {
        ShowActive(*dialog);
        ClickButton(Child<QPushButton>(dialog, "btnSpeichern"));
    });
    // The same module runs again after the cancelled review, which must leave no state that blocks
    // a full export.
    FModul.RelimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1);
    EXPECT_EQ(ReadAll(Datei()), ReadAll(QStringLiteral(VERKO_REPORTS_FIXTURES "/RELIMP_H1.TXT")));
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform).size(), 1);
}

} // namespace
} // namespace verko::test
