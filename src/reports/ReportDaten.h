#pragma once
// The rows a list report prints: the operations of a data query that the list report uses, so that it runs on a
// TSqlQuery (the report view, the course enrolments) and, in tests, on rows without a server.
#include <QtCore/QString>
#include <QtCore/QVariant>

class TSqlQuery;

class IReportDaten {
public:
    virtual ~IReportDaten() = default;
    virtual bool Active() const = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual int FieldIndex(const QString& name) const = 0; // case-insensitive; -1 when missing
    // The value of a field of the current row (null at the end); the data layer's error for an unknown field.
    virtual QVariant FieldValue(const QString& name) const = 0;
    // The field's value as the report view prints it (ViewValueText).
    virtual QString FieldText(const QString& name) const = 0;
};

// A TSqlQuery as report rows (not owned).
class TSqlReportDaten : public IReportDaten {
public:
    explicit TSqlReportDaten(TSqlQuery& query) : FQuery(query) {}
    bool Active() const override;
    void Open() override;
    void Close() override;
    void First() override;
    void Next() override;
    bool Eof() const override;
    int FieldIndex(const QString& name) const override;
    QVariant FieldValue(const QString& name) const override;
    QString FieldText(const QString& name) const override;

private:
    TSqlQuery& FQuery;
};
