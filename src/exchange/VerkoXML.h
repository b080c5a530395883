#pragma once
// The typed binding of the exchange file: one class per element kind, each a view on a node of a libxml2
// document. An interface IXMLxxx is a counted reference to its class: it keeps the document alive, and a null
// reference stands for a compound child that a read document lacks. Writing documents (NewVerko) create a compound
// child asked for at the end of its parent; read documents (GetVerko) do not.
#include "exchange/VerkoValueHelper.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

// One fixed URI, shared by writer, reader and "verko.xsd".
inline constexpr const char* kVerkoNamespace = "http://www.bildungsserver-verko.de/Verko";
// The version every writer writes, and every version a reader accepts (compared exactly).
inline constexpr const char* kVerkoVersion = "1.5";
QStringList VerkoVersions();

class TXMLNodeBinding {
public:
    explicit TXMLNodeBinding(TXmlElement element) : FElement(std::move(element)) {}
    const TXmlElement& Element() const { return FElement; }

protected:
    TXmlNodeList ChildNodes() const { return TXmlNodeList(FElement, TXmlNodeListKind::Children); }
    TXmlNodeList AttributeNodes() const { return TXmlNodeList(FElement, TXmlNodeListKind::Attributes); }
    // The compound child's binding; created when the document creates nodes on access, else null when missing.
    template <typename T> std::shared_ptr<T> Compound(const QString& name) const {
        TXmlElement child = TXmlElement(FElement).CompoundChild(name);
        return child ? std::make_shared<T>(child) : nullptr;
    }

private:
    TXmlElement FElement;
};

// Items of one name below the collection element, in document order.
template <typename Item> class TXMLCollectionBinding : public TXMLNodeBinding {
public:
    TXMLCollectionBinding(TXmlElement element, QString itemName)
        : TXMLNodeBinding(std::move(element)), FItemName(std::move(itemName)) {}
    int Count() const { return Element().ChildCount(FItemName); }
    // ERangeError for an index outside 0..Count()-1.
    std::shared_ptr<Item> Get(int index) const { return std::make_shared<Item>(ItemElement(index)); }
    // Every item in document order, the collection walked once: a loop of Get over all items of a file walks
    // from the first item to each.
    std::vector<std::shared_ptr<Item>> Items() const {
        std::vector<std::shared_ptr<Item>> items;
        for (TXmlElement& element : Element().Children(FItemName))
            items.push_back(std::make_shared<Item>(std::move(element)));
        return items;
    }
    std::shared_ptr<Item> Add() { return std::make_shared<Item>(TXmlElement(Element()).AppendChild(FItemName)); }
    std::shared_ptr<Item> Insert(int index) {
        return std::make_shared<Item>(TXmlElement(Element()).InsertChild(FItemName, index));
    }

protected:
    // Walks to the item without copying the others: a loop over all items of a file asks for each in turn.
    TXmlElement ItemElement(int index) const {
        TXmlElement item = Element().Child(FItemName, index);
        if (!item)
            throw ERangeError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
        return item;
    }
    const QString& ItemName() const { return FItemName; }

private:
    QString FItemName;
};

// Accessor pairs of simple children (ChildNodes) and attributes (AttributeNodes); Required: written also when
// the value is the kind's empty value.
#define VERKO_TEXT(Accessor, Nodes, Name, Required)                                                                    \
    QString Accessor() const {                                                                                         \
        QString value;                                                                                                 \
        TVerkoValueHelper::GetStringValue(Nodes(), QStringLiteral(Name), value);                                       \
        return value;                                                                                                  \
    }                                                                                                                  \
    void Set##Accessor(const QString& value) {                                                                         \
        TVerkoValueHelper::SetStringValue(Nodes(), QStringLiteral(Name), Required, value);                             \
    }
#define VERKO_VALUE(Accessor, Name, Kind, Type, Required)                                                              \
    Type Accessor() const {                                                                                            \
        return TVerkoValueHelper::Get##Kind##Value(ChildNodes(), QStringLiteral(Name));                                \
    }                                                                                                                  \
    void Set##Accessor(Type value) {                                                                                   \
        TVerkoValueHelper::Set##Kind##Value(ChildNodes(), QStringLiteral(Name), Required, value);                      \
    }
#define VERKO_COMPOUND(Accessor, Name, Type)                                                                           \
    std::shared_ptr<Type> Accessor() const {                                                                           \
        return Compound<Type>(QStringLiteral(Name));                                                                   \
    }

// Code-and-text element: attribute `kennzahl` and the element's own text.
class TXMLKennzahltext : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_TEXT(Kennzahl, AttributeNodes, "kennzahl", true)
    QString Text() const { return Element().Text(); }
    void SetText(const QString& value) { TXmlElement(Element()).SetText(value); }
};
using IXMLKennzahltext = std::shared_ptr<TXMLKennzahltext>;

// Country element: attribute `code` and the element's own text.
class TXMLLandIso : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_TEXT(Code, AttributeNodes, "code", true)
    QString Text() const { return Element().Text(); }
    void SetText(const QString& value) { TXmlElement(Element()).SetText(value); }
};
using IXMLLandIso = std::shared_ptr<TXMLLandIso>;

// Neighbour-school element.
class tXMLNachbarSchule : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_TEXT(Schulformname, ChildNodes, "schulformname", false)
    VERKO_TEXT(Vonnach, ChildNodes, "vonnach", false)
};
using IXMLNachBarSchule = std::shared_ptr<tXMLNachbarSchule>;

// School-form element.
class TXMLSchulform : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_TEXT(Bezeichnung, ChildNodes, "bezeichnung", false)
    VERKO_VALUE(Kennzahl, "kennzahl", Integer, int, false)
    VERKO_TEXT(Kuerzel, ChildNodes, "kuerzel", false)
};
using IXMLSchulform = std::shared_ptr<TXMLSchulform>;

// Grade element.
class TXMLBewertung : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_VALUE(Art, "art", BewertungsArt, TBewertungsArt, true)
    VERKO_VALUE(Wert, "wert", Integer, int, false)
};
using IXMLBewertung = std::shared_ptr<TXMLBewertung>;

class TXMLOrt : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_TEXT(Landkreis, ChildNodes, "landkreis", false)
    VERKO_TEXT(Name, ChildNodes, "name", true)
    VERKO_TEXT(Ortsteil, ChildNodes, "ortsteil", false)
    VERKO_TEXT(Plz, ChildNodes, "plz", true)
};
using IXMLOrt = std::shared_ptr<TXMLOrt>;

class TXMLAdresse : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_VALUE(Hauptwohnsitz, "hauptwohnsitz", Boolean, bool, false)
    VERKO_VALUE(Zweitwohnsitz, "zweitwohnsitz", Boolean, bool, false)
    VERKO_TEXT(Opnv, ChildNodes, "opnv", false)
    VERKO_COMPOUND(Ort, "ort", TXMLOrt)
    VERKO_TEXT(Strasse, ChildNodes, "strasse", true)
};
using IXMLAdresse = std::shared_ptr<TXMLAdresse>;

class TXMLAdressen : public TXMLCollectionBinding<TXMLAdresse> {
public:
    explicit TXMLAdressen(TXmlElement element) : TXMLCollectionBinding(std::move(element), QStringLiteral("adresse")) {}
};
using IXMLAdressen = std::shared_ptr<TXMLAdressen>;

class TXMLKontakt : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    TKontaktArt Typ() const { return TVerkoValueHelper::GetKontaktArtValue(AttributeNodes(), QStringLiteral("typ")); }
    void SetTyp(TKontaktArt value) {
        TVerkoValueHelper::SetKontaktArtValue(AttributeNodes(), QStringLiteral("typ"), true, value);
    }
    VERKO_TEXT(Text, ChildNodes, "text", false)
    VERKO_VALUE(Hauptkontakt, "hauptkontakt", Boolean, bool, false)
};
using IXMLKontakt = std::shared_ptr<TXMLKontakt>;

class TXMLKontakte : public TXMLCollectionBinding<TXMLKontakt> {
public:
    explicit TXMLKontakte(TXmlElement element) : TXMLCollectionBinding(std::move(element), QStringLiteral("kontakt")) {}
};
using IXMLKontakte = std::shared_ptr<TXMLKontakte>;

// Photo element: the picture's bytes in the photo text (EncodeBildText).
class TXMLBild : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_TEXT(Text, ChildNodes, "text", true)
};
using IXMLBild = std::shared_ptr<TXMLBild>;

class TXMLPerson : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_TEXT(Rufname, ChildNodes, "rufname", false)
    VERKO_TEXT(Vorname, ChildNodes, "vorname", true)
    VERKO_TEXT(Vornamen, ChildNodes, "vornamen", true)
    VERKO_TEXT(Nachname, ChildNodes, "nachname", true)
    VERKO_TEXT(Adelstitel, ChildNodes, "adelstitel", false)
    VERKO_TEXT(Akadtitel, ChildNodes, "akadtitel", false)
    VERKO_TEXT(Namenszusatz, ChildNodes, "namenszusatz", false)
    VERKO_VALUE(Geburtsdatum, "geburtsdatum", DateTime, TDateTime, true)
    VERKO_VALUE(Geschlecht, "geschlecht", Geschlecht, TGeschlecht, true)
    VERKO_COMPOUND(Adressen, "adressen", TXMLAdressen)
    VERKO_COMPOUND(Bild, "bild", TXMLBild)
    VERKO_COMPOUND(Kontakte, "kontakte", TXMLKontakte)
    VERKO_TEXT(Titel, ChildNodes, "titel", false)
};
using IXMLPerson = std::shared_ptr<TXMLPerson>;

class TXMLVerantwortlicher : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_COMPOUND(Person, "person", TXMLPerson)
    VERKO_VALUE(Erziehungsberechtigt, "erziehungsberechtigt", Boolean, bool, false)
    VERKO_VALUE(Umgangsberechtigt, "umgangsberechtigt", Boolean, bool, false)
    VERKO_VALUE(Art, "art", VerantwortlichenArt, TVerantwortlichenArt, true)
};
using IXMLVerantwortlicher = std::shared_ptr<TXMLVerantwortlicher>;

class TXMLVerantwortliche : public TXMLCollectionBinding<TXMLVerantwortlicher> {
public:
    explicit TXMLVerantwortliche(TXmlElement element)
        : TXMLCollectionBinding(std::move(element), QStringLiteral("verantwortlicher")) {}
};
using IXMLVerantwortliche = std::shared_ptr<TXMLVerantwortliche>;

class TXMLBefristeterVorgang : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_TEXT(Vorgang, ChildNodes, "vorgang", false)
    VERKO_VALUE(Von, "von", DateTime, TDateTime, false)
    VERKO_VALUE(Bis, "bis", DateTime, TDateTime, false)
};
using IXMLBefristeterVorgang = std::shared_ptr<TXMLBefristeterVorgang>;

class TXMLbefristetevorgaenge : public TXMLCollectionBinding<TXMLBefristeterVorgang> {
public:
    explicit TXMLbefristetevorgaenge(TXmlElement element)
        : TXMLCollectionBinding(std::move(element), QStringLiteral("befristeterVorgang")) {}
};
using IXMLbefristetevorgaenge = std::shared_ptr<TXMLbefristetevorgaenge>;

class TXMLBelegung : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_COMPOUND(Fach, "fach", TXMLKennzahltext)
    VERKO_TEXT(Kurs, ChildNodes, "kurs", false)
    VERKO_VALUE(Niveau, "niveau", KursNiveau, TKursNiveau, true)
    VERKO_VALUE(Von, "von", Integer, int, true)
    VERKO_VALUE(Bis, "bis", Integer, int, true)
    VERKO_VALUE(Belegungsart, "belegungsart", BelegungsArt, TBelegungsArt, true)
    VERKO_COMPOUND(Bewertung1, "bewertung1", TXMLBewertung)
    VERKO_COMPOUND(Bewertung2, "bewertung2", TXMLBewertung)
    VERKO_VALUE(Fremdsprachentyp, "fremdsprachentyp", FremdsprachenTyp, TFremdsprachenTyp, false)
};
using IXMLBelegung = std::shared_ptr<TXMLBelegung>;

class TXMLBelegungen : public TXMLCollectionBinding<TXMLBelegung> {
public:
    explicit TXMLBelegungen(TXmlElement element)
        : TXMLCollectionBinding(std::move(element), QStringLiteral("belegung")) {}
};
using IXMLBelegungen = std::shared_ptr<TXMLBelegungen>;

// Items are plain `sonderpaedbedarf` elements holding the designation as their text.
class TXMLJahrgangsdaten_sonderpaedbedarfe : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    int Count() const { return Element().ChildCount(QStringLiteral("sonderpaedbedarf")); }
    QString Get(int index) const;
    void Add(const QString& text);
    void Insert(int index, const QString& text);
};
using IXMLJahrgangsdaten_sonderpaedbedarfe = std::shared_ptr<TXMLJahrgangsdaten_sonderpaedbedarfe>;

class TXMLJahrgangsdaten : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_TEXT(Schulname, ChildNodes, "schulname", false)
    VERKO_TEXT(Schulgliederungsbezeichnung, ChildNodes, "schulgliederungsbezeichnung", false)
    VERKO_COMPOUND(Schulform, "schulform", TXMLKennzahltext)
    VERKO_TEXT(Gruppenbezeichnung, ChildNodes, "gruppenbezeichnung", false)
    VERKO_VALUE(Jahrgangsstufe, "jahrgangsstufe", Integer, int, false)
    VERKO_VALUE(Klassensprecher, "klassensprecher", Boolean, bool, false)
    VERKO_VALUE(Stadtschuelerrat, "stadtschuelerrat", Boolean, bool, false)
    VERKO_VALUE(Schuelersprecher, "schuelersprecher", Boolean, bool, false)
    VERKO_VALUE(Kreisschuelerrat, "kreisschuelerrat", Boolean, bool, false)
    VERKO_VALUE(Jgdklassensprecher, "jgdklassensprecher", JGDKlassensprecher, TJGDKlassensprecher, false)
    VERKO_VALUE(Jgdstadtschuelerrat, "jgdstadtschuelerrat", JGDStadtschuelerrat, TJGDStadtschuelerrat, false)
    VERKO_VALUE(Jgdschuelersprecher, "jgdschuelersprecher", JGDSchuelersprecher, TJGDSchuelersprecher, false)
    VERKO_VALUE(Jgdkreisschuelerrat, "jgdkreisschuelerrat", JGDKreisschuelerrat, TJGDKreisschuelerrat, false)
    // Written only for a lending type that lends, by whoever sets it.
    VERKO_TEXT(Lehrmittelausleiheart, ChildNodes, "lehrmittelausleiheart", true)
    VERKO_VALUE(Lehrmittelbezahlt, "lehrmittelbezahlt", Boolean, bool, false)
    VERKO_VALUE(Lehrmittelgezahlterbetrag, "lehrmittelgezahlterbetrag", Currency, Currency, false)
    VERKO_VALUE(LehrmittelausleiheDatum, "lehrmittelausleiheDatum", DateTime, TDateTime, false)
    VERKO_TEXT(Foerderung, ChildNodes, "foerderung", true)
    VERKO_VALUE(Foerderungab, "foerderungab", DateTime, TDateTime, false)
    VERKO_TEXT(Profil, ChildNodes, "profil", true)
    VERKO_TEXT(Profil2, ChildNodes, "profil2", true)
    VERKO_VALUE(Status, "status", JahrgangsdatenStatus, TJahrgangsdatenStatus, false)
    VERKO_VALUE(Enddatum, "enddatum", DateTime, TDateTime, false)
    VERKO_VALUE(Foerderbedarfdeutschab, "foerderbedarfdeutschab", DateTime, TDateTime, false)
    VERKO_COMPOUND(Belegungen, "belegungen", TXMLBelegungen)
    VERKO_COMPOUND(Sonderpaedbedarfe, "sonderpaedbedarfe", TXMLJahrgangsdaten_sonderpaedbedarfe)
};
using IXMLJahrgangsdaten = std::shared_ptr<TXMLJahrgangsdaten>;

class TXMLJahrgangsdatenliste : public TXMLCollectionBinding<TXMLJahrgangsdaten> {
public:
    explicit TXMLJahrgangsdatenliste(TXmlElement element)
        : TXMLCollectionBinding(std::move(element), QStringLiteral("jahrgangsdaten")) {}
};
using IXMLJahrgangsdatenliste = std::shared_ptr<TXMLJahrgangsdatenliste>;

class TXMLSchueler : public TXMLNodeBinding {
public:
    using TXMLNodeBinding::TXMLNodeBinding;
    VERKO_COMPOUND(Person, "person", TXMLPerson)
    VERKO_TEXT(Identnummer, ChildNodes, "identnummer", true)
    VERKO_VALUE(Foerderbedarfab, "foerderbedarfab", DateTime, TDateTime, false)
    VERKO_VALUE(Aufnahmedatum, "aufnahmedatum", DateTime, TDateTime, false)
    VERKO_VALUE(Abgangsdatum, "abgangsdatum", DateTime, TDateTime, false)
    VERKO_TEXT(Vonschule, ChildNodes, "vonschule", false)
    VERKO_TEXT(Nachschule, ChildNodes, "nachschule", false)
    VERKO_COMPOUND(Abschluss, "abschluss", TXMLKennzahltext)
    VERKO_TEXT(Berufswunsch, ChildNodes, "berufswunsch", false)
    VERKO_VALUE(ErsteinschulJahr, "ersteinschulJahr", Integer, int, false)
    // Written only when the pupil has a health insurance, by whoever sets it.
    VERKO_TEXT(Krankenkasse, ChildNodes, "krankenkasse", true)
    VERKO_COMPOUND(Geburtslandiso, "geburtslandiso", TXMLLandIso)
    VERKO_VALUE(Zuzugsjahr, "zuzugsjahr", Integer, int, false)
    VERKO_COMPOUND(Verkehrssprache, "verkehrssprache", TXMLKennzahltext)
    VERKO_VALUE(Trendempfehlung, "trendempfehlung", Empfehlung, TEmpfehlung, false)
    VERKO_VALUE(Empfehlung, "empfehlung", Empfehlung, TEmpfehlung, false)
    VERKO_COMPOUND(Elternentscheidungneu, "elternentscheidungneu", tXMLNachbarSchule)
    VERKO_COMPOUND(Elternwunschneu, "elternwunschneu", tXMLNachbarSchule)
    VERKO_COMPOUND(Konfession, "konfession", TXMLKennzahltext)
    VERKO_TEXT(Geburtsort, ChildNodes, "geburtsort", false)
    VERKO_TEXT(Versbemerkung, ChildNodes, "versbemerkung", false)
    VERKO_COMPOUND(Staatsangehoerigkeitiso, "staatsangehoerigkeitiso", TXMLLandIso)
    VERKO_COMPOUND(Verantwortliche, "verantwortliche", TXMLVerantwortliche)
    VERKO_COMPOUND(Befristetevorgaenge, "befristetevorgaenge", TXMLbefristetevorgaenge)
    VERKO_COMPOUND(Herkunft, "herkunft", TXMLKennzahltext)
    VERKO_COMPOUND(Nachschulform, "nachschulform", TXMLSchulform)
    VERKO_COMPOUND(Jahrgangsdatenliste, "jahrgangsdatenliste", TXMLJahrgangsdatenliste)
    VERKO_VALUE(Vorschuleempf, "vorschuleempf", Empfehlung, TEmpfehlung, false)
    VERKO_COMPOUND(Geburtsland, "geburtsland", TXMLKennzahltext)
    VERKO_COMPOUND(Staatsangehoerigkeit, "staatsangehoerigkeit", TXMLKennzahltext)
    VERKO_COMPOUND(Vonschulform, "vonschulform", TXMLSchulform)
    // The `schulformname` of the neighbour-school children, empty when the child is missing (never created).
    QString ElternentscheidungneuSchulformname() const;
    QString ElternwunschneuSchulformname() const;
};
using IXMLSchueler = std::shared_ptr<TXMLSchueler>;

// The document element `verko`: its attributes and the `schueler` items.
class TXMLVerko : public TXMLCollectionBinding<TXMLSchueler> {
public:
    explicit TXMLVerko(TXmlElement element) : TXMLCollectionBinding(std::move(element), QStringLiteral("schueler")) {}
    VERKO_TEXT(Version, AttributeNodes, "version", true)
    VERKO_TEXT(Programmversion, AttributeNodes, "programmversion", true)
    VERKO_TEXT(Dbversion, AttributeNodes, "dbversion", true)
    // xmlns:xsi and xsi:schemaLocation: the namespace, a blank and "verko.xsd".
    void SetSchemaLocation();
};
using IXMLVerko = std::shared_ptr<TXMLVerko>;

#undef VERKO_TEXT
#undef VERKO_VALUE
#undef VERKO_COMPOUND

// A new document (XML version "1.0") whose root is an empty `verko` in the exchange namespace; missing compound
// children are created on access.
IXMLVerko NewVerko();
// The root of a loaded document; Exception when it is not `verko` in the exchange namespace.
IXMLVerko GetVerko(const std::shared_ptr<TXmlDocument>& doc);

// "verko.xsd" among the program's data.
QString VerkoSchemaFile();
// Loads and validates an exchange file (or its bytes; url names them in errors) and binds it. A root `verko` of an
// earlier installation's host is moved into our namespace first; `vorPruefung`, when given, then sees the parsed
// document before the schema check. EValidateXMLError as ValidateXMLFile raises it.
IXMLVerko LoadVerkoFile(const QString& fileName, const QString& schemaFile,
                        const std::function<void(TXmlDocument&)>& vorPruefung = {});
IXMLVerko LoadVerkoBytes(const QByteArray& bytes, const QString& url, const QString& schemaFile);
