/*
 * Maps the filter's XML elements and the stored enumeration names to typed values and back. The
 * document enters through Getfilter, which checks the root, or Newfilter, which creates it; the
 * view returned then reads and writes the nodes directly, so a change is in the document at once.
 * Enumerations are converted through two name tables whose positions are the enumerators'
 * ordinals.
 */
#include "model/FilterXML.h"

#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/ProgramData.h"

#include <array>

namespace {

// The position is cast to TFilterFeldTyp and back, so order and length must follow the
// enumeration: "fftInteger" at index 3 is fftInteger = 3.
constexpr std::array<const char*, 9> kFeldTypNames = {"fftUnbekannt",   "fftString",   "fftBoolean",
                                                      "fftInteger",     "fftDezimal",  "fftDatum",
                                                      "fftAufzaehlung", "fftReferenz", "fftRefUndString"};
// Bound to TOperation by position in the same way; a new member needs its name at the same index
// here.
constexpr std::array<const char*, 11> kOperationNames = {
    "opOhne",           "opGleich",        "opBeginntMit", "opEnthaelt", "opGroesserAls", "opKleinerAls",
    "opGroesserGleich", "opKleinerGleich", "opUngleich",   "opLeer",     "opNichtLeer"};

// Surrounding blanks and letter case are ignored, so " OPGLEICH " gives 1 in the table of
// comparisons; -1 means no match.
template <std::size_t N> int IndexOfName(const std::array<const char*, N>& names, const QString& name) {
    const QString key = name.trimmed();
    for (std::size_t i = 0; i < N; ++i)
        if (key.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

// Collects the children anew on each call, so an index refers to the document as it is now, and
// adding or inserting an element may shift it. An index below 0 or past the end raises
// ERangeError.
TXMLBedingung TXMLBedingungList::Get(int index) const {
    const std::vector<TXmlElement> items = FOwner.Children(QStringLiteral("bedingung"));
    if (index < 0 || index >= int(items.size()))
        throw ERangeError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
    return TXMLBedingung(items[std::size_t(index)]);
}

void TXMLFilter::SetVerknuepfung(const QString& value) {
    TXmlNodeList(FRoot, TXmlNodeListKind::Children).Set(QStringLiteral("verknuepfung"), value);
}

// Any other text, such as "yes" or "0", reads as false rather than raising.
bool TXMLFilter::Mitabgaengern() const {
    const QString text = FRoot.Child(QStringLiteral("mitabgaengern")).Text().trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

void TXMLFilter::SetMitabgaengern(bool value) {
    TXmlNodeList(FRoot, TXmlNodeListKind::Children)
        .Set(QStringLiteral("mitabgaengern"), value ? QStringLiteral("true") : QStringLiteral("false"));
}

// A null document is turned into a null element, so it ends in the same exception as a foreign
// root.
TXMLFilter Getfilter(const std::shared_ptr<TXmlDocument>& doc) {
    const TXmlElement root = doc ? doc->Root() : TXmlElement();
    if (root.IsNull() || root.LocalName() != QLatin1String("filter") ||
        root.NamespaceUri() != QLatin1String(kFilterNamespace))
        throw Exception(QStringLiteral("Die gespeicherten Daten enthalten keinen Verko-Berichtsfilter."));
    return TXMLFilter(root);
}

TXMLFilter Newfilter() {
    auto doc = TXmlDocument::Create(QStringLiteral("filter"), QLatin1String(kFilterNamespace));
    return TXMLFilter(doc->Root());
}

// A value outside the table, possible after a cast from a stored number, gives a null string
// instead of reading past the array.
QString FilterFeldTypName(TFilterFeldTyp value) {
    const int index = int(value);
    return index >= 0 && index < int(kFeldTypNames.size()) ? QLatin1String(kFeldTypNames[std::size_t(index)])
                                                           : QString();
}

// On an unknown name the argument keeps its old value, so callers preset the default they want.
bool FilterFeldTypFromName(const QString& name, TFilterFeldTyp& value) {
    const int index = IndexOfName(kFeldTypNames, name);
    if (index >= 0)
        value = TFilterFeldTyp(index);
    return index >= 0;
}

QString OperationName(TOperation value) {
    const int index = int(value);
    return index >= 0 && index < int(kOperationNames.size()) ? QLatin1String(kOperationNames[std::size_t(index)])
                                                             : QString();
}

bool OperationFromName(const QString& name, TOperation& value) {
    const int index = IndexOfName(kOperationNames, name);
    if (index >= 0)
        value = TOperation(index);
    return index >= 0;
}

QString FilterDocumentToText(const QByteArray& document) {
    return FromCp1252(document);
}

QByteArray FilterTextToDocument(const QString& text) {
    return ToCp1252(text);
}

QString FilterSchemaFile() {
    return FindProgramData(QStringLiteral("filter.xsd"));
}
