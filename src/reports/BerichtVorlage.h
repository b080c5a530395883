#pragma once
// TReportTemplate: a report template of the program's own declarative format (bericht.xsd among the program data;
// the files keep the extension ".fr3"). Loading validates the file against the schema and reads it into the plain
// description below; TReportEngine (BerichtEngine.h) lays it out. A template is data: its datasets are single
// SELECT statements, checked here, and it holds no code.
#include "base/Exception.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <vector>

inline constexpr const char* kBerichtNamespace = "http://www.verko-schulverwaltung.de/Verkobericht";
// The picture of this name (compared with case) gets the school's logo.
inline constexpr const char* kSchulLogoName = "Verko_SchulLogo";

// A template that cannot be loaded or prepared; the message names the template and the cause.
class EReportTemplateError : public Exception {
public:
    using Exception::Exception;
};

struct TBerichtSchrift {
    std::optional<QString> Familie;
    std::optional<double> Groesse;
    std::optional<bool> Fett;
    std::optional<bool> Kursiv;
};

enum class TBerichtObjektArt { Text, Bild, Ankreuz, Linie, Rechteck };
enum class TBerichtAusrichtung { Links, Mitte, Rechts };

// One object of a band; the fields an object kind does not use stay at their defaults. Millimetres.
struct TBerichtObjekt {
    TBerichtObjektArt Art = TBerichtObjektArt::Text;
    QString Name;
    double X = 0, Y = 0, Breite = 0, Hoehe = 0;
    // Text: the text with its [expressions]; check box: the truth expression.
    QString Text;
    TBerichtSchrift Schrift;
    TBerichtAusrichtung Ausrichtung = TBerichtAusrichtung::Links;
    bool Umbruch = false;
    bool Wachsen = false;
    bool Rahmen = false;
    // A single-line text wider than its box shrinks first (else it is only cut at the box's edge).
    bool Schrumpfen = false;
    // Picture: a BLOB field "Datenmenge.Feld" or a file beside the template.
    QString Feld;
    QString Datei;
    bool Seitenverhaeltnis = true;
    // Line: from (X, Y) to (X2, Y2); line and rectangle: the stroke, 0 the thinnest.
    double X2 = 0, Y2 = 0;
    double Staerke = 0;
};

struct TBerichtBand {
    bool Vorhanden = false;
    double Hoehe = 0;
    bool Wachsen = false;
    bool NeueSeite = false;   // master row: a new page before every record but the first
    bool Wiederholen = false; // group header: again on every page the group continues on
    std::vector<TBerichtObjekt> Objekte;
};

struct TBerichtGruppe {
    QString Ausdruck;
    bool NeueSeite = false; // before every group but the first
    TBerichtBand Kopf;
    TBerichtBand Fuss;
};

struct TBerichtDetail {
    QString Daten;
    TBerichtBand Zeile;
};

struct TBerichtDatenmenge {
    QString Name;
    QString Master; // empty: no master
    QString SQL;
};

class TReportTemplate {
public:
    // Loads and validates the file; EReportTemplateError when it is not well-formed, not valid or fails Check, or
    // cannot be read. A file that does not exist gives an empty template (one empty page) unless missingIsError,
    // as the report runs load their templates.
    static TReportTemplate LoadFromFile(const QString& fileName, bool missingIsError = true);
    // The same on bytes; fileName names the template in errors and is the folder of picture files.
    static TReportTemplate LoadFromBytes(const QByteArray& bytes, const QString& fileName);
    // The schema of the program data.
    static QString SchemaFile();

    // The references of the template: every dataset one SELECT, masters and band datasets declared, detail bands
    // on datasets whose master is the master band's. EReportTemplateError otherwise.
    void Check() const;

    const TBerichtDatenmenge* Datenmenge(const QString& name) const; // ignoring case; nullptr when none
    // The error text of this template for that cause.
    QString FehlerText(const QString& grund) const;

    QString FileName;
    QString Name;
    bool A5 = false;
    bool Quer = false;
    double RandLinks = 10, RandOben = 10, RandRechts = 10, RandUnten = 10;
    QString SchriftFamilie;
    double SchriftGroesse = 10;
    bool SchriftFett = false;
    bool SchriftKursiv = false;

    std::vector<TBerichtDatenmenge> Datenmengen;
    TBerichtBand Titel;
    TBerichtBand Seitenkopf;
    QString StammDaten; // empty: no master band
    std::vector<TBerichtGruppe> Gruppen;
    TBerichtBand Stammzeile;
    std::vector<TBerichtDetail> Details;
    TBerichtBand Zusammenfassung;
    TBerichtBand Seitenfuss;
};

// True when the text is exactly one SELECT statement (a trailing ";" allowed), as the statement splitter of the
// database layer reads it: no second statement, no other kind of statement, no SELECT ... INTO.
bool IstEinzelnesSelect(const QString& sql);
