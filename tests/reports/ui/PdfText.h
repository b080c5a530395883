#pragma once
// The text and the page count of a PDF file through poppler-utils (pdftotext, pdfinfo).
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

namespace verko::test {

inline QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text laid out as on the page, one line per printed line.
inline QString PdfText(const QString& file) {
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

inline int PdfPages(const QString& file) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(RunTool(QStringLiteral("pdfinfo"), {file}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The document's title as the file's information names it; empty when it has none.
inline QString PdfTitle(const QString& file) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Title:[ \\t]*(.*)$"), QRegularExpression::MultilineOption)
            .match(RunTool(QStringLiteral("pdfinfo"), {file}));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The first needle not found in order, or an empty text when all stand in the text one after the other.
inline QString FehltInFolge(const QString& text, const QStringList& needles) {
    qsizetype from = 0;
    for (const QString& needle : needles) {
        const qsizetype at = text.indexOf(needle, from);
        if (at < 0)
            return needle;
        from = at + needle.size();
    }
    return {};
}

} // namespace verko::test
