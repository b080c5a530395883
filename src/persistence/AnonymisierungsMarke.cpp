#include "persistence/AnonymisierungsMarke.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "persistence/FileUtils.h"

#include <QtCore/QFileInfo>

namespace anonymisierungsmarke {
namespace {

const QString kTitel = QStringLiteral("Anonymisierter Daten-Export");

// The run holds this lock on its connection while the mark stands; a killed run's session ends and frees it.
const QString kSperre = QStringLiteral("LEFT(CONCAT('verko_anonymisierung.', DATABASE()), 64)");

// The server frees a closed or killed session's lock only once it has noticed the end of that session, a moment
// after the client went; a start right after the tool was killed must not take that moment for a run still going.
// So a held lock counts only when it stays held while the server is asked to wait for it.
constexpr int kSekundenBisFreigabe = 3;

bool LaeuftNoch(TSqlConnection& connection) {
    TSqlQuery query(connection);
    query.SetSQL(QStringLiteral("SELECT IS_USED_LOCK(%1), CONNECTION_ID()").arg(kSperre));
    query.Open();
    const QVariant halter = query.FieldValueByIndex(0);
    const bool eigene = !halter.isNull() && halter.toLongLong() == query.FieldValueByIndex(1).toLongLong();
    query.Close();
    if (halter.isNull())
        return false;
    if (eigene)
        return true;
    // GET_LOCK returns as soon as the holder's session has ended (or after the wait, when it lives on).
    query.SetSQL(QStringLiteral("SELECT GET_LOCK(%1, %2)").arg(kSperre).arg(kSekundenBisFreigabe));
    query.Open();
    const bool frei = query.FieldValueByIndex(0).toInt() == 1;
    query.Close();
    if (!frei)
        return true;
    query.SetSQL(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(kSperre));
    query.Open();
    query.Close();
    return false;
}

} // namespace

void Setze(TSqlConnection& connection, const QString& dumpDatei) {
    TSqlQuery query(connection);
    query.SetSQL(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(kSperre));
    query.Open();
    const bool gesperrt = query.FieldValueByIndex(0).toInt() == 1;
    query.Close();
    if (!gesperrt)
        throw Exception(QStringLiteral("Ein anderer anonymisierter Daten-Export dieser Datenbank läuft gerade."));
    query.SetSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Datei VARCHAR(1024) NOT NULL, Zeitpunkt DATETIME NOT "
                                "NULL, LetztesBackup DATETIME NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4")
                     .arg(QLatin1String(kTabelle)));
    query.ExecSQL();
    query.SetSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(kTabelle)));
    query.ExecSQL();
    // The restore stamps the dump's time as the last backup; the dump is wiped afterwards, so the stamp goes back.
    query.SetSQL(QStringLiteral("INSERT INTO %1 (Datei, Zeitpunkt, LetztesBackup) SELECT :Datei, NOW(), "
                                "(SELECT MAX(LetztesBackup) FROM info)")
                     .arg(QLatin1String(kTabelle)));
    query.SetParamAsString(QStringLiteral("Datei"), dumpDatei);
    query.ExecSQL();
}

std::optional<QString> Lies(TSqlConnection& connection) {
    TSqlQuery query(connection);
    query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                                "TABLE_NAME = :Tabelle"));
    query.SetParamAsString(QStringLiteral("Tabelle"), QLatin1String(kTabelle));
    query.Open();
    const bool vorhanden = query.FieldValueByIndex(0).toInt() > 0;
    query.Close();
    if (!vorhanden)
        return std::nullopt;
    query.SetSQL(QStringLiteral("SELECT Datei FROM %1 ORDER BY Zeitpunkt DESC LIMIT 1").arg(QLatin1String(kTabelle)));
    query.Open();
    // A table without row is still a mark: the run broke off while it wrote it, before anything was anonymised.
    const QString datei = query.Eof() ? QString() : query.FieldValueByIndex(0).toString();
    query.Close();
    return datei;
}

void Entferne(TSqlConnection& connection) {
    TSqlQuery query(connection);
    if (Lies(connection)) {
        query.SetSQL(QStringLiteral("UPDATE info SET LetztesBackup = (SELECT m.LetztesBackup FROM %1 m ORDER BY "
                                    "m.Zeitpunkt DESC LIMIT 1) WHERE EXISTS (SELECT 1 FROM %1)")
                         .arg(QLatin1String(kTabelle)));
        query.ExecSQL();
    }
    query.SetSQL(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(kTabelle)));
    query.ExecSQL();
    query.SetSQL(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(kSperre));
    query.Open();
    query.Close();
}

bool PruefeNachAnmeldung(TSqlConnection& connection, IUserInteraction& user,
                         const std::function<void(const QString& datei)>& wiederherstellen) {
    const std::optional<QString> marke = Lies(connection);
    if (!marke)
        return true;
    const QString datei = *marke;
    if (LaeuftNoch(connection)) {
        // Not broken off: the run puts the data back itself; a restore now could let original data into its file.
        user.Warn(kTitel, QStringLiteral("Ein anonymisierter Daten-Export dieser Datenbank läuft gerade. Bis zu "
                                         "seinem Ende enthält die Datenbank anonymisierte Daten."));
        return false;
    }
    if (datei.isEmpty()) {
        // Written but never filled: the data were not touched yet.
        Entferne(connection);
        return true;
    }
    if (!QFileInfo(datei).isFile()) {
        user.Error(kTitel, QStringLiteral("Ein anonymisierter Daten-Export wurde abgebrochen, nachdem er die Daten "
                                          "dieser Datenbank anonymisiert hatte. Die Datei \"%1\" mit den "
                                          "Original-Daten ist nicht mehr vorhanden.\r\rBitte stellen Sie Ihre Daten "
                                          "aus einer Datensicherung wieder her.")
                               .arg(datei));
        return false;
    }
    if (user.Ask(kTitel,
                 QStringLiteral("Ein anonymisierter Daten-Export wurde abgebrochen, nachdem er die Daten dieser "
                                "Datenbank anonymisiert hatte. Die Original-Daten befinden sich in der Datei "
                                "\"%1\".\r\rSollen die Original-Daten jetzt wiederhergestellt werden?")
                     .arg(datei),
                 TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) != TUserAnswer::Yes) {
        user.Warn(kTitel, QStringLiteral("Die Datenbank enthält weiterhin anonymisierte Daten. Die Original-Daten "
                                         "befinden sich in der Datei \"%1\"; die Wiederherstellung wird beim nächsten "
                                         "Start wieder angeboten.")
                              .arg(datei));
        return false;
    }
    try {
        wiederherstellen(datei);
    } catch (const std::exception& e) {
        user.Error(kTitel, QStringLiteral("Das Herstellen Ihrer Daten ist mit folgender Meldung fehlgeschlagen:\r\r%1"
                                          "\r\rEin Backup Ihrer Daten befindet sich in der Datei %2\r\rBitte laden Sie "
                                          "diese Daten selbst mittels der üblichen Verko-Datenwiederherstellung.")
                               .arg(ExceptionText(e), datei));
        return false;
    }
    Entferne(connection);
    DateiSicherLoeschen(datei, 1);
    if (QFileInfo::exists(datei))
        user.Warn(kTitel, QStringLiteral("Die temporäre Datei\r\"%1\"\rkonnte nicht gelöscht werden!!!\r\rSie enthält "
                                         "die Original-Daten und muss daher gelöscht werden.\rBitte löschen sie die "
                                         "Datei manuell.")
                              .arg(datei));
    user.Inform(kTitel, QStringLiteral("Die Daten wurden aus der Datei \"%1\" wiederhergestellt.").arg(datei));
    return true;
}

} // namespace anonymisierungsmarke
