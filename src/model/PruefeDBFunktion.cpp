/*
 * Looks a stored function up in INFORMATION_SCHEMA and, for GetUniqueIdentCount alone, creates it
 * when the lookup finds no row. The overload without parameters passes in the current direct
 * connection's login. A connection that is not open after Open, without an exception, gives false
 * and no message.
 */
#include "model/PruefeDBFunktion.h"

#include "base/UserInteraction.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"

// INSERT IGNORE starts a year's counter at 0 and relies on a unique key on jahr to leave an
// existing row alone. FOR UPDATE locks the row, so two callers cannot draw the same number. A
// year's first call reads 0, stores 1 and returns 1; the next returns 2.
QString GetUniqueIdentCountDDL() {
    return QStringLiteral(
        R"(CREATE DEFINER = CURRENT_USER FUNCTION GetUniqueIdentCount (Ajahr CHAR(2)) RETURNS CHAR(5) DETERMINISTIC
BEGIN
  DECLARE mySeq INT;
  INSERT IGNORE into ident (jahr, Sequenz) VALUES (AJahr,0);
  SELECT Sequenz INTO mySeq From ident WHERE Jahr=AJahr LIMIT 1 FOR UPDATE;
  SET mySeq=mySeq + 1;
  UPDATE ident SET Sequenz=mySeq WHERE Jahr=AJahr;
  RETURN mySeq;
END)");
}

bool PruefeDBFunktion(const QString& routineName, const TSqlConnectionParams& params, IUserInteraction& ui) {
    try {
        TSqlConnection connection;
        connection.Open(params);
        if (!connection.IsOpen())
            return false;
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("SELECT ROUTINE_NAME FROM INFORMATION_SCHEMA.ROUTINES WHERE "
                                    "ROUTINE_TYPE=\"FUNCTION\" AND ROUTINE_SCHEMA=:dbname \r\nAND ROUTINE_NAME = "
                                    ":routinename;"));
        query.SetParamAsString(QStringLiteral("dbname"), params.Database);
        query.SetParamAsString(QStringLiteral("routinename"), routineName);
        query.Open();
        if (!query.Eof())
            return true;
        if (routineName != QLatin1String("GetUniqueIdentCount"))
            return false;
        try {
            TSqlQuery create(connection);
            create.SetSQL(GetUniqueIdentCountDDL());
            create.ExecSQL();
        } catch (const ESqlError&) {
            throw EVerkoDBFunctionNotExist(
                QStringLiteral("Die Funktion \"%1\" wurde in der Datenbank nicht gefunden und konnte nicht neu "
                               "angelegt werden.\r\n")
                    .arg(routineName));
        }
        return true;
    } catch (const EVerkoDBFunctionNotExist&) {
        throw;
    } catch (const Exception& e) {
        ui.Inform(QString(), QStringLiteral("Fehler beim Verbinden: ") + e.Message());
        return false;
    }
}

bool PruefeDBFunktion(const QString& routineName, IUserInteraction& ui) {
    return PruefeDBFunktion(routineName, CurrentDirectConnectionParams(), ui);
}
