/*
 * Builds the column lists of the two empty dBASE tables that the exports start from, and writes
 * both tables into a folder. Small helpers turn a name and a width into a field description, two
 * list functions string these together, and ErzeugeDBFVorlagen hands each list to
 * TDBFTabelle::Erzeugen. The exporter addresses columns by name, and TDBFTabelle throws for an
 * unknown name or a type that does not fit, so a column renamed or retyped here needs the same
 * change where it is filled.
 */
#include "exchange/DBFVorlagen.h"

#include <QtCore/QDir>

namespace {
TDBFFeld C(const char* name, int breite) {
    return {QString::fromLatin1(name), 'C', breite, 0};
}
// The width includes the decimal point and a minus sign: 6 with 2 decimals holds at most 999.99,
// 10 with 2 decimals at most 9999999.99.
TDBFFeld N(const char* name, int breite, int dezimalen = 0) {
    return {QString::fromLatin1(name), 'N', breite, dezimalen};
}
TDBFFeld L(const char* name) {
    return {QString::fromLatin1(name), 'L', 1, 0};
}
// dBASE stores a date as the eight digits YYYYMMDD, so the width is fixed.
TDBFFeld D(const char* name) {
    return {QString::fromLatin1(name), 'D', 8, 0};
}
} // namespace

QList<TDBFFeld> HolvanVorlageFelder() {
    QList<TDBFFeld> felder = {
        C("SGL", 2),        C("NAME", 30),      C("VORNAME", 30),    C("KLASSE", 10),     D("GEBOREN"),
        C("GEB_ORT", 30),   C("GESCHLECHT", 1), C("KONFESSION", 30), C("STAAT", 30),      C("STRASSE", 40),
        C("PLZ", 10),       C("ORT", 30),       C("ORTSTEIL", 30),   C("HALTESTELL", 30), C("LANDKREIS", 30),
        C("TELEFON", 25),   C("TELEFON2", 25),  C("KR_KASSE", 30),   C("KL_LEHRER", 30),  N("EINSCH_GS", 4),
        D("AUFN_DATUM"),    C("EMPFEHLUNG", 2), C("VON_SCHULE", 40), C("NACH_SCHUL", 40), D("ABGANG_DAT"),
        C("ABSCHLUSS", 10), C("RELIGION", 20),  C("AUSL_FOERD", 30), C("FREMDSPR", 30),   C("SCHULJAHR", 9),
    };
    // Each pass adds 14 columns: three texts, seven flags and four subjects. After the 30 columns
    // above, SIE_ takes 31 to 44 and ER_ 45 to 58; the 16 below end the table at 74.
    for (const char* praefix : {"SIE_", "ER_"}) {
        const QString p = QString::fromLatin1(praefix);
        // Titles and names carry the parent as a suffix, flags and subjects as a prefix.
        // SIE_KL_VOR already uses up the ten characters a dBASE column name can have.
        const QString s = p == QStringLiteral("SIE_") ? QStringLiteral("_W") : QStringLiteral("_M");
        felder.append({QStringLiteral("TITEL") + s, 'C', 20, 0});
        felder.append({QStringLiteral("NAME") + s, 'C', 30, 0});
        felder.append({QStringLiteral("VORNAME") + s, 'C', 30, 0});
        for (const char* f : {"KL_VOR", "KL_STE", "KL_KON", "SE_MIT", "SE_VOR", "SE_STE", "SE_KON"})
            felder.append({p + QString::fromLatin1(f), 'L', 1, 0});
        for (int i = 1; i <= 4; ++i)
            felder.append({p + QStringLiteral("FACH%1").arg(i), 'C', 10, 0});
    }
    felder += {
        C("INVNR1", 30), N("INVNR2", 10, 2), N("INVNR3", 6, 2), L("T1"),
        C("IDENT", 20),  C("STRASSE2", 40),  C("PLZ2", 10),     C("ORT2", 30),
        L("KLASSENSPR"), L("SCHULSPR"),      L("SCH_STADT"),    L("SCH_KREIS"),
        L("SCH_KLASSK"), L("SCH_GESAMT"),    N("KOMBI", 2),     C("WIED_KLASS", 20),
    };
    return felder;
}

// The loop runs in order, so the number in a name is also the column's position. A number without
// a case of its own, such as 3, becomes a text of width 10.
QList<TDBFFeld> AusleiheVorlageFelder() {
    QList<TDBFFeld> felder;
    for (int n = 1; n <= 54; ++n) {
        const QString name = QStringLiteral("FELD%1").arg(n);
        switch (n) {
        case 7:
        case 10:
        case 12:
        case 36:
        case 42:
        case 49:
        case 53:
        case 54:
            felder.append({name, 'L', 1, 0});
            break;
        case 8:
            felder.append({name, 'N', 2, 0});
            break;
        case 18:
        case 37:
            felder.append({name, 'D', 8, 0});
            break;
        case 45:
            felder.append({name, 'N', 6, 2});
            break;
        case 46:
            felder.append({name, 'N', 10, 2});
            break;
        case 1:
            felder.append({name, 'C', 20, 0});
            break;
        case 2:
            felder.append({name, 'C', 2, 0});
            break;
        case 4:
        case 5:
        case 6:
        case 21:
        case 22:
        case 23:
        case 27:
        case 29:
        case 30:
        case 34:
        case 39:
        case 43:
        case 50:
            felder.append({name, 'C', 30, 0});
            break;
        case 9:
            felder.append({name, 'C', 10, 0});
            break;
        case 15:
        case 28:
        case 35:
            felder.append({name, 'C', 25, 0});
            break;
        case 19:
        case 25:
        case 32:
            felder.append({name, 'C', 40, 0});
            break;
        case 20:
        case 26:
        case 33:
            felder.append({name, 'C', 10, 0});
            break;
        case 24:
        case 31:
        case 41:
            felder.append({name, 'C', 20, 0});
            break;
        default: // the columns that stay empty
            felder.append({name, 'C', 10, 0});
            break;
        }
    }
    return felder;
}

// Erzeugen throws on failure, so the second table is not written when the first one fails.
// THolvanExporter looks for Holvan_Template.DBF under exactly this name.
void ErzeugeDBFVorlagen(const QString& ordner) {
    const QDir dir(ordner);
    TDBFTabelle::Erzeugen(dir.filePath(QStringLiteral("Holvan_Template.DBF")), HolvanVorlageFelder());
    TDBFTabelle::Erzeugen(dir.filePath(QStringLiteral("Ausleihe_Template.DBF")), AusleiheVorlageFelder());
}
