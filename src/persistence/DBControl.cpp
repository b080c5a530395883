/*
 * Brings the program's database server up when the control object is made and takes it down when
 * the program closes. The constructor pings the configured address, decides whether an answering
 * server may be used and otherwise starts one, setting up a new folder on the way. CloseDBControl
 * and the destructor both end in StopServer, which acts only while FServerGestartet is set, so a
 * server that was merely found running is left alone. FServerPid holds the detached process that
 * the waiting loops watch. Pings and the shutdown command run mariadb-admin through RunMySQLAdmin,
 * and the waits process events, so other program code can run during them.
 */
#include "persistence/DBControl.h"

#include "base/CommandExec.h"
#include "base/Exception.h"
#include "base/Log.h"
#include "base/ProgramData.h"
#include "base/UserInteraction.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/ClientOptionFile.h"
#include "persistence/LocalServerFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>

#include <cerrno>
#include <csignal>

namespace {

// Longest wait for the server process to go, 20 seconds, used after SIGTERM as well as after the
// shutdown command.
constexpr int kShutdownWaitMs = 20000;
// A server that neither answers nor ends within this time after the 30 seconds of pinging is reported as it is.
constexpr int kStartOutputWaitMs = 10000;

// The one instance lives in a function-local static, so it exists from the first use on;
// GetInstance fills it and FreeInstance empties it.
std::unique_ptr<TDBControl>& Instance() {
    static std::unique_ptr<TDBControl> instance;
    return instance;
}

// Waits while processing events, so the window keeps repainting.
void Pause(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (true) {
        const qint64 left = milliseconds - timer.elapsed();
        if (left <= 0)
            return;
        // Event handling is limited to the time left and returns early when nothing is pending;
        // the short sleep after it keeps the loop from spinning. Without an application object
        // there are no events to process and the loop only sleeps, in steps of at most 20 ms.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(left));
        QThread::msleep(qMin<qint64>(left, 20));
    }
}

bool ApplicationTerminating() {
    return QCoreApplication::closingDown();
}

QString OrNone(const QString& output) {
    return output.isEmpty() ? QStringLiteral("<keine Ausgabe>") : output;
}

// Raises instead of returning an empty path. RunMySQLAdmin calls this outside its try block, so a
// missing program ends a ping with an exception and is not taken for a server that does not
// answer.
QString AdminProgram(const QString& folder) {
    const QString program = FindServerProgram({QStringLiteral("mariadb-admin"), QStringLiteral("mysqladmin")}, folder);
    if (program.isEmpty())
        throw ECommandStartError(QStringLiteral("Systemfehler: mariadb-admin wurde nicht gefunden."));
    return program;
}

} // namespace

TDBControl::TDBControl(TOptions& options, IUserInteraction& user, TAdminConnectionFactory& admin,
                       IDBStatusDisplay* status)
    : FOptions(options), FUser(user), FAdmin(admin), FStatus(status),
      FOutputDir(QDir::tempPath() + QStringLiteral("/verko-db-XXXXXX")),
      FSchemaFile(FindProgramData(QStringLiteral("db/schema.sql"))) {
    if (FOptions.DatabaseIsService())
        return;
    ShowStatus(QStringLiteral("Datenbank wird gestartet..."));
    try {
        int exitCode = 0;
        QString output;
        // A running server answers the first ping at once. Only a process of this folder's own that does not
        // answer yet is starting up (a parallel run of the program started it) and is given time; a server that
        // is not running is started without two seconds of pings first.
        bool starten = !PingServer(DatabaseFolder(), FOptions.ServerName(), 0, exitCode, output, FOptions.ServerPort());
        if (starten && TLocalServerFolder::IstLokal(FOptions.ServerName()) &&
            TLocalServerFolder(DatabaseFolder()).OwnServerPid(FOptions.ServerPort()) > 0)
            starten = !PingServer(DatabaseFolder(), FOptions.ServerName(), 2, exitCode, output, FOptions.ServerPort());
        // A successful ping does not tell whose server answered. This check may also move the
        // options to another port and ask for a start, which is why the port is read from the
        // options again below.
        if (!starten)
            starten = FremderServerAntwortet();
        if (starten) {
            try {
                StartServer(DatabaseFolder(), FOptions.ServerName(), FOptions.ServerPort());
                FServerGestartet = true;
            } catch (const std::exception& e) {
                // The user sees the short text; the details stay in the log.
                TLogger::Get(QStringLiteral("Main")).Error(ExceptionText(e));
                throw Exception(QStringLiteral("Die Datenbank konnte nicht gestartet werden."));
            }
        }
    } catch (...) {
        // Whatever failed, the status text must not stay on the screen; the exception then passes
        // on and no object comes into being.
        HideStatus();
        throw;
    }
    HideStatus();
}

// Called after a successful ping. False means the answering server is used, true means one has to
// be started on the port now in the options, and an exception means the port belongs to a server
// that must not be used.
bool TDBControl::FremderServerAntwortet() {
    const TLocalServerFolder local(DatabaseFolder());
    // A server elsewhere is the options' choice; its ownership cannot be told from here.
    if (!TLocalServerFolder::IstLokal(FOptions.ServerName()))
        return false;
    // This user's own server, started by an earlier or a parallel run of the program: used as it is.
    if (local.OwnServerPid(FOptions.ServerPort()) > 0)
        return false;
    if (!local.HasIniFile()) {
        // A new database folder: its server gets a port of its own instead of the busy one.
        const int port = TLocalServerFolder::FreierPort();
        // Without a free port (0 or less) the code falls through to the refusal at the end.
        if (port > 0) {
            TLogger::Get(QStringLiteral("Main"))
                .Info(QStringLiteral("Port %1 ist belegt; der neue Datenbankserver erhält Port %2.")
                          .arg(FOptions.ServerPort())
                          .arg(port));
            // The options must carry the new port before this returns: the constructor passes it
            // to StartServer, which writes it into the new option file. Writing the options makes
            // the next program start ping the same port.
            FOptions.SetServerPort(port);
            FOptions.Write();
            return true;
        }
    }
    // Somebody else's server on this user's port: never logged into.
    throw Exception(QStringLiteral("Die Datenbank konnte nicht gestartet werden.\r\nAuf Port %1 antwortet ein "
                                   "Datenbankserver, der nicht zur Datenbank in \"%2\" gehört.")
                        .arg(FOptions.ServerPort())
                        .arg(QDir::toNativeSeparators(local.Folder())));
}

// An exception leaving a destructor would end the program, so a failure is only logged. The forced
// stop leaves out the question whether to close the program anyway.
TDBControl::~TDBControl() {
    try {
        StopServer(true);
    } catch (const std::exception& e) {
        TLogger::Get(QStringLiteral("Main")).Error(ExceptionText(e));
    }
}

// Only the first call's `user` and `status` count; later calls return the existing object
// unchanged. When the constructor raises, the instance stays empty and the next call tries the
// start again. `status` is kept as a pointer and has to live as long as the instance.
TDBControl& TDBControl::GetInstance(IUserInteraction& user, IDBStatusDisplay* status) {
    std::unique_ptr<TDBControl>& instance = Instance();
    if (!instance)
        instance = std::make_unique<TDBControl>(Options(), user, TAdminConnectionFactory::Default(), status);
    return *instance;
}

// True means the program may close, which is also the answer when no instance was ever made; false
// comes only from a user who declined to quit with the database still open.
bool TDBControl::CloseDBControl(bool forced) {
    std::unique_ptr<TDBControl>& instance = Instance();
    return !instance || instance->StopServer(forced);
}

void TDBControl::FreeInstance() {
    Instance().reset();
}

QString TDBControl::DatabaseFolder() const {
    return DatabaseFolder(FOptions);
}

// The options' path wins, then XDG_DATA_HOME, then the home folder: with XDG_DATA_HOME=/data the
// result is /data/Verko/Datenbank, and without it ~/.local/share/Verko/Datenbank.
QString TDBControl::DatabaseFolder(const TOptions& options) {
    if (!options.DatabasePath().isEmpty())
        return options.DatabasePath();
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(data).filePath(QStringLiteral("Verko/Datenbank"));
}

// The display is optional; without one the texts are dropped.
void TDBControl::ShowStatus(const QString& text) {
    if (FStatus)
        FStatus->ShowDBStatus(text);
}

void TDBControl::HideStatus() {
    if (FStatus)
        FStatus->HideDBStatus();
}

bool TDBControl::ServerProcessRunning() const {
    // A pid of 0 or below has to stop here, since kill() would take it for a process group. Signal
    // 0 below sends nothing and only tests whether the process exists; EPERM means that it does,
    // under another account.
    if (FServerPid <= 0)
        return false;
    // The server runs detached (it may outlive the program when it cannot be stopped), so it is no child of ours.
    if (::kill(pid_t(FServerPid), 0) != 0 && errno != EPERM)
        return false;
    // An ended process that nobody reaped yet counts as gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(FServerPid));
    // kill() has already found the process, so an unreadable stat file counts as running.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter stands two characters after the closing bracket of the program name. The
    // last bracket is searched because the name may contain brackets itself. In "4711 (mariadbd) Z
    // 1" the bracket is at 14 and the Z at 16, so the process counts as ended. A line too short or
    // without a bracket counts as running.
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 || end + 2 >= line.size() || line.at(end + 2) != 'Z';
}

void TDBControl::EndServerProcess() {
    if (!ServerProcessRunning())
        return;
    // mariadbd shuts down cleanly on SIGTERM, as on a shutdown command.
    ::kill(pid_t(FServerPid), SIGTERM);
    // The process gets up to 20 seconds, looked at every 100 ms. One that is still there
    // afterwards is logged and left running; no harder signal follows.
    QElapsedTimer timer;
    timer.start();
    while (ServerProcessRunning() && timer.elapsed() < kShutdownWaitMs)
        Pause(100);
    if (ServerProcessRunning())
        TLogger::Get(QStringLiteral("Main"))
            .Error(QStringLiteral("Der Datenbankserver (Prozess %1) hat sich nicht beendet.").arg(FServerPid));
}

QString TDBControl::ServerOutput() const {
    QFile file(FOutputDir.filePath(QStringLiteral("mariadbd.out")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

// Returns only when the server answers and, for a new data folder, the schema is loaded; every
// other outcome is an exception whose text carries the details for the log. The option file has to
// be written first, as the installation and the server start build on the folder it describes.
void TDBControl::StartServer(const QString& folder, const QString& server, int port) {
    TLocalServerFolder local(folder);
    bool loadSchema = false;
    if (!local.HasIniFile()) {
        local.WriteIniFile(port);
        // A data folder that already holds something gets only the missing option file. It is
        // neither installed nor loaded with the schema, so existing data stay as they are.
        if (local.DataFolderIsNew()) {
            try {
                local.InstallDatabase();
            } catch (const std::exception& e) {
                throw EDBStartException(QStringLiteral("\r\nMySQLd (Installation)\r\nDatenverzeichnis: %1\r\n%2")
                                            .arg(local.DataFolder(), OrNone(ExceptionText(e))));
            }
            loadSchema = true;
        }
    }

    // The option file of a new folder names its own temporary folder; it may have been cleared since.
    QDir(folder).mkpath(QStringLiteral("tmp"));
    const QString program = FindServerProgram({QStringLiteral("mariadbd"), QStringLiteral("mysqld")}, folder);
    const QStringList arguments{QStringLiteral("--defaults-file=") + local.IniFile()};
    // An empty `program` is not reported here: the plain name stands in for it in the report,
    // `started` becomes false below and the common error path raises.
    const QString commandLine = (program.isEmpty() ? QStringLiteral("mariadbd") : program) + ' ' + arguments.join(' ');
    const QString outputFile = FOutputDir.filePath(QStringLiteral("mariadbd.out"));
    // Both output streams append to this file, so that neither overwrites the other. An earlier
    // run's text would therefore stay and end up in this run's error report if it were not
    // removed.
    QFile::remove(outputFile);

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(outputFile, QIODevice::Append);
    process.setStandardErrorFile(outputFile, QIODevice::Append);
    // Reset first, because the condition below may skip startDetached; ServerProcessRunning then
    // sees 0 and not the pid of an earlier start.
    FServerPid = 0;
    const bool started = !program.isEmpty() && FOutputDir.isValid() && process.startDetached(&FServerPid);

    int exitCode = -1;
    QString output;
    // The ping is skipped when nothing was started; the report then shows the exit code -1 and no
    // ping output.
    if (!started || !PingServer(folder, server, 30, exitCode, output, port)) {
        if (started) {
            // A server that fails usually ends by itself. Waiting for that, at most 10 seconds,
            // lets it write its last messages before the output file is read; a closing
            // application cuts the wait short.
            QElapsedTimer timer;
            timer.start();
            while (ServerProcessRunning() && !ApplicationTerminating() && timer.elapsed() < kStartOutputWaitMs)
                Pause(500);
        }
        const QString serverOutput = started ? ServerOutput() : process.errorString();
        throw EDBStartException(QStringLiteral("\r\nMySQLd (Serverstart)\r\nCommandozeile: ") + commandLine +
                                QStringLiteral("\r\n") + QStringLiteral("Server: ") + server + ':' +
                                QString::number(port) + QStringLiteral("\r\n") + QStringLiteral("MySQLd Ausgabe: ") +
                                OrNone(serverOutput) + QStringLiteral("\r\n") +
                                QStringLiteral("MySQLAdmin (Servertest)") + QStringLiteral("\r\n") +
                                QStringLiteral("MySQLAdmin ExitCode: ") + QString::number(exitCode) +
                                QStringLiteral("\r\n") + QStringLiteral("MySQLAdmin Ausgabe: ") + OrNone(output));
    }
    // From here on the server is ours to stop, also when setting up its database fails.
    FServerGestartet = true;
    if (loadSchema) {
        // The fallback name serves this call only; the options are not changed.
        QString database = FOptions.DatabaseName();
        if (database.isEmpty())
            database = QStringLiteral("verko");
        try {
            local.LoadSchema(database, FSchemaFile, FOptions.UserName(), FOptions.UserPassword());
        } catch (const std::exception& e) {
            throw EDBStartException(QStringLiteral("\r\nMySQLd (Datenbank anlegen)\r\nSchema: %1\r\n%2")
                                        .arg(FSchemaFile, ExceptionText(e)));
        }
        // Set only after the schema went in, so a failed load does not count as a new database.
        FNewDatabase = true;
    }
}

void TDBControl::RunMySQLAdmin(const QString& folder, const QStringList& command, int port, const QString& server,
                               const QString& password, const QString& user, int& exitCode, QString& output) {
    const QString program = AdminProgram(folder);
    // Declared outside the if block because its destructor wipes the file: it has to stay until
    // ExecuteCommand has returned, or the program would find no password.
    std::unique_ptr<TClientOptionFile> optionFile;
    QStringList arguments;
    if (!password.isEmpty()) {
        optionFile = std::make_unique<TClientOptionFile>(user, password);
        // Has to come before all other arguments, as the client programs accept
        // --defaults-extra-file only in first place.
        arguments << optionFile->Argument();
    }
    arguments << ClientConnectionArguments(server, port) << QStringLiteral("--user=") + user;
    // States an empty password outright: without a value the program would prompt for one, and
    // without the option it could take one from an option file of the user.
    if (password.isEmpty())
        arguments << QStringLiteral("--password=");
    arguments << command;
    // A program that ran and failed is turned into exit code and output for the caller to judge;
    // other exceptions pass on.
    try {
        output = ExecuteCommand(program, arguments, true).trimmed();
        exitCode = 0;
    } catch (const ECommandExecException& e) {
        output = e.Message().trimmed();
        exitCode = e.ExitCode();
    }
}

bool TDBControl::PingServer(const QString& folder, const QString& server, int seconds, int& exitCode, QString& output,
                            int port) {
    // After the first ping come five tries per second of `seconds`, 200 ms apart: 0 gives one
    // ping, 2 gives up to 11 and 30 up to 151. The running time of mariadb-admin comes on top, so
    // the wait can last longer than `seconds`. A first success ends the loop.
    exitCode = -1;
    // The first ping at once: a server that runs answers it, and one just started is rarely ready sooner.
    for (int attempt = 0; attempt <= seconds * 5; ++attempt) {
        if (attempt > 0)
            Pause(200);
        // No account is needed: mariadb-admin's ping also ends with 0 when the server refuses the
        // login, since a refusal proves that it runs.
        RunMySQLAdmin(folder, {QStringLiteral("--silent"), QStringLiteral("ping")}, port, server, QString(), QString(),
                      exitCode, output);
        if (exitCode == 0)
            break;
    }
    return exitCode == 0;
}

void TDBControl::ShutdownServer(const QString& folder, const QString& user, int port, const QString& server,
                                const QString& password) {
    int exitCode = 0;
    QString output;
    RunMySQLAdmin(folder, {QStringLiteral("shutdown")}, port, server, password, user, exitCode, output);
    const QString report = QStringLiteral("\r\nMySQLAdmin (Servershutdown)\r\nServer: ") + server + ':' +
                           QString::number(port) + QStringLiteral("\r\n") + QStringLiteral("MySQLAdmin ExitCode: ") +
                           QString::number(exitCode) + QStringLiteral("\r\n") + QStringLiteral("MySQLAdmin Ausgabe: ") +
                           OrNone(output);
    // A refused command raises at once; waiting for the process would be pointless, as nothing
    // told it to end.
    if (exitCode != 0)
        throw EDBEndException(report);
    // The command's success does not show that the process is gone, so the process itself is
    // watched. When it outlasts the 20 seconds, the same report is raised with the time limit
    // added.
    QElapsedTimer timer;
    timer.start();
    while (ServerProcessRunning() && timer.elapsed() < kShutdownWaitMs)
        Pause(100);
    if (ServerProcessRunning())
        throw EDBEndException(report + QStringLiteral("\r\n") +
                              QStringLiteral("Wartezeit für Shutdown überschritten: ") +
                              QString::number(kShutdownWaitMs) + QStringLiteral(" msec"));
}

// The result says whether the program may close, not whether the server has stopped. `forced` is
// for callers that cannot be held up by the closing question.
bool TDBControl::StopServer(bool forced) {
    if (!FServerGestartet)
        return true;
    if (!ServerProcessRunning()) {
        // Gone by itself (crashed, killed): nothing to shut down, and no administrator login to ask for.
        FServerGestartet = false;
        return true;
    }
    QString user = FOptions.UserName();
    QString password = FOptions.UserPassword();
    // Tried only when forced: if the options' account does not pass the administrator check,
    // SIGTERM replaces the shutdown command and no login is requested.
    if (forced && !FAdmin.CheckAdmin(user, password)) {
        // The process is this program's own child of this run: ending it needs no database account.
        EndServerProcess();
        FServerGestartet = false;
        return true;
    }
    // Without an authorised account the server keeps running and FServerGestartet stays set. A
    // forced call still reports true; otherwise the user decides, with No as the default, and only
    // Yes lets the program close.
    if (!FAdmin.GetAuthorizedUser(user, password)) {
        if (forced)
            return true;
        return FUser.Ask(QStringLiteral("Programm beenden"),
                         QStringLiteral("Da die Eingabe von Benutzername und Passwort abgebrochen wurde, kann die "
                                        "Datenbank nicht geschlossen werden.\r\nSoll das Programm dennoch beendet "
                                        "werden?\r\n\r\nDie Datenbank ist dann noch geöffnet und das System muss für "
                                        "einen weiteren Betrieb neu gestartet werden."),
                         TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No) == TUserAnswer::Yes;
    }
    ShowStatus(QStringLiteral("Datenbank wird heruntergefahren..."));
    try {
        ShutdownServer(DatabaseFolder(), user, FOptions.ServerPort(), FOptions.ServerName(), password);
        HideStatus();
    } catch (const Exception& e) {
        // The status has to go before the error dialog opens, or it would stay visible for as long
        // as the dialog is.
        HideStatus();
        FUser.Error(QString(), QStringLiteral("Die Datenbank konnte nicht beendet werden.\r\nBitte Starten Sie das "
                                              "System neu.\r\n") +
                                   e.Message());
    }
    // Reached after a failed shutdown too: the user has been told, closing goes on, and with the
    // flag cleared a later call, such as the destructor's, neither repeats the attempt nor shows
    // the message again.
    FServerGestartet = false;
    return true;
}
