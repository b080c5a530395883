#pragma once
// The connections of one database of one persistence layer. A connection serves one group run at a time: Lock
// hands out an idle one that still answers (reconnecting one the server dropped) or connects a new one when all
// are busy, so a group run started inside another (a catalogue read on first use) gets a connection of its own.
// Idle connections are kept for the next run.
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
    TtiDatabase& Lock();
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
    explicit TtiDatabaseLock(TtiDatabasePool& pool) : FPool(pool), FDatabase(pool.Lock()) {}
    ~TtiDatabaseLock() { FPool.UnLock(FDatabase); }
    TtiDatabaseLock(const TtiDatabaseLock&) = delete;
    TtiDatabaseLock& operator=(const TtiDatabaseLock&) = delete;

    TtiDatabase& Database() const { return FDatabase; }

private:
    TtiDatabasePool& FPool;
    TtiDatabase& FDatabase;
};
