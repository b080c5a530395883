// Backups, restores and a save of many pupils, each run by a child process of this test program that is killed
// with SIGKILL at random moments of its run (its whole process group, so no client program outlives it). After
// each kill the database is what the next start of the program finds: it must open as current with every table as
// before or as after the whole run, or carry the mark of an interrupted restore, which the next login reports. A
// backup must leave the database as it was and the earlier backup file byte for byte, or a new one that is whole
// and restores. A full disk is a file-size limit on the child.
#include "CatalogueDbTest.h"
#include "PersistenceTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/SchuelerListe.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/ZipArchive.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace verko::test {
namespace {

// The child's road and what it works on; set only in the environment of a child this test starts.
const char* const kRoad = "VERKO_KILLED_RUN";
const char* const kRoadDatabase = "VERKO_KILLED_RUN_DB";
const char* const kRoadUser = "VERKO_KILLED_RUN_USER";
const char* const kRoadFile = "VERKO_KILLED_RUN_FILE";
const char* const kRoadFileLimit = "VERKO_KILLED_RUN_FSIZE";
// Set when the database carries the mark of an interrupted restore: the child's restore is told to go on.
const char* const kRoadGoOn = "VERKO_KILLED_RUN_GO_ON";
const QByteArray kReady = "[[killed-run: ready]]";
const QByteArray kSucceeded = "[[killed-run: succeeded]]";
const QByteArray kFailed = "[[killed-run: failed]]";
const QString kAccountPassword = QStringLiteral("absturz1");
const QString kZipPassword = QStringLiteral("geheim1");
constexpr int kKillsPerRoad = 20;
constexpr int kPupils = 200;
// Bound of every wait on the child, its clients and its server sessions.
constexpr int kWaitMs = 30000;

// ---------------------------------------------------------------------------------------------------------------
// The child

// The program's objects as the program sets them up, on the database and account the parent named.
class KilledRunChild : public ::testing::Test {
public:
    void TestBody() override {
        // Started ahead while the parent still looks at the previous run: the road begins on the parent's word.
        char go[8] = {};
        ASSERT_NE(std::fgets(go, sizeof go, stdin), nullptr) << "the parent went away";
        const QString road = qEnvironmentVariable(kRoad);
        const TestServer& server = TestServer::Get();
        TOptions options(npVerko);
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(qEnvironmentVariable(kRoadDatabase));
        options.SetUserName(qEnvironmentVariable(kRoadUser));
        options.SetUserPassword(kAccountPassword);
        options.SetChanged(false);
        const QString file = qEnvironmentVariable(kRoadFile);
        if (qEnvironmentVariableIsSet(kRoadFileLimit)) {
            // A full disk: writes beyond the limit fail with EFBIG rather than ending the writer.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlim_t limit = rlim_t(qEnvironmentVariable(kRoadFileLimit).toLongLong());
            const rlimit bound{limit, limit};
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &bound), 0);
        }
        ScriptedUserInteraction user;
        if (qEnvironmentVariableIsSet(kRoadGoOn))
            user.Answer(TUserAnswer::Ok);
        ScriptedAdminLogin login;
        TAdminConnectionFactory admin(options, &login);
        ScriptedBackupDialogs dialogs;
        dialogs.PasswordResult = 1;
        dialogs.Password = kZipPassword;
        TBackupDatenModul module(options, user, admin, dialogs);
        bool done = false;
        if (road == QLatin1String("save")) {
            done = SavePupils(options);
        } else {
            Ready();
            if (road == QLatin1String("backup-sql"))
                done = module.DoBackup(bdmDevart, file, 1, false, QString(), QString());
            else if (road == QLatin1String("backup-zip"))
                done = module.DoBackup(bdmDevart, file, IBackupDialogs::ZipFilter, false, QString(), QString());
            else if (road == QLatin1String("restore-client"))
                done = module.RestoreFile(bdmExe, file, false);
            else if (road == QLatin1String("restore-script"))
                done = module.RestoreFile(bdmDevart, file, false);
            else
                FAIL() << "unknown road " << road.toStdString();
        }
        std::printf("%s\n%s\n", (done ? kSucceeded : kFailed).constData(), user.Transcript().toUtf8().constData());
        std::fflush(stdout);
    }

private:
    static void Ready() {
        std::printf("%s\n", kReady.constData());
        std::fflush(stdout);
    }

    // Every pupil of the school read in full, renamed and saved as one list, as the program saves a list.
    static bool SavePupils(const TOptions& options) {
        TtiOPFManager& manager = TtiOPFManager::Get();
        manager.Reset();
        TtiPersistenceLayerDevartMySQL::Register();
        manager.PersistenceLayers().SetDefaultLayerName(cMySQLPersistenceLayerName);
        manager.ConnectDatabase(QStringLiteral("%1:%2:%3:2:12:0:0:0")
                                    .arg(options.ServerName())
                                    .arg(options.ServerPort())
                                    .arg(options.DatabaseName()),
                                options.UserName(), options.UserPassword());
        FreeAppData();
        RegisterVisitors();
        TSchreibrecht rechte;
        SetRechteProvider(&rechte);
        TSchuelerListe liste;
        liste.Read();
        EXPECT_EQ(liste.Count(), kPupils);
        for (int i = 0; i < liste.Count(); ++i)
            liste.Items(i)->SetNachname(QStringLiteral("Gespeichert %1").arg(i));
        Ready();
        liste.Save();
        // The framework as at program start, as the program leaves it at its end.
        FreeAppData();
        SetRechteProvider(nullptr);
        manager.Reset();
        TtiPersistenceLayerDevartMySQL::Unregister();
        return true;
    }
};

const bool gChildRegistered = [] {
    if (!qEnvironmentVariableIsSet(kRoad))
        return false;
    ::testing::RegisterTest("KilledRunChild", "Road", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new KilledRunChild; });
    return true;
}();

// ---------------------------------------------------------------------------------------------------------------
// The parent's view of a child

// Whether a process of the group is still alive (a zombie holds neither files nor connections).
bool GroupAlive(pid_t group) {
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (comm) state ppid pgrp ...": the name may hold spaces and parentheses.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toInt() == group && fields[0] != "Z")
            return true;
    }
    return false;
}

class Child {
public:
    Child(const QString& road, const QMap<QString, QString>& settings, const QString& tempFolder) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kRoad), road);
        for (auto it = settings.begin(); it != settings.end(); ++it)
            environment.insert(it.key(), it.value());
        // The child's private folders, option files and plain dumps, also those a kill leaves, go with the test's.
        environment.insert(QStringLiteral("TMPDIR"), tempFolder);
        FProcess.setProcessEnvironment(environment);
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FRoad = road;
        FSettings = settings;
        // A group of its own, which the client programs it starts join: one kill reaches them all.
        FProcess.setChildProcessModifier([] { ::setsid(); });
        FProcess.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=KilledRunChild.Road"), QStringLiteral("--gtest_color=no")});
        FStarted = FProcess.waitForStarted(kWaitMs);
        FPid = pid_t(FProcess.processId());
    }
    ~Child() {
        if (FProcess.state() != QProcess::NotRunning)
            Kill();
    }

    // Lets the child set out and waits until it is about to take its road; false when it did not get there.
    bool WaitReady() {
        FProcess.write("go\n");
        FProcess.waitForBytesWritten(kWaitMs);
        QDeadlineTimer deadline(kWaitMs);
        while (FStarted && !FOutput.contains(kReady) && !deadline.hasExpired()) {
            if (!FProcess.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))) &&
                FProcess.state() == QProcess::NotRunning)
                break;
            FOutput += FProcess.readAll();
        }
        FOutput += FProcess.readAll();
        FRoadTimer.start();
        return FOutput.contains(kReady);
    }
    // True when the child ended within `ms`.
    bool WaitFinished(int ms) {
        const bool finished = FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(ms);
        FOutput += FProcess.readAll();
        if (finished && FRoadMs < 0)
            FRoadMs = FRoadTimer.elapsed();
        return finished;
    }
    // SIGKILL to the whole group, then until the child and its clients are gone.
    bool Kill() {
        ::kill(-FPid, SIGKILL);
        const bool finished = WaitFinished(kWaitMs);
        QDeadlineTimer deadline(kWaitMs);
        while (GroupAlive(FPid) && !deadline.hasExpired())
            QThread::msleep(2);
        return finished && !GroupAlive(FPid);
    }
    bool Succeeded() const {
        return FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0 &&
               FOutput.contains(kSucceeded);
    }
    bool ReportedFailure() const { return FOutput.contains(kFailed); }
    bool Takes(const QString& road, const QMap<QString, QString>& settings) const {
        return FRoad == road && FSettings == settings;
    }
    qint64 RoadMs() const { return FRoadMs; }
    std::string Output() const {
        return QStringLiteral("exit status %1, code %2\n")
                   .arg(int(FProcess.exitStatus()))
                   .arg(FProcess.exitCode())
                   .toStdString() +
               FOutput.toStdString();
    }

private:
    QProcess FProcess;
    QString FRoad;
    QMap<QString, QString> FSettings;
    bool FStarted = false;
    pid_t FPid = 0;
    QByteArray FOutput;
    QElapsedTimer FRoadTimer;
    qint64 FRoadMs = -1;
};

// ---------------------------------------------------------------------------------------------------------------
// States of the database

bool IsScratch(const QString& name) {
    // The module's own objects of a restore's rights check and of the users kept across a restore.
    return name.startsWith(QLatin1String("verko_rechtepruefung")) || name.endsWith(QLatin1String("kopie")) ||
           name.endsWith(QLatin1String("_verkoneu")) || name.endsWith(QLatin1String("_verkoalt"));
}

// Every table's CHECKSUM, every view's and routine's presence; `info` by its rows and versions, since the stamp of
// the last backup is set anew by a finished restore. Scratch objects of the module are listed apart.
struct State {
    QMap<QString, QString> parts;
    QStringList scratch;
    QString Version() const { return parts.value(QStringLiteral("info")).section(':', 1); }
};

State ReadState(const OwnDatabase& db) {
    TSqlConnection connection;
    connection.Open(db.Params(db.Name()));
    State state;
    TSqlQuery query(connection);
    query.SetSQL(QStringLiteral("SELECT table_name, table_type FROM information_schema.tables WHERE table_schema = "
                                "DATABASE() UNION ALL SELECT routine_name, 'ROUTINE' FROM information_schema.routines "
                                "WHERE routine_schema = DATABASE()"));
    query.Open();
    QStringList tables;
    bool info = false;
    for (; !query.Eof(); query.Next()) {
        const QString name = query.FieldValueByIndex(0).toString().toLower();
        const QString type = query.FieldValueByIndex(1).toString();
        if (IsScratch(name))
            state.scratch << name;
        else if (name == QLatin1String("info"))
            info = true;
        else if (type == QLatin1String("BASE TABLE"))
            tables << QLatin1Char('`') + name + QLatin1Char('`');
        else if (type != QLatin1String("BASE TABLE"))
            state.parts.insert(name, type);
    }
    query.Close();
    if (!tables.isEmpty()) {
        query.SetSQL(QStringLiteral("CHECKSUM TABLE ") + tables.join(QStringLiteral(", ")));
        query.Open();
        for (; !query.Eof(); query.Next())
            state.parts.insert(query.FieldValueByIndex(0).toString().section('.', 1).toLower(),
                               query.FieldValueByIndex(1).toString());
        query.Close();
    }
    if (info) {
        query.SetSQL(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT(id, ':', DBVersionMajor, '.', DBVersionMinor) "
                                    "ORDER BY id), '') FROM info"));
        query.Open();
        state.parts.insert(QStringLiteral("info"), query.FieldValueByIndex(0).toString());
    }
    state.scratch.sort();
    return state;
}

// "" when `now` is `before` or `after` in every part; else each part that is neither, or the parts that are
// before and after at once.
QString Mixture(const State& now, const State& before, const State& after) {
    if (now.parts == before.parts || now.parts == after.parts)
        return QString();
    QStringList asBefore, asAfter, neither;
    QStringList names = now.parts.keys() + before.parts.keys() + after.parts.keys();
    names.removeDuplicates();
    names.sort();
    for (const QString& name : names) {
        const QString value = now.parts.value(name, QStringLiteral("(missing)"));
        const bool b = value == before.parts.value(name, QStringLiteral("(missing)"));
        const bool a = value == after.parts.value(name, QStringLiteral("(missing)"));
        if (b && a)
            continue;
        (b ? asBefore : a ? asAfter : neither) << name + '=' + value;
    }
    return QStringLiteral("as before: [%1]; as after: [%2]; neither: [%3]")
        .arg(asBefore.join(' '), asAfter.join(' '), neither.join(' '));
}

// What the next start of the program finds: the framework's login with the program's version.
struct NextStart {
    bool usable = false;
    bool restoreOffered = false;
    std::string failure;
};

NextStart StartProgram(const OwnDatabase& db) {
    const TestServer& server = TestServer::Get();
    NextStart result;
    TtiOPFManager& manager = TtiOPFManager::Get();
    manager.Reset();
    TtiPersistenceLayerDevartMySQL::Register();
    manager.PersistenceLayers().SetDefaultLayerName(cMySQLPersistenceLayerName);
    try {
        manager.ConnectDatabase(QStringLiteral("%1:%2:%3:2:12:0:0:0").arg(server.host).arg(server.port).arg(db.Name()),
                                server.user, server.password);
        result.usable = true;
    } catch (const EVerkoDBVersionDifferent& e) {
        // The login offers a restore for exactly this mark.
        result.restoreOffered = e.VerMajor() == -1 && e.VerMinor() == -1;
        if (!result.restoreOffered)
            result.failure = e.what();
    } catch (const std::exception& e) {
        result.failure = e.what();
    }
    manager.Reset();
    TtiPersistenceLayerDevartMySQL::Unregister();
    ConnectErrorCode = 0;
    return result;
}

// A copy of a database's tables in a schema of its own, and the way back to it after a killed run: the tables that
// differ get the copy's rows again, missing ones their CREATE statement, the module's scratch objects go.
class Snapshot {
public:
    explicit Snapshot(OwnDatabase& db) : FDb(db), FName(db.Name() + QStringLiteral("_stand")) {
        FDb.Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(FName));
        FDb.Exec(QStringLiteral("CREATE DATABASE `%1`").arg(FName));
        FState = ReadState(FDb);
        TSqlConnection connection;
        connection.Open(FDb.Params(FDb.Name()));
        TSqlQuery query(connection);
        for (const QString& table : Tables()) {
            query.SetSQL(QStringLiteral("SHOW CREATE TABLE `%1`").arg(table));
            query.Open();
            FCreate.insert(table, query.FieldValueByIndex(1).toString());
            query.Close();
            Exec(connection,
                 QStringLiteral("CREATE TABLE `%1`.`%2` LIKE `%2`; INSERT INTO `%1`.`%2` SELECT * FROM `%2`")
                     .arg(FName, table));
        }
    }
    ~Snapshot() { FDb.Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(FName)); }
    const State& Taken() const { return FState; }

    void PutBack() {
        const State now = ReadState(FDb);
        if (now.parts == FState.parts && now.scratch.isEmpty())
            return;
        TSqlConnection connection;
        connection.Open(FDb.Params(FDb.Name()));
        Exec(connection, QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
        for (const QString& name : now.scratch)
            Exec(connection, QStringLiteral("DROP TABLE IF EXISTS `%1`; DROP FUNCTION IF EXISTS `%1`").arg(name));
        for (const QString& table : Tables()) {
            if (now.parts.value(table) == FState.parts.value(table))
                continue;
            if (!now.parts.contains(table))
                Exec(connection, FCreate.value(table));
            Exec(connection,
                 QStringLiteral("DELETE FROM `%2`; INSERT INTO `%2` SELECT * FROM `%1`.`%2`").arg(FName, table));
        }
    }

private:
    QStringList Tables() const {
        QStringList tables;
        for (auto it = FState.parts.begin(); it != FState.parts.end(); ++it)
            if (it.value() != QLatin1String("VIEW") && it.value() != QLatin1String("ROUTINE"))
                tables << it.key();
        return tables;
    }
    static void Exec(TSqlConnection& connection, const QString& sql) {
        TSqlQuery query(connection);
        query.SetSQL(sql);
        query.ExecSQL();
    }
    OwnDatabase& FDb;
    QString FName;
    State FState;
    QMap<QString, QString> FCreate;
};

// A pupil's photo of a few kilobytes, a JPEG of its own for each.
QByteArray Photo(int pupil) {
    QImage image(48, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * pupil) % 256, (y * 7 + pupil) % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---------------------------------------------------------------------------------------------------------------
// The fixture: a school of 200 pupils with addresses and photos, and an account of its own for the child, so that
// the child's server sessions can be told from the test's.

class KilledRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        FAccount = QStringLiteral("vkr_%1").arg(FSchool.Name().section('_', 2));
        FSchool.Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(FAccount));
        FSchool.Exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%2'").arg(FAccount, kAccountPassword));
        FSchool.Exec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%'").arg(FSchool.Name(), FAccount));
        QStringList personen, schueler, adressen, bilder;
        for (int i = 1; i <= kPupils; ++i) {
            const int id = 1000 + i;
            personen << QStringLiteral("(%1, 'Rufname %2', 'Nachname ''%2'' Müller', '%3', 'x')")
                            .arg(id)
                            .arg(i)
                            .arg(i % 2 ? 'm' : 'w');
            schueler << QStringLiteral("(%1, 'Bemerkung %2')").arg(id).arg(i);
            adressen << QStringLiteral("(%1, %2, 'Lindenweg %3', 1)").arg(5000 + i).arg(id).arg(i);
            bilder << QStringLiteral("(%1, UNHEX('%2'))").arg(id).arg(QString::fromLatin1(Photo(i).toHex()));
        }
        Run("INSERT INTO person (Id, Rufname, Nachname, Geschlecht, IdentNummer) VALUES " + personen.join(','));
        Run("INSERT INTO schueler (Id, Bemerkungen) VALUES " + schueler.join(','));
        Run("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz) VALUES " + adressen.join(','));
        Run("INSERT INTO bild (Id, Data) VALUES " + bilder.join(','));
        const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed();
        FSeed = seed != 0 ? seed : std::random_device()();
        FRandom.seed(FSeed);
    }
    void TearDown() override {
        FSpare.reset();
        FSchool.Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(FAccount));
    }

    void Run(const QString& sql) const { FSchool.Exec(QStringLiteral("USE `%1`; ").arg(FSchool.Name()) + sql); }
    QString File(const QString& name) const { return QDir(FFiles.path()).filePath(name); }
    std::unique_ptr<TBackupDatenModul> Module(OwnDatabase& db) {
        FAdmins.push_back(std::make_unique<TAdminConnectionFactory>(db.Options(), &FLogin));
        return std::make_unique<TBackupDatenModul>(db.Options(), FUser, *FAdmins.back(), FDialogs);
    }

    std::unique_ptr<Child> StartChild(const QString& road, const QString& file, qint64 fileLimit = -1,
                                      bool goOn = false) {
        QMap<QString, QString> settings{{QString::fromLatin1(kRoadDatabase), FSchool.Name()},
                                        {QString::fromLatin1(kRoadUser), FAccount},
                                        {QString::fromLatin1(kRoadFile), file}};
        if (fileLimit >= 0)
            settings.insert(QString::fromLatin1(kRoadFileLimit), QString::number(fileLimit));
        if (goOn)
            settings.insert(QString::fromLatin1(kRoadGoOn), QStringLiteral("1"));
        // The process of the next run starts while this one runs: its start is no part of the road.
        std::unique_ptr<Child> child = FSpare && FSpare->Takes(road, settings)
                                           ? std::move(FSpare)
                                           : std::make_unique<Child>(road, settings, FChildTemp.path());
        FSpare = std::make_unique<Child>(road, settings, FChildTemp.path());
        return child;
    }
    // Until the server has ended every session of the child's account.
    bool SessionsEnded() const {
        QDeadlineTimer deadline(kWaitMs);
        const QString count =
            QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '%1'").arg(FAccount);
        while (FSchool.Scalar(count).toInt() > 0) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(2);
        }
        return true;
    }
    // A run to its end; its duration from the start of its road, -1 when it failed.
    qint64 RunWhole(const QString& road, const QString& file, bool goOn = false) {
        auto child = StartChild(road, file, -1, goOn);
        EXPECT_TRUE(child->WaitReady()) << child->Output();
        EXPECT_TRUE(child->WaitFinished(kWaitMs * 4)) << child->Output();
        EXPECT_TRUE(SessionsEnded());
        EXPECT_TRUE(child->Succeeded()) << child->Output();
        return child->Succeeded() ? child->RoadMs() : -1;
    }
    // A run killed after `delayMs` of its road (or ended by itself before).
    void RunKilled(const QString& road, const QString& file, int delayMs) {
        auto child = StartChild(road, file);
        ASSERT_TRUE(child->WaitReady()) << child->Output();
        if (!child->WaitFinished(delayMs)) {
            ASSERT_TRUE(child->Kill()) << "the child or a client of it outlived the kill";
        }
        ASSERT_TRUE(SessionsEnded()) << "the server kept a session of the killed child";
    }
    // A restore killed as soon as the database carries its mark, or ended by itself before the mark was seen.
    // However long the steps before the mark take on a loaded machine, the kill meets the restore while it runs.
    void RunKilledOnceMarked(const QString& road, const QString& file) {
        auto child = StartChild(road, file);
        ASSERT_TRUE(child->WaitReady()) << child->Output();
        TSqlConnection connection;
        connection.Open(FSchool.Params(FSchool.Name()));
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("SELECT COUNT(*) FROM info WHERE DBVersionMajor = -1 AND DBVersionMinor = -1"));
        QDeadlineTimer deadline(kWaitMs);
        while (!child->WaitFinished(0)) {
            query.Open();
            const bool marked = query.FieldValueByIndex(0).toInt() > 0;
            query.Close();
            if (marked) {
                ASSERT_TRUE(child->Kill()) << "the child or a client of it outlived the kill";
                break;
            }
            ASSERT_FALSE(deadline.hasExpired()) << "the restore neither marked the database nor ended\n"
                                                << child->Output();
            QThread::msleep(1);
        }
        ASSERT_TRUE(SessionsEnded()) << "the server kept a session of the killed child";
    }
    // The moment of kill `kill`: one at random in each of as many equal slices of the road as there are kills, in
    // a random order, so that its first and last milliseconds are met as often as its middle.
    int Delay(int kill, qint64 roadMs) {
        if (kill % kKillsPerRoad == 0) {
            FSlices.clear();
            for (int slice = 0; slice < kKillsPerRoad; ++slice)
                FSlices.push_back(slice);
            std::shuffle(FSlices.begin(), FSlices.end(), FRandom);
        }
        const double width = double(qMax<qint64>(1, roadMs)) / kKillsPerRoad;
        const double start = FSlices[size_t(kill % kKillsPerRoad)] * width;
        return int(std::uniform_real_distribution<double>(start, start + width)(FRandom));
    }

    // The next start after a killed run: usable with every table as before or as after, or the restore offered.
    void ExpectNextStart(const State& before, const State& after, bool restoreMayBeOffered) {
        const State now = ReadState(FSchool);
        const NextStart start = StartProgram(FSchool);
        EXPECT_TRUE(start.failure.empty()) << start.failure;
        if (start.restoreOffered) {
            EXPECT_TRUE(restoreMayBeOffered) << "the database was marked as restoring";
            return;
        }
        ASSERT_TRUE(start.usable);
        EXPECT_EQ(now.Version(), "2.12");
        EXPECT_EQ(Mixture(now, before, after).toStdString(), "")
            << "version " << now.Version().toStdString()
            << " over mixed data; scratch objects: " << now.scratch.join(' ').toStdString();
    }

    // A backup file that is whole: it passes the restore's own check, and restored into a database of its own it
    // gives the school as it is.
    void ExpectWholeBackup(const QString& path, const State& school) {
        QString dump = path;
        QTemporaryDir unpacked;
        if (TBackupDatenModul::IsFileZipped(path)) {
            ASSERT_NO_THROW(dump = TZipArchive::ExtractFirst(path, unpacked.path(), kZipPassword)) << "a cut archive";
        }
        ASSERT_NO_THROW(TBackupDatenModul::PruefeVollstaendigkeit(dump, path)) << "a cut dump";
        OwnDatabase probe;
        const size_t calls = FUser.Calls().size();
        ASSERT_TRUE(Module(probe)->RestoreFile(bdmAuto, path, false)) << FUser.Transcript().toStdString();
        EXPECT_EQ(FUser.Texts(TUserCallKind::Error), QStringList());
        EXPECT_EQ(Mixture(ReadState(probe), school, school).toStdString(), "");
        EXPECT_EQ(FUser.Calls().size(), calls + 1) << "only the restore's success";
    }

    // Kills of a backup road: the database stays, the earlier file stays byte for byte or a new whole one replaces
    // it.
    void KillBackups(const QString& road, const QString& target) {
        const State school = ReadState(FSchool);
        const qint64 roadMs = RunWhole(road, target);
        ASSERT_GT(roadMs, 0);
        ExpectWholeBackup(target, school);
        QByteArray earlier = FileBytes(target);
        int replaced = 0;
        for (int kill = 0; kill < kKillsPerRoad; ++kill) {
            const int delay = Delay(kill, roadMs);
            SCOPED_TRACE(QStringLiteral("%1, kill %2 after %3 of %4 ms, seed %5")
                             .arg(road)
                             .arg(kill)
                             .arg(delay)
                             .arg(roadMs)
                             .arg(FSeed)
                             .toStdString());
            RunKilled(road, target, delay);
            ExpectNextStart(school, school, false);
            const QByteArray now = FileBytes(target);
            if (now != earlier) {
                ExpectWholeBackup(target, school);
                earlier = now;
                ++replaced;
            }
            if (HasFailure())
                return;
        }
        std::printf("%s: %d kills over %lld ms, %d left a new backup\n", qPrintable(road), kKillsPerRoad,
                    static_cast<long long>(roadMs), replaced);
    }

    // Kills of a restore road from the school as it is now (`before`) to the school of the dump with the program's
    // users as they are now.
    void KillRestores(const QString& road, const QString& dump, const State& dumped) {
        Snapshot before(FSchool);
        State expected = dumped;
        for (const char* table : {"benutzer", "rolle", "recht", "rollerecht", "konfig"})
            expected.parts.insert(QLatin1String(table), before.Taken().parts.value(QLatin1String(table)));
        const qint64 roadMs = RunWhole(road, dump);
        ASSERT_GT(roadMs, 0);
        const State restored = ReadState(FSchool);
        ASSERT_EQ(Mixture(restored, expected, expected).toStdString(), "")
            << "the restore itself does not restore, or does not keep the users";
        int marked = 0;
        // The last kill must leave the mark, so that the restore the next login offers is taken too. The random
        // moments are taken from the whole run's duration, which a loaded machine stretches or shrinks for the
        // runs that follow: when the last of them missed the restore, the kills after it wait for the mark.
        bool markedLast = false;
        int kills = 0;
        for (; kills < kKillsPerRoad || (!markedLast && kills < 2 * kKillsPerRoad); ++kills) {
            const int kill = kills;
            before.PutBack();
            ASSERT_EQ(Mixture(ReadState(FSchool), before.Taken(), before.Taken()).toStdString(), "");
            const bool atRandom = kill < kKillsPerRoad;
            const int delay = atRandom ? Delay(kill, roadMs) : -1;
            SCOPED_TRACE(QStringLiteral("%1, kill %2 after %3 of %4 ms, seed %5")
                             .arg(road)
                             .arg(kill)
                             .arg(atRandom ? QString::number(delay) : QStringLiteral("the mark"))
                             .arg(roadMs)
                             .arg(FSeed)
                             .toStdString());
            if (atRandom)
                RunKilled(road, dump, delay);
            else
                RunKilledOnceMarked(road, dump);
            markedLast = ReadState(FSchool).Version() == QLatin1String("-1.-1");
            marked += markedLast;
            ExpectNextStart(before.Taken(), restored, true);
            if (HasFailure())
                return;
        }
        ASSERT_TRUE(markedLast) << "no kill met the restore while it ran";
        // The offered restore of the same file, over what the killed one left, gives the restored school.
        ASSERT_GT(RunWhole(road, dump, true), 0);
        EXPECT_EQ(Mixture(ReadState(FSchool), restored, restored).toStdString(), "");
        EXPECT_TRUE(ReadState(FSchool).scratch.isEmpty()) << ReadState(FSchool).scratch.join(' ').toStdString();
        before.PutBack();
        std::printf("%s: %d kills over %lld ms, %d left the mark of an interrupted restore\n", qPrintable(road), kills,
                    static_cast<long long>(roadMs), marked);
    }

    OwnDatabase FSchool;
    QString FAccount;
    QTemporaryDir FFiles;
    QTemporaryDir FChildTemp;
    ScriptedUserInteraction FUser;
    ScriptedAdminLogin FLogin;
    ScriptedBackupDialogs FDialogs;
    std::vector<std::unique_ptr<TAdminConnectionFactory>> FAdmins;
    std::unique_ptr<Child> FSpare;
    std::vector<int> FSlices;
    unsigned FSeed = 0;
    std::mt19937 FRandom;
};

TEST_F(KilledRunTest, AKilledBackupLeavesTheDatabaseAndTheEarlierBackupOrAWholeNewOne) {
    FDialogs.PasswordResult = 1;
    FDialogs.Password = kZipPassword;
    const struct {
        const char* road;
        const char* file;
    } roads[] = {{"backup-sql", "schule.sql"}, {"backup-zip", "schule.zip"}};
    for (const auto& road : roads) {
        KillBackups(QString::fromLatin1(road.road), File(QString::fromLatin1(road.file)));
        if (HasFailure())
            return;
    }
}

TEST_F(KilledRunTest, ABackupOnAFullDiskLeavesTheEarlierBackupAsItWas) {
    FDialogs.PasswordResult = 1;
    FDialogs.Password = kZipPassword;
    const State school = ReadState(FSchool);
    for (const char* name : {"schule.sql", "schule.zip"}) {
        SCOPED_TRACE(name);
        const QString target = File(QString::fromLatin1(name));
        const QString road = target.endsWith(QLatin1String(".zip")) ? "backup-zip" : "backup-sql";
        ASSERT_GT(RunWhole(road, target), 0);
        const QByteArray earlier = FileBytes(target);
        // Half of the earlier file: the dump, as large as the plain file and larger than the archive, does not fit.
        auto child = StartChild(road, target, earlier.size() / 2);
        ASSERT_TRUE(child->WaitReady()) << child->Output();
        ASSERT_TRUE(child->WaitFinished(kWaitMs * 4)) << child->Output();
        ASSERT_TRUE(SessionsEnded());
        EXPECT_TRUE(child->ReportedFailure()) << "a backup beyond the file-size limit was reported as done\n"
                                              << child->Output();
        EXPECT_TRUE(FileBytes(target) == earlier) << "the earlier backup was changed";
        EXPECT_EQ(Mixture(ReadState(FSchool), school, school).toStdString(), "");
        QStringList left = QDir(FFiles.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("schule.sql"));
        left.removeAll(QStringLiteral("schule.zip"));
        EXPECT_EQ(left, QStringList()) << "the failed backup left a file beside the target";
    }
    for (const char* name : {"schule.sql", "schule.zip"})
        ExpectWholeBackup(File(QString::fromLatin1(name)), school);
}

TEST_F(KilledRunTest, AKilledRestoreLeavesTheOldSchoolTheRestoredOneOrTheMarkOfAnInterruptedRestore) {
    const State dumped = ReadState(FSchool);
    const struct {
        const char* road;
        TbdmSicherungsart kind;
    } roads[] = {{"restore-client", bdmExe}, {"restore-script", bdmDevart}};
    for (const auto& road : roads) {
        ASSERT_TRUE(Module(FSchool)->DoBackup(road.kind, File(QLatin1String(road.road) + QStringLiteral(".sql")), 1,
                                              false, QString(), QString()))
            << FUser.Transcript().toStdString();
    }
    // The school goes on after its backups: every name, every address and half the photos change, and so do the
    // program's users, which a restore keeps as they are.
    Run("UPDATE person SET Nachname = CONCAT('Neu ', Id)");
    Run("UPDATE benutzer SET Name = CONCAT(Name, ' neu')");
    Run("UPDATE adresse SET Strasse = CONCAT('Birkenweg ', Id)");
    Run("DELETE FROM bild WHERE Id % 2 = 0");
    for (const auto& road : roads) {
        KillRestores(QString::fromLatin1(road.road), File(QLatin1String(road.road) + QStringLiteral(".sql")), dumped);
        if (HasFailure())
            return;
    }
}

TEST_F(KilledRunTest, AKilledSaveOfManyPupilsIsSavedWholeOrNotAtAll) {
    Snapshot before(FSchool);
    const qint64 roadMs = RunWhole(QStringLiteral("save"), QString());
    ASSERT_GT(roadMs, 0);
    const State saved = ReadState(FSchool);
    ASSERT_NE(Mixture(saved, before.Taken(), before.Taken()).toStdString(), "") << "the save changed nothing";
    for (int kill = 0; kill < kKillsPerRoad; ++kill) {
        before.PutBack();
        const int delay = Delay(kill, roadMs);
        SCOPED_TRACE(QStringLiteral("kill %1 after %2 of %3 ms, seed %4")
                         .arg(kill)
                         .arg(delay)
                         .arg(roadMs)
                         .arg(FSeed)
                         .toStdString());
        RunKilled(QStringLiteral("save"), QString(), delay);
        ExpectNextStart(before.Taken(), saved, false);
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace verko::test
