#pragma once
// Helpers of the tests of the direct-SQL routines (audit log, settings table, school-year deletion): rows read
// back through the raw connection, and the sessions that the routines' own connections hold.
#include "support/TestDatabase.h"

#include <QtCore/QStringList>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

namespace verko::test {

// The rows of a select, each as its columns joined by "|" (NULL as "NULL").
inline QStringList Rows(const TestDatabase& db, const QString& sql) {
    QSqlQuery query(db.Raw());
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    QStringList rows;
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// Ends every session on the database but the raw one, as a server does with connections idle for too long.
inline void KillOtherSessions(const TestDatabase& db) {
    QSqlQuery query(db.Raw());
    query.prepare(
        QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = ? AND ID <> CONNECTION_ID()"));
    query.addBindValue(db.Name());
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    ASSERT_FALSE(ids.isEmpty()) << "no session to end";
    for (const QString& id : ids)
        db.Exec(QStringLiteral("KILL ") + id);
}

} // namespace verko::test
