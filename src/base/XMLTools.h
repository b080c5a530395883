#pragma once
// Loading an XML document and validating it against an XML Schema file in one step. Documents come from other
// installations and from outside (exchange files, stored filters), so the parser never reaches the network,
// never substitutes entities and never loads an external DTD; blanks are kept as they stand.
#include "base/Exception.h"
#include "base/XmlDom.h"

#include <functional>
#include <memory>

class QIODevice;

// One parse or validation error. libxml2 names neither the line's text nor the position in the file; both are
// taken from the input.
class EValidateXMLError : public Exception {
public:
    EValidateXMLError(int AErrorCode, const QString& AURL, const QString& AReason, const QString& ASrcText, int ALine,
                      int ALinePos, int AFilePos);

    int ErrorCode() const { return FErrorCode; }
    const QString& URL() const { return FURL; }
    const QString& Reason() const { return FReason; }
    const QString& SrcText() const { return FSrcText; }
    int Line() const { return FLine; }
    int LinePos() const { return FLinePos; }
    int FilePos() const { return FFilePos; }

private:
    int FErrorCode;
    QString FURL;
    QString FReason;
    QString FSrcText;
    int FLine;
    int FLinePos;
    int FFilePos;
};

// Runs between parsing and validation, on the parsed document (moving an old namespace into ours ...).
using TXmlBeforeValidation = std::function<void(TXmlDocument&)>;

// Loads the file (or the rest of the stream from its current position; the stream stays the caller's) into doc
// and validates it against schemaFile, compiled under its targetNamespace. Exception with "Die XML-Schemadatei %s
// konnte nicht gefunden werden. ..." when the schema cannot be loaded, before the document is read;
// EValidateXMLError when the document is not readable, not well-formed or not valid. After a failure doc holds
// whatever was parsed; callers discard it.
void ValidateXMLFile(TXmlDocument& doc, const QString& fileName, const QString& schemaFile,
                     const TXmlBeforeValidation& beforeValidation = {});
void ValidateXMLStream(TXmlDocument& doc, QIODevice& stream, const QString& schemaFile,
                       const TXmlBeforeValidation& beforeValidation = {});
// The same on bytes already read; url names them in the error.
void ValidateXMLBytes(TXmlDocument& doc, const QByteArray& bytes, const QString& url, const QString& schemaFile,
                      const TXmlBeforeValidation& beforeValidation = {});

// Validates a document while its bytes are made (TXmlDocument::SaveTo), without holding the whole text or a second
// tree: the document is its head (up to the root's start tag), parts of whole children of the root, and its tail
// (the root's end tag). Each part is validated as the document head + part + tail by a push parser with the
// schema's streaming validator plugged in, several parts at a time on threads of their own. A schema whose root
// holds its children in a plain sequence, with no constraint across them, finds in the parts just what it finds
// in the whole document. The schema is loaded by the constructor (its errors as ValidateXMLFile's). Teil hands a
// part over (and waits only while some megabytes are still queued); Finish waits for the parts and raises the
// first error in document order as EValidateXMLError, its line counted in the whole document, the text of that
// line taken from `bytes`, asked for only then.
class TXmlStromPruefung {
public:
    TXmlStromPruefung(const QString& schemaFile, const QString& url);
    ~TXmlStromPruefung();
    TXmlStromPruefung(const TXmlStromPruefung&) = delete;
    TXmlStromPruefung& operator=(const TXmlStromPruefung&) = delete;

    // Head and tail, before the first part. Without them the one part given is the whole document; without any
    // part, head and tail are.
    void Rahmen(const QByteArray& kopf, const QByteArray& fuss);
    void Teil(QByteArray teil);
    void Finish(const std::function<QByteArray()>& bytes);

private:
    struct TZustand;
    std::unique_ptr<TZustand> F;
};

// Files of earlier installations name another host (MoveRootIntoNamespace): which root moves into which namespace.
struct TXmlNamensraumUmzug {
    QString RootName;
    QString Path;
    QString NamespaceUri;
};

// Reads an XML file as a stream: the children of the document element one after the other, each as the root of a
// document of its own once its end tag is read; the reader's tree holds only the one being read. With a schema
// the bytes are validated as they are read by the schema's streaming validator, and the faults are named as
// ValidateXMLFile names them: the first parse error wins over the first validation fault (the load parses the
// whole file before it validates), and a validation fault names the line and column of the element's start tag.
// Reading goes on after a validation fault, so that every child is seen; after a parse error there are no more.
// The file stays open from construction to destruction: VonVorn reads the same file again.
class TXmlStromLeser {
public:
    // The schema is loaded first (its errors as ValidateXMLFile's); an empty schemaFile validates nothing. A file
    // that cannot be opened raises EValidateXMLError. A root that matches `umzug` (when given) is moved into its
    // namespace before it is validated.
    TXmlStromLeser(const QString& fileName, const QString& schemaFile, const TXmlNamensraumUmzug& umzug = {});
    ~TXmlStromLeser();
    TXmlStromLeser(const TXmlStromLeser&) = delete;
    TXmlStromLeser& operator=(const TXmlStromLeser&) = delete;

    // The document element with its attributes and namespace declarations, without children; a null view when
    // the file has none (a parse error, raised by Pruefen).
    TXmlElement Wurzel();
    // The next child element of the document element in a document of its own; null after the last one.
    std::shared_ptr<TXmlDocument> Naechstes();
    // Once Naechstes has returned null: EValidateXMLError for the file's first fault.
    void Pruefen();
    // Once Naechstes has returned null: whether the file parsed without error (a fault, if any, is the schema's).
    bool Wohlgeformt() const;
    // Reads the file again from its start, validating as the constructor's schema says or not at all. `imVoraus`:
    // a thread of its own reads a few hundred children ahead of Naechstes while the caller works on the last.
    void VonVorn(bool pruefen, bool imVoraus = false);

private:
    struct TZustand;
    std::unique_ptr<TZustand> F;
};

// Raises "MSXML6 ist nicht installiert. ..." when the XML library was built without schema support. A successful
// check is remembered for the process; a failed one is repeated at the next call.
void CheckMSXML6Installed();

// Files of earlier installations name another host: a root element of that local name in an http namespace whose
// path is `path` is moved into `namespaceUri` (with every node that shares the declaration). Any other root stays.
void MoveRootIntoNamespace(TXmlDocument& doc, const QString& rootName, const QString& path,
                           const QString& namespaceUri);
