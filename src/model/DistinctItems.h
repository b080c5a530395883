#pragma once
// TDistinctItems: the distinct values of a table column that contain a typed text, for type-ahead suggestions.
// Each search opens a connection of its own and closes it again; a failure is shown to the user and never raised.
// The object is a domain object only for its properties; it is never saved.
#include "model/BaseObject.h"
#include "model/DirectConnection.h"

#include <QtCore/QStringList>
#include <vector>

class IUserInteraction;

// One suggestion of the list-view search: the value and the person's name beside it.
struct TDistinctItem {
    QString Wert;
    QString Name;
};

class TDistinctItems : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Table READ Table WRITE SetTable)
    Q_PROPERTY(QString Fieldname READ Fieldname WRITE SetFieldname)
    Q_PROPERTY(QString Suchstring READ Suchstring WRITE SetSuchstring)
    Q_PROPERTY(bool FromCache READ FromCache WRITE SetFromCache)

public:
    Q_INVOKABLE TDistinctItems();
    ~TDistinctItems() override;

    // A different value clears FromCache.
    QString Table() const { return FTable; }
    void SetTable(const QString& value);
    QString Fieldname() const { return FFieldname; }
    void SetFieldname(const QString& value);
    QString Suchstring() const { return FSuchstring; }
    void SetSuchstring(const QString& value);
    bool FromCache() const { return FFromCache; }
    void SetFromCache(bool value) { FFromCache = value; }

    // The plain values of the last search.
    const QStringList& Items() const { return FItems; }

    // The values that contain the text, each with the match highlighted; the number of values. A text shorter
    // than the options' minimum clears the search text and empties the target.
    int FindItems(const QString& suchstring, QStringList& ziel, IUserInteraction& ui);
    // One suggestion per value with the person's name; the number of values.
    int FindItems(const QString& suchstring, std::vector<TDistinctItem>& ziel, IUserInteraction& ui);

    // Where the searches connect; by default the options' login at the time of the search.
    void SetConnectionSource(TDirectConnectionSource source) { FSource = std::move(source); }

    // "<before><font color="#ff0000"><text></font><after>" around the first exact occurrence of the text.
    static QString Hervorheben(const QString& wert, const QString& suchstring);

private:
    bool ZuKurz(const QString& suchstring);
    bool AusCache(const QString& suchstring) const;
    // Runs the statement; false (after telling the user) on a failure, with what was added kept.
    bool Suchen(const QString& sql, bool mitNamen, IUserInteraction& ui);

    QString FTable;
    QString FFieldname;
    QString FSuchstring;
    bool FFromCache = false;
    QStringList FItems;
    QStringList FItemsHervorgehoben;
    QStringList FNamen;
    TDirectConnectionSource FSource;
};

// The process's instance, created on first use.
TDistinctItems& DistinctItems();
