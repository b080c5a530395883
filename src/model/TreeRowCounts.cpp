/*
 * Runs the three child counts of the tree through one helper: each public function supplies a
 * statement and the name of its single parameter, and Anzahl does the database work.
 */
#include "model/TreeRowCounts.h"

#include "db/SqlQuery.h"

namespace {

int Anzahl(const QString& sql, const QString& param, int id, const TSqlConnectionParams& params) {
    // Declared before the query, so it is destroyed after the query that refers to it.
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    TSqlQuery query(*connection);
    query.SetSQL(sql);
    query.SetParamAsInteger(param, id);
    query.Open();
    // An ungrouped count yields a row even when nothing matches, so no children arrive as 0, not
    // as -1.
    if (query.Eof())
        return -1;
    // The name must match the alias in all three statements.
    return query.FieldAsInteger(QStringLiteral("Anz"));
}

} // namespace

int AnzahlSchulgliederungen(int schuljahrId, const TSqlConnectionParams& params) {
    return Anzahl(QStringLiteral("select count(id) as Anz from schulgliederung where schuljahrid = :schuljahrid;"),
                  QStringLiteral("schuljahrid"), schuljahrId, params);
}

int AnzahlGruppen(int schulgliederungId, const TSqlConnectionParams& params) {
    return Anzahl(QStringLiteral("select count(id) as Anz from gruppe where schulgliederungID = :schulgliederungID;"),
                  QStringLiteral("schulgliederungID"), schulgliederungId, params);
}

int AnzahlJahrgangsdaten(int gruppeId, const TSqlConnectionParams& params) {
    return Anzahl(QStringLiteral("select count(id) as Anz from jahrgangsdaten where gruppeID = :gruppeID;"),
                  QStringLiteral("gruppeID"), gruppeId, params);
}
