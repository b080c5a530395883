/*
 * Keeps opened connections and lends each to one borrower at a time. Lock takes the first idle
 * entry or adds one through AddConnected, and UnLock marks it idle again without closing it. The
 * pool grows on demand and does not shrink before its destruction.
 */
#include "opf/DatabasePool.h"

#include "base/Exception.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"

#include <algorithm>

TtiDatabasePool::TtiDatabasePool(TtiDatabaseFactory factory, QString databaseName, QString userName, QString password)
    : FFactory(std::move(factory)), FDatabaseName(std::move(databaseName)), FUserName(std::move(userName)),
      FPassword(std::move(password)) {}

TtiDatabasePool::~TtiDatabasePool() = default;

int TtiDatabasePool::BusyCount() const {
    return int(std::count_if(FEntries.begin(), FEntries.end(), [](const TEntry& e) { return e.Busy; }));
}

// The entry is stored only after Connect succeeds, so a failed login leaves the pool unchanged.
// The returned reference holds until the vector next grows; the database itself lies on the heap
// and stays put.
TtiDatabasePool::TEntry& TtiDatabasePool::AddConnected() {
    std::unique_ptr<TtiDatabase> database = FFactory();
    database->Connect(FDatabaseName, FUserName, FPassword);
    if (tiLogEnabled(lsConnectionPool))
        tiLog(lsConnectionPool,
              QStringLiteral("Connection %1 added to the pool of %2").arg(FEntries.size() + 1).arg(FDatabaseName));
    FEntries.push_back({std::move(database), false});
    return FEntries.back();
}

void TtiDatabasePool::ConnectFirst() {
    if (FEntries.empty())
        AddConnected();
}

TtiDatabase& TtiDatabasePool::Lock(TCheck check) {
    for (TEntry& entry : FEntries) {
        if (entry.Busy)
            continue;
        if (check == TCheck::Ping && !entry.Database->Ping()) {
            tiLog(lsConnectionPool, QStringLiteral("Pooled connection to %1 dropped, reconnecting").arg(FDatabaseName));
            entry.Database->Reconnect();
        }
        // Set only after a reconnect has succeeded; if that throws, the entry stays idle for a
        // later try.
        entry.Busy = true;
        return *entry.Database;
    }
    TEntry& entry = AddConnected();
    entry.Busy = true;
    return *entry.Database;
}

void TtiDatabasePool::UnLock(TtiDatabase& database) {
    for (TEntry& entry : FEntries) {
        if (entry.Database.get() != &database)
            continue;
        if (database.InTransaction()) {
            try {
                database.RollBack();
            } catch (const std::exception& e) {
                // Logged instead of raised, because TtiDatabaseLock calls this from its
                // destructor; the entry becomes idle either way.
                tiLog(lsError, ExceptionText(e));
            }
        }
        entry.Busy = false;
        return;
    }
}
