/*
 * Writes pupils' year records, with group, parents and branch, as rows of a dBASE table.
 * Exportieren asks for the target name and counts the pupils, FuehreExportDurch controls the run,
 * ExportiereSchulgliederung walks the groups and their records, and ExportiereJahrgangsdaten fills
 * one row. The rows go into a copy of the template, held by FArbeitsDatei and opened as FTabelle;
 * the table is closed before that file is taken over or discarded. The target is replaced only at
 * the end, so a run that fails earlier leaves an existing file as it was.
 */
#include "exchange/HolvanExporter.h"

#include "base/Exception.h"
#include "base/ProgramData.h"
#include "base/UserInteraction.h"
#include "base/ZielDatei.h"
#include "model/AbschlussArt.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Belegung.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/Fachkonferenzteilnahme.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/Foerderung.h"
#include "model/GesamtkonferenzTeilnahme.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Gruppenelternschaft.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/HelperJahrgangsdatenReparaturen.h"
#include "model/KlassenkonferenzTeilnahme.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Konfession.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Krankenkasse.h"
#include "model/KurseListe.h"
#include "model/LandIso.h"
#include "model/Lehrer.h"
#include "model/Lehrmittelausleihe.h"
#include "model/ObjectHelpers.h"
#include "model/Ort.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/Verantwortlicher.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <array>

namespace {

const QString cFormatFehler = QStringLiteral("Bitte Access, Access2013 oder DBase als Exportformat wählen.");

// The index counts only addresses that are not deleted, because n++ is reached only after the
// Deleted test. With a deleted address, then A, then B, index 0 gives A and index 1 gives B;
// beyond the last one the result is null.
const TAdresse* Adresse(const TPerson& person, int index) {
    int n = 0;
    for (const TAdresse* adresse : *person.Adressen())
        if (!adresse->Deleted() && n++ == index)
            return adresse;
    return nullptr;
}

// Persons are compared by OID and not by pointer, since the pupil and the lists may hold different
// objects for the same person. One person can have several entries with different functions, so
// the search goes on until both person and function match.
bool HatFunktion(const TGruppenelternschaftenListe& liste, const TVerantwortlicher& v, TZuordnungsListenFunktion f) {
    for (const TGruppenelternschaft* e : liste)
        if (!e->Deleted() && e->Verantwortlicher() && e->Verantwortlicher()->OID() == v.OID() && e->Funktion() == f)
            return true;
    return false;
}

bool HatFunktion(const TSchulelternschaftenListe& liste, const TVerantwortlicher& v, TZuordnungsListenFunktion f) {
    for (const TSchulelternschaft* e : liste)
        if (!e->Deleted() && e->Verantwortlicher() && e->Verantwortlicher()->OID() == v.OID() && e->Funktion() == f)
            return true;
    return false;
}

// Serves class and general conferences alike: any list works whose entries offer Deleted and
// Person.
template <class L> bool SitztIn(const L& liste, const TPerson& person) {
    for (const auto* t : liste)
        if (!t->Deleted() && t->Person() && t->Person()->OID() == person.OID())
            return true;
    return false;
}

// A participation without a subject still adds an empty entry and so keeps its place: with the
// second of three lacking a subject, the third still lands in FACH3.
QStringList Fachkonferenzen(const TFachkonferenzteilnahmenListe& liste, const TPerson& person) {
    QStringList faecher;
    for (const TFachkonferenzteilnahme* t : liste)
        if (!t->Deleted() && t->Person() && t->Person()->OID() == person.OID())
            faecher.append(t->GetFach() ? t->GetFach()->Kennzahl() : QString());
    return faecher;
}

QString Empfehlung(int empfehlung) {
    switch (empfehlung) {
    case empfHauptschule:
        return QStringLiteral("HS");
    case empfRealschule:
        return QStringLiteral("RS");
    case empfGymnasium:
        return QStringLiteral("GY");
    default:
        // None and the comprehensive-school recommendation have no code in the other program.
        return QString();
    }
}

} // namespace

// Only the folder of the found template is kept; VorlageKopieren looks up whatever template it is
// given in that same folder.
THolvanExporter::THolvanExporter(IUserInteraction& ui, IExportDateiAuswahl& dateiAuswahl,
                                 IExportFortschritt& fortschritt)
    : FUI(ui), FDateiAuswahl(dateiAuswahl), FFortschritt(fortschritt),
      FVorlagenOrdner(QFileInfo(FindProgramData(QStringLiteral("Holvan_Template.DBF"))).absolutePath()) {}

THolvanExporter::~THolvanExporter() = default;

// Expands two-digit years around 70: 24 becomes 2024, 70 becomes 2070, 71 becomes 1971. Values
// from 100 upwards stay as they are.
int THolvanExporter::DateinamenJahr(const TSchuljahr* schuljahr) {
    int jahr = schuljahr ? schuljahr->GetSchuljahr() : -1;
    if (jahr < 100)
        jahr += jahr <= 70 ? 2000 : 1900;
    return jahr;
}

// Proposes a name such as S_2024.DBF. An empty dateiname afterwards means that the dialog was
// cancelled, and both Exportieren methods test for it. The dialog is not told to ask about
// overwriting, because KopiereVorlage asks once the real table file is known.
void THolvanExporter::ZieldateinameErmitteln(const TSchuljahr* schuljahr, QString& dateiname) {
    const QString jahr = QString::number(DateinamenJahr(schuljahr));
    TExportDateiDialog dialog;
    if (FDBArt == daCSV) {
        dialog.Dateiname = QStringLiteral("S_") + jahr + QStringLiteral(".CSV");
        dialog.Filter = QStringLiteral("Holvan-Dateien|S_????.csv");
    } else {
        dialog.Dateiname = QStringLiteral("S_") + jahr + QStringLiteral(".DBF");
        dialog.Filter = QStringLiteral("Holvan-Dateien|S_????.dbf");
    }
    dateiname = FDateiAuswahl.Speichern(dialog) ? dialog.Dateiname : QString();
}

// Cuts at the first point, while TabellenDatei takes the extension after the last one:
// S_2024.alt.dbf gives the table name S_2024 and the file S_2024.dbf.
QString THolvanExporter::TabellenName(const QString& dateiname) {
    const QString name = QFileInfo(dateiname).fileName();
    const int punkt = name.indexOf(QLatin1Char('.'));
    return punkt < 0 ? name : name.left(punkt);
}

// Keeps the folder and the extension of the chosen name, with the letter case as typed; a name
// without a point gets DBF, so S_2024 becomes S_2024.DBF.
QString THolvanExporter::TabellenDatei(const QString& dateiname, const QString& tabellenname) {
    const QFileInfo info(dateiname);
    const QString endung = info.fileName().contains(QLatin1Char('.')) ? info.suffix() : QStringLiteral("DBF");
    return QDir(info.absolutePath()).filePath(tabellenname + QLatin1Char('.') + endung);
}

// Returns false when the run shall end quietly: either the user declined to overwrite, or the
// error has already been shown here. A work file that cannot be created leaves as an exception
// from NeueArbeitsDatei instead.
bool THolvanExporter::KopiereVorlage(const QString& vorlage, const QString& ziel) {
    if (!QFileInfo::exists(vorlage)) {
        FUI.Error(QString(), QStringLiteral("Die Vorlagendatei ") + vorlage + QStringLiteral(" existiert nicht."));
        return false;
    }
    if (QFileInfo::exists(ziel) &&
        FUI.Ask(QString(),
                QStringLiteral("Die Datei ") + ziel +
                    QStringLiteral(" existiert bereits. Soll diese Datei überschrieben werden?"),
                TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes, TUserMessageKind::Warning) != TUserAnswer::Yes)
        return false;
    // The copy is the run's work file beside the target; the target itself is replaced only after the run.
    QFile quelle(vorlage);
    bool ok = quelle.open(QIODevice::ReadOnly);
    if (ok) {
        // Created only once the template is open, so an unreadable template leaves no work file
        // behind.
        NeueArbeitsDatei(ziel);
        const QByteArray bytes = quelle.readAll();
        // Unbuffered: the table library opens the same file next.
        ok = FArbeitsDatei->Datei().write(bytes) == bytes.size();
    }
    if (ok)
        return true;
    ArbeitsDateiVerwerfen();
    FUI.Error(QString(), QStringLiteral("Fehler beim Kopieren der Vorlagendatei nach ") + ziel +
                             QStringLiteral(".\nExport fehlgeschlagen."));
    return false;
}

// At most one work file exists at a time, so an earlier one is discarded first. The returned path
// is that of the work file, not of the target; a failure is reported with the target's name, which
// is the one the user knows.
QString THolvanExporter::NeueArbeitsDatei(const QString& ziel) {
    ArbeitsDateiVerwerfen();
    try {
        FArbeitsDatei = std::make_unique<TZielDatei>(ziel);
    } catch (const Exception&) {
        throw Exception(QStringLiteral("Die Datei %1 kann nicht angelegt werden.").arg(ziel));
    }
    return FArbeitsDatei->Pfad();
}

void THolvanExporter::ArbeitsDateiVerwerfen() {
    FArbeitsDatei.reset();
}

void THolvanExporter::ArbeitsDateiUebernehmen() {
    if (!FArbeitsDatei)
        return;
    // Moved out of the member first, so that FArbeitsDatei is empty afterwards even if Commit
    // throws, while the handler can still ask the object for its target name.
    std::unique_ptr<TZielDatei> datei = std::move(FArbeitsDatei);
    try {
        datei->Commit();
    } catch (const Exception&) {
        throw Exception(QStringLiteral("Die Datei %1 kann nicht überschrieben werden.").arg(datei->Ziel()));
    }
}

// Remembers the real table file in FTabellenDatei, which can differ from the chosen dateiname in
// its extension or after a second point.
bool THolvanExporter::VorlageKopieren(const QString& vorlage, const QString& dateiname, const QString& tabellenname) {
    FTabellenDatei = TabellenDatei(dateiname, tabellenname);
    return KopiereVorlage(QDir(FVorlagenOrdner).filePath(vorlage), FTabellenDatei);
}

bool THolvanExporter::ZielVorbereiten(const QString& dateiname, const QString& tabellenname) {
    return VorlageKopieren(QStringLiteral("Holvan_Template.DBF"), dateiname, tabellenname);
}

void THolvanExporter::OeffneZiel(const QString&) {
    if (FDBArt != daDBase)
        throw Exception(cFormatFehler);
}

void THolvanExporter::CloseCSV() {}

void THolvanExporter::ExportiereJahrgangsdatenCSV(TJahrgangsdaten&) {
    throw Exception(QStringLiteral("Holvan-Export in CSV nicht implementiert"));
}

// Returns true only after the work file has replaced the target; false means that ZielVorbereiten
// gave up, and the caller then shows no success message. Failures come as exceptions, after the
// table, the work file and the progress window have been cleared away.
bool THolvanExporter::FuehreExportDurch(const QString& dateiname, const QList<TSchulgliederung*>& schulgliederungen,
                                        int anzahl) {
    const QString tabellenname = TabellenName(dateiname);
    // Stands before the try block: a format that is refused here ends the run before a work file
    // or a progress window exists, so there is nothing to clear away.
    if (FDBArt != daCSV)
        OeffneZiel(dateiname);
    // Tells the handler whether the progress window was opened; a failure while preparing the
    // target or opening the table must not close a window that never showed.
    bool offen = false;
    try {
        if (!ZielVorbereiten(dateiname, tabellenname)) {
            ArbeitsDateiVerwerfen();
            return false;
        }
        // Opens the work file that ZielVorbereiten has just filled, so the two steps cannot change
        // places.
        if (FDBArt != daCSV)
            FTabelle = TDBFTabelle::Oeffnen(FArbeitsDatei->Pfad(), true, TDBFZeichensatz::Windows1252);
        FFortschritt.Oeffnen(QFileInfo(dateiname).fileName());
        offen = true;
        FFortschritt.SetMax(anzahl);
        ExportierteSchueler = 0;
        for (TSchulgliederung* schulgliederung : schulgliederungen) {
            const TSchulform* schulform = schulgliederung->GetSchulform();
            FFortschritt.Fortschritt(ExportierteSchueler, schulform ? schulform->Bezeichnung() : QString());
            ExportiereSchulgliederung(*schulgliederung);
        }
    } catch (...) {
        if (offen)
            FFortschritt.Schliessen();
        if (FDBArt == daCSV)
            CloseCSV();
        // The table goes first, because its destructor still writes the header and closes the
        // file; after that the work file can be removed.
        FTabelle.reset();
        ArbeitsDateiVerwerfen();
        throw;
    }
    FFortschritt.Schliessen();
    try {
        if (FDBArt == daCSV)
            CloseCSV();
        else if (FTabelle) {
            // The local pointer owns the table from here on. If Schliessen throws, unwinding
            // destroys the table before the handler runs, so the file is closed when the work file
            // is discarded.
            std::unique_ptr<TDBFTabelle> tabelle = std::move(FTabelle);
            tabelle->Schliessen();
        }
    } catch (...) {
        ArbeitsDateiVerwerfen();
        throw;
    }
    // Reached only with the table closed and its header, including the record count, written;
    // taken over earlier, the target could lack them.
    ArbeitsDateiUebernehmen();
    return true;
}

// Does not test whether the branch itself is deleted; the school-year export filters its list
// beforehand.
void THolvanExporter::ExportiereSchulgliederung(TSchulgliederung& schulgliederung) {
    ReadIfIncomplete(*schulgliederung.Gruppen());
    ReadIfIncomplete(*schulgliederung.Kurse());
    const TSchulform* schulform = schulgliederung.GetSchulform();
    const QString sfBezeichnung = schulform ? schulform->Bezeichnung() : QString();
    for (TGruppe* gruppe : *schulgliederung.Gruppen()) {
        if (gruppe->Deleted())
            continue;
        // Fills the list only while it is still empty; the single records are completed one by one
        // in the loop, just before their export.
        if (gruppe->Jahrgangsdaten()->ObjectState() == posEmpty)
            gruppe->Jahrgangsdaten()->ReadPK();
        for (TAktiveJahrgangsdaten* jgd : *gruppe->Jahrgangsdaten()) {
            if (jgd->Deleted())
                continue;
            ReadIfIncomplete(*jgd);
            FFortschritt.Fortschritt2(ExportierteSchueler, sfBezeichnung, jgd->GetShortCaption());
            if (FDBArt == daCSV)
                ExportiereJahrgangsdatenCSV(*jgd);
            else
                ExportiereJahrgangsdaten(*jgd);
            // Counts each record passed, including those that ExportiereJahrgangsdaten skips
            // because of their status, so it can exceed the number of rows written.
            ++ExportierteSchueler;
            FFortschritt.Fortschritt(ExportierteSchueler, jgd->Caption());
        }
    }
}

// The arg call with two strings replaces both places in one pass, so a "%1" or "%2" within a name
// stays as it is.
void THolvanExporter::Melden(bool erfolg, const QString& text, const QString& bezeichnung, const QString& dateiname) {
    if (erfolg)
        FUI.Inform(QString(), text.arg(bezeichnung, dateiname));
}

void THolvanExporter::Exportieren(TSchulgliederung* schulgliederung) {
    if (!schulgliederung)
        throw Exception(QStringLiteral("Es ist keine Schulgliederung angegeben."));
    QString dateiname;
    ZieldateinameErmitteln(schulgliederung->GetSchuljahr(), dateiname);
    if (dateiname.isEmpty())
        return;
    int weiblich = 0;
    int maennlich = 0;
    // Only the total is used, as the maximum of the progress display; the two separate counts are
    // filled because the function asks for them.
    const int anzahl = SchuelerGeschlechterSchulgliederung(*schulgliederung, weiblich, maennlich, FUI);
    Melden(FuehreExportDurch(dateiname, {schulgliederung}, anzahl),
           QStringLiteral("Die Daten der Schulgliederung %1 wurden nach %2 exportiert."),
           schulgliederung->GetBezeichnung(), dateiname);
}

void THolvanExporter::Exportieren(TSchuljahr* schuljahr) {
    if (!schuljahr)
        throw Exception(QStringLiteral("Es ist kein Schuljahr angegeben."));
    QString dateiname;
    ZieldateinameErmitteln(schuljahr, dateiname);
    if (dateiname.isEmpty())
        return;
    ReadIfIncomplete(*schuljahr->Schulgliederungen());
    QList<TSchulgliederung*> liste;
    // Deleted branches have to be left out here, because ExportiereSchulgliederung exports
    // whatever it is given.
    for (TSchulgliederung* schulgliederung : *schuljahr->Schulgliederungen())
        if (!schulgliederung->Deleted())
            liste.append(schulgliederung);
    int weiblich = 0;
    int maennlich = 0;
    const int anzahl = SchuelerGeschlechterSchuljahr(*schuljahr, weiblich, maennlich, FUI);
    Melden(FuehreExportDurch(dateiname, liste, anzahl),
           QStringLiteral("Die Daten des Schuljahrs %1 wurden nach %2 exportiert."), schuljahr->Bezeichnung(),
           dateiname);
}

// The first woman entered as vaMutter wins at once, wherever she stands in the list. Without one,
// the last woman in the list is taken: of two others A and B, in this order, B. Deleted links and
// links without a person do not count, and null means that none was found.
TVerantwortlicher* THolvanExporter::Mutter(const TSchueler& schueler) {
    TVerantwortlicher* letzte = nullptr;
    for (const TSchuelerVerantwortlicher* link : *schueler.Verantwortliche()) {
        TVerantwortlicher* v = link->Verantwortlicher();
        if (link->Deleted() || !v || v->Geschlecht() != gWeiblich)
            continue;
        if (v->Art() == vaMutter)
            return v;
        letzte = v;
    }
    return letzte;
}

// Same search as in Mutter: the first man entered as vaVater, else the last man in the list, else
// null.
TVerantwortlicher* THolvanExporter::Vater(const TSchueler& schueler) {
    TVerantwortlicher* letzter = nullptr;
    for (const TSchuelerVerantwortlicher* link : *schueler.Verantwortliche()) {
        TVerantwortlicher* v = link->Verantwortlicher();
        if (link->Deleted() || !v || v->Geschlecht() != gMaennlich)
            continue;
        if (v->Art() == vaVater)
            return v;
        letzter = v;
    }
    return letzter;
}

// The index counts only telephone contacts that are not deleted: with an e-mail address, then
// numbers A and B, index 1 gives B. An empty text means there is no such number.
QString THolvanExporter::Telefon(const TKontakteListe& kontakte, int index) {
    int n = 0;
    for (const TKontakt* kontakt : kontakte)
        if (!kontakt->Deleted() && kontakt->Art() == kaTelefon && n++ == index)
            return kontakt->Adresse();
    return QString();
}

// The first entry in list order that matches one of the three tests decides, even if a later one
// would match another. Werte und Normen is recognised by the subject's name, not by a category.
QString THolvanExporter::ReligionText(const TJahrgangsdaten& jahrgangsdaten) {
    for (const TBelegung* belegung : *jahrgangsdaten.Belegungen()) {
        if (belegung->Deleted())
            continue;
        if (belegung->GetFachKategorie() == fkEvReligion)
            return QStringLiteral("1 evangelisch");
        if (belegung->GetFachKategorie() == fkKathReligion)
            return QStringLiteral("2 katholisch");
        if (belegung->GetFachbezeichnung() == QStringLiteral("Werte und Normen"))
            return QStringLiteral("3 Werte und Normen");
    }
    return QStringLiteral("0 keine Teilnahme");
}

// Builds one code per active foreign-language entry, separated by blanks. A language from
// cSprachen gives its type digit followed by its position from 1: EN as first and FR as second
// language give "11 22". The order of both arrays therefore determines the codes, and nothing may
// be inserted or sorted.
QString THolvanExporter::FremdsprachenText(const TJahrgangsdaten& jahrgangsdaten) {
    static const std::array<const char*, 8> cSprachen = {"EN", "FR", "LA", "RS", "SN", "GR", "NL", "IT"};
    static const std::array<const char*, 18> cHerkunft = {"ML", "MG", "MI", "MK", "MR", "MZ", "MQ", "MP", "MJ",
                                                          "MO", "MS", "MT", "MN", "MB", "MF", "MV", "MX", "MC"};
    QString text;
    for (const TBelegung* belegung : *jahrgangsdaten.Belegungen()) {
        if (belegung->Deleted() || !qobject_cast<const TAktiveBelegung*>(belegung) ||
            belegung->GetFachKategorie() != fkFremdsprache || belegung->FremdsprachenTyp() == fstSonstige)
            continue;
        QString praefix;
        switch (belegung->FremdsprachenTyp()) {
        case fstErste:
            praefix = QStringLiteral("1");
            break;
        case fstZweite:
            praefix = QStringLiteral("2");
            break;
        case fstDritte:
            praefix = QStringLiteral("3");
            break;
        default: // heritage language, and a language without type
            break;
        }
        const QString kennzahl = belegung->GetFach() ? belegung->GetFach()->Kennzahl() : QString();
        QString eintrag;
        for (size_t i = 0; i < cSprachen.size(); ++i)
            if (kennzahl == QLatin1String(cSprachen[i]))
                eintrag = praefix + QString::number(i + 1);
        // The second array is tried only for an entry without type digit that cSprachen did not
        // match. Its codes run from 61 for ML to 78 for MC, so a new code can only go at the end.
        // EN without a type digit was already matched above and gives just "1".
        if (eintrag.isEmpty() && praefix.isEmpty())
            for (size_t i = 0; i < cHerkunft.size(); ++i)
                if (kennzahl == QLatin1String(cHerkunft[i]))
                    eintrag = QString::number(61 + i);
        text += eintrag + QLatin1Char(' ');
    }
    return text.trimmed();
}

// The returned copy belongs to the caller. Addresses, contacts and parents are loaded here because
// Adresse, Telefon, Mutter and Vater only walk the lists and load nothing themselves.
std::unique_ptr<TSchueler> THolvanExporter::SchuelerKopie(const TJahrgangsdaten& jahrgangsdaten) {
    const TSchueler* schueler = jahrgangsdaten.GetSchueler();
    if (!schueler)
        throw Exception(QStringLiteral("Die Jahrgangsdaten haben keinen Schüler."));
    std::unique_ptr<TSchueler> kopie = schueler->Clone();
    ReadIfIncomplete(*kopie);
    ReadIfIncomplete(*kopie->Adressen());
    ReadIfIncomplete(*kopie->Kontakte());
    ReadIfIncomplete(*kopie->Verantwortliche());
    for (const TSchuelerVerantwortlicher* link : *kopie->Verantwortliche())
        if (TVerantwortlicher* v = link->Verantwortlicher()) {
            ReadIfIncomplete(*v);
            ReadIfIncomplete(*v->Adressen());
            ReadIfIncomplete(*v->Kontakte());
        }
    return kopie;
}

// Writes one row into FTabelle, or none if the status is not jgdsNormal. Each column name has to
// exist in the template with a fitting type, since the setters throw otherwise and that ends the
// whole run.
void THolvanExporter::ExportiereJahrgangsdaten(TJahrgangsdaten& jgd) {
    if (jgd.Status() != jgdsNormal)
        return;
    TDBFTabelle* t = FTabelle.get();
    if (!t)
        throw Exception(cFormatFehler);
    std::unique_ptr<TSchueler> schueler = SchuelerKopie(jgd);
    // The group is read in place: a copy would carry all its year records for every pupil exported.
    TGruppe* gruppe = jgd.GetGruppe();
    if (!gruppe)
        throw Exception(QStringLiteral("Die Gruppe der Jahrgangsdaten ist nil."));
    ReadIfIncomplete(*gruppe);
    TSchulgliederung* sg = jgd.GetSchulgliederung();
    ReadIfIncomplete(*jgd.Belegungen());
    ReadIfIncomplete(*gruppe->Elternschaften());
    ReadIfIncomplete(*gruppe->Klassenkonferenzteilnahmen());
    if (sg) {
        ReadIfIncomplete(*sg->Elternschaften());
        ReadIfIncomplete(*sg->GetGesamtkonferenzteilnahmen());
        ReadIfIncomplete(*sg->GetFachkonferenzteilnahmen());
    }

    // Comes after the checks and the loading, so that these cannot leave a blank row; from here
    // on, every setter writes into this row.
    t->Anfuegen();
    const TSchulform* schulform = sg ? sg->GetSchulform() : nullptr;
    // Pads to two digits: 5 becomes "05", and a missing branch or school form gives "00".
    t->SetzeText(QStringLiteral("SGL"), QString::asprintf("%.2d", schulform ? schulform->Kennzahl() : 0));
    t->SetzeText(QStringLiteral("NAME"), schueler->Nachname());
    t->SetzeText(QStringLiteral("VORNAME"), schueler->Rufname());
    t->SetzeText(QStringLiteral("KLASSE"), gruppe->Bezeichnung());
    t->SetzeDatum(QStringLiteral("GEBOREN"), schueler->Geburtsdatum());
    t->SetzeText(QStringLiteral("GEB_ORT"), schueler->Geburtsort());
    // Any other value leaves the column blank.
    if (schueler->Geschlecht() == gMaennlich)
        t->SetzeText(QStringLiteral("GESCHLECHT"), QStringLiteral("m"));
    else if (schueler->Geschlecht() == gWeiblich)
        t->SetzeText(QStringLiteral("GESCHLECHT"), QStringLiteral("w"));
    if (const TKonfession* k = schueler->Konfession())
        t->SetzeText(QStringLiteral("KONFESSION"), k->Bezeichnung());
    if (const TLandIso* staat = schueler->Staatsangehoerigkeit())
        t->SetzeText(QStringLiteral("STAAT"), staat->Bezeichnung());
    if (const TAdresse* adresse = Adresse(*schueler, 0)) {
        t->SetzeText(QStringLiteral("STRASSE"), adresse->Strasse());
        if (const TOrt* ort = adresse->Ort()) {
            t->SetzeText(QStringLiteral("PLZ"), ort->PLZ());
            t->SetzeText(QStringLiteral("ORT"), ort->Name());
            t->SetzeText(QStringLiteral("ORTSTEIL"), ort->Ortsteil());
            t->SetzeText(QStringLiteral("LANDKREIS"), ort->Landkreis());
        }
        t->SetzeText(QStringLiteral("HALTESTELL"), adresse->OPNV());
    }
    t->SetzeText(QStringLiteral("TELEFON"), Telefon(*schueler->Kontakte(), 0));
    t->SetzeText(QStringLiteral("TELEFON2"), Telefon(*schueler->Kontakte(), 1));
    if (const TKrankenkasse* kasse = schueler->Krankenkasse())
        t->SetzeText(QStringLiteral("KR_KASSE"), kasse->Bezeichnung());
    if (const TLehrer* lehrer = gruppe->GetLehrer1())
        t->SetzeText(QStringLiteral("KL_LEHRER"), lehrer->Nachname());
    t->SetzeZahl(QStringLiteral("EINSCH_GS"), schueler->ErstEinschulJahr());
    t->SetzeDatum(QStringLiteral("AUFN_DATUM"), schueler->Aufnahmedatum());
    t->SetzeText(QStringLiteral("EMPFEHLUNG"), Empfehlung(schueler->Empfehlung()));
    t->SetzeText(QStringLiteral("VON_SCHULE"), schueler->VonSchule());
    t->SetzeText(QStringLiteral("NACH_SCHUL"), schueler->NachSchule());
    t->SetzeDatum(QStringLiteral("ABGANG_DAT"), schueler->Abgangsdatum());
    const TAbschlussArt* abschluss = schueler->Abschluss();
    // A missing leaving certificate is written as "ohne", unlike most missing values here, which
    // leave their column blank.
    t->SetzeText(QStringLiteral("ABSCHLUSS"), abschluss ? abschluss->Kennzahl() : QStringLiteral("ohne"));
    t->SetzeText(QStringLiteral("RELIGION"), ReligionText(jgd));
    if (const TFoerderung* foerderung = jgd.Foerderung())
        t->SetzeText(QStringLiteral("AUSL_FOERD"), foerderung->Bezeichnung());
    t->SetzeText(QStringLiteral("FREMDSPR"), FremdsprachenText(jgd));
    if (sg && sg->GetSchuljahr())
        t->SetzeText(QStringLiteral("SCHULJAHR"), sg->GetSchuljahr()->Bezeichnung());

    // Mother (suffix W, flags SIE_) and father (suffix M, flags ER_).
    struct Elternteil {
        TVerantwortlicher* V;
        QString Suffix;
        QString Praefix;
    };
    // A parent who is not found leaves all columns of that side blank, and a blank logical reads
    // back as null, not as false.
    for (const Elternteil& e : {Elternteil{Mutter(*schueler), QStringLiteral("_W"), QStringLiteral("SIE_")},
                                Elternteil{Vater(*schueler), QStringLiteral("_M"), QStringLiteral("ER_")}}) {
        if (!e.V)
            continue;
        const TVerantwortlicher& v = *e.V;
        t->SetzeText(QStringLiteral("TITEL") + e.Suffix, v.AkadTitel());
        t->SetzeText(QStringLiteral("NAME") + e.Suffix, v.Nachname());
        t->SetzeText(QStringLiteral("VORNAME") + e.Suffix, v.Rufname());
        const TGruppenelternschaftenListe& ge = *gruppe->Elternschaften();
        t->SetzeLogisch(e.Praefix + QStringLiteral("KL_VOR"), HatFunktion(ge, v, efVorsitzender));
        t->SetzeLogisch(e.Praefix + QStringLiteral("KL_STE"), HatFunktion(ge, v, efStellV));
        t->SetzeLogisch(e.Praefix + QStringLiteral("KL_KON"), HatFunktion(ge, v, efTeilnehmer));
        // Without a branch the class flags above are still written, but the school flags and
        // subjects of this parent stay blank.
        if (!sg)
            continue;
        const TSchulelternschaftenListe& se = *sg->Elternschaften();
        t->SetzeLogisch(e.Praefix + QStringLiteral("SE_MIT"), HatFunktion(se, v, efTeilnehmer));
        t->SetzeLogisch(e.Praefix + QStringLiteral("SE_VOR"), HatFunktion(se, v, efVorsitzender));
        t->SetzeLogisch(e.Praefix + QStringLiteral("SE_STE"), HatFunktion(se, v, efStellV));
        t->SetzeLogisch(e.Praefix + QStringLiteral("SE_KON"), SitztIn(*sg->GetGesamtkonferenzteilnahmen(), v));
        const QStringList faecher = Fachkonferenzen(*sg->GetFachkonferenzteilnahmen(), v);
        // The template has only FACH1 to FACH4 per parent; a fifth subject is dropped, as
        // SetzeText would throw for a column FACH5.
        for (int i = 0; i < faecher.size() && i < 4; ++i)
            t->SetzeText(e.Praefix + QStringLiteral("FACH%1").arg(i + 1), faecher.at(i));
    }

    // Only the name and the percentage depend on a lending entry. The amount paid and the paid
    // flag come from the year record and are written in either case.
    if (const TLehrmittelausleihe* ausleihe = jgd.Lehrmittelausleihe()) {
        t->SetzeText(QStringLiteral("INVNR1"), ausleihe->Bezeichnung());
        t->SetzeDezimal(QStringLiteral("INVNR3"), ausleihe->Prozent());
    }
    t->SetzeDezimal(QStringLiteral("INVNR2"), jgd.LehrmittelGezahlterBetrag().ToDouble());
    t->SetzeLogisch(QStringLiteral("T1"), jgd.LehrmittelBezahlt());
    t->SetzeText(QStringLiteral("IDENT"), schueler->IdentNummer());
    // Index 1 is the second address that is not deleted; a pupil with just one leaves the three
    // columns blank.
    if (const TAdresse* adresse = Adresse(*schueler, 1)) {
        t->SetzeText(QStringLiteral("STRASSE2"), adresse->Strasse());
        if (const TOrt* ort = adresse->Ort()) {
            t->SetzeText(QStringLiteral("PLZ2"), ort->PLZ());
            t->SetzeText(QStringLiteral("ORT2"), ort->Name());
        }
    }
    t->SetzeLogisch(QStringLiteral("KLASSENSPR"), jgd.Klassensprecher() == jgkKlassensprecher);
    t->SetzeLogisch(QStringLiteral("SCHULSPR"), jgd.Schuelersprecher() == jssSchuelersprecher);
    t->SetzeLogisch(QStringLiteral("SCH_STADT"), jgd.Stadtschuelerrat() == jssrStadtschuelerrat);
    t->SetzeLogisch(QStringLiteral("SCH_KREIS"), jgd.Kreisschuelerrat() == jskrKreisschuelerrat);
    t->SetzeLogisch(QStringLiteral("SCH_KLASSK"), SitztIn(*gruppe->Klassenkonferenzteilnahmen(), *schueler));
    // Without a branch this gives false instead of a blank field, and the test of sg must come
    // first because the list is reached through it.
    t->SetzeLogisch(QStringLiteral("SCH_GESAMT"), sg && SitztIn(*sg->GetGesamtkonferenzteilnahmen(), *schueler));
    const auto* aktiv = qobject_cast<const TAktiveJahrgangsdaten*>(&jgd);
    // The combined level counts only for an active year record and from 1 upwards: level 7 with
    // combined level 8 writes 8, with combined level 0 it writes 7.
    t->SetzeZahl(QStringLiteral("KOMBI"),
                 aktiv && aktiv->JahrgangsstufeKombi() >= 1 ? aktiv->JahrgangsstufeKombi() : jgd.GetJahrgangsstufe());
    t->SetzeText(QStringLiteral("WIED_KLASS"), schueler->Wiederholer());
}
