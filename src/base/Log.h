#pragma once
// Logging through log4cxx. The loggers are "ObjectModel", "OPF", "Main", "VerkoXMLMapper" and "HolvanImport".
// ConfigureLogging reads "log4d.props" in the Windows world's property form (log4d.rootLogger, log4d.logger.<name>,
// log4d.appender.<name> = TLogFileAppender ...) and hands log4cxx the same configuration in its own terms; until
// then, and when the file is missing, every logger is off and nothing is printed.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <string>

namespace log4cxx {
class Logger;
}

class TLogger {
public:
    static TLogger Get(const QString& name);

    QString Name() const;
    // Guard for messages that are expensive to build.
    bool IsDebugEnabled() const;
    bool IsInfoEnabled() const;

    void Debug(const QString& message) const;
    void Info(const QString& message) const;
    void Warn(const QString& message) const;
    void Error(const QString& message) const;
    void Fatal(const QString& message) const;

private:
    explicit TLogger(std::shared_ptr<log4cxx::Logger> logger) : FLogger(std::move(logger)) {}
    std::shared_ptr<log4cxx::Logger> FLogger;
};

// The context of an operation (such as "TSchuelerFrame.Zuruecksetzen") for the messages logged while the object
// lives, on this thread; a pattern shows it with %x, contexts within contexts separated by a blank.
class TLogContext {
public:
    explicit TLogContext(const QString& context);
    ~TLogContext();
    TLogContext(const TLogContext&) = delete;
    TLogContext& operator=(const TLogContext&) = delete;

private:
    std::string FOuter;
};

// Reads the file (a name without folder is looked up in the current working folder) and configures the loggers
// from it, replacing any earlier configuration. A missing or unreadable file switches logging off; the result says
// whether a file was read.
bool ConfigureLogging(const QString& fileName = QStringLiteral("log4d.props"));

// The log4cxx properties ("log4j.*" keys, org.apache.log4j classes) for the text of a log4d property file, as
// "key=value" lines in the order of the file. Appenders that have no counterpart here (TLogNullAppender, unknown
// classes) are left out together with every reference to them.
QStringList TranslateLog4DProperties(const QString& text);

// A log that cannot be written (a full disk, a file-size limit, a folder that cannot hold the file) never stops the
// program: the logging call returns as if written and logging goes on. The first failure's German message goes to
// this handler (the program shows it), once per process; setting a handler starts over. Without a handler the
// failure is dropped. The handler runs on the thread that logged, inside the logging call: it must not log.
void SetLogFailureHandler(std::function<void(const QString&)> handler);

// The log files the file appenders of the property file name (with a rolling appender's numbered copies), as
// absolute paths; each that exists is made the user's alone (0600), whatever an earlier version left. A missing
// property file names none. ConfigureLogging does the same for its file and creates new log files 0600.
QStringList MakeLogFilesPrivate(const QString& fileName = QStringLiteral("log4d.props"));
