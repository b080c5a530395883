/*
 * Creates, loads and checks exchange documents and hands each out as a typed view on its root.
 * Both loaders pass the validation a step that first moves the root into the expected namespace,
 * then let GetVerko confirm and wrap it. A new document skips these checks and creates compound
 * children on access instead.
 */
#include "exchange/VerkoXML.h"

#include "base/ProgramData.h"
#include "base/XMLTools.h"

// Must contain kVerkoVersion: raising that constant alone would leave the version being written
// out of the accepted ones.
QStringList VerkoVersions() {
    return {QStringLiteral("0.9"), QStringLiteral("1.0"), QStringLiteral("1.1"), QStringLiteral("1.2"),
            QStringLiteral("1.3"), QStringLiteral("1.4"), QStringLiteral("1.5")};
}

QString TXMLJahrgangsdaten_sonderpaedbedarfe::Get(int index) const {
    // The children are collected anew on each call, so a loop over all indices walks the list once
    // per item.
    const std::vector<TXmlElement> items = Element().Children(QStringLiteral("sonderpaedbedarf"));
    if (index < 0 || index >= int(items.size()))
        throw ERangeError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
    return items[std::size_t(index)].Text();
}

void TXMLJahrgangsdaten_sonderpaedbedarfe::Add(const QString& text) {
    // Element() is const; the copy is a changeable handle on the same node.
    TXmlElement(Element()).AppendChild(QStringLiteral("sonderpaedbedarf")).SetText(text);
}

void TXMLJahrgangsdaten_sonderpaedbedarfe::Insert(int index, const QString& text) {
    TXmlElement(Element()).InsertChild(QStringLiteral("sonderpaedbedarf"), index).SetText(text);
}

QString TXMLSchueler::ElternentscheidungneuSchulformname() const {
    // Child is used instead of the compound accessor, which would add the missing element to a
    // document being written.
    return Element().Child(QStringLiteral("elternentscheidungneu")).Child(QStringLiteral("schulformname")).Text();
}

QString TXMLSchueler::ElternwunschneuSchulformname() const {
    return Element().Child(QStringLiteral("elternwunschneu")).Child(QStringLiteral("schulformname")).Text();
}

void TXMLVerko::SetSchemaLocation() {
    TXmlElement(Element()).SetAttribute(QStringLiteral("xsi:schemaLocation"),
                                        QLatin1String(kVerkoNamespace) + QStringLiteral(" verko.xsd"));
}

IXMLVerko NewVerko() {
    auto doc = TXmlDocument::Create(QStringLiteral("verko"), QLatin1String(kVerkoNamespace));
    // Without this, Compound would return null for every child a writer asks for that is not there
    // yet.
    doc->Options().NodeAutoCreate = true;
    return std::make_shared<TXMLVerko>(doc->Root());
}

IXMLVerko GetVerko(const std::shared_ptr<TXmlDocument>& doc) {
    // A null document becomes a null root, so one test covers both before the name is read.
    const TXmlElement root = doc ? doc->Root() : TXmlElement();
    if (root.IsNull() || root.LocalName() != QLatin1String("verko") ||
        root.NamespaceUri() != QLatin1String(kVerkoNamespace))
        throw Exception(QStringLiteral("Die Datei enthält keine Verko-Schülerdaten."));
    return std::make_shared<TXMLVerko>(root);
}

QString VerkoSchemaFile() {
    return FindProgramData(QStringLiteral("verko.xsd"));
}

namespace {

void MoveIntoOurNamespace(TXmlDocument& doc) {
    MoveRootIntoNamespace(doc, QStringLiteral("verko"), QStringLiteral("/Verko"), QLatin1String(kVerkoNamespace));
}

} // namespace

IXMLVerko LoadVerkoFile(const QString& fileName, const QString& schemaFile,
                        const std::function<void(TXmlDocument&)>& vorPruefung) {
    auto doc = std::make_shared<TXmlDocument>();
    // An empty std::function throws when called, hence the test before vorPruefung.
    ValidateXMLFile(*doc, fileName, schemaFile, [&vorPruefung](TXmlDocument& d) {
        MoveIntoOurNamespace(d);
        if (vorPruefung)
            vorPruefung(d);
    });
    return GetVerko(doc);
}

IXMLVerko LoadVerkoBytes(const QByteArray& bytes, const QString& url, const QString& schemaFile) {
    auto doc = std::make_shared<TXmlDocument>();
    ValidateXMLBytes(*doc, bytes, url, schemaFile, MoveIntoOurNamespace);
    return GetVerko(doc);
}
