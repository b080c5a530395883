/*
 * Reads a CSV file and translates its values into those of the program. Lese makes a working copy
 * and reads it twice, into FTabelle and FTextGrid. FMappingTabelle holds the chosen CSV column by
 * field number, and FillMapping carries it into FMapping, which the other methods read. CalcFields
 * looks up each raw cell in the field's value map and writes the result into the field's value
 * column, from where GetFeld returns it. Assignments and value maps are kept in a mapping file by
 * ZuordnungSpeichern and ZuordnungLaden.
 */
#include "exchange/CSVImport.h"

#include "base/IniFile.h"
#include "exchange/CSVConst.h"
#include "model/ModelHelpers.h"
#include "model/Schueler.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

// CSVWertAnzeige adds the position in this list to gMaennlich, so the order must follow the
// enumeration.
const QStringList& GeschlechtWerte() {
    static const QStringList werte = {"gMaennlich", "gWeiblich"};
    return werte;
}

// The position is cast straight to TVerantwortlichenArt, so a new entry needs the same place here
// as in the enumeration.
const QStringList& VerantwortlichenArtWerte() {
    static const QStringList werte = {
        "vaMutter",      "vaVater",       "vaGrossmutter", "vaGrossvater", "vaSchwester", "vaBruder",
        "vaTante",       "vaOnkel",       "vaVormund",     "vaJugendamt",  "vaSonstige",  "vaPflegeMutter",
        "vaPflegeVater", "vaStiefMutter", "vaStiefVater",  "vaGastMutter", "vaGastVater"};
    return werte;
}

bool IstAufzaehlungsFeld(int feld) {
    return feld == 2 || feld == 22 || feld == 36 || feld == 33 || feld == 47;
}

// The enumeration identifier in its canonical form, or empty when the text names none.
QString Aufzaehlungswert(int feld, const QString& text) {
    QStringList werte = (feld == 33 || feld == 47) ? VerantwortlichenArtWerte() : GeschlechtWerte();
    // "gUnbestimmt" is accepted when a map names it, although VerkoWerte does not offer it for
    // selection.
    if (feld != 33 && feld != 47)
        werte.append("gUnbestimmt");
    for (const QString& w : werte)
        if (w.compare(text, Qt::CaseInsensitive) == 0)
            return w;
    return {};
}

// The value of a name looked up ignoring case, as the value maps compare their names.
bool SucheWert(const TStringList& map, const QString& name, QString& wert) {
    // The first match wins when names differ only in letter case.
    for (int i = 0; i < map.Count(); ++i)
        if (map.Names(i).compare(name, Qt::CaseInsensitive) == 0) {
            wert = map.ValueFromIndex(i);
            return true;
        }
    return false;
}

const char* const SektionMapping = "Zuordnung_Verko_CSV";
const char* const SektionOptionen = "Optionen";
const char* const SchluesselSameAdress = "Identische Adresse, wenn leer";

} // namespace

// "vaVater" at position 1 yields the caption of that kind. Text in neither list, such as a
// catalogue value, comes back unchanged.
QString CSVWertAnzeige(const QString& verkoWert) {
    if (const int g = GeschlechtWerte().indexOf(verkoWert); g >= 0)
        return GeschlechtCaption(TGeschlecht(gMaennlich + g));
    if (const int a = VerantwortlichenArtWerte().indexOf(verkoWert); a >= 0)
        return VerantwortlichenArtCaption(TVerantwortlichenArt(a));
    return verkoWert;
}

TCSVImport::TCSVImport() : FKatalogWerte(CSVKatalogWerte) {}

TCSVImport::~TCSVImport() = default; // the private folder goes with the working copy

QString TCSVImport::StandardMappingFilename() const {
    // The folder is prepended without a separator, so FKonfigOrdner has to end with one.
    // "klasse.5.csv" gives "klasse.5 Zuordnung.txt", as only the last extension is dropped.
    return FKonfigOrdner + QFileInfo(FFilename).completeBaseName() + QStringLiteral(" Zuordnung.txt");
}

void TCSVImport::Lese(const QString& strFileName) {
    // The folder is created at the first reading and reused by later ones.
    if (!FTempDir) {
        FTempDir = std::make_unique<QTemporaryDir>();
        if (!FTempDir->isValid())
            throw ECSVException(
                QStringLiteral("Der temporäre Ordner kann nicht angelegt werden: %1").arg(FTempDir->errorString()));
    }
    const QString kopie = FTempDir->filePath(QStringLiteral("Kopie ") + QFileInfo(strFileName).fileName());
    if (kopie != FKopie) {
        if (!FKopie.isEmpty())
            QFile::remove(FKopie);
        FTrennzeichen = ErstelleArbeitskopie(strFileName, kopie);
        FKopie = kopie;
    }
    FFilename = strFileName;
    FTabelle = LeseCSVTabelle(FKopie, FTrennzeichen, false);
    FTextGrid = LeseCSVTabelle(FKopie, FTrennzeichen, true);
    FUTF8Import = true;
}

// Leaves out the value columns the import added, so that only the file's own columns are offered
// for assignment.
QStringList TCSVImport::CSVSpalten() const {
    QStringList spalten;
    for (const QString& s : FTextGrid.Spalten)
        if (!CSVBerechneteFelder().contains(s))
            spalten.append(s);
    return spalten;
}

QStringList TCSVImport::UnmappedCSVSpalten() const {
    QStringList spalten;
    for (const QString& s : CSVSpalten())
        if (ZielfeldZuCSVSpalte(s) < 0)
            spalten.append(s);
    return spalten;
}

int TCSVImport::SpaltenIndex(const QString& name) const {
    // Both readings have their columns in the same places; the text reading knows the names of a UTF-16 file.
    if (name.isEmpty())
        return -1;
    return FTextGrid.SpaltenIndex(name);
}

QString TCSVImport::Zelle(int zeile, int spalte) const {
    // The rows are those of the text reading; the table reading of a UTF-16 file splits into other lines.
    if (zeile < 0 || zeile >= RecordCount())
        return {};
    // The text reading has precedence; a cell that is empty there falls back to the table reading.
    if (FUTF8Import) {
        const QString text = FTextGrid.Zelle(zeile, spalte);
        if (!text.isEmpty())
            return text;
    }
    return FTabelle.Zelle(zeile, spalte);
}

void TCSVImport::SetzeZelle(int zeile, int spalte, const QString& text) {
    // Both readings are written because Zelle falls back to FTabelle when the text cell is empty:
    // clearing only FTextGrid would bring the old value back. The column must not be negative,
    // which the callers check first.
    for (TCSVTabelle* t : {&FTabelle, &FTextGrid}) {
        if (zeile < 0 || zeile >= t->Zeilen.size())
            continue;
        QStringList& z = t->Zeilen[zeile];
        // A short row is padded up to the column: writing column 7 into a row of 5 cells makes it
        // 8 long.
        while (z.size() <= spalte)
            z.append(QString());
        z[spalte] = text;
    }
}

QString TCSVImport::GetFeld(int cVerkoFeldID, int cRecordIndex, bool berechnet) const {
    if (cVerkoFeldID < 0 || cVerkoFeldID >= CSVZielfeldAnzahl)
        return {};
    // For field 2 the computed value comes from "SchuelerGeschlecht_", the raw one from whichever
    // CSV column is assigned to the pupil's sex.
    const QString spalte =
        berechnet ? BerechnetesFeld(cVerkoFeldID) : FMapping.Values(CSVZielfelder()[cVerkoFeldID].Name);
    return Zelle(cRecordIndex, SpaltenIndex(spalte));
}

bool TCSVImport::IstAusgewaehlt(int cRecordIndex) const {
    // Any text other than exactly "ja" counts as not selected, including an empty cell.
    return Zelle(cRecordIndex, SpaltenIndex(CSVAuswahlSpalte)) == QStringLiteral("ja");
}

void TCSVImport::SetAusgewaehlt(int cRecordIndex, bool ja) {
    const int spalte = SpaltenIndex(CSVAuswahlSpalte);
    if (spalte >= 0 && cRecordIndex >= 0 && cRecordIndex < RecordCount())
        SetzeZelle(cRecordIndex, spalte, ja ? QStringLiteral("ja") : QStringLiteral("nein"));
}

void TCSVImport::FillMapping() {
    for (int feld = 0; feld < CSVZielfeldAnzahl; ++feld) {
        const QString& name = CSVZielfelder()[feld].Name;
        // Has to be read before SetValues overwrites the assignment, or the loss of a column could
        // not be noticed. A field that merely changes its column keeps its computed values until
        // CalcFields runs.
        const bool hatteSpalte = !FMapping.Values(name).isEmpty();
        FMapping.SetValues(name, FMappingTabelle[feld]);
        // A field that lost its column must not leave stale values for the building to read.
        if (hatteSpalte && FMappingTabelle[feld].isEmpty()) {
            const int spalte = SpaltenIndex(BerechnetesFeld(feld));
            if (spalte >= 0)
                for (int r = 0; r < RecordCount(); ++r)
                    SetzeZelle(r, spalte, QString());
        }
    }
}

int TCSVImport::ZielfeldZuCSVSpalte(const QString& csvSpalte) const {
    int result = -1;
    // The loop does not stop at the first hit, so if several fields use the same column the last
    // entry decides.
    for (int i = 0; i < FMapping.Count(); ++i)
        if (FMapping.ValueFromIndex(i) == csvSpalte)
            result = CSVZielfeldNummer(FMapping.Names(i));
    return result;
}

bool TCSVImport::CSVHatFeld(int id) const {
    return id >= 0 && id < CSVZielfeldAnzahl && !FMapping.Values(CSVZielfelder()[id].Name).isEmpty();
}

namespace {
template <typename F> bool Irgendein(int von, int bis, F hat) {
    // Both bounds are included.
    for (int i = von; i <= bis; ++i)
        if (hat(i))
            return true;
    return false;
}
} // namespace

// Each generated method asks whether at least one field in a number range has a CSV column. The
// ranges rest on the positions in CSVZielfelder and have to move with them.
#define VERKO_CSV_ANY(name, von, bis)                                                                                  \
    bool TCSVImport::name() const {                                                                                    \
        return Irgendein(von, bis, [this](int i) { return CSVHatFeld(i); });                                           \
    }
// For a guardian as such only surname and first name count: with just field 30, a telephone
// number, assigned, CSVHatVerantwortlicher1Kontakt is true but CSVHatVerantwortlicher1 false.
VERKO_CSV_ANY(CSVHatSchuelerAdresse, 10, 15)
VERKO_CSV_ANY(CSVHatSchuelerKontakt, 16, 19)
VERKO_CSV_ANY(CSVHatVerantwortlicher1, 20, 21)
VERKO_CSV_ANY(CSVHatVerantwortlicher1Adresse, 24, 28)
VERKO_CSV_ANY(CSVHatVerantwortlicher1Kontakt, 29, 32)
VERKO_CSV_ANY(CSVHatVerantwortlicher2, 34, 35)
VERKO_CSV_ANY(CSVHatVerantwortlicher2Adresse, 38, 42)
VERKO_CSV_ANY(CSVHatVerantwortlicher2Kontakt, 43, 46)
#undef VERKO_CSV_ANY

bool TCSVImport::CSVSchuelerAdressZuordnungVollstaendig() const {
    // Street, postcode and town are the minimum; district, county and the remaining address field
    // may be missing.
    return CSVHatFeld(10) && CSVHatFeld(11) && CSVHatFeld(12);
}
bool TCSVImport::CSVVerantwortlicher1AdressZuordnungVollstaendig() const {
    return CSVHatFeld(24) && CSVHatFeld(25) && CSVHatFeld(26);
}
bool TCSVImport::CSVVerantwortlicher2AdressZuordnungVollstaendig() const {
    return CSVHatFeld(38) && CSVHatFeld(39) && CSVHatFeld(40);
}

TStringList& TCSVImport::WertZuordnung(int feld) {
    // Both guardians share their maps, and the four languages share one, so a value assigned for
    // field 22 also holds for 36. Fields without a value column throw; CalcFields and
    // WertZuordnungAnpassen rule these out beforehand through BerechnetesFeld.
    switch (feld) {
    case 2:
        return FGeschlechter;
    case 5:
        return FStaaten;
    case 6:
        return FKonfessionen;
    case 22:
    case 36:
        return FVerantwGeschlechter;
    case 33:
    case 47:
        return FVerantwortlichenArten;
    case 48:
    case 49:
    case 50:
    case 51:
        return FSprachen;
    default:
        throw ECSVException(QStringLiteral("ZuordnungsListe nicht gefunden"));
    }
}

void TCSVImport::WertZuordnungenLeeren() {
    for (TStringList* l :
         {&FGeschlechter, &FKonfessionen, &FStaaten, &FVerantwortlichenArten, &FVerantwGeschlechter, &FEmpfehlungen})
        l->Clear();
}

void TCSVImport::WertZuordnungLeeren(int feld) {
    WertZuordnung(feld).Clear();
}

namespace {

void SchreibeSektion(TIniFile& ini, const QString& sektion, const TStringList& liste) {
    // Erasing first keeps entries that are gone from the list from surviving in the file.
    ini.EraseSection(sektion);
    for (int i = 0; i < liste.Count(); ++i) {
        const QString wert = liste.ValueFromIndex(i);
        // Entries without a value are not stored, so a CSV value still unassigned is simply
        // unknown after loading.
        if (wert.isEmpty())
            continue;
        const QString name = liste.Names(i);
        // An empty name cannot serve as a key, so it is stored under the placeholder that
        // CalcFields also uses for empty cells.
        ini.WriteString(sektion, name.isEmpty() ? CSVLeeresFeld : name, wert);
    }
}

} // namespace

void TCSVImport::ZuordnungSpeichern() {
    // Brings the latest choices from FMappingTabelle into FMapping; without it the file would get
    // the previous assignment.
    FillMapping();
    // A loaded or earlier saved mapping keeps its file; the standard name is used only while none
    // is set.
    if (FMappingFilename.isEmpty())
        FMappingFilename = StandardMappingFilename();
    TIniFile ini(FMappingFilename);
    SchreibeSektion(ini, SektionMapping, FMapping);
    SchreibeSektion(ini, "Zuordnung_Geschlecht", FGeschlechter);
    SchreibeSektion(ini, "Zuordnung_Konfession", FKonfessionen);
    SchreibeSektion(ini, "Zuordnung_Staat", FStaaten);
    SchreibeSektion(ini, "Zuordnung_VerantwortlichenArt", FVerantwortlichenArten);
    SchreibeSektion(ini, "Zuordnung_VerantwortlichenGeschlecht", FVerantwGeschlechter);
    SchreibeSektion(ini, "Zuordnung_SchuelerEmpfehlung", FEmpfehlungen);
    SchreibeSektion(ini, "Zuordnung_SchuelerSprachen", FSprachen);
    ini.WriteBool(SektionOptionen, SchluesselSameAdress, FSameAdress);
    try {
        ini.UpdateFile();
    } catch (const EIniFileException& e) {
        // Turns the write error into the import's own exception type and keeps its message.
        throw ECSVException(QStringLiteral("Die Zuordnung kann nicht gespeichert werden:\r\n%1").arg(e.Message()));
    }
}

void TCSVImport::ZuordnungLaden(const QString& fileName) {
    // A missing file leaves the current mapping and its file name untouched.
    if (!QFileInfo::exists(fileName))
        return;
    TIniFile ini(fileName);
    const std::pair<const char*, TStringList*> sektionen[] = {
        {SektionMapping, &FMapping},
        {"Zuordnung_Geschlecht", &FGeschlechter},
        {"Zuordnung_Konfession", &FKonfessionen},
        {"Zuordnung_Staat", &FStaaten},
        {"Zuordnung_VerantwortlichenArt", &FVerantwortlichenArten},
        {"Zuordnung_VerantwortlichenGeschlecht", &FVerantwGeschlechter},
        {"Zuordnung_SchuelerEmpfehlung", &FEmpfehlungen},
        {"Zuordnung_SchuelerSprachen", &FSprachen}};
    for (const auto& [name, liste] : sektionen) {
        // A section the file lacks leaves the list in memory as it was; a present one replaces it
        // completely.
        if (!ini.SectionExists(name))
            continue;
        liste->Clear();
        for (const QString& zeile : ini.ReadSectionValues(name))
            liste->Add(zeile);
    }
    // A field stored under its earlier name takes its present one, unless the file has that too.
    for (int i = 0; i < FMapping.Count(); ++i) {
        const QString name = FMapping.Names(i);
        const QString heute = CSVFeldnameHeute(name);
        if (heute != name && FMapping.IndexOfName(heute) < 0)
            FMapping.Put(i, heute + QLatin1Char('=') + FMapping.ValueFromIndex(i));
    }
    FMappingFilename = fileName;
    FSameAdress = ini.SectionExists(SektionOptionen) && ini.ReadBool(SektionOptionen, SchluesselSameAdress, false);
    // LoadMapping: the grid shows the entries whose names are target fields; others stay in the mapping.
    for (int feld = 0; feld < CSVZielfeldAnzahl; ++feld)
        FMappingTabelle[feld] = FMapping.Values(CSVZielfelder()[feld].Name);
    // FillMapping copies from FMappingTabelle into FMapping, so the table has to be filled from
    // the loaded entries first; otherwise the old choices would overwrite them. CalcFields comes
    // last because it reads the columns from FMapping.
    FillMapping();
    CalcFields();
}

// The emptied assignment is saved at once, so the mapping file loses it too. FillMapping, called
// by the save, also clears the value columns of the fields that lose their column.
void TCSVImport::ZuordnungZuruecksetzen() {
    WertZuordnungenLeeren();
    FMappingTabelle.fill(QString());
    ZuordnungSpeichern();
}

// Drops the mapping in memory only; the file on disk stays. With the file name cleared, the next
// save goes to the standard name of the CSV file then read.
void TCSVImport::ZuordnungVerwerfen() {
    WertZuordnungenLeeren();
    // WertZuordnungenLeeren does not include the language map, so it is emptied separately.
    FSprachen.Clear();
    FMappingTabelle.fill(QString());
    FMapping.Clear();
    FMappingFilename.clear();
    FSameAdress = true;
}

QStringList TCSVImport::CSVWerteDerSpalte(const QString& csvSpalte) const {
    QStringList werte;
    const int spalte = SpaltenIndex(csvSpalte);
    for (int r = 0; r < RecordCount(); ++r) {
        QString text = spalte < 0 ? QString() : Zelle(r, spalte);
        if (text.isEmpty())
            text = CSVLeeresFeld;
        // Compared without letter case, as SucheWert does, so one entry covers all spellings. The
        // cells "m", "", "M", "w" give "m", "LEERES__FELD", "w".
        if (!werte.contains(text, Qt::CaseInsensitive))
            werte.append(text);
    }
    return werte;
}

QStringList TCSVImport::VerkoWerte(int feld) const {
    if (feld == 2 || feld == 22 || feld == 36)
        return GeschlechtWerte();
    if (feld == 33 || feld == 47)
        return VerantwortlichenArtWerte();
    // Countries, confessions and languages come from the catalogue function; without one the
    // choice is empty.
    if (feld == 5 || feld == 6 || (feld >= 48 && feld <= 51))
        return FKatalogWerte ? FKatalogWerte(feld) : QStringList();
    throw ECSVException(QStringLiteral("Aufzählungstyp kann nicht erkannt werden."));
}

void TCSVImport::CalcFields() {
    // Field 22 runs before 36 and 33 before 47, so what the user assigns for the first guardian is
    // already known for the second.
    for (int feld : {2, 6, 5, 33, 47, 22, 36, 48, 49, 50, 51})
        CalcFields(feld);
}

// Returns 1 when the user accepted the edited map and 2 when nothing was changed, be it for lack
// of a value column, a dialog or an assigned CSV column, or because of a cancel.
int TCSVImport::WertZuordnungAnpassen(int feld) {
    if (BerechnetesFeld(feld).isEmpty() || !FDialog)
        return 2;
    const QString csvSpalte = FMapping.Values(CSVZielfelder()[feld].Name);
    if (csvSpalte.isEmpty())
        return 2;
    TStringList& map = WertZuordnung(feld);
    // The dialog edits a copy, so a cancel leaves the real map as it was.
    TStringList bearbeitet = map;
    if (!FDialog->WertZuordnung(feld, csvSpalte, VerkoWerte(feld), CSVWerteDerSpalte(csvSpalte), bearbeitet))
        return 2;
    map = bearbeitet;
    // Catalogue maps reach the file at once; enumeration maps with the next save.
    if (!IstAufzaehlungsFeld(feld))
        ZuordnungSpeichern();
    CalcFields(feld);
    return 1;
}

// Returns 1 if the run reached the last row and wrote at least one value, otherwise 2. A cancelled
// dialog also gives 2, although rows before it may already have been filled.
int TCSVImport::CalcFields(int cID) {
    const QString wertSpalteName = BerechnetesFeld(cID);
    if (wertSpalteName.isEmpty() || FTextGrid.Spalten.isEmpty()) // not value-mapped, or no file read
        return 2;
    const int wertSpalte = SpaltenIndex(wertSpalteName);
    if (wertSpalte < 0)
        throw ECSVException(QStringLiteral("Zuordnungsspalte %1 existiert nicht").arg(wertSpalteName));
    TStringList& map = WertZuordnung(cID);
    const QString csvSpalte = FMapping.Values(CSVZielfelder()[cID].Name);
    if (csvSpalte.isEmpty())
        return 2;
    // A column the table lacks (a mapping made for another file) is read as no column.
    const int spalte = SpaltenIndex(csvSpalte);
    if (spalte < 0)
        return 2;
    const bool aufzaehlung = IstAufzaehlungsFeld(cID);
    // With an entry "w=gweiblich" the cell "w" yields "gWeiblich". An enumeration name that is not
    // recognised turns into an empty value and counts as not found.
    auto suche = [&](const QString& csvWert, QString& wert) {
        if (map.IsEmpty() || !SucheWert(map, csvWert, wert))
            return false;
        if (aufzaehlung)
            wert = Aufzaehlungswert(cID, wert);
        return !wert.isEmpty();
    };
    int result = 2;
    for (int r = 0; r < RecordCount(); ++r) {
        QString csvWert = Zelle(r, spalte);
        if (csvWert.isEmpty())
            csvWert = CSVLeeresFeld;
        QString wert;
        bool gefunden = suche(csvWert, wert);
        if (!gefunden) {
            // Without a dialog an unknown value skips its row and the run goes on with the next.
            if (!FDialog)
                continue;
            TStringList bearbeitet = map;
            if (!FDialog->WertZuordnung(cID, csvSpalte, VerkoWerte(cID), CSVWerteDerSpalte(csvSpalte), bearbeitet))
                return 2;
            map = bearbeitet;
            // Saved after each accepted dialog, so earlier answers survive when the user cancels a
            // later one.
            ZuordnungSpeichern();
            // Looked up again in the new map. If the value is still unassigned, the row is passed
            // over, and the next row with an unknown value opens the dialog again.
            gefunden = suche(csvWert, wert);
        }
        if (gefunden) {
            SetzeZelle(r, wertSpalte, wert);
            result = 1;
        }
    }
    return result;
}

void TCSVImport::PruefePflichtfelder() const {
    // The messages are collected over all fields, so that the user sees every missing mandatory
    // field at once.
    QString fehler;
    for (int feld = 0; feld < CSVZielfeldAnzahl; ++feld)
        if (CSVZielfelder()[feld].IstPflichtfeld && !CSVHatFeld(feld))
            fehler +=
                QStringLiteral("Pflichtfeld %1 ist keinem CSV-Feld zugeordnet\r\n").arg(CSVZielfelder()[feld].Name);
    if (!fehler.isEmpty())
        throw ECSVException(fehler);
}

// An address with no assigned field passes; one begun but lacking street, postcode or town is
// refused. Assigning only field 13, the pupil's district, therefore throws. The checks run pupil,
// first guardian, second guardian, and the first incomplete address ends them.
void TCSVImport::PruefeAdresszuordnungen() const {
    const QString rest = QStringLiteral("-Adresszuordnung unvollständig!\r\nEs müssen mindestens Strasse, PLZ und Ort "
                                        "zugeordnet werden.\r\nFalls keine Adresszuzordnung gewünscht, bitte den ");
    if (CSVHatSchuelerAdresse() && !CSVSchuelerAdressZuordnungVollstaendig())
        throw ECSVException("Schüler" + rest + "Schüler-Adressfeldern kein CSV-Feld zuordnen.");
    const QString verantw = QStringLiteral("Verantwortlichen-Adressfeldern kein CSV-Feld zuordnen. In diesem Fall wird "
                                           "die Adresse des Schülers auch dem Verantwortlichen zugeordnet!");
    if (CSVHatVerantwortlicher1Adresse() && !CSVVerantwortlicher1AdressZuordnungVollstaendig())
        throw ECSVException("Verantwortlicher1" + rest + verantw);
    if (CSVHatVerantwortlicher2Adresse() && !CSVVerantwortlicher2AdressZuordnungVollstaendig())
        throw ECSVException("Verantwortlicher2" + rest + verantw);
}
