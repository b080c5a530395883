#include "base/XmlDom.h"

#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlsave.h>

// After the others: this version's dict.h uses xmlChar without including its header.
#include <libxml/dict.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

const xmlChar* X(const QByteArray& bytes) {
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

// A text as UTF-8 for libxml2, held on the stack when it is short and plain ASCII: an export turns every element
// name and value of a file into UTF-8, and a heap copy for each was much of its cost.
class TUtf8 {
public:
    explicit TUtf8(const QString& text) {
        const qsizetype laenge = text.size();
        if (laenge < qsizetype(sizeof(FPuffer))) {
            const auto* zeichen = reinterpret_cast<const char16_t*>(text.constData());
            qsizetype i = 0;
            // Four characters at a time while all are ASCII, then one by one.
            for (; i + 4 <= laenge; i += 4) {
                std::uint64_t vier = 0;
                std::memcpy(&vier, zeichen + i, sizeof(vier));
                if (vier & 0xFF80FF80FF80FF80u)
                    break;
                FPuffer[i] = char(zeichen[i]);
                FPuffer[i + 1] = char(zeichen[i + 1]);
                FPuffer[i + 2] = char(zeichen[i + 2]);
                FPuffer[i + 3] = char(zeichen[i + 3]);
            }
            for (; i < laenge && zeichen[i] < 0x80; ++i)
                FPuffer[i] = char(zeichen[i]);
            if (i == laenge) {
                FPuffer[laenge] = '\0';
                FDaten = FPuffer;
                FLaenge = laenge;
                return;
            }
        }
        FHeap = text.toUtf8();
        FDaten = FHeap.constData();
        FLaenge = FHeap.size();
    }
    TUtf8(const TUtf8&) = delete;
    TUtf8& operator=(const TUtf8&) = delete;

    const xmlChar* X() const { return reinterpret_cast<const xmlChar*>(FDaten); }
    int Laenge() const { return int(FLaenge); }

private:
    char FPuffer[128];
    QByteArray FHeap;
    const char* FDaten = nullptr;
    qsizetype FLaenge = 0;
};

QString FromXml(const xmlChar* text) {
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// Takes the libxml2 buffer and frees it.
QString TakeXml(xmlChar* text) {
    QString result = FromXml(text);
    if (text)
        xmlFree(text);
    return result;
}

bool IsElementNamed(const xmlNode* node, const TUtf8& name) {
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, name.X());
}

// The first child element of that name; null when there is none.
xmlNodePtr ErstesKind(const xmlNode* node, const TUtf8& name) {
    for (xmlNodePtr child = node->children; child; child = child->next)
        if (IsElementNamed(child, name))
            return child;
    return nullptr;
}

thread_local std::uint64_t tTexteUnterLeerzeichen = 0;

// Counts a text of the calling thread that holds a character below the blank.
void ZeichenUnterLeerzeichenZaehlen(const TUtf8& utf8) {
    const auto* zeichen = reinterpret_cast<const unsigned char*>(utf8.X());
    for (int i = 0; i < utf8.Laenge(); ++i)
        if (zeichen[i] < 0x20) {
            ++tTexteUnterLeerzeichen;
            return;
        }
}

// The node's content replaced by one text node (none for an empty text).
void SetzeText(xmlNodePtr node, const QString& text) {
    if (node->children || node->type != XML_ELEMENT_NODE) // a new element has nothing to give up
        xmlNodeSetContent(node, nullptr);
    if (!text.isEmpty()) {
        const TUtf8 utf8(text);
        ZeichenUnterLeerzeichenZaehlen(utf8);
        // A text node takes the characters as they are; xmlNodeSetContent would read "&" as a reference.
        xmlAddChild(node, xmlNewDocTextLen(node->doc, utf8.X(), utf8.Laenge()));
    }
}

// Splits "xsi:schemaLocation" into the known prefix and the local name.
bool IsXsiName(const QString& name, QByteArray& local) {
    if (!name.startsWith(QLatin1String("xsi:")))
        return false;
    local = name.mid(4).toUtf8();
    return true;
}

} // namespace

std::uint64_t XmlTexteMitZeichenUnterLeerzeichen() {
    return tTexteUnterLeerzeichen;
}

QString XmlSchemaInstanceNamespace() {
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}

TXmlDocument::TXmlDocument() = default;

TXmlDocument::~TXmlDocument() {
    Reset(nullptr);
}

std::shared_ptr<TXmlDocument> TXmlDocument::Create(const QString& rootName, const QString& namespaceUri) {
    auto result = std::make_shared<TXmlDocument>();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    // The names of its elements and attributes held once, by the document: an exchange file repeats a few dozen
    // names for every pupil, and a copy of the name for each element was one allocation and one free more for each.
    // Such a document is only written: none of its nodes moves into another document.
    doc->dict = xmlDictCreate();
    const QByteArray name = rootName.toUtf8();
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, X(name), nullptr);
    xmlDocSetRootElement(doc, root);
    if (!namespaceUri.isEmpty()) {
        const QByteArray uri = namespaceUri.toUtf8();
        xmlSetNs(root, xmlNewNs(root, X(uri), nullptr));
    }
    result->Reset(doc);
    return result;
}

void TXmlDocument::Reset(_xmlDoc* doc) {
    if (FDoc)
        xmlFreeDoc(FDoc);
    FDoc = doc;
}

TXmlElement TXmlDocument::Root() {
    return FDoc ? TXmlElement(shared_from_this(), xmlDocGetRootElement(FDoc)) : TXmlElement();
}

namespace {

int SchreibeStueck(void* ziel, const char* daten, int laenge) {
    (*static_cast<const std::function<void(const char*, int)>*>(ziel))(daten, laenge);
    return laenge;
}

} // namespace

void TXmlDocument::SaveTo(const std::function<void(const char*, int)>& schreiben) const {
    if (!FDoc)
        return;
    static const char kDeklaration[] = "<?xml version=\"1.0\"?>\n";
    schreiben(kDeklaration, int(sizeof(kDeklaration) - 1));
    // The declaration names no encoding, so the text must be UTF-8 itself (without an encoding libxml2 would
    // write every other character as a reference).
    xmlSaveCtxtPtr save =
        xmlSaveToIO(SchreibeStueck, nullptr, const_cast<std::function<void(const char*, int)>*>(&schreiben), "UTF-8",
                    XML_SAVE_FORMAT | XML_SAVE_NO_DECL);
    xmlSaveDoc(save, FDoc);
    xmlSaveClose(save);
}

namespace {

// The bytes of an element's save, gathered without a library call for each character or piece: the export writes
// every pupil's element through here.
class TAusgabe {
public:
    TAusgabe() { Wachsen(8192); }
    const char* Daten() const { return FBytes.data(); }
    std::size_t Laenge() const { return FLaenge; }
    void Zeichen(char zeichen) {
        if (FLaenge == FPlatz)
            Wachsen(1);
        FDaten[FLaenge++] = zeichen;
    }
    void Text(const char* text, std::size_t laenge) {
        if (FPlatz - FLaenge < laenge)
            Wachsen(laenge);
        std::memcpy(FDaten + FLaenge, text, laenge);
        FLaenge += laenge;
    }
    void Text(const xmlChar* text) {
        const char* zeichen = reinterpret_cast<const char*>(text);
        Text(zeichen, std::strlen(zeichen));
    }
    template <std::size_t N> void Literal(const char (&text)[N]) { Text(text, N - 1); }
    // Empty again for the next element; the room stays unless one element (a photo) made it much larger.
    void Leeren() {
        FLaenge = 0;
        if (FPlatz > kBehalten) {
            std::string().swap(FBytes);
            FDaten = nullptr;
            FPlatz = 0;
        }
    }
    void Blanks(std::size_t anzahl) {
        if (FPlatz - FLaenge < anzahl)
            Wachsen(anzahl);
        std::memset(FDaten + FLaenge, ' ', anzahl);
        FLaenge += anzahl;
    }

private:
    static constexpr std::size_t kBehalten = 1 << 16;

    void Wachsen(std::size_t mehr) {
        FPlatz = std::max(2 * FPlatz, FLaenge + mehr);
        FBytes.resize(FPlatz);
        FDaten = FBytes.data();
    }

    std::string FBytes;
    char* FDaten = nullptr;
    std::size_t FLaenge = 0;
    std::size_t FPlatz = 0;
};

// The text of a text node as libxml2's save escapes it (no encoding is declared, so characters stay as they are).
void TextEscaped(const xmlChar* text, TAusgabe& aus) {
    if (!text)
        return;
    for (const xmlChar* c = text; *c; ++c) {
        // The characters up to the next one to escape in one piece.
        const xmlChar* bis = c;
        while (*bis && *bis != '<' && *bis != '>' && *bis != '&' && *bis != '\r')
            ++bis;
        aus.Text(reinterpret_cast<const char*>(c), std::size_t(bis - c));
        c = bis;
        if (!*c)
            break;
        switch (*c) {
        case '<':
            aus.Literal("&lt;");
            break;
        case '>':
            aus.Literal("&gt;");
            break;
        case '&':
            aus.Literal("&amp;");
            break;
        default:
            aus.Literal("&#13;");
        }
    }
}

// An attribute's value as libxml2's save escapes it; false for a character outside ASCII, which libxml2 writes as a
// character reference in a document without an encoding.
bool AttributEscaped(const xmlChar* text, TAusgabe& aus) {
    for (const xmlChar* c = text; c && *c; ++c) {
        switch (*c) {
        case '\n':
            aus.Literal("&#10;");
            break;
        case '\r':
            aus.Literal("&#13;");
            break;
        case '\t':
            aus.Literal("&#9;");
            break;
        case '"':
            aus.Literal("&quot;");
            break;
        case '<':
            aus.Literal("&lt;");
            break;
        case '>':
            aus.Literal("&gt;");
            break;
        case '&':
            aus.Literal("&amp;");
            break;
        default:
            if (*c >= 0x80)
                return false;
            aus.Zeichen(char(*c));
        }
    }
    return true;
}

// The bytes of libxml2's indented save of an element at `tiefe`, for a tree of elements without prefixes or
// namespace declarations, plain attributes and texts; false for anything else, which the caller leaves to libxml2.
// The element's own start tag is not indented and no line break follows its end. A child of an element that holds
// text is written without indentation or line breaks, as libxml2 does.
bool ElementFormatiert(const xmlNode* knoten, int tiefe, bool formatiert, bool wurzel, TAusgabe& aus) {
    // libxml2 indents by at most 30 levels of two blanks.
    if (tiefe > 30 || knoten->nsDef || (knoten->ns && knoten->ns->prefix))
        return false;
    if (!wurzel && formatiert)
        aus.Blanks(std::size_t(2 * tiefe));
    aus.Zeichen('<');
    aus.Text(knoten->name);
    for (const xmlAttr* attribut = knoten->properties; attribut; attribut = attribut->next) {
        if (attribut->ns)
            return false;
        aus.Zeichen(' ');
        aus.Text(attribut->name);
        aus.Literal("=\"");
        for (const xmlNode* teil = attribut->children; teil; teil = teil->next)
            if (teil->type != XML_TEXT_NODE || !AttributEscaped(teil->content, aus))
                return false;
        aus.Zeichen('"');
    }
    if (!knoten->children) {
        aus.Literal("/>");
        return true;
    }
    bool kinderFormatiert = formatiert;
    for (const xmlNode* kind = knoten->children; kind && kinderFormatiert; kind = kind->next)
        if (kind->type == XML_TEXT_NODE || kind->type == XML_CDATA_SECTION_NODE || kind->type == XML_ENTITY_REF_NODE)
            kinderFormatiert = false;
    aus.Zeichen('>');
    if (kinderFormatiert)
        aus.Zeichen('\n');
    for (const xmlNode* kind = knoten->children; kind; kind = kind->next) {
        if (kind->type == XML_ELEMENT_NODE) {
            if (!ElementFormatiert(kind, tiefe + 1, kinderFormatiert, false, aus))
                return false;
        } else if (kind->type == XML_TEXT_NODE && xmlStrEqual(kind->name, BAD_CAST "text")) { // not one written unescaped
            TextEscaped(kind->content, aus);
        } else {
            return false;
        }
        if (kinderFormatiert)
            aus.Zeichen('\n');
    }
    if (kinderFormatiert)
        aus.Blanks(std::size_t(2 * tiefe));
    aus.Literal("</");
    aus.Text(knoten->name);
    aus.Zeichen('>');
    return true;
}

} // namespace

void TXmlElement::SaveTo(const std::function<void(const char*, int)>& schreiben, int tiefe) const {
    if (!FNode)
        return;
    // Written here rather than by libxml2's save, which hands on the text a few bytes at a time: the export writes
    // every pupil this way, and the save was a quarter of its work.
    if (FNode->type == XML_ELEMENT_NODE && tiefe >= 0) {
        // One buffer per thread for every element saved: a buffer of its own for each pupil was an allocation
        // large enough to make the allocator sort all memory freed since the last one. A save that starts while
        // one is written (from its writer) gets a buffer of its own.
        thread_local TAusgabe geteilt;
        thread_local bool belegt = false;
        std::optional<TAusgabe> eigene;
        if (belegt)
            eigene.emplace();
        TAusgabe& aus = eigene ? *eigene : geteilt;
        aus.Leeren();
        const bool mitGeteiltem = !eigene;
        belegt = true;
        struct TFreigabe {
            bool Aktiv;
            ~TFreigabe() {
                if (Aktiv)
                    belegt = false;
            }
        } freigabe{mitGeteiltem};
        if (ElementFormatiert(FNode, tiefe, true, true, aus)) {
            schreiben(aus.Daten(), int(aus.Laenge()));
            return;
        }
    }
    xmlOutputBufferPtr ausgabe = xmlOutputBufferCreateIO(
        SchreibeStueck, nullptr, const_cast<std::function<void(const char*, int)>*>(&schreiben), nullptr);
    xmlNodeDumpOutput(ausgabe, FNode->doc, FNode, tiefe, 1, "UTF-8");
    xmlOutputBufferClose(ausgabe);
}

void TXmlElement::Free() {
    if (!FNode)
        return;
    xmlUnlinkNode(FNode);
    xmlFreeNode(FNode);
    FNode = nullptr;
}

QByteArray TXmlDocument::SaveToBytes() const {
    QByteArray result;
    SaveTo([&result](const char* daten, int laenge) { result.append(daten, laenge); });
    return result;
}

QString TXmlElement::LocalName() const {
    return FNode ? FromXml(FNode->name) : QString();
}

QString TXmlElement::NamespaceUri() const {
    return FNode && FNode->ns ? FromXml(FNode->ns->href) : QString();
}

QString TXmlElement::Text() const {
    if (!FNode)
        return {};
    // Most elements hold one text: read in place, without the library's copy.
    const xmlNode* only = FNode->children;
    if (only && only == FNode->last && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE) &&
        only->content)
        return FromXml(only->content);
    return TakeXml(xmlNodeGetContent(FNode));
}

void TXmlElement::SetText(const QString& text) {
    if (FNode)
        SetzeText(FNode, text);
}

TXmlElement TXmlElement::Child(const QString& name) const {
    if (!FNode)
        return {};
    xmlNodePtr child = ErstesKind(FNode, TUtf8(name));
    return child ? TXmlElement(FDoc, child) : TXmlElement();
}

std::vector<TXmlElement> TXmlElement::Children(const QString& name) const {
    std::vector<TXmlElement> result;
    if (!FNode)
        return result;
    const TUtf8 key(name);
    for (xmlNodePtr child = FNode->children; child; child = child->next)
        if (IsElementNamed(child, key))
            result.emplace_back(FDoc, child);
    return result;
}

int TXmlElement::ChildCount(const QString& name) const {
    int count = 0;
    if (!FNode)
        return count;
    const TUtf8 key(name);
    for (xmlNodePtr child = FNode->children; child; child = child->next)
        if (IsElementNamed(child, key))
            ++count;
    return count;
}

TXmlElement TXmlElement::Child(const QString& name, int index) const {
    if (!FNode || index < 0)
        return {};
    const TUtf8 key(name);
    for (xmlNodePtr child = FNode->children; child; child = child->next)
        if (IsElementNamed(child, key) && index-- == 0)
            return TXmlElement(FDoc, child);
    return {};
}

TXmlElement TXmlElement::AppendChild(const QString& name) {
    if (!FNode)
        return {};
    return TXmlElement(FDoc, xmlNewChild(FNode, FNode->ns, TUtf8(name).X(), nullptr));
}

TXmlElement TXmlElement::InsertChild(const QString& name, int index) {
    const std::vector<TXmlElement> siblings = Children(name);
    if (!FNode || index < 0 || index >= int(siblings.size()))
        return AppendChild(name);
    const QByteArray key = name.toUtf8();
    xmlNodePtr node = xmlNewDocNode(FNode->doc, FNode->ns, X(key), nullptr);
    xmlAddPrevSibling(siblings[std::size_t(index)].Handle(), node);
    return TXmlElement(FDoc, node);
}

TXmlElement TXmlElement::CompoundChild(const QString& name) {
    TXmlElement child = Child(name);
    if (child.IsNull() && AutoCreate())
        return AppendChild(name);
    return child;
}

void TXmlElement::RemoveChild(const QString& name) {
    TXmlElement child = Child(name);
    if (child.IsNull())
        return;
    xmlUnlinkNode(child.Handle());
    xmlFreeNode(child.Handle());
}

bool TXmlElement::HasAttribute(const QString& name) const {
    if (!FNode)
        return false;
    QByteArray local;
    if (IsXsiName(name, local)) {
        const QByteArray ns = XmlSchemaInstanceNamespace().toUtf8();
        return xmlHasNsProp(FNode, X(local), X(ns)) != nullptr;
    }
    const QByteArray key = name.toUtf8();
    return xmlHasNsProp(FNode, X(key), nullptr) != nullptr;
}

QString TXmlElement::Attribute(const QString& name) const {
    if (!FNode)
        return {};
    QByteArray local;
    if (IsXsiName(name, local)) {
        const QByteArray ns = XmlSchemaInstanceNamespace().toUtf8();
        return TakeXml(xmlGetNsProp(FNode, X(local), X(ns)));
    }
    const QByteArray key = name.toUtf8();
    return TakeXml(xmlGetNoNsProp(FNode, X(key)));
}

void TXmlElement::SetAttribute(const QString& name, const QString& value) {
    if (!FNode)
        return;
    const TUtf8 text(value);
    ZeichenUnterLeerzeichenZaehlen(text);
    QByteArray local;
    if (IsXsiName(name, local)) {
        const QByteArray uri = XmlSchemaInstanceNamespace().toUtf8();
        xmlNsPtr ns = xmlSearchNsByHref(FNode->doc, FNode, X(uri));
        if (!ns)
            ns = xmlNewNs(FNode, X(uri), BAD_CAST "xsi");
        xmlSetNsProp(FNode, ns, X(local), text.X());
        return;
    }
    xmlSetNsProp(FNode, nullptr, TUtf8(name).X(), text.X());
}

void TXmlElement::RemoveAttribute(const QString& name) {
    if (!FNode)
        return;
    const QByteArray key = name.toUtf8();
    if (xmlAttrPtr attr = xmlHasNsProp(FNode, X(key), nullptr))
        xmlRemoveProp(attr);
}

bool TXmlNodeList::Has(const QString& name) const {
    return FKind == TXmlNodeListKind::Attributes ? FOwner.HasAttribute(name) : !FOwner.Child(name).IsNull();
}

QString TXmlNodeList::Get(const QString& name, bool* hasIt) const {
    if (FKind == TXmlNodeListKind::Attributes) {
        const bool present = FOwner.HasAttribute(name);
        if (hasIt)
            *hasIt = present;
        return present ? FOwner.Attribute(name) : QString();
    }
    // One walk over the children: an import reads every field of every pupil this way.
    const TXmlElement child = FOwner.Child(name);
    if (hasIt)
        *hasIt = !child.IsNull();
    return child.IsNull() ? QString() : child.Text();
}

void TXmlNodeList::Set(const QString& name, const QString& value) {
    if (FKind == TXmlNodeListKind::Attributes) {
        FOwner.SetAttribute(name, value);
        return;
    }
    xmlNodePtr owner = FOwner.Handle();
    if (!owner)
        return;
    const TUtf8 key(name);
    xmlNodePtr child = ErstesKind(owner, key);
    if (!child)
        child = xmlNewChild(owner, owner->ns, key.X(), nullptr);
    SetzeText(child, value);
}

void TXmlNodeList::Remove(const QString& name) {
    if (FKind == TXmlNodeListKind::Attributes)
        FOwner.RemoveAttribute(name);
    else
        FOwner.RemoveChild(name);
}
