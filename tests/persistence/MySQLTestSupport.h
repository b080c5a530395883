#pragma once
// The framework connected to a fresh test database through the MySQL persistence layer, and a log route that
// keeps every framework log line for the test to read. The framework is left as at program start afterwards.
#include "opf/OPFManager.h"
#include "opf/OpfLog.h"
#include "persistence/DBVersionException.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "support/TestDatabase.h"

#include <QtCore/QStringList>

namespace verko::test {

// Every framework log line while it lives, as "<severity number>|<text>"; the default route afterwards.
class CapturedOpfLog {
public:
    CapturedOpfLog() {
        TtiLogRoute route;
        route.Enabled = [](TtiLogSeverity) { return true; };
        route.Write = [this](TtiLogSeverity severity, const QString& message) {
            Lines << QStringLiteral("%1|%2").arg(int(severity)).arg(message);
        };
        SetLogRoute(std::move(route));
    }
    ~CapturedOpfLog() { SetLogRoute(DefaultLogRoute()); }
    CapturedOpfLog(const CapturedOpfLog&) = delete;
    CapturedOpfLog& operator=(const CapturedOpfLog&) = delete;

    // The lines of one severity, texts only.
    QStringList Of(TtiLogSeverity severity) const {
        QStringList texts;
        const QString prefix = QStringLiteral("%1|").arg(int(severity));
        for (const QString& line : Lines)
            if (line.startsWith(prefix))
                texts << line.mid(prefix.size());
        return texts;
    }
    QStringList Lines;
};

// "host:port:schema" of a test database plus further fields.
inline QString MySQLDatabaseName(const TestDatabase& db, const QString& more = QString()) {
    return QStringLiteral("%1:%2:%3").arg(db.Server().host).arg(db.Server().port).arg(db.Name()) + more;
}

class MySQLTestDatabase {
public:
    MySQLTestDatabase() {
        TtiOPFManager& manager = TtiOPFManager::Get();
        manager.Reset();
        TtiPersistenceLayerDevartMySQL::Register();
        manager.PersistenceLayers().SetDefaultLayerName(cMySQLPersistenceLayerName);
        // The schema's own version, and the program version its infoprogramm row holds: nothing is recorded.
        manager.ConnectDatabase(DatabaseName(), FDb.Server().user, FDb.Server().password);
    }
    ~MySQLTestDatabase() {
        TtiOPFManager::Get().Reset();
        TtiPersistenceLayerDevartMySQL::Unregister();
        ConnectErrorCode = 0;
    }
    MySQLTestDatabase(const MySQLTestDatabase&) = delete;
    MySQLTestDatabase& operator=(const MySQLTestDatabase&) = delete;

    QString DatabaseName() const { return MySQLDatabaseName(FDb, QStringLiteral(":2:12:0:0:0")); }
    const TestDatabase& Db() const { return FDb; }

private:
    TestDatabase FDb;
};

} // namespace verko::test
