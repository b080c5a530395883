#pragma once
// The connections of one database of one persistence layer. A connection serves one group run at a time: Lock
// hands out an idle one that still answers (reconnecting one the server dropped) or connects a new one when all
// are busy, so a group run started inside another (a catalogue read on first use) gets a connection of its own.
// Idle connections are kept for the next run. A caller whose first command is one it can send again on a new
// connection (the visitor manager's transaction start) takes the connection unchecked and reconnects when that
// command fails, which saves the check's round trip on every run.
#include "opf/Database.h"

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

using TtiDatabaseFactory = std::function<std::unique_ptr<TtiDatabase>()>;

class TtiDatabasePool {
public:
    TtiDatabasePool(TtiDatabaseFactory factory, QString databaseName, QString userName, QString password);
    ~TtiDatabasePool();
    TtiDatabasePool(const TtiDatabasePool&) = delete;
    TtiDatabasePool& operator=(const TtiDatabasePool&) = delete;

    const QString& DatabaseName() const { return FDatabaseName; }
    const QString& UserName() const { return FUserName; }

    // Opens the first connection now, so that a failed login raises at once.
    void ConnectFirst();
    enum class TCheck { Ping, Unchecked };
    TtiDatabase& Lock(TCheck check = TCheck::Ping);
    // Gives the connection back; a transaction left open is rolled back.
    void UnLock(TtiDatabase& database);

    int Count() const { return int(FEntries.size()); }
    int BusyCount() const;

private:
    struct TEntry {
        std::unique_ptr<TtiDatabase> Database;
        bool Busy = false;
    };
    TEntry& AddConnected();

    TtiDatabaseFactory FFactory;
    QString FDatabaseName;
    QString FUserName;
    QString FPassword;
    std::vector<TEntry> FEntries;
};

// Holds one pooled connection for a scope.
class TtiDatabaseLock {
public:
    explicit TtiDatabaseLock(TtiDatabasePool& pool, TtiDatabasePool::TCheck check = TtiDatabasePool::TCheck::Ping)
        : FPool(pool), FDatabase(pool.Lock(check)) {}
    ~TtiDatabaseLock() { FPool.UnLock(FDatabase); }
    TtiDatabaseLock(const TtiDatabaseLock&) = delete;
    TtiDatabaseLock& operator=(const TtiDatabaseLock&) = delete;

    TtiDatabase& Database() const { return FDatabase; }

private:
    TtiDatabasePool& FPool;
    TtiDatabase& FDatabase;
};
