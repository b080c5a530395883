#pragma once
// The framework's picture of a database's structure: the tables (read by key: names only) and, read on demand,
// the columns of one table. A persistence layer fills it (TtiDatabaseMySQL::ReadMetaDataTables, ...).
#include "opf/ObjectList.h"

#include <QtCore/QString>

// The framework's kinds of a column or query field.
enum TtiQueryFieldKind {
    qfkString,
    qfkInteger,
    qfkFloat,
    qfkDateTime,
    qfkLogical,
    qfkBinary,
    qfkLongString,
};

class TtiDBMetaDataField : public TtiObject {
    Q_OBJECT

public:
    Q_INVOKABLE TtiDBMetaDataField() = default;
    QString Name;
    TtiQueryFieldKind Kind = qfkString;
    int Width = 0; // characters of a string column
    QString Caption() const override { return Name; }
};

class TtiDBMetaDataTable : public TtiObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TtiDBMetaDataTable() = default;
    QString Name;
    TtiDBMetaDataField* Items(int index) const { return static_cast<TtiDBMetaDataField*>(TtiObjectList::Items(index)); }
    TtiDBMetaDataField* AddField(const QString& name, TtiQueryFieldKind kind = qfkString, int width = 0) {
        auto field = std::make_unique<TtiDBMetaDataField>();
        field->Name = name;
        field->Kind = kind;
        field->Width = width;
        return static_cast<TtiDBMetaDataField*>(Add(std::move(field)));
    }
    QString Caption() const override { return Name; }
};

class TtiDBMetaData : public TtiObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TtiDBMetaData() = default;
    TtiDBMetaDataTable* Items(int index) const { return static_cast<TtiDBMetaDataTable*>(TtiObjectList::Items(index)); }
    // A new table entry by name, not read yet (posPK).
    TtiDBMetaDataTable* AddTable(const QString& name) {
        auto table = std::make_unique<TtiDBMetaDataTable>();
        table->Name = name;
        table->SetObjectState(posPK);
        return static_cast<TtiDBMetaDataTable*>(Add(std::move(table)));
    }
};
