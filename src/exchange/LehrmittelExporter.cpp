/*
 * Exports one row per year record for textbook lending, as a CSV file or a dBase table. The chosen
 * file sets the format in DBArt(), ZielVorbereiten creates the target, and then one of the two
 * ExportiereJahrgangsdaten methods takes each record. Both let FuelleDatensatz work out the
 * numbered columns and differ in the TSetzer they pass, which writes at once to the CSV row or
 * collects the writes for the table. The CSV writer FWerte exists from construction until
 * CloseCSV, so CSV records must come before that call.
 */
#include "exchange/LehrmittelExporter.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/BelegungenListe.h"
#include "model/Gruppe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Lehrer.h"
#include "model/Lehrmittelausleihe.h"
#include "model/ObjectHelpers.h"
#include "model/Ort.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"
#include "model/Verantwortlicher.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <functional>

namespace {

// The address still belongs to the person, so the result must not be used longer than the person
// lives.
const TAdresse* ErsteAdresse(const TPerson& person) {
    for (const TAdresse* adresse : *person.Adressen())
        if (!adresse->Deleted())
            return adresse;
    return nullptr;
}

} // namespace

// Either target takes the same calls: the CSV writer's MyCSVSet forms or the table's typed fields FELDn.
struct TLehrmittelExporter::TSetzer {
    // The first argument is the column number, the n of FELDn. There is one function per type
    // because the table has a separate setter for each.
    std::function<void(int, const QString&)> Text;
    std::function<void(int, int)> Zahl;
    std::function<void(int, bool)> Logisch;
    std::function<void(int, TDateTime)> Datum;
    std::function<void(int, double)> Dezimal;
};

TLehrmittelExporter::TLehrmittelExporter(IUserInteraction& ui, IExportDateiAuswahl& dateiAuswahl,
                                         IExportFortschritt& fortschritt)
    : THolvanExporter(ui, dateiAuswahl, fortschritt), FWerte(std::make_unique<TCSVWerte>()) {
    SetDBArt(daCSV);
}

TLehrmittelExporter::~TLehrmittelExporter() = default;

// Case and a missing dot do not matter: "CSV" and ".csv" both give daCSV. An empty ending becomes
// "." and counts as unknown.
TDBArt TLehrmittelExporter::ArtZurEndung(const QString& endung) {
    QString e = endung.toLower();
    if (!e.startsWith(QLatin1Char('.')))
        e.prepend(QLatin1Char('.'));
    if (e == QStringLiteral(".csv"))
        return daCSV;
    if (e == QStringLiteral(".dbf"))
        return daDBase;
    // ".mdb" and ".accdb" are Access databases, which cannot be written here: they count as unknown.
    return daUnbekannt;
}

void TLehrmittelExporter::ZieldateinameErmitteln(const TSchuljahr*, QString& dateiname) {
    // Emptied first, so that a cancelled dialog or a refused file leaves an empty name for the
    // caller.
    dateiname.clear();
    TExportDateiDialog dialog;
    // The order of the filters fixes the numbers used below: 1 is CSV, 2 is dBase, 3 is all files.
    // FilterIndex, DefaultExtJeFilter and the switch must change along with it.
    dialog.Filter = QStringLiteral("CSV-Dateien|*.csv|Holvan-Dateien|*.dbf|Alle Dateien|*.*");
    dialog.Dateiname = QStringLiteral("ausleihe");
    dialog.FilterIndex = DBArt() == daCSV ? 1 : 2;
    dialog.DefaultExt = DBArt() == daCSV ? QStringLiteral("csv") : QStringLiteral("dbf");
    dialog.DefaultExtJeFilter = {QStringLiteral("csv"), QStringLiteral("dbf"), QString()};
    dialog.UeberschreibenFragen = true;
    if (!FDateiAuswahl.Speichern(dialog))
        return;
    switch (dialog.FilterIndex) {
    case 1:
        SetDBArt(daCSV);
        break;
    case 2:
        SetDBArt(daDBase);
        break;
    default:
        // Under "all files" the name's ending decides: "ausleihe.dbf" gives daDBase, while
        // "ausleihe.txt" gives daUnbekannt.
        SetDBArt(ArtZurEndung(QFileInfo(dialog.Dateiname).suffix()));
        break;
    }
    // An existing file is replaced only when the export has succeeded; here it must be replaceable: a file, in a
    // folder we may write.
    const QFileInfo gewaehlt(dialog.Dateiname);
    if (gewaehlt.exists() && (!gewaehlt.isFile() || !QFileInfo(gewaehlt.absolutePath()).isWritable())) {
        FUI.Error(QString(), QStringLiteral("Die Datei %1 kann nicht überschrieben werden.").arg(dialog.Dateiname));
        return;
    }
    dateiname = dialog.Dateiname;
}

bool TLehrmittelExporter::ZielVorbereiten(const QString& dateiname, const QString& tabellenname) {
    switch (DBArt()) {
    case daCSV:
        // The writer is gone once CloseCSV has run.
        if (!FWerte)
            throw Exception(QStringLiteral("Die Datei %1 kann nicht angelegt werden.").arg(dateiname));
        FWerte->SetFilename(NeueArbeitsDatei(dateiname));
        return FWerte->SchreibeHeader();
    case daDBase:
        // No header is written here: the table starts from the template, and the FELDn fields that
        // are filled later are not created by this class.
        return VorlageKopieren(QStringLiteral("Ausleihe_Template.DBF"), dateiname, tabellenname);
    default:
        // The run has already failed when it opened the target.
        return true;
    }
}

void TLehrmittelExporter::CloseCSV() {
    // The base class closes first, while the writer still exists. After the reset, preparing a CSV
    // target or exporting a CSV record throws.
    THolvanExporter::CloseCSV();
    FWerte.reset();
}

void TLehrmittelExporter::Verantwortliche(const TSchueler& schueler, TVerantwortlicher*& v1, TVerantwortlicher*& v2) {
    v1 = Vater(schueler);
    v2 = Mutter(schueler);
    // True when both were found or neither was, and then the result stands. If just one was found,
    // the first other guardian who is not deleted fills the free place: with a father and an aunt,
    // v1 is the father and v2 the aunt.
    if ((v1 == nullptr) == (v2 == nullptr))
        return;
    TVerantwortlicher* gefunden = v1 ? v1 : v2;
    TVerantwortlicher* anderer = nullptr;
    for (const TSchuelerVerantwortlicher* link : *schueler.Verantwortliche())
        if (!link->Deleted() && link->Verantwortlicher() && link->Verantwortlicher() != gefunden) {
            anderer = link->Verantwortlicher();
            break;
        }
    (v1 ? v2 : v1) = anderer;
}

void TLehrmittelExporter::FuelleDatensatz(TJahrgangsdaten& jgd, TSetzer& s) {
    // A copy owned by this call: the addresses and guardians taken from it below end with it, so a
    // setter that writes later must keep values and not pointers.
    std::unique_ptr<TSchueler> schueler = SchuelerKopie(jgd);
    TGruppe* gruppe = jgd.GetGruppe();
    // Throws before a column is set, since the year and the class name below come from the group.
    if (!gruppe)
        throw Exception(QStringLiteral("Die Gruppe der Jahrgangsdaten ist nil."));
    ReadIfIncomplete(*gruppe);
    ReadIfEmpty(*jgd.Belegungen());
    const TSchulgliederung* sg = jgd.GetSchulgliederung();
    const TSchulform* schulform = sg ? sg->GetSchulform() : nullptr;

    s.Text(1, schueler->IdentNummer());
    // Two digits with a leading zero: 5 gives "05", and a missing school form gives "00".
    s.Text(2, QString::asprintf("%.2d", schulform ? schulform->Kennzahl() : 0));
    s.Text(4, schueler->Nachname());
    s.Text(5, schueler->Nachname());
    s.Text(6, schueler->Rufname());
    s.Logisch(7, schueler->Geschlecht() == gWeiblich);
    s.Zahl(8, gruppe->Jahrgangsstufe());
    s.Text(9, gruppe->Bezeichnung());
    s.Logisch(10, false);
    s.Logisch(12, false);
    s.Text(15, Telefon(*schueler->Kontakte(), 0));
    // An empty date is not passed on, so the column stays as the new row has it.
    if (!schueler->Geburtsdatum().IsEmpty())
        s.Datum(18, schueler->Geburtsdatum());
    if (const TAdresse* adresse = ErsteAdresse(*schueler)) {
        s.Text(19, adresse->Strasse().trimmed());
        if (const TOrt* ort = adresse->Ort()) {
            s.Text(20, ort->PLZ());
            s.Text(21, ort->Name());
        }
    }
    TVerantwortlicher* v1 = nullptr;
    TVerantwortlicher* v2 = nullptr;
    Verantwortliche(*schueler, v1, v2);
    // Guardian 1 in columns 22 to 28 and 53, guardian 2 in 29 to 36 and 54; a missing one leaves them empty.
    for (const auto& [v, erste, weiblich] : {std::tuple{v1, 22, 53}, std::tuple{v2, 29, 54}}) {
        if (!v)
            continue;
        // The columns count from erste: for guardian 2 with 29 the street goes to 32, the PLZ to
        // 33, the place to 34 and the telephone to 35.
        s.Text(erste, v->Nachname());
        s.Text(erste + 1, v->Rufname());
        s.Text(erste + 2, v->AkadTitel());
        if (const TAdresse* adresse = ErsteAdresse(*v)) {
            s.Text(erste + 3, adresse->Strasse());
            if (const TOrt* ort = adresse->Ort()) {
                s.Text(erste + 4, ort->PLZ());
                s.Text(erste + 5, ort->Name());
            }
            s.Text(erste + 6, Telefon(*v->Kontakte(), 0));
            if (erste == 29)
                s.Logisch(36, false);
        }
        // Taken from the person and not from the place, because Verantwortliche may fill the
        // father's or mother's place with somebody else.
        s.Logisch(weiblich, v->Geschlecht() == gWeiblich);
    }
    if (!schueler->Abgangsdatum().IsEmpty())
        s.Datum(37, schueler->Abgangsdatum());
    s.Text(39, FremdsprachenText(jgd));
    s.Text(41, ReligionText(jgd));
    s.Logisch(42, true);
    if (const TLehrer* lehrer = gruppe->GetLehrer1())
        s.Text(43, lehrer->Nachname());
    if (const TLehrmittelausleihe* ausleihe = jgd.Lehrmittelausleihe()) {
        s.Text(50, ausleihe->Bezeichnung());
        s.Dezimal(45, ausleihe->Prozent());
    }
    // Amount and paid flag come from the year record itself, so they are written even when no
    // lending entry is set.
    s.Dezimal(46, jgd.LehrmittelGezahlterBetrag().ToDouble());
    s.Logisch(49, jgd.LehrmittelBezahlt());
}

void TLehrmittelExporter::ExportiereJahrgangsdatenCSV(TJahrgangsdaten& jgd) {
    // Other states are passed over without a row and without an error.
    if (jgd.Status() != jgdsNormal)
        return;
    if (!FWerte)
        throw Exception(QStringLiteral("Die CSV-Datei ist bereits geschlossen."));
    TCSVWerte& w = *FWerte;
    // Needed for each record: FuelleDatensatz leaves out columns without a value, and these would
    // otherwise still show the previous pupil's.
    w.Clear();
    // The row is filled at once but written by SchreibeWerte after FuelleDatensatz has returned,
    // so an exception there writes no row.
    TSetzer setzer{[&](int n, const QString& v) { w.MyCSVSet(n, v); }, [&](int n, int v) { w.MyCSVSet(n, v); },
                   [&](int n, bool v) { w.MyCSVSet(n, v); }, [&](int n, TDateTime v) { w.MyCSVSet(n, v); },
                   [&](int n, double v) { w.MyCSVSet(n, v); }};
    FuelleDatensatz(jgd, setzer);
    w.SchreibeWerte();
}

void TLehrmittelExporter::ExportiereJahrgangsdaten(TJahrgangsdaten& jgd) {
    if (jgd.Status() != jgdsNormal)
        return;
    TDBFTabelle* t = Tabelle();
    if (!t)
        throw Exception(QStringLiteral("Bitte Access, Access2013 oder DBase als Exportformat wählen."));
    const auto feld = [](int n) { return QStringLiteral("FELD%1").arg(n); };
    // The record is appended only once its values are known, so that a failure leaves no half record.
    std::vector<std::function<void()>> werte;
    // Each write is stored with its own copy of column number and value, since it runs after
    // FuelleDatensatz has returned and its copy of the pupil is gone. Column 7, for instance,
    // becomes a SetzeLogisch call on FELD7.
    TSetzer setzer{[&](int n, const QString& v) { werte.push_back([=] { t->SetzeText(feld(n), v); }); },
                   [&](int n, int v) { werte.push_back([=] { t->SetzeZahl(feld(n), v); }); },
                   [&](int n, bool v) { werte.push_back([=] { t->SetzeLogisch(feld(n), v); }); },
                   [&](int n, TDateTime v) { werte.push_back([=] { t->SetzeDatum(feld(n), v); }); },
                   [&](int n, double v) { werte.push_back([=] { t->SetzeDezimal(feld(n), v); }); }};
    FuelleDatensatz(jgd, setzer);
    // The setters name a field but no record, so the new record must be appended before the stored
    // writes run.
    t->Anfuegen();
    for (const auto& setze : werte)
        setze();
}
