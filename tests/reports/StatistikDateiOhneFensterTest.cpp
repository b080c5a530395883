// The group statistics file written by the widget-free reports library alone, in a program without a GUI
// application: the same bytes as the file the statistics module writes, the progress reported through the
// interface handed in.
#include "KlimpSchule.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "reports/KlimpDaten.h"
#include "reports/StatistikFileWriter.h"
#include "reports/StatistikFortschritt.h"
#include "support/FileBytes.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Runs the KLIMP export from a filled test database into a file and compares it with a stored
// fixture. The SQL script fills the database, TKlimpDaten prepares the data over a connection of
// its own, and SchreibeKlimpDatei sends it through the writer while the progress goes to a
// recorder. The recorder appends to lists instead of keeping the last value, so a missing,
// repeated or misplaced call shows up.
class TFortschrittProtokoll : public IStatistikFortschritt {
public:
    void SetMax(int maximum) override { Max << maximum; }
    void SetPosition(int position) override { Positionen << position; }
    QList<int> Max;
    QList<int> Positionen;
};

TEST(StatistikDateiOhneFensterTest, KlimpIsWrittenHeadlessWithItsProgress) {
    ASSERT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication")) << "no window system in this program";
    TestDatabase db;
    for (const char* sql : kSchule)
        db.Exec(QString::fromUtf8(sql));
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    TKlimpDaten daten(connection);
    daten.Vorbereiten(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, TDateTime::EncodeDate(2017, 11, 15));

    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("KLIMP.TXT"));
    ScriptedUserInteraction user;
    TFortschrittProtokoll fortschritt;
    {
        TStatistikFileWriter writer(datei, user);
        SchreibeKlimpDatei(daten, writer, QStringLiteral("04711"), &fortschritt);
        writer.Close();
    }
    // Counted while the data is still open, since Close follows.
    const int zeilen = daten.qryKlimpMain().RecordCount();
    daten.Close();

    EXPECT_EQ(ReadAll(datei).toStdString(), ReadAll(QStringLiteral(VERKO_REPORTS_FIXTURES "/KLIMP.TXT")).toStdString());
    // With a single row, step-by-step progress could not be told from one final report.
    ASSERT_GT(zeilen, 1);
    EXPECT_EQ(fortschritt.Max, QList<int>{zeilen});
    QList<int> erwartet;
    for (int i = 1; i <= zeilen; ++i)
        erwartet << i;
    EXPECT_EQ(fortschritt.Positionen, erwartet);
    // The new temporary folder holds no KLIMP.TXT yet, so there is no overwriting to ask about.
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
