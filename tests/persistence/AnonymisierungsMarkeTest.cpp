/*
 * Checks how a login tells an anonymised export that is still going from one that was abandoned,
 * with a named server lock as the sign of life. For each way the lock's holder can fare, one
 * session sets the mark with the path of a dump, the holder is left alive or ended, and a second
 * session runs the check made after login. While the lock is held, the check may only warn and
 * must keep the mark. Once the holder is gone, it must ask, hand the dump to the restore callback,
 * clear the mark and wipe the file.
 */
#include "persistence/AnonymisierungsMarke.h"

#include "db/SqlConnection.h"
#include "db/SqlTestConnection.h"
#include "db/SqlQuery.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace verko::test {
namespace {

// An SQL expression that each session evaluates for itself, so the session must have the schema
// selected: without one DATABASE() is NULL and so is the whole name. Lock names are server-wide
// and limited to 64 characters; the prefix takes 21, so the first 43 of the schema name count.
const char* const kSperre = "LEFT(CONCAT('verko_anonymisierung.', DATABASE()), 64)";

// Polls the server until `eingetreten` holds: the events here (a lock taken by another process) come from outside.
bool WarteAuf(const std::function<bool()>& eingetreten) {
    QDeadlineTimer frist(30000);
    while (!eingetreten()) {
        // The condition is tried before the deadline, so one that already holds succeeds at once;
        // after 30 seconds the result is false instead of a hang.
        if (frist.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// The server notices a client's end a moment after it: the next login, at once, must still know the run is over.
TEST(AnonymisierungsMarkeTest, ARunCountsAsGoingOnlyWhileTheLocksHolderLives) {
    enum class Ende { Lebt, Geschlossen, VomServerBeendet, ProzessGetoetet };
    const struct {
        const char* name;
        Ende ende;
        bool laeuft;
    } cases[] = {
        {"holder alive", Ende::Lebt, true},
        {"holder's session closed", Ende::Geschlossen, false},
        {"holder's session killed on the server", Ende::VomServerBeendet, false},
        {"holder's process killed", Ende::ProzessGetoetet, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case keeps a mark or lock of one case out of the next.
        TestDatabase db;
        QTemporaryDir ordner;
        const QString dump = ordner.filePath("original.sql");
        {
            QFile datei(dump);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write("-- Dump completed\n");
        }
        auto halter = std::make_unique<TSqlConnection>();
        halter->Open(SqlParamsFor(db));
        anonymisierungsmarke::Setze(*halter, dump);

        QProcess client;
        switch (c.ende) {
        case Ende::Lebt:
            break;
        case Ende::Geschlossen:
            halter.reset();
            break;
        case Ende::VomServerBeendet:
            // Only the server's side of the session ends here; the halter object lives on without
            // knowing it.
            db.Exec(QStringLiteral("KILL CONNECTION %1").arg(halter->ConnectionId()));
            break;
        case Ende::ProzessGetoetet: {
            // The run's lock moves to a client program of its own, which then dies as a killed tool would.
            const qint64 alt = halter->ConnectionId();
            halter.reset();
            QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
            // Passing the password through the environment keeps it off the command line.
            umgebung.insert(QStringLiteral("MYSQL_PWD"), db.Server().password);
            client.setProcessEnvironment(umgebung);
            client.start(QStringLiteral("mariadb"),
                         {QStringLiteral("--host=%1").arg(db.Server().host),
                          QStringLiteral("--port=%1").arg(db.Server().port),
                          QStringLiteral("--user=%1").arg(db.Server().user), QStringLiteral("--batch"),
                          db.Name()});
            ASSERT_TRUE(client.waitForStarted());
            // Its session then idles while the program waits for more input, as a tool's between two statements.
            client.write(QStringLiteral("SELECT GET_LOCK(%1, 60);\n").arg(QLatin1String(kSperre)).toUtf8());
            ASSERT_TRUE(client.waitForBytesWritten());
            // NULL means that nobody holds the lock, and the old id that halter's session is still
            // closing. Only a different id shows that the client program has it.
            ASSERT_TRUE(WarteAuf([&] {
                const QVariant id = db.Scalar(QStringLiteral("SELECT IS_USED_LOCK(%1)").arg(QLatin1String(kSperre)));
                return !id.isNull() && id.toLongLong() != alt;
            })) << "the client program never took the lock";
            // On Unix this is SIGKILL, so the client cannot close its session and the server has
            // to notice the loss itself.
            client.kill();
            ASSERT_TRUE(client.waitForFinished());
            break;
        }
        }

        ScriptedUserInteraction user;
        if (!c.laeuft)
            user.Answer(TUserAnswer::Yes);
        TSqlConnection start;
        start.Open(SqlParamsFor(db));
        QStringList wiederhergestellt;
        // The callback only notes the path and restores nothing, so the cleared mark and the wiped
        // dump checked below are the work of the check itself.
        const bool eigeneDaten = anonymisierungsmarke::PruefeNachAnmeldung(
            start, user, [&](const QString& datei) { wiederhergestellt << datei; });
        if (c.laeuft) {
            EXPECT_FALSE(eigeneDaten);
            EXPECT_TRUE(user.Texts(TUserCallKind::Ask).isEmpty()) << user.Transcript().toStdString();
            // Compares just the opening words; value(0) yields an empty string when no warning
            // came, so the test fails here instead of crashing.
            EXPECT_EQ(user.Texts(TUserCallKind::Warn).value(0).left(54),
                      "Ein anonymisierter Daten-Export dieser Datenbank läuft");
            EXPECT_EQ(wiederhergestellt, QStringList());
            EXPECT_EQ(anonymisierungsmarke::Lies(start), std::optional<QString>(dump));
            // The check took nothing from the run: its lock is still the run's own.
            EXPECT_EQ(db.Scalar(QStringLiteral("SELECT IS_USED_LOCK(%1)").arg(QLatin1String(kSperre))).toLongLong(),
                      halter->ConnectionId());
        } else {
            EXPECT_TRUE(eigeneDaten) << user.Transcript().toStdString();
            ASSERT_EQ(user.Texts(TUserCallKind::Ask).size(), 1) << user.Transcript().toStdString();
            EXPECT_TRUE(user.Texts(TUserCallKind::Ask)[0].contains("\"" + dump + "\""));
            EXPECT_EQ(wiederhergestellt, QStringList{dump});
            EXPECT_EQ(anonymisierungsmarke::Lies(start), std::nullopt);
            EXPECT_FALSE(QFile::exists(dump)) << "the restored dump is wiped";
            EXPECT_TRUE(db.Scalar(QStringLiteral("SELECT IS_USED_LOCK(%1)").arg(QLatin1String(kSperre))).isNull())
                << "the check keeps no lock of its own";
        }
    }
}

} // namespace
} // namespace verko::test
