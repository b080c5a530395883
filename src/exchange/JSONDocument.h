#pragma once
// TJSONDocument: a JSON text and the value tree parsed from it, over Qt's JSON classes. The text holds the bytes of
// an answer one character per byte (Windows-1252, whose table keeps every byte), so parsing turns it back into
// those bytes and reads them as UTF-8. An empty tree is an undefined value.
#include "base/Exception.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

class EJSONDocument : public Exception {
public:
    using Exception::Exception;
};

// A value of a kind that is neither simple, object nor array.
class EUnknownJsonValueDescendant : public EJSONDocument {
public:
    EUnknownJsonValueDescendant() : EJSONDocument(QStringLiteral("Unknown TJSONValue descendant")) {}
};

// The order of the pairs in the text, which Qt's objects do not keep (they sort their keys): for an object its
// keys in the text's order with the order of each value, for an array the order of each element.
struct TJsonOrder {
    QStringList keys;
    std::vector<TJsonOrder> children;
};

class TJSONDocument {
public:
    TJSONDocument() = default;
    virtual ~TJSONDocument() = default;

    const QString& JsonText() const { return FJsonText; }
    // Nothing for the same text; else the tree goes, the text is kept and, when it is not empty, parsed.
    void SetJsonText(const QString& value);
    const QJsonValue& RootValue() const { return FRootValue; }
    // The pairs' order in the parsed text; empty for a tree that was set (its objects then go in key order).
    const TJsonOrder& Order() const { return FOrder; }
    // Nothing for the same tree; else the tree is replaced, the text becomes its JSON text (when there is a tree)
    // and the change is told.
    void SetRootValue(const QJsonValue& value);

    // After the text or the tree changed.
    std::function<void()> OnChange;

    // A tree exists.
    bool IsActive() const { return !FRootValue.isUndefined(); }
    // The bytes of the tree's compact JSON text, 0 without a tree.
    qsizetype EstimatedByteSize() const;
    // Parses the text without its white space outside strings; true when a tree was built.
    bool ProcessJsonText();

    // The text without white space outside quoted strings; an escaped quote inside a string ends nothing.
    static QString StripNonJson(const QString& text);
    // The text without its first and last character.
    static QString UnQuote(const QString& text);
    // A number, a string, true, false or null.
    static bool IsSimpleJsonValue(const QJsonValue& value);
    // The value as compact JSON text (a string quoted and escaped); empty for an undefined value.
    static QString JsonTextOf(const QJsonValue& value);

protected:
    virtual void DoChange();

private:
    QJsonValue FRootValue{QJsonValue::Undefined};
    TJsonOrder FOrder;
    QString FJsonText;
};
