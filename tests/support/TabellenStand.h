#pragma once
// The content of every table of a test database as "table:checksum", so that a case can show that a failed run
// left every row as it was. The identifier generator's table is left out: its blocks are handed out in
// transactions of their own and stay handed out after a rollback.
#include "support/TestDatabase.h"

#include <QtCore/QStringList>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace verko::test {

// `ausser`: further tables a case expects to change (an audit log, catalogue entries stored at once).
inline QStringList TabellenStand(const TestDatabase& db, const QStringList& ausser = {}) {
    QSqlQuery tabellen(db.Raw());
    EXPECT_TRUE(tabellen.exec(QStringLiteral("SHOW TABLES"))) << tabellen.lastError().text().toStdString();
    QStringList namen;
    while (tabellen.next())
        if (tabellen.value(0).toString().compare(QLatin1String("next_oid"), Qt::CaseInsensitive) != 0 &&
            !ausser.contains(tabellen.value(0).toString(), Qt::CaseInsensitive))
            namen << tabellen.value(0).toString();
    QStringList stand;
    for (const QString& name : namen) {
        QSqlQuery summe(db.Raw());
        EXPECT_TRUE(summe.exec(QStringLiteral("CHECKSUM TABLE `%1`").arg(name))) << name.toStdString();
        stand << name + QLatin1Char(':') + (summe.next() ? summe.value(1).toString() : QStringLiteral("?"));
    }
    return stand;
}

} // namespace verko::test
