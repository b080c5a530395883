#pragma once
// xmllint (libxml2-utils) as an oracle of its own for the XML the program writes and validates: it runs as a
// separate program, with its own reading of the schema.
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace verko::test {

struct XmllintResult {
    bool Started = false;
    int ExitCode = -1;
    QString Output; // what xmllint printed on stderr
    // The line number of its first message ("file:12: ..."), 0 when there is none.
    int FirstLine() const {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(":(\\d+): ")).match(Output);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    bool Valid() const { return Started && ExitCode == 0; }
};

inline XmllintResult RunXmllint(const QString& documentFile, const QString& schemaFile) {
    QProcess process;
    QStringList arguments{QStringLiteral("--noout"), QStringLiteral("--nonet")};
    if (!schemaFile.isEmpty())
        arguments << QStringLiteral("--schema") << schemaFile;
    arguments << documentFile;
    process.start(QStringLiteral("xmllint"), arguments);
    XmllintResult result;
    result.Started = process.waitForStarted() && process.waitForFinished(60000);
    result.ExitCode = process.exitCode();
    result.Output = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace verko::test
