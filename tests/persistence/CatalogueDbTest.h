#pragma once
// Catalogue tests on the test server: the framework connected through the MySQL layer with every registered
// visitor of the program, the application data fresh, a user holding the write right, and the framework's SQL
// log kept so that a case can read which statements ran in which order.
#include "MySQLTestSupport.h"
#include "support/QStringPrinter.h"

#include "model/ApplicationData.h"
#include "model/BaseObject.h"
#include "model/RechteProvider.h"
#include "persistence/RegVisitors.h"

#include <gtest/gtest.h>

namespace verko::test {

class TSchreibrecht : public IRechteProvider {
public:
    bool HatRecht(int right) const override { return right == 3 && Granted; }
    bool Granted = true;
};

class CatalogueDbTest : public ::testing::Test {
protected:
    CatalogueDbTest() {
        FreeAppData();
        RegisterVisitors();
        SetRechteProvider(&FRechte);
    }
    ~CatalogueDbTest() override {
        FreeAppData();
        SetRechteProvider(nullptr);
    }

    const TestDatabase& Db() const { return FDb.Db(); }
    void Exec(const QString& sql) const { FDb.Db().Exec(sql); }
    QString Scalar(const QString& sql) const { return FDb.Db().Scalar(sql).toString(); }

    // The changing statements since the last call, each as its first words up to the table name
    // ("INSERT INTO konfession", "UPDATE konfession", "Delete from nachbarschulen"); the identifier generator's
    // own statements are left out.
    QStringList Writes() {
        QStringList writes;
        const QString marker = QStringLiteral("[Prepare] ");
        for (const QString& line : FLog.Of(lsSQL)) {
            const qsizetype at = line.indexOf(marker);
            if (at < 0)
                continue;
            const QStringList words = line.mid(at + marker.size()).simplified().split(' ');
            const int tableWord = words.value(0).compare(QStringLiteral("UPDATE"), Qt::CaseInsensitive) == 0 ? 1 : 2;
            if (words.value(tableWord).compare(QStringLiteral("next_oid"), Qt::CaseInsensitive) != 0)
                writes << words.mid(0, tableWord + 1).join(' ');
        }
        FLog.Lines.clear();
        return writes;
    }

    // The framework's SQL lines since the last ClearLog (statements, their parameters, transactions).
    QStringList SqlLog() const { return FLog.Of(lsSQL); }
    void ClearLog() { FLog.Lines.clear(); }
    // The framework's log lines of one kind since the last ClearLog.
    QStringList LogOf(TtiLogSeverity severity) const { return FLog.Of(severity); }

    // "state version/new version" of a domain object.
    static QString State(const TBaseObject& object) {
        return QStringLiteral("%1 %2/%3")
            .arg(ObjectStateAsString(object.ObjectState()))
            .arg(object.UpdateCount())
            .arg(object.NewUpdateCount());
    }

    TSchreibrecht FRechte;

private:
    MySQLTestDatabase FDb;
    CapturedOpfLog FLog;
};

} // namespace verko::test
