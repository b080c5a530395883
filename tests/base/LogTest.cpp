#include "base/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs a test in a fresh temporary folder as the current working folder, where ConfigureLogging looks.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FOldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(FDir.path()));
    }
    void TearDown() override {
        ConfigureLogging(QStringLiteral("no-such-file.props")); // closes the appenders, logging off again
        QDir::setCurrent(FOldCurrent);
    }
    static void Write(const QString& name, const QByteArray& content) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QStringList ReadLines(const QString& name) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QTemporaryDir FDir;
    QString FOldCurrent;
};

TEST_F(LogTest, PropsFileConfiguresLevelsAppenderAndPattern) {
    // Written on Windows: Windows-1252 bytes and CR LF.
    Write("log4d.props", "# Verko\r\n"
                         "log4d.rootLogger=WARN,Datei,Nix\r\n"
                         "log4d.logger.ObjectModel=DEBUG\r\n"
                         "log4d.logger.OPF = INFO\r\n"
                         "log4d.appender.Datei=TLogFileAppender\r\n"
                         "log4d.appender.Datei.fileName=verko.log\r\n"
                         "log4d.appender.Datei.append=false\r\n"
                         "log4d.appender.Datei.layout=TLogPatternLayout\r\n"
                         "log4d.appender.Datei.layout.pattern=%d{yyyy-mm-dd hh:nn:ss} [%x] %-5p %c - %m%n\r\n"
                         "log4d.appender.Nix=TLogNullAppender\r\n"
                         "log4d.renderer.TtiObject=TtiObjectRenderer\r\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ConfigureLogging());
    const TLogger model = TLogger::Get("ObjectModel");
    const TLogger opf = TLogger::Get("OPF");
    const TLogger main = TLogger::Get("Main");
    EXPECT_TRUE(model.IsDebugEnabled());
    EXPECT_FALSE(opf.IsDebugEnabled());
    EXPECT_TRUE(opf.IsInfoEnabled());
    EXPECT_FALSE(main.IsInfoEnabled());
    {
        TLogContext outer("TSchuelerFrame");
        TLogContext context("Zuruecksetzen");
        model.Debug(QString::fromUtf8("Müller angelegt"));
    }
    opf.Debug("not shown");
    opf.Info("Verbunden");
    main.Info("not shown");
    main.Error("Fehler");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "log4cxx complained about the translated configuration";

    const QStringList lines = ReadLines("verko.log");
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    const QString stamp = "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ";
    EXPECT_TRUE(QRegularExpression(stamp + QString::fromUtf8("\\[TSchuelerFrame Zuruecksetzen\\] DEBUG ObjectModel - "
                                                             "Müller angelegt$"))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression(stamp + "\\[\\] INFO  OPF - Verbunden$").match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_TRUE(QRegularExpression(stamp + "\\[\\] ERROR Main - Fehler$").match(lines[2]).hasMatch())
        << lines[2].toStdString();
}

TEST_F(LogTest, MissingFileLeavesLoggingOffAndSilent) {
    Write("log4d.props", "log4d.rootLogger=DEBUG,F\n"
                         "log4d.appender.F=TLogFileAppender\n"
                         "log4d.appender.F.fileName=before.log\n"
                         "log4d.appender.F.layout=TLogSimpleLayout\n");
    ASSERT_TRUE(ConfigureLogging());
    TLogger::Get("Main").Info("eins");
    EXPECT_EQ(ReadLines("before.log"), QStringList({"INFO - eins"}));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(ConfigureLogging("fehlt.props"));
    for (const char* name : {"ObjectModel", "OPF", "Main", "VerkoXMLMapper", "HolvanImport"}) {
        EXPECT_FALSE(TLogger::Get(name).IsDebugEnabled()) << name;
        TLogger::Get(name).Fatal("zwei");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadLines("before.log"), QStringList({"INFO - eins"}));
}

TEST(LogTranslation, KeysClassesAndPatterns) {
    const QStringList lines = TranslateLog4DProperties("log4d.debug=false\n"
                                                       "log4d.threshold=INFO\n"
                                                       "log4d.rootLogger=ERROR, Null, ODS\n"
                                                       "log4d.logger.HolvanImport=DEBUG,Roll\n"
                                                       "log4d.additivity.HolvanImport=false\n"
                                                       "log4d.appender.ODS=TLogODSAppender\n"
                                                       "log4d.appender.ODS.layout=TLogSimpleLayout\n"
                                                       "log4d.appender.ODS.threshold=WARN\n"
                                                       "log4d.appender.Null=TLogNullAppender\n"
                                                       "log4d.appender.Null.layout=TLogSimpleLayout\n"
                                                       "log4d.appender.Roll=TLogRollingFileAppender\n"
                                                       "log4d.appender.Roll.fileName=import.log\n"
                                                       "log4d.appender.Roll.maxFileSize=1MB\n"
                                                       "log4d.appender.Roll.maxBackupIndex=3\n"
                                                       "log4d.appender.Roll.errorHandler=TLogOnlyOnceErrorHandler\n"
                                                       "log4d.appender.Roll.layout=TLogPatternLayout\n"
                                                       "log4d.appender.Roll.layout.pattern=%d %-5p %c %e- %m%n\n"
                                                       "log4d.appender.Odd=TLogSomethingAppender\n");
    const QStringList expected = {
        "log4j.debug=false",
        "log4j.threshold=INFO",
        "log4j.rootLogger=ERROR, ODS",
        "log4j.logger.HolvanImport=DEBUG, Roll",
        "log4j.additivity.HolvanImport=false",
        "log4j.appender.ODS=org.apache.log4j.ConsoleAppender",
        "log4j.appender.ODS.Encoding=UTF-8",
        "log4j.appender.ODS.Target=System.err",
        "log4j.appender.ODS.layout=org.apache.log4j.SimpleLayout",
        "log4j.appender.ODS.Threshold=WARN",
        "log4j.appender.Roll=org.apache.log4j.RollingFileAppender",
        "log4j.appender.Roll.Encoding=UTF-8",
        "log4j.appender.Roll.File=import.log",
        "log4j.appender.Roll.MaxFileSize=1MB",
        "log4j.appender.Roll.MaxBackupIndex=3",
        "log4j.appender.Roll.layout=org.apache.log4j.PatternLayout",
        "log4j.appender.Roll.layout.ConversionPattern=%d{dd.MM.yyyy HH:mm:ss} %-5p %c - %m%n",
    };
    EXPECT_EQ(lines, expected) << lines.join('\n').toStdString();
}

TEST(LogTranslation, DateFormatsOfPatterns) {
    struct Case {
        const char* log4d;
        const char* log4cxx;
    } cases[] = {
        {"%d{dd.mm.yyyy hh:nn:ss.zzz} %m%n", "%d{dd.MM.yyyy HH:mm:ss.SSS} %m%n"},
        {"%d{hh:mm} %m", "%d{HH:mm} %m"},       // minutes after the hour
        {"%d{mm:ss} %m", "%d{mm:ss} %m"},       // minutes before the seconds
        {"%d{yy/mm/dd} %m", "%d{yy.MM.dd} %m"}, // the date separator is "."
        {"%d{\"Tag\" d, mmmm} %m", "%d{'Tag' d, MMMM} %m"},
        {"%d{c} %m", "%d{dd.MM.yyyy HH:mm:ss} %m"},
        {"%-20d{ddddd} %5.10c", "%-20d{dd.MM.yyyy} %5.10c"},
        {"100%% %m", "100%% %m"},
    };
    for (const Case& c : cases) {
        const QStringList lines = TranslateLog4DProperties(QString("log4d.appender.A=TLogFileAppender\n"
                                                                   "log4d.appender.A.layout.pattern=") +
                                                           c.log4d);
        ASSERT_EQ(lines.size(), 3) << c.log4d;
        EXPECT_EQ(lines[2], QString("log4j.appender.A.layout.ConversionPattern=") + c.log4cxx) << c.log4d;
    }
}

} // namespace
