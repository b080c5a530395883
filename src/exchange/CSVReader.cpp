#include "exchange/CSVReader.h"

#include "base/CodePage.h"
#include "exchange/CSVConst.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>

namespace {

QByteArray LeseDatei(const QString& dateiName) {
    QFile file(dateiName);
    if (!file.open(QIODevice::ReadOnly))
        throw ECSVException(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(dateiName, file.errorString()));
    return file.readAll();
}

QStringList SplitZeilen(const QString& text) {
    QStringList zeilen;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == '\r' || c == '\n') {
            zeilen.append(text.mid(start, i - start));
            if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        zeilen.append(text.mid(start));
    return zeilen;
}

} // namespace

QChar TrennzeichenAusZeile(const QString& zeile) {
    static const QChar kandidaten[] = {';', ',', ':', '\t'};
    QChar bester = ';';
    qsizetype besteAnzahl = 0;
    for (QChar k : kandidaten) {
        const qsizetype anzahl = zeile.count(k);
        if (anzahl > besteAnzahl) {
            besteAnzahl = anzahl;
            bester = k;
        }
    }
    return bester;
}

QChar ErkenneTrennzeichen(const QString& dateiName) {
    QFile file(dateiName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return ';';
    const TCSVText text = DekodiereCSV(file.readAll(), true);
    return text.Zeilen.isEmpty() ? QChar(';') : TrennzeichenAusZeile(text.Zeilen.first());
}

TCSVText DekodiereCSV(const QByteArray& bytes, bool nachByteOrderMark) {
    TCSVText result;
    QString text;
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
    } else {
        text = FromCp1252(bytes);
    }
    result.Zeilen = SplitZeilen(text);
    return result;
}

QByteArray KodiereCSV(const QStringList& zeilen, TCSVKodierung kodierung) {
    QString text;
    for (const QString& z : zeilen)
        text += z + QStringLiteral("\r\n");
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

QStringList SplitCSVZeile(const QString& zeile, QChar trennzeichen) {
    QStringList zellen;
    QString zelle;
    bool inQuotes = false;
    const qsizetype n = zeile.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = zeile.at(i);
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
        } else if (c == '"') {
            inQuotes = true;
        } else if (c == trennzeichen) {
            zellen.append(zelle);
            zelle.clear();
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
    for (const QString& name : CSVBerechneteFelder())
        if (!zeilen.first().contains(name))
            zeilen[0] += trennzeichen + name;
}

QChar ErstelleArbeitskopie(const QString& csvDatei, const QString& kopie) {
    const QByteArray bytes = LeseDatei(csvDatei);
    TCSVText text = DekodiereCSV(bytes, true);
    if (text.Zeilen.isEmpty())
        throw ECSVException(QStringLiteral("Die CSV-Datei \"%1\" enthält keine Zeile.").arg(csvDatei));
    const QChar trennzeichen = TrennzeichenAusZeile(text.Zeilen.first());
    AddCalcFields(text.Zeilen, trennzeichen);
    QSaveFile file(kopie);
    if (!file.open(QIODevice::WriteOnly) || file.write(KodiereCSV(text.Zeilen, text.Kodierung)) < 0 || !file.commit())
        throw ECSVException(
            QStringLiteral("Die Arbeitskopie \"%1\" kann nicht geschrieben werden: %2").arg(kopie, file.errorString()));
    return trennzeichen;
}

QString TCSVTabelle::Zelle(int zeile, int spalte) const {
    if (zeile < 0 || zeile >= Zeilen.size() || spalte < 0)
        return {};
    const QStringList& z = Zeilen.at(zeile);
    return spalte < z.size() ? z.at(spalte) : QString();
}

TCSVTabelle LeseCSVTabelle(const QString& dateiName, QChar trennzeichen, bool nachByteOrderMark) {
    const TCSVText text = DekodiereCSV(LeseDatei(dateiName), nachByteOrderMark);
    TCSVTabelle tabelle;
    if (text.Zeilen.isEmpty())
        return tabelle;
    tabelle.Spalten = SplitCSVZeile(text.Zeilen.first(), trennzeichen);
    for (qsizetype i = 1; i < text.Zeilen.size(); ++i)
        tabelle.Zeilen.append(SplitCSVZeile(text.Zeilen[i], trennzeichen));
    return tabelle;
}
