#pragma once
// THolvanImporter: takes the data of the other school program (a folder of dBASE III tables: settings, school
// data, teachers and one pupil table S_<yyyy>.DBF per school year, with its key file SCHLUESS.TXT) into the object
// model, and saves everything in one pass at the end; the repair import corrects pupils an earlier run took up.
// One importer serves one run. Objects built during the run belong to the object model's lists (new pupils to the
// application's pupil list); pupils matched from the database belong to the importer until it is freed.
// Tables and files of the folder are found without regard to the letter case of their names.
#include "base/Exception.h"
#include "base/Log.h"
#include "exchange/HolvanImportFortschritt.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IUserInteraction;
class TAktiveJahrgangsdaten;
class TAlleSchuelerListe;
class TAdresse;
class TBezeichnung;
class TFach;
class TGruppe;
class TJahrgangsdaten;
class THolvanTabelle;
class TKontakt;
class TKonfession;
class TLand;
class TLandIso;
class TLehrer;
class TOrt;
class TPerson;
class TSchueler;
class TSchulform;
class TSchulgliederung;
class TVerantwortlicher;
class TtiObject;

class EHolvanImportAbbruch : public Exception {
public:
    using Exception::Exception;
};

using TLogEvent = std::function<void(const QString&)>;

// The mother's or father's columns of a pupil record (prefix "SIE_" or "ER_").
struct THolvanElternRollen {
    QStringList Faecher; // SIE_FACH1 to SIE_FACH4
    bool KlasseVorsitz = false, KlasseStellv = false, Klassenkonferenz = false;
    bool SchuleMitglied = false, SchuleVorsitz = false, SchuleStellv = false, Gesamtkonferenz = false;
};

// One language enrolment of FREMDSPR before its subject is looked up.
struct THolvanFremdsprache {
    QString FachKennzahl;
    int Typ = 0; // TFremdsprachenTyp
    int Art = 0; // TBelegungsArt
};

class THolvanImporter {
public:
    // `oberflaeche` may be null: then there are no windows (the run's messages go to OnInfo and OnWarning only).
    THolvanImporter(IUserInteraction& ui, IHolvanImportOberflaeche* oberflaeche);
    ~THolvanImporter();
    THolvanImporter(const THolvanImporter&) = delete;
    THolvanImporter& operator=(const THolvanImporter&) = delete;

    TLogEvent OnInfo, OnWarning;
    TDataCodePage DataCodePage() const { return FDataCodePage; }
    void SetDataCodePage(TDataCodePage value) { FDataCodePage = value; }

    // The start dialog, then the run with its choices.
    void Importieren();
    // The run. No file list: every S_????.DBF of the folder, in the order the folder lists them.
    void Importieren(const QString& verzeichnis, THolvanImportOptions optionen,
                     std::optional<QStringList> importFiles = std::nullopt);

    int ImportierteLehrer() const { return FImportierteLehrer; }
    int ImportierteSchueler() const { return FImportierteSchueler; }
    int ImportierteKlassen() const { return FImportierteKlassen; }
    int ImportierteSchulgliederungen() const { return FImportierteSchulgliederungen; }

    // The folder the start dialog proposes: ~/Holvwin when it exists or when /opt/Holvwin does not, else the
    // latter; after a run the chosen one, for as long as the program runs.
    static QString VorgeschlagenesVerzeichnis();
    static constexpr quint8 cVorgeschlageneOptionen = 113;
    // The S_????.DBF files of a folder (letter case ignored), in the order the folder lists them.
    static QStringList JahrgangsDateien(const QString& verzeichnis);
    // The file of that name in the folder, letter case ignored; empty when there is none.
    static QString FindeDatei(const QString& verzeichnis, const QString& name);
    static QString FindeOrdner(const QString& verzeichnis, const QString& name);

    // Rules of the tables, reachable without a run.
    // A decimal column as text (null: empty): 0 for empty; the German form; then with "," and "." both taken as
    // the separator; else nullopt (the caller warns and takes 0).
    static std::optional<double> TextAlsZahl(const QString& text);
    // V_SGLn: the leading digits (never the last character) and the trimmed rest.
    static void TeileSchulform(const QString& wert, QString& kennzahl, QString& bezeichnung);
    // The decimal column of lending rate k (1..13) of school form n (1..6): "G" + ((n-1)*14+k).
    static QString GeldSpalte(int n, int k);
    static QString FoerderungText(const QString& auslFoerd);
    // -1 for an unknown code (a logger-only note), else TEmpfehlung.
    static int Empfehlung(const QString& wert);
    static int VersetzungsStatus(const QString& versBem);
    static QList<THolvanFremdsprache> LeseFremdsprachen(const QString& fremdspr);
    // The subject key of a language digit of FREMDSPR ("1" EN ... "8" IT), "S" for any other character.
    static QString SprachKennzahl(QChar c);
    static QString FotoSchluessel(const QString& nachname, const QString& vorname, const QDate& geboren,
                                  int geschlecht);
    static QString StatusName(int status);
    // KorrigiereFremdsprachen's rule over one year record's enrolments; true when anything changed. `findeFach`
    // gives the subject of a key.
    static bool KorrigiereFremdsprachenBelegungen(TJahrgangsdaten& jgd, const QString& fremdspr,
                                                  const std::function<TFach*(const QString&)>& findeFach);
    // The key file's lookups over its lines.
    static QString SchluesselZuText(const QStringList* zeilen, const QString& schluessel, const QString& code);
    static QString TextZuSchluessel(const QStringList* zeilen, const QString& text, const QString& code);

    // SchliesseAlteJahrgaenge: `jgd` may be null (the year then is `jahr`); `speichern` saves each closed record
    // other than `jgd` at once (the repair import), else they are saved with their pupil.
    void SchliesseAlteJahrgaenge(TSchueler& schueler, TAktiveJahrgangsdaten* jgd, int jahr, int status, bool speichern);

private:
    void Info(const QString& text);
    void Warnung(const QString& text);
    void LogNotiz(const QString& text);
    void ZeigeFortschritt(int position, const QString& datei);
    void Pruefe(const QString& text);
    QString UmfangText() const;
    double FeldAlsZahl(const THolvanTabelle& tabelle, const QString& feld);
    std::unique_ptr<THolvanTabelle> OeffneTabelle(const QString& name);

    void LadeVerkoDaten();
    void LeseEinstellungen();
    void LeseSchuldaten();
    void LeseLehrer();
    void LeseLehrerDatensaetze();
    void SpeichereDaten();
    // An object changed during the reading steps joins the saving pass's one run instead of being saved at once.
    void Vormerken(TtiObject& objekt);
    void KorrigiereLehrerKuerzel();
    bool PruefeGueltigkeit(const TtiObject& objekt, const QString& art, const QString& name);

    TFach* FindeFach(const QString& kennzahl);
    TKonfession* FindeKonfession(const QString& text, const TPerson& person);
    TLand* FindeLand(const QString& text);
    TLandIso* FindeLandIso(const QString& text);
    TSchulform* FindeSchulform(const QString& kennzahl, const QString& bezeichnung);
    TLehrer* FindeLehrer(const QString& nachname, const QString& vorname, double geboren, const QString& kuerzel);
    std::unique_ptr<TAdresse> NeueAdresse(const QString& strasse, const QString& plz, const QString& ort,
                                          const QString& ortsteil, const QString& landkreis, const QString& linie,
                                          const QString& haltestelle, bool hauptwohnsitz);
    TOrt* FindeOrt(const QString& plz, const QString& name, const QString& ortsteil, const QString& landkreis);
    static std::unique_ptr<TKontakt> NeuerKontakt(const QString& text, int art);

    // The pupil table.
    void ImportiereDatei(const QString& datei, int bandStart, int bandBreite);
    void LeseSchueler(const QString& datei, int bandStart, int bandBreite);
    void LeseSchuelerDatensatz(const THolvanTabelle& t);
    TSchueler* FindeSchueler(const QString& ident);
    TSchulgliederung* FindeSchulgliederung(const QString& schuljahr, TSchulform* schulform);
    TGruppe* FindeGruppe(const QString& bezeichnung, TSchulgliederung& gliederung, bool anlegen, int stufe,
                         const QString& klassenlehrer);
    TLehrer* FindeKlassenlehrer(const QString& text, TGruppe& gruppe);
    void TrageElternvertretungEin(TVerantwortlicher& v, TGruppe& gruppe, const THolvanElternRollen& rollen,
                                  TSchulgliederung& gliederung);
    void ImportiereBild(TPerson& person);
    void MerkeImportiertenSchueler(TSchueler& schueler);
    void RepariereSchueler(TSchueler& schueler, const THolvanTabelle& t);
    void LeseFremdsprachenBelegungen(const QString& fremdspr, TJahrgangsdaten& jgd, const TSchueler& s);
    void NeuerSchueler(TSchueler& s, const THolvanTabelle& t);
    THolvanElternRollen ElternRollen(const THolvanTabelle& t, const QString& praefix) const;

    IUserInteraction& FUI;
    IHolvanImportOberflaeche* FOberflaeche;
    std::unique_ptr<IHolvanImportFortschritt> FFenster;
    TLogger FLog;
    QString FVerzeichnis;
    THolvanImportOptions FOptions;
    TDataCodePage FDataCodePage = dcpOEM;
    int FImportierteLehrer = 0, FImportierteSchueler = 0, FImportierteKlassen = 0, FImportierteSchulgliederungen = 0;
    bool FSchuldatenGelesen = false;
    int FSchuelerAnzahl = 0;
    int FGelesen = 0;
    // The record being read ("Datensatz 3 der Tabelle S_2017.DBF (Muster, Anna)"), empty between records: a value
    // the database cannot hold refuses the run naming it.
    QString FDatensatz;
    // Pupils taken up in this run in their order, and by ident number (case ignored, upper-cased keys).
    std::vector<TSchueler*> FImportierteListe;
    // What Vormerken collected (not owned; objects of the application's lists).
    std::vector<TtiObject*> FVorgemerkt;
    QMap<QString, TSchueler*> FImportierteSchuelerIndex;
    std::vector<std::unique_ptr<TSchueler>> FGefundeneSchueler; // matched from the database, owned for the run
    QList<QPair<QString, QString>> FLaender;                    // country name, key (from STAAT)
    std::optional<QStringList> FSchluessel;
    bool FLaenderAnlegen = true;
    std::unique_ptr<TAlleSchuelerListe> FAlleSchueler;
    int FMsgAnswer = -1;
    QString FBilderVerzeichnis;
    bool FKrankenkasseIstKK = true;
};
