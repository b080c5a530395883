/*
 * Turns the rows of the report view into the lines of a CSV file. ExportCSV opens the view, writes
 * the line of ExportKopfzeile, then passes the ExportWerte of one row after another to
 * TCSVExportDatei, which encodes them and puts the file in place at Schliessen. There are two
 * layouts: the chosen fields for the free list and the pupil-transport file, and the catalogue's
 * alias columns for the other kinds of report. Values belong to their header names by position
 * alone, so header and rows must come from the same TExportAuswahl and walk the same list in the
 * same order.
 */
#include "reports/ViewExport.h"

#include "base/CodePage.h"
#include "base/DateTime.h"
#include "base/StringList.h"
#include "base/TextCase.h"
#include "base/ZielDatei.h"
#include "model/Filter.h"
#include "model/ModelHelpers.h"
#include "model/TempFieldDefs.h"
#include "reports/ReportDaten.h"
#include "reports/ReportDatenModul.h"

#include <QtCore/QDateTime>
#include <vector>

namespace {

const QString kFilterSpalte = QStringLiteral("Filter");

// The catalogue rows that have a name in the other program's files, in catalogue order.
const std::vector<const TTempFieldDef*>& HolvanSpalten() {
    // Built once, on the first call. The pointers refer to the elements of TempFieldDefs itself,
    // which is why the loop takes them by reference; with a copy they would dangle.
    static const std::vector<const TTempFieldDef*> spalten = [] {
        std::vector<const TTempFieldDef*> result;
        for (const TTempFieldDef& def : TempFieldDefs) {
            if (!def.HolvanAlias.isEmpty())
                result.push_back(&def);
        }
        return result;
    }();
    return spalten;
}

// A field counts as an empty date when it is null, when its date and time are invalid, or when
// TDateTime regards the converted value as empty. A QDateTime is tested with its time part, any
// other type by its date alone.
bool ViewExportLeeresDatum(const QVariant& wert) {
    if (wert.isNull() || !wert.isValid())
        return true;
    if (wert.metaType().id() == QMetaType::QDateTime)
        return !wert.toDateTime().isValid() || TDateTime::FromDateTime(wert.toDateTime()).IsEmpty();
    return TDateTime::FromDate(wert.toDate()).IsEmpty();
}

// A catalogue row without a view column goes to GetFieldData, which knows three names and throws
// for others, so a new row of that sort needs a branch there or the export stops at its first row.
QString HolvanWert(const IReportDaten& daten, const TTempFieldDef& def) {
    if (def.VerkoAlias.isEmpty())
        return GetFieldData(def.HolvanAlias.toString(), daten);
    const QString feld = def.VerkoAlias.toString();
    // An empty date ends here as an empty value, whatever text FieldText would give for it.
    if (def.MyFieldType == ftmyDate && ViewExportLeeresDatum(daten.FieldValue(feld)))
        return QString();
    // The view holds the code number, the file gets its caption. A null field reads as 0 and gets
    // the caption of code 0.
    if (def.HolvanAlias == u"EMPFEHLUNG")
        return EmpfehlungCaption(TEmpfehlung(daten.FieldValue(feld).toInt()));
    return daten.FieldText(feld);
}

// The five columns the pupil-transport file writes in capitals.
bool ViewExportGrossgeschrieben(const QString& feld) {
    static const QStringList felder = {"SchuelerNachname", "SchuelerRufname", "SchuelerStrasse", "SchuelerOrtsname",
                                       "SchuelerOrtsteil"};
    return felder.contains(feld, Qt::CaseInsensitive);
}

// The pupil-transport file goes to the transport authority: it holds only the pupils who travel by school transport.
bool IstFahrschueler(const IReportDaten& daten) {
    const QVariant wert = daten.FieldValue(QStringLiteral("SchuelerFahrschueler"));
    return !wert.isNull() && wert.toInt() != 0;
}

} // namespace

QString CSVExportZeile(const QStringList& werte) {
    return TStringList::JoinDelimited(werte, QLatin1Char(';'));
}

// Also the guard for the filter pointer: ExportFeldWerte dereferences it only after a true result
// here. One clause with a field name is enough.
bool ExportMitFilterSpalte(const TExportAuswahl& auswahl) {
    if (!auswahl.Filter)
        return false;
    for (int i = 0; i < TFilter::Count(); ++i) {
        if (!auswahl.Filter->GetFilterKlausel(i).Feldname().isEmpty())
            return true;
    }
    return false;
}

QStringList ExportKopfzeile(const TExportAuswahl& auswahl) {
    if (auswahl.ReportArt == raFreieListe || auswahl.ReportArt == raWegmatrix) {
        QStringList kopf = auswahl.FeldListe;
        if (ExportMitFilterSpalte(auswahl))
            kopf << kFilterSpalte;
        return kopf;
    }
    QStringList kopf;
    for (const TTempFieldDef* def : HolvanSpalten())
        kopf << def->HolvanAlias.toString();
    return kopf;
}

QStringList ExportFeldWerte(const IReportDaten& daten, const TExportAuswahl& auswahl) {
    const bool wegmatrix = auswahl.ReportArt == raWegmatrix;
    const bool mitOrtsname = auswahl.FeldListe.contains(QStringLiteral("SchuelerOrtsname"), Qt::CaseInsensitive);
    QStringList werte;
    for (const QString& feld : auswahl.FeldListe) {
        // The header keeps an empty name as a column too, so the row needs its empty value;
        // skipping it would shift the values after it to the left.
        if (feld.isEmpty()) {
            werte << QString();
            continue;
        }
        QString wert = daten.FieldText(feld);
        if (wegmatrix && ViewExportGrossgeschrieben(feld)) {
            // An empty district takes the town's name, but only if the town is itself a chosen
            // column. With town "Kiel" and no district, both columns read "KIEL".
            if (wert.isEmpty() && mitOrtsname &&
                feld.compare(QLatin1String("SchuelerOrtsteil"), Qt::CaseInsensitive) == 0)
                wert = daten.FieldText(QStringLiteral("SchuelerOrtsname"));
            wert = AnsiUpperCase(wert);
        }
        werte << wert;
    }
    if (ExportMitFilterSpalte(auswahl))
        werte << auswahl.Filter->Beschreibung();
    return werte;
}

QStringList ExportWerte(const IReportDaten& daten, const TExportAuswahl& auswahl) {
    if (auswahl.ReportArt == raFreieListe || auswahl.ReportArt == raWegmatrix)
        return ExportFeldWerte(daten, auswahl);
    QStringList werte;
    for (const TTempFieldDef* def : HolvanSpalten())
        werte << HolvanWert(daten, *def);
    return werte;
}

QString GetFieldData(const QString& AHolvanAlias, const IReportDaten& daten) {
    if (AHolvanAlias == QLatin1String("STRASSE"))
        return daten.FieldText(QStringLiteral("SchuelerStrasse"));
    if (AHolvanAlias == QLatin1String("STRASSE2"))
        return daten.FieldText(QStringLiteral("SchuelerStrasse2"));
    if (AHolvanAlias == QLatin1String("KL_LEHRER")) {
        const QString lehrer1 = daten.FieldText(QStringLiteral("Lehrernachname1"));
        const QString lehrer2 = daten.FieldText(QStringLiteral("Lehrernachname2"));
        if (!lehrer1.isEmpty() && !lehrer2.isEmpty())
            return lehrer1 + QStringLiteral(", ") + lehrer2;
        // With one surname there is no separator: "Meier" and "" give "Meier", as do "" and
        // "Meier"; two empty ones give an empty value.
        return lehrer1.isEmpty() ? lehrer2 : lehrer1;
    }
    throw Exception(QStringLiteral("Feldinhalt für '%1' ist nicht definiert").arg(AHolvanAlias));
}

TCSVExportDatei::TCSVExportDatei(const QString& fileName, bool unicode) : FName(fileName), FUnicode(unicode) {
    try {
        FZiel = std::make_unique<TZielDatei>(fileName);
        // Called inside the try so that a failure to provide the file is reported by the
        // constructor as ECSVExportFehler and not by the first line written.
        FZiel->Datei();
    } catch (const Exception& e) {
        throw ECSVExportFehler(
            QStringLiteral("Die Datei %1 kann nicht erstellt werden. %2").arg(fileName, e.Message()));
    }
    if (FUnicode)
        Schreibe(QByteArrayLiteral("\xEF\xBB\xBF"));
}

void TCSVExportDatei::Zeile(const QStringList& werte) {
    const QString zeile = CSVExportZeile(werte) + QStringLiteral("\r\n");
    Schreibe(FUnicode ? zeile.toUtf8() : ToCp1252(zeile));
}

// Defined here because the header only declares TZielDatei, and unique_ptr needs the complete type
// to delete it.
TCSVExportDatei::~TCSVExportDatei() = default;

void TCSVExportDatei::Schreibe(const QByteArray& bytes) {
    // FZiel is empty once Schliessen has run, so a line written after that raises instead of
    // getting lost.
    if (!FZiel)
        throw ECSVExportFehler(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FName));
    QFile& datei = FZiel->Datei();
    // A short write counts as a failure as well, since the line would be cut off.
    if (datei.write(bytes) != bytes.size())
        throw ECSVExportFehler(
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden. %2").arg(FName, datei.errorString()));
}

void TCSVExportDatei::Schliessen() {
    if (!FZiel)
        return;
    // Taken out of the member before the commit: a second call then returns at once, and after a
    // failed commit the object accepts no more lines.
    std::unique_ptr<TZielDatei> ziel = std::move(FZiel);
    try {
        ziel->Commit();
    } catch (const Exception&) {
        throw ECSVExportFehler(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FName));
    }
}

int TReportDatenModul::ExportCSV(const QString& AFileName, bool cUnicode, const TExportAuswahl& auswahl) {
    // Closes the query on every way out, exceptions included. Declared first, it is destroyed
    // last, after the row reader that uses the query.
    struct TViewSchliessen {
        TSqlQuery& query;
        ~TViewSchliessen() { query.Close(); }
    } schliessen{FqryVerko};
    TFilter& filter = FilterD();
    const QString bedingung = filter.GetFeldConditions(false);
    // Replaces what the filter's Conditions held and stays set after the export. An empty
    // condition becomes an empty list, not a list of one empty string.
    filter.Conditions() = bedingung.isEmpty() ? QStringList() : QStringList{bedingung};
    OpenVerkoSQLView(false, true);

    TCSVExportDatei datei(AFileName, cUnicode);
    datei.Zeile(ExportKopfzeile(auswahl));
    TSqlReportDaten daten(FqryVerko);
    for (daten.First(); !daten.Eof(); daten.Next()) {
        if (auswahl.ReportArt == raWegmatrix && !IstFahrschueler(daten))
            continue;
        datei.Zeile(ExportWerte(daten, auswahl));
    }
    // Reached only when every row was written. An exception before this leaves the target file as
    // it was.
    datei.Schliessen();
    return 1;
}
