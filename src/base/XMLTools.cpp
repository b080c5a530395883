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

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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
    xmlNodePtr Node = nullptr;
};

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
    first->Node = static_cast<xmlNodePtr>(error->node);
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
    if (column <= 0 && error.Node && error.Node->type == XML_ELEMENT_NODE) {
        QString name = QString::fromUtf8(reinterpret_cast<const char*>(error.Node->name));
        if (error.Node->ns && error.Node->ns->prefix)
            name = QString::fromUtf8(reinterpret_cast<const char*>(error.Node->ns->prefix)) + QLatin1Char(':') + name;
        const qsizetype at = source.indexOf(QLatin1Char('<') + name);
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

void Validate(TSchema& schema, TXmlDocument& doc, const QByteArray& bytes, const QString& url,
              const TXmlBeforeValidation& beforeValidation) {
    TFirstError error;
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
        Raise(error, bytes, url);
    }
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

// The validator runs on a thread of its own, fed the bytes in the order they are made: parsing and checking the
// text costs about as much as making it, and the two need not wait for each other. The chunks it has not taken yet
// are held up to a bound, beyond which Feed waits. The thread owns the parser and the validator's context from its
// start to its end (the library's error routing is per thread); the schema is loaded by the constructor.
struct TXmlStromPruefung::TZustand {
    static constexpr qsizetype kHoechstensWartend = 8 * 1024 * 1024;

    TSchema Schema;
    TFirstError Error;          // the validating thread's
    TFirstError HauptFehler;    // the library's errors on the caller's thread while the bytes are made
    std::unique_ptr<TXmlGuard> Guard;
    QString Url;

    std::mutex Sperre;
    std::condition_variable Gefuellt;
    std::condition_variable Geleert;
    std::deque<QByteArray> Stuecke;
    qsizetype Wartend = 0;
    bool Ende = false;
    bool Abbrechen = false;
    // Set by the thread before it ends.
    bool ParserAngelegt = false;
    bool Wohlgeformt = false;
    int Gueltig = 0;
    std::thread Faden;

    void Pruefen() {
        TXmlGuard guard(&Error);
        xmlSAXHandler sax{};
        xmlSAXHandlerPtr saxPtr = &sax;
        void* userData = nullptr;
        xmlParserCtxtPtr parser = nullptr;
        xmlSchemaSetValidStructuredErrors(Schema.ValidCtxt, CollectError, &Error);
        xmlSchemaValidateSetLocator(Schema.ValidCtxt, StromZeile, &parser);
        // No tree is built: the handler is empty but for what the validator plugs in.
        sax.initialized = XML_SAX2_MAGIC;
        xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(Schema.ValidCtxt, &saxPtr, &userData);
        const QByteArray name = Url.toUtf8();
        parser = xmlCreatePushParserCtxt(saxPtr, userData, nullptr, 0, name.isEmpty() ? nullptr : name.constData());
        if (parser)
            xmlCtxtUseOptions(parser, kParseOptions);
        for (;;) {
            QByteArray stueck;
            {
                std::unique_lock<std::mutex> lock(Sperre);
                Gefuellt.wait(lock, [this] { return !Stuecke.empty() || Ende || Abbrechen; });
                if (Abbrechen || Stuecke.empty())
                    break;
                stueck = std::move(Stuecke.front());
                Stuecke.pop_front();
                Wartend -= stueck.size();
            }
            Geleert.notify_one();
            // Only the first error counts; what follows it is not looked at.
            if (parser && !Error.Set)
                xmlParseChunk(parser, stueck.constData(), int(stueck.size()), 0);
        }
        bool abgebrochen = false;
        {
            std::lock_guard<std::mutex> lock(Sperre);
            abgebrochen = Abbrechen;
        }
        if (parser && !abgebrochen && !Error.Set)
            xmlParseChunk(parser, nullptr, 0, 1);
        ParserAngelegt = parser != nullptr;
        Wohlgeformt = parser && parser->wellFormed != 0;
        Gueltig = xmlSchemaIsValid(Schema.ValidCtxt);
        if (parser) {
            xmlFreeDoc(parser->myDoc);
            xmlFreeParserCtxt(parser);
        }
        if (plug)
            xmlSchemaSAXUnplug(plug);
    }

    // Waits for the thread; `abbrechen`: what it has not taken yet is dropped.
    void Beenden(bool abbrechen) {
        if (!Faden.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(Sperre);
            Ende = true;
            Abbrechen = Abbrechen || abbrechen;
        }
        Gefuellt.notify_one();
        Faden.join();
    }

    ~TZustand() { Beenden(true); }
};

TXmlStromPruefung::TXmlStromPruefung(const QString& schemaFile, const QString& url) : F(std::make_unique<TZustand>()) {
    CheckMSXML6Installed();
    LoadSchema(F->Schema, schemaFile);
    F->Url = url;
    F->Schema.ValidCtxt = xmlSchemaNewValidCtxt(F->Schema.Schema);
    F->Guard = std::make_unique<TXmlGuard>(&F->HauptFehler);
    F->Faden = std::thread([z = F.get()] { z->Pruefen(); });
}

TXmlStromPruefung::~TXmlStromPruefung() = default;

void TXmlStromPruefung::Feed(const char* data, int length) {
    if (length <= 0)
        return;
    QByteArray stueck(data, length);
    {
        std::unique_lock<std::mutex> lock(F->Sperre);
        F->Geleert.wait(lock, [this] { return F->Wartend < TZustand::kHoechstensWartend || F->Ende; });
        F->Wartend += stueck.size();
        F->Stuecke.push_back(std::move(stueck));
    }
    F->Gefuellt.notify_one();
}

void TXmlStromPruefung::Finish(const std::function<QByteArray()>& bytes) {
    F->Beenden(false);
    F->Guard.reset();
    if (!F->ParserAngelegt)
        throw Exception(QStringLiteral("Der XML-Parser konnte nicht angelegt werden."));
    // An error of the library while the bytes were made came before anything the validator found in them.
    TFirstError& fehler = F->HauptFehler.Set ? F->HauptFehler : F->Error;
    if (fehler.Set || !F->Wohlgeformt || F->Gueltig != 1) {
        if (!fehler.Set) {
            fehler.Set = true;
            fehler.Code = XML_ERR_INTERNAL_ERROR;
            fehler.Message = QStringLiteral("Das Dokument entspricht nicht dem Schema.");
        }
        Raise(fehler, bytes ? bytes() : QByteArray(), F->Url);
    }
}

void MoveRootIntoNamespace(TXmlDocument& doc, const QString& rootName, const QString& path,
                           const QString& namespaceUri) {
    xmlNodePtr root = doc.IsEmpty() ? nullptr : xmlDocGetRootElement(doc.Handle());
    if (!root || !root->ns || !root->ns->href || !xmlStrEqual(root->name, BAD_CAST rootName.toUtf8().constData()))
        return;
    const QString current = QString::fromUtf8(reinterpret_cast<const char*>(root->ns->href));
    if (current == namespaceUri)
        return;
    const QUrl url(current, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty() || url.path() != path ||
        url.hasQuery() || url.hasFragment())
        return;
    // Every node that names this declaration moves with it.
    xmlNsPtr ns = const_cast<xmlNsPtr>(root->ns);
    xmlFree(const_cast<xmlChar*>(ns->href));
    ns->href = xmlStrdup(BAD_CAST namespaceUri.toUtf8().constData());
}
