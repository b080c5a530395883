/*
 * Keeps strings and their attached objects in two parallel lists, where an index means the same
 * entry in both. Each change of length therefore has to touch both lists. The delimited and
 * line-break formats are read by static or local parsing into a plain list, which SetItems then
 * takes over, while searching and sorting go through Compare and so follow FCaseSensitive.
 */
#include "base/StringList.h"

#include "base/TextCase.h"

#include <algorithm>
#include <numeric>

namespace {

// Character 0 is not a blank, so it neither separates items nor causes quoting.
bool IsBlank(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Doubling the inner quotes lets SplitDelimited tell them from the closing one: a"b becomes
// "a""b".
QString Quoted(const QString& text, QChar quote) {
    QString doubled = text;
    doubled.replace(quote, QString(2, quote));
    return quote + doubled + quote;
}

} // namespace

TStringList::TStringList(const QStringList& items) : FItems(items), FObjects(items.size()) {}

int TStringList::Add(const QString& text) {
    return AddObject(text, QVariant());
}

int TStringList::AddObject(const QString& text, const QVariant& object) {
    FItems.append(text);
    FObjects.append(object);
    return Count() - 1;
}

// The index may run from 0 to Count(), the latter appending.
void TStringList::Insert(int index, const QString& text) {
    FItems.insert(index, text);
    FObjects.insert(index, QVariant());
}

void TStringList::Delete(int index) {
    FItems.removeAt(index);
    FObjects.removeAt(index);
}

void TStringList::Clear() {
    FItems.clear();
    FObjects.clear();
}

int TStringList::Compare(const QString& a, const QString& b) const {
    return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

int TStringList::IndexOf(const QString& text) const {
    for (int i = 0; i < Count(); ++i)
        if (Compare(FItems[i], text) == 0)
            return i;
    return -1;
}

// Finds the first match only. Items without a separator are passed over, while "=x" has the empty
// name.
int TStringList::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        const qsizetype p = FItems[i].indexOf(FNameValueSeparator);
        if (p >= 0 && Compare(FItems[i].left(p), name) == 0)
            return i;
    }
    return -1;
}

// Sorts positions rather than strings, so that both lists can be rebuilt in the same order: for
// "b", "a" the order becomes 1, 0. Items that compare equal keep their order, and with it their
// objects.
void TStringList::Sort() {
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return Compare(FItems[a], FItems[b]) < 0; });
    QStringList items;
    QList<QVariant> objects;
    for (const int i : order) {
        items.append(FItems[i]);
        objects.append(FObjects[i]);
    }
    FItems = std::move(items);
    FObjects = std::move(objects);
}

QString TStringList::CommaText() const {
    return JoinDelimited(FItems, ',', '"', FStrictDelimiter);
}

// Replacing the items drops all earlier objects; each new item starts with an invalid QVariant.
void TStringList::SetItems(const QStringList& items) {
    FItems = items;
    FObjects = QList<QVariant>(items.size());
}

void TStringList::SetCommaText(const QString& text) {
    SetItems(SplitDelimited(text, ',', '"', FStrictDelimiter));
}

QString TStringList::DelimitedText() const {
    return JoinDelimited(FItems, FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStringList::SetDelimitedText(const QString& text) {
    SetItems(SplitDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter));
}

QString TStringList::Text() const {
    QString result;
    for (const QString& item : FItems)
        result += item + QStringLiteral("\r\n");
    return result;
}

// A line break ends an item rather than starting one, so "a\r\n" gives one item and "a\n\nb" gives
// three, the middle one empty. This lets the output of Text() be read back without an extra item
// at the end.
void TStringList::SetText(const QString& text) {
    QStringList items;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            items.append(text.mid(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size())
        items.append(text.mid(start));
    SetItems(items);
}

QString TStringList::Names(int index) const {
    const QString& item = FItems.at(index);
    const qsizetype p = item.indexOf(FNameValueSeparator);
    return p >= 0 ? item.left(p) : QString();
}

QString TStringList::ValueFromIndex(int index) const {
    const QString& item = FItems.at(index);
    const qsizetype p = item.indexOf(FNameValueSeparator);
    return p >= 0 ? item.mid(p + 1) : QString();
}

QString TStringList::Values(const QString& name) const {
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

// Replacing a value keeps the item's position and object. Only the first item of that name is
// changed or removed, so a later duplicate becomes visible to Values after a removal.
void TStringList::SetValues(const QString& name, const QString& value) {
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    const QString item = name + FNameValueSeparator + value;
    if (i >= 0)
        FItems[i] = item;
    else
        Add(item);
}

// A single empty item needs its quotes, as it would otherwise look like an empty list. In longer
// lists the delimiters show the empty items: "a" and "" give a, with the comma at the end.
QString TStringList::JoinDelimited(const QStringList& items, QChar delimiter, QChar quote, bool strict) {
    if (items.size() == 1 && items.first().isEmpty())
        return QString(2, quote);
    QString result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        const bool quoteIt = std::any_of(
            item.begin(), item.end(), [&](QChar c) { return c == delimiter || c == quote || (!strict && IsBlank(c)); });
        if (i > 0)
            result += delimiter;
        result += quoteIt ? Quoted(item, quote) : item;
    }
    return result;
}

// Each pass reads one item, quoted or plain, then takes at most one delimiter. Without strict, a
// b,"c d" gives a, b and c d. Two delimiters in a row give an empty item, because the plain branch
// then stops where it started.
QStringList TStringList::SplitDelimited(const QString& text, QChar delimiter, QChar quote, bool strict) {
    QStringList result;
    const qsizetype n = text.size();
    qsizetype p = 0;
    const auto skipBlanks = [&] {
        if (!strict)
            while (p < n && IsBlank(text[p]))
                ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        // A quote counts only at the start of an item; further in, the plain branch takes it as an
        // ordinary character.
        if (text[p] == quote) {
            // Doubled quotes stand for one; an unclosed quote takes the rest of the text.
            ++p;
            while (p < n) {
                if (text[p] == quote) {
                    if (p + 1 < n && text[p + 1] == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && text[p] != delimiter && (strict || !IsBlank(text[p])))
                ++p;
            item = text.mid(start, p - start);
        }
        result.append(item);
        // No delimiter is required here: text right after a closing quote becomes the next item,
        // so "a"b gives a and b.
        skipBlanks();
        // The loop ends with the text and would miss the item after a final delimiter, so it is
        // added here.
        if (p < n && text[p] == delimiter) {
            // A delimiter at the very end stands for one more, empty item.
            if (p + 1 == n)
                result.append(QString());
            ++p;
            skipBlanks();
        }
    }
    return result;
}

// Being static, this ignores any list's CaseSensitive setting.
void TStringList::SortText(QStringList& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
}
