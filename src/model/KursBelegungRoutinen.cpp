/*
 * Carries a course's level, half-years or foreign-language type into its rows of table belegung
 * with one UPDATE per call, and counts the rows whose level differs. Level and half-years are
 * taken from the course object in memory, whereas the foreign-language type is taken from the
 * stored kurs row. The course must therefore be saved before its type is passed on.
 */
#include "model/KursBelegungRoutinen.h"

#include "db/SqlQuery.h"
#include "model/Kurs.h"
#include "model/VerkoLog.h"

#include <memory>

void KursNiveauInBelegungenSetzen(const TKurs& kurs, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    // Declared after the connection and so destroyed before it; the query refers to the connection
    // and must not outlive it.
    TSqlQuery query(*connection);
    query.SetSQL(QStringLiteral("UPDATE belegung b set b.Niveau = :NiveauNeu, b.UpdateCount = b.UpdateCount + 1 "
                                "WHERE b.KursID = :KursID"));
    query.SetParamAsInteger(QStringLiteral("NiveauNeu"), int(kurs.Niveau()));
    query.SetParamAsInt64(QStringLiteral("KursID"), kurs.OID().AsInteger());
    query.ExecSQL();
}

void KursZeitraumInBelegungenSetzen(const TKurs& kurs, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    QString sql = QStringLiteral("Update belegung set von = :VonNeu, bis = :BisNeu ");
    // The half-year the course no longer covers loses its marks; the number is the program's, never input.
    int ohne = 0;
    // A course 1 to 1 gives ohne = 2, 2 to 2 gives 1, and 1 to 2 leaves 0, so that no mark is
    // touched. Testing Bis alone is enough in the first case, because Von <= Bis makes Von 1 as
    // well.
    if (kurs.Bis() == 1)
        ohne = 2;
    else if (kurs.Von() == 2)
        ohne = 1;
    if (ohne > 0)
        sql += QStringLiteral(", Bewertungsart%1 = NULL, BewertungsWert%1 = NULL ").arg(ohne);
    sql += QStringLiteral(", UpdateCount = UpdateCount + 1 WHERE kursid = :KursID ");
    TSqlQuery query(*connection);
    query.SetSQL(sql);
    query.SetParamAsInteger(QStringLiteral("VonNeu"), kurs.Von());
    query.SetParamAsInteger(QStringLiteral("BisNeu"), kurs.Bis());
    query.SetParamAsInt64(QStringLiteral("KursID"), kurs.OID().AsInteger());
    query.ExecSQL();
}

void KursFremdsprachentypInBelegungenSetzen(const TKurs& kurs, const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    TSqlQuery query(*connection);
    // The subselect reads TypID from the database at execution, so a type set on the object but
    // not yet stored has no effect here.
    query.SetSQL(QStringLiteral("Update belegung set Fremdsprachentyp = ( select k.TypID    from kurs k   left "
                                "outer join fach f   on f.id = k.fachid   where                       k.ID = "
                                ":KursID   )   where KursID = :KursID "));
    query.SetParamAsString(QStringLiteral("KursID"), QString::number(kurs.OID().AsInteger()));
    query.ExecSQL();
    // The audit log exists from the program's first database connect on; a caller without one has nobody to log.
    if (HasVerkoLog())
        VerkoLog().WriteLog(query);
}

int AnzahlBelegungenMitAnderemNiveau(const TKurs* kurs, const TSqlConnectionParams& params) {
    if (!kurs)
        return 0;
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    TSqlQuery query(*connection);
    // A row whose Niveau is NULL is not counted, since a comparison with NULL is never true in
    // SQL.
    query.SetSQL(
        QStringLiteral("SELECT COUNT(ID) AS Anzahl FROM belegung b WHERE b.KursID = :KursID AND b.Niveau != :Niveau"));
    query.SetParamAsInt64(QStringLiteral("KursID"), kurs->OID().AsInteger());
    query.SetParamAsInteger(QStringLiteral("Niveau"), int(kurs->Niveau()));
    query.Open();
    return query.Eof() ? 0 : query.FieldValue(QStringLiteral("Anzahl")).toInt();
}
