/*
 * SchreibeDbf builds a whole table in memory, header first, then one descriptor per column, then
 * the fixed-width records, and writes it in one go. The column helpers supply its column lists,
 * while rows are maps looked up by column name, so the list alone decides order and width and a
 * row entry without a matching column is dropped silently. The writers check the opening of the
 * file with ASSERT, which leaves just the writer itself: a test that must not go on has to check
 * for the failure.
 */
#pragma once
// Fixture folders of the other program, written at test time: dBASE III tables by a writer of the test's own
// (the bytes of the format written out here, independent of the program's DBF layer) with the columns the import
// reads, and the key file. Values are the field's bytes as they stand in the file (texts in CP850 where a test
// spells them so); a field not given stays blank.
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace verko::test {

// The defaults describe a text column 30 wide. Breite and Dezimalen are stored in one byte each,
// so a width above 255 does not fit.
struct TDbfSpalte {
    QByteArray Name;
    char Typ = 'C';
    int Breite = 30;
    int Dezimalen = 0;
};

using TDbfZeile = QMap<QByteArray, QByteArray>;

// geloescht holds 0-based row numbers. Those rows are still written and counted, just marked as
// deleted.
inline void SchreibeDbf(const QString& datei, const QList<TDbfSpalte>& spalten, const QList<TDbfZeile>& zeilen,
                        const QSet<int>& geloescht = {}) {
    QByteArray b;
    // Starts at 1 for the deletion mark in front of each record: columns of 16 and 8 give a record
    // length of 25.
    int satzlaenge = 1;
    for (const TDbfSpalte& s : spalten)
        satzlaenge += s.Breite;
    // 32 fixed bytes, 32 per column and one end mark: two columns give 97.
    const int kopf = 32 + 32 * int(spalten.size()) + 1;
    // dBASE stores its numbers with the low byte first.
    auto le16 = [&b](int v) {
        b += char(v & 0xFF);
        b += char((v >> 8) & 0xFF);
    };
    // The version byte is followed by three bytes for the date of the last change; being constant,
    // they keep the file the same on each run.
    b += char(0x03);
    b += char(126);
    b += char(12);
    b += char(16);
    const int n = int(zeilen.size());
    // The record count is a 32-bit number, written as low half and high half.
    le16(n & 0xFFFF);
    le16(n >> 16);
    le16(kopf);
    le16(satzlaenge);
    // Fills the fixed part up to 32 bytes: 1 + 3 + 4 + 2 + 2 + 20.
    b += QByteArray(20, '\0');
    for (const TDbfSpalte& s : spalten) {
        // At most ten characters, then zeros up to 11, so the name always ends with a zero. With
        // type, widths and filler the descriptor has 11 + 1 + 4 + 1 + 1 + 14 = 32 bytes.
        QByteArray name = s.Name.left(10);
        name += QByteArray(11 - name.size(), '\0');
        b += name;
        b += s.Typ;
        b += QByteArray(4, '\0');
        b += char(s.Breite);
        b += char(s.Dezimalen);
        b += QByteArray(14, '\0');
    }
    b += char(0x0D);
    for (int i = 0; i < n; ++i) {
        b += geloescht.contains(i) ? '*' : ' ';
        for (const TDbfSpalte& s : spalten) {
            // Cutting to the width keeps a long value from shifting the columns behind it. An
            // absent field yields an empty value and thus blanks.
            QByteArray wert = zeilen.at(i).value(s.Name).left(s.Breite);
            const QByteArray fuellung(s.Breite - wert.size(), ' ');
            // Numbers stand at the right, everything else at the left: "12.50" in a numeric column
            // of 8 gets three blanks in front.
            b += (s.Typ == 'N' || s.Typ == 'F') ? fuellung + wert : wert + fuellung;
        }
    }
    b += char(0x1A);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << datei.toStdString();
    f.write(b);
}

// The eight digits of a D field: 4 March 2005 becomes "20050304".
inline QByteArray DbfDatum(int jahr, int monat, int tag) {
    return QDate(jahr, monat, tag).toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

inline QList<TDbfSpalte> Texte(std::initializer_list<const char*> namen, int breite = 30) {
    QList<TDbfSpalte> s;
    for (const char* n : namen)
        s.append({n, 'C', breite});
    return s;
}
inline QList<TDbfSpalte> Logische(std::initializer_list<const char*> namen) {
    QList<TDbfSpalte> s;
    for (const char* n : namen)
        s.append({n, 'L', 1});
    return s;
}

// PLZ and PLZ2 are ordinary text columns 30 wide, so a test can put an overlong postcode into them
// and it reaches the import uncut.
inline QList<TDbfSpalte> SchuelerSpalten() {
    QList<TDbfSpalte> s = {{"IDENT", 'C', 16},     {"GEBOREN", 'D', 8},    {"EINSCH_GS", 'N', 4},
                           {"AUFN_DATUM", 'D', 8}, {"ABGANG_DAT", 'D', 8}, {"DATAUSSIED", 'D', 8},
                           {"INVNR2", 'N', 8, 2},  {"KOMBI", 'N', 2},      {"SGL", 'C', 2},
                           {"EMPFEHLUNG", 'C', 2}, {"GESCHLECHT", 'C', 1}, {"AUSL_FOERD", 'C', 1}};
    s += Texte({"NAME",      "VORNAME",    "VON_SCHULE", "NACH_SCHUL", "GEB_ORT",   "STAAT",     "KONFESSION",
                "KR_KASSE",  "ABSCHLUSS",  "STRASSE",    "PLZ",        "ORT",       "ORTSTEIL",  "LANDKREIS",
                "LINIE",     "HALTESTELL", "STRASSE2",   "PLZ2",       "ORT2",      "TELEFON",   "TELEFON2",
                "NAME_W",    "VORNAME_W",  "TITEL_W",    "NAME_M",     "VORNAME_M", "TITEL_M",   "INVNR1",
                "FREMDSPR",  "WPK1_FACH",  "WPK2_FACH",  "WPK3_FACH",  "WPK4_FACH", "WPK1_LEHR", "WPK2_LEHR",
                "WPK3_LEHR", "WPK4_LEHR",  "SCHULJAHR",  "KL_LEHRER",  "KLASSE",    "VERS_BEM",  "SIE_FACH1",
                "SIE_FACH2", "SIE_FACH3",  "SIE_FACH4",  "ER_FACH1",   "ER_FACH2",  "ER_FACH3",  "ER_FACH4"});
    s += Logische({"T1",         "KLASSENSPR", "SCHULSPR",   "SCH_STADT",  "SCH_KREIS",  "BEURLAUBT",
                   "NICHT_VERS", "SCH_GESAMT", "SCH_KLASSK", "SIE_KL_VOR", "SIE_KL_STE", "SIE_KL_KON",
                   "SIE_SE_MIT", "SIE_SE_VOR", "SIE_SE_STE", "SIE_SE_KON", "ER_KL_VOR",  "ER_KL_STE",
                   "ER_KL_KON",  "ER_SE_MIT",  "ER_SE_VOR",  "ER_SE_STE",  "ER_SE_KON"});
    return s;
}

// L_AKPLUS is a text column, unlike L_AKMINUS, so it can hold a value with a decimal comma such as
// "1,5".
inline QList<TDbfSpalte> LehrerSpalten() {
    QList<TDbfSpalte> s = {{"GEBOREN", 'D', 8},     {"L_ZUGANG", 'D', 8}, {"ABGANG", 'D', 8},
                           {"L_URLAUB", 'L', 1},    {"L_SCHECK", 'L', 1}, {"L_REGEL", 'N', 5, 1},
                           {"L_MEHR", 'N', 5, 1},   {"L_AKPLUS", 'C', 6}, {"L_AKMINUS", 'N', 5, 1},
                           {"L_ANDERE", 'N', 5, 1}, {"L_HIER", 'N', 5, 1}};
    s += Texte({"LANGNAME",  "VORNAME",   "LEHRER",  "L_GESCH", "L_GEBORT", "L_TELEFON", "L_FAX",
                "L_EMAIL",   "L_STRASSE", "L_PLZ",   "L_ORT",   "L_KONF",   "L_STAAT",   "L_DIENST",
                "L_LEHRAMT", "L_FACH1",   "L_FACH2", "L_FACH3", "L_GRUND",  "L_NACH",    "FACH1",
                "FACH2",     "FACH3",     "FACH4",   "FACH5",   "FACH6",    "FACH7",     "FACH8"});
    for (int i = 1; i <= 8; ++i)
        s.append({QByteArray("STUND") + QByteArray::number(i), 'N', 5, 1});
    return s;
}

inline QList<TDbfSpalte> VoreinSpalten() {
    QList<TDbfSpalte> s = {{"V_SCHULJ", 'C', 9}, {"V_SCHULDOP", 'C', 60}, {"V_PLZ", 'N', 5}};
    s += Texte({"V_SCHULNAM", "V_ORT", "V_STRASSE", "V_SGL1", "V_SGL2", "V_SGL3", "V_SGL4", "V_SGL5", "V_SGL6"});
    return s;
}

inline QList<TDbfSpalte> GeldSpalten() {
    QList<TDbfSpalte> s;
    for (int i = 1; i <= 84; ++i)
        s.append({QByteArray("G") + QByteArray::number(i), 'N', 7, 2});
    return s;
}

// A line of the key file: the table code, the key in columns 6 to 13, the text from column 16 on.
inline QByteArray SchluesselZeile(const QByteArray& code, const QByteArray& schluessel, const QByteArray& text) {
    // leftJustified pads but does not cut: a code over 5 or a key over 8 characters would push the
    // text out of its column.
    QByteArray z = code.leftJustified(5, ' ') + schluessel.leftJustified(8, ' ') + "  " + text;
    return z;
}

inline void SchreibeText(const QString& datei, const QByteArray& inhalt) {
    // Opening for writing empties an existing file, so a test may write the same name again.
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << datei.toStdString();
    f.write(inhalt);
}

} // namespace verko::test
