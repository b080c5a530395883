#pragma once
// TStringList: the Windows world's string list, for the places that store or compare lists as it does.
// - CommaText / DelimitedText join the items with the delimiter; an item holding the delimiter or the quote
//   character (and, unless StrictDelimiter, a blank or control character up to #32) is quoted with inner quotes
//   doubled. A list of one empty item is written as two quotes, an empty list as "".
// - Reading splits at the delimiter outside quotes; unless StrictDelimiter, blanks and control characters outside
//   quotes separate items too and are dropped around them.
// - Names/Values read "name=value" items; names compare as IndexOf does.
// - Sort and IndexOf compare as AnsiCompareText (German collation without case), or AnsiCompareStr when
//   CaseSensitive is set; so "10" sorts before "5".
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class TStringList {
public:
    TStringList() = default;
    explicit TStringList(const QStringList& items);

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.isEmpty(); }
    const QString& operator[](int index) const { return FItems.at(index); }
    const QString& Get(int index) const { return FItems.at(index); }
    void Put(int index, const QString& text) { FItems[index] = text; }
    const QStringList& Items() const { return FItems; }

    int Add(const QString& text);
    // An object travels with its item (Sort, Delete); callers keep enumeration values or identifiers here.
    int AddObject(const QString& text, const QVariant& object);
    void Insert(int index, const QString& text);
    void Delete(int index);
    void Clear();
    QVariant Objects(int index) const { return FObjects.at(index); }
    void SetObjects(int index, const QVariant& object) { FObjects[index] = object; }

    int IndexOf(const QString& text) const; // -1 when absent
    int IndexOfName(const QString& name) const;
    void Sort();

    QString CommaText() const; // the delimiter "," and the quote '"'; StrictDelimiter applies
    void SetCommaText(const QString& text);
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    // Each item followed by CR LF, as the Windows world stores memo texts; reading splits at CR LF, CR or LF.
    QString Text() const;
    void SetText(const QString& text);

    // The part before the first separator ("" when there is none), and the part after it.
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    QString Values(const QString& name) const;
    // An empty value removes the item; an absent name adds "name=value" at the end.
    void SetValues(const QString& name, const QString& value);

    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar c) { FDelimiter = c; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar c) { FQuoteChar = c; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool strict) { FStrictDelimiter = strict; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool sensitive) { FCaseSensitive = sensitive; }
    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar c) { FNameValueSeparator = c; }

    // The same rules for a plain QStringList.
    static QString JoinDelimited(const QStringList& items, QChar delimiter, QChar quote = '"', bool strict = false);
    static QStringList SplitDelimited(const QString& text, QChar delimiter, QChar quote = '"', bool strict = false);
    static QString JoinCommaText(const QStringList& items) { return JoinDelimited(items, ','); }
    static QStringList SplitCommaText(const QString& text) { return SplitDelimited(text, ','); }
    // Sorts in AnsiCompareText order (stable, so items that compare equal keep their order).
    static void SortText(QStringList& items);

private:
    void SetItems(const QStringList& items);
    int Compare(const QString& a, const QString& b) const;

    QStringList FItems;
    QList<QVariant> FObjects;
    QChar FDelimiter = ',';
    QChar FQuoteChar = '"';
    QChar FNameValueSeparator = '=';
    bool FStrictDelimiter = false;
    bool FCaseSensitive = false;
};
