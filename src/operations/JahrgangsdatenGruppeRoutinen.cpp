/*
 * Brings the year level of all yearly records of one group to the group's value, or to NULL, with
 * a single statement on its own connection. Failures to connect and to execute end in the same
 * message and false.
 */
#include "operations/JahrgangsdatenGruppeRoutinen.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/Gruppe.h"

#include <exception>
#include <memory>

bool SetzeJahrgangsdatenGruppe(const TGruppe& gruppe, bool cSetzeWertDerGruppe, IUserInteraction& ui,
                               const TSqlConnectionParams& params) {
    try {
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
        TSqlQuery query(*connection);
        // <=> also compares NULL as a value: for target 7, rows with 8 or NULL change, while rows
        // with 7 keep their UpdateCount. A plain != would skip the NULL rows.
        query.SetSQL(QStringLiteral("UPDATE jahrgangsdaten SET Jahrgangsstufe = :Jahrgangsstufe, "
                                    "UpdateCount = UpdateCount + 1 "
                                    "WHERE GruppeID = :GruppeID AND NOT (Jahrgangsstufe <=> :Jahrgangsstufe)"));
        if (cSetzeWertDerGruppe)
            query.SetParamAsInteger(QStringLiteral("Jahrgangsstufe"), gruppe.Jahrgangsstufe());
        else
            query.SetParamIsNull(QStringLiteral("Jahrgangsstufe"));
        query.SetParamAsInt64(QStringLiteral("GruppeID"), gruppe.OID().AsInteger());
        query.ExecSQL();
        return true;
    } catch (const std::exception& e) {
        ui.Error(QString(), QStringLiteral("Fehler beim Verbinden: ") + ExceptionText(e));
        return false;
    }
}
