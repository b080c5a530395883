#pragma once
// TLehrmittelExporter: the pupils of a school branch or school year for a book-lending program, one record per
// active year record in the numbered columns FELD1 to FELD54: a CSV file (the default) through TCSVWerte, or a
// dBASE table from the template Ausleihe_Template.DBF. The run, the progress and the success messages are those
// of THolvanExporter. Access databases are not written here; such a name counts as an unknown extension.
#include "exchange/CSVWerte.h"
#include "exchange/HolvanExporter.h"

class TLehrmittelExporter : public THolvanExporter {
public:
    TLehrmittelExporter(IUserInteraction& ui, IExportDateiAuswahl& dateiAuswahl, IExportFortschritt& fortschritt);
    ~TLehrmittelExporter() override;

    bool ZielVorbereiten(const QString& dateiname, const QString& tabellenname) override;
    // The school year is not used. The target kind follows the chosen filter, or under "Alle Dateien" the
    // extension; an existing chosen file is deleted ("Die Datei %s kann nicht überschrieben werden." and an
    // empty name when that fails).
    void ZieldateinameErmitteln(const TSchuljahr* schuljahr, QString& dateiname) override;
    void ExportiereJahrgangsdaten(TJahrgangsdaten& jahrgangsdaten) override;
    void ExportiereJahrgangsdatenCSV(TJahrgangsdaten& jahrgangsdaten) override;
    // Frees the CSV writer, which closes the file: one exporter serves one export.
    void CloseCSV() override;

    // The kind for an extension (with or without point), compared without regard to case.
    static TDBArt ArtZurEndung(const QString& endung);
    // The father and the mother as the Holvan export finds them; when only one is found, the other is the first
    // guardian of the pupil who is not that one.
    static void Verantwortliche(const TSchueler& schueler, TVerantwortlicher*& v1, TVerantwortlicher*& v2);

    TCSVWerte* Werte() const { return FWerte.get(); }

private:
    // The values of one record, typed, for either target: column number and value.
    struct TSetzer;
    void FuelleDatensatz(TJahrgangsdaten& jahrgangsdaten, TSetzer& setzer);

    std::unique_ptr<TCSVWerte> FWerte;
};
