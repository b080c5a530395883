/*
 * Carries a course's level and half-years over to its enrolments directly in the database, and
 * counts the enrolments whose level deviates. Each routine first gets a connection from
 * KursVerbindung, which has already shown any failure when it returns nullptr, and then runs one
 * statement in its own try block. The connection is declared outside that block, so it outlives
 * the query.
 */
#include "operations/KursBelegungRoutinen.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/Kurs.h"

#include <exception>
#include <memory>

namespace {

const QString kKursVerbinden = QStringLiteral("Fehler beim Verbinden: ");

// The connection, or nullptr after the failure was shown.
std::unique_ptr<TSqlConnection> KursVerbindung(const TSqlConnectionParams& params, IUserInteraction& ui) {
    try {
        return OpenDirectConnection(params);
    } catch (const std::exception& e) {
        ui.Error(QString(), kKursVerbinden + ExceptionText(e));
        return nullptr;
    }
}

} // namespace

bool KursNiveauInBelegungenSetzen(const TKurs& kurs, IUserInteraction& ui, const TSqlConnectionParams& params) {
    if (!kurs.fNiveauInBelegungen)
        return true;
    const std::unique_ptr<TSqlConnection> connection = KursVerbindung(params, ui);
    if (!connection)
        return false;
    try {
        TSqlQuery query(*connection);
        // There is no comparison with the old level, so the row version also rises for enrolments
        // that already have it.
        query.SetSQL(QStringLiteral("UPDATE belegung b set b.Niveau = :NiveauNeu, b.UpdateCount = b.UpdateCount + 1 "
                                    "WHERE b.KursID = :KursID"));
        query.SetParamAsInteger(QStringLiteral("NiveauNeu"), int(kurs.Niveau()));
        query.SetParamAsInt64(QStringLiteral("KursID"), kurs.OID().AsInteger());
        query.ExecSQL();
        return true;
    } catch (const std::exception& e) {
        ui.Error(QString(), ExceptionText(e));
        return false;
    }
}

bool KursZeitraumInBelegungenSetzen(const TSchulgliederung*, const TKurs& kurs, IUserInteraction& ui,
                                    const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = KursVerbindung(params, ui);
    if (!connection)
        return false;
    QString sql = QStringLiteral("Update belegung set von = :VonNeu, bis = :BisNeu ");
    // The half-year the course no longer covers loses its marks; the number is the program's, never input.
    int ohne = 0;
    // Half-years 1 to 1 give 2, half-years 2 to 2 give 1, and 1 to 2 gives 0, which clears
    // nothing.
    if (kurs.Bis() == 1)
        ohne = 2;
    else if (kurs.Von() == 2)
        ohne = 1;
    // A column name cannot be bound as a parameter, so the number goes into the text. The leading
    // comma continues the SET list; the WHERE has to be appended last.
    if (ohne > 0)
        sql += QStringLiteral(", Bewertungsart%1 = NULL, BewertungsWert%1 = NULL ").arg(ohne);
    sql += QStringLiteral(", UpdateCount = UpdateCount + 1 WHERE kursid = :KursID ");
    try {
        TSqlQuery query(*connection);
        query.SetSQL(sql);
        query.SetParamAsInteger(QStringLiteral("VonNeu"), kurs.Von());
        query.SetParamAsInteger(QStringLiteral("BisNeu"), kurs.Bis());
        query.SetParamAsInt64(QStringLiteral("KursID"), kurs.OID().AsInteger());
        query.ExecSQL();
        return true;
    } catch (const std::exception& e) {
        ui.Error(QString(), ExceptionText(e));
        return false;
    }
}

int AnzahlBelegungenMitAnderemNiveau(const TKurs* kurs, IUserInteraction& ui, const TSqlConnectionParams& params) {
    if (!kurs)
        return 0;
    const std::unique_ptr<TSqlConnection> connection = KursVerbindung(params, ui);
    if (!connection)
        return -1;
    try {
        TSqlQuery query(*connection);
        // In SQL, != is not true for NULL, so enrolments without a level are not counted.
        query.SetSQL(QStringLiteral(
            "SELECT COUNT(ID) AS Anzahl FROM belegung b WHERE b.KursID = :KursID AND b.Niveau != :Niveau"));
        query.SetParamAsInt64(QStringLiteral("KursID"), kurs->OID().AsInteger());
        query.SetParamAsInteger(QStringLiteral("Niveau"), int(kurs->Niveau()));
        query.Open();
        // Callers must tell -1, the failure, from 0, no deviation.
        return query.Eof() ? 0 : query.FieldValue(QStringLiteral("Anzahl")).toInt();
    } catch (const std::exception& e) {
        ui.Error(QString(), ExceptionText(e));
        return -1;
    }
}
