/*
 * Turns the model's numbers and name fields into display text and answers small rule questions
 * about school types, years and leaving states. The captions run through one range-checked lookup,
 * Pick, into tables whose order has to match the enumerations in ModelTypes.h. The name formats
 * are put together from the non-empty fields and end in SchlussKommaWeg, which trims both ends and
 * drops one comma. The word and state lists are built at their first use and never change, so the
 * routines can be called in any order.
 */
#include "model/ModelHelpers.h"

#include "base/StringList.h"
#include "base/TextCase.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// The range test comes before the cast to std::size_t, because a negative value would turn into a
// huge index there. With the 8 entries of kWochentag, 7 gives "So" and 8 an empty text.
template <std::size_t N> QString Pick(const std::array<const char*, N>& table, int value) {
    if (value < 0 || value >= int(N))
        return QString();
    // The bytes are read as UTF-8, so the umlauts survive only if the compiler writes narrow
    // literals as UTF-8 too.
    return QString::fromUtf8(table[std::size_t(value)]);
}

// In this and the following tables the position is the stored number. An entry put in the middle
// shifts all captions behind it, and a size larger than the number of texts leaves null pointers
// at the end; new captions therefore go last, together with the enumeration's new value.
const std::array<const char*, 3> kGeschlecht = {"", "männlich", "weiblich"};
const std::array<const char*, 4> kKontaktArt = {"Telefon", "E-Mail", "Bank", "Fax"};
const std::array<const char*, 3> kWohnsitz = {"weitere Adresse", "Hauptwohnsitz", "Zweitwohnsitz"};
const std::array<const char*, 5> kEmpfehlung = {"Keine", "Hauptschule", "Realschule", "Gymnasium", "IGS"};
const std::array<const char*, 5> kLehrmittelBUT = {"--", "Kein BUT", "BUT gültig bis", "BUT nachreichen",
                                                   "BUT ohne Nachweis"};
const std::array<const char*, 4> kAttributTypTyp = {"Zeichenkette", "Wahrheitswert", "Ganzzahl", "Reelle Zahl"};
const std::array<const char*, 4> kBewertungsArt = {"keine", "Wert", "befreit", "unbekannt"};
// The empty last text belongs to efKeine (4): a valid value without a caption.
const std::array<const char*, 5> kZuordnungsListenFunktion = {"Teilnehmer(in)", "Stellvertreter(in)", "Vorsitzende(r)",
                                                              "Beisitzer(in)", ""};
const std::array<const char*, 5> kFachKategorie = {"Sonstige", "Fremdsprachen", "Ev. Religion", "Kath. Religion",
                                                   "Islam"};
const std::array<const char*, 6> kFremdsprachenTyp = {"Nicht zutreffend",    "erste Fremdsprache",
                                                      "zweite Fremdsprache", "dritte Fremdsprache",
                                                      "Herk. spr. Unt.",     "Sonstige"};
const std::array<const char*, 6> kBelegungsArt = {"Pflicht", "Wahlpflicht", "Wahlfrei",
                                                  "AG",      "Schwerpunkt", "Förderunterricht"};
const std::array<const char*, 6> kKursNiveau = {"gnd.", "erh.", "G-Kurs", "E-Kurs", "Z-Kurs", "-"};
const std::array<const char*, 17> kVerantwortlichenArt = {
    "Mutter",      "Vater",       "Großmutter", "Großvater",  "Schwester", "Bruder",
    "Tante",       "Onkel",       "Vormund",    "Jugendamt",  "Sonstige",  "Pflegemutter",
    "Pflegevater", "Stiefmutter", "Stiefvater", "Gastmutter", "Gastvater"};
const std::array<const char*, 13> kJahrgangsdatenStatus = {"Normal",
                                                           "Versetzung",
                                                           "Überspringen",
                                                           "Aufrücken",
                                                           "Abgang",
                                                           "Nichtversetzung",
                                                           "Wiederholung",
                                                           "Zurücktreten",
                                                           "Übergang",
                                                           "Überweisung",
                                                           "Wechseln der Gruppe",
                                                           "Übergang innerhalb der Schule",
                                                           "Überweisung innerhalb der Schule"};
const std::array<const char*, 3> kKlassensprecherSEK2 = {"", "Schülervertretung", "Stellv. Schülervertretung"};
const std::array<const char*, 3> kKlassensprecher = {"", "Klassensprecher(in)", "Stellv. Klassensprecher(in)"};
const std::array<const char*, 3> kSchuelersprecher = {"", "Schülersprecher(in)", "Stellv. Schülersprecher(in)"};
const std::array<const char*, 3> kKreisschuelerrat = {"", "Kreisschülerrat/rätin", "Stellv. Kreisschülerrat/rätin"};
const std::array<const char*, 3> kStadtschuelerrat = {"", "Stadtschülerrat/rätin", "Stellv. Stadtschülerrat/rätin"};
// Indexed by a bare number, as Rollennamen takes an int: 1 gives "Administrator", 5
// "Hauptbenutzer".
const std::array<const char*, 6> kRollen = {"Keiner",   "Administrator", "Sub-Administrator",
                                            "Benutzer", "Leser",         "Hauptbenutzer"};
const std::array<const char*, 6> kFotosLoeschen = {
    "Schüler", "Lehrer & Mitarbeiter", "Alle Personen", "Abgänger", "Filter", "alle"};
const std::array<const char*, 8> kWochentag = {"-", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// The separator is written only once the result holds text, so empty fields at the start or in the
// middle leave no gap: "Dr.", "", "Anna" become "Dr. Anna". A field holding just a blank is not
// empty and keeps its separator.
QString Joined(std::initializer_list<const QString*> parts, const QString& separator) {
    QString result;
    for (const QString* part : parts) {
        if (part->isEmpty())
            continue;
        if (!result.isEmpty())
            result += separator;
        result += *part;
    }
    return OhneSchlussKomma(result);
}

bool InSet(int value, std::initializer_list<int> set) {
    for (int v : set)
        if (v == value)
            return true;
    return false;
}

} // namespace

// Everything up to code 32 is cut, so a no-break space (160) stays. For a text of blanks the first
// loop moves begin up to end, the second stops at once, and the result is empty.
QString TrimControl(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString GeschlechtCaption(TGeschlecht value) {
    return Pick(kGeschlecht, value);
}
QString KontaktArtCaption(TKontaktArt value) {
    return Pick(kKontaktArt, value);
}
QString WohnsitzCaption(int wohnsitzNr) {
    return Pick(kWohnsitz, wohnsitzNr);
}
QString EmpfehlungCaption(TEmpfehlung value) {
    return Pick(kEmpfehlung, value);
}
QString LehrmittelBUTCaption(TLehrmittelBUT value) {
    return Pick(kLehrmittelBUT, value);
}
QString AttributTypTypCaption(TAttributTypTyp value) {
    return Pick(kAttributTypTyp, value);
}
QString BewertungsArtCaption(TBewertungsArt value) {
    return Pick(kBewertungsArt, value);
}
QString ZuordnungsListenFunktionCaption(TZuordnungsListenFunktion value) {
    return Pick(kZuordnungsListenFunktion, value);
}
QString FachKategorieCaption(TFachKategorie value) {
    return Pick(kFachKategorie, value);
}
QString FremdsprachenTypCaption(TFremdsprachenTyp value) {
    return Pick(kFremdsprachenTyp, value);
}
QString BelegungsArtCaption(TBelegungsArt value) {
    return Pick(kBelegungsArt, value);
}
QString KursNiveauCaption(TKursNiveau value) {
    return Pick(kKursNiveau, value);
}
QString VerantwortlichenArtCaption(TVerantwortlichenArt value) {
    return Pick(kVerantwortlichenArt, value);
}
QString JahrgangsdatenStatusCaption(TJahrgangsdatenStatus value) {
    return Pick(kJahrgangsdatenStatus, value);
}
QString JGDSchuelersprecherCaption(TJGDSchuelersprecher value) {
    return Pick(kSchuelersprecher, value);
}
QString JGDKreisschuelerratCaption(TJGDKreisschuelerrat value) {
    return Pick(kKreisschuelerrat, value);
}
QString JGDStadtschuelerratCaption(TJGDStadtschuelerrat value) {
    return Pick(kStadtschuelerrat, value);
}
QString Rollennamen(int rollenId) {
    return Pick(kRollen, rollenId);
}
QString FotosLoeschenOptionCaption(TFotosLoeschenOption value) {
    return Pick(kFotosLoeschen, value);
}
QString WochentagCaption(TWochentag value) {
    return Pick(kWochentag, value);
}

// Only kvaSEK2 itself takes the upper-secondary table: function 1 gives "Schülervertretung" there,
// but "Klassensprecher(in)" for kvaSEK2Klassenverband. Both tables need the same length, or the
// conditional expression does not compile.
QString GetSchulfunktionCaption(int funktion, TKlassenverbandArt art) {
    return Pick(art == kvaSEK2 ? kKlassensprecherSEK2 : kKlassensprecher, funktion);
}

// Unlike LehrmittelBUTListeFuellen this does not empty the list first, so entries the caller put
// in before stay in front. The entry for function 0 has an empty caption.
void SchulfunktionenFuellen(TStringList& list, TKlassenverbandArt art) {
    for (int f = jgkKeineFunktion; f <= jgkStellvertreter; ++f)
        list.AddObject(GetSchulfunktionCaption(f, art), f);
}

void LehrmittelBUTListeFuellen(TStringList& list) {
    list.Clear();
    // Counts in int because an unscoped enumeration has no ++; the bounds are the first and last
    // value, so a value added at the end has to become the new upper bound.
    for (int v = lmBUTUnbekannt; v <= lmBUTOhneNW; ++v)
        list.AddObject(LehrmittelBUTCaption(TLehrmittelBUT(v)), v);
}

// IstAbgangsStatus searches this same list, so a change here reaches both. Moves within the school
// (jgdsUeberganginnerhalbSchule, jgdsUeberweisungInnerhalbSchule) are not in it.
const QList<TJahrgangsdatenStatus>& AbgangsStatus() {
    static const QList<TJahrgangsdatenStatus> states = {jgdsAbgang, jgdsUebergang, jgdsUeberweisung};
    return states;
}

// Takes an int so that a stored number can be tested without a cast; a number outside the
// enumeration is simply not found.
bool IstAbgangsStatus(int status) {
    for (TJahrgangsdatenStatus s : AbgangsStatus())
        if (s == status)
            return true;
    return false;
}

const QStringList& AbwesenheitsWorte() {
    static const QStringList words = {QStringLiteral("Schüleraustausch"), QStringLiteral("Ausland"),
                                      QStringLiteral("Abwesenheit"), QStringLiteral("Beurlaubung")};
    return words;
}

// Meant for EnthaeltEinesDerWorte and kept in step with AbwesenheitsWorte by hand.
// "Schüleraustausch" capitalises to "SCHüLERAUSTAUSCH" with a small ü, which contains
// "LERAUSTAUSCH" but not the word with a capital Ü.
const QStringList& AbwesenheitsWorteGross() {
    static const QStringList words = {QStringLiteral("LERAUSTAUSCH"), QStringLiteral("AUSLAND"),
                                      QStringLiteral("ABWESENHEIT"), QStringLiteral("BEURLAUBUNG")};
    return words;
}

// Text and word go through the same UpperCase, so the ü stays small on both sides and the full
// word can be compared.
bool IstAbwesenheitsVorgang(const QString& text) {
    const QString upper = UpperCase(text);
    for (const QString& word : AbwesenheitsWorte())
        if (upper.contains(UpperCase(word)))
            return true;
    return false;
}

// A word with small letters a to z is never found: "Ausland" is not in "AUSLAND". An empty list
// gives false, an empty word matches every text.
bool EnthaeltEinesDerWorte(const QString& text, const QStringList& worte) {
    const QString upper = UpperCase(text);
    for (const QString& word : worte)
        if (upper.contains(word))
            return true;
    return false;
}

namespace {

// OhneSchlussKomma in place: a text that is not shared is cut without a copy.
void SchlussKommaWeg(QString& text) {
    // constData reads without detaching a shared text; the pointer is good only until the text is
    // changed below.
    const QChar* c = text.constData();
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && c[begin].unicode() <= 32)
        ++begin;
    while (end > begin && c[end - 1].unicode() <= 32)
        --end;
    // Tested after the trimming, so "Berg, " loses its comma as well. Only one goes: "Berg,,"
    // becomes "Berg,".
    if (end > begin && c[end - 1] == u',')
        --end;
    // The end is cut first because end counts from the old start. For "  Berg, " begin is 2 and
    // end 6: truncating leaves "  Berg", removing two characters "Berg".
    text.truncate(end);
    text.remove(0, begin);
}

} // namespace

QString OhneSchlussKomma(const QString& text) {
    QString result = text;
    SchlussKommaWeg(result);
    return result;
}

// Built in one piece: every person node of the tree is captioned so.
QString PersonNameKommaListe(const TPersonNamen& n) {
    // Each of these parts is followed by ", ", hence the 2 in the length; the academic title comes
    // last without one. "Berg" and "Anna" alone need 6 + 6 = 12 characters, and the last comma and
    // blank are cut at the end.
    const QString* teile[] = {&n.Nachname, &n.Rufname, &n.Namenszusatz, &n.AdelsTitel};
    qsizetype laenge = n.AkadTitel.size();
    for (const QString* teil : teile)
        if (!teil->isEmpty())
            laenge += teil->size() + 2;
    if (laenge == 0) {
        // Nothing to write: the empty title's own text (null or not), as an append to a null text gives it.
        QString result;
        result += n.AkadTitel;
        return result;
    }
    // The parts written straight into a text of the final length, without an append call for each.
    QString result(laenge, Qt::Uninitialized);
    // The buffer is uninitialised and has exactly the computed length. The loop below must skip
    // the same parts as the one that counted, or it writes past the end or leaves garbage
    // characters.
    QChar* out = result.data();
    const auto write = [&out](const QString& teil) {
        std::copy_n(teil.constData(), teil.size(), out);
        out += teil.size();
    };
    for (const QString* teil : teile)
        if (!teil->isEmpty()) {
            write(*teil);
            *out++ = u',';
            *out++ = u' ';
        }
    // An empty title copies nothing; the text then ends in ", ", which the next call removes.
    write(n.AkadTitel);
    SchlussKommaWeg(result);
    return result;
}

QString VollerName(const TPersonNamen& n) {
    return Joined({&n.AkadTitel, &n.AdelsTitel, &n.Rufname, &n.Namenszusatz, &n.Nachname}, QStringLiteral(" "));
}

QString TitelUndRufname(const TPersonNamen& n) {
    return Joined({&n.AkadTitel, &n.AdelsTitel, &n.Rufname}, QStringLiteral(" "));
}

QString NachnameMitZusatz(const TPersonNamen& n) {
    return Joined({&n.Namenszusatz, &n.Nachname}, QStringLiteral(" "));
}

// The parameters are not in output order (the surname is second but written last), and all have
// one type, so the compiler does not notice swapped arguments.
QString NamensZeile(const QString& vorname, const QString& nachname, const QString& akadTitel,
                    const QString& adelsTitel, const QString& namenszusatz) {
    return Joined({&vorname, &akadTitel, &adelsTitel, &namenszusatz, &nachname}, QStringLiteral(" "));
}

// "Größe 1b (neu)" becomes "Groesse_1b_neu". The result may be empty or start with a digit, and
// different captions can meet: "A-B" and "AB" both give "AB".
QString ToValidIdentifier(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ')
            result += u'_';
        else if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            result += c;
        else if (u == u'Ä')
            result += QStringLiteral("Ae");
        else if (u == u'Ö')
            result += QStringLiteral("Oe");
        else if (u == u'Ü')
            result += QStringLiteral("Ue");
        else if (u == u'ä')
            result += QStringLiteral("ae");
        else if (u == u'ö')
            result += QStringLiteral("oe");
        else if (u == u'ü')
            result += QStringLiteral("ue");
        else if (u == u'ß')
            result += QStringLiteral("ss");
    }
    return result;
}

// Not the opposite of IstSEK2Schulform: 24, 28, 29 and 43 are in both sets.
bool IstKursNiveauSchulform(int schulform) {
    return InSet(schulform, {3, 4, 14, 16, 17, 18, 19, 24, 28, 29, 40, 41, 42, 43});
}

bool IstSEK2Schulform(int schulform) {
    return InSet(schulform, {23, 24, 28, 29, 30, 43, 90});
}

int Jahr4Stellen(int jahr) {
    // The two-digit window turns 69 into 2069 and 70 into 1970.
    if (jahr >= 0 && jahr <= 99)
        return jahr >= 70 ? 1900 + jahr : 2000 + jahr;
    if (jahr >= 1000 && jahr <= 9999)
        return jahr;
    return 0;
}

// Works on stored two-digit years too: 11 gives true, 10 false. A year Jahr4Stellen cannot read
// becomes 0 and so counts as before 2011.
bool SchuljahrNach2010(int schuljahr) {
    return Jahr4Stellen(schuljahr) >= 2011;
}

bool NeueKursNiveaus(int schulform, int schuljahr) {
    return IstKursNiveauSchulform(schulform) && SchuljahrNach2010(schuljahr);
}

TModifiedHandling ModalResultToModifiedHandling(TUserAnswer answer) {
    switch (answer) {
    case TUserAnswer::Ok:
    case TUserAnswer::Yes:
    case TUserAnswer::YesToAll:
        return mhDoSave;
    case TUserAnswer::Cancel:
    case TUserAnswer::No:
    case TUserAnswer::Close:
    case TUserAnswer::NoToAll:
        return mhDoNotSave;
    default:
        return mhUnknown;
    }
}

// Stricter than ModalResultToModifiedHandling: Ok and YesToAll do not save here, and there is no
// mhUnknown.
TModifiedHandling YesNoToModifiedHandling(TUserAnswer answer) {
    return answer == TUserAnswer::Yes ? mhDoSave : mhDoNotSave;
}

// Relies on the enumeration's order: was false and is true gives 1 (atwNoToYes), the reverse 2
// (atwYesToNo).
TAbgaengerTemporaerWechsel GetAbgaengerTemporaerWechsel(bool warAbgaenger, bool istAbgaenger) {
    return TAbgaengerTemporaerWechsel(2 * int(warAbgaenger) + int(istAbgaenger));
}
