#include "base/XMLTools.h"

#include <QtCore/QFile>
#include <QtCore/QIODevice>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

bool& SchemaSupportFound() {
    static bool found = false;
    return found;
}

// The first error the library reports; warnings are not errors.
struct TFirstError {
    bool Set = false;
    int Code = 0;
    QString File;
    QString Message;
    int Line = 0;
    int Column = 0;
    // The qualified name of the element the error names (its start tag gives the column), empty for none.
    QString Element;
    // A validator fed through SAX names no node: the element it is at, as the reader's tree has it.
    xmlNodePtr StromKnoten = nullptr;
};

QString QualifiedName(const xmlNode* node) {
    if (!node || node->type != XML_ELEMENT_NODE)
        return {};
    QString name = QString::fromUtf8(reinterpret_cast<const char*>(node->name));
    if (node->ns && node->ns->prefix)
        name = QString::fromUtf8(reinterpret_cast<const char*>(node->ns->prefix)) + QLatin1Char(':') + name;
    return name;
}

void CollectError(void* userData, xmlErrorPtr error) {
    auto* first = static_cast<TFirstError*>(userData);
    if (!error || first->Set || error->level < XML_ERR_ERROR)
        return;
    first->Set = true;
    first->Code = error->code;
    first->File = error->file ? QString::fromUtf8(error->file) : QString();
    first->Message = error->message ? QString::fromUtf8(error->message).trimmed() : QString();
    first->Line = error->line;
    first->Column = error->int2;
    first->Element = QualifiedName(error->node ? static_cast<xmlNodePtr>(error->node) : first->StromKnoten);
}

void IgnoreError(void*, xmlErrorPtr) {}

// No entity, DTD or schema import is ever fetched while an outside document is parsed or validated.
xmlParserInputPtr RefuseExternal(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

class TXmlGuard {
public:
    explicit TXmlGuard(TFirstError* collector) : FLoader(xmlGetExternalEntityLoader()) {
        xmlSetExternalEntityLoader(RefuseExternal);
        xmlSetStructuredErrorFunc(collector, collector ? CollectError : IgnoreError);
    }
    ~TXmlGuard() {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xmlSetExternalEntityLoader(FLoader);
    }
    TXmlGuard(const TXmlGuard&) = delete;
    TXmlGuard& operator=(const TXmlGuard&) = delete;

private:
    xmlExternalEntityLoader FLoader;
};

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;

struct TSchema {
    xmlDocPtr Doc = nullptr;
    xmlSchemaParserCtxtPtr ParserCtxt = nullptr;
    xmlSchemaPtr Schema = nullptr;
    xmlSchemaValidCtxtPtr ValidCtxt = nullptr;
    ~TSchema() {
        if (ValidCtxt)
            xmlSchemaFreeValidCtxt(ValidCtxt);
        if (Schema)
            xmlSchemaFree(Schema);
        if (ParserCtxt)
            xmlSchemaFreeParserCtxt(ParserCtxt);
        if (Doc)
            xmlFreeDoc(Doc);
    }
};

[[noreturn]] void SchemaMissing(const QString& schemaFile) {
    throw Exception(QStringLiteral("Die XML-Schemadatei %1 konnte nicht gefunden werden. Ihre Verko-Installation "
                                   "scheint beschädigt zu sein.")
                        .arg(schemaFile));
}

// A schema without targetNamespace cannot be registered under one and counts as not loadable.
void LoadSchema(TSchema& schema, const QString& schemaFile) {
    QFile file(schemaFile);
    if (!file.open(QIODevice::ReadOnly))
        SchemaMissing(schemaFile);
    const QByteArray bytes = file.readAll();
    const QByteArray url = schemaFile.toUtf8();
    TXmlGuard guard(nullptr);
    schema.Doc = xmlReadMemory(bytes.constData(), int(bytes.size()), url.constData(), nullptr, kParseOptions);
    xmlNodePtr root = schema.Doc ? xmlDocGetRootElement(schema.Doc) : nullptr;
    if (!root || !xmlHasNsProp(root, BAD_CAST "targetNamespace", nullptr))
        SchemaMissing(schemaFile);
    schema.ParserCtxt = xmlSchemaNewDocParserCtxt(schema.Doc);
    xmlSchemaSetParserStructuredErrors(schema.ParserCtxt, IgnoreError, nullptr);
    schema.Schema = schema.ParserCtxt ? xmlSchemaParse(schema.ParserCtxt) : nullptr;
    if (!schema.Schema)
        SchemaMissing(schemaFile);
}

// The line's text (without its line end) and the character offset at which it starts.
QString SourceLine(const QString& text, int line, int& lineStart) {
    lineStart = 0;
    if (line <= 0)
        return {};
    int current = 1;
    qsizetype start = 0;
    while (current < line) {
        const qsizetype next = text.indexOf(QLatin1Char('\n'), start);
        if (next < 0)
            return {};
        start = next + 1;
        ++current;
    }
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = text.size();
    lineStart = int(start);
    QString result = text.mid(start, end - start);
    if (result.endsWith(QLatin1Char('\r')))
        result.chop(1);
    return result;
}

[[noreturn]] void Raise(const TFirstError& error, const QByteArray& bytes, const QString& url) {
    const QString text = QString::fromUtf8(bytes);
    int lineStart = 0;
    const QString source = SourceLine(text, error.Line, lineStart);
    int column = error.Column;
    // A validation error names the element, not a column: the column of its start tag in its line.
    if (column <= 0 && !error.Element.isEmpty()) {
        const qsizetype at = source.indexOf(QLatin1Char('<') + error.Element);
        column = at < 0 ? 1 : int(at) + 1;
    }
    if (column <= 0)
        column = 1;
    const QString reason = error.Message.isEmpty() ? QStringLiteral("Unbekannter Fehler") : error.Message;
    throw EValidateXMLError(error.Code ? error.Code : XML_ERR_INTERNAL_ERROR, url, reason, source, error.Line, column,
                            lineStart + column - 1);
}

} // namespace

EValidateXMLError::EValidateXMLError(int AErrorCode, const QString& AURL, const QString& AReason,
                                     const QString& ASrcText, int ALine, int ALinePos, int AFilePos)
    : Exception(QStringLiteral("Fehler beim Parsen der XML-Datei \"%1\"\r\n  Ursache: %2\r\n  Quelle: %3\r\n  "
                               "Zeile %4, Spalte %5")
                    .arg(AURL, AReason, ASrcText)
                    .arg(ALine)
                    .arg(ALinePos)),
      FErrorCode(AErrorCode), FURL(AURL), FReason(AReason), FSrcText(ASrcText), FLine(ALine), FLinePos(ALinePos),
      FFilePos(AFilePos) {}

void CheckMSXML6Installed() {
    if (SchemaSupportFound())
        return;
    SchemaSupportFound() = xmlHasFeature(XML_WITH_SCHEMAS) != 0;
    if (!SchemaSupportFound())
        throw Exception(QStringLiteral("MSXML6 ist nicht installiert. Bitte installieren Sie Microsoft MSXML 6.0!"));
}

namespace {

// Parses the bytes into doc; false with the first error when they are not a document.
bool Parse(TXmlDocument& doc, const QByteArray& bytes, const QString& url, TFirstError& error) {
    {
        TXmlGuard guard(&error);
        const QByteArray name = url.toUtf8();
        doc.Reset(xmlReadMemory(bytes.constData(), int(bytes.size()), name.isEmpty() ? nullptr : name.constData(),
                                nullptr, kParseOptions));
    }
    if (error.Set || doc.IsEmpty()) {
        if (!error.Set) {
            error.Set = true;
            error.Code = XML_ERR_DOCUMENT_EMPTY;
            error.Message = QStringLiteral("Document is empty");
        }
        return false;
    }
    return true;
}

TFirstError LadeFehler(const QByteArray& bytes, const QString& url) {
    TXmlDocument doc;
    TFirstError error;
    Parse(doc, bytes, url, error);
    return error;
}

void Validate(TSchema& schema, TXmlDocument& doc, const QByteArray& bytes, const QString& url,
              const TXmlBeforeValidation& beforeValidation) {
    TFirstError error;
    if (!Parse(doc, bytes, url, error))
        Raise(error, bytes, url);
    if (beforeValidation)
        beforeValidation(doc);

    schema.ValidCtxt = xmlSchemaNewValidCtxt(schema.Schema);
    xmlSchemaSetValidStructuredErrors(schema.ValidCtxt, CollectError, &error);
    int result = 0;
    {
        TXmlGuard guard(&error);
        result = xmlSchemaValidateDoc(schema.ValidCtxt, doc.Handle());
    }
    if (result != 0) {
        if (!error.Set) {
            error.Set = true;
            error.Code = result > 0 ? result : XML_ERR_INTERNAL_ERROR;
            error.Message = QStringLiteral("Das Dokument entspricht nicht dem Schema.");
        }
        Raise(error, bytes, url);
    }
}

} // namespace

void ValidateXMLBytes(TXmlDocument& doc, const QByteArray& bytes, const QString& url, const QString& schemaFile,
                      const TXmlBeforeValidation& beforeValidation) {
    CheckMSXML6Installed();
    TSchema schema;
    LoadSchema(schema, schemaFile);
    Validate(schema, doc, bytes, url, beforeValidation);
}

void ValidateXMLFile(TXmlDocument& doc, const QString& fileName, const QString& schemaFile,
                     const TXmlBeforeValidation& beforeValidation) {
    CheckMSXML6Installed();
    // The schema is loaded before the document is touched.
    TSchema schema;
    LoadSchema(schema, schemaFile);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        TFirstError error;
        error.Code = XML_IO_LOAD_ERROR;
        error.Message = file.errorString();
        Raise(error, {}, fileName);
    }
    Validate(schema, doc, file.readAll(), fileName, beforeValidation);
}

void ValidateXMLStream(TXmlDocument& doc, QIODevice& stream, const QString& schemaFile,
                       const TXmlBeforeValidation& beforeValidation) {
    CheckMSXML6Installed();
    TSchema schema;
    LoadSchema(schema, schemaFile);
    Validate(schema, doc, stream.readAll(), QString(), beforeValidation);
}

namespace {

// A validator fed through SAX learns no lines of its own: the parser's present line names where a fault lies (for
// a fault found at an end tag, the line of that tag).
int StromZeile(void* ctx, const char** file, unsigned long* line) {
    const auto* parser = static_cast<xmlParserCtxtPtr*>(ctx);
    if (file)
        *file = nullptr;
    if (line)
        *line = *parser ? static_cast<unsigned long>(xmlSAX2GetLineNumber(*parser)) : 0;
    return 0;
}

} // namespace

// The parts are checked side by side on a few threads, each part as a document of its own (head + part + tail):
// checking the text costs more than making it, and one checker alone fell behind, so that the end of a write waited
// for the validation of its last megabytes. Each thread owns the parsers and validation contexts it makes (the
// library's error routing is per thread) and a schema of its own; the first thread takes the one the constructor
// loaded. Parts not taken yet are held up to a bound, beyond which Teil waits.
struct TXmlStromPruefung::TZustand {
    static constexpr qsizetype kHoechstensWartend = 8 * 1024 * 1024;
    static constexpr int kHoechstensFaeden = 4;

    struct TTeil {
        QByteArray Bytes; // dropped once checked
        int Zeilen = 0;   // line ends in the part
        TFirstError Fehler;
        bool Geprueft = false;
        bool ParserAngelegt = false;
        bool Wohlgeformt = false;
        int Gueltig = 0;
        bool Fehlerhaft() const { return Fehler.Set || !Wohlgeformt || Gueltig != 1; }
    };

    TSchema Schema;
    QString SchemaFile;
    TFirstError HauptFehler; // the library's errors on the caller's thread while the bytes are made
    std::unique_ptr<TXmlGuard> Guard;
    QString Url;
    QByteArray Kopf;
    QByteArray Fuss;

    std::mutex Sperre;
    std::condition_variable Gefuellt;
    std::condition_variable Geleert;
    // Every part given, in document order; a thread keeps a reference to the one it checks (a deque's elements stay
    // where they are when it grows).
    std::deque<TTeil> Teile;
    std::size_t Naechster = 0;           // the next part a thread takes
    std::size_t ErsterFehler = SIZE_MAX; // the first part found faulty so far
    qsizetype Wartend = 0;
    bool Ende = false;
    bool Abbrechen = false;
    std::vector<std::thread> Faeden;

    // The document head + part + tail through a push parser with the schema's streaming validator plugged in.
    void Pruefen(xmlSchemaPtr schema, TTeil& teil) const {
        teil.Zeilen = int(std::count(teil.Bytes.cbegin(), teil.Bytes.cend(), '\n'));
        TXmlGuard guard(&teil.Fehler);
        xmlSchemaValidCtxtPtr ctxt = xmlSchemaNewValidCtxt(schema);
        if (!ctxt)
            return; // counts as no parser
        xmlParserCtxtPtr parser = nullptr;
        xmlSchemaSetValidStructuredErrors(ctxt, CollectError, &teil.Fehler);
        xmlSchemaValidateSetLocator(ctxt, StromZeile, &parser);
        // No tree is built: the handler is empty but for what the validator plugs in.
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        xmlSAXHandlerPtr saxPtr = &sax;
        void* userData = nullptr;
        xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(ctxt, &saxPtr, &userData);
        const QByteArray name = Url.toUtf8();
        parser = xmlCreatePushParserCtxt(saxPtr, userData, nullptr, 0, name.isEmpty() ? nullptr : name.constData());
        teil.ParserAngelegt = parser != nullptr;
        if (parser) {
            xmlCtxtUseOptions(parser, kParseOptions);
            // Only the first error counts; what follows it is not looked at.
            const QByteArray* const stuecke[] = {&Kopf, &teil.Bytes, &Fuss};
            for (const QByteArray* stueck : stuecke)
                if (!teil.Fehler.Set && !stueck->isEmpty())
                    xmlParseChunk(parser, stueck->constData(), int(stueck->size()), 0);
            if (!teil.Fehler.Set)
                xmlParseChunk(parser, nullptr, 0, 1);
            teil.Wohlgeformt = parser->wellFormed != 0;
        }
        teil.Gueltig = xmlSchemaIsValid(ctxt);
        // The validator is unplugged while the parser it was plugged into still exists; its locator reads the
        // parser, so that goes last and the locator's pointer with it.
        if (plug)
            xmlSchemaSAXUnplug(plug);
        if (parser) {
            xmlFreeDoc(parser->myDoc);
            xmlFreeParserCtxt(parser);
        }
        xmlSchemaFreeValidCtxt(ctxt);
    }

    void Arbeiten(bool ersterFaden) {
        TSchema eigenes;
        xmlSchemaPtr schema = Schema.Schema;
        if (!ersterFaden) {
            try {
                LoadSchema(eigenes, SchemaFile);
                schema = eigenes.Schema;
            } catch (const Exception&) {
                return; // the first thread checks every part on its own then
            }
        }
        for (;;) {
            std::size_t index = 0;
            TTeil* teil = nullptr;
            {
                std::unique_lock<std::mutex> lock(Sperre);
                Gefuellt.wait(lock, [this] { return Naechster < Teile.size() || Ende || Abbrechen; });
                if (Abbrechen || Naechster >= Teile.size())
                    return;
                index = Naechster++;
                // Looked up under the lock: the deque's index of its blocks moves while parts are added.
                teil = &Teile[index];
                // Only the first fault counts: a part after it is not looked at.
                if (index > ErsterFehler) {
                    Wartend -= teil->Bytes.size();
                    teil->Bytes = QByteArray();
                    Geleert.notify_one();
                    continue;
                }
            }
            Pruefen(schema, *teil);
            const qsizetype groesse = teil->Bytes.size();
            teil->Bytes = QByteArray();
            {
                std::lock_guard<std::mutex> lock(Sperre);
                teil->Geprueft = true;
                Wartend -= groesse;
                if (teil->Fehlerhaft())
                    ErsterFehler = std::min(ErsterFehler, index);
            }
            Geleert.notify_one();
        }
    }

    // Waits for the threads; `abbrechen`: the parts not taken yet are dropped.
    void Beenden(bool abbrechen) {
        {
            std::lock_guard<std::mutex> lock(Sperre);
            Ende = true;
            Abbrechen = Abbrechen || abbrechen;
        }
        Gefuellt.notify_all();
        Geleert.notify_all();
        for (std::thread& faden : Faeden)
            if (faden.joinable())
                faden.join();
        Faeden.clear();
    }

    ~TZustand() { Beenden(true); }
};

TXmlStromPruefung::TXmlStromPruefung(const QString& schemaFile, const QString& url) : F(std::make_unique<TZustand>()) {
    CheckMSXML6Installed();
    LoadSchema(F->Schema, schemaFile);
    F->SchemaFile = schemaFile;
    F->Url = url;
    // Set before the threads start and kept until they have ended: each thread's own guard restores what it set.
    F->Guard = std::make_unique<TXmlGuard>(&F->HauptFehler);
    const int faeden = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, TZustand::kHoechstensFaeden);
    for (int i = 0; i < faeden; ++i)
        F->Faeden.emplace_back([z = F.get(), i] { z->Arbeiten(i == 0); });
}

TXmlStromPruefung::~TXmlStromPruefung() = default;

void TXmlStromPruefung::Rahmen(const QByteArray& kopf, const QByteArray& fuss) {
    std::lock_guard<std::mutex> lock(F->Sperre);
    F->Kopf = kopf;
    F->Fuss = fuss;
}

void TXmlStromPruefung::Teil(QByteArray teil) {
    {
        std::unique_lock<std::mutex> lock(F->Sperre);
        F->Geleert.wait(lock, [this] { return F->Wartend < TZustand::kHoechstensWartend || F->Abbrechen; });
        F->Wartend += teil.size();
        F->Teile.emplace_back().Bytes = std::move(teil);
    }
    F->Gefuellt.notify_one();
}

void TXmlStromPruefung::Finish(const std::function<QByteArray()>& bytes) {
    // A document without parts is its head and tail alone.
    if (F->Teile.empty())
        Teil(QByteArray());
    F->Beenden(false);
    F->Guard.reset();
    // An error of the library while the bytes were made came before anything the validator found in them.
    if (F->HauptFehler.Set)
        Raise(F->HauptFehler, bytes ? bytes() : QByteArray(), F->Url);
    const int kopfZeilen = int(std::count(F->Kopf.cbegin(), F->Kopf.cend(), '\n'));
    int zeilenDavor = 0;
    int zeilenGesamt = 0;
    for (const TZustand::TTeil& teil : F->Teile)
        zeilenGesamt += teil.Zeilen;
    for (TZustand::TTeil& teil : F->Teile) {
        if (!teil.Geprueft || !teil.ParserAngelegt)
            throw Exception(QStringLiteral("Der XML-Parser konnte nicht angelegt werden."));
        if (!teil.Fehlerhaft()) {
            zeilenDavor += teil.Zeilen;
            continue;
        }
        TFirstError& fehler = teil.Fehler;
        if (!fehler.Set) {
            fehler.Set = true;
            fehler.Code = XML_ERR_INTERNAL_ERROR;
            fehler.Message = QStringLiteral("Das Dokument entspricht nicht dem Schema.");
        }
        // The line in the part's own document counted in the whole one: the head's lines are the same, the part's
        // follow those of the parts before it, the tail's those of every part.
        if (fehler.Line > kopfZeilen + teil.Zeilen)
            fehler.Line += zeilenGesamt - teil.Zeilen;
        else if (fehler.Line > kopfZeilen)
            fehler.Line += zeilenDavor;
        Raise(fehler, bytes ? bytes() : QByteArray(), F->Url);
    }
}

namespace {

// Whether a root in namespace `current` moves into `namespaceUri`: an http namespace of another host whose path is
// `path`.
bool ZiehtUm(const QString& current, const QString& path, const QString& namespaceUri) {
    if (current == namespaceUri)
        return false;
    const QUrl url(current, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("http") && !url.host().isEmpty() && url.path() == path &&
           !url.hasQuery() && !url.hasFragment();
}

} // namespace

void MoveRootIntoNamespace(TXmlDocument& doc, const QString& rootName, const QString& path,
                           const QString& namespaceUri) {
    xmlNodePtr root = doc.IsEmpty() ? nullptr : xmlDocGetRootElement(doc.Handle());
    if (!root || !root->ns || !root->ns->href || !xmlStrEqual(root->name, BAD_CAST rootName.toUtf8().constData()))
        return;
    if (!ZiehtUm(QString::fromUtf8(reinterpret_cast<const char*>(root->ns->href)), path, namespaceUri))
        return;
    // Every node that names this declaration moves with it.
    xmlNsPtr ns = const_cast<xmlNsPtr>(root->ns);
    xmlFree(const_cast<xmlChar*>(ns->href));
    ns->href = xmlStrdup(BAD_CAST namespaceUri.toUtf8().constData());
}

// The reader's parser builds the tree with the library's own SAX handlers, which it wraps: the document element
// is copied once its start tag is read, each of its children is copied into a document of its own once its end tag
// is read and then freed with whatever else lies between the children. With a schema the validator is plugged in
// between the parser and the tree (the library calls the tree's start handler before the validator's and the
// validator's end handler before the tree's, so the tree's present node is the element the validator is at). A
// namespace move sits in front of both: the validator must see the moved namespace.
struct TXmlStromLeser::TZustand {
    static constexpr qint64 kStueck = 256 * 1024;
    // The reader feeding its parser on this thread: the handlers in front of the validator get its context.
    static inline thread_local TZustand* Aktiv = nullptr;

    QFile Datei;
    QString Url;
    TXmlNamensraumUmzug Umzug;
    std::unique_ptr<TSchema> Schema;

    // One run over the file.
    bool Pruefend = false;
    xmlParserCtxtPtr Parser = nullptr;
    xmlSchemaSAXPlugPtr Plug = nullptr;
    startElementNsSAX2Func WeiterStart = nullptr;
    endElementNsSAX2Func WeiterEnde = nullptr;
    TFirstError ParseFehler;
    TFirstError SchemaFehler;
    QByteArray Puffer;
    bool Gelesen = false;
    bool Leer = true;
    int Tiefe = 0;
    // The element the validator looks at next: the one just started, or the one just ended (the tree's handlers
    // run first).
    xmlNodePtr Aktuell = nullptr;
    // A child of the document element that has ended: copied and freed at the next event, once the validator is
    // done with it.
    xmlNodePtr Abzuschneiden = nullptr;
    std::shared_ptr<TXmlDocument> WurzelDokument;
    std::deque<std::shared_ptr<TXmlDocument>> Fertig;
    // Reading ahead on a thread of its own: Fertig, Ende and Abbrechen are shared with it under Sperre.
    static constexpr std::size_t kHoechstensVoraus = 300;
    std::thread Faden;
    std::mutex Sperre;
    std::condition_variable Gefuellt;
    std::condition_variable Geleert;
    bool Ende = false;
    bool Abbrechen = false;
    bool ImVoraus = false;
    // The children the caller has let go of while the thread reads ahead: freed there, between two pieces of the
    // file, so that the caller does not spend its time on the trees (nor on the thread's memory) it is done with.
    struct TAbraeumen {
        std::mutex Sperre;
        std::vector<TXmlDocument*> Dokumente;
        bool Offen = false;
    };
    std::shared_ptr<TAbraeumen> Abraeumen;
    // The reader's tree, once the document element is read: the children's documents share its dictionary, and
    // an entity reference among them refers to its declarations, so each keeps it alive.
    std::shared_ptr<xmlDoc> Baum;

    // The namespace move of this run: decided at the document element.
    int AussenTiefe = 0;
    bool Umziehen = false;
    bool MitPraefix = false;
    QByteArray Praefix;
    QByteArray AlteUri;
    QByteArray NeueUri;
    std::vector<bool> Verdeckt; // per open element: it declares the root's prefix again
    int VerdecktZahl = 0;

    ~TZustand() { Schliessen(); }

    const xmlChar* WurzelPraefix() const { return MitPraefix ? BAD_CAST Praefix.constData() : nullptr; }

    void Schliessen() {
        if (Faden.joinable()) {
            {
                const std::lock_guard<std::mutex> lock(Sperre);
                Abbrechen = true;
            }
            Geleert.notify_one();
            Faden.join();
        }
        // The plug puts the parser's own handler back, so it goes first.
        if (Plug)
            xmlSchemaSAXUnplug(Plug);
        Plug = nullptr;
        if (Parser) {
            // Once the document element was read the tree is Baum's.
            if (Parser->myDoc && !Baum)
                xmlFreeDoc(Parser->myDoc);
            Parser->myDoc = nullptr;
            xmlFreeParserCtxt(Parser);
        }
        Parser = nullptr;
        Baum.reset();
        if (Schema && Schema->ValidCtxt)
            xmlSchemaFreeValidCtxt(Schema->ValidCtxt);
        if (Schema)
            Schema->ValidCtxt = nullptr;
    }

    void Beginnen(bool pruefen, bool imVoraus) {
        Schliessen();
        Ende = false;
        Abbrechen = false;
        ImVoraus = imVoraus;
        Pruefend = pruefen && Schema;
        ParseFehler = {};
        SchemaFehler = {};
        Gelesen = false;
        Leer = true;
        Tiefe = 0;
        Aktuell = nullptr;
        Abzuschneiden = nullptr;
        WurzelDokument.reset();
        Fertig.clear();
        AussenTiefe = 0;
        Umziehen = false;
        Verdeckt.clear();
        VerdecktZahl = 0;
        Datei.seek(0);

        xmlSAXHandler sax;
        memset(&sax, 0, sizeof sax);
        xmlSAXVersion(&sax, 2);
        sax.startElementNs = InnenStart;
        sax.endElementNs = InnenEnde;
        sax.reference = InnenVerweis;
        // The first bytes tell the parser the encoding.
        char kopf[4];
        const qint64 n = Datei.read(kopf, sizeof kopf);
        if (n > 0)
            Leer = false;
        const QByteArray name = Url.toUtf8();
        {
            TXmlGuard guard(&ParseFehler);
            Parser = xmlCreatePushParserCtxt(&sax, nullptr, kopf, n > 0 ? int(n) : 0,
                                             name.isEmpty() ? nullptr : name.constData());
        }
        if (!Parser)
            throw Exception(QStringLiteral("Der XML-Parser konnte nicht angelegt werden."));
        // Ahead of the caller the children are freed on its thread while the parser adds to its dictionary: they
        // keep their strings of their own then.
        xmlCtxtUseOptions(Parser, kParseOptions | (imVoraus ? XML_PARSE_NODICT : 0));
        Parser->_private = this;
        if (Pruefend) {
            Schema->ValidCtxt = xmlSchemaNewValidCtxt(Schema->Schema);
            xmlSchemaSetValidStructuredErrors(Schema->ValidCtxt, CollectError, &SchemaFehler);
            xmlSchemaValidateSetLocator(Schema->ValidCtxt, Fundort, this);
            Plug = xmlSchemaSAXPlug(Schema->ValidCtxt, &Parser->sax, &Parser->userData);
        }
        if (!Umzug.RootName.isEmpty()) {
            WeiterStart = Parser->sax->startElementNs;
            WeiterEnde = Parser->sax->endElementNs;
            Parser->sax->startElementNs = AussenStart;
            Parser->sax->endElementNs = AussenEnde;
        }
        Abraeumen.reset();
        if (imVoraus) {
            Abraeumen = std::make_shared<TAbraeumen>();
            Abraeumen->Offen = true;
            Faden = std::thread([this] { Vorauslesen(); });
        }
    }

    // Frees what the caller let go of; `schliessen`: and whatever it lets go of from now on it frees itself.
    void Aufraeumen(bool schliessen) {
        std::vector<TXmlDocument*> dokumente;
        {
            const std::lock_guard<std::mutex> lock(Abraeumen->Sperre);
            dokumente.swap(Abraeumen->Dokumente);
            if (schliessen)
                Abraeumen->Offen = false;
        }
        for (TXmlDocument* d : dokumente)
            delete d;
    }

    void Vorauslesen() {
        for (;;) {
            Aufraeumen(false);
            {
                std::unique_lock<std::mutex> lock(Sperre);
                Geleert.wait(lock, [this] { return Fertig.size() < kHoechstensVoraus || Abbrechen; });
                if (Abbrechen)
                    break;
            }
            if (!Weiter())
                break;
        }
        Aufraeumen(true);
        {
            const std::lock_guard<std::mutex> lock(Sperre);
            Ende = true;
        }
        Gefuellt.notify_one();
    }

    void Abgeben(std::shared_ptr<TXmlDocument> doc) {
        {
            const std::lock_guard<std::mutex> lock(Sperre);
            Fertig.push_back(std::move(doc));
        }
        Gefuellt.notify_one();
    }

    // The next child on the caller's thread; null after the last.
    std::shared_ptr<TXmlDocument> Holen() {
        if (!Faden.joinable()) {
            while (Fertig.empty() && Weiter()) {
            }
        }
        std::shared_ptr<TXmlDocument> doc;
        {
            std::unique_lock<std::mutex> lock(Sperre);
            Gefuellt.wait(lock, [this] { return !Fertig.empty() || Ende || !Faden.joinable(); });
            if (Fertig.empty())
                return nullptr;
            doc = std::move(Fertig.front());
            Fertig.pop_front();
        }
        Geleert.notify_one();
        return doc;
    }

    // Everything read (what the caller has not taken is dropped) and the reading thread, if any, ended.
    void Auslesen() {
        if (Faden.joinable()) {
            while (Holen()) {
            }
            Faden.join();
        }
        while (Weiter()) {
        }
    }

    TXmlElement HoleWurzel() {
        if (Faden.joinable()) {
            std::unique_lock<std::mutex> lock(Sperre);
            Gefuellt.wait(lock, [this] { return WurzelDokument || Ende; });
        } else {
            while (!WurzelDokument && Weiter()) {
            }
        }
        return WurzelDokument ? WurzelDokument->Root() : TXmlElement();
    }

    // Feeds the next piece of the file; false once the whole file was fed or the parser stopped.
    bool Weiter() {
        if (Gelesen || !Parser)
            return false;
        TZustand* vorher = Aktiv;
        Aktiv = this;
        {
            // Ahead of the caller the reader leaves the process's entity loader alone: the caller's thread may be
            // reading another file under its own guard meanwhile, and a parser that neither substitutes entities
            // nor loads a DTD asks the loader for nothing. The errors go to this thread's own handler.
            std::optional<TXmlGuard> guard;
            struct TFehlerWeg {
                explicit TFehlerWeg(TFirstError* fehler) { xmlSetStructuredErrorFunc(fehler, CollectError); }
                ~TFehlerWeg() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
            };
            std::optional<TFehlerWeg> fehlerWeg;
            if (ImVoraus)
                fehlerWeg.emplace(&ParseFehler);
            else
                guard.emplace(&ParseFehler);
            Puffer.resize(kStueck);
            const qint64 n = Datei.read(Puffer.data(), kStueck);
            if (n < 0) {
                if (!ParseFehler.Set) {
                    ParseFehler.Set = true;
                    ParseFehler.Code = XML_IO_LOAD_ERROR;
                    ParseFehler.Message = Datei.errorString();
                }
                Gelesen = true;
            } else if (n == 0) {
                // The load names a file without a byte as empty, with no line.
                if (Leer && !ParseFehler.Set) {
                    ParseFehler.Set = true;
                    ParseFehler.Code = XML_ERR_DOCUMENT_EMPTY;
                    ParseFehler.Message = QStringLiteral("Document is empty");
                }
                xmlParseChunk(Parser, nullptr, 0, 1);
                Gelesen = true;
            } else {
                Leer = false;
                xmlParseChunk(Parser, Puffer.constData(), int(n), 0);
            }
            Abschneiden();
            // A fatal error ends the parse: nothing after it is looked at.
            if (Parser->instate == XML_PARSER_EOF)
                Gelesen = true;
        }
        Aktiv = vorher;
        return !Gelesen;
    }

    QByteArray AlleBytes() {
        Datei.seek(0);
        return Datei.readAll();
    }

    // The validator asks where it is: the start tag of the tree's present element. Beyond the lines a node keeps
    // the library counts them from the element's first child, which an element just started has not yet.
    static int Fundort(void* ctx, const char** file, unsigned long* line) {
        auto* z = static_cast<TZustand*>(ctx);
        if (file)
            *file = nullptr;
        xmlNodePtr node = z->Aktuell;
        z->SchemaFehler.StromKnoten = node;
        long zeile = 0;
        if (node && (node->line != 65535 || node->children))
            zeile = xmlGetLineNo(node);
        else if (z->Parser)
            zeile = xmlSAX2GetLineNumber(z->Parser);
        if (line)
            *line = zeile > 0 ? static_cast<unsigned long>(zeile) : 0;
        return 0;
    }

    static xmlDocPtr Kopie(xmlNodePtr node, int rekursiv) {
        xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
        xmlNodePtr kopie = xmlDocCopyNode(node, doc, rekursiv);
        if (kopie)
            xmlDocSetRootElement(doc, kopie);
        return doc;
    }

    // `abraeumen`: the reading thread frees the document while it is open. The deleter (and with it `baum`) lives
    // until the document is freed: the document's own weak reference keeps it.
    static std::shared_ptr<TXmlDocument> Dokument(xmlDocPtr handle, std::shared_ptr<xmlDoc> baum = {},
                                                  std::shared_ptr<TAbraeumen> abraeumen = {}) {
        std::shared_ptr<TXmlDocument> doc(
            new TXmlDocument, [baum = std::move(baum), abraeumen = std::move(abraeumen)](TXmlDocument* d) {
                if (abraeumen) {
                    const std::lock_guard<std::mutex> lock(abraeumen->Sperre);
                    if (abraeumen->Offen) {
                        abraeumen->Dokumente.push_back(d);
                        return;
                    }
                }
                delete d;
            });
        doc->Reset(handle);
        return doc;
    }

    // A node of the tree moving into `neu`: it and everything below it belong to the new document, and a reference
    // to a declaration of the document element (or the document's own "xml" one) goes to the moving child's copy.
    static void Umhaengen(xmlNodePtr node, xmlDocPtr neu, xmlNodePtr kind, xmlNodePtr wurzel) {
        const xmlDocPtr alt = node->doc;
        const auto ziel = [&](xmlNsPtr ns) -> xmlNsPtr {
            if (!ns)
                return ns;
            if (ns == alt->oldNs)
                return xmlSearchNs(neu, kind, BAD_CAST "xml");
            bool vonWurzel = false;
            for (xmlNsPtr d = wurzel->nsDef; d && !vonWurzel; d = d->next)
                vonWurzel = d == ns;
            if (!vonWurzel)
                return ns;
            for (xmlNsPtr d = kind->nsDef; d; d = d->next)
                if (xmlStrEqual(d->prefix, ns->prefix) && xmlStrEqual(d->href, ns->href))
                    return d;
            xmlNsPtr kopie = xmlNewNs(nullptr, ns->href, ns->prefix);
            kopie->next = kind->nsDef;
            kind->nsDef = kopie;
            return kopie;
        };
        const std::function<void(xmlNodePtr)> liste = [&](xmlNodePtr n) {
            for (; n; n = n->next) {
                if (n->type == XML_ELEMENT_NODE) {
                    n->ns = ziel(n->ns);
                    for (xmlAttrPtr a = n->properties; a; a = a->next) {
                        if (a->atype == XML_ATTRIBUTE_ID)
                            xmlRemoveID(alt, a);
                        a->ns = ziel(a->ns);
                        for (xmlNodePtr t = a->children; t; t = t->next)
                            t->doc = neu;
                        a->doc = neu;
                    }
                }
                if (n->type != XML_ENTITY_REF_NODE)
                    liste(n->children);
                n->doc = neu;
            }
        };
        xmlNodePtr next = node->next;
        node->next = nullptr;
        liste(node);
        node->next = next;
    }

    static void InnenStart(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* URI,
                           int nb_namespaces, const xmlChar** namespaces, int nb_attributes, int nb_defaulted,
                           const xmlChar** attributes) {
        auto* parser = static_cast<xmlParserCtxtPtr>(ctx);
        auto* z = static_cast<TZustand*>(parser->_private);
        z->Abschneiden();
        xmlSAX2StartElementNs(ctx, localname, prefix, URI, nb_namespaces, namespaces, nb_attributes, nb_defaulted,
                              attributes);
        z->Aktuell = parser->node;
        if (++z->Tiefe == 1 && parser->node) {
            z->Baum = std::shared_ptr<xmlDoc>(parser->myDoc, xmlFreeDoc);
            std::shared_ptr<TXmlDocument> wurzel = Dokument(Kopie(parser->node, 2)); // attributes and declarations
            {
                const std::lock_guard<std::mutex> lock(z->Sperre);
                z->WurzelDokument = std::move(wurzel);
            }
            z->Gefuellt.notify_one();
        }
    }

    static void InnenEnde(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* URI) {
        auto* parser = static_cast<xmlParserCtxtPtr>(ctx);
        auto* z = static_cast<TZustand*>(parser->_private);
        z->Abschneiden();
        z->Aktuell = parser->node;
        xmlSAX2EndElementNs(ctx, localname, prefix, URI);
        if (--z->Tiefe == 1 && z->Aktuell && z->Aktuell->parent == parser->node)
            z->Abzuschneiden = z->Aktuell;
    }

    // The ended child of the document element into a document of its own; it and whatever lies between the
    // children are freed.
    void Abschneiden() {
        if (!Abzuschneiden)
            return;
        xmlNodePtr kind = Abzuschneiden;
        xmlNodePtr wurzel = kind->parent;
        // Moved while it still hangs below the root, whose declarations it takes along.
        xmlDocPtr neu = xmlNewDoc(BAD_CAST "1.0");
        if (kind->doc->dict) {
            neu->dict = kind->doc->dict;
            xmlDictReference(neu->dict);
        }
        Umhaengen(kind, neu, kind, wurzel);
        xmlUnlinkNode(kind);
        xmlDocSetRootElement(neu, kind);
        Abgeben(Dokument(neu, Baum, Abraeumen));
        if (Aktuell == Abzuschneiden)
            Aktuell = nullptr;
        Abzuschneiden = nullptr;
        while (xmlNodePtr kind = wurzel->children) {
            xmlUnlinkNode(kind);
            xmlFreeNode(kind);
        }
    }

    // The document's validation refuses an entity reference in the tree; the streaming one would take it.
    static void InnenVerweis(void* ctx, const xmlChar* name) {
        auto* parser = static_cast<xmlParserCtxtPtr>(ctx);
        auto* z = static_cast<TZustand*>(parser->_private);
        xmlSAX2Reference(ctx, name);
        if (!z->Pruefend || z->SchemaFehler.Set)
            return;
        z->SchemaFehler.StromKnoten = parser->node;
        z->SchemaFehler.Set = true;
        z->SchemaFehler.Code = XML_SCHEMAV_INTERNAL;
        z->SchemaFehler.Message = QStringLiteral(
            "Internal error: xmlSchemaVDocWalk, there is at least one entity reference in the node-tree currently "
            "being validated. Processing of entities with this XML Schema processor is not supported (yet). Please "
            "substitute entities before validation..");
        unsigned long zeile = 0;
        Fundort(z, nullptr, &zeile);
        z->SchemaFehler.Line = int(zeile);
        z->SchemaFehler.Element = QualifiedName(parser->node);
    }

    void WurzelPruefen(const xmlChar* localname, const xmlChar* prefix, const xmlChar* URI) {
        if (!URI || !xmlStrEqual(localname, BAD_CAST Umzug.RootName.toUtf8().constData()))
            return;
        const QString current = QString::fromUtf8(reinterpret_cast<const char*>(URI));
        if (!ZiehtUm(current, Umzug.Path, Umzug.NamespaceUri))
            return;
        Umziehen = true;
        MitPraefix = prefix != nullptr;
        Praefix = prefix ? QByteArray(reinterpret_cast<const char*>(prefix)) : QByteArray();
        AlteUri = current.toUtf8();
        NeueUri = Umzug.NamespaceUri.toUtf8();
    }

    // The namespace of a name with this prefix, moved when it is the root's declaration that the name refers to.
    const xmlChar* Verschoben(const xmlChar* prefix, const xmlChar* uri) const {
        if (uri && VerdecktZahl == 0 && xmlStrEqual(prefix, WurzelPraefix()) &&
            xmlStrEqual(uri, BAD_CAST AlteUri.constData()))
            return BAD_CAST NeueUri.constData();
        return uri;
    }

    static void AussenStart(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* URI,
                            int nb_namespaces, const xmlChar** namespaces, int nb_attributes, int nb_defaulted,
                            const xmlChar** attributes) {
        TZustand* z = Aktiv;
        if (z->AussenTiefe++ == 0)
            z->WurzelPruefen(localname, prefix, URI);
        if (!z->Umziehen) {
            z->WeiterStart(ctx, localname, prefix, URI, nb_namespaces, namespaces, nb_attributes, nb_defaulted,
                           attributes);
            return;
        }
        // Pairs of prefix and URI.
        std::vector<const xmlChar*> ns(namespaces, namespaces + 2 * nb_namespaces);
        bool verdeckt = false;
        for (int i = 0; i < nb_namespaces; ++i) {
            if (!xmlStrEqual(ns[std::size_t(2 * i)], z->WurzelPraefix()))
                continue;
            if (z->AussenTiefe == 1)
                ns[std::size_t(2 * i + 1)] = BAD_CAST z->NeueUri.constData();
            else
                verdeckt = true;
        }
        z->Verdeckt.push_back(verdeckt);
        if (verdeckt)
            ++z->VerdecktZahl;
        // Five entries per attribute: local name, prefix, URI, value, value end; an attribute without a prefix
        // is in no namespace.
        std::vector<const xmlChar*> attrs(attributes, attributes + 5 * nb_attributes);
        for (int i = 0; i < nb_attributes; ++i) {
            const auto at = std::size_t(5 * i);
            if (attrs[at + 1])
                attrs[at + 2] = z->Verschoben(attrs[at + 1], attrs[at + 2]);
        }
        z->WeiterStart(ctx, localname, prefix, z->Verschoben(prefix, URI), nb_namespaces, ns.data(), nb_attributes,
                       nb_defaulted, attrs.data());
    }

    static void AussenEnde(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* URI) {
        TZustand* z = Aktiv;
        --z->AussenTiefe;
        if (!z->Umziehen) {
            z->WeiterEnde(ctx, localname, prefix, URI);
            return;
        }
        const xmlChar* uri = z->Verschoben(prefix, URI);
        if (!z->Verdeckt.empty()) {
            if (z->Verdeckt.back())
                --z->VerdecktZahl;
            z->Verdeckt.pop_back();
        }
        z->WeiterEnde(ctx, localname, prefix, uri);
    }
};

TXmlStromLeser::TXmlStromLeser(const QString& fileName, const QString& schemaFile, const TXmlNamensraumUmzug& umzug)
    : F(std::make_unique<TZustand>()) {
    if (!schemaFile.isEmpty()) {
        CheckMSXML6Installed();
        F->Schema = std::make_unique<TSchema>();
        LoadSchema(*F->Schema, schemaFile);
    }
    F->Url = fileName;
    F->Umzug = umzug;
    F->Datei.setFileName(fileName);
    if (!F->Datei.open(QIODevice::ReadOnly)) {
        TFirstError error;
        error.Code = XML_IO_LOAD_ERROR;
        error.Message = F->Datei.errorString();
        Raise(error, {}, fileName);
    }
    F->Beginnen(true, false);
}

TXmlStromLeser::~TXmlStromLeser() = default;

TXmlElement TXmlStromLeser::Wurzel() {
    return F->HoleWurzel();
}

std::shared_ptr<TXmlDocument> TXmlStromLeser::Naechstes() {
    return F->Holen();
}

void TXmlStromLeser::Pruefen() {
    F->Auslesen();
    F->Fertig.clear();
    if (!F->ParseFehler.Set && F->Parser && !F->Parser->wellFormed) {
        F->ParseFehler.Set = true;
        F->ParseFehler.Code = XML_ERR_INTERNAL_ERROR;
        F->ParseFehler.Message = QStringLiteral("Unbekannter Fehler");
    }
    if (F->ParseFehler.Set) {
        const QByteArray bytes = F->AlleBytes();
        // Before any element the push parser words some faults otherwise than the load; such a file holds no
        // tree, so the load's own words are cheap.
        if (!F->WurzelDokument)
            Raise(LadeFehler(bytes, F->Url), bytes, F->Url);
        Raise(F->ParseFehler, bytes, F->Url);
    }
    if (!F->Pruefend)
        return;
    if (F->SchemaFehler.Set || xmlSchemaIsValid(F->Schema->ValidCtxt) != 1) {
        if (!F->SchemaFehler.Set) {
            F->SchemaFehler.Set = true;
            F->SchemaFehler.Code = XML_ERR_INTERNAL_ERROR;
            F->SchemaFehler.Message = QStringLiteral("Das Dokument entspricht nicht dem Schema.");
        }
        Raise(F->SchemaFehler, F->AlleBytes(), F->Url);
    }
}

bool TXmlStromLeser::Wohlgeformt() const {
    return !F->ParseFehler.Set && F->Parser && F->Parser->wellFormed;
}

void TXmlStromLeser::VonVorn(bool pruefen, bool imVoraus) {
    F->Beginnen(pruefen, imVoraus);
}
