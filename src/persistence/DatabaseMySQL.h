#pragma once
// TtiDatabaseMySQL: a connection of the MySQL persistence layer. Connecting checks that the database has the
// schema version the program expects and that no newer program has used it, and records a newer program version
// (the program's row of `infoprogramm`). Failures reach the caller as the framework's database exceptions or as
// the two version exceptions; see Connect.
#include "opf/DBMetaData.h"
#include "opf/Database.h"

#include <QtCore/QString>

class ESqlError;

// The framework's database name of the layer: "host:port:schema[:major:minor[:main:minor:release]]", the
// expected schema version in fields 4 and 5 (used only when at least 5 fields are given) and the running
// program's version in fields 6 to 8 (only when at least 8 are given); a field that is not a number counts as -1.
struct TMySQLDatabaseName {
    QString Host;
    int Port = 0;
    QString Schema;
    int FieldCount = 0;
    // A missing expected version (fewer than 5 fields, not a number, negative) matches no stored version, not
    // even the -1.-1 that an unfinished restore leaves behind.
    bool HasExpectedVersion = false;
    int ExpectedMajor = -1;
    int ExpectedMinor = -1;
    int ProgramMajor = -1;
    int ProgramMinor = -1;
    int ProgramRelease = -1;

    bool HasProgramVersion() const { return FieldCount >= 8; }
    // Fewer than 3 fields raise EtiOPFException "Invalid DatabaseName."; a port that is not a number EConvertError.
    static TMySQLDatabaseName Parse(const QString& databaseName);
};

// What a connect does with the program version: the main program compares and records it; the converter only
// requires the row to exist.
enum TMySQLProgramVersionCheck {
    pvcCompareAndRecord,
    pvcRequireRowOnly,
};

class TtiDatabaseMySQL : public TtiDatabase {
public:
    explicit TtiDatabaseMySQL(TMySQLProgramVersionCheck check = pvcCompareAndRecord);

    QString ClassName() const override { return QStringLiteral("TtiDatabaseMySQL"); }

    // Opens the connection (time-out 120 s) and checks the versions:
    // - the `info` row must exist and carry exactly the expected version, else EVerkoDBVersionDifferent with the
    //   database's version;
    // - above schema 2.7 (major above 2, or 2 with minor above 7 and all 8 fields) the program's `infoprogramm`
    //   row must exist; with 8 fields a running program older than the stored version raises
    //   EVerkoExeVersionDifferent with the stored version, a newer one is written into the row.
    // A missing row raises EtiOPFDBExceptionCanNotConnect. Server errors map to EtiOPFDBExceptionUserNamePassword
    // (1045), EtiOPDDBCanNotFindException (1049) and EtiOPFDBExceptionCanNotConnect (2003 and 2005, which also set
    // ConnectErrorCode to 10061, and every other failure). After a failure the connection is closed.
    void Connect(const QString& databaseName, const QString& userName, const QString& password) override;

    std::unique_ptr<TtiQuery> CreateQuery() override;

    // One entry per table of the schema (posPK); the list ends posClean.
    void ReadMetaDataTables(TtiDBMetaData& metaData);
    // One entry per column of the table (posClean); the table ends posClean.
    void ReadMetaDataFields(TtiDBMetaDataTable& table);
    // The column type of a CREATE TABLE for a field kind ("varchar( 20 )", "integer" ...).
    static QString FieldMetaDataToSQLCreate(const TtiDBMetaDataField& field);

private:
    void CheckVersions(const TMySQLDatabaseName& name);
    [[noreturn]] void RaiseNoInformation() const;
    [[noreturn]] void RaiseMapped(const ESqlError& error) const;

    TMySQLProgramVersionCheck FCheck;
};
