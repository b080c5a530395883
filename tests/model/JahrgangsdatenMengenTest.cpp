// The reads of the promotion for a whole selection of pupils at once: the same results as the reads for one pupil,
// on a number of connections and statements that does not grow with the pupils.
#include "model/HelperJahrgangsdaten.h"

#include "DirectSqlTestSupport.h"
#include "db/SqlTestConnection.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>

namespace verko::test {
namespace {

// Three school years; levels 5, 6, 7 and a level 10 (which sorts before 5 as text).
const char* const kDreiJahre[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS')",
    "INSERT INTO schuljahr (Id, Bezeichnung) VALUES (100, '22/23'), (200, '23/24'), (300, '24/25')",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (110, 10, 100), (210, 10, 200), (310, 10, 300)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '5a', 5, 110), "
    "(112, '10a', 10, 110), (211, '5b', 5, 210), (212, '6a', 6, 210), (311, '6b', 6, 310), (312, '7a', 7, 310)",
    // 1001 repeats 5 (not promoted, then promoted), now in 6. 1002 repeats 10, steps back in 6 (also a repeat)
    // and repeats outside the school (no group), with two end dates in one year. 1003 has nothing, 1004 only
    // the current stay, without end date.
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) VALUES "
    "(501, 1001, 111, 5, '2023-07-31'), (502, 1001, 211, 1, '2024-07-31'), (503, 1001, 311, 0, NULL), "
    "(601, 1002, 112, 6, '2023-07-31'), (602, 1002, 212, 7, '2024-01-31'), (603, 1002, NULL, 5, '2024-07-15'), "
    "(604, 1002, 311, 6, '2025-02-28'), (605, 1002, 312, 0, NULL), "
    "(701, 1004, 312, 0, NULL)",
};
const QList<int> kMengenSchueler = {1001, 1002, 1003, 1004};

class JahrgangsdatenMengenTest : public ::testing::Test {
protected:
    JahrgangsdatenMengenTest() {
        for (const char* sql : kDreiJahre)
            db.Exec(QString::fromUtf8(sql));
    }

    ~JahrgangsdatenMengenTest() override {
        for (const char* host : {"localhost", "127.0.0.1", "%"})
            db.Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(FZaehlKonto, QLatin1String(host)));
    }

    // The connections of the reads under count go through an account of this case's own, so that the server's
    // statistics of that account count them alone while other test programs use the same server.
    TSqlConnectionParams Gezaehlt() {
        if (FZaehlKonto.isEmpty()) {
            FZaehlKonto = QStringLiteral("zaehl_") + db.Name();
            db.Exec(QStringLiteral("SET GLOBAL userstat = 1"));
            for (const char* host : {"localhost", "127.0.0.1", "%"}) {
                db.Exec(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'%2' IDENTIFIED BY 'zaehlen'")
                            .arg(FZaehlKonto, QLatin1String(host)));
                db.Exec(QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'%3'")
                            .arg(db.Name(), FZaehlKonto, QLatin1String(host)));
            }
        }
        TSqlConnectionParams params = SqlParamsFor(db);
        params.User = FZaehlKonto;
        params.Password = QStringLiteral("zaehlen");
        return params;
    }

    // The account's connections and statements so far, once every session of the account has ended: the server
    // adds a session's last statements to the account's statistics while it ends it, which may come after the
    // client closed its connection.
    QList<qint64> Zaehler() {
        Gezaehlt();
        const QString offen =
            QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '%1'").arg(FZaehlKonto);
        QDeadlineTimer frist(30000);
        while (Rows(db, offen).value(0) != QLatin1String("0") && !frist.hasExpired())
            QThread::msleep(5);
        EXPECT_EQ(Rows(db, offen).value(0), QLatin1String("0")) << "the account's sessions have ended";
        const QStringList rows =
            Rows(db, QStringLiteral("SELECT TOTAL_CONNECTIONS, SELECT_COMMANDS + UPDATE_COMMANDS + OTHER_COMMANDS FROM "
                                    "information_schema.USER_STATISTICS WHERE USER = '%1'")
                         .arg(FZaehlKonto));
        if (rows.isEmpty())
            return {0, 0};
        return {rows.first().section(QLatin1Char('|'), 0, 0).toLongLong(),
                rows.first().section(QLatin1Char('|'), 1, 1).toLongLong()};
    }

    // Connections and statements used by reading both for the pupils given.
    QList<qint64> Verbrauch(const QList<int>& schueler) {
        const QList<qint64> vorher = Zaehler();
        QHash<int, QString> wiederholer;
        EXPECT_TRUE(GetWiederholteJahrgangsstufen(schueler, 7, wiederholer, ui, Gezaehlt()));
        EXPECT_EQ(GetLetzteEndDaten(schueler, Gezaehlt()).size(), schueler.size());
        const QList<qint64> nachher = Zaehler();
        return {nachher.value(0) - vorher.value(0), nachher.value(1) - vorher.value(1)};
    }

    QString FZaehlKonto;
    TestDatabase db;
    ScriptedUserInteraction ui;
};

TEST_F(JahrgangsdatenMengenTest, TheSelectionGetsWhatEachPupilGetsAlone) {
    for (const int stufe : {0, 5, 7}) {
        QHash<int, QString> menge;
        ASSERT_TRUE(GetWiederholteJahrgangsstufen(kMengenSchueler, stufe, menge, ui, SqlParamsFor(db)));
        ASSERT_EQ(menge.size(), kMengenSchueler.size());
        for (const int id : kMengenSchueler) {
            QString einzeln;
            ASSERT_TRUE(GetWiederholteJahrgangsstufen(QString::number(id), stufe, einzeln, ui, SqlParamsFor(db)));
            EXPECT_EQ(menge.value(id, QStringLiteral("fehlt")), einzeln) << id << " level " << stufe;
        }
    }
    const QHash<int, TDateTime> daten = GetLetzteEndDaten(kMengenSchueler, SqlParamsFor(db));
    ASSERT_EQ(daten.size(), kMengenSchueler.size());
    for (const int id : kMengenSchueler) {
        ASSERT_TRUE(daten.contains(id)) << id;
        EXPECT_EQ(daten.value(id).Value(), GetLetztesEndDatum(id, SqlParamsFor(db)).Value()) << id;
    }

    // The fixture's own results, so that the comparison above does not pass on two equally empty reads.
    QHash<int, QString> menge;
    ASSERT_TRUE(GetWiederholteJahrgangsstufen(kMengenSchueler, 7, menge, ui, SqlParamsFor(db)));
    EXPECT_EQ(menge.value(1001), QStringLiteral("5,7"));
    EXPECT_EQ(menge.value(1002), QStringLiteral("10,6,6,7"));
    EXPECT_EQ(menge.value(1003), QStringLiteral("7"));
    EXPECT_EQ(daten.value(1002).ToGermanDate(), QStringLiteral("28.02.2025"));
    EXPECT_EQ(daten.value(1003).Value(), 0.0);
    EXPECT_EQ(daten.value(1004).Value(), 0.0);
}

TEST_F(JahrgangsdatenMengenTest, ConnectionsAndStatementsDoNotGrowWithThePupils) {
    QList<int> viele = kMengenSchueler;
    QStringList werte;
    for (int id = 1100; id < 1160; ++id) {
        viele << id;
        werte << QStringLiteral("(%1, %2, 312, 5, '2024-07-31')").arg(id + 1000).arg(id);
    }
    db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) VALUES ") +
            werte.join(QStringLiteral(", ")));

    const QList<qint64> wenige = Verbrauch({1001});
    EXPECT_EQ(wenige.value(0), 2) << "one connection for each read";
    EXPECT_EQ(Verbrauch(viele), wenige) << "connections, statements";
}

TEST_F(JahrgangsdatenMengenTest, NoPupilsNeedNoConnection) {
    const QList<qint64> vorher = Zaehler();
    QHash<int, QString> wiederholer{{1, QStringLiteral("alt")}};
    EXPECT_TRUE(GetWiederholteJahrgangsstufen(QList<int>{}, 7, wiederholer, ui, Gezaehlt()));
    EXPECT_TRUE(wiederholer.isEmpty());
    EXPECT_TRUE(GetLetzteEndDaten({}, Gezaehlt()).isEmpty());
    const QList<qint64> nachher = Zaehler();
    EXPECT_EQ(nachher.value(0), vorher.value(0));
}

TEST_F(JahrgangsdatenMengenTest, AFailedConnectIsShownAndGivesNothing) {
    TSqlConnectionParams falsch = SqlParamsFor(db);
    falsch.Password = QStringLiteral("falsch");
    QHash<int, QString> wiederholer;
    EXPECT_FALSE(GetWiederholteJahrgangsstufen(kMengenSchueler, 7, wiederholer, ui, falsch));
    EXPECT_TRUE(wiederholer.isEmpty());
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_TRUE(ui.Calls().front().text.startsWith(QStringLiteral("Fehler beim Verbinden: ")))
        << ui.Transcript().toStdString();
    EXPECT_ANY_THROW(GetLetzteEndDaten(kMengenSchueler, falsch));
}

} // namespace
} // namespace verko::test
