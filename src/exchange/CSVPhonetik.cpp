/*
 * Turns names into a string of sound digits and uses it, or a plain comparison, to pair CSV values
 * with program values. KoelnerPhonetik reduces a text to lower-case letters, has Code give each
 * letter its digits with regard to its neighbours, and then thins out the digit string. The
 * matchings write their pairs through Setze, so a later call overrides what an earlier one put
 * under the same name and leaves unmatched names as they were.
 */
#include "exchange/CSVPhonetik.h"

namespace {

// The scan stops at the terminating zero before comparing it, so the null QChar that stands for a
// missing neighbour is in no set.
bool IstIn(QChar c, const char16_t* menge) {
    for (; *menge; ++menge)
        if (c == QChar(*menge))
            return true;
    return false;
}

QString Code(QChar c, QChar vor, QChar nach, bool erster) {
    if (IstIn(c, u"aeijouyäöü"))
        return "0";
    if (c == 'h')
        return {};
    if (c == 'b')
        return "1";
    if (IstIn(c, u"fvw"))
        return "3";
    if (IstIn(c, u"gkq"))
        return "4";
    if (c == 'l')
        return "5";
    if (IstIn(c, u"mn"))
        return "6";
    if (c == 'r')
        return "7";
    if (IstIn(c, u"szß"))
        return "8";
    if (c == 'c') {
        if (erster)
            return IstIn(nach, u"ahkloqrux") ? "4" : "8";
        // Tested before the following letter: after s, z or ß the c is 8 even before a, h or k, so
        // "sch" yields 8 and 8.
        if (IstIn(vor, u"szß"))
            return "8";
        return IstIn(nach, u"ahkoqux") ? "4" : "8";
    }
    if (c == 'd' || c == 't')
        return IstIn(nach, u"cszß") ? "8" : "2";
    if (c == 'p')
        return nach == 'h' ? "3" : "1";
    if (c == 'x')
        return IstIn(vor, u"ckq") ? "8" : "48";
    return {};
}

void Setze(TStringList& mapping, const QString& name, const QString& wert) {
    const int i = mapping.IndexOfName(name);
    if (i >= 0)
        mapping.Put(i, name + '=' + wert);
    else
        mapping.Add(name + '=' + wert);
}

} // namespace

QString KoelnerPhonetik(const QString& text) {
    QString buchstaben;
    for (QChar c : text) {
        if (c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32);
        if ((c >= 'a' && c <= 'z') || IstIn(c, u"ßäöü"))
            buchstaben += c;
    }
    QString ziffern;
    for (qsizetype i = 0; i < buchstaben.size(); ++i) {
        const QChar vor = i > 0 ? buchstaben[i - 1] : QChar();
        const QChar nach = i + 1 < buchstaben.size() ? buchstaben[i + 1] : QChar();
        ziffern += Code(buchstaben[i], vor, nach, i == 0);
    }
    if (ziffern.isEmpty())
        return {};
    // The first digit stays even when it is 0, later zeros are dropped: "Müller" gives 605507 and
    // ends as "657".
    QString result(ziffern[0]);
    QChar letzte = ziffern[0];
    for (qsizetype i = 1; i < ziffern.size(); ++i) {
        const QChar z = ziffern[i];
        if (z == letzte || z == '0')
            continue;
        result += z;
        letzte = z;
    }
    return result;
}

void AutomZuordnung(const QStringList& csvWerte, const QStringList& verkoWerte, TStringList& mapping) {
    for (const QString& csv : csvWerte)
        for (const QString& verko : verkoWerte)
            if (verko.compare(csv, Qt::CaseInsensitive) == 0) {
                Setze(mapping, csv, verko);
                break;
            }
}

void PhonetischeZuordnung(const QStringList& csvWerte, const QStringList& verkoWerte, TStringList& mapping) {
    QStringList codes;
    for (const QString& verko : verkoWerte)
        codes.append(KoelnerPhonetik(verko));
    for (const QString& csv : csvWerte) {
        // The codes run parallel to verkoWerte, so the index found here also picks the value.
        const qsizetype i = codes.indexOf(KoelnerPhonetik(csv));
        if (i >= 0)
            Setze(mapping, csv, verkoWerte[i]);
    }
}

void WertAllenZuordnen(const QStringList& csvWerte, const QString& verkoWert, TStringList& mapping) {
    for (const QString& csv : csvWerte)
        Setze(mapping, csv, verkoWert);
}
