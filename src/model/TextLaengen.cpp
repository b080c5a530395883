/*
 * Ties a class and a text property to the width of the column behind it and checks objects against
 * that. MaxTextLaenge searches the table up the chain of base classes. Breiten runs this search
 * once per class and keeps the hits, so TextLaengenPruefen reads only the listed properties of an
 * object. A too long text goes into the caller's error list and the check carries on.
 * DatensatzPraefix uses the same widths to choose a label for the record, which can serve as the
 * prefix of those messages. The table and the per-class lists are built on first use and then stay
 * unchanged.
 */
#include "model/TextLaengen.h"

#include "model/AbschlussArt.h"
#include "model/Adresse.h"
#include "model/AttributTyp.h"
#include "model/BefristeterVorgang.h"
#include "model/Benutzer.h"
#include "model/Dienstbezeichnung.h"
#include "model/Fach.h"
#include "model/Foerderung.h"
#include "model/Gruppe.h"
#include "model/Herkunft.h"
#include "model/Konfession.h"
#include "model/Kontakt.h"
#include "model/Krankenkasse.h"
#include "model/Kurs.h"
#include "model/Land.h"
#include "model/LandIso.h"
#include "model/Lehramt.h"
#include "model/Lehrer.h"
#include "model/Lehrmittelausleihe.h"
#include "model/Nachbarschule.h"
#include "model/Ort.h"
#include "model/Person.h"
#include "model/Profil.h"
#include "model/Recht.h"
#include "model/Rolle.h"
#include "model/Schueler.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/Schuljahr.h"
#include "model/Sonderpaed.h"
#include "model/Sprache.h"
#include "model/Standort.h"
#include "model/Steuerzeichen.h"
#include "opf/Object.h"
#include "opf/ObjectErrors.h"

#include <QtCore/QMetaObject>
#include <QtCore/QMetaProperty>
#include <mutex>
#include <unordered_map>
#include <vector>

// The rows are matched by class and property; table and column are kept beside them because the
// names can differ, as with AdelsTitel, stored in person.Titel, or Email, stored in EMail. If a
// pair were listed twice, MaxTextLaenge would take the first row. A property without a row has no
// limit here.
const std::vector<TTextSpalte>& TextSpalten() {
    // Built at the first call, which C++ guards even when several threads arrive together, so this
    // list needs no mutex of its own.
    static const std::vector<TTextSpalte> spalten = {
        {&TPerson::staticMetaObject, "Rufname", "person", "Rufname", 100},
        {&TPerson::staticMetaObject, "Nachname", "person", "Nachname", 100},
        {&TPerson::staticMetaObject, "Vornamen", "person", "Vornamen", 100},
        {&TPerson::staticMetaObject, "Namenszusatz", "person", "Namenszusatz", 50},
        {&TPerson::staticMetaObject, "AkadTitel", "person", "AkadTitel", 50},
        {&TPerson::staticMetaObject, "AdelsTitel", "person", "Titel", 50},
        {&TPerson::staticMetaObject, "IdentNummer", "person", "IdentNummer", 30},
        {&TPerson::staticMetaObject, "Geburtsort", "person", "Geburtsort", 100},
        {&TSchueler::staticMetaObject, "Berufswunsch", "schueler", "Berufswunsch", 255},
        {&TSchueler::staticMetaObject, "NachSchule", "schueler", "NachSchule", 255},
        {&TSchueler::staticMetaObject, "VonSchule", "schueler", "VonSchule", 255},
        {&TLehrer::staticMetaObject, "Grund", "lehrer", "Grund", 255},
        {&TLehrer::staticMetaObject, "AbgeordnetAn", "lehrer", "AbgeordnetAn", 255},
        {&TLehrer::staticMetaObject, "Kuerzel", "lehrer", "Kuerzel", 20},
        {&TLehrer::staticMetaObject, "Personalnummer", "lehrer", "Personalnummer", 50},
        {&TLehrer::staticMetaObject, "Funktion", "lehrer", "Funktion", 255},
        {&TAdresse::staticMetaObject, "Strasse", "adresse", "Strasse", 255},
        {&TAdresse::staticMetaObject, "OPNV", "adresse", "OPNV", 255},
        {&TKontakt::staticMetaObject, "Adresse", "kontakt", "Adresse", 255},
        {&TGruppe::staticMetaObject, "Bezeichnung", "gruppe", "Bezeichnung", 255},
        {&TGruppe::staticMetaObject, "Raum", "gruppe", "Raum", 100},
        {&TBefristeterVorgang::staticMetaObject, "Vorgang", "befristetervorgang", "Vorgang", 255},
        {&TSchule::staticMetaObject, "IdentNummer", "schule", "IdentNummer", 20},
        {&TSchule::staticMetaObject, "Land", "schule", "Land", 100},
        {&TSchule::staticMetaObject, "Name", "schule", "Name", 255},
        {&TSchule::staticMetaObject, "Adresse", "schule", "Adresse", 255},
        {&TSchule::staticMetaObject, "Ort", "schule", "Ort", 100},
        {&TSchule::staticMetaObject, "Telefon", "schule", "Telefon", 50},
        {&TSchule::staticMetaObject, "Fax", "schule", "Fax", 50},
        {&TSchule::staticMetaObject, "Email", "schule", "EMail", 255},
        {&TSchule::staticMetaObject, "Homepage", "schule", "Homepage", 255},
        {&TSchule::staticMetaObject, "Bank", "schule", "Bank", 255},
        {&TSchule::staticMetaObject, "Schultraeger", "schule", "Schultraeger", 255},
        {&TStandort::staticMetaObject, "Name", "standort", "Name", 255},
        {&TStandort::staticMetaObject, "Adresse", "standort", "Adresse", 255},
        {&TStandort::staticMetaObject, "Ort", "standort", "Ort", 100},
        {&TStandort::staticMetaObject, "Telefon", "standort", "Telefon", 50},
        {&TStandort::staticMetaObject, "Fax", "standort", "Fax", 50},
        {&TStandort::staticMetaObject, "Email", "standort", "EMail", 255},
        {&TSchueler::staticMetaObject, "Wiederholer", "schueler", "Wiederholer", 255},
        {&TSchuljahr::staticMetaObject, "Bezeichnung", "schuljahr", "Bezeichnung", 255},
        {&TSchulform::staticMetaObject, "Bezeichnung", "schulform", "Bezeichnung", 255},
        {&TSchulform::staticMetaObject, "Kuerzel", "schulform", "Kuerzel", 20},
        {&TFach::staticMetaObject, "Bezeichnung", "fach", "Bezeichnung", 255},
        {&TFach::staticMetaObject, "Kennzahl", "fach", "Kennzahl", 20},
        {&TKurs::staticMetaObject, "Bezeichnung", "kurs", "Bezeichnung", 255},
        {&TKurs::staticMetaObject, "Spezial", "kurs", "Spezial", 255},
        {&TAttributTyp::staticMetaObject, "Bezeichnung", "attributtyp", "Bezeichnung", 255},
        {&TKrankenkasse::staticMetaObject, "Bezeichnung", "krankenkasse", "Bezeichnung", 255},
        {&TFoerderung::staticMetaObject, "Bezeichnung", "foerderung", "Bezeichnung", 255},
        {&TProfil::staticMetaObject, "Bezeichnung", "profil", "Bezeichnung", 255},
        {&TSonderpaed::staticMetaObject, "Bezeichnung", "sonderpaed", "Bezeichnung", 255},
        {&TLand::staticMetaObject, "Kennzahl", "land", "Kennzahl", 20},
        {&TLand::staticMetaObject, "Bezeichnung", "land", "Bezeichnung", 255},
        {&TKonfession::staticMetaObject, "Kennzahl", "konfession", "Kennzahl", 20},
        {&TKonfession::staticMetaObject, "Bezeichnung", "konfession", "Bezeichnung", 255},
        {&TSprache::staticMetaObject, "Kennzahl", "sprache", "Kennzahl", 20},
        {&TSprache::staticMetaObject, "Bezeichnung", "sprache", "Bezeichnung", 255},
        {&TDienstbezeichnung::staticMetaObject, "Kennzahl", "dienstbezeichnung", "Kennzahl", 20},
        {&TDienstbezeichnung::staticMetaObject, "Bezeichnung", "dienstbezeichnung", "Bezeichnung", 255},
        {&TAbschlussArt::staticMetaObject, "Kennzahl", "abschlussart", "Kennzahl", 20},
        {&TAbschlussArt::staticMetaObject, "Bezeichnung", "abschlussart", "Bezeichnung", 255},
        {&TLehramt::staticMetaObject, "Kennzahl", "lehramt", "Kennzahl", 20},
        {&TLehramt::staticMetaObject, "Bezeichnung", "lehramt", "Bezeichnung", 255},
        {&THerkunft::staticMetaObject, "Kennzahl", "herkunft", "Kennzahl", 20},
        {&THerkunft::staticMetaObject, "Bezeichnung", "herkunft", "Bezeichnung", 255},
        {&TOrt::staticMetaObject, "Name", "ort", "Name", 100},
        {&TOrt::staticMetaObject, "Ortsteil", "ort", "Ortsteil", 100},
        {&TOrt::staticMetaObject, "PLZ", "ort", "PLZ", 10},
        {&TOrt::staticMetaObject, "Landkreis", "ort", "Landkreis", 100},
        {&TLandIso::staticMetaObject, "Code", "landiso", "Code", 10},
        {&TLandIso::staticMetaObject, "Bezeichnung", "landiso", "Bezeichnung", 255},
        {&TLandIso::staticMetaObject, "Bezeichnung2", "landiso", "Bezeichnung2", 255},
        {&tNachbarschule::staticMetaObject, "SchulFormName", "nachbarschulen", "Schulformname", 255},
        {&tNachbarschule::staticMetaObject, "VonNach", "nachbarschulen", "VonNach", 255},
        {&TLehrmittelausleihe::staticMetaObject, "Bezeichnung", "lehrmittelausleihe", "Bezeichnung", 255},
        {&tBenutzer::staticMetaObject, "Name", "benutzer", "Name", 100},
        {&tRolle::staticMetaObject, "Bezeichnung", "rolle", "Bezeichnung", 100},
        {&tRecht::staticMetaObject, "Bezeichnung", "recht", "Bezeichnung", 100},
        {&tRecht::staticMetaObject, "Beschreibung", "recht", "Beschreibung", 255},
    };
    return spalten;
}

// Classes are compared by the address of their meta object, so equal property names stay apart:
// "Bezeichnung" gives 255 for TFach but 100 for tRolle. The property name is case-sensitive: for
// TSchule "Email" gives 255, while the column's spelling "EMail" gives 0.
int MaxTextLaenge(const QMetaObject& klasse, const QString& eigenschaft) {
    // The class chain is the outer loop, so a row for the class itself wins over a row for a base
    // class, wherever the two stand in the table.
    for (const QMetaObject* meta = &klasse; meta; meta = meta->superClass())
        for (const TTextSpalte& spalte : TextSpalten())
            if (meta == spalte.Klasse && eigenschaft == QLatin1String(spalte.Eigenschaft))
                return spalte.Laenge;
    // 0 means "no limit known", not "no text allowed"; callers have to test for it before they
    // compare a length.
    return 0;
}

namespace {

// One property to check. Index counts from the start of the whole class including inherited
// properties, so it is valid only with the meta object it was found in. Laenge is above 0.
struct TBreite {
    int Index;
    QString Name;
    int Laenge;
};

// The width-limited text properties of a class in property order, found once per class: every object an import
// or an editor saves is checked.
const std::vector<TBreite>& Breiten(const QMetaObject& meta) {
    static std::mutex sperre;
    static std::unordered_map<const QMetaObject*, std::vector<TBreite>> klassen;
    // Held until the function returns, so a second thread asking for the same class waits for the
    // finished list instead of seeing a half-filled one.
    const std::lock_guard<std::mutex> lock(sperre);
    // Inserts an empty list only if the class is not there yet. A class without any limited
    // property keeps its empty list, so it is not searched again either.
    auto [platz, neu] = klassen.try_emplace(&meta);
    if (neu) {
        // Starts at 0 and not at propertyOffset(), so that inherited properties are checked as
        // well.
        for (int i = 0; i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            // Only properties declared as QString are taken; a table row for a property of another
            // type would have no effect on the check.
            if (property.metaType().id() != QMetaType::QString)
                continue;
            const QString name = QString::fromLatin1(property.name());
            if (const int laenge = MaxTextLaenge(meta, name); laenge > 0)
                platz->second.push_back({i, name, laenge});
        }
    }
    return platz->second; // the map's nodes stay where they are
}

} // namespace

bool TextLaengenPruefen(const TtiObject& objekt, const QString& praefix, TtiObjectErrors& errors) {
    // Only ever lowered, with no early return, so one call reports every field that is too long.
    // At the end SteuerzeichenPruefen stands to the left of &&; the other way round it would be
    // skipped once a width error had been found.
    bool gueltig = true;
    // The virtual call gives the object's actual class, not TtiObject, so the properties of the
    // derived class are found.
    const QMetaObject& meta = *objekt.metaObject();
    for (const TBreite& breite : Breiten(meta)) {
        const QString& name = breite.Name;
        const int laenge = breite.Laenge;
        const QString text = meta.property(breite.Index).read(&objekt).toString();
        // The server counts characters, not UTF-16 units; a text of no more units has no more characters.
        if (text.size() <= laenge)
            continue;
        // The exact count, made only for texts that failed the cheap test. With a width of 20, 15
        // emoji of two units each have size 30 but count as 15 here and are accepted.
        const qsizetype ist = text.toUcs4().size();
        if (ist <= laenge)
            continue;
        gueltig = false;
        errors.AddError(name, QStringLiteral("%1: Der Text im Feld \"%2\" ist %3 Zeichen lang, erlaubt sind höchstens "
                                             "%4 Zeichen.")
                                  .arg(praefix, name)
                                  .arg(ist)
                                  .arg(laenge));
    }
    // The same roads take no control character either; one call covers them all.
    return SteuerzeichenPruefen(objekt, praefix, errors) && gueltig;
}

// The order of `kennung` is the order of preference. With Kennzahl (width 20) and Bezeichnung
// (255) of a TFach, a Kennzahl of 25 characters is passed over for a Bezeichnung "Mathematik";
// only if that is empty or too long as well does the shortened Kennzahl appear.
QString DatensatzPraefix(const TtiObject& objekt, const QString& klasse, std::initializer_list<const char*> kennung) {
    QString gekuerzt;
    for (const char* eigenschaft : kennung) {
        // An unknown property gives an invalid QVariant and thus an empty text, which is skipped
        // like a blank one. The text is measured trimmed here, whereas TextLaengenPruefen counts
        // surrounding spaces too.
        const QString text = objekt.property(eigenschaft).toString().trimmed();
        // A number's "none" (-1) names nothing.
        if (text.isEmpty() || text == QLatin1String("-1"))
            continue;
        const int laenge = MaxTextLaenge(*objekt.metaObject(), QLatin1String(eigenschaft));
        // A width of 0 lets the text through in full, which is how properties without a row in the
        // table, such as numbers, can serve as a label.
        if (laenge <= 0 || text.toUcs4().size() <= laenge)
            return QStringLiteral("%1 \"%2\"").arg(klasse, text);
        // Keeps only the first overlong text and goes on searching, since a later property may
        // still fit.
        if (gekuerzt.isEmpty())
            gekuerzt = text.left(20) + QStringLiteral("...");
    }
    return gekuerzt.isEmpty() ? klasse : QStringLiteral("%1 \"%2\"").arg(klasse, gekuerzt);
}
