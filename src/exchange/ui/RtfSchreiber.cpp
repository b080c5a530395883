/*
 * Converts a QTextDocument to RTF in two passes over its blocks and fragments. The first pass
 * collects the distinct text colours, the second writes each fragment as a group that refers to
 * its colour by position in that table. RtfText escapes the characters, so the text arrives in the
 * output as ASCII bytes only.
 */
#include "exchange/ui/RtfSchreiber.h"

#include "base/CodePage.h"

#include <QtGui/QColor>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFragment>

namespace {

QByteArray RtfText(const QString& text) {
    QByteArray aus;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            aus += '\\';
            aus += char(u);
        } else if (u == '\t') {
            // The blank ends the control word and is not part of the text; without it a following
            // letter would be read as part of the word.
            aus += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            aus += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            aus += char(u);
        } else if (u < 0x20) {
            continue;
        } else if (IsCp1252Text(QString(c))) {
            // A code page character becomes its byte in hex: ü turns into \'fc.
            aus += "\\'" + ToCp1252(QString(c)).toHex();
        } else {
            // RTF takes a signed 16-bit number here, so U+FFFD is written as -3. The question mark
            // is what a reader without Unicode support shows instead.
            aus += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return aus;
}

} // namespace

QByteArray RtfAusDokument(const QTextDocument& dokument) {
    // The colour table: index 0 is the default colour, then every colour the text uses.
    QList<QRgb> farben;
    for (QTextBlock block = dokument.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.hasProperty(QTextFormat::ForegroundBrush)) {
                const QRgb rgb = f.foreground().color().rgb();
                if (!farben.contains(rgb))
                    farben.append(rgb);
            }
        }
    // The lone semicolon after \colortbl is the empty entry 0, the reader's default colour.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;";
    for (const QRgb rgb : farben)
        rtf += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
               QByteArray::number(qBlue(rgb)) + ';';
    rtf += "}\r\n\\f0\\fs20 ";
    for (QTextBlock block = dokument.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            // Shifted by one because of that entry: the first collected colour, index 0 in the
            // list, is \cf1, and a fragment without its own colour gets \cf0.
            const int farbe = f.hasProperty(QTextFormat::ForegroundBrush)
                                  ? int(farben.indexOf(f.foreground().color().rgb())) + 1
                                  : 0;
            const bool fett = f.fontWeight() >= QFont::Bold;
            // The braces confine colour and bold to this fragment, so nothing has to be switched
            // off afterwards.
            rtf += "{\\cf" + QByteArray::number(farbe) + (fett ? "\\b " : " ") + RtfText(fragment.text()) + '}';
        }
        // Paragraph marks stand only between blocks, so the last one adds no empty paragraph at
        // the end.
        if (block.next().isValid())
            rtf += "\\par\r\n";
    }
    rtf += "}\r\n";
    return rtf;
}
