#pragma once
// The sessions of the direct SQL routines (settings stores, audit log, stored-routine check, bulk changes): each
// opens a connection of its own on the database the options name, outside the persistence framework's pool.
// Classes that need one take a TDirectConnectionSource, so that tests and tools can hand them another database.
#include "db/SqlConnection.h"

#include <functional>
#include <memory>

class TOptions;

// Server, port, database, user and the clear-text password of the options' database login.
TSqlConnectionParams DirectConnectionParams(const TOptions& options);

// The login of the process-wide options as it stands at the time of the call (the login dialog may change it).
TSqlConnectionParams CurrentDirectConnectionParams();

// Asked each time a connection is made.
using TDirectConnectionSource = std::function<TSqlConnectionParams()>;

// A new open connection; ESqlError when it cannot be opened.
std::unique_ptr<TSqlConnection> OpenDirectConnection(const TSqlConnectionParams& params);
