/*
 * Sends framework log lines through the bridge into the logger OPF and compares the file that
 * results, then checks the text objects are rendered as. The log route, the logging configuration
 * and the working folder belong to the whole process. The bridge therefore lives in a scope of its
 * own, and the fixture puts back the other two after each test.
 */
#include "persistence/LogToLog4D.h"
#include "base/Log.h"
#include "opf/Object.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// The logger "OPF" at `level` into opf.log of a temporary working folder, one "LEVEL text" per line.
class LogToLog4DTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FOldCurrent = QDir::currentPath();
        // The properties file and opf.log are named relatively, so the working folder decides
        // where both land.
        ASSERT_TRUE(QDir::setCurrent(FDir.path()));
    }
    void TearDown() override {
        // Comes first so that opf.log is closed before the folder is left and FDir removes it.
        ConfigureLogging(QStringLiteral("no-such-file.props"));
        QDir::setCurrent(FOldCurrent);
    }
    // A failed ASSERT_TRUE leaves only this helper; the calling test runs on.
    void Configure(const char* level) {
        QFile props("log4d.props");
        ASSERT_TRUE(props.open(QIODevice::WriteOnly));
        props.write(QByteArray("log4d.logger.OPF=") + level +
                    ",Datei\r\n"
                    "log4d.appender.Datei=TLogFileAppender\r\n"
                    "log4d.appender.Datei.fileName=opf.log\r\n"
                    "log4d.appender.Datei.layout=TLogPatternLayout\r\n"
                    "log4d.appender.Datei.layout.pattern=%p %m%n\r\n");
        // Closing writes out the buffered text before ConfigureLogging reads the file.
        props.close();
        ASSERT_TRUE(ConfigureLogging());
    }
    QStringList Lines() {
        ConfigureLogging(QStringLiteral("no-such-file.props")); // closes the file
        QFile f("opf.log");
        // A missing file gives an empty list, which the comparison in the test then reports.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir FDir;
    QString FOldCurrent;
};

TEST_F(LogToLog4DTest, SeveritiesGoToTheirLevelsAndSqlStaysOut) {
    Configure("DEBUG");
    {
        TtiLogToLog4D bridge;
        bridge.SetSeverities(TtiLogToLog4D::AllSeveritiesExceptSQL());
        const std::pair<TtiLogSeverity, const char*> lines[] = {
            {lsNormal, "normal"},      {lsUserInfo, "user"},       {lsObjCreation, "creation"},
            {lsVisitor, "visitor"},    {lsConnectionPool, "pool"}, {lsAcceptVisitor, "accept"},
            {lsQueryTiming, "timing"}, {lsDebug, "debug"},         {lsWarning, "warning"},
            {lsError, "error"},        {lsSQL, "SELECT 1"},
        };
        for (const auto& [severity, text] : lines)
            tiLog(severity, QString::fromLatin1(text));
        // Asked while the bridge still lives, since the route in force gives the answer.
        EXPECT_FALSE(tiLogEnabled(lsSQL));
    }
    tiLog(lsUserInfo, "after"); // the default route again: every severity below warnings at debug level
    EXPECT_EQ(Lines(),
              QStringList({"INFO normal", "INFO user", "DEBUG creation", "DEBUG visitor", "DEBUG pool", "DEBUG accept",
                           "DEBUG timing", "DEBUG debug", "WARN warning", "ERROR error", "DEBUG after"}));
}

// Debug texts are not even built while the logger is above debug.
TEST_F(LogToLog4DTest, EnabledFollowsTheLoggersLevel) {
    Configure("INFO");
    TtiLogToLog4D bridge;
    EXPECT_TRUE(tiLogEnabled(lsUserInfo));
    EXPECT_TRUE(tiLogEnabled(lsError));
    // lsVisitor is written at debug level, which lies below INFO.
    EXPECT_FALSE(tiLogEnabled(lsVisitor));
    EXPECT_FALSE(tiLogEnabled(lsSQL));
}

TEST(TtiObjectRendererTest, FrameworkObjectsShowTheirDebugText) {
    TtiObject object;
    object.OID().SetAsInteger(42);
    EXPECT_EQ(TtiObjectRenderer::Render(&object), object.AsDebugString());
    EXPECT_TRUE(TtiObjectRenderer::Render(&object).contains("42"));
    QObject plain;
    // An object from outside the framework is shown by its class name.
    EXPECT_EQ(TtiObjectRenderer::Render(&plain), "QObject");
}

} // namespace
} // namespace verko::test
