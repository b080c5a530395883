#pragma once
// The report data module's own database session (MyConnection): never taken from the persistence framework's
// pool, because the report view's temporary tables live on it and report templates read them by name. Each
// connect takes the login of the options as it stands then (user, password, server, port, database) and opens a
// new server session, on which no temporary table exists; the module learns of every connect and disconnect.
#include "db/SqlConnection.h"
#include "model/DirectConnection.h"

#include <functional>

class TReportConnection {
public:
    explicit TReportConnection(TDirectConnectionSource source = CurrentDirectConnectionParams);
    TReportConnection(const TReportConnection&) = delete;
    TReportConnection& operator=(const TReportConnection&) = delete;

    // Where the login comes from (tests and tools hand in another database).
    void SetSource(TDirectConnectionSource source) { FSource = std::move(source); }
    // Called before each connect and after each disconnect.
    void SetBeforeConnect(std::function<void()> handler) { FBeforeConnect = std::move(handler); }
    void SetAfterDisconnect(std::function<void()> handler) { FAfterDisconnect = std::move(handler); }

    // A new session; ESqlError when it cannot be opened. An open session is closed first.
    void Connect();
    // Ends the session (its temporary tables with it); nothing happens while closed.
    void Disconnect();
    bool Connected() const { return FConnection.IsOpen(); }
    // Connects when closed: the implicit connect of the module's queries and of the filter table.
    void EnsureConnected();

    TSqlConnection& Connection() { return FConnection; }

private:
    TDirectConnectionSource FSource;
    std::function<void()> FBeforeConnect;
    std::function<void()> FAfterDisconnect;
    TSqlConnection FConnection;
};
