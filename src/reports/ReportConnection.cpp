/*
 * Keeps one database session and reports its changes: Connect closes an open session, calls the
 * handler, and only then asks the source for the login.
 */
#include "reports/ReportConnection.h"

TReportConnection::TReportConnection(TDirectConnectionSource source) : FSource(std::move(source)) {}

void TReportConnection::Connect() {
    Disconnect();
    if (FBeforeConnect)
        FBeforeConnect();
    FConnection.Open(FSource());
}

void TReportConnection::Disconnect() {
    if (!FConnection.IsOpen())
        return;
    FConnection.Close();
    if (FAfterDisconnect)
        FAfterDisconnect();
}

void TReportConnection::EnsureConnected() {
    if (!Connected())
        Connect();
}
