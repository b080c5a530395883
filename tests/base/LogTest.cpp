/*
 * Checks how a log4d properties file turns into running log4cxx logging: the levels, appenders and
 * line formats that result, the access rights of the log files, and what the program notices when
 * a file cannot be written. The fixture tests write log4d.props into a temporary current folder,
 * call ConfigureLogging, log through TLogger and read the produced files back. The logging
 * configuration and the current folder belong to the whole process, so TearDown resets both, and
 * the test with failing writes does its logging in a forked child. The LogTranslation tests need
 * no files and compare the lines that TranslateLog4DProperties returns.
 */
#include "base/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a test in a fresh temporary folder as the current working folder, where ConfigureLogging looks.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // Asked for before the change, because afterwards the process no longer knows where it
        // started.
        FOldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(FDir.path()));
    }
    // The order matters: logging goes off while the log files' folder is still there, then the
    // process leaves the folder. Only after TearDown does googletest destroy the fixture, and the
    // destructor of FDir removes the folder.
    void TearDown() override {
        ConfigureLogging(QStringLiteral("no-such-file.props")); // closes the appenders, logging off again
        QDir::setCurrent(FOldCurrent);
    }
    // Replaces an existing file, as WriteOnly truncates. The content is on disk when Write
    // returns, because the QFile closes at the end of the scope. The ASSERT leaves only this
    // function on failure; the calling test runs on, marked as failed.
    static void Write(const QString& name, const QByteArray& content) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A missing file and an empty one both give an empty list. The last line break adds no line:
    // "a\nb\n" splits into "a", "b" and "", and the final "" is dropped. A last line without a
    // line break is kept.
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
    // Capturing starts before ConfigureLogging, so that complaints of log4cxx while it reads the
    // configuration are caught as well as later ones.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ConfigureLogging());
    const TLogger model = TLogger::Get("ObjectModel");
    const TLogger opf = TLogger::Get("OPF");
    const TLogger main = TLogger::Get("Main");
    // ObjectModel and OPF have levels of their own; Main has none and inherits WARN from the root
    // logger, so its Info is off.
    EXPECT_TRUE(model.IsDebugEnabled());
    EXPECT_FALSE(opf.IsDebugEnabled());
    EXPECT_TRUE(opf.IsInfoEnabled());
    EXPECT_FALSE(main.IsInfoEnabled());
    {
        // The contexts nest: %x prints them from the outer to the inner one, separated by a blank.
        // Both end with this block, which is why the later lines show "[]".
        TLogContext outer("TSchuelerFrame");
        TLogContext context("Zuruecksetzen");
        model.Debug(QString::fromUtf8("Müller angelegt"));
    }
    // Of the five calls, three pass their logger's level: Debug of ObjectModel, Info of OPF and
    // Error of Main. They all reach verko.log through the root logger's appender, whose logger
    // level WARN is not applied to events from other loggers.
    opf.Debug("not shown");
    opf.Info("Verbunden");
    main.Info("not shown");
    main.Error("Fehler");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "log4cxx complained about the translated configuration";

    const QStringList lines = ReadLines("verko.log");
    // ASSERT rather than EXPECT, since the checks below index lines[0] to lines[2].
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    // The stamp expected from yyyy-mm-dd hh:nn:ss, where mm is the month and nn the minutes, for
    // example "2024-05-31 14:07:09 ".
    const QString stamp = "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ";
    EXPECT_TRUE(QRegularExpression(stamp + QString::fromUtf8("\\[TSchuelerFrame Zuruecksetzen\\] DEBUG ObjectModel - "
                                                             "Müller angelegt$"))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    // Two blanks after INFO: %-5p pads the level to five characters, and the pattern has a blank
    // of its own. DEBUG and ERROR fill the five characters and get only the latter.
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
    // Proves that the appender works before it is taken away; without this, the unchanged file at
    // the end would say nothing.
    EXPECT_EQ(ReadLines("before.log"), QStringList({"INFO - eins"}));

    testing::internal::CaptureStderr();
    // A missing file does not keep the previous configuration: the call returns false and the
    // loggers set up before fall silent too.
    EXPECT_FALSE(ConfigureLogging("fehlt.props"));
    for (const char* name : {"ObjectModel", "OPF", "Main", "VerkoXMLMapper", "HolvanImport"}) {
        EXPECT_FALSE(TLogger::Get(name).IsDebugEnabled()) << name;
        // Fatal is the highest level used here, so if it writes nothing, lower levels will not
        // either. The captured stderr must stay empty as well, although log4cxx by itself warns
        // there about a logger without appenders.
        TLogger::Get(name).Fatal("zwei");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadLines("before.log"), QStringList({"INFO - eins"}));
}

// Returns only the permission bits, so a regular file's 0100644 becomes 0644. A file that cannot
// be examined gives -1, which equals no mode, so a comparison with 0600 also fails for a missing
// file.
int Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST_F(LogTest, LogFilesAreTheUsersAloneWhateverAnEarlierRunLeft) {
    // An earlier version's files: the plain log and a rolling log with one copy, all 0644.
    Write("verko.log", "alt\n");
    // sql.log.1 is the name the rolling appender gives its newest copy; sql.log.2 would be the
    // older one.
    Write("sql.log", "alt\n");
    Write("sql.log.1", "alt\n");
    for (const char* name : {"verko.log", "sql.log", "sql.log.1"})
        ASSERT_EQ(::chmod(name, 0644), 0);
    // Three kinds of appender: Datei at the root logger, Sql at OPF with up to two copies, and
    // Neu, which no logger names and whose file must therefore not appear.
    Write("log4d.props", "log4d.rootLogger=INFO,Datei\n"
                         "log4d.logger.OPF=DEBUG,Sql\n"
                         "log4d.appender.Datei=TLogFileAppender\n"
                         "log4d.appender.Datei.fileName=verko.log\n"
                         "log4d.appender.Datei.layout=TLogSimpleLayout\n"
                         "log4d.appender.Neu=TLogFileAppender\n"
                         "log4d.appender.Neu.fileName=neu.log\n"
                         "log4d.appender.Sql=TLogRollingFileAppender\n"
                         "log4d.appender.Sql.fileName=sql.log\n"
                         "log4d.appender.Sql.maxFileSize=1KB\n"
                         "log4d.appender.Sql.maxBackupIndex=2\n"
                         "log4d.appender.Sql.layout=TLogSimpleLayout\n");

    // A program that does not log (the tool, the converter) only tightens what is there.
    const QString folder = QDir::currentPath();
    // The result lists the files by absolute path, each log followed by its numbered copies.
    // sql.log.2 is allowed by maxBackupIndex but does not exist, so it is not listed.
    EXPECT_EQ(MakeLogFilesPrivate(), QStringList({folder + "/verko.log", folder + "/sql.log", folder + "/sql.log.1"}));
    for (const char* name : {"verko.log", "sql.log", "sql.log.1"})
        EXPECT_EQ(Mode(name), 0600) << name;
    EXPECT_FALSE(QFileInfo::exists("neu.log")) << "a file no logger writes was created";
    // Back to 0644, so that the modes checked further down can only come from ConfigureLogging and
    // the logging itself.
    for (const char* name : {"verko.log", "sql.log", "sql.log.1"})
        ASSERT_EQ(::chmod(name, 0644), 0);
    // With this copy gone, both sql.log.1 and sql.log.2 have to come from rollovers in this test.
    QFile::remove("sql.log.1");

    // The logging program: the existing files too, and the rolling log's new file after each rollover.
    ::umask(022);
    // Under umask 022 a file created in the usual way gets 0666 & ~022 = 0644, so 0600 has to be
    // set on purpose.
    ASSERT_TRUE(ConfigureLogging());
    const TLogger opf = TLogger::Get("OPF");
    // Each line takes 58 or 59 bytes, together about 5,900. Against the limit of 1 KB that rolls
    // the file over several times, enough to fill both copies.
    for (int k = 0; k < 100; ++k)
        opf.Debug(QStringLiteral("SELECT * FROM person WHERE Nachname = 'Abel' -- %1").arg(k));
    EXPECT_TRUE(QFileInfo::exists("sql.log.2")) << "the log did not roll over twice";
    for (const char* name : {"verko.log", "sql.log", "sql.log.1", "sql.log.2"})
        EXPECT_EQ(Mode(name), 0600) << name;
    EXPECT_FALSE(QFileInfo::exists("neu.log"));
    // The old line is still first: without an append key the file is continued, not emptied.
    // value() gives an empty string for a line that is not there, so a short file fails the check
    // instead of crashing the test.
    EXPECT_EQ(ReadLines("verko.log").value(0), "alt");
    // The root logger is at INFO, yet the DEBUG event arrives here: only the level of OPF, the
    // logger that was called, decides, and the event then goes to the appenders of OPF and of the
    // root.
    EXPECT_EQ(ReadLines("verko.log").value(1), "DEBUG - SELECT * FROM person WHERE Nachname = 'Abel' -- 0")
        << "the root logger's file lost its appender";
}

// The log files a new configuration creates are private from their first byte.
TEST_F(LogTest, ANewLogFileIsCreatedPrivate) {
    Write("log4d.props", "log4d.rootLogger=INFO,Datei\n"
                         "log4d.appender.Datei=TLogFileAppender\n"
                         "log4d.appender.Datei.fileName=protokoll/verko.log\n"
                         "log4d.appender.Datei.layout=TLogSimpleLayout\n");
    // The test makes the folder itself, since only the creation of the file is examined here.
    ASSERT_TRUE(QDir().mkdir("protokoll"));
    ::umask(022);
    ASSERT_TRUE(ConfigureLogging());
    // Checked before the first logging call: the file already exists once ConfigureLogging
    // returns, otherwise Mode would give -1.
    EXPECT_EQ(Mode("protokoll/verko.log"), 0600);
    TLogger::Get("Main").Info("erste Zeile");
    EXPECT_EQ(ReadLines("protokoll/verko.log"), QStringList{"INFO - erste Zeile"});
}

// A log that cannot be written never stops the program: in a child process (its logging and its limits are its
// own) each logging call returns, the one message tells of the failure, and logging goes on.
TEST_F(LogTest, ALogThatCannotBeWrittenIsReportedOnceAndLoggingGoesOn) {
    // A plain file under the name of the folder, so "ordner/verko.log" cannot be opened.
    Write("ordner", "eine Datei, kein Ordner");
    const QString folder = QDir::currentPath();
    const struct {
        const char* name;
        const char* file;
        rlim_t limit; // a full disk without mounting one: writes past the limit fail with EFBIG
        QString message;
    } cases[] = {
        {"a file-size limit", "verko.log", 4096,
         "Die Protokolldatei \"" + folder +
             "/verko.log\" kann nicht geschrieben werden. Die Datei hat die größte "
             "erlaubte Größe erreicht.\r\nDas Programm arbeitet weiter; was nicht geschrieben werden kann, fehlt im "
             "Protokoll."},
        {"a folder that is a file", "ordner/verko.log", RLIM_INFINITY,
         "Die Protokolldatei \"" + folder +
             "/ordner/verko.log\" kann nicht geschrieben werden. Der Ordner der Datei "
             "ist nicht vorhanden.\r\nDas Programm arbeitet weiter; was nicht geschrieben werden kann, fehlt im "
             "Protokoll."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed for each case, so that the line counts and last lines below come
        // from this case alone.
        QFile::remove("verko.log");
        // The file name is the last key, so that the name from the case can simply be appended to
        // the text.
        Write("log4d.props", QByteArray("log4d.rootLogger=INFO,Datei,Zweite\n"
                                        "log4d.appender.Datei=TLogFileAppender\n"
                                        "log4d.appender.Datei.layout=TLogSimpleLayout\n"
                                        "log4d.appender.Zweite=TLogFileAppender\n"
                                        "log4d.appender.Zweite.fileName=zweite.log\n"
                                        "log4d.appender.Zweite.layout=TLogSimpleLayout\n"
                                        "log4d.appender.Datei.fileName=") +
                                 c.file + "\n");
        QFile::remove("zweite.log");
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            QStringList messages;
            // Set before ConfigureLogging, because a file that cannot be opened may already fail
            // there. The handler holds a reference to messages, which lives until the child ends.
            SetLogFailureHandler([&messages](const QString& text) { messages << text; });
            int status = 0;
            // Writing past the limit raises SIGXFSZ, which by default ends the process. Once it is
            // ignored, the write returns an error and the logging code has to deal with it.
            try {
                ::signal(SIGXFSZ, SIG_IGN);
                if (c.limit != RLIM_INFINITY) {
                    // Only the soft limit: raised again below, as a disk that gets room again.
                    rlimit limit{};
                    ::getrlimit(RLIMIT_FSIZE, &limit);
                    // The hard limit stays as it is, since a process without privileges may raise
                    // the soft limit only up to the hard one.
                    limit.rlim_cur = c.limit;
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                }
                ConfigureLogging();
                const TLogger main = TLogger::Get("Main");
                // About 70 bytes a line and 14,000 in all, so the limit of 4096 is reached after
                // some 57 lines and many more writes fail after the first. Still only one message
                // may come.
                for (int k = 0; k < 200; ++k)
                    main.Info(QStringLiteral("Schüler %1 gespeichert, eine lange Zeile wie das SQL-Protokoll").arg(k));
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = limit.rlim_max;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                main.Info("danach");
            } catch (...) {
                status = 5; // a logging call threw
            }
            // The separator makes a second message visible: the parent compares the whole text
            // with the single expected message.
            const QByteArray report = messages.join(QStringLiteral("\n--\n")).toUtf8();
            // The child leaves through _exit, so it neither runs the remaining tests nor calls
            // destructors that would remove the temporary folder the parent still uses.
            if (::write(pipe[1], report.constData(), size_t(report.size())) != ssize_t(report.size()))
                status = 6;
            ::_exit(status);
        }
        ::close(pipe[1]);
        QByteArray report;
        char buffer[4096];
        // Ends when the child has exited: the parent closed its own writing end, so no writer is
        // left and read returns 0. Reading comes before waitpid, as a child blocked on a full pipe
        // would never exit.
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, n);
        ::close(pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // False if a signal ended the child, as SIGXFSZ would; the exit status has a meaning only
        // after this check.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a logging call threw";
        EXPECT_EQ(QString::fromUtf8(report), c.message) << "shown once, in German";
        // The other appender of each event got it; under the limit both files (each cut at the limit) get the
        // line logged once it was raised.
        const QStringList second = ReadLines("zweite.log");
        // Without a limit the second file is complete: 200 lines from the loop and "danach". With
        // the limit it is cut as well, so only its last line is checked.
        if (c.limit == RLIM_INFINITY) {
            EXPECT_EQ(second.size(), 201);
        } else {
            // endsWith, because the write at the limit may have left half a line without a line
            // break, and "danach" then continues that line.
            EXPECT_TRUE(ReadLines("verko.log").value(ReadLines("verko.log").size() - 1).endsWith("INFO - danach"));
        }
        EXPECT_TRUE(second.value(second.size() - 1).endsWith("INFO - danach"));
    }
}

TEST(LogTranslation, KeysClassesAndPatterns) {
    // The input mixes what has a counterpart in log4cxx with what has none: the null appender, the
    // error handler, the unknown class of Odd and %e in the pattern.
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
    // Lines keep the order of the input. Null disappears from the root logger's list along with
    // its own keys, Odd and errorHandler leave nothing, and each remaining appender gets an
    // Encoding line right after its class. A %d without a format receives an explicit one, and "%c
    // %e- " becomes "%c - ".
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
    // The letters differ between the two worlds: hh becomes HH, nn becomes mm, zzz becomes SSS,
    // and mm is the month (MM) or the minutes (mm) depending on its neighbours. Quoted text
    // changes from double to single quotes. Fields other than %d, such as %5.10c or %%, pass
    // unchanged.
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
        // Class, the added Encoding and the pattern, so the translated pattern is lines[2].
        ASSERT_EQ(lines.size(), 3) << c.log4d;
        EXPECT_EQ(lines[2], QString("log4j.appender.A.layout.ConversionPattern=") + c.log4cxx) << c.log4d;
    }
}

} // namespace
