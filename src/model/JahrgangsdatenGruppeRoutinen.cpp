/*
 * Sets or clears the grade level of one group's year records with a single parameterised UPDATE;
 * the connection is owned by the call and is released on every way out, exceptions included.
 */
#include "model/JahrgangsdatenGruppeRoutinen.h"

#include "db/SqlQuery.h"
#include "model/Gruppe.h"

#include <memory>

void SetzeJahrgangsdatenGruppe(const TGruppe& gruppe, bool cSetzeWertDerGruppe, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    TSqlQuery query(*connection);
    // <=> is MySQL's NULL-safe equality. With a plain = a row holding NULL would make the
    // condition NULL and be skipped, so a level of 5 would never reach it.
    query.SetSQL(QStringLiteral("UPDATE jahrgangsdaten SET Jahrgangsstufe = :Jahrgangsstufe, "
                                "UpdateCount = UpdateCount + 1 "
                                "WHERE GruppeID = :GruppeID AND NOT (Jahrgangsstufe <=> :Jahrgangsstufe)"));
    if (cSetzeWertDerGruppe)
        query.SetParamAsInteger(QStringLiteral("Jahrgangsstufe"), gruppe.Jahrgangsstufe());
    else
        query.SetParamIsNull(QStringLiteral("Jahrgangsstufe"));
    query.SetParamAsInt64(QStringLiteral("GruppeID"), gruppe.OID().AsInteger());
    query.ExecSQL();
}
