#pragma once
// The stored filter document: root `filter` in the filter namespace, `mitabgaengern`, `verknuepfung` and up to
// four `bedingung` elements. The bindings are views on the nodes of a libxml2 document (see base/XmlDom.h).
#include "base/XmlDom.h"
#include "model/FilterTypes.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

// One fixed URI, shared by writer, reader and "filter.xsd".
inline constexpr const char* kFilterNamespace = "http://www.verko-schulverwaltung.de/Verkofilter";

class TXMLBedingung {
public:
    explicit TXMLBedingung(TXmlElement element) : FElement(std::move(element)) {}
    const TXmlElement& Element() const { return FElement; }

    QString Feldname() const { return FElement.Child(QStringLiteral("feldname")).Text(); }
    void SetFeldname(const QString& value) { Set(QStringLiteral("feldname"), value); }
    QString Feldtyp() const { return FElement.Child(QStringLiteral("feldtyp")).Text(); }
    void SetFeldtyp(const QString& value) { Set(QStringLiteral("feldtyp"), value); }
    QString Vergleich() const { return FElement.Child(QStringLiteral("vergleich")).Text(); }
    void SetVergleich(const QString& value) { Set(QStringLiteral("vergleich"), value); }
    QString Inhalt() const { return FElement.Child(QStringLiteral("inhalt")).Text(); }
    void SetInhalt(const QString& value) { Set(QStringLiteral("inhalt"), value); }
    QString Anzeigewert() const { return FElement.Child(QStringLiteral("anzeigewert")).Text(); }
    void SetAnzeigewert(const QString& value) { Set(QStringLiteral("anzeigewert"), value); }

private:
    void Set(const QString& name, const QString& value) {
        TXmlNodeList(FElement, TXmlNodeListKind::Children).Set(name, value);
    }
    TXmlElement FElement;
};

// The `bedingung` children of the root, in document order.
class TXMLBedingungList {
public:
    explicit TXMLBedingungList(TXmlElement owner) : FOwner(std::move(owner)) {}
    int Count() const { return FOwner.ChildCount(QStringLiteral("bedingung")); }
    TXMLBedingung Get(int index) const;
    TXMLBedingung Add() { return TXMLBedingung(FOwner.AppendChild(QStringLiteral("bedingung"))); }
    TXMLBedingung Insert(int index) { return TXMLBedingung(FOwner.InsertChild(QStringLiteral("bedingung"), index)); }

private:
    TXmlElement FOwner;
};

class TXMLFilter {
public:
    explicit TXMLFilter(TXmlElement root) : FRoot(std::move(root)) {}
    const TXmlElement& Element() const { return FRoot; }

    QString Version() const { return FRoot.Attribute(QStringLiteral("version")); }
    void SetVersion(const QString& value) { FRoot.SetAttribute(QStringLiteral("version"), value); }
    QString Verknuepfung() const { return FRoot.Child(QStringLiteral("verknuepfung")).Text(); }
    void SetVerknuepfung(const QString& value);
    // "true" or "1" (any letter case) read as true; written "true" or "false".
    bool Mitabgaengern() const;
    void SetMitabgaengern(bool value);
    TXMLBedingungList Bedingung() const { return TXMLBedingungList(FRoot); }

private:
    TXmlElement FRoot;
};

// The root of a loaded document; Exception "Die gespeicherten Daten enthalten keinen Verko-Berichtsfilter." when
// it is not `filter` in the filter namespace.
TXMLFilter Getfilter(const std::shared_ptr<TXmlDocument>& doc);
// A new document whose root is an empty `filter` in the filter namespace.
TXMLFilter Newfilter();

// The member names stored for the enumerations ("fftString", "opGleich"); matching ignores letter case, as the
// schema does. False when the text names no member.
QString FilterFeldTypName(TFilterFeldTyp value);
bool FilterFeldTypFromName(const QString& name, TFilterFeldTyp& value);
QString OperationName(TOperation value);
bool OperationFromName(const QString& name, TOperation& value);

// Column `filter.Text` holds the document's bytes read as Windows-1252 text; every byte survives the round trip.
QString FilterDocumentToText(const QByteArray& document);
QByteArray FilterTextToDocument(const QString& text);

// "filter.xsd" among the program's data.
QString FilterSchemaFile();
