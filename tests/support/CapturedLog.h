#pragma once
// The program's log (every logger, error level and above) written to a private file while it lives, as a
// log4d.props would have it; logging is off again afterwards, as at the start of a test program.
#include "base/Log.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {

class CapturedLog {
public:
    CapturedLog() {
        EXPECT_TRUE(FDir.isValid());
        QFile props(FDir.filePath(QStringLiteral("log4d.props")));
        EXPECT_TRUE(props.open(QIODevice::WriteOnly));
        props.write(QStringLiteral("log4d.rootLogger=ERROR,Datei\n"
                                   "log4d.appender.Datei=TLogFileAppender\n"
                                   "log4d.appender.Datei.fileName=%1\n"
                                   "log4d.appender.Datei.layout=TLogPatternLayout\n"
                                   "log4d.appender.Datei.layout.pattern=%p %c - %m%n\n")
                        .arg(FileName())
                        .toUtf8());
        props.close();
        EXPECT_TRUE(ConfigureLogging(props.fileName()));
    }
    ~CapturedLog() { ConfigureLogging(FDir.filePath(QStringLiteral("keine.props"))); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Everything logged so far.
    QString Text() const {
        QFile file(FileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QString FileName() const { return FDir.filePath(QStringLiteral("verko.log")); }
    QTemporaryDir FDir;
};

} // namespace verko::test
