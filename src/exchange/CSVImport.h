#pragma once
// The CSV import without its window: the CSV file and its working copy, the column mapping and the value maps,
// the mapping file, the cell values and the value columns. The window and the converter drive it; the value
// mapping question goes through ICSVWertZuordnung, which the value mapping dialog implements.
#include "base/StringList.h"
#include "exchange/CSVReader.h"
#include "exchange/CSVSchueler.h"

#include <QtCore/QTemporaryDir>

#include <array>
#include <functional>
#include <memory>

// Asks the user to map the distinct CSV values of one column onto the offered program values.
class TSchueler;
class TVerantwortlicher;

// What the window does after a run of "Import" (bImport) or "Validieren".
enum class TCSVLaufErgebnis {
    ImportFehler,          // "Import" with errors: the error dialog TCSVImport::cImportFehler
    ImportFrage,           // "Import" with skip messages only: the question cImportFrage; Yes: ImportUebernehmen
    Meldungsliste,         // "Validieren" with messages: the message list window
    ValidierungOhneFehler, // "Validieren" without messages: cValidierungOhneFehler, the message list hidden
    ImportOK               // "Import" without messages: the window closes with OK
};

class ICSVWertZuordnung {
public:
    virtual ~ICSVWertZuordnung() = default;
    // `mapping` comes in as the field's map; true (confirmed) hands back the edited map, false (cancelled) leaves
    // the caller's map unchanged.
    virtual bool WertZuordnung(int feld, const QString& csvSpalte, const QStringList& verkoWerte,
                               const QStringList& csvWerte, TStringList& mapping) = 0;
};

enum class TCSVImportOption { cioSameAdress };

// The catalogue designations a catalogue field offers, from the application data.
QStringList CSVKatalogWerte(int feld);
// What the user sees of a program value: an enumeration identifier ("gWeiblich", "vaMutter") by the German name the
// program gives it elsewhere ("weiblich", "Mutter"); a catalogue designation as it is. The maps and mapping files
// keep the identifier.
QString CSVWertAnzeige(const QString& verkoWert);

class TCSVImport {
public:
    TCSVImport();
    ~TCSVImport();
    TCSVImport(const TCSVImport&) = delete;
    TCSVImport& operator=(const TCSVImport&) = delete;

    const QString& Filename() const { return FFilename; }
    const QString& FileKopie() const { return FKopie; }
    const QString& MappingFilename() const { return FMappingFilename; }
    QChar Trennzeichen() const { return FTrennzeichen; }
    bool UTF8Import() const { return FUTF8Import; }
    void SetUTF8Import(bool on) { FUTF8Import = on; }
    bool SameAdress() const { return FSameAdress; }
    void SetSameAdress(bool on) { FSameAdress = on; }
    void SetWertZuordnung(ICSVWertZuordnung* dialog) { FDialog = dialog; }
    // The designations a catalogue field (5, 6, 48 to 51) offers; by default the application data's countries,
    // denominations and the school's foreign-language subjects, in list order.
    void SetKatalogWerte(std::function<QStringList(int feld)> quelle) { FKatalogWerte = std::move(quelle); }
    // Where the default mapping file lies (the local configuration folder, ending with a delimiter).
    void SetKonfigurationsOrdner(const QString& ordner) { FKonfigOrdner = ordner; }

    // Reads the CSV file: the working copy, both readings, the unmapped columns; "UTF8 Import" on again.
    void Lese(const QString& strFileName);
    // The default mapping file of the CSV file read.
    QString StandardMappingFilename() const;

    int RecordCount() const { return static_cast<int>(FTextGrid.Zeilen.size()); }
    // Every column of the working copy in file order: the selection column, the CSV columns, the value columns.
    const QStringList& TabellenSpalten() const { return FTextGrid.Spalten; }
    // A row's text in the named column as the building reads it; empty for a column the table lacks.
    QString ZellText(int zeile, const QString& spalte) const { return Zelle(zeile, SpaltenIndex(spalte)); }
    // The CSV columns of the table in file order, the value columns left out.
    QStringList CSVSpalten() const;
    // The columns not mapped to any field, in file order.
    QStringList UnmappedCSVSpalten() const;
    QString GetFeld(int cVerkoFeldID, int cRecordIndex, bool berechnet = false) const;
    // Whether the row's selection cell says "ja".
    bool IstAusgewaehlt(int cRecordIndex) const;
    void SetAusgewaehlt(int cRecordIndex, bool ja);

    // The mapping table: one CSV column (or empty) per target field.
    QString MappingZelle(int feld) const { return FMappingTabelle.at(feld); }
    void SetMappingZelle(int feld, const QString& csvSpalte) { FMappingTabelle.at(feld) = csvSpalte; }
    void FillMapping();
    const TStringList& Mapping() const { return FMapping; }
    int ZielfeldZuCSVSpalte(const QString& csvSpalte) const;

    bool CSVHatFeld(int cVerkoFeldID) const;
    bool CSVHatSchuelerAdresse() const;
    bool CSVHatSchuelerKontakt() const;
    bool CSVHatVerantwortlicher1() const;
    bool CSVHatVerantwortlicher1Adresse() const;
    bool CSVHatVerantwortlicher1Kontakt() const;
    bool CSVHatVerantwortlicher2() const;
    bool CSVHatVerantwortlicher2Adresse() const;
    bool CSVHatVerantwortlicher2Kontakt() const;
    bool CSVSchuelerAdressZuordnungVollstaendig() const;
    bool CSVVerantwortlicher1AdressZuordnungVollstaendig() const;
    bool CSVVerantwortlicher2AdressZuordnungVollstaendig() const;

    // The value map of a value-mapped field; "ZuordnungsListe nicht gefunden" for any other field.
    TStringList& WertZuordnung(int feld);
    TStringList& CSVEmpfehlungen() { return FEmpfehlungen; }
    void WertZuordnungenLeeren();
    void WertZuordnungLeeren(int feld);

    void ZuordnungLaden(const QString& fileName);
    void ZuordnungSpeichern();
    void ZuordnungZuruecksetzen();
    // Forgets the column mapping, every value map and the mapping file in use, without saving: a further CSV file
    // starts with its own mapping and never writes into the file of the one before.
    void ZuordnungVerwerfen();

    // The distinct texts of a CSV column (ignoring case), an empty cell as "LEERES__FELD".
    QStringList CSVWerteDerSpalte(const QString& csvSpalte) const;
    // The values a value-mapped field offers.
    QStringList VerkoWerte(int feld) const;
    // All value columns, in the order of fields 2, 6, 5, 33, 47, 22, 36, 48 to 51.
    void CalcFields();
    // One value column; 1 when a value was written, 2 otherwise (no column, cancelled, not value-mapped).
    int CalcFields(int cID);
    // The grid's "Wert-Zuordnung [%s] anpassen...": the dialog for the field's whole column, then its value column
    // again; 1 when confirmed, 2 without column or when cancelled.
    int WertZuordnungAnpassen(int feld);

    // The run's checks before building: the required fields, then the three address blocks; ECSVException.
    void PruefePflichtfelder() const;
    void PruefeAdresszuordnungen() const;

    // The run of "Import" and "Validieren": the option for new places, the required fields, all value columns and
    // the building; ECSVException for a check that stops it. The window acts on the result.
    TCSVLaufErgebnis StarteImport(bool bImport, bool neueOrteOhneRueckfrage);
    // The pupils are accepted ("Import" without messages, or Yes to the question): the places the building created
    // are saved through the places list, since the pupils only refer to them.
    void ImportUebernehmen();
    static const QString cImportFehler;
    static const QString cImportFrage;
    static const QString cValidierungOhneFehler;
    // The building part: empties the temporary pupil list and the results, checks the address blocks and builds
    // one pupil per selected row.
    void Generiere();
    TSchueler* ErzeugeSchueler(int cRecordIndex);
    void ErzeugeVerantwortlichen1(int cRecordIndex, TSchueler& cSchueler);
    void ErzeugeVerantwortlichen2(int cRecordIndex, TSchueler& cSchueler);
    void ErzeugeJahrgangsdatensatz(int cRecordIndex, TSchueler& cSchueler);
    const TCSVSchuelerListe& Meldungen() const { return FMeldungen; }
    int FehlerSchuelerCount() const { return static_cast<int>(FFehlerSchueler.size()); }

private:
    void ErzeugeVerantwortlichen(int cRecordIndex, TSchueler& cSchueler, int versatz);
    int SpaltenIndex(const QString& name) const;
    void SetzeZelle(int zeile, int spalte, const QString& text);
    QString Zelle(int zeile, int spalte) const;

    QString FFilename;
    QString FKopie;
    QString FMappingFilename;
    QString FKonfigOrdner;
    QChar FTrennzeichen = ';';
    bool FUTF8Import = true;
    bool FSameAdress = true;
    std::unique_ptr<QTemporaryDir> FTempDir;
    TCSVTabelle FTabelle;  // Windows-1252
    TCSVTabelle FTextGrid; // by byte-order mark
    std::array<QString, 52> FMappingTabelle;
    TStringList FMapping;
    TStringList FGeschlechter, FStaaten, FKonfessionen, FVerantwGeschlechter, FVerantwortlichenArten, FSprachen,
        FEmpfehlungen;
    ICSVWertZuordnung* FDialog = nullptr;
    TCSVSchuelerListe FMeldungen;
    std::vector<std::unique_ptr<TSchueler>> FFehlerSchueler;
    std::function<QStringList(int)> FKatalogWerte;
};
