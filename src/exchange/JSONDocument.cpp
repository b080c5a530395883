/*
 * Keeps a JSON text and the tree parsed from it in step. A new text is stripped of white space,
 * turned into bytes and parsed by Qt; TOrderScanner then walks the same bytes a second time to
 * note the key order that Qt's objects lose. A new tree goes the other way: it is written out as
 * text, and the noted order is dropped. ProcessJsonText and SetRootValue end in DoChange, so a
 * listener sees text, tree and order already matching.
 */
#include "exchange/JSONDocument.h"

#include "base/CodePage.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <cstring>

namespace {

// strchr also finds the terminating zero of the set, so without the first test the '\0' that Peek
// gives at the end of the text would count as a member.
bool OneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Reads the structure of JSON text that Qt's parser accepted: the keys of every object in their order.
class TOrderScanner {
public:
    explicit TOrderScanner(const QByteArray& text) : FText(text) {}

    // Reads one value by recursion and leaves FPos just behind it. {"b":1,"a":[2,3]} gives the
    // keys b, a and two children: an empty order for 1 and one with two empty children for the
    // array. Syntax is not checked, since Qt has accepted the bytes before.
    TJsonOrder Value() {
        TJsonOrder order;
        SkipSpace();
        if (Peek() == '{') {
            ++FPos;
            // The length test ends the loop when the text runs out, where Peek gives '\0' and
            // would not match the brace.
            while (SkipSpace(), FPos < FText.size() && Peek() != '}') {
                order.keys << Key();
                SkipSpace();
                ++FPos; // ':'
                order.children.push_back(Value());
                SkipSpace();
                if (Peek() == ',')
                    ++FPos;
            }
            ++FPos;
        } else if (Peek() == '[') {
            ++FPos;
            while (SkipSpace(), FPos < FText.size() && Peek() != ']') {
                order.children.push_back(Value());
                SkipSpace();
                if (Peek() == ',')
                    ++FPos;
            }
            ++FPos;
        } else if (Peek() == '"') {
            StringToken();
        } else {
            // A number, true, false or null runs up to the next delimiter and leaves the order
            // empty.
            while (FPos < FText.size() && !OneOf(Peek(), ",]} \t\r\n"))
                ++FPos;
        }
        return order;
    }

private:
    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }
    void SkipSpace() {
        while (FPos < FText.size() && OneOf(FText[FPos], " \t\r\n"))
            ++FPos;
    }
    QByteArray StringToken() {
        const qsizetype begin = FPos++;
        bool escaped = false;
        // The flag covers one character, so in "a\\" the second backslash is used up as escaped
        // and the quote after it ends the string.
        while (FPos < FText.size()) {
            const char c = FText[FPos++];
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                break;
        }
        return FText.mid(begin, FPos - begin);
    }
    // The key as Qt's object holds it, its escapes decoded.
    QString Key() {
        const QJsonDocument key = QJsonDocument::fromJson('[' + StringToken() + ']');
        return key.array().first().toString();
    }

    // A reference: the scanned bytes must outlive the scanner.
    const QByteArray& FText;
    qsizetype FPos = 0;
};

} // namespace

void TJSONDocument::SetJsonText(const QString& value) {
    if (value == FJsonText)
        return;
    FRootValue = QJsonValue(QJsonValue::Undefined);
    FOrder = TJsonOrder();
    FJsonText = value;
    if (!FJsonText.isEmpty())
        ProcessJsonText();
}

void TJSONDocument::SetRootValue(const QJsonValue& value) {
    if (value == FRootValue)
        return;
    FRootValue = value;
    // The old order describes the old text and would not fit the new tree's keys.
    FOrder = TJsonOrder();
    if (IsActive())
        FJsonText = JsonTextOf(FRootValue);
    DoChange();
}

// Serialises the tree anew on each call. Characters count by their UTF-8 bytes: the string ä gives
// 4, two quotes and two bytes.
qsizetype TJSONDocument::EstimatedByteSize() const {
    return IsActive() ? JsonTextOf(FRootValue).toUtf8().size() : 0;
}

bool TJSONDocument::ProcessJsonText() {
    FRootValue = QJsonValue(QJsonValue::Undefined);
    FOrder = TJsonOrder();
    const QByteArray bytes = ToCp1252(StripNonJson(FJsonText));
    // Qt's parser takes objects and arrays only: a single value of any kind is read as the one element of an array.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + bytes + ']', &error);
    // The size test refuses what is valid only inside the added brackets: an empty text gives no
    // element and "1,2" gives two, and both leave the tree undefined.
    if (error.error == QJsonParseError::NoError && document.isArray() && document.array().size() == 1) {
        FRootValue = document.array().first();
        FOrder = TOrderScanner(bytes).Value();
    }
    // Told after a failed parse too; the listener then finds IsActive() false.
    DoChange();
    return IsActive();
}

QString TJSONDocument::StripNonJson(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool imString = false;
    bool escaped = false;
    for (const QChar c : text) {
        if (imString) {
            result += c;
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                imString = false;
            continue;
        }
        if (c == u'"')
            imString = true;
        else if (c.isSpace())
            continue;
        result += c;
    }
    return result;
}

// A text of fewer than two characters has no pair to remove and gives an empty one.
QString TJSONDocument::UnQuote(const QString& text) {
    return text.size() < 2 ? QString() : text.mid(1, text.size() - 2);
}

bool TJSONDocument::IsSimpleJsonValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Bool:
    case QJsonValue::Double:
    case QJsonValue::String:
        return true;
    default:
        return false;
    }
}

QString TJSONDocument::JsonTextOf(const QJsonValue& value) {
    if (value.isUndefined())
        return QString();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // The array lends the value its brackets, which are cut off again: true is written as [true]
    // and comes back as true.
    const QString array = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}

void TJSONDocument::DoChange() {
    // Calling an empty std::function would throw, so a document without a listener is tested for
    // here.
    if (OnChange)
        OnChange();
}
