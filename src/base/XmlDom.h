#pragma once
// A small document object layer over libxml2 for the program's own XML files (stored filters, exchange files):
// a document that owns its tree, and views on its elements that the typed bindings build on. Views never own
// nodes; they stay valid as long as the document lives, which is why they hold it.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

// How the bindings treat missing nodes: writing creates a compound child asked for at the end of its parent
// (NodeAutoCreate); reading hands out nothing for it.
struct TXmlDocumentOptions {
    bool NodeAutoCreate = false;
};

class TXmlElement;

// Always held by a shared_ptr (Create, std::make_shared): the views on its elements keep it alive.
class TXmlDocument : public std::enable_shared_from_this<TXmlDocument> {
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    // A new document of XML version "1.0" whose root is an empty element in namespaceUri, declared as its
    // default namespace.
    static std::shared_ptr<TXmlDocument> Create(const QString& rootName, const QString& namespaceUri);

    _xmlDoc* Handle() const { return FDoc; }
    // Takes over a parsed tree (the old one is freed).
    void Reset(_xmlDoc* doc);
    bool IsEmpty() const { return FDoc == nullptr; }
    // The document element, a null view for an empty document.
    TXmlElement Root();

    TXmlDocumentOptions& Options() { return FOptions; }
    const TXmlDocumentOptions& Options() const { return FOptions; }

    // Declaration with version "1.0" and no encoding (so UTF-8), nested elements indented.
    QByteArray SaveToBytes() const;
    // The same bytes handed to `schreiben` piece by piece as they are made, so that no copy of the whole text is
    // held.
    void SaveTo(const std::function<void(const char*, int)>& schreiben) const;

private:
    _xmlDoc* FDoc = nullptr;
    TXmlDocumentOptions FOptions;
};

// Where a value of an element lives: among its child elements or among its attributes.
enum class TXmlNodeListKind { Children, Attributes };

// A view on one element. A null view (no node) answers every question with "nothing".
class TXmlElement {
public:
    TXmlElement() = default;
    TXmlElement(std::shared_ptr<TXmlDocument> doc, _xmlNode* node) : FDoc(std::move(doc)), FNode(node) {}

    bool IsNull() const { return FNode == nullptr; }
    explicit operator bool() const { return FNode != nullptr; }
    _xmlNode* Handle() const { return FNode; }
    const std::shared_ptr<TXmlDocument>& Document() const { return FDoc; }
    bool AutoCreate() const { return FDoc && FDoc->Options().NodeAutoCreate; }

    QString LocalName() const;
    QString NamespaceUri() const;
    // The element's own text (all text below it, as the parser kept it).
    QString Text() const;
    // Replaces the element's content by one text node (an empty text leaves it empty).
    void SetText(const QString& text);

    // The first child element of that name, a null view when there is none.
    TXmlElement Child(const QString& name) const;
    // The child elements of that name, in document order.
    std::vector<TXmlElement> Children(const QString& name) const;
    int ChildCount(const QString& name) const;
    // The child element of that name at position index among them; a null element when there is none.
    TXmlElement Child(const QString& name, int index) const;
    // A new child element in the element's namespace: at the end, or before the index-th child of that name
    // (at the end when there are fewer).
    TXmlElement AppendChild(const QString& name);
    TXmlElement InsertChild(const QString& name, int index);
    // The child of that name, created at the end when missing and the document creates nodes on access;
    // otherwise the child or a null view.
    TXmlElement CompoundChild(const QString& name);
    void RemoveChild(const QString& name);
    // The element's text as the document's save writes it at that depth (0: the document element), without the
    // indentation before its start tag, piece by piece; and the element taken out of its document and freed (the
    // view is null afterwards). Together they let a writer hand on a large document one part at a time.
    void SaveTo(const std::function<void(const char*, int)>& schreiben, int tiefe) const;
    void Free();

    bool HasAttribute(const QString& name) const;
    QString Attribute(const QString& name) const;
    // name may carry the prefix "xsi:"; the prefix is declared on the element when it is not yet.
    void SetAttribute(const QString& name, const QString& value);
    void RemoveAttribute(const QString& name);

private:
    std::shared_ptr<TXmlDocument> FDoc;
    _xmlNode* FNode = nullptr;
};

// One list of named values of an element: its children or its attributes (AXMLNodeList of the value helpers).
class TXmlNodeList {
public:
    TXmlNodeList(TXmlElement owner, TXmlNodeListKind kind) : FOwner(std::move(owner)), FKind(kind) {}

    bool Has(const QString& name) const;
    // The text of the first node of that name; hasIt says whether there is one.
    QString Get(const QString& name, bool* hasIt = nullptr) const;
    // Sets the text of the node of that name, created at the end of the list when missing.
    void Set(const QString& name, const QString& value);
    void Remove(const QString& name);

private:
    TXmlElement FOwner;
    TXmlNodeListKind FKind;
};

// The namespace of the W3C XML Schema instance vocabulary (prefix "xsi").
QString XmlSchemaInstanceNamespace();

// How many texts the calling thread has set into elements and attributes that hold a character below the blank (a
// control character, a line break, a tab): a writer that compares it before and after building an element knows
// whether any of its texts needs a closer look.
std::uint64_t XmlTexteMitZeichenUnterLeerzeichen();
