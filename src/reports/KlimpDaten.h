#pragma once
// TKlimpDaten: the selections of the group statistics file KLIMP.TXT and the writing of its group lines. The
// group query rebuilds the temporary table `klimp` on the statistics module's connection, and `klimp_laufbahn` with
// the career records the counts compare with; every count runs per row of `klimp`, for one group and grade
// condition. The review dialog shows the same selections. Nothing here needs a window: the file can be written
// headless.
#include "base/DateTime.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class IStatistikFortschritt;
class TSqlConnection;
class TSqlQuery;
class TStatistikFileWriter;

// One entry of the ZBS, STA and GEB lists.
struct TKlimpEintrag {
    QString Schluessel;
    int Anzahl = 0;
    int Weiblich = 0;
    bool operator==(const TKlimpEintrag&) const = default;
};

// The fixed fields of a group head and of a grade block, from a row of `klimp`.
struct TKlimpZeile {
    int GruppeId = 0;
    int Schulform = 0;
    QString Gruppe;
    int StandortNr = 0;
    bool PaedEinheit = false, Eingangsstufe = false, Integrationsklasse = false, Sprachlernklasse = false;
    int Stufe = 0; // the grade of the block: Abw-Stufe when set, else the group's
    int Anzahl = 0, Evangelisch = 0, Katholisch = 0, Islamisch = 0, Sonstige = 0, Konfessionslos = 0;
};

// The counts of one grade block beyond the row of `klimp`.
struct TKlimpBlock {
    // Pupils attending RE, RK, WN, and none of the six religion-type subjects.
    int RE = 0, RK = 0, WN = 0, KeinReligion = 0;
    std::array<int, 22> WJG{};
    std::array<int, 9> ZJG{};
    std::vector<TKlimpEintrag> ZBS, STA, GEB;
    // Language key and count, ascending by key.
    std::vector<std::pair<int, int>> FSP;
};

// The origin key of a career record (stages 1 and 2): from its status and school-form code; `deutsch` says whether
// the pupil's nationality is German or missing. Empty: no key.
QString KlimpHerkunftAusLaufbahn(int status, std::optional<int> sgl, bool deutsch);
// The origin key from the text of the origin school (stage 4); empty: no key.
QString KlimpHerkunftAusVonSchule(const QString& vonSchule);
// The previous-year pattern of a school-year name: "%" + the two last digits of the year before + "/%".
QString KlimpVorjahresMuster(const QString& schuljahr);
// The name of the year before a school-year name, as the question on a missing previous year gives it: "16/17"
// for a name of fewer than 8 characters, else "2016/2017".
QString KlimpVorjahresName(const QString& schuljahr);

// Writes the group head.
void SchreibeKlimpKopf(TStatistikFileWriter& writer, const TKlimpZeile& zeile);
// Writes one grade block.
void SchreibeKlimpBlock(TStatistikFileWriter& writer, const TKlimpZeile& zeile, const TKlimpBlock& block);

class TKlimpDaten;

// The whole file after Vorbereiten: the header "HDR.KLIMP.<school number>", then the group lines.
void SchreibeKlimpDatei(TKlimpDaten& daten, TStatistikFileWriter& writer, const QString& schulnummer,
                        IStatistikFortschritt* progress = nullptr);

class TKlimpDaten {
public:
    explicit TKlimpDaten(TSqlConnection& connection);
    ~TKlimpDaten();

    // SJ, SJ4 and H of the export; the reporting window from `heute`.
    void Vorbereiten(const QString& sj, const QString& sj4, int h, TDateTime heute = TDateTime::Today());

    // Rebuilds `klimp` and reads its rows ordered by Schulform, Jahrgangsstufe, Gruppe.
    void OeffneGruppen();
    TSqlQuery& qryKlimpMain() { return *FMain; }
    // The fixed fields of the group query's current row.
    TKlimpZeile Zeile() const;

    // Opens every count selection for the group and grade block: `abwStufe` the year records' grade, 0 the
    // group's own grade; a record without grade (NULL or 0) is in the group's grade.
    void OeffneZaehlungen(int gruppeId, int abwStufe);
    // The counts of the opened selections.
    TKlimpBlock Block();

    // The group lines after the header: one per group name, without CR LF after the last; one step of `progress`
    // per row of `klimp`.
    void Schreibe(TStatistikFileWriter& writer, IStatistikFortschritt* progress = nullptr);
    void Close();

    TSqlQuery& qryReligionsunterricht() { return *FReligion; }
    TSqlQuery& qryKeinReligionsunterricht() { return *FKeinReligion; }
    TSqlQuery& qryStaatsangehoerigkeiten() { return *FStaaten; }
    TSqlQuery& qryGeburtsjahrgaenge() { return *FGeburt; }
    // The display labels of the birth-year selection (its key column reads "Jahrgang"); the group query's "Id"
    // is hidden by the table helper.
    static QHash<QString, QString> GeburtsjahrgaengeLabels();
    TSqlQuery& qryFremdsprachen() { return *FFremd; }
    TSqlQuery& qryFremdsprachen1() { return *FFremd1; }
    TSqlQuery& qryHerkuenfte() { return *FHerkunft; }
    TSqlQuery& qryAbgaenger() { return *FAbgaenger; }
    TSqlQuery& qryZugaenger() { return *FZugaenger; }
    TSqlQuery& qryWeitereJahrgangsdaten() { return *FWeitere; }
    TSqlQuery& qryZusaetzlicheJahrgangsdaten() { return *FZusatz; }
    TSqlQuery& qryTestLetztesSchuljahr() { return *FTestVorjahr; }

    // The origin keys of the opened group with their counts, ascending by key, only keys of the origin catalogue.
    std::vector<TKlimpEintrag> Herkuenfte();
    // What names a language enrolment without language key in the review's warning: "Fach \"name\" " when its
    // subject has a name, else "Kurs \"name\" " with its course's name.
    QString SprachkursText(int belegungId);

    const QString& VorjahresMuster() const { return FP; }

private:
    void Oeffne(TSqlQuery& query, const char* sql, const QString& whereClause);
    // Rebuilds the temporary table `klimp_laufbahn`: the career records of the year and the year before.
    void LiesLaufbahn();

    TSqlConnection& FConnection;
    QString FSJ, FSJ4, FP;
    int FH = 1;
    TDateTime FLetzterStichtag, FStichtag;
    int FGruppeId = 0;
    bool FLaufbahnGelesen = false;
    std::unique_ptr<TSqlQuery> FMain, FReligion, FKeinReligion, FStaaten, FGeburt, FFremd, FFremd1, FHerkunft,
        FHerkunftKatalog, FAbgaenger, FZugaenger, FWeitere, FZusatz, FTestVorjahr;
};
