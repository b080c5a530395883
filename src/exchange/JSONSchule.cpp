/*
 * Asks for one school's data by address and takes the answer over into a school object. The number
 * set with SetSchulnummer goes into GetURL; the answer's text is put into JSONDocument(), LoadJson
 * flattens its tree into FItems and Extrahiere picks the fields from those lines by key; Abgleich
 * then compares them with the school. Flattening drops the nesting, so a key counts the same at
 * whatever depth it stands, and the first line with it wins. Abgleich relies on the number still
 * being the one asked for and on LoadJson having run to its end.
 */
#include "exchange/JSONSchule.h"

#include "base/TextCase.h"
#include "model/Options.h"
#include "model/Schule.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <memory>

namespace {

// A simple value as a line shows it: a string's text, any other value's JSON text.
QString EinfacherWert(const QJsonValue& value) {
    return value.isString() ? value.toString() : TJSONDocument::JsonTextOf(value);
}

} // namespace

QString TJSONSchule::GetURL(const TOptions& options) const {
    QString server = options.SchulregisterAdresse().trimmed();
    // The slashes go before the test for an empty entry, so an entry of slashes alone counts as
    // not configured. An entry "host//" becomes "host" and then gets the https scheme.
    while (server.endsWith(u'/'))
        server.chop(1);
    if (server.isEmpty())
        return QString();
    if (!server.contains(QStringLiteral("://")))
        server.prepend(QStringLiteral("https://"));
    QUrl url(server + QStringLiteral("/db/schulen/schule_json.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("schulnr"), fJsonSchulnummer);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

void TJSONSchule::ClearAll() {
    FItems.clear();
    // The number asked for, fJsonSchulnummer, is not among these: it belongs to the query and must
    // outlast the clearing in LoadJson, because Abgleich compares it later. FSchulnummer is the
    // one read from the answer.
    for (QString* feld :
         {&FSchulnummer, &FSchulname, &FStrasse, &FLand, &FOrt, &FTelefon, &FFax, &FEMail, &FHomepage, &FSchultraeger})
        feld->clear();
    FPLZ = 0;
    fSuccess = false;
    fValidated = false;
}

void TJSONSchule::LoadJson() {
    if (FJSONDocument.IsActive()) {
        ClearAll();
        const QJsonValue& root = FJSONDocument.RootValue();
        if (TJSONDocument::IsSimpleJsonValue(root)) {
            // This line gets no key, so Wert finds no field in it unless the text itself holds an
            // equals sign.
            FItems << EinfacherWert(root);
        } else if (root.isObject()) {
            FlattenObject(root.toObject(), &FJSONDocument.Order());
        } else if (root.isArray()) {
            FItems << QStringLiteral("[]");
            FlattenArray(root.toArray(), &FJSONDocument.Order());
        } else {
            fSuccess = false;
            throw EUnknownJsonValueDescendant();
        }
    }
    Extrahiere();
    // Set last: when flattening throws, the flag stays false from ClearAll and Abgleich refuses
    // the half-read answer.
    fValidated = true;
}

void TJSONSchule::FlattenObject(const QJsonObject& object, const TJsonOrder* order) {
    // Keys and children are parallel lists, so unequal lengths cannot be matched up. Then, as for
    // a tree without a noted order, the pairs go in the order of Qt's object.
    if (!order || order->keys.isEmpty() || order->keys.size() != qsizetype(order->children.size())) {
        for (auto it = object.begin(); it != object.end(); ++it)
            FlattenPair(it.key(), it.value(), nullptr);
        return;
    }
    // A key the text repeats counts once, with the value Qt's object kept: the last one.
    QStringList gesehen;
    for (const QString& key : order->keys) {
        if (gesehen.contains(key) || !object.contains(key))
            continue;
        gesehen << key;
        // The child must come from the same repetition as the value. With {"a":1,"b":2,"a":[3]}
        // the key a is written first, with [3] as its value and the order at index 2.
        FlattenPair(key, object.value(key), &order->children[size_t(order->keys.lastIndexOf(key))]);
    }
    // Pairs that the noted order does not name follow at the end, so none of the object's values
    // is lost.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!gesehen.contains(it.key()))
            FlattenPair(it.key(), it.value(), nullptr);
}

void TJSONSchule::FlattenArray(const QJsonArray& array, const TJsonOrder* order) {
    // With another number of children the indexes would not belong together, so the elements are
    // then flattened without an order.
    const bool passend = order && qsizetype(order->children.size()) == array.size();
    for (int i = 0; i < array.size(); ++i)
        FlattenElement(i, array.at(i), passend ? &order->children[size_t(i)] : nullptr);
}

void TJSONSchule::FlattenPair(const QString& key, const QJsonValue& value, const TJsonOrder* order) {
    // An object or array under this key leaves no line, and its contents are not flattened either.
    if (SameText(key, QStringLiteral("success"))) {
        if (TJSONDocument::IsSimpleJsonValue(value))
            FItems << key + u'=' + TJSONDocument::JsonTextOf(value);
        return;
    }
    if (TJSONDocument::IsSimpleJsonValue(value)) {
        FItems << key + u'=' + EinfacherWert(value);
    } else if (value.isObject()) {
        // The members follow as lines of their own without the outer key: {"x":{"name":"A"}} gives
        // "x= {}" and "name=A", and Wert finds that name like one at the top.
        FItems << key + QStringLiteral("= {}");
        FlattenObject(value.toObject(), order);
    } else if (value.isArray()) {
        FItems << key + QStringLiteral("= []");
        FlattenArray(value.toArray(), order);
    } else {
        throw EUnknownJsonValueDescendant();
    }
}

void TJSONSchule::FlattenElement(int index, const QJsonValue& value, const TJsonOrder* order) {
    // The number is the index within its own array and starts again at 0 in the next one.
    // ["A",{"name":"B"}] gives "Schulgliederung0=A", "Schulgliederung1= {}" and "name=B".
    const QString prefix = QStringLiteral("Schulgliederung%1=").arg(index);
    if (TJSONDocument::IsSimpleJsonValue(value)) {
        FItems << prefix + EinfacherWert(value);
    } else if (value.isObject()) {
        FItems << prefix + QStringLiteral(" {}");
        FlattenObject(value.toObject(), order);
    } else if (value.isArray()) {
        FItems << prefix + QStringLiteral(" []");
        FlattenArray(value.toArray(), order);
    } else {
        throw EUnknownJsonValueDescendant();
    }
}

// The first line whose key matches, ignoring case, wins. The cut is at the first equals sign, so
// "homepage=x?a=b" gives "x?a=b". A missing key gives the same empty text as an empty value.
QString TJSONSchule::Wert(const QString& key) const {
    for (const QString& line : FItems) {
        const qsizetype gleich = line.indexOf(u'=');
        if (gleich >= 0 && AnsiSameText(line.left(gleich), key))
            return line.mid(gleich + 1);
    }
    return QString();
}

void TJSONSchule::Extrahiere() {
    FSchulnummer = Wert(QStringLiteral("schulnr"));
    FSchulname = Wert(QStringLiteral("name"));
    FStrasse = Wert(QStringLiteral("strasse"));
    bool zahl = false;
    // 0 stands for no usable number, and Abgleich skips it. "01234" is read as 1234.
    FPLZ = Wert(QStringLiteral("plz")).toInt(&zahl);
    if (!zahl)
        FPLZ = 0;
    FOrt = Wert(QStringLiteral("Ort"));
    FLand = Wert(QStringLiteral("land"));
    FTelefon = Wert(QStringLiteral("telefon"));
    FFax = Wert(QStringLiteral("fax"));
    FEMail = Wert(QStringLiteral("email"));
    FHomepage = Wert(QStringLiteral("homepage"));
    FSchultraeger = Wert(QStringLiteral("schultraeger"));
    // A JSON true was recorded as "true" and matches because case is ignored; a missing line gives
    // an empty text and so false.
    fSuccess = SameText(Wert(QStringLiteral("success")), QStringLiteral("True"));
}

TAbgleichJSONSchule TJSONSchule::Abgleich(TSchule* cSchule, const TOptions& options) const {
    // The school must be clean at the start, because the result is read from Dirty() at the end:
    // changes made earlier would look like a conflict with the register.
    if (!cSchule || cSchule->ObjectState() != posClean)
        return ajsKeinAbgleich;
    // Both numbers padded: the query asked for the padded number, and a shorter number in the options is the same
    // school.
    if (options.GetSchulnummerForPfad() != fJsonSchulnummer.rightJustified(5, u'0') || !fSuccess || !fValidated)
        return ajsKeinAbgleich;
    // An empty register value does not overwrite the school's, and an equal one does not reach the
    // setter.
    const auto text = [](const QString& wert, QString (TSchule::*get)() const, void (TSchule::*set)(const QString&),
                         TSchule& schule) {
        if (!wert.isEmpty() && (schule.*get)() != wert)
            (schule.*set)(wert);
    };
    TSchule& schule = *cSchule;
    text(FSchulname, &TSchule::Name, &TSchule::SetName, schule);
    text(FStrasse, &TSchule::Adresse, &TSchule::SetAdresse, schule);
    if (FPLZ != 0 && schule.PLZ() != FPLZ)
        schule.SetPLZ(FPLZ);
    text(FOrt, &TSchule::Ort, &TSchule::SetOrt, schule);
    text(FLand, &TSchule::Land, &TSchule::SetLand, schule);
    text(FTelefon, &TSchule::Telefon, &TSchule::SetTelefon, schule);
    text(FFax, &TSchule::Fax, &TSchule::SetFax, schule);
    text(FEMail, &TSchule::Email, &TSchule::SetEmail, schule);
    text(FHomepage, &TSchule::Homepage, &TSchule::SetHomepage, schule);
    text(FSchultraeger, &TSchule::Schultraeger, &TSchule::SetSchultraeger, schule);
    // On a conflict the register's values already stand in the school object.
    return schule.Dirty() ? ajsKonflikt : ajsIstAktuell;
}

TJSONSchule& JSONSchule() {
    static std::unique_ptr<TJSONSchule> instanz;
    if (!instanz)
        instanz = std::make_unique<TJSONSchule>();
    return *instanz;
}
