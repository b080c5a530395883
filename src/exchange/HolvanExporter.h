#pragma once
// THolvanExporter: writes the pupils of one school branch or of one school year into a pupil table of the other
// school program: a dBASE table S_<yyyy>.DBF copied from the template Holvan_Template.DBF beside the program,
// one record per active year record. It is also the base of the lending export (TLehrmittelExporter), which adds
// the CSV target. Access databases are not written on Linux: an Access kind ends with the format message.
#include "exchange/DBFTabelle.h"
#include "exchange/ExportZiel.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

class IUserInteraction;
class TJahrgangsdaten;
class TKontakteListe;
class TPerson;
class TSchueler;
class TSchulgliederung;
class TSchuljahr;
class TVerantwortlicher;
class TZielDatei;

enum TDBArt { daUnbekannt, daDBase, daAccess, daAccess2013, daCSV };

class THolvanExporter {
public:
    THolvanExporter(IUserInteraction& ui, IExportDateiAuswahl& dateiAuswahl, IExportFortschritt& fortschritt);
    virtual ~THolvanExporter();
    THolvanExporter(const THolvanExporter&) = delete;
    THolvanExporter& operator=(const THolvanExporter&) = delete;

    TDBArt DBArt() const { return FDBArt; }
    void SetDBArt(TDBArt value) { FDBArt = value; }
    int ExportierteSchueler = 0;

    // Slot 0: prepares the target; here the copy of the table template beside the chosen file.
    virtual bool ZielVorbereiten(const QString& dateiname, const QString& tabellenname);
    // Slot 1: asks for the target file; empty when cancelled.
    virtual void ZieldateinameErmitteln(const TSchuljahr* schuljahr, QString& dateiname);
    // Slot 2: appends one record for a year record of status jgdsNormal to the open target table.
    virtual void ExportiereJahrgangsdaten(TJahrgangsdaten& jahrgangsdaten);
    // Slot 3: here Exception "Holvan-Export in CSV nicht implementiert".
    virtual void ExportiereJahrgangsdatenCSV(TJahrgangsdaten& jahrgangsdaten);
    // Slot 4: the branch's pupils; the information "Die Daten der Schulgliederung %s wurden nach %s exportiert."
    // on success. Exception when no branch is given.
    virtual void Exportieren(TSchulgliederung* schulgliederung);
    // Slot 5: closes a CSV output; nothing here.
    virtual void CloseCSV();
    // All branches of the year; "Die Daten des Schuljahrs %s wurden nach %s exportiert." on success.
    void Exportieren(TSchuljahr* schuljahr);

    // The run: target opened and prepared, the progress window shown, every branch exported, closed again (also
    // after a failure, which goes on to the caller). False when the target could not be prepared.
    bool FuehreExportDurch(const QString& dateiname, const QList<TSchulgliederung*>& schulgliederungen, int anzahl);
    void ExportiereSchulgliederung(TSchulgliederung& schulgliederung);

    // The copy of the template into the run's work file beside `ziel`, with the question before an existing target
    // is replaced; the run replaces the target only after it succeeded.
    bool KopiereVorlage(const QString& vorlage, const QString& ziel);

    // The folder of the table templates; by default the program's data folder.
    QString VorlagenOrdner() const { return FVorlagenOrdner; }
    void SetVorlagenOrdner(const QString& value) { FVorlagenOrdner = value; }

    // The column values, for the exporters and the tests.
    static QString FremdsprachenText(const TJahrgangsdaten& jahrgangsdaten);
    static QString ReligionText(const TJahrgangsdaten& jahrgangsdaten);
    // The four-digit year of the proposed file name S_<yyyy>: a start year below 100 becomes 2000 + value up to
    // 70, else 1900 + value.
    static int DateinamenJahr(const TSchuljahr* schuljahr);
    // The first guardian of female sex of kind vaMutter, else the last of female sex; the father alike.
    static TVerantwortlicher* Mutter(const TSchueler& schueler);
    static TVerantwortlicher* Vater(const TSchueler& schueler);
    // The number of the first (index 0) or second phone contact in list order; empty when there is none.
    static QString Telefon(const TKontakteListe& kontakte, int index);
    // The table file of an export: the chosen file's folder, the table name and the chosen file's extension in
    // its letter case ("DBF" when it has none), so that a copy meets the file the user chose.
    static QString TabellenDatei(const QString& dateiname, const QString& tabellenname);
    // The file's name up to its first point, without folder.
    static QString TabellenName(const QString& dateiname);

protected:
    // The target table opened by the run; nullptr outside it.
    TDBFTabelle* Tabelle() const { return FTabelle.get(); }
    // Exception "Bitte Access, Access2013 oder DBase als Exportformat wählen." for every kind but dBASE (Access
    // databases cannot be written here).
    void OeffneZiel(const QString& dateiname);
    // The template of that name copied for the table file (into the work file).
    bool VorlageKopieren(const QString& vorlage, const QString& dateiname, const QString& tabellenname);
    // A new empty work file beside `ziel` (a TZielDatei: readable by its owner only, as the data are personal)
    // that takes the run's output; after a successful run it is flushed to disk and replaces `ziel` in one step,
    // after a failure it is wiped, so an existing target stays as it was. Exception "Die Datei %s kann nicht
    // angelegt werden." when it cannot be made.
    QString NeueArbeitsDatei(const QString& ziel);
    void ArbeitsDateiVerwerfen();
    // Exception "Die Datei %s kann nicht überschrieben werden." when the target cannot be replaced.
    void ArbeitsDateiUebernehmen();
    // The year record's pupil as a copy of its own, read fully when it holds only its key or nothing, with the
    // lists the export reads loaded.
    static std::unique_ptr<TSchueler> SchuelerKopie(const TJahrgangsdaten& jahrgangsdaten);

    IUserInteraction& FUI;
    IExportDateiAuswahl& FDateiAuswahl;
    IExportFortschritt& FFortschritt;

private:
    void Melden(bool erfolg, const QString& text, const QString& bezeichnung, const QString& dateiname);

    TDBArt FDBArt = daDBase;
    QString FVorlagenOrdner;
    QString FTabellenDatei;
    std::unique_ptr<TZielDatei> FArbeitsDatei;
    std::unique_ptr<TDBFTabelle> FTabelle;
};
