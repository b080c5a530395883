/*
 * Decodes a CSV file's bytes, cuts the text into records and cells, and can write it back as a
 * working copy. DekodiereCSV settles encoding and separator first, because SplitZeilen needs the
 * separator to know where a cell, and with it a quoted cell, may start. ErstelleArbeitskopie
 * checks the records, adds the extra columns and encodes the result, while LeseCSVTabelle takes
 * the records apart into a table. SplitZeilen and SplitCSVZeile must keep the same quote rules, or
 * records and cells would be cut differently.
 */
#include "exchange/CSVReader.h"

#include "base/CodePage.h"
#include "exchange/CSVConst.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>

#include <utility>

namespace {

QByteArray LeseDatei(const QString& dateiName) {
    QFile file(dateiName);
    if (!file.open(QIODevice::ReadOnly))
        throw ECSVException(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(dateiName, file.errorString()));
    return file.readAll();
}

// The separator candidates of the first physical line decide the separator when the caller gives none: a header
// cell with a line break is too rare to be worth a second pass.
QChar TrennzeichenDerErstenZeile(const QString& text) {
    qsizetype ende = 0;
    while (ende < text.size() && text.at(ende) != '\r' && text.at(ende) != '\n')
        ++ende;
    return TrennzeichenAusZeile(text.left(ende));
}

// The records of the text: split at CR LF, LF or CR outside quoted cells, so that a quoted cell keeps its line
// breaks. A quote opens a quoted cell only at the cell's start (as SplitCSVZeile reads it); anywhere else it is
// text, so one stray quote cannot swallow the rest of the file. `startZeilen` receives the line (1-based) on which
// each record starts; the result's `OffeneZeile` is the line of a quoted cell never closed, 0 when none.
void SplitZeilen(const QString& text, QChar trennzeichen, TCSVText& result) {
    qsizetype start = 0;
    int zeile = 1;
    int startZeile = 1;
    int quoteZeile = 0;
    bool inQuotes = false;
    bool zellAnfang = true;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == '"') {
            if (inQuotes) {
                if (i + 1 < n && text.at(i + 1) == '"')
                    ++i; // a doubled quote is one quote of the cell
                else
                    inQuotes = false;
            } else if (zellAnfang) {
                inQuotes = true;
                quoteZeile = zeile;
            }
            zellAnfang = false;
            continue;
        }
        if (c != '\r' && c != '\n') {
            if (!inQuotes)
                zellAnfang = c == trennzeichen;
            continue;
        }
        const qsizetype ende = i;
        if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n')
            ++i;
        ++zeile;
        if (inQuotes)
            continue;
        result.Zeilen.append(text.mid(start, ende - start));
        result.StartZeilen.append(startZeile);
        start = i + 1;
        startZeile = zeile;
        zellAnfang = true;
    }
    // After a final line end start equals n and nothing is added; otherwise the unended rest is
    // the last record, also when a quoted cell is still open.
    if (start < n) {
        result.Zeilen.append(text.mid(start));
        result.StartZeilen.append(startZeile);
    }
    result.OffeneZeile = inQuotes ? quoteZeile : 0;
}

// Bytes without a byte-order mark are UTF-8 when they hold a byte above 127 and decode without error; plain ASCII
// and everything else stays Windows-1252.
bool IstUtf8OhneMarke(const QByteArray& bytes) {
    bool hoch = false;
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) {
            hoch = true;
            break;
        }
    if (!hoch)
        return false;
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // following call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The call only returns a lazy result; converting it to QString does the decoding, so hasError
    // may be asked only afterwards.
    const QString text = decoder(bytes);
    return !decoder.hasError() && !text.isEmpty();
}

} // namespace

QChar TrennzeichenAusZeile(const QString& zeile) {
    static const QChar kandidaten[] = {';', ',', ':', '\t'};
    QChar bester = ';';
    qsizetype besteAnzahl = 0;
    for (QChar k : kandidaten) {
        const qsizetype anzahl = zeile.count(k);
        // Strictly greater keeps the earlier candidate on a tie: "a,b:c" has one comma and one
        // colon and gives the comma.
        if (anzahl > besteAnzahl) {
            besteAnzahl = anzahl;
            bester = k;
        }
    }
    return bester;
}

// Goes through the whole decoding, so a UTF-16 file with its mark is judged by its characters and
// not its bytes. A file that cannot be opened gives ";" here, where LeseCSVTabelle and
// ErstelleArbeitskopie throw.
QChar ErkenneTrennzeichen(const QString& dateiName) {
    QFile file(dateiName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return ';';
    const TCSVText text = DekodiereCSV(file.readAll(), true);
    return text.Trennzeichen;
}

TCSVText DekodiereCSV(const QByteArray& bytes, bool nachByteOrderMark, QChar trennzeichen) {
    TCSVText result;
    QString text;
    // The mark's bytes are cut off before decoding, so they do not become part of the first header
    // name. With nachByteOrderMark false the last branch is taken and Kodierung keeps its default
    // Cp1252.
    if (nachByteOrderMark && bytes.startsWith("\xEF\xBB\xBF")) {
        result.Kodierung = TCSVKodierung::Utf8;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (nachByteOrderMark && bytes.startsWith("\xFF\xFE")) {
        result.Kodierung = TCSVKodierung::Utf16LE;
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        text = decoder(bytes.mid(2));
    } else if (nachByteOrderMark && bytes.startsWith("\xFE\xFF")) {
        result.Kodierung = TCSVKodierung::Utf16BE;
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        text = decoder(bytes.mid(2));
    } else if (nachByteOrderMark && IstUtf8OhneMarke(bytes)) {
        result.Kodierung = TCSVKodierung::Utf8;
        text = QString::fromUtf8(bytes);
    } else {
        text = FromCp1252(bytes);
    }
    result.Trennzeichen = trennzeichen.isNull() ? TrennzeichenDerErstenZeile(text) : trennzeichen;
    SplitZeilen(text, result.Trennzeichen, result);
    return result;
}

QByteArray KodiereCSV(const QStringList& zeilen, TCSVKodierung kodierung) {
    QString text;
    for (const QString& z : zeilen)
        text += z + QStringLiteral("\r\n");
    // The encoders write no mark of their own by default, hence the bytes put in front by hand. A
    // file read as UTF-8 without a mark therefore gains one when written back.
    switch (kodierung) {
    case TCSVKodierung::Utf8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TCSVKodierung::Utf16LE: {
        QStringEncoder encoder(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
    }
    case TCSVKodierung::Utf16BE: {
        QStringEncoder encoder(QStringEncoder::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(encoder(text));
    }
    case TCSVKodierung::Cp1252:
        break;
    }
    return ToCp1252(text);
}

// The line "a;b"c;d gives the cells a;bc and d. Since the last cell is appended after the loop, an
// empty line yields one empty cell and a trailing separator an extra empty one.
QStringList SplitCSVZeile(const QString& zeile, QChar trennzeichen) {
    QStringList zellen;
    QString zelle;
    bool inQuotes = false;
    bool zellAnfang = true;
    const qsizetype n = zeile.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = zeile.at(i);
        const bool amAnfang = std::exchange(zellAnfang, false);
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < n && zeile.at(i + 1) == '"') {
                    zelle += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                zelle += c;
            }
        } else if (c == '"' && amAnfang) {
            inQuotes = true;
        } else if (c == trennzeichen) {
            zellen.append(zelle);
            zelle.clear();
            zellAnfang = true;
        } else {
            zelle += c;
        }
    }
    zellen.append(zelle);
    return zellen;
}

void AddCalcFields(QStringList& zeilen, QChar trennzeichen) {
    if (zeilen.isEmpty())
        return;
    if (!zeilen.first().contains(CSVAuswahlSpalte)) {
        zeilen[0] = CSVAuswahlSpalte + trennzeichen + zeilen[0];
        for (qsizetype i = 1; i < zeilen.size(); ++i)
            zeilen[i] = QStringLiteral("ja") + trennzeichen + zeilen[i];
    }
    // Only the header grows here. Data lines stay shorter than it, and TCSVTabelle::Zelle reads
    // the missing cells as empty.
    for (const QString& name : CSVBerechneteFelder())
        if (!zeilen.first().contains(name))
            zeilen[0] += trennzeichen + name;
}

void PruefeZeilenlaengen(TCSVText& text, QChar trennzeichen, const QString& csvDatei) {
    if (text.Zeilen.isEmpty())
        return;
    // With a header of 3 cells, a;b;c;; is cut back to a;b;c, while a;b;c;;d keeps its 5 cells and
    // is refused. Shorter records pass unchanged.
    const qsizetype spalten = SplitCSVZeile(text.Zeilen.first(), trennzeichen).size();
    for (qsizetype i = 1; i < text.Zeilen.size(); ++i) {
        QStringList zellen = SplitCSVZeile(text.Zeilen.at(i), trennzeichen);
        if (zellen.size() <= spalten)
            continue;
        // Empty cells after the last column (a trailing separator) carry nothing and are dropped.
        while (zellen.size() > spalten && zellen.last().isEmpty())
            zellen.removeLast();
        // The count in the message is the one left after dropping empty cells; the line is the
        // record's start in the file, which differs from i + 1 once an earlier quoted cell holds a
        // line break.
        if (zellen.size() > spalten)
            throw ECSVException(QStringLiteral("Die Zeile %1 der CSV-Datei \"%2\" hat %3 Spalten, die Kopfzeile nur "
                                               "%4. Die Datei wurde nicht eingelesen.")
                                    .arg(i < text.StartZeilen.size() ? text.StartZeilen.at(i) : int(i + 1))
                                    .arg(csvDatei)
                                    .arg(zellen.size())
                                    .arg(spalten));
        text.Zeilen[i] = VerbindeCSVZellen(zellen, trennzeichen);
    }
}

QString VerbindeCSVZellen(const QStringList& zellen, QChar trennzeichen) {
    QStringList teile;
    teile.reserve(zellen.size());
    for (const QString& zelle : zellen) {
        if (zelle.contains(QLatin1Char('"')) || zelle.contains(trennzeichen) || zelle.contains(QLatin1Char('\r')) ||
            zelle.contains(QLatin1Char('\n')))
            teile.append(QLatin1Char('"') + QString(zelle).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QLatin1Char('"'));
        else
            teile.append(zelle);
    }
    return teile.join(trennzeichen);
}

QChar ErstelleArbeitskopie(const QString& csvDatei, const QString& kopie) {
    const QByteArray bytes = LeseDatei(csvDatei);
    TCSVText text = DekodiereCSV(bytes, true);
    if (text.Zeilen.isEmpty())
        throw ECSVException(QStringLiteral("Die CSV-Datei \"%1\" enthält keine Zeile.").arg(csvDatei));
    // An open quote makes the rest of the file one single record, so it is refused before cells
    // are counted or anything is written.
    if (text.OffeneZeile > 0)
        throw ECSVException(QStringLiteral("In Zeile %1 der CSV-Datei \"%2\" beginnt ein Feld in Anführungszeichen, "
                                           "das nicht geschlossen wird. Die Datei wurde nicht eingelesen.")
                                .arg(text.OffeneZeile)
                                .arg(csvDatei));
    const QChar trennzeichen = text.Trennzeichen;
    // Must run before AddCalcFields: that call lengthens the header, and a record with too many
    // cells could then fit under the new columns.
    PruefeZeilenlaengen(text, trennzeichen, csvDatei);
    AddCalcFields(text.Zeilen, trennzeichen);
    // QSaveFile writes to a temporary file and commit puts it in place, so a failure before that
    // leaves an existing copy as it was.
    QSaveFile file(kopie);
    if (!file.open(QIODevice::WriteOnly) || file.write(KodiereCSV(text.Zeilen, text.Kodierung)) < 0 || !file.commit())
        throw ECSVException(
            QStringLiteral("Die Arbeitskopie \"%1\" kann nicht geschrieben werden: %2").arg(kopie, file.errorString()));
    return trennzeichen;
}

QString TCSVTabelle::Zelle(int zeile, int spalte) const {
    // An unknown column name gives SpaltenIndex -1, which lands here and reads as empty, as does a
    // cell past the end of a short row.
    if (zeile < 0 || zeile >= Zeilen.size() || spalte < 0)
        return {};
    const QStringList& z = Zeilen.at(zeile);
    return spalte < z.size() ? z.at(spalte) : QString();
}

TCSVTabelle LeseCSVTabelle(const QString& dateiName, QChar trennzeichen, bool nachByteOrderMark) {
    const TCSVText text = DekodiereCSV(LeseDatei(dateiName), nachByteOrderMark, trennzeichen);
    TCSVTabelle tabelle;
    if (text.Zeilen.isEmpty())
        return tabelle;
    tabelle.Spalten = SplitCSVZeile(text.Zeilen.first(), trennzeichen);
    for (qsizetype i = 1; i < text.Zeilen.size(); ++i)
        tabelle.Zeilen.append(SplitCSVZeile(text.Zeilen[i], trennzeichen));
    return tabelle;
}
