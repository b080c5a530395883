/*
 * Answers the function calls and constant names that occur in report expressions from two tables
 * built on first use. A call by name is looked up in the function table, and the position of the
 * entry found then decides what runs: three positions read a source of the program's state, the
 * others turn a code into a caption. That position is shared by the table, the caption switch and
 * the call handler, so the three must change together. Constants take a separate path: a member's
 * place in its list is its value. The sources are filled in by the constructor, so the call
 * handler can invoke them without testing them.
 */
#include "reports/BerichtFunktionen.h"

#include "model/ModelHelpers.h"
#include "model/Options.h"
#include "reports/ReportDatenModul.h"

#include <array>

namespace {

const QString kDekodierungen = QStringLiteral("Verko-Dekodierungen");

// Builds the table entry of a function with one integer argument, for example the declaration
// "function d_Status(i: Integer): String" from the name d_Status. The name is plain ASCII and read
// as Latin-1; the description is read as UTF-8 because some hold umlauts, which would otherwise
// come out garbled.
TBerichtFunktion Decoder(const char* name, const char* beschreibung) {
    const QString n = QString::fromLatin1(name);
    return {n, QStringLiteral("function %1(i: Integer): String").arg(n), kDekodierungen,
            QString::fromUtf8(beschreibung)};
}

// The code as the decoders read it: an integer, or nothing for a value that is none.
std::optional<int> Code(const QVariantList& params) {
    // A missing argument and a NULL column are treated alike: no code, so the caller returns an
    // empty text instead of the caption of code 0.
    if (params.isEmpty() || params.constFirst().isNull())
        return std::nullopt;
    const QVariant& value = params.constFirst();
    // The value is read as a double first, so a number that arrives as text or as a floating-point
    // column is accepted too: "3" and 3.0 both give 3, while 3.5 and "abc" give nothing. The limit
    // of one billion either way keeps the result within the range of int.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number != double(qint64(number)) || number < -1e9 || number > 1e9)
        return std::nullopt;
    return int(number);
}

// The decoder's caption of a code: empty outside its table, and for the functions that decode nothing.
QString DecoderCaption(int index, int i) {
    // The index is the function's position in Funktionen(), counted from 0: d_Attributtyp is 0,
    // d_Klassensprecher is 14. Positions 12, 13 and 18 have no case here because CallMethod
    // answers them from the sources. Inserting a table entry anywhere but at the end shifts the
    // later positions and would make them decode with the wrong captions.
    switch (index) {
    case 0:
        return AttributTypTypCaption(TAttributTypTyp(i));
    case 1:
        return BelegungsArtCaption(TBelegungsArt(i));
    case 2:
        return BewertungsArtCaption(TBewertungsArt(i));
    case 3:
        return ZuordnungsListenFunktionCaption(TZuordnungsListenFunktion(i));
    case 4:
        return EmpfehlungCaption(TEmpfehlung(i));
    case 5:
        return FachKategorieCaption(TFachKategorie(i));
    case 6:
        return FremdsprachenTypCaption(TFremdsprachenTyp(i));
    case 7:
        return GeschlechtCaption(TGeschlecht(i));
    case 8:
        return KontaktArtCaption(TKontaktArt(i));
    case 9:
        return KursNiveauCaption(TKursNiveau(i));
    case 10:
        return JahrgangsdatenStatusCaption(TJahrgangsdatenStatus(i));
    case 11:
        return VerantwortlichenArtCaption(TVerantwortlichenArt(i));
    case 14:
        return GetSchulfunktionCaption(i, kvaUnbekannt);
    case 15:
        return JGDSchuelersprecherCaption(TJGDSchuelersprecher(i));
    case 16:
        return JGDKreisschuelerratCaption(TJGDKreisschuelerrat(i));
    case 17:
        return JGDStadtschuelerratCaption(TJGDStadtschuelerrat(i));
    default:
        return QString();
    }
}

} // namespace

// Each source left empty by the caller is replaced by a default, so afterwards all three can be
// called; calling an empty std::function would throw. The defaults capture nothing and fetch the
// value on each call, so a filter or sorting changed between two reports is seen without building
// a new object.
TFunctions::TFunctions(TFunctionsQuellen quellen) : FQuellen(std::move(quellen)) {
    if (!FQuellen.Schulnummer)
        FQuellen.Schulnummer = [] { return Options().Schulnummer(); };
    // The data module is asked for its filter only when it already exists; without one the filter
    // text is empty.
    if (!FQuellen.Filter)
        FQuellen.Filter = [] { return ReportDatenModulVorhanden() ? ReportDatenModul().FilterString() : QString(); };
    if (!FQuellen.Sortierung)
        FQuellen.Sortierung = [] { return TReportDatenModul::AktuelleSortierung(); };
}

// The order is part of the behaviour, since CallMethod derives a function's number from its place
// here and DecoderCaption switches on the same number. The vector is built once and not changed
// afterwards, so pointers to its entries stay valid, which Funktion and the callers that keep its
// result depend on.
const std::vector<TBerichtFunktion>& TFunctions::Funktionen() {
    static const std::vector<TBerichtFunktion> funktionen = {
        Decoder("d_Attributtyp", "Dekodiert Attributtyp-Kennung (Zeichenkette, Wahrheitswert, ...)"),
        Decoder("d_Belegungsart", "Dekodiert Belegungsart-Kennung (Pflicht, Wahlpflicht, ...)"),
        Decoder("d_Bewertungsart", "Dekodiert Bewertungsart-Kennung (keine, Wert, ...)"),
        Decoder("d_Elternschaftsfkt", "Dekodiert ElternschaftFunktion-Kennung (Mitglied, Stellvertreter, ...)"),
        Decoder("d_Empfehlung", "Dekodiert Empfehlung-Kennung (Hauptschule, Realschule, ..."),
        Decoder("d_Fachkategorie", "Dekodiert Fachkategorie-Kennung (Fremdsprachen, Ev. Religion, ...)"),
        Decoder("d_Fremdsprachentyp",
                "Dekodiert Fremdsprachentyp-Kennung (erste Fremdsprache, zweite Fremdsprache, ...)"),
        Decoder("d_Geschlecht", "Dekodiert Geschlecht-Kennung (männlich, weiblich, ...)"),
        Decoder("d_Kontaktart", "Dekodiert Kontaktart-Kennung (Telefon, EMail, ...)"),
        Decoder("d_Kursniveau", "Dekodiert Kursniveau-Kennung (gnd., enh., G-Kurs, ...)"),
        Decoder("d_Status", "Dekodiert Jahrgangsdatenstatus-Kennung (Versetzung, Abgang, ...)"),
        Decoder("d_Verantwortlichenart", "Dekodiert Verantwortlichenart-Kennung (Mutter, Vater, ...)"),
        {QStringLiteral("d_Schulnummer"), QStringLiteral("function d_Schulnummer: String"),
         QStringLiteral("Verko-Schulinformationen"), QStringLiteral("Gibt die Schulnummer zurück.")},
        {QStringLiteral("AktuellerFilter"), QStringLiteral("function AktuellerFilter: String"), kDekodierungen,
         QStringLiteral("Gibt den aktuell verwendeten Filter zurück.")},
        Decoder("d_Klassensprecher",
                "Dekodiert JahrgangsdatenKlassensprecher (<Leer>, Klassensprecher, Stellv. Klassensprecher)"),
        Decoder("d_Schuelersprecher",
                "Dekodiert JahrgangsdatenSchuelersprecher (<Leer>, Schülersprecher, Stellv. Schülerspr.)"),
        Decoder("d_Kreisschuelerrat",
                "Dekodiert JahrgangsdatenKreisschuelerrat (<Leer>, Kreisschülerrat, Stellv. Kreisschülerrat)"),
        Decoder("d_Stadtschuelerrat",
                "Dekodiert JahrgangsdatenStadtschuelerrat (<Leer>, Stadtschülerrat, Stellv. Stadtschülerrat)"),
        {QStringLiteral("AktuelleSortierung"), QStringLiteral("function AktuelleSortierung: String"), kDekodierungen,
         QStringLiteral("Gibt die aktuell verwendete Sortierung zurück (abc, wm, mw).")},
    };
    return funktionen;
}

// Splits each comma-separated list into its member names. The place of a name is its value, so
// reordering or inserting members changes what Konstante returns: in TAbschluss aaKeiner is 0 and
// aaAbitur is 6.
const std::vector<TBerichtAufzaehlung>& TFunctions::Aufzaehlungen() {
    const auto liste = [](const char* typ, const char* mitglieder) {
        QStringList namen = QString::fromLatin1(mitglieder).split(QLatin1Char(','));
        // Trimming removes the blanks after the commas; without it every name but the first of a
        // list would start with a space and Konstante would not find it.
        for (QString& name : namen)
            name = name.trimmed();
        return TBerichtAufzaehlung{QString::fromLatin1(typ), namen};
    };
    static const std::vector<TBerichtAufzaehlung> listen = {
        liste("TAbschluss", "aaKeiner, aaHauptschule, aaSek1Hauptschule, aaSek1Realschule,  aaErwSek1Realschule, "
                            "aaFachhochschulreife, aaAbitur"),
        liste("TAttributTypTyp", "attString, attBoolean, attInteger, attFloat"),
        liste("TBelegungsArt", "baPflicht, baWahlpflicht, baWahlfrei, baAG"),
        liste("TBewertungsArt", "baKeine, baWert, baBefreit, baUnbekannt"),
        liste("TElternschaftFunktion", "efMitglied, efStellV, efVorsitzender"),
        liste("TEmpfehlung", "empfKeine, empfHauptschule, empfRealschule, empfGymnasium, empfIGS"),
        liste("TFachKategorie", "fkSonstige, fkFremdsprache, fkEvReligion, fkKathReligion, fkIslam"),
        liste("TFremdsprachenTyp",
              "fstNichtZutreffend, fstErste, fstZweite, fstDritte, fstHerkSprUnterricht, fstSonstige"),
        liste("TGeschlecht", "gUnbestimmt, gMaennlich, gWeiblich"),
        liste("TKontaktArt", "kaTelefon, kaEMail, kaBank, kaFax"),
        liste("TKursNiveau", "knGrundlegend, knErhoeht, knGKurs, knEKurs, knZKurs, knUnbestimmt"),
        liste("TJahrgangsdatenStatus",
              "jgdsNormal, jgdsVersetzung, jgdsUeberspringen, jgdsAufruecken, jgdsAbgang, jgdsNichtVersetzung, "
              "jgdsWiederholung, jgdsZuruecktreten, jgdsUebergang, jgdsUeberweisung"),
        liste("TVerantwortlichenArt",
              "vaMutter, vaVater, vaGrossmutter, vaGrossvater, vaSchwester, vaBruder, vaTante, vaOnkel, vaVormund, "
              "vaJugendamt, vaSonstige, vaPflegeMutter, vaPflegeVater, vaStiefMutter, vaStiefVater, vaGastMutter, "
              "vaGastVater"),
        liste("TJGDKlassensprecher", "jgkKeineFunktion, jgkKlassensprecher, jgkStellvertreter"),
        liste("TJGDSchuelersprecher", "jssKeineFunktion, jssSchuelersprecher, jssStellvertreter"),
        liste("TJGDKreisschuelerrat", "jskrKeineFunktion, jskrKreisschuelerrat, jskrStellvertreter"),
        liste("TJGDStadtschuelerrat", "jssrKeineFunktion, jssrStadtschuelerrat, jssrStellvertreter"),
    };
    return listen;
}

// Searches all lists in turn without regard to the type name, so a member name has to be unique
// across the lists; of two equal names the first list's value would win. Example: "JGDSABGANG"
// matches jgdsAbgang, the fifth member of its list, and gives 4.
std::optional<int> TFunctions::Konstante(const QString& name) {
    for (const TBerichtAufzaehlung& liste : Aufzaehlungen())
        for (int i = 0; i < liste.Mitglieder.size(); ++i)
            if (liste.Mitglieder.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
    return std::nullopt;
}

// The pointer refers to the entry in the static table itself, not to a copy. The CallMethod
// overload taking a function needs exactly that, because it works out the number from the address.
const TBerichtFunktion* TFunctions::Funktion(const QString& name) {
    // Names of another length are passed over without comparing letters: a template calls these once per row.
    for (const TBerichtFunktion& f : Funktionen())
        if (f.Name.size() == name.size() && f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString TFunctions::CallMethod(const QString& methodName, const QVariantList& params) const {
    const TBerichtFunktion* f = Funktion(methodName);
    return f ? CallMethod(*f, params) : QString();
}

QString TFunctions::CallMethod(const TBerichtFunktion& funktion, const QVariantList& params) const {
    // The distance from the start of the table is the function's number. The argument must
    // therefore be an element of Funktionen(), as Funktion returns it; a copied TBerichtFunktion
    // has an unrelated address and would give a meaningless index.
    const int index = int(&funktion - Funktionen().data());
    // These three take no argument and are answered before the code is read; otherwise their empty
    // parameter list would end in an empty text below.
    switch (index) {
    case 12:
        return FQuellen.Schulnummer();
    case 13:
        return FQuellen.Filter();
    case 18:
        return FQuellen.Sortierung();
    default:
        break;
    }
    const std::optional<int> code = Code(params);
    if (!code)
        return QString();
    // The captions of the small codes are made once: a template decodes a code or two per row.
    constexpr int kGemerkt = 32;
    // One row per table entry, one column per code from 0 to 31, filled at the first decoder call.
    // The rows of the three source functions exist too, holding empty texts, so that the function
    // number can index the table directly.
    static const std::vector<std::array<QString, kGemerkt>> gemerkt = [] {
        std::vector<std::array<QString, kGemerkt>> tabelle(Funktionen().size());
        for (std::size_t f = 0; f < tabelle.size(); ++f)
            for (int c = 0; c < kGemerkt; ++c)
                tabelle[f][std::size_t(c)] = DecoderCaption(int(f), c);
        return tabelle;
    }();
    // Codes outside 0 to 31, such as -1 or 40, would index past the row and are decoded directly
    // instead.
    if (*code >= 0 && *code < kGemerkt)
        return gemerkt[std::size_t(index)][std::size_t(*code)];
    return DecoderCaption(index, *code);
}
