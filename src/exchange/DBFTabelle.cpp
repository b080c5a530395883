#include "exchange/DBFTabelle.h"

#include "base/CodePage.h"
#include "base/Exception.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <shapefil.h>

#include <algorithm>
#include <cstdio>

namespace {

// shapelib builds the file name itself from the base name with ".dbf", then ".DBF", and looks for a ".cpg"
// beside it. These hooks open exactly the file the caller named, so that a table whose extension is written in
// another letter case is the one opened, and never touch other files.
thread_local QByteArray tExakterPfad;
thread_local bool tFehler = false;

SAFile ExaktOeffnen(const char* name, const char* access) {
    const QByteArray n(name);
    if (!n.toLower().endsWith(".dbf"))
        return nullptr;
    return reinterpret_cast<SAFile>(std::fopen(tExakterPfad.constData(), access));
}

// The library writes through stdio and never looks at the close: a full disk shows only there.
int SchliessenGeprueft(SAFile datei) {
    const int ergebnis = std::fclose(reinterpret_cast<FILE*>(datei));
    if (ergebnis != 0)
        tFehler = true;
    return ergebnis;
}

void FehlerMerken(const char*) {
    tFehler = true;
}

// shapelib removes a ".cpg" of the built name when it creates a table; there is none of ours to remove.
int NichtsEntfernen(const char*) {
    return 0;
}

double AtofC(const char* text) {
    return QByteArray(text).trimmed().toDouble();
}

SAHooks Hooks(const QString& datei) {
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = ExaktOeffnen;
    hooks.FClose = SchliessenGeprueft;
    hooks.Error = FehlerMerken;
    hooks.Remove = NichtsEntfernen;
    hooks.Atof = AtofC;
    tExakterPfad = QFile::encodeName(datei);
    return hooks;
}

QString Dekodieren(const QByteArray& bytes, TDBFZeichensatz zeichensatz) {
    return zeichensatz == TDBFZeichensatz::CP850 ? FromCp850(bytes) : FromCp1252(bytes);
}

QByteArray Kodieren(const QString& text, TDBFZeichensatz zeichensatz) {
    return zeichensatz == TDBFZeichensatz::CP850 ? ToCp850(text) : ToCp1252(text);
}

// The raw bytes of a field as they stand in the record.
QByteArray RohWert(DBFHandle handle, int datensatz, int feld) {
    const char* tupel = DBFReadTuple(handle, datensatz);
    if (!tupel)
        return {};
    return QByteArray(tupel + handle->panFieldOffset[feld], handle->panFieldSize[feld]);
}

DBFHandle H(void* handle) {
    return static_cast<DBFHandle>(handle);
}

// shapelib stamps a fixed date of its own into the header; a table we write carries the day of the change.
void HeuteAlsAenderung(DBFHandle handle) {
    const QDate heute = QDate::currentDate();
    DBFSetLastModifiedDate(handle, heute.year() - 1900, heute.month(), heute.day());
}

// Whether the header describes the file: a header of 32 bytes, one descriptor of 32 bytes per field and the
// terminator; a record of the deletion flag and the fields' widths. A table that breaks one of these (a broken or
// foreign file) would give every field from the wrong bytes.
bool KopfPasst(DBFHandle handle) {
    qint64 breiten = 1;
    for (int i = 0; i < handle->nFields; ++i)
        breiten += handle->panFieldSize[i];
    return handle->nFields > 0 && handle->nHeaderLength == 32 + 32 * handle->nFields + 1 &&
           handle->nRecordLength == breiten;
}

// The whole records the file holds after its header, and whether the header's count says the same (an end mark
// or a part of a record after the last whole one is no record). A count that falls short would leave the last
// records unread without a word, one too large reads bytes that are not there.
bool AnzahlPasst(DBFHandle handle, qint64 dateigroesse, qint64& saetze) {
    saetze = std::max<qint64>(0, dateigroesse - handle->nHeaderLength) / handle->nRecordLength;
    return saetze == handle->nRecords;
}

} // namespace

TDBFTabelle::TDBFTabelle(void* handle, QString datei, bool schreiben, TDBFZeichensatz zeichensatz)
    : FHandle(handle), FDatei(std::move(datei)), FSchreiben(schreiben), FZeichensatz(zeichensatz) {
    const int anzahl = DBFGetFieldCount(H(FHandle));
    for (int i = 0; i < anzahl; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int breite = 0;
        int dezimalen = 0;
        DBFGetFieldInfo(H(FHandle), i, name, &breite, &dezimalen);
        FFelder.append({QString::fromLatin1(name), DBFGetNativeFieldType(H(FHandle), i), breite, dezimalen});
    }
}

TDBFTabelle::~TDBFTabelle() {
    if (H(FHandle))
        DBFClose(H(FHandle));
}

std::unique_ptr<TDBFTabelle> TDBFTabelle::Oeffnen(const QString& datei, bool schreiben, TDBFZeichensatz zeichensatz) {
    SAHooks hooks = Hooks(datei);
    tFehler = false;
    DBFHandle handle = QFile::exists(datei) ? DBFOpenLL("x.dbf", schreiben ? "rb+" : "rb", &hooks) : nullptr;
    if (handle && !KopfPasst(handle)) {
        DBFClose(handle);
        handle = nullptr;
    }
    if (!handle)
        throw Exception(QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden.").arg(datei));
    qint64 saetze = 0;
    if (!AnzahlPasst(handle, QFileInfo(datei).size(), saetze)) {
        const int kopf = handle->nRecords;
        DBFClose(handle);
        throw Exception(QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden. Ihr Kopf zählt %2 Datensätze, die "
                                       "Datei enthält %3.")
                            .arg(datei)
                            .arg(kopf)
                            .arg(saetze));
    }
    if (schreiben)
        HeuteAlsAenderung(handle);
    return std::unique_ptr<TDBFTabelle>(new TDBFTabelle(handle, datei, schreiben, zeichensatz));
}

void TDBFTabelle::Erzeugen(const QString& datei, const QList<TDBFFeld>& felder) {
    const QString fehler = QStringLiteral("Die Tabelle %1 kann nicht angelegt werden.").arg(datei);
    SAHooks hooks = Hooks(datei);
    tFehler = false;
    // Language driver 87: Windows-1252 (ANSI), which the export writes.
    DBFHandle handle = DBFCreateLL("x.dbf", "LDID/87", &hooks);
    if (!handle)
        throw Exception(fehler);
    HeuteAlsAenderung(handle);
    bool ok = true;
    for (const TDBFFeld& feld : felder)
        ok = ok && DBFAddNativeFieldType(handle, feld.Name.toLatin1().constData(), feld.Typ, feld.Breite,
                                         feld.Dezimalen) >= 0;
    DBFClose(handle);
    if (!ok || tFehler)
        throw Exception(fehler);
}

int TDBFTabelle::FeldIndex(const QString& name) const {
    for (int i = 0; i < FFelder.size(); ++i)
        if (FFelder.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TDBFTabelle::DatensatzAnzahl() const {
    return DBFGetRecordCount(H(FHandle));
}

bool TDBFTabelle::IstGeloescht(int datensatz) const {
    return DBFIsRecordDeleted(H(FHandle), datensatz) != 0;
}

QVariant TDBFTabelle::Wert(int datensatz, int feld) const {
    const QByteArray roh = RohWert(H(FHandle), datensatz, feld);
    const QByteArray getrimmt = roh.trimmed();
    if (getrimmt.isEmpty())
        return {};
    switch (FFelder.at(feld).Typ) {
    case 'N':
    case 'F': {
        bool ok = false;
        if (FFelder.at(feld).Typ == 'N' && FFelder.at(feld).Dezimalen == 0 && !getrimmt.contains('.')) {
            const qlonglong zahl = getrimmt.toLongLong(&ok);
            return ok ? QVariant(zahl) : QVariant();
        }
        const double zahl = getrimmt.toDouble(&ok);
        return ok ? QVariant(zahl) : QVariant();
    }
    case 'L': {
        const char c = getrimmt.at(0);
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            return true;
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            return false;
        return {};
    }
    case 'D': {
        const QDate datum = QDate::fromString(QString::fromLatin1(getrimmt), QStringLiteral("yyyyMMdd"));
        return datum.isValid() ? QVariant(datum) : QVariant();
    }
    default:
        return Dekodieren(roh, FZeichensatz).trimmed();
    }
}

QVariant TDBFTabelle::Wert(int datensatz, const QString& feld) const {
    const int index = FeldIndex(feld);
    if (index < 0)
        throw Exception(QStringLiteral("Die Tabelle %1 hat kein Feld %2.").arg(FDatei, feld));
    return Wert(datensatz, index);
}

QString TDBFTabelle::Text(int datensatz, const QString& feld) const {
    const int index = FeldIndex(feld);
    if (index < 0)
        throw Exception(QStringLiteral("Die Tabelle %1 hat kein Feld %2.").arg(FDatei, feld));
    return Dekodieren(RohWert(H(FHandle), datensatz, index), FZeichensatz).trimmed();
}

void TDBFTabelle::Anfuegen() {
    if (!FSchreiben)
        throw Exception(QStringLiteral("Die Tabelle %1 konnte nicht geschrieben werden.").arg(FDatei));
    FAktuell = DatensatzAnzahl();
    // A record of blanks: every field null until it is set.
    tFehler = false;
    if (!DBFWriteAttributeDirectly(H(FHandle), FAktuell, 0, const_cast<char*>("")) || tFehler) {
        FFehler = true;
        throw Exception(QStringLiteral("Die Tabelle %1 konnte nicht geschrieben werden.").arg(FDatei));
    }
}

int TDBFTabelle::PruefeFeld(const QString& feld, const QString& typen) const {
    const int index = FeldIndex(feld);
    if (index < 0)
        throw Exception(QStringLiteral("Die Tabelle %1 hat kein Feld %2.").arg(FDatei, feld));
    if (!typen.contains(QLatin1Char(FFelder.at(index).Typ)))
        throw Exception(QStringLiteral("Das Feld %1 der Tabelle %2 hat nicht den passenden Typ.")
                            .arg(FFelder.at(index).Name, FDatei));
    if (FAktuell < 0)
        throw Exception(QStringLiteral("Die Tabelle %1 konnte nicht geschrieben werden.").arg(FDatei));
    return index;
}

void TDBFTabelle::SchreibeRoh(int feld, const QByteArray& wert) {
    tFehler = false;
    QByteArray puffer = wert;
    if (!DBFWriteAttributeDirectly(H(FHandle), FAktuell, feld, puffer.data()) || tFehler) {
        FFehler = true;
        throw Exception(QStringLiteral("Die Tabelle %1 konnte nicht geschrieben werden.").arg(FDatei));
    }
}

void TDBFTabelle::SetzeText(const QString& feld, const QString& text) {
    const int index = PruefeFeld(feld, QStringLiteral("C"));
    QString bereinigt = text;
    bereinigt.remove(QChar(0));
    // Cut in characters first: every character is one byte of the code page.
    SchreibeRoh(index, Kodieren(bereinigt.left(FFelder.at(index).Breite), FZeichensatz));
}

void TDBFTabelle::SetzeDatum(const QString& feld, TDateTime datum) {
    const int index = PruefeFeld(feld, QStringLiteral("D"));
    SchreibeRoh(index, datum.IsEmpty() ? QByteArray() : datum.ToDate().toString(QStringLiteral("yyyyMMdd")).toLatin1());
}

namespace {
QByteArray Rechtsbuendig(const QByteArray& text, int breite, const TDBFFeld& feld, const QString& datei) {
    if (text.size() > breite)
        throw Exception(QStringLiteral("Der Wert %1 passt nicht in das Feld %2 der Tabelle %3.")
                            .arg(QString::fromLatin1(text), feld.Name, datei));
    return QByteArray(breite - text.size(), ' ') + text;
}
} // namespace

void TDBFTabelle::SetzeZahl(const QString& feld, qint64 zahl) {
    const int index = PruefeFeld(feld, QStringLiteral("NF"));
    const TDBFFeld& f = FFelder.at(index);
    const QByteArray text =
        f.Dezimalen > 0 ? QByteArray::number(double(zahl), 'f', f.Dezimalen) : QByteArray::number(zahl);
    SchreibeRoh(index, Rechtsbuendig(text, f.Breite, f, FDatei));
}

void TDBFTabelle::SetzeDezimal(const QString& feld, double zahl) {
    const int index = PruefeFeld(feld, QStringLiteral("NF"));
    const TDBFFeld& f = FFelder.at(index);
    SchreibeRoh(index, Rechtsbuendig(QByteArray::number(zahl, 'f', f.Dezimalen), f.Breite, f, FDatei));
}

void TDBFTabelle::SetzeLogisch(const QString& feld, bool wert) {
    const int index = PruefeFeld(feld, QStringLiteral("L"));
    SchreibeRoh(index, wert ? QByteArrayLiteral("T") : QByteArrayLiteral("F"));
}

void TDBFTabelle::Schliessen() {
    if (!FHandle)
        return;
    tFehler = false;
    DBFClose(H(FHandle));
    FHandle = nullptr;
    if (tFehler || FFehler)
        throw Exception(QStringLiteral("Die Tabelle %1 konnte nicht geschrieben werden.").arg(FDatei));
}
