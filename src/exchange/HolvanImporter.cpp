/*
 * Brings the tables of a Holvan folder into the program's object tree and then saves the result in
 * one step. Importieren() asks the start dialog for its settings and hands them to the overload
 * that does the run: settings and key texts, school data, teachers, one ImportiereDatei per chosen
 * pupil table, then SpeichereDaten. LeseEinstellungen has to come before the reading steps,
 * because it fills FLaender and FSchluessel, which the catalogue lookups use to turn Holvan texts
 * into keys. New objects gather in the application's lists, in FImportierteListe and in
 * FVorgemerkt until SpeichereDaten passes them to a single Save. Between the steps, Pruefe turns
 * the user's stop request into an exception, which ends the run before that save.
 */
#include "exchange/HolvanImporter.h"

#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/Format.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "exchange/HolvanTabelle.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/AlleSchuelerListe.h"
#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/Bezeichnung.h"
#include "model/Dienstbezeichnung.h"
#include "model/Fach.h"
#include "model/FachStunden.h"
#include "model/FachStundenListe.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/FaecherListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Konfession.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/Lehramt.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/LehrerRoutinen.h"
#include "model/ListFinder.h"
#include "model/ObjectHelpers.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/Schueler.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/TextLaengen.h"
#include "opf/OPFManager.h"
#include "opf/ObjectErrors.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// The folder the start dialog proposes while the program runs.
QString& GemerktesVerzeichnis() {
    // Returned by reference, so Importieren() can assign the user's choice to it; the value lasts
    // until the program ends and is not written anywhere here.
    static QString verzeichnis = QDir::home().filePath(QStringLiteral("Holvwin"));
    return verzeichnis;
}

// The record as the user knows it in the length messages; what is not named here is part of its parent.
QString LaengenPraefix(const TtiObject& objekt, const QString& elternPraefix) {
    // An object of none of these classes takes the prefix of its parent, so a nested list or part
    // is reported under the nearest record the user knows. A place below an address is therefore
    // reported as "Ort", not as "Adresse".
    if (objekt.inherits("TOrt"))
        return QStringLiteral("Ort");
    if (objekt.inherits("TAdresse"))
        return QStringLiteral("Adresse");
    if (objekt.inherits("TKontakt"))
        return QStringLiteral("Kontakt");
    if (objekt.inherits("TVerantwortlicher"))
        return QStringLiteral("Verantwortliche(r)");
    return elternPraefix;
}

// The column widths of the object and of everything it owns (addresses, contacts, guardians, year records).
void LaengenPruefen(const TtiObject& objekt, const QString& praefix, TtiObjectErrors& fehler) {
    // Checks the object itself first and then descends through Children(), handing each child its
    // own prefix. All findings collect in the one `fehler`, so a single message can name every
    // text that is too long.
    TextLaengenPruefen(objekt, praefix, fehler);
    for (const TtiObject* kind : objekt.Children())
        LaengenPruefen(*kind, LaengenPraefix(*kind, praefix), fehler);
}

// std::lround rounds halves away from zero: 2.5 seconds become 3, 2.4 become 2.
int RundeZahl(double wert) {
    return int(std::lround(wert));
}

} // namespace

// `oberflaeche` may be null. The dialog-driven Importieren() then returns at once, while the
// overload with a folder still runs, without a progress window and without a way to stop it; its
// messages go to the log and to OnInfo and OnWarning.
THolvanImporter::THolvanImporter(IUserInteraction& ui, IHolvanImportOberflaeche* oberflaeche)
    : FUI(ui), FOberflaeche(oberflaeche), FLog(TLogger::Get(QStringLiteral("HolvanImport"))) {}

THolvanImporter::~THolvanImporter() = default;

// ---------------------------------------------------------------------------------------------------------------
// rules without a run

QString THolvanImporter::VorgeschlagenesVerzeichnis() {
    // The remembered folder wins when it exists, and also when neither folder exists, so the
    // proposal may name a folder that is not there. The run checks the folder again before it
    // reads anything.
    const QString gemerkt = GemerktesVerzeichnis();
    const QString opt = QStringLiteral("/opt/Holvwin");
    if (QFileInfo(gemerkt).isDir() || !QFileInfo(opt).isDir())
        return gemerkt;
    return opt;
}

// Gives the bare file names, without the folder, that have exactly four characters between "S_"
// and ".DBF" in any letter case: "s_2004.dbf" fits, "S_04.DBF" does not. The four characters need
// not be digits.
QStringList THolvanImporter::JahrgangsDateien(const QString& verzeichnis) {
    static const QRegularExpression muster(QStringLiteral("^S_....\\.DBF$"), QRegularExpression::CaseInsensitiveOption);
    QStringList dateien;
    // QDir takes an empty path for the current directory, so without this check the program's
    // working directory would be searched.
    if (verzeichnis.isEmpty())
        return dateien;
    for (const QString& name : QDir(verzeichnis).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
        if (muster.match(name).hasMatch())
            dateien << name;
    return dateien;
}

// Compares without regard to case, because the tables come from a system that ignores it while
// Linux file names do not. The result is the full path in the spelling found on disk, or an empty
// string when nothing fits.
QString THolvanImporter::FindeDatei(const QString& verzeichnis, const QString& name) {
    const QDir dir(verzeichnis);
    for (const QString& eintrag : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (eintrag.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(eintrag);
    return QString();
}

// The counterpart of FindeDatei for folders; it looks only at the direct subfolders of
// `verzeichnis`, not deeper.
QString THolvanImporter::FindeOrdner(const QString& verzeichnis, const QString& name) {
    const QDir dir(verzeichnis);
    for (const QString& eintrag : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (eintrag.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(eintrag);
    return QString();
}

// Tells three cases apart: blank text counts as 0, readable text gives its number, and anything
// else gives nullopt so that the caller can warn.
std::optional<double> THolvanImporter::TextAlsZahl(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // TryStrToFloatGerman writes its result here; the value is returned only when that call
    // reports success.
    double wert = 0;
    // The German form first: "," is the separator, a "." is none.
    if (!t.contains(QLatin1Char('.')) && TryStrToFloatGerman(t, wert))
        return wert;
    // Second attempt with the point read as decimal separator: "1.5" becomes "1,5" and gives 1.5,
    // and "1.234" gives 1.234, not 1234. "1.234,5" ends up with two commas and is refused rather
    // than guessed.
    QString ersetzt = t;
    ersetzt.replace(QLatin1Char('.'), QLatin1Char(','));
    if (ersetzt.count(QLatin1Char(',')) <= 1 && TryStrToFloatGerman(ersetzt, wert))
        return wert;
    return std::nullopt;
}

// Splits a value such as "31 Gymnasium" into its leading digits "31" and the trimmed rest
// "Gymnasium". For an empty value the bound is -1, so the loop does not run and both results stay
// empty.
void THolvanImporter::TeileSchulform(const QString& wert, QString& kennzahl, QString& bezeichnung) {
    int i = 0;
    while (i < wert.size() - 1 && wert.at(i).isDigit())
        ++i;
    kennzahl = wert.left(i);
    bezeichnung = wert.mid(i).trimmed();
}

// Each of the form slots n owns 14 consecutive columns, counted from 1: n = 1, k = 1 is G1, n = 2,
// k = 1 is G15, and n = 6, k = 13 is G83. LeseSchuldaten asks for k from 1 to 13, so the last
// column of each block is not read.
QString THolvanImporter::GeldSpalte(int n, int k) {
    return QStringLiteral("G%1").arg((n - 1) * 14 + k);
}

// Only the first character decides. A code outside 0 to 7 is returned whole and unchanged, so the
// user still sees what the table held.
QString THolvanImporter::FoerderungText(const QString& auslFoerd) {
    if (auslFoerd.isEmpty())
        return QString();
    switch (auslFoerd.at(0).unicode()) {
    case '0':
        return QStringLiteral("keine Förderung");
    case '1':
        return QStringLiteral("Förderkurs Zweitsprache");
    case '2':
        return QStringLiteral("Förderunterricht");
    case '3':
    case '6':
    case '7':
        return QStringLiteral("herkunftsspr. Unterricht");
    case '4':
        return QStringLiteral("Förderunt. + herkunftsspr.");
    case '5':
        return QStringLiteral("Förderunt. + Förderkurs");
    default:
        return auslFoerd;
    }
}

// An empty value is a valid "no recommendation" (empfKeine), while -1 marks a text that is not
// known. The comparison is exact, so "gy" also gives -1.
int THolvanImporter::Empfehlung(const QString& wert) {
    if (wert.isEmpty())
        return empfKeine;
    if (wert == QLatin1String("HS"))
        return empfHauptschule;
    if (wert == QLatin1String("RS"))
        return empfRealschule;
    if (wert == QLatin1String("GY"))
        return empfGymnasium;
    return -1;
}

// Upper case first, so "n.v." and "N.V." count alike. Every other remark, an empty one included,
// means jgdsVersetzung.
int THolvanImporter::VersetzungsStatus(const QString& versBem) {
    const QString text = UpperCase(versBem);
    if (text == QLatin1String("N") || text == QLatin1String("N.V."))
        return jgdsNichtVersetzung;
    if (text == QLatin1String("F"))
        return jgdsWiederholung;
    return jgdsVersetzung;
}

namespace {

// Maps the numbers 61 to 78 onto the 18 entries by position: 61 gives "ML", 78 gives "MC". The
// range check and the length of the table belong together; a changed table needs changed bounds,
// or the index runs past its end. Any other number gives "S".
QString HerkunftsCode(int zahl) {
    static const char* const codes[] = {"ML", "MG", "MI", "MK", "MR", "MZ", "MQ", "MP", "MJ",
                                        "MO", "MS", "MT", "MN", "MB", "MF", "MV", "MX", "MC"};
    if (zahl >= 61 && zahl <= 78)
        return QLatin1String(codes[zahl - 61]);
    return QStringLiteral("S");
}

} // namespace

// The digits '1' to '8' pick the entry by position: '1' gives "EN", '8' gives "IT". Any other
// character gives "S", the value LeseFremdsprachen tests for to recognise a language it cannot
// name.
QString THolvanImporter::SprachKennzahl(QChar c) {
    static const char* const codes[] = {"EN", "FR", "LA", "RS", "SN", "GR", "NL", "IT"};
    if (c >= QLatin1Char('1') && c <= QLatin1Char('8'))
        return QLatin1String(codes[c.unicode() - '1']);
    return QStringLiteral("S");
}

QList<THolvanFremdsprache> THolvanImporter::LeseFremdsprachen(const QString& fremdspr) {
    QList<THolvanFremdsprache> ergebnis;
    // Entries stand three characters apart and only the first two of each are read. "11 22" gives
    // English as first language from position 0 and French as second from position 3. The bound
    // size() - 1 makes sure that the character at start + 1 exists, so a lone character at the end
    // is ignored.
    for (int start = 0; start < fremdspr.size() - 1; start += 3) {
        const QChar erstes = fremdspr.at(start);
        THolvanFremdsprache f;
        f.Art = baPflicht;
        // A first digit of 1 to 5 gives the position of the language and the second character
        // gives the language itself. Any other start means that both characters together form one
        // number for lessons in the language of origin.
        if (erstes >= QLatin1Char('1') && erstes <= QLatin1Char('5')) {
            f.FachKennzahl = SprachKennzahl(fremdspr.at(start + 1));
            switch (erstes.unicode()) {
            case '1':
                f.Typ = fstErste;
                break;
            case '2':
                f.Typ = fstZweite;
                break;
            case '3':
                f.Typ = fstDritte;
                break;
            case '4':
                f.Typ = fstSonstige;
                f.Art = baWahlfrei;
                break;
            default:
                f.Typ = fstSonstige;
                f.Art = baAG;
                break;
            }
            // A language that cannot be named loses its rank: "19" starts as fstErste, but '9'
            // gives "S", so it ends as fstSonstige. Art keeps the value chosen above.
            if (f.FachKennzahl == QLatin1String("S"))
                f.Typ = fstSonstige;
        } else {
            // Text that is not a number is passed on as 0, which lies outside 61 to 78 and so
            // gives "S". "61" gives "ML" with the type fstHerkSprUnterricht.
            bool ok = false;
            const int zahl = fremdspr.mid(start, 2).toInt(&ok);
            f.FachKennzahl = HerkunftsCode(ok ? zahl : 0);
            f.Typ = fstHerkSprUnterricht;
        }
        ergebnis << f;
    }
    return ergebnis;
}

QString THolvanImporter::FotoSchluessel(const QString& nachname, const QString& vorname, const QDate& geboren,
                                        int geschlecht) {
    // Builds the key from two letters of the surname, one of the first name, day and month of
    // birth and a digit for the sex: Muster, Eva, born on 3 May, female, gives "MuE03051". Without
    // a valid date "3012" stands in, and a sex that is neither value appends "-1". The letter case
    // of the names is kept.
    const int code = geschlecht == gMaennlich ? 0 : geschlecht == gWeiblich ? 1 : -1;
    const QString datum = geboren.isValid() ? geboren.toString(QStringLiteral("ddMM")) : QStringLiteral("3012");
    return nachname.left(2) + vorname.left(1) + datum + QString::number(code);
}

QString THolvanImporter::StatusName(int status) {
    // The position in this list is the status value, so its order must follow the values of the
    // jgds constants. A value outside the list is shown as its number instead of reading past the
    // end.
    static const char* const namen[] = {"jgdsNormal",
                                        "jgdsVersetzung",
                                        "jgdsUeberspringen",
                                        "jgdsAufruecken",
                                        "jgdsAbgang",
                                        "jgdsNichtVersetzung",
                                        "jgdsWiederholung",
                                        "jgdsZuruecktreten",
                                        "jgdsUebergang",
                                        "jgdsUeberweisung",
                                        "jgdsGruppenwechsel",
                                        "jgdsUeberganginnerhalbSchule",
                                        "jgdsUeberweisungInnerhalbSchule"};
    return status >= 0 && status < int(std::size(namen)) ? QLatin1String(namen[status]) : QString::number(status);
}

// A line of the key file has fixed columns: the code at the start, the key in 8 characters from
// position 5 and the text in up to 72 characters from position 15. The first line whose code and
// trimmed key fit gives the text; without a key file (`zeilen` null) or without a hit the result
// is empty.
QString THolvanImporter::SchluesselZuText(const QStringList* zeilen, const QString& schluessel, const QString& code) {
    if (schluessel.isEmpty() || !zeilen)
        return QString();
    for (const QString& zeile : *zeilen)
        if (zeile.startsWith(code) && zeile.mid(5, 8).trimmed() == schluessel)
            return zeile.mid(15, 72).trimmed();
    return QString();
}

// The reverse of SchluesselZuText over the same columns. The text must agree exactly after
// trimming, letter case included; if two lines share a text, the first one gives the key.
QString THolvanImporter::TextZuSchluessel(const QStringList* zeilen, const QString& text, const QString& code) {
    if (!zeilen)
        return QString();
    for (const QString& zeile : *zeilen)
        if (zeile.startsWith(code) && zeile.mid(15, 72).trimmed() == text)
            return zeile.mid(5, 8).trimmed();
    return QString();
}

// ---------------------------------------------------------------------------------------------------------------
// messages and progress

void THolvanImporter::Info(const QString& text) {
    // Goes to the log in every case and to OnInfo when it is set. During a run with a window
    // OnInfo is the wrapper set up by Importieren, which shows information in the window only with
    // hioVerbose.
    FLog.Info(text);
    if (OnInfo)
        OnInfo(text);
}

void THolvanImporter::Warnung(const QString& text) {
    // Takes the same two ways as Info, but the wrapper around OnWarning shows the text in the
    // window whatever the options are.
    FLog.Warn(text);
    if (OnWarning)
        OnWarning(text);
}

void THolvanImporter::LogNotiz(const QString& text) {
    // For remarks that belong in the log only: OnWarning is not called, so the progress window
    // does not show them.
    FLog.Warn(text);
}

void THolvanImporter::ZeigeFortschritt(int position, const QString& datei) {
    if (!FFenster)
        return;
    // A negative position leaves the bar where it is, so that a caller can refresh only the file
    // name and the counters.
    if (position >= 0)
        FFenster->SetProgress(position);
    FFenster->SetDatei(datei);
    FFenster->SetLehrer(FImportierteLehrer);
    FFenster->SetRecordCount(FSchuelerAnzahl);
    FFenster->SetSchueler(FImportierteSchueler);
    FFenster->SetGelesen(FGelesen);
    FFenster->SetKlassen(FImportierteKlassen);
    FFenster->SetJahrgaenge(FImportierteSchulgliederungen);
    // Lets the window handle pending clicks as well, so a press of the stop button during a long
    // loop is noticed. It only gets recorded here; the run ends at the next Pruefe.
    FFenster->NachrichtenVerarbeiten();
}

// The place where a stop request takes effect: pending messages run first, so that a click made
// just now counts, then the request ends the step with EHolvanImportAbbruch carrying `text`.
// Without a window there is nobody to ask and the call does nothing.
void THolvanImporter::Pruefe(const QString& text) {
    if (FFenster) {
        FFenster->NachrichtenVerarbeiten();
        if (FFenster->Abbruch())
            throw EHolvanImportAbbruch(text);
    }
}

// Lists what is imported for the first log line, for example "Umfang: Lehrer(innen),
// Schüler(innen)", or "---" when neither option is set.
QString THolvanImporter::UmfangText() const {
    QString umfang;
    if (FOptions.Enthaelt(hioLehrerImportieren))
        umfang = QStringLiteral("Lehrer(innen)");
    if (FOptions.Enthaelt(hioSchuelerImportieren))
        umfang += (umfang.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("Schüler(innen)");
    if (umfang.isEmpty())
        umfang = QStringLiteral("---");
    QString text = QStringLiteral("Umfang: ") + umfang;
    if (FOptions.Enthaelt(hioReparaturModus))
        text += QStringLiteral("; Reparaturmodus");
    return text;
}

// An unreadable number does not stop the import: it is reported together with its field and
// counted as 0. An empty field is 0 without a warning.
double THolvanImporter::FeldAlsZahl(const THolvanTabelle& tabelle, const QString& feld) {
    const QString text = tabelle.Text(feld);
    if (const std::optional<double> zahl = TextAlsZahl(text))
        return *zahl;
    Warnung(QStringLiteral("Der Wert %1 in Feld %2 ist keine gültige Dezimalzahl (und nicht NULL)").arg(text, feld));
    return 0;
}

// Needs FVerzeichnis and FDataCodePage to be set. When no file fits in any spelling, the path with
// the plain name is passed on, so THolvanTabelle is still given the name of the expected table.
std::unique_ptr<THolvanTabelle> THolvanImporter::OeffneTabelle(const QString& name) {
    QString datei = FindeDatei(FVerzeichnis, name);
    if (datei.isEmpty())
        datei = QDir(FVerzeichnis).filePath(name);
    return std::make_unique<THolvanTabelle>(datei, FDataCodePage == dcpOEM ? TDBFZeichensatz::CP850
                                                                           : TDBFZeichensatz::Windows1252);
}

// ---------------------------------------------------------------------------------------------------------------
// the run

void THolvanImporter::Importieren() {
    if (!FOberflaeche)
        return;
    QString verzeichnis = VorgeschlagenesVerzeichnis();
    THolvanImportOptions optionen(cVorgeschlageneOptionen);
    TDataCodePage codePage = dcpAnsi;
    QStringList dateien;
    // The values above are only proposals; the dialog replaces them with the user's choice. On
    // cancel nothing has been changed yet, neither the remembered folder nor the main window.
    if (!FOberflaeche->StartDialog(verzeichnis, optionen, codePage, dateien))
        return;
    // Remembered before the run, so the next dialog proposes this folder even if the import fails.
    GemerktesVerzeichnis() = verzeichnis;
    FDataCodePage = codePage;
    FOberflaeche->HauptfensterAktiv(false);
    // The main window is locked during the run and has to be released on both ways out; the
    // exception then goes on to the caller.
    try {
        Importieren(verzeichnis, optionen, dateien);
    } catch (...) {
        FOberflaeche->HauptfensterAktiv(true);
        throw;
    }
    FOberflaeche->HauptfensterAktiv(true);
}

void THolvanImporter::Importieren(const QString& verzeichnis, THolvanImportOptions optionen,
                                  std::optional<QStringList> importFiles) {
    QElapsedTimer uhr;
    uhr.start();
    // Set before the first step, since UmfangText, OeffneTabelle and the reading steps take
    // options and folder from these fields.
    FOptions = optionen;
    FVerzeichnis = verzeichnis;
    if (!QFileInfo(verzeichnis).isDir()) {
        FUI.Error(QString(), QStringLiteral("Das Verzeichnis %1 existiert nicht.").arg(verzeichnis));
        return;
    }
    const QStringList alle = JahrgangsDateien(verzeichnis);
    if (alle.isEmpty()) {
        FUI.Error(
            QString(),
            QStringLiteral("Im Verzeichnis %1 wurden keine importierbaren Holvan-Daten gefunden.").arg(verzeichnis));
        return;
    }
    // No list means every pupil table of the folder. A list that is present but empty means none:
    // the loop below is skipped, while school data and teachers are still read and saved.
    const QStringList dateien = importFiles ? *importFiles : alle;

    if (FOberflaeche)
        FFenster = FOberflaeche->OeffneFortschritt();
    // The caller's handlers are kept for two reasons: the wrappers below pass each message on to
    // them, and they are put back at the end of the run.
    const TLogEvent aeussereInfo = OnInfo, aeussereWarnung = OnWarning;
    if (FFenster) {
        // The wrappers hold a bare pointer to the window. They must therefore be taken off OnInfo
        // and OnWarning before FFenster is released, as the end of this method does.
        IHolvanImportFortschritt* fenster = FFenster.get();
        OnWarning = [fenster, aeussereWarnung](const QString& text) {
            fenster->LogWarnung(text);
            if (aeussereWarnung)
                aeussereWarnung(text);
        };
        const bool verbose = optionen.Enthaelt(hioVerbose);
        OnInfo = [fenster, aeussereInfo, verbose](const QString& text) {
            if (verbose)
                fenster->LogInfo(text);
            if (aeussereInfo)
                aeussereInfo(text);
        };
    }
    try {
        if (FFenster)
            FFenster->Initialisieren();
        Info(QStringLiteral("Start des Holvan-Imports (%1).").arg(UmfangText()));
        Pruefe(
            QStringLiteral("Das Übernehmen von Holvan-Daten wurde nach dem Öffnen der Holvan-Tabellen abgebrochen."));
        LadeVerkoDaten();
        Pruefe(QStringLiteral("Das Übernehmen von Holvan-Daten wurde nach dem Laden von Verko-Daten abgebrochen."));
        LeseEinstellungen();
        Pruefe(QStringLiteral("Das Übernehmen von Holvan-Daten wurde nach dem Lesen von Einstellungen abgebrochen."));
        LeseSchuldaten();
        Pruefe(QStringLiteral("Das Übernehmen von Holvan-Daten wurde nach dem Lesen von Schuldaten abgebrochen."));
        LeseLehrer();
        Pruefe(QStringLiteral("Das Übernehmen von Holvan-Daten wurde nach dem Lesen von Lehrkraftdaten abgebrochen."));
        // Several tables share the band from 15 to 55 in equal parts.
        const int anzahl = int(dateien.size());
        // Integer arithmetic: with three tables the shares start at 15, 28 and 41 and are 13 wide
        // each. With no table the body, and so the division by `anzahl`, is not reached.
        for (int i = 0; i < anzahl; ++i)
            ImportiereDatei(dateien.at(i), 15 + i * 40 / anzahl, 40 / anzahl);
        Pruefe(QStringLiteral("Das Übernehmen von Holvan-Daten wurde vor dem Speichern abgebrochen."));
        // The last point at which a stop request counts is just before this call; from here on the
        // run goes through to the end.
        SpeichereDaten();
        Info(QStringLiteral("Dauer: %1s").arg(RundeZahl(double(uhr.elapsed()) / 1000.0)));
        if (FFenster)
            FFenster->Fertig(false, QString());
        AppData().SchuljahrListe()->SetzeLaufendesSchuljahr();
    } catch (const std::exception& e) {
        // Failures and stop requests both end here and do not reach the caller. The window shows
        // the text in its closing state; without a window it goes out as a warning.
        const QString text = ExceptionText(e);
        FLog.Error(text);
        if (FFenster)
            FFenster->Fertig(true, text);
        else
            Warnung(text);
    }
    // The order matters: first the caller's handlers come back, then the window goes, because the
    // wrappers still point to it. This also runs after a failure.
    OnInfo = aeussereInfo;
    OnWarning = aeussereWarnung;
    FFenster.reset();
    if (FOberflaeche)
        FOberflaeche->Aktualisieren();
}

// Has to run before the reading steps: FindeLehrer compares against the teachers already known and
// the school years need their branches. Lists that are already filled are not read again.
void THolvanImporter::LadeVerkoDaten() {
    TApplicationData& app = AppData();
    if (app.LehrerListe()->ObjectState() == posEmpty)
        app.ReadLehrerListe();
    ReadIfEmpty(*app.SchuljahrListe());
    for (TSchuljahr* schuljahr : *app.SchuljahrListe())
        ReadIfEmpty(*schuljahr->Schulgliederungen());
    app.Laender();
}

void THolvanImporter::LeseEinstellungen() {
    // The four sources are read independently of each other. A table that fails costs only its own
    // setting, which falls back to a default with a warning, and the import goes on.
    try {
        auto t = OeffneTabelle(QStringLiteral("NET.DBF"));
        t->First();
        FKrankenkasseIstKK = t->Logisch(QStringLiteral("SCHALTER2"));
    } catch (const Exception&) {
        Warnung(QStringLiteral("Einstellung aus Tabelle NET (Krankenkasse/Telefon2) konnte nicht gelesen werden. "
                               "Angenommene Einstellung: Krankenkasse"));
        FKrankenkasseIstKK = true;
    }
    try {
        auto t = OeffneTabelle(QStringLiteral("VOREIN.DBF"));
        // The newest school year's record: the first in descending order of V_SCHULJ.
        int besterSatz = -1;
        QString besterJahr;
        for (t->First(); !t->Eof(); t->Next()) {
            const QString jahr = t->Text(QStringLiteral("V_SCHULJ"));
            // The strict comparison keeps the first of several records with the same year. The
            // years are compared as text, which gives the right order as long as they are written
            // alike.
            if (besterSatz < 0 || jahr > besterJahr) {
                besterSatz = t->RecNo();
                besterJahr = jahr;
            }
        }
        FBilderVerzeichnis.clear();
        if (besterSatz > 0) {
            // Walks forward again until the table stands on the chosen record, because the search
            // above left it at the end.
            for (t->First(); t->RecNo() < besterSatz; t->Next()) {
            }
            QString pfad = t->Text(QStringLiteral("V_SCHULDOP"));
            // Drops the last character of the stored path: "C:\HOLVWIN\BILDER\" becomes
            // "C:/HOLVWIN/BILDER" after the replacement below, and its last part "BILDER" is
            // looked up in the chosen folder. A bare drive such as "D:\" leaves "D:", which the
            // test for a colon refuses.
            pfad = pfad.left(pfad.size() - 1).trimmed();
            // A folder of the Windows world: its last name is looked up inside the chosen folder.
            pfad.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString name = pfad.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
            if (!name.isEmpty() && !name.contains(QLatin1Char(':')))
                FBilderVerzeichnis = FindeOrdner(FVerzeichnis, name);
        }
    } catch (const Exception&) {
        Warnung(QStringLiteral("Einstellung aus Tabelle VOREIN (Bilder-Verzeichnis) konnte nicht gelesen werden."));
    }
    try {
        auto t = OeffneTabelle(QStringLiteral("STAAT.DBF"));
        for (t->First(); !t->Eof(); t->Next()) {
            const QString feld = t->Text(QStringLiteral("FELD"));
            // The first three characters of FELD are the key and the rest is the name. The pair is
            // stored with the name first, since FindeLand searches by name and takes the key.
            FLaender.append({feld.mid(3), feld.left(3)});
        }
    } catch (const Exception&) {
        Warnung(QStringLiteral("Verwendeter Länderschlüssel aus der Tabelle STAAT  konnte nicht gelesen werden. Das "
                               "Mapping kann so nur auf Basis der Verwendeten Länderbezeichnungen erfolgen."));
    }
    const QString schluess = FindeDatei(FVerzeichnis, QStringLiteral("SCHLUESS.TXT"));
    QFile datei(schluess);
    if (!schluess.isEmpty() && datei.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = datei.readAll();
        const QString text = FDataCodePage == dcpOEM ? FromCp850(bytes) : FromCp1252(bytes);
        // "\r\n" stands first in the pattern so that a Windows line end counts as one break and
        // not two. The empty piece behind the final line end is removed afterwards.
        FSchluessel = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        if (!FSchluessel->isEmpty() && FSchluessel->last().isEmpty())
            FSchluessel->removeLast();
    } else {
        // Without the file the optional stays empty; the lookups then pass a null pointer, get an
        // empty key and have only the name to go by.
        FSchluessel.reset();
        Warnung(QStringLiteral("Die Schlüsseldatei (SCHLUESS.TXT) von Holvan kann nicht geladen werden.Das Mapping "
                               "kann so nur auf Basis der Bezeichnungen erfolgen, was zu unvollständigen Daten "
                               "führen kann."));
    }
}

void THolvanImporter::LeseSchuldaten() {
    if (!FOptions.Enthaelt(hioSchuldatenImportieren))
        return;
    ZeigeFortschritt(0, QStringLiteral("VOREIN.DBF"));
    auto vorein = OeffneTabelle(QStringLiteral("VOREIN.DBF"));
    auto geld = OeffneTabelle(QStringLiteral("GELD.DBF"));
    // Checked before any field of the school is set. The exception is not caught in this step, so
    // it ends the whole run.
    if (vorein->RecordCount() == 0 || geld->RecordCount() == 0)
        throw Exception(QStringLiteral("Die Tabellen VOREIN und GELD enthalten keine Schuldaten."));
    // The last record of the cross join in descending order of V_SCHULJ: the oldest VOREIN record (the last of
    // equals) with the last GELD record.
    int satz = -1;
    QString jahr;
    for (vorein->First(); !vorein->Eof(); vorein->Next()) {
        const QString j = vorein->Text(QStringLiteral("V_SCHULJ"));
        // "<=" lets a later record with the same year replace the earlier one, which gives the
        // last of equals. The test for satz < 0 accepts the first record whatever its year.
        if (satz < 0 || j <= jahr) {
            satz = vorein->RecNo();
            jahr = j;
        }
    }
    for (vorein->First(); vorein->RecNo() < satz; vorein->Next()) {
    }
    // All amounts below are read from this one record; nothing moves the table afterwards.
    geld->Last();

    TSchule& schule = *AppData().Schule();
    schule.SetName(vorein->Text(QStringLiteral("V_SCHULNAM")));
    schule.SetPLZ(vorein->Ganzzahl(QStringLiteral("V_PLZ")));
    schule.SetOrt(vorein->Text(QStringLiteral("V_ORT")));
    schule.SetAdresse(vorein->Text(QStringLiteral("V_STRASSE")));
    TSchulformVorgabensListe& vorgaben = *schule.SchulformVorgaben();
    for (int n = 1; n <= 6; ++n) {
        const QString wert = vorein->Text(QStringLiteral("V_SGL%1").arg(n));
        if (wert.isEmpty())
            continue;
        QString kennzahl, bezeichnung;
        TeileSchulform(wert, kennzahl, bezeichnung);
        TSchulform* schulform = FindeSchulform(kennzahl, bezeichnung);
        if (!schulform)
            continue;
        // Existing defaults of the form are updated and a new entry is made only when there is
        // none, so a repeated import does not add a second one.
        TSchulformVorgaben* vorgabe = vorgaben.FindFromSchulform(schulform);
        if (!vorgabe) {
            auto neu = TtiObject::CreateNew<TSchulformVorgaben>(&vorgaben);
            neu->SetSchulform(schulform);
            // The bare pointer is taken before the move, because `neu` is empty after Add while
            // the amounts are still to be set through `vorgabe`.
            vorgabe = neu.get();
            vorgaben.Add(std::move(neu));
        }
        for (int k = 1; k <= 13; ++k)
            vorgabe->SetLehrmittelausleiheSatz(k, FeldAlsZahl(*geld, GeldSpalte(n, k)));
    }
    FSchuldatenGelesen = true;
    ZeigeFortschritt(5, QString());
}

void THolvanImporter::LeseLehrer() {
    ZeigeFortschritt(5, QStringLiteral("LE_KURZ.DBF"));
    if (FOptions.Enthaelt(hioLehrerImportieren)) {
        try {
            // A stop request passes straight through. For any other failure the user decides:
            // Abort, which is also the default, throws again and ends the run; Ignore leaves a
            // warning, and the import goes on with the pupil tables.
            LeseLehrerDatensaetze();
        } catch (const EHolvanImportAbbruch&) {
            throw;
        } catch (const std::exception& e) {
            const auto* verko = dynamic_cast<const Exception*>(&e);
            const QString art = verko ? QStringLiteral("Exception") : QStringLiteral("std::exception");
            const QString text = QStringLiteral("Das Einlesen der Lehrerdaten aus Tabelle LE_KURZ ist fehlgeschlagen. "
                                                "Details:#13%1: %2")
                                     .arg(art, ExceptionText(e));
            const TUserAnswer antwort = FUI.Ask(
                QString(), text + QStringLiteral("\rMöchten Sie den Import abbrechen oder den Fehler ignorieren?"),
                TUserAnswer::Abort | TUserAnswer::Ignore, TUserAnswer::Abort, TUserMessageKind::Error);
            if (antwort == TUserAnswer::Abort)
                throw Exception(text);
            Warnung(text + QStringLiteral("\rLehrer-Daten werden übergangen."));
        }
    }
    ZeigeFortschritt(15, QString());
}

void THolvanImporter::LeseLehrerDatensaetze() {
    auto t = OeffneTabelle(QStringLiteral("LE_KURZ.DBF"));
    TLehrerListe& liste = *AppData().LehrerListe();
    t->Last();
    t->First();
    const int anzahl = t->RecordCount();
    // Clears FDatensatz on every way out, exceptions included. PruefeGueltigkeit puts this text
    // into its messages, so a value left behind would blame a teacher's record for a later object.
    struct Ende {
        QString& Datensatz;
        ~Ende() { Datensatz.clear(); }
    } ende{FDatensatz};
    for (; !t->Eof();) {
        const QString nachname = t->Text(QStringLiteral("LANGNAME"));
        const QString vorname = t->Text(QStringLiteral("VORNAME"));
        FDatensatz =
            QStringLiteral("Datensatz %1 der Tabelle LE_KURZ.DBF (%2, %3)").arg(t->RecNo()).arg(nachname, vorname);
        const QString kuerzel = t->Text(QStringLiteral("LEHRER"));
        const TDateTime geboren = t->Datum(QStringLiteral("GEBOREN"));
        // A teacher who is found is skipped entirely and not updated. Without hioLehrerSuchen each
        // record creates a new teacher.
        const bool vorhanden =
            FOptions.Enthaelt(hioLehrerSuchen) && FindeLehrer(nachname, vorname, geboren.Value(), kuerzel);
        if (!vorhanden) {
            auto lehrer = TtiObject::CreateNew<TLehrer>(&liste);
            TLehrer& l = *lehrer;
            // The names are set first, because FindeKonfession further down quotes them from this
            // object in its warning.
            l.SetNachname(nachname);
            l.SetRufname(vorname);
            l.SetKuerzel(kuerzel);
            // Only the lower-case letters "w" and "m" are known. With anything else the sex is not
            // set and a line goes to the log, but the teacher is still imported.
            const QString geschlecht = t->Text(QStringLiteral("L_GESCH"));
            if (geschlecht == QLatin1String("w"))
                l.SetGeschlecht(gWeiblich);
            else if (geschlecht == QLatin1String("m"))
                l.SetGeschlecht(gMaennlich);
            else
                LogNotiz(QStringLiteral("Ungültiges Geschlecht: '") + geschlecht + QStringLiteral("'") +
                         QStringLiteral(" bei ") + nachname + QStringLiteral(", ") + vorname);
            l.SetGeburtsdatum(geboren);
            l.SetGeburtsort(t->Text(QStringLiteral("L_GEBORT")));
            if (!t->IstNull(QStringLiteral("L_TELEFON")))
                l.Kontakte()->Add(NeuerKontakt(t->Text(QStringLiteral("L_TELEFON")), kaTelefon));
            if (!t->IstNull(QStringLiteral("L_FAX")))
                l.Kontakte()->Add(NeuerKontakt(t->Text(QStringLiteral("L_FAX")), kaFax));
            if (!t->IstNull(QStringLiteral("L_EMAIL")))
                l.Kontakte()->Add(NeuerKontakt(t->Text(QStringLiteral("L_EMAIL")), kaEMail));
            if (!t->IstNull(QStringLiteral("L_STRASSE")))
                if (auto adresse =
                        NeueAdresse(t->Text(QStringLiteral("L_STRASSE")), t->Text(QStringLiteral("L_PLZ")),
                                    t->Text(QStringLiteral("L_ORT")), QString(), QString(), QString(), QString(), true))
                    l.Adressen()->Add(std::move(adresse));
            l.SetKonfession(FindeKonfession(t->Text(QStringLiteral("L_KONF")), l));
            l.SetStaatsangehoerigkeit(FindeLandIso(t->Text(QStringLiteral("L_STAAT"))));
            const QString dienst = t->Text(QStringLiteral("L_DIENST"));
            // The table holds the text of the title, not its key. The key comes from the "ADB"
            // lines of the key file and is empty without that file; the search is given both.
            l.SetDienstbezeichnung(static_cast<TDienstbezeichnung*>(TListFinder::Find(
                TextZuSchluessel(FSchluessel ? &*FSchluessel : nullptr, dienst, QStringLiteral("ADB")), dienst,
                nfoIgnore, true, *AppData().Dienstbezeichnungen(), FUI)));
            const QString lehramt = t->Text(QStringLiteral("L_LEHRAMT"));
            l.SetLehramt(static_cast<TLehramt*>(TListFinder::Find(
                TextZuSchluessel(FSchluessel ? &*FSchluessel : nullptr, lehramt, QStringLiteral("LEH")), lehramt,
                nfoIgnore, true, *AppData().Lehraemter(), FUI)));
            for (int i = 1; i <= 3; ++i) {
                const QString code = t->Text(QStringLiteral("L_FACH%1").arg(i));
                if (code.isEmpty())
                    continue;
                // The columns count from 1, the subject slots of the teacher from 0. An empty
                // column is passed over silently, an unknown subject with a warning.
                if (TFach* fach = FindeFach(code))
                    l.SetFach(i - 1, fach);
                else
                    Warnung(QStringLiteral("Für den Lehrer \"%1, %2\" konnte das Holvan-Fach \"%3\" nicht übernommen "
                                           "werden, da in Verko kein entsprechendes Fach eingetragen wurde.")
                                .arg(nachname, vorname, code));
            }
            l.SetZugang(t->Datum(QStringLiteral("L_ZUGANG")));
            l.SetAbgang(t->Datum(QStringLiteral("ABGANG")));
            l.SetGrund(t->Text(QStringLiteral("L_GRUND")));
            l.SetZZBeurlaubt(t->Logisch(QStringLiteral("L_URLAUB")));
            l.SetNeuaufnahme(t->Logisch(QStringLiteral("L_SCHECK")));
            l.SetAbgeordnetAn(t->Text(QStringLiteral("L_NACH")));
            l.SetRegelstunden(FeldAlsZahl(*t, QStringLiteral("L_REGEL")));
            l.SetMehrunterricht(FeldAlsZahl(*t, QStringLiteral("L_MEHR")));
            l.SetArbZeitKontoPlus(FeldAlsZahl(*t, QStringLiteral("L_AKPLUS")));
            l.SetArbZeitKontoMinus(FeldAlsZahl(*t, QStringLiteral("L_AKMINUS")));
            l.SetStdAndereSchule(FeldAlsZahl(*t, QStringLiteral("L_ANDERE")));
            l.SetStdUnterrichtHier(FeldAlsZahl(*t, QStringLiteral("L_HIER")));
            for (int n = 1; n <= 8; ++n) {
                const QString code = t->Text(QStringLiteral("FACH%1").arg(n));
                if (code.isEmpty())
                    continue;
                if (TFach* fach = FindeFach(code)) {
                    auto stunden = TtiObject::CreateNew<TFachStunden>(l.FachStunden());
                    stunden->SetFach(fach);
                    stunden->SetStunden(FeldAlsZahl(*t, QStringLiteral("STUND%1").arg(n)));
                    l.FachStunden()->Add(std::move(stunden));
                } else {
                    Warnung(QStringLiteral("Die Fachstunden des Lehrers \"%1, %2\" für das Holvan-Fach \"%3\" "
                                           "konnten nicht übernommen werden, da in Verko kein entsprechendes Fach "
                                           "eingetragen wurde.")
                                .arg(nachname, vorname, code));
                }
            }
            // Runs while the teacher is still outside the list: when a text is too long it throws,
            // and the teacher is freed with `lehrer` instead of staying in the list.
            PruefeGueltigkeit(l, QStringLiteral("Lehrer(in)"), nachname + QStringLiteral(", ") + vorname);
            // From here on FindeLehrer finds this teacher too, so with hioLehrerSuchen a second
            // record for the same person in the table is skipped.
            liste.Add(std::move(lehrer));
            ++FImportierteLehrer;
            Info(QStringLiteral("Lehrer(in) importiert: %1, %2").arg(nachname, vorname));
        }
        t->Next();
        // Runs from 5 towards 15: at record 20 of 40 it is 5 + 20 * 10 / 40 = 10.
        ZeigeFortschritt(5 + t->RecNo() * 10 / std::max(anzahl, 1), QStringLiteral("LE_KURZ.DBF"));
    }
}

bool THolvanImporter::PruefeGueltigkeit(const TtiObject& objekt, const QString& art, const QString& name) {
    // A text longer than its column would fail the one save of the whole run with the server's message, naming no
    // record: the run is refused here, naming the record and the field, and nothing of it is saved.
    TtiObjectErrors laengen;
    // Collects every text that is too long before it throws, so the user can correct them all at
    // once. When FDatensatz is set the message names the table record, otherwise `art` and `name`.
    LaengenPruefen(objekt, art, laengen);
    if (!laengen.IsEmpty())
        throw Exception(
            QStringLiteral("%1 kann nicht übernommen werden:\r%2\rDer Import wurde abgebrochen, es wurde "
                           "nichts davon gespeichert.")
                .arg(FDatensatz.isEmpty() ? art + QStringLiteral(" ") + name : QStringLiteral("Der ") + FDatensatz,
                     laengen.Text(QStringLiteral("\r"))));
    TtiObjectErrors fehler;
    // Other rule violations are not fatal: the object is kept and the warning asks for a
    // correction. The method thus returns true or throws; false does not occur.
    if (objekt.IsValid(fehler))
        return true;
    Warnung(QStringLiteral("%1 %2 trotz Fehlern bzw. unvollständigen Daten gespeichert. Bitte korrigieren Sie die "
                           "Daten!\rDetails:\r%3")
                .arg(art, name, fehler.Text(QStringLiteral("\r"))));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// catalogue lookups

TFach* THolvanImporter::FindeFach(const QString& kennzahl) {
    TFaecherListe& faecher = *AppData().Schule()->Faecher();
    ReadIfEmpty(faecher);
    TFach* gefunden = nullptr;
    for (TFach* fach : faecher)
        if (!fach->Deleted() && fach->Kennzahl() == kennzahl) {
            gefunden = fach;
            break;
        }
    if (!gefunden) {
        const QString text = SchluesselZuText(FSchluessel ? &*FSchluessel : nullptr, kennzahl, QStringLiteral("FAC"));
        if (!text.isEmpty())
            for (TFach* fach : faecher)
                if (!fach->Deleted() && fach->Bezeichnung() == text) {
                    gefunden = fach;
                    break;
                }
    }
    // An imported subject has to be among the selected ones. The change is made on the catalogue
    // entry itself, so the entry is noted with Vormerken to make sure that SpeichereDaten includes
    // it.
    if (gefunden && !gefunden->Ausgewaehlt()) {
        gefunden->SetAusgewaehlt(true);
        Vormerken(*gefunden);
    }
    return gefunden;
}

TKonfession* THolvanImporter::FindeKonfession(const QString& text, const TPerson& person) {
    if (text.isEmpty())
        return nullptr;
    TKonfessionenListe& liste = *AppData().Konfessionen();
    // One lookup for the original text and for the replacement names below: the key from the "KON"
    // lines together with the name.
    const auto suche = [&](const QString& t) {
        return static_cast<TKonfession*>(
            TListFinder::Find(TextZuSchluessel(FSchluessel ? &*FSchluessel : nullptr, t, QStringLiteral("KON")), t,
                              nfoIgnore, true, liste, FUI));
    };
    if (TKonfession* k = suche(text))
        return k;
    // Holvan's general terms are tried under the names used in this catalogue, but only after the
    // original text has found nothing. The result of this second search is returned as it is, even
    // null, and then without the warning below.
    if (text == QLatin1String("evangelisch"))
        return suche(QStringLiteral("ev.-luth."));
    if (text == QLatin1String("katholisch"))
        return suche(QStringLiteral("röm.-kath."));
    if (text == QLatin1String("sonstig"))
        return suche(QStringLiteral("sonstige"));
    if (text == QLatin1String("islam")) {
        // The only confession that may be created here (nfoCreate). When its StatRel flag has to
        // be set, the whole list is noted for saving.
        auto* k = static_cast<TKonfession*>(
            TListFinder::Find(QStringLiteral("A"), QStringLiteral("islam"), nfoCreate, true, liste, FUI));
        if (k && !k->StatRel()) {
            k->SetStatRel(true);
            Vormerken(liste);
        }
        return k;
    }
    Warnung(QStringLiteral("%1, %2 %3 hat unbekannte Konfession: \"%4\"")
                .arg(person.Nachname(), person.Rufname(), person.Namenszusatz(), text));
    return nullptr;
}

TLand* THolvanImporter::FindeLand(const QString& text) {
    if (text.isEmpty())
        return nullptr;
    QString name = text;
    // Shortened names are widened before the search, "Soneur" to "Soneuropa" for example; a name
    // not in this map stays as it is.
    static const QMap<QString, QString> breiter{{QStringLiteral("Soneur"), QStringLiteral("Soneuropa")},
                                                {QStringLiteral("Sonafri"), QStringLiteral("Sonafrika")},
                                                {QStringLiteral("Soname"), QStringLiteral("Sonamerika")},
                                                {QStringLiteral("Sonasi"), QStringLiteral("Sonasien")}};
    name = breiter.value(name, name);
    QString schluessel;
    for (const auto& [land, key] : FLaender)
        if (land == name) {
            schluessel = key;
            break;
        }
    TLand* land = nullptr;
    try {
        // While FLaenderAnlegen is set, an unknown country leads to a question that offers "no to
        // all". That answer arrives as EDontAskAgain, clears the flag, and later countries are
        // then looked up without asking.
        land = static_cast<TLand*>(TListFinder::Find(schluessel, name, FLaenderAnlegen ? nfoAskWithNoToAll : nfoIgnore,
                                                     true, *AppData().Laender(), FUI));
    } catch (const EDontAskAgain&) {
        FLaenderAnlegen = false;
        land = nullptr;
    }
    if (!land)
        LogNotiz(QStringLiteral("Land nicht zugeordnet: ") + text);
    return land;
}

TLandIso* THolvanImporter::FindeLandIso(const QString& text) {
    // An unknown or empty country gives null here, and the ISO list is not consulted.
    TLand* land = FindeLand(text);
    return land ? AppData().LaenderIso()->FindByLand(land) : nullptr;
}

TSchulform* THolvanImporter::FindeSchulform(const QString& kennzahl, const QString& bezeichnung) {
    bool ok = false;
    int zahl = kennzahl.toInt(&ok);
    // toInt gives 0 for text that is not a number; -1 keeps such a value from matching a form
    // whose number really is 0.
    if (!ok)
        zahl = -1;
    TSchulformenListe& liste = *AppData().Schulformen();
    for (TSchulform* schulform : liste)
        if (!schulform->Deleted() && schulform->Kennzahl() == zahl)
            return schulform;
    Warnung(QStringLiteral("Die folgende Schulform wurde nicht gefunden: Kennzahl: %1 Bezeichung: %2")
                .arg(kennzahl, bezeichnung));
    // Not found means a warning and the first form of the list; null comes back only when the list
    // is empty. The description serves only the warning and plays no part in the search.
    return liste.Count() > 0 ? liste.Items(0) : nullptr;
}

TLehrer* THolvanImporter::FindeLehrer(const QString& nachname, const QString& vorname, double geboren,
                                      const QString& kuerzel) {
    for (TLehrer* lehrer : *AppData().LehrerListe()) {
        // Surname and first name must agree exactly. The short code and the date of birth only
        // have to be free of contradiction: a value missing on either side counts as a match, and
        // 0 stands for no date. A teacher stored without a date is therefore found by a record
        // that has one, while two different dates rule the match out.
        if (lehrer->Nachname() != nachname || lehrer->Rufname() != vorname)
            continue;
        const bool kuerzelPasst = kuerzel.isEmpty() || lehrer->Kuerzel().isEmpty() || lehrer->Kuerzel() == kuerzel;
        const double datum = lehrer->Geburtsdatum().Value();
        const bool datumPasst = geboren == 0 || datum == 0 || datum == geboren;
        if (kuerzelPasst && datumPasst)
            return lehrer;
    }
    return nullptr;
}

std::unique_ptr<TAdresse> THolvanImporter::NeueAdresse(const QString& strasse, const QString& plz, const QString& ort,
                                                       const QString& ortsteil, const QString& landkreis,
                                                       const QString& linie, const QString& haltestelle,
                                                       bool hauptwohnsitz) {
    // Street and place are the minimum; the postcode may be missing. Callers must expect null and
    // add nothing in that case.
    if (strasse.isEmpty() || ort.isEmpty())
        return nullptr;
    auto adresse = TtiObject::CreateNew<TAdresse>();
    adresse->SetStrasse(strasse);
    adresse->SetHauptwohnsitz(hauptwohnsitz);
    // The address only refers to the place. The place itself belongs to the shared list, and
    // addresses in the same place share one object.
    adresse->SetOrt(FindeOrt(plz, ort, ortsteil, landkreis));
    adresse->SetOPNV(haltestelle + QLatin1Char(' ') + linie);
    return adresse;
}

TOrt* THolvanImporter::FindeOrt(const QString& plz, const QString& name, const QString& ortsteil,
                                const QString& landkreis) {
    // The postcode must agree exactly, while name, district and county are compared without regard
    // to case. All four count, so the same town with another district is a place of its own.
    TOrteListe& orte = *AppData().Orte();
    for (TOrt* ort : orte)
        if (!ort->Deleted() && ort->PLZ() == plz && AnsiSameText(ort->Ortsteil(), ortsteil) &&
            AnsiSameText(ort->Name(), name) && AnsiSameText(ort->Landkreis(), landkreis))
            return ort;
    auto neu = TtiObject::CreateNew<TOrt>(&orte);
    neu->SetPLZ(plz);
    neu->SetName(name);
    neu->SetOrtsteil(ortsteil);
    neu->SetLandkreis(landkreis);
    // Checked before the place joins the shared list, so a text that is too long leaves no
    // half-accepted place behind.
    PruefeGueltigkeit(*neu, QStringLiteral("Ort"), name);
    TOrt* ort = neu.get();
    // Added at once, so the next address with the same details finds this object. SpeichereDaten
    // saves the list later together with everything else.
    orte.Add(std::move(neu));
    return ort;
}

std::unique_ptr<TKontakt> THolvanImporter::NeuerKontakt(const QString& text, int art) {
    std::unique_ptr<TKontakt> kontakt;
    // The kind decides the class of the contact; every value not named here becomes a phone
    // contact.
    switch (art) {
    case kaEMail:
        kontakt = TtiObject::CreateNew<TEMailKontakt>();
        break;
    case kaBank:
        kontakt = TtiObject::CreateNew<TBankKontakt>();
        break;
    case kaFax:
        kontakt = TtiObject::CreateNew<TFaxKontakt>();
        break;
    default:
        kontakt = TtiObject::CreateNew<TTelefonKontakt>();
        break;
    }
    kontakt->SetAdresse(text);
    return kontakt;
}

// ---------------------------------------------------------------------------------------------------------------
// the saving pass

void THolvanImporter::SpeichereDaten() {
    TApplicationData& app = AppData();
    if (FFenster)
        FFenster->Speichern();
    // The whole import is one run of the save group over every start object, in the order of the earlier single
    // saves: a failure anywhere (a group, a year record) leaves no pupil or teacher behind without it.
    std::vector<TtiObject*> lauf;
    QStringList meldungen;
    const auto mit = [&](TtiObject* objekt, const QString& meldung) {
        // Leaves out what is null, unchanged or already in the run, so callers may offer objects
        // without checking first. The report is collected only when the object is really taken in.
        if (!objekt || !objekt->Dirty() || std::find(lauf.begin(), lauf.end(), objekt) != lauf.end())
            return;
        lauf.push_back(objekt);
        if (!meldung.isEmpty())
            meldungen << meldung;
    };
    // Noted objects come first, then school, health insurers, countries and places, then the
    // pupils and teachers that can refer to them. A new start object should go in front of those
    // that refer to it.
    for (TtiObject* objekt : FVorgemerkt)
        mit(objekt, QString());
    mit(app.Schule(), QStringLiteral("Allgemeine Schuldaten gespeichert."));
    mit(app.Krankenkassen(), QStringLiteral("Zusätzliche Krankenkassen gespeichert."));
    mit(app.Laender(), QStringLiteral("Zusätzliche Länder gespeichert."));
    mit(app.Orte(), QStringLiteral("Zusätzliche Orte gespeichert."));
    ZeigeFortschritt(55, QString());
    const int anzahl = int(FImportierteListe.size());
    if (FFenster)
        FFenster->SetSpeichernCount(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        TSchueler& s = *FImportierteListe.at(size_t(i));
        // Must come before `mit`, which looks at Dirty() and would pass over a pupil whose changes
        // arise only during the preparation.
        s.SpeichernVorbereiten(true);
        mit(&s, QStringLiteral("Schüler(in) %1, %2 %3 gespeichert.").arg(s.Nachname(), s.Rufname(), s.Namenszusatz()));
    }
    // The short codes are adjusted before the list joins the run, so that the changed values are
    // saved with it.
    if (app.LehrerListe()->Dirty())
        KorrigiereLehrerKuerzel();
    mit(app.LehrerListe(), QStringLiteral("Importierte Lehrer gespeichert."));
    TSchuljahrListe& schuljahre = *app.SchuljahrListe();
    // Only the list of school years joins the run, as the root of its tree. The walk below saves
    // nothing; it merely collects a report for each changed part.
    if (schuljahre.Dirty()) {
        // The reports of the tree's parts, in the order of the walk.
        meldungen << QStringLiteral("Importierte Zeiträume gespeichert.");
        for (TSchuljahr* schuljahr : schuljahre) {
            TSchulgliederungsListe& gliederungen = *schuljahr->Schulgliederungen();
            if (!gliederungen.Dirty())
                continue;
            meldungen << QStringLiteral("Importierte Schulgliederungen gespeichert.");
            for (TSchulgliederung* sg : gliederungen) {
                if (sg->Gruppen()->Dirty())
                    meldungen << QStringLiteral("Gruppen des Schulgliederungs %1 gespeichert.").arg(sg->GetBezeichnung());
                for (TGruppe* gruppe : *sg->Gruppen()) {
                    if (gruppe->Jahrgangsdaten()->Dirty())
                        meldungen << QStringLiteral("Jahrgangsdaten der Gruppe %1 im Schulgliederung %2 gespeichert.")
                                         .arg(gruppe->Bezeichnung(), sg->GetBezeichnung());
                    for (TAktiveJahrgangsdaten* jgd : *gruppe->Jahrgangsdaten())
                        if (jgd->Belegungen()->Dirty())
                            meldungen << QStringLiteral("Belegungen der Gruppe %1 im Schulgliederung %2 gespeichert.")
                                             .arg(gruppe->Bezeichnung(), sg->GetBezeichnung());
                }
            }
        }
        lauf.push_back(&schuljahre);
    }
    ZeigeFortschritt(75, QString());
    // The only save of the import. It is skipped when nothing has changed, and its exception goes
    // on to Importieren, which shows it.
    if (!lauf.empty())
        TBaseObject::Save(lauf, {cStandardTaskSave, cBezeichnungTaskSave});
    // Reached only after a successful save: the notes are dropped, each pupil gets
    // NachDemSpeichern, and the collected reports go out. After a failure none of these messages
    // appears, so the log does not claim a save that did not happen.
    FVorgemerkt.clear();
    for (int i = 0; i < anzahl; ++i) {
        FImportierteSchueler = i + 1;
        FImportierteListe.at(size_t(i))->NachDemSpeichern();
    }
    for (const QString& meldung : meldungen)
        Info(meldung);
    ZeigeFortschritt(100, QString());
}

// Remembers an object once for the saving pass. FVorgemerkt does not own it, so the object has to
// live until SpeichereDaten has run.
void THolvanImporter::Vormerken(TtiObject& objekt) {
    if (std::find(FVorgemerkt.begin(), FVorgemerkt.end(), &objekt) == FVorgemerkt.end())
        FVorgemerkt.push_back(&objekt);
}

void THolvanImporter::KorrigiereLehrerKuerzel() {
    for (TLehrer* lehrer : *AppData().LehrerListe()) {
        // Teachers in any state other than posCreate keep their short code as it is, and an empty
        // one is not filled in.
        if (lehrer->ObjectState() != posCreate || lehrer->Kuerzel().isEmpty())
            continue;
        if (KuerzelVergeben(-1, lehrer->Kuerzel()))
            continue;
        int geloescht = -1;
        QString vorschlag;
        // The suggestion comes back in `vorschlag`. When it stays empty, the teacher keeps the
        // short code from the table.
        GetUniqueKuerzel(int(lehrer->OID().AsInteger()), lehrer->Kuerzel(), geloescht, vorschlag, FUI);
        if (!vorschlag.isEmpty())
            lehrer->SetKuerzel(vorschlag);
    }
}
