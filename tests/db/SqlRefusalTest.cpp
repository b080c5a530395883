// Statements the server refuses: the message the user reads is a German sentence of what was not done and why,
// naming the field, with neither the statement nor a value bound to it; the server's text, the statement and the
// values go to the log.
#include "SqlTestConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "support/CapturedLog.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace verko::test {
namespace {

class SqlRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        FDb.Exec("CREATE TABLE s (Id INT PRIMARY KEY, Nachname VARCHAR(100) NULL, PLZ VARCHAR(5) NULL, "
                 "Empfehlung TINYINT NULL, Geburtsdatum DATE NULL, IdentNr VARCHAR(20) NULL, "
                 "Pflicht VARCHAR(10) NOT NULL DEFAULT '', UNIQUE KEY IdentNr (IdentNr), "
                 "CONSTRAINT Positiv CHECK (Empfehlung >= 0)) ENGINE=InnoDB");
        FDb.Exec("CREATE TABLE k (Id INT PRIMARY KEY, SchuelerId INT NULL, "
                 "FOREIGN KEY (SchuelerId) REFERENCES s (Id)) ENGINE=InnoDB");
        FDb.Exec("CREATE TRIGGER s_gesperrt BEFORE INSERT ON s FOR EACH ROW BEGIN IF NEW.Nachname = 'Gesperrt' "
                 "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Diese Schule nimmt niemanden auf'; END IF; END");
        FDb.Exec("INSERT INTO s (Id, Nachname, IdentNr) VALUES (1, 'Müller', 'Z-4711-Wert')");
        FDb.Exec("INSERT INTO k (Id, SchuelerId) VALUES (1, 1)");
        FConnection.Open(SqlParamsFor(FDb));
    }

    TestDatabase FDb;
    TSqlConnection FConnection;
};

TEST_F(SqlRefusal, TheMessageNamesTheFieldAndHoldsNoStatementNorValueWhichTheLogHolds) {
    struct TCase {
        const char* Sql;
        std::vector<std::pair<QString, QString>> Params;
        int Number;
        const char* Field;
        const char* Message;
    };
    const TCase cases[] = {
        {"INSERT INTO s (Id, PLZ) VALUES (:Id, :PLZ)",
         {{"Id", "2"}, {"PLZ", "D-12345-Brelstad"}},
         1406,
         "PLZ",
         "Die Daten wurden nicht gespeichert: der Wert für Feld \"PLZ\" ist zu lang."},
        {"UPDATE s SET Empfehlung = :Empfehlung WHERE Id = :Id",
         {{"Empfehlung", "999"}, {"Id", "1"}},
         1264,
         "Empfehlung",
         "Die Daten wurden nicht gespeichert: der Wert für Feld \"Empfehlung\" liegt außerhalb des erlaubten "
         "Bereichs."},
        {"INSERT INTO s (Id, IdentNr) VALUES (:Id, :IdentNr)",
         {{"Id", "2"}, {"IdentNr", "Z-4711-Wert"}},
         1062,
         "IdentNr",
         "Die Daten wurden nicht gespeichert: derselbe Wert für \"IdentNr\" ist schon bei einem anderen Datensatz "
         "gespeichert."},
        {"INSERT INTO s (Id, Nachname) VALUES (:Id, :Nachname)",
         {{"Id", "1"}, {"Nachname", "Schmidt-Neu"}},
         1062,
         "Id",
         "Die Daten wurden nicht gespeichert: ein Datensatz mit derselben Id ist schon gespeichert."},
        {"UPDATE s SET Pflicht = :Pflicht WHERE Nachname = :Nachname",
         {{"Pflicht", QString()}, {"Nachname", "Müller"}},
         1048,
         "Pflicht",
         "Die Daten wurden nicht gespeichert: für Feld \"Pflicht\" fehlt der Wert."},
        {"UPDATE s SET Empfehlung = :Empfehlung WHERE Id = 1",
         {{"Empfehlung", "zwei-Komma-fuenf"}},
         1366,
         "Empfehlung",
         "Die Daten wurden nicht gespeichert: der Wert für Feld \"Empfehlung\" passt nicht zur Art des Feldes."},
        {"UPDATE s SET Empfehlung = :Empfehlung WHERE Id = 1",
         {{"Empfehlung", "1.5xyz"}},
         1265,
         "Empfehlung",
         "Die Daten wurden nicht gespeichert: der Wert für Feld \"Empfehlung\" passt nicht zur Art des Feldes."},
        {"UPDATE s SET Geburtsdatum = :Geburtsdatum WHERE Id = 1",
         {{"Geburtsdatum", "2013-13-45"}},
         1292,
         "Geburtsdatum",
         "Die Daten wurden nicht gespeichert: der Wert für Feld \"Geburtsdatum\" passt nicht zur Art des Feldes."},
        {"UPDATE s SET Empfehlung = :Empfehlung WHERE Id = 1",
         {{"Empfehlung", "-7"}},
         4025,
         "Positiv",
         "Die Daten wurden nicht gespeichert: die Prüfregel \"Positiv\" lässt den Wert nicht zu."},
        {"INSERT INTO k (Id, SchuelerId) VALUES (2, :SchuelerId)",
         {{"SchuelerId", "8642"}},
         1452,
         "SchuelerId",
         "Die Daten wurden nicht gespeichert: der Wert für Feld \"SchuelerId\" verweist auf keinen gespeicherten "
         "Datensatz."},
        {"DELETE FROM s WHERE Nachname = :Nachname",
         {{"Nachname", "Müller"}},
         1451,
         "SchuelerId",
         "Die Daten wurden nicht gelöscht: andere gespeicherte Daten (Tabelle \"k\", Feld \"SchuelerId\") verweisen "
         "noch auf diesen Datensatz."},
        {"INSERT INTO s (Id, Nachname, PLZ) VALUES (3, :Nachname, :PLZ)",
         {{"Nachname", "Gesperrt"}, {"PLZ", "31337"}},
         1644,
         "",
         "Die Daten wurden nicht gespeichert: eine Prüfung in der Datenbank hat die Änderung abgelehnt (\"Diese "
         "Schule nimmt niemanden auf\")."},
        {"UPDATE s SET Nachname = :Nachname WHERE",
         {{"Nachname", "Becker-Alt"}},
         1064,
         "",
         "Die Daten wurden nicht gespeichert: der Datenbankserver hat die Anweisung abgelehnt (Fehlernummer 1064)."},
    };
    for (const TCase& c : cases) {
        const QString sql = QString::fromUtf8(c.Sql);
        SCOPED_TRACE(c.Sql);
        CapturedLog log;
        TSqlQuery query(FConnection);
        query.SetSQL(sql);
        for (const auto& [name, value] : c.Params) {
            if (value.isNull())
                query.SetParamIsNull(name);
            else
                query.SetParamAsString(name, value);
        }
        try {
            query.ExecSQL();
            ADD_FAILURE() << "not refused";
            continue;
        } catch (const ESqlError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.Number);
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
            EXPECT_EQ(e.Field(), QString::fromUtf8(c.Field));
            EXPECT_FALSE(e.Message().contains(QLatin1String("[Prepare]")));
            EXPECT_FALSE(e.Message().contains(sql.section(QLatin1Char(' '), 0, 2))) << "a piece of the statement";
            for (const auto& [name, value] : c.Params) {
                if (!value.isEmpty()) {
                    EXPECT_FALSE(e.Message().contains(value)) << name.toStdString();
                }
            }
            const QString logged = log.Text();
            EXPECT_TRUE(logged.contains(e.Message())) << logged.toStdString();
            EXPECT_TRUE(logged.contains(e.ServerText() + QStringLiteral(" (Fehlernummer %1)").arg(c.Number)))
                << logged.toStdString();
            EXPECT_TRUE(logged.contains(QStringLiteral("TSqlQuery: [Prepare] ") + sql + QStringLiteral("\r\n[Params]")))
                << logged.toStdString();
            for (const auto& [name, value] : c.Params) {
                if (!value.isEmpty()) {
                    EXPECT_TRUE(logged.contains(name + QStringLiteral(" := '") + value + QLatin1Char('\'')))
                        << logged.toStdString();
                }
            }
        }
    }
}

// A row another session holds, and a session the server ended: the user is told so, in German.
TEST_F(SqlRefusal, ALockedRowAndALostConnectionAreSaidInGerman) {
    TSqlConnection andere;
    andere.Open(SqlParamsFor(FDb));
    andere.StartTransaction();
    TSqlQuery sperre(andere);
    sperre.SetSQL("UPDATE s SET PLZ = '11111' WHERE Id = 1");
    sperre.ExecSQL();

    TSqlQuery query(FConnection);
    query.SetSQL("SET SESSION innodb_lock_wait_timeout = 1");
    query.ExecSQL();
    query.SetSQL("UPDATE s SET PLZ = :PLZ WHERE Id = 1");
    query.SetParamAsString("PLZ", "22222");
    try {
        query.ExecSQL();
        ADD_FAILURE() << "the locked row was changed";
    } catch (const ESqlError& e) {
        EXPECT_EQ(e.ErrorNumber(), 1205);
        EXPECT_EQ(e.Message(), QStringLiteral("Die Daten wurden nicht gespeichert: die Daten sind gerade von einer "
                                              "anderen Sitzung gesperrt; bitte versuchen Sie es gleich noch einmal."));
    }
    andere.Rollback();

    TSqlQuery kill(andere);
    kill.SetSQL("KILL CONNECTION :Id");
    kill.SetParamAsInt64("Id", FConnection.ConnectionId());
    kill.ExecSQL();
    query.SetSQL("SELECT Nachname FROM s WHERE IdentNr = :IdentNr");
    query.SetParamAsString("IdentNr", "Z-4711-Wert");
    try {
        query.Open();
        ADD_FAILURE() << "the ended session read";
    } catch (const ESqlError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Die Daten wurden nicht gelesen: die Verbindung zum Datenbankserver ist "
                                              "abgebrochen."))
            << e.ErrorNumber() << " " << e.ServerText().toStdString();
    }
}

} // namespace
} // namespace verko::test
