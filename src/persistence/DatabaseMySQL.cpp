/*
 * Opens a MySQL connection for the persistence framework and keeps it only when the database and
 * program versions fit. Connect parses the colon-separated database name, opens the connection and
 * passes the parsed name to CheckVersions. A failure after parsing closes the connection again and
 * leaves as a login exception or as one of the two version exceptions. Server errors are sorted by
 * number in RaiseMapped, which also sets the global ConnectErrorCode when the server is
 * unreachable. The remaining methods read table and column names into the metadata objects and
 * turn field kinds into column types.
 */
#include "persistence/DatabaseMySQL.h"

#include "base/Exception.h"
#include "db/SqlError.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"
#include "persistence/DBVersionException.h"
#include "persistence/QueryMySQL.h"

#include <QtCore/QStringList>
#include <tuple>

namespace {

const QString cLayerName = QStringLiteral("MySQL");

constexpr int kAccessDenied = 1045;
constexpr int kUnknownDatabase = 1049;
constexpr int kConnHostError = 2003;
constexpr int kUnknownHost = 2005;

// A missing field reads as an empty string, so it gives -1 just like text that is no number: "8"
// gives 8, "" and "x" give -1.
int NumberOrMinusOne(const QStringList& fields, int index) {
    bool ok = false;
    const int value = fields.value(index).trimmed().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

// Splits host:port:schema[:major:minor[:major:minor:release]], where the first pair is the
// expected database version and the last three the program's version.
// "localhost:3306:verko:2:8:1:4:0" expects database 2.8 and reports program 1.4.0. Since every
// colon separates, no field can contain one. Fewer than three fields or a port that is no number
// raises; unreadable version numbers become -1 instead.
TMySQLDatabaseName TMySQLDatabaseName::Parse(const QString& databaseName) {
    const QStringList fields = databaseName.split(QLatin1Char(':'));
    if (fields.size() < 3)
        throw EtiOPFException(QStringLiteral("Invalid DatabaseName."));
    TMySQLDatabaseName name;
    name.FieldCount = int(fields.size());
    name.Host = fields[0];
    bool portOk = false;
    name.Port = fields[1].trimmed().toInt(&portOk);
    if (!portOk)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(fields[1]));
    name.Schema = fields[2];
    // With four fields the lone version number is ignored, as half a version cannot be compared.
    if (name.FieldCount >= 5) {
        name.ExpectedMajor = NumberOrMinusOne(fields, 3);
        name.ExpectedMinor = NumberOrMinusOne(fields, 4);
        name.HasExpectedVersion = name.ExpectedMajor >= 0 && name.ExpectedMinor >= 0;
    }
    // The program version counts only when all three numbers are there; six or seven fields are
    // treated like five.
    if (name.FieldCount >= 8) {
        name.ProgramMajor = NumberOrMinusOne(fields, 5);
        name.ProgramMinor = NumberOrMinusOne(fields, 6);
        name.ProgramRelease = NumberOrMinusOne(fields, 7);
    }
    return name;
}

TtiDatabaseMySQL::TtiDatabaseMySQL(TMySQLProgramVersionCheck check) : FCheck(check) {}

std::unique_ptr<TtiQuery> TtiDatabaseMySQL::CreateQuery() {
    return std::make_unique<TtiQueryMySQL>(*this);
}

// A malformed name raises from Parse before anything is stored or opened, and that exception goes
// out unmapped.
void TtiDatabaseMySQL::Connect(const QString& databaseName, const QString& userName, const QString& password) {
    const TMySQLDatabaseName name = TMySQLDatabaseName::Parse(databaseName);
    // Must come before opening: the exceptions raised below read name, user and password back from
    // this object.
    SetNames(databaseName, userName, password);
    TSqlConnectionParams params;
    // As for every connection of the program: "localhost" goes over TCP, so the port of the name counts.
    params.Host = name.Host;
    if (params.Host.isEmpty() || params.Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        params.Host = QStringLiteral("127.0.0.1");
    params.Port = name.Port;
    params.Database = name.Schema;
    params.User = userName;
    params.Password = password;
    params.ConnectTimeoutSeconds = 120;
    tiLog(lsUserInfo, QStringLiteral("ClientVersion: %1").arg(Connection().ClientVersion()));
    // Always through the client library: there is no direct mode here.
    tiLog(lsUserInfo, QStringLiteral("DirectConnect: False"));
    try {
        Connection().Open(params);
        tiLog(lsUserInfo, QStringLiteral("ServerVersion: %1").arg(Connection().ServerVersion()));
        try {
            CheckVersions(name);
        } catch (...) {
            tiLog(lsError,
                  QStringLiteral("Logon gescheitert. Die Verbindung wird aufgrund des Fehlers wieder geschlossen."));
            throw;
        }
    } catch (...) {
        // Whatever failed, no half-checked connection stays open for the pool to hand out.
        Connection().Close();
        // The failure is thrown again here only to sort it by type. Connect and version exceptions
        // pass unchanged, so callers can still read the version numbers they carry; server errors
        // go through RaiseMapped, and other standard exceptions become a connect failure. The
        // specific handlers must stay ahead of the one for std::exception, which would otherwise
        // swallow their type.
        try {
            throw;
        } catch (const EtiOPFDBExceptionCanNotConnect&) {
            throw;
        } catch (const EVerkoDBVersionDifferent&) {
            throw;
        } catch (const EVerkoExeVersionDifferent&) {
            throw;
        } catch (const ESqlError& e) {
            RaiseMapped(e);
        } catch (const std::exception& e) {
            tiLog(lsError, ExceptionText(e));
            throw EtiOPFDBExceptionCanNotConnect(cLayerName, DatabaseName(), UserName(), Password(), ExceptionText(e));
        }
    }
}

void TtiDatabaseMySQL::RaiseNoInformation() const {
    tiLog(lsError, QStringLiteral("Logon gescheitert. Informationnen zur Datenbank konnten nicht ausgelesen werden"));
    throw EtiOPFDBExceptionCanNotConnect(
        cLayerName, DatabaseName(), UserName(), Password(),
        QStringLiteral("Informationnen zur Datenbank konnten nicht ausgelesen werden"));
}

// Never returns: each branch logs and throws. Wrong credentials and an unknown schema get
// exception types of their own, so callers can tell them from a server that cannot be used.
void TtiDatabaseMySQL::RaiseMapped(const ESqlError& error) const {
    const QString message = error.Message();
    switch (error.ErrorNumber()) {
    case kAccessDenied:
        tiLog(lsError,
              QStringLiteral("Logon gescheitert. Benutzername und/oder Passwort sind falsch: %1").arg(message));
        throw EtiOPFDBExceptionUserNamePassword(cLayerName, DatabaseName(), UserName(), Password(), message);
    case kUnknownDatabase:
        tiLog(lsError, QStringLiteral("Logon gescheitert. Die Datenbank kann nicht gefunden werden: %1").arg(message));
        throw EtiOPDDBCanNotFindException(cLayerName, DatabaseName(), UserName(), Password(), message);
    // Only these two numbers set ConnectErrorCode. Nothing here sets it back, so a later
    // successful connect leaves it as it is.
    case kConnHostError:
    case kUnknownHost: // a server name that does not resolve is as unreachable as a server that does not answer
        ConnectErrorCode = cConnectErrorServerUnreachable;
        tiLog(lsError,
              QStringLiteral("Datenbankanmeldung fehlgeschlagen. Der MySQL-Server ist nicht erreichbar und/oder "
                             "der Dienst ist (noch) nicht gestartet. Fehlernummer: %1. %2")
                  .arg(error.ErrorNumber())
                  .arg(message));
        throw EtiOPFDBExceptionCanNotConnect(cLayerName, DatabaseName(), UserName(), Password(), message);
    // An ESqlError raised by the version queries ends up here too, for example when `info` does
    // not exist, although the connection itself had been opened.
    default:
        tiLog(lsError, QStringLiteral("Datenbankanmeldung fehlgeschlagen. Fehlernummer: %1. %2")
                           .arg(error.ErrorNumber())
                           .arg(message));
        throw EtiOPFDBExceptionCanNotConnect(cLayerName, DatabaseName(), UserName(), Password(), message);
    }
}

// Needs the open connection. The schema version is tested first, because it decides whether
// `infoprogramm` can be expected at all. One query object serves all statements and is closed
// before it gets its next text.
void TtiDatabaseMySQL::CheckVersions(const TMySQLDatabaseName& name) {
    std::unique_ptr<TtiQuery> query = CreateQuery();
    query->SetSQLText(QStringLiteral("SELECT DBVersionMajor, DBVersionMinor FROM info"));
    query->Open();
    if (query->Eof())
        RaiseNoInformation();
    const int dbMajor = int(query->FieldAsInteger(QStringLiteral("DBVersionMajor")));
    const int dbMinor = int(query->FieldAsInteger(QStringLiteral("DBVersionMinor")));
    query->Close();

    // A name without a usable expected version is always refused. Without that first test,
    // unreadable numbers (-1.-1) would match a database marked -1.-1 as unfinished.
    if (!name.HasExpectedVersion || name.ExpectedMajor != dbMajor || name.ExpectedMinor != dbMinor) {
        tiLog(lsError,
              QStringLiteral("Logon gescheitert. Die Programmversion %1.%2 passt nicht zur Datenbankversion %3.%4. ")
                  .arg(name.ExpectedMajor)
                  .arg(name.ExpectedMinor)
                  .arg(dbMajor)
                  .arg(dbMinor));
        throw EVerkoDBVersionDifferent(
            QStringLiteral("Die Programmversion %1.%2 passt nicht zur Version %3.%4 der verwendeten Datenbank. ")
                .arg(name.ExpectedMajor)
                .arg(name.ExpectedMinor)
                .arg(dbMajor)
                .arg(dbMinor),
            dbMajor, dbMinor);
    }

    // Databases up to 2.7 know no program versions.
    const bool above27 = dbMajor > 2 || (dbMajor == 2 && dbMinor > 7 && name.HasProgramVersion());
    // At 2.7 the check ends here. At 2.8 it goes on only if the name carries a program version.
    // From 3.0 on it goes on in either case, so the "Verko" row must exist even for a name without
    // a program version.
    if (!above27)
        return;
    query->SetSQLText(
        QStringLiteral("SELECT Hauptversion, Nebenversion, Ausgabe FROM infoprogramm where Programm = \"Verko\" "));
    query->Open();
    if (query->Eof())
        RaiseNoInformation();
    const int storedMajor = int(query->FieldAsInteger(QStringLiteral("Hauptversion")));
    const int storedMinor = int(query->FieldAsInteger(QStringLiteral("Nebenversion")));
    const int storedRelease = int(query->FieldAsInteger(QStringLiteral("Ausgabe")));
    query->Close();
    // With pvcRequireRowOnly the row just has to exist; its version is neither compared nor
    // raised.
    if (!name.HasProgramVersion() || FCheck == pvcRequireRowOnly)
        return;

    // Tuples compare from left to right, so 1.10.0 is newer than 1.9.5: the second number decides
    // before the release is looked at.
    const auto program = std::make_tuple(name.ProgramMajor, name.ProgramMinor, name.ProgramRelease);
    const auto stored = std::make_tuple(storedMajor, storedMinor, storedRelease);
    if (program < stored) {
        const QString versions = QStringLiteral("%1.%2.%3 passt nicht zur erwarteten Programmversion %4.%5.%6")
                                     .arg(name.ProgramMajor)
                                     .arg(name.ProgramMinor)
                                     .arg(name.ProgramRelease)
                                     .arg(storedMajor)
                                     .arg(storedMinor)
                                     .arg(storedRelease);
        tiLog(lsError, QStringLiteral("Logon gescheitert. Die Programmversion ") + versions + QStringLiteral(" "));
        throw EVerkoExeVersionDifferent(QStringLiteral("Die Programmversion ") + versions + QStringLiteral(" ! "),
                                        storedMajor, storedMinor, storedRelease);
    }
    // A newer program records itself, and from then on older programs fail the test above. Equal
    // versions write nothing.
    if (program > stored) {
        query->SetSQLText(QStringLiteral("Update infoprogramm set Hauptversion = :HVer, Nebenversion = :NVer, "
                                         "Ausgabe = :AVer where Programm = 'Verko';"));
        query->SetParamAsInteger(QStringLiteral("HVer"), name.ProgramMajor);
        query->SetParamAsInteger(QStringLiteral("NVer"), name.ProgramMinor);
        query->SetParamAsInteger(QStringLiteral("AVer"), name.ProgramRelease);
        query->ExecSQL();
    }
}

// Fills in table names only; the columns of a table come from ReadMetaDataFields. The final state
// marks the list as loaded rather than changed.
void TtiDatabaseMySQL::ReadMetaDataTables(TtiDBMetaData& metaData) {
    std::unique_ptr<TtiQuery> query = CreateQuery();
    query->SetSQLText(QStringLiteral("SHOW TABLES"));
    query->Open();
    for (; !query->Eof(); query->Next())
        metaData.AddTable(query->FieldAsStringByIndex(0));
    query->Close();
    metaData.SetObjectState(posClean);
}

void TtiDatabaseMySQL::ReadMetaDataFields(TtiDBMetaDataTable& table) {
    std::unique_ptr<TtiQuery> query = CreateQuery();
    // An identifier cannot be bound as a parameter, so the table name is quoted into the text.
    query->SetSQLText(QStringLiteral("SHOW COLUMNS FROM ") + TSqlQuery::QuoteIdentifier(table.Name));
    query->Open();
    // Only the first column of the result, the field's name, is taken over; type and width are not
    // read from it.
    for (; !query->Eof(); query->Next())
        table.AddField(query->FieldAsStringByIndex(0))->SetObjectState(posClean);
    query->Close();
    table.SetObjectState(posClean);
}

// Gives just the column type, without name or NULL rule. Width matters for strings alone: 50 gives
// "varchar( 50 )".
QString TtiDatabaseMySQL::FieldMetaDataToSQLCreate(const TtiDBMetaDataField& field) {
    switch (field.Kind) {
    case qfkString:
        return QStringLiteral("varchar( %1 )").arg(field.Width);
    case qfkInteger:
        return QStringLiteral("integer");
    case qfkFloat:
        return QStringLiteral("double");
    case qfkDateTime:
        return QStringLiteral("datetime");
    case qfkLogical:
        return QStringLiteral("tinyint(1)");
    case qfkBinary:
        return QStringLiteral("blob");
    case qfkLongString:
        return QStringLiteral("text");
    }
    // Reached by a kind that has no case above, so a new kind raises here until it is given a
    // type.
    throw EtiOPFInternalException(QStringLiteral("Invalid FieldKind"));
}
