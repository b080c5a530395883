#pragma once
// The check that the database holds the stored function that numbers pupil ident numbers; the main window runs it
// after every database login.
#include "base/Exception.h"
#include "model/DirectConnection.h"

class IUserInteraction;

// The stored function is missing and could not be created.
class EVerkoDBFunctionNotExist : public Exception {
public:
    using Exception::Exception;
};

// True when the stored function `routineName` exists in the database of `params`; "GetUniqueIdentCount" is
// created when it is missing (EVerkoDBFunctionNotExist when that fails). Any other failure (the connect included)
// is shown as "Fehler beim Verbinden: " and its text, and the result is false. The check runs on a connection of
// its own, closed before it returns.
bool PruefeDBFunktion(const QString& routineName, const TSqlConnectionParams& params, IUserInteraction& ui);
// The same on the options' database login.
bool PruefeDBFunktion(const QString& routineName, IUserInteraction& ui);

// The statement that creates GetUniqueIdentCount (also what db/schema.sql holds).
QString GetUniqueIdentCountDDL();
