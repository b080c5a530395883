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

struct TXmlStromPruefung::TZustand {
    TSchema Schema;
    TFirstError Error;
    std::unique_ptr<TXmlGuard> Guard;
    xmlSAXHandler Sax{};
    xmlSAXHandlerPtr SaxPtr = &Sax;
    void* UserData = nullptr;
    xmlSchemaSAXPlugPtr Plug = nullptr;
    xmlParserCtxtPtr Parser = nullptr;
    QString Url;
    bool Fertig = false;
    ~TZustand() {
        if (Parser) {
            xmlFreeDoc(Parser->myDoc);
            xmlFreeParserCtxt(Parser);
        }
        if (Plug)
            xmlSchemaSAXUnplug(Plug);
    }
};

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

TXmlStromPruefung::TXmlStromPruefung(const QString& schemaFile, const QString& url) : F(std::make_unique<TZustand>()) {
    CheckMSXML6Installed();
    LoadSchema(F->Schema, schemaFile);
    F->Url = url;
    F->Schema.ValidCtxt = xmlSchemaNewValidCtxt(F->Schema.Schema);
    xmlSchemaSetValidStructuredErrors(F->Schema.ValidCtxt, CollectError, &F->Error);
    xmlSchemaValidateSetLocator(F->Schema.ValidCtxt, StromZeile, &F->Parser);
    // No tree is built: the handler is empty but for what the validator plugs in.
    F->Sax.initialized = XML_SAX2_MAGIC;
    F->Plug = xmlSchemaSAXPlug(F->Schema.ValidCtxt, &F->SaxPtr, &F->UserData);
    F->Guard = std::make_unique<TXmlGuard>(&F->Error);
    const QByteArray name = url.toUtf8();
    F->Parser =
        xmlCreatePushParserCtxt(F->SaxPtr, F->UserData, nullptr, 0, name.isEmpty() ? nullptr : name.constData());
    if (F->Parser)
        xmlCtxtUseOptions(F->Parser, kParseOptions);
}

TXmlStromPruefung::~TXmlStromPruefung() = default;

void TXmlStromPruefung::Feed(const char* data, int length) {
    // Only the first error counts; what follows it is not looked at.
    if (F->Parser && !F->Error.Set && length > 0)
        xmlParseChunk(F->Parser, data, length, 0);
}

void TXmlStromPruefung::Finish(const std::function<QByteArray()>& bytes) {
    if (!F->Parser) {
        F->Guard.reset();
        throw Exception(QStringLiteral("Der XML-Parser konnte nicht angelegt werden."));
    }
    if (!F->Error.Set)
        xmlParseChunk(F->Parser, nullptr, 0, 1);
    const bool wohlgeformt = F->Parser->wellFormed != 0;
    const int gueltig = xmlSchemaIsValid(F->Schema.ValidCtxt);
    F->Guard.reset();
    if (F->Error.Set || !wohlgeformt || gueltig != 1) {
        if (!F->Error.Set) {
            F->Error.Set = true;
            F->Error.Code = XML_ERR_INTERNAL_ERROR;
            F->Error.Message = QStringLiteral("Das Dokument entspricht nicht dem Schema.");
        }
        Raise(F->Error, bytes ? bytes() : QByteArray(), F->Url);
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
