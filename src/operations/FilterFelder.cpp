/*
 * Decides what kind of content a filter field takes and which values its content box offers. A
 * field name is first mapped to a column of the report view and classified; the classification
 * then tells the dialog whether to ask for preset values, catalogue values, suggestions or typed
 * text. Preset and catalogue entries pair a shown text with an integer, while suggestions are bare
 * texts. The fixed name lists of the classification and the branches that supply the values must
 * agree, as a field classified as a list without a matching branch gets an empty one. Nothing is
 * kept between calls.
 */
#include "operations/FilterFelder.h"

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/StringList.h"
#include "model/AbschlussArt.h"
#include "model/ApplicationData.h"
#include "model/Foerderung.h"
#include "model/Herkunft.h"
#include "model/Konfession.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/ModelHelpers.h"
#include "model/ModelTypes.h"
#include "model/NachbarschulenListe.h"
#include "model/Profil.h"
#include "model/SchulformenListe.h"
#include "model/Sonderpaed.h"
#include "model/Sprache.h"

#include <QtCore/QMetaType>
#include <cmath>
#include <initializer_list>

namespace {

// The comparison is exact, including case, unlike the search for a column below.
bool FeldIn(const QString& feld, std::initializer_list<const char*> namen) {
    for (const char* name : namen) {
        if (feld == QLatin1String(name))
            return true;
    }
    return false;
}

// The result points into the caller's vector, so it holds only while that vector lives and is not
// changed; null when no column has the name in any letter case.
const TVerkoSpalte* SpalteVon(const QString& name, const std::vector<TVerkoSpalte>& spalten) {
    for (const TVerkoSpalte& spalte : spalten) {
        if (spalte.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &spalte;
    }
    return nullptr;
}

// The module's truth test comes before the meta type, so a column it claims becomes fftBoolean
// even when its MetaTypeId alone would give an integer or a string.
TFilterFeldTyp TypDerSpalte(const TSqlFieldType& typ) {
    if (TReportDatenModul::IstWahrheitsSpalte(typ))
        return fftBoolean;
    switch (typ.MetaTypeId) {
    case QMetaType::QString:
        return fftString;
    case QMetaType::Bool:
        return fftBoolean;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return fftInteger;
    case QMetaType::Float:
    case QMetaType::Double:
        return fftDezimal;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return fftDatum;
    default:
        return fftUnbekannt;
    }
}

// FilterFeldNamen appends these to the columns of the view, and FilterFeldKlassifizieren types
// each of them by name, so a new entry needs a branch there as well or it ends as fftUnbekannt.
const char* const kZusatzFelder[] = {"SchuelerKontaktBerichtsStufe", "SchuelerKontaktNurIntern",
                                     "SchuelerBefrVorgangBis", "SchuelerBefrVorgangVon", "SchuelerBefrVorgangVorgang"};

// The value of each text is its position: {"Keine", "Hauptschule", "Realschule", "Gymnasium"}
// gives 0, 1, 2 and 3. Reordering or inserting a text therefore changes what the numbers in
// existing clauses mean; new texts belong at the end.
TFilterVorgaben Werte(std::initializer_list<const char*> texte) {
    TFilterVorgaben werte;
    int wert = 0;
    for (const char* text : texte)
        werte.push_back({QString::fromUtf8(text), wert++});
    return werte;
}

// Each entry of a catalogue list with the text of one of its properties; deleted entries left out when asked.
TFilterVorgaben ListenWerte(const TtiObjectList* liste, const char* eigenschaft, bool ohneGeloeschte = false) {
    TFilterVorgaben werte;
    // A missing list counts as an empty one, so the field then simply offers no values.
    if (!liste)
        return werte;
    for (int i = 0; i < liste->Count(); ++i) {
        const TtiObject* eintrag = liste->Items(i);
        if (ohneGeloeschte && eintrag->Deleted())
            continue;
        // The stored value is the entry's identifier narrowed to int, not its position, so it does
        // not depend on the order of the list.
        werte.push_back({eintrag->property(eigenschaft).toString(), int(eintrag->OID().AsInteger())});
    }
    return werte;
}

QString InAnfuehrung(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QStringList FilterFeldNamen(const std::vector<TVerkoSpalte>& spalten) {
    TStringList namen;
    for (const TVerkoSpalte& spalte : spalten) {
        // The hidden test takes the column's own name; only a column that passes is translated to
        // the alias shown in the box.
        if (!TReportDatenModul::IsHiddenField(spalte.Name))
            namen.Add(TReportDatenModul::GetVerkoAlias2(spalte.Name));
    }
    for (const char* name : kZusatzFelder)
        namen.Add(QString::fromLatin1(name));
    // Sorting waits until both sources are in, so the additional fields stand among the columns
    // rather than after them.
    namen.Sort();
    return namen.Items();
}

TFilterFeldTyp FilterFeldKlassifizieren(const QString& feld, const std::vector<TVerkoSpalte>& spalten,
                                        const std::function<int(const QString&)>& attributTyp) {
    // The dialog passes the alias, whereas the columns carry their own names, so the name is
    // translated back for the search. The fixed lists further down compare the name as it was
    // passed.
    const QString spaltenName = TReportDatenModul::GetVerkoAlias1(feld);
    const TVerkoSpalte* spalte = SpalteVon(spaltenName, spalten);
    if (spalte) {
        // Only -1 lets the classification go on. Every other code is final: 2 gives fftInteger at
        // once, and a code outside 0 to 3, such as 4, gives fftUnbekannt without a look at the
        // fixed lists or the column type.
        switch (attributTyp(spalte->Name)) {
        case -1:
            break;
        case 0:
            return fftString;
        case 1:
            return fftBoolean;
        case 2:
            return fftInteger;
        case 3:
            return fftDezimal;
        default:
            return fftUnbekannt;
        }
    }
    // The fixed lists must come before the column type, or a coded field like SchuelerGeschlecht
    // would be typed by its column and lose its list of values. Each name here needs a branch in
    // FilterVorgabewerte.
    if (FeldIn(feld, {"JahrgangsdatenStatus", "SchuelerTrendEmpfehlung", "SchuelerEmpfehlung", "SchuelerGeschlecht",
                      "SchuelerWohnsitz", "Verantw1Geschlecht", "VerantwGeschlecht", "Verantw2Geschlecht",
                      "Verantw3Geschlecht", "VerantwArt", "Verantw1Art", "Verantw2Art", "Verantw3Art",
                      "JahrgangsdatenKlassensprecher", "JahrgangsdatenKreisschuelerrat",
                      "JahrgangsdatenSchuelersprecher", "JahrgangsdatenStadtschuelerrat"}))
        return fftAufzaehlung;
    // Each of these needs a branch in TAppDataFilterKatalog::Katalogwerte. The clause stores the
    // identifier of the chosen entry.
    if (FeldIn(feld, {"SchuelerAbschlussId", "SchuelerAbschlussKennzahl", "SchuelerAbschlussBezeichnung",
                      "SchulformBezeichnung", "SchuelerHerkunftBezeichnung", "SchuelerVerkehrsSprache",
                      "SchuelerElternEntscheidungId", "SchuelerElternWunschId", "SchuelerFoerderung",
                      "SchuelerKonfession", "JahrgangsdatenProfil", "SchuelerSonderpaedBedarf"}))
        return fftReferenz;
    // These stay free text; Vorschlaege only adds names to pick from, so a content that is in no
    // catalogue is possible too.
    if (FeldIn(feld,
               {"LernmittelausleiheBezeichnung", "SchuelerStaatsangehoerigkeit", "SchuelerStaatsangehoerigkeitIso",
                "SchuelerGeburtslandbezeichnung", "SchuelerGeburtslandbezeichnungIso"}))
        return fftRefUndString;
    if (feld == QLatin1String("SchuelerKontaktBerichtsStufe"))
        return fftInteger;
    if (feld == QLatin1String("SchuelerKontaktNurIntern"))
        return fftBoolean;
    if (FeldIn(feld, {"SchuelerBefrVorgangBis", "SchuelerBefrVorgangVon"}))
        return fftDatum;
    if (feld == QLatin1String("SchuelerBefrVorgangVorgang"))
        return fftString;
    // Reached by names without an attribute type and outside the fixed lists. A name that is no
    // column either gives fftUnbekannt, for which the dialog disables the row's operator and
    // content.
    return spalte ? TypDerSpalte(spalte->Typ) : fftUnbekannt;
}

TFilterFeldTyp FilterFeldKlassifizieren(const QString& feld, const TReportDatenModul& modul) {
    // The lambda is used only during this call, so capturing the module by reference is enough.
    return FilterFeldKlassifizieren(feld, modul.VerkoSpalten(),
                                    [&modul](const QString& name) { return modul.FindAttributTyp(name); });
}

TFilterVorgaben FilterVorgabewerte(const QString& feld) {
    if (feld == QLatin1String("JahrgangsdatenStatus")) {
        TFilterVorgaben werte;
        // The loop includes its last enumerator and casts each number in between, so it relies on
        // the statuses being numbered without gaps from 0. A status placed after this one would
        // not be offered until the bound is moved.
        for (int i = 0; i <= int(jgdsUeberweisungInnerhalbSchule); ++i)
            werte.push_back({JahrgangsdatenStatusCaption(TJahrgangsdatenStatus(i)), i});
        return werte;
    }
    if (FeldIn(feld, {"SchuelerTrendEmpfehlung", "SchuelerEmpfehlung"}))
        return Werte({"Keine", "Hauptschule", "Realschule", "Gymnasium"});
    // The blank first text takes the value 0, so that "männlich" is stored as 1 and "weiblich" as
    // 2.
    if (FeldIn(feld, {"SchuelerGeschlecht", "Verantw1Geschlecht", "VerantwGeschlecht", "Verantw2Geschlecht",
                      "Verantw3Geschlecht"}))
        return Werte({"", "männlich", "weiblich"});
    if (FeldIn(feld, {"VerantwArt", "Verantw1Art", "Verantw2Art", "Verantw3Art"})) {
        TFilterVorgaben werte;
        for (int i = 0; i <= 16; ++i)
            werte.push_back({VerantwortlichenArtCaption(TVerantwortlichenArt(i)), i});
        return werte;
    }
    // Written out because the values do not follow the positions: the main residence comes first,
    // and is thus preselected by the dialog, but is stored as 1, while the last entry is stored as
    // 0.
    if (feld == QLatin1String("SchuelerWohnsitz"))
        return {{QStringLiteral("Hauptwohnsitz"), 1},
                {QStringLiteral("Zweitwohnsitz"), 2},
                {QStringLiteral("weitere Adresse"), 0}};
    if (feld == QLatin1String("JahrgangsdatenKlassensprecher")) {
        TFilterVorgaben werte;
        for (int i = 0; i <= 2; ++i)
            werte.push_back({GetSchulfunktionCaption(i, kvaSEK1), i});
        return werte;
    }
    if (feld == QLatin1String("JahrgangsdatenKreisschuelerrat"))
        return Werte({"", "Kreisschülerrat/rätin", "Stellv. Kreisschülerrat/rätin"});
    if (feld == QLatin1String("JahrgangsdatenSchuelersprecher"))
        return Werte({"", "Schülersprecher(in)", "Stellv. Schülersprecher(in)"});
    if (feld == QLatin1String("JahrgangsdatenStadtschuelerrat"))
        return Werte({"", "Stadtschülerrat/rätin", "Stellv. Stadtschülerrat/rätin"});
    return {};
}

TFilterVorgaben FilterWahrheitswerte() {
    // "Ja" stands first and is therefore what the dialog preselects for a truth field.
    return {{QStringLiteral("Ja"), 1}, {QStringLiteral("Nein"), 0}};
}

TFilterVorgaben TAppDataFilterKatalog::Katalogwerte(const QString& feld) const {
    TApplicationData& daten = AppData();
    if (feld == QLatin1String("SchulformBezeichnung"))
        return ListenWerte(daten.Schulformen(), "Kuerzel");
    // The three Abschluss fields read the same list and store the same identifier; only the
    // property shown differs, "Bezeichnung" here and "Kennzahl" below.
    if (FeldIn(feld, {"SchuelerAbschlussId", "SchuelerAbschlussBezeichnung"}))
        return ListenWerte(daten.Abschlussarten(), "Bezeichnung");
    if (feld == QLatin1String("SchuelerAbschlussKennzahl"))
        return ListenWerte(daten.Abschlussarten(), "Kennzahl");
    if (feld == QLatin1String("SchuelerHerkunftBezeichnung"))
        return ListenWerte(daten.Herkuenfte(), "Bezeichnung");
    // The one list here from which deleted entries are left out.
    if (feld == QLatin1String("SchuelerVerkehrsSprache"))
        return ListenWerte(daten.Sprachen(), "Bezeichnung", true);
    if (FeldIn(feld, {"SchuelerElternEntscheidungId", "SchuelerElternWunschId"}))
        return ListenWerte(daten.NachbarschulenListe(), "SchulFormName");
    if (feld == QLatin1String("SchuelerFoerderung"))
        return ListenWerte(daten.FoerderungenListe(), "Bezeichnung");
    if (feld == QLatin1String("SchuelerKonfession"))
        return ListenWerte(daten.Konfessionen(), "Bezeichnung");
    if (feld == QLatin1String("JahrgangsdatenProfil"))
        return ListenWerte(daten.ProfilListe(), "Bezeichnung");
    if (feld == QLatin1String("SchuelerSonderpaedBedarf"))
        return ListenWerte(daten.SonderpaedListe(), "Bezeichnung");
    return {};
}

QStringList TAppDataFilterKatalog::Vorschlaege(const QString& feld) const {
    TApplicationData& daten = AppData();
    TFilterVorgaben werte;
    if (feld == QLatin1String("LernmittelausleiheBezeichnung"))
        werte = ListenWerte(daten.Lehrmittelausleihen(), "Bezeichnung");
    else if (FeldIn(feld, {"SchuelerStaatsangehoerigkeit", "SchuelerGeburtslandbezeichnung"}))
        werte = ListenWerte(daten.Laender(), "Bezeichnung");
    else if (FeldIn(feld, {"SchuelerStaatsangehoerigkeitIso", "SchuelerGeburtslandbezeichnungIso"}))
        werte = ListenWerte(daten.LaenderIso(), "Bezeichnung");
    QStringList texte;
    // The identifiers are dropped, since for these fields the clause holds the text itself.
    for (const TFilterVorgabe& wert : werte)
        texte << wert.Text;
    return texte;
}

QString FilterInhaltFehler(TFilterFeldTyp typ, const QString& text) {
    // The check works on the trimmed content, so " 12 " is a valid whole number, while the message
    // quotes the text as it was typed.
    const QString inhalt = text.trimmed();
    if (inhalt.isEmpty())
        return QString();
    switch (typ) {
    case fftInteger: {
        bool ok = false;
        // toInt fails on overflow as well as on letters: "2147483647" passes and "2147483648" is
        // refused.
        inhalt.toInt(&ok);
        return ok ? QString() : InAnfuehrung(text) + QStringLiteral(" ist keine gültige Ganzzahl");
    }
    case fftDezimal: {
        double wert = 0;
        // The finite test also turns down infinity and not-a-number, should the parser yield them.
        return TryStrToFloatGerman(inhalt, wert) && std::isfinite(wert)
                   ? QString()
                   : InAnfuehrung(text) + QStringLiteral(" ist keine gültige Dezimalzahl");
    }
    case fftDatum: {
        TDateTime datum;
        return TDateTime::TryParseGermanDate(inhalt, datum)
                   ? QString()
                   : InAnfuehrung(text) +
                         QStringLiteral(" ist kein gültiges Datum. Bitte verwenden Sie das Format \"TT.MM.JJJJ\".");
    }
    // Text has no format to break, and the content of list fields is picked rather than typed, so
    // no other type is checked.
    default:
        return QString();
    }
}
