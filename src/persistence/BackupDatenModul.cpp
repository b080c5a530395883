#include "persistence/BackupDatenModul.h"

#include "base/CommandExec.h"
#include "base/Exception.h"
#include "base/FileHelpers.h"
#include "base/FileVersion.h"
#include "base/Log.h"
#include "base/UserInteraction.h"
#include "base/ZielDatei.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "db/SqlScript.h"
#include "model/Options.h"
#include "model/PruefeDBFunktion.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/AnonymisierungsMarke.h"
#include "persistence/ClientOptionFile.h"
#include "persistence/DatabaseMaintenance.h"
#include "persistence/FileUtils.h"
#include "persistence/ZipArchive.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

const char* const kUserTables[] = {"benutzer", "rolle", "recht", "rollerecht"};
const char* const kCopyTables[] = {"benutzerkopie", "rollekopie", "rechtkopie", "rollerechtkopie", "konfigkopie"};

TLogger Log() {
    return TLogger::Get(QStringLiteral("Main"));
}

// mkdtemp-like 0700 and listed for the next start's clean-up, so no other user of the machine sees the plain dump
// and a killed run leaves none behind for good.
std::unique_ptr<TPrivaterOrdner> NewPrivateFolder() {
    return std::make_unique<TPrivaterOrdner>();
}

QString WithSqlExtension(const QString& path) {
    const QFileInfo info(path);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return QDir(info.path()).filePath(base + QStringLiteral(".sql"));
}

QString ClientProgram(const QStringList& names) {
    const QString program = FindServerProgram(names);
    if (program.isEmpty())
        throw ECommandStartError(QStringLiteral("Systemfehler: %1 wurde nicht gefunden.").arg(names.first()));
    return program;
}

void Exec(TSqlConnection& connection, const QString& sql) {
    TSqlQuery query(connection);
    query.SetSQL(sql);
    query.ExecSQL();
}

// The closing line of this program's own dumps names its zone; mariadb-dump's own line is the dumping machine's
// local time without one.
const QString kDumpCompleted = QStringLiteral("-- Dump completed on ");
const QString kUtcSuffix = QStringLiteral(" UTC");

// The client program prints the whole failing statement between two lines of dashes, and an extended insert of
// a dump can be megabytes of pupil data: the message keeps the server's error lines and the statement's
// beginning.
QString KurzeClientMeldung(const QString& output) {
    const QStringList lines = SplitTextLines(output);
    QStringList errors;
    QString statement;
    bool inStatement = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("--------------"))) {
            if (!inStatement)
                statement.clear();
            inStatement = !inStatement;
            continue;
        }
        if (inStatement) {
            if (statement.size() <= 300)
                statement += (statement.isEmpty() ? QString() : QStringLiteral(" ")) + line.left(400);
        } else if (!line.trimmed().isEmpty()) {
            errors << StatementExcerpt(line);
        }
    }
    // The error comes last; what the client printed before it (warnings) is cut to a few lines.
    if (errors.size() > 5)
        errors = errors.mid(errors.size() - 5);
    QString result = errors.join(QStringLiteral("\r\n"));
    if (!statement.isEmpty())
        result += QStringLiteral("\r\n\r\nAnweisung: ") + StatementExcerpt(statement);
    return result;
}

// One step that a restore runs, tried on objects of its own before the database is touched.
struct TRechtePruefung {
    const char* recht;
    const char* sql;
};

// The rights of dropping come first: the server checks them before it looks for the object, so nothing is made
// that could not be taken away again.
const TRechtePruefung kRechtePruefungen[] = {
    {"DROP", "DROP TABLE IF EXISTS verko_rechtepruefung, verko_rechtepruefung_alt"},
    {"ALTER ROUTINE", "DROP FUNCTION IF EXISTS verko_rechtepruefung_f"},
    {"CREATE", "CREATE TABLE verko_rechtepruefung (Id INT NOT NULL PRIMARY KEY, Wert INT)"},
    {"INSERT", "INSERT INTO verko_rechtepruefung (Id, Wert) VALUES (1, 1)"},
    {"UPDATE", "UPDATE verko_rechtepruefung SET Wert = 2"},
    {"SELECT", "SELECT Wert FROM verko_rechtepruefung"},
    {"DELETE", "DELETE FROM verko_rechtepruefung"},
    {"INDEX", "CREATE INDEX Ix_Wert ON verko_rechtepruefung (Wert)"},
    {"ALTER", "ALTER TABLE verko_rechtepruefung DISABLE KEYS"},
    {"LOCK TABLES", "LOCK TABLES verko_rechtepruefung WRITE; UNLOCK TABLES"},
    {"ALTER", "RENAME TABLE verko_rechtepruefung TO verko_rechtepruefung_alt"},
    {"CREATE ROUTINE", "CREATE FUNCTION verko_rechtepruefung_f () RETURNS INT DETERMINISTIC RETURN 1"},
    {"UPDATE", "UPDATE info SET DBVersionMajor = DBVersionMajor"},
};

void RaeumeRechtepruefungAuf(TSqlConnection& connection) {
    Exec(connection, QString::fromLatin1(kRechtePruefungen[0].sql));
    Exec(connection, QString::fromLatin1(kRechtePruefungen[1].sql));
}

// Whether `text` holds `word`, whose fifth letter is an N. The search runs from the Ns: a dump is mostly BLOBs in
// hexadecimal, which hold none, so memchr passes them at memory speed, where a search for the D would stop at
// every sixteenth digit.
bool EnthaeltWort(std::string_view text, std::string_view word) {
    constexpr std::size_t anchor = 4;
    for (std::size_t at = text.find(word[anchor], anchor); at != std::string_view::npos;
         at = text.find(word[anchor], at + 1)) {
        if (text.compare(at - anchor, word.size(), word) == 0)
            return true;
    }
    return false;
}



// What a restore that broke off after the database was marked tells the user; the cause is in the log.
const QString kUnbenutzbar = QStringLiteral(
    "Die Datenbank ist nicht vollständig wiederhergestellt und kann erst wieder benutzt werden, wenn eine "
    "Datenwiederherstellung vollständig abgeschlossen ist. Die genaue Fehlermeldung steht in der Log-Datei.");

// The program's own German reason, followed by a line break, for the box; the texts of the server and the client
// program (English, with statements of pupils' data) are left to the log.
QString EigenerGrund(const std::exception& e) {
    const auto* own = dynamic_cast<const Exception*>(&e);
    if (!own || dynamic_cast<const ESqlError*>(&e) || dynamic_cast<const ECommandExecException*>(&e) ||
        dynamic_cast<const ECommandStartError*>(&e))
        return QString();
    return own->Message() + QStringLiteral("\r\n");
}

bool GueltigeVersion(int major, int minor) {
    return major > 0 && minor >= 0;
}

// ---------------------------------------------------------------------------------------------------------------
// The dump's `info` table, held back: its statements run last, against a table of their own that replaces `info`
// in one RENAME, so the dump's version reaches `info` only once every other statement went in. Until then `info`
// keeps the mark -1.-1, whatever stops the restore.

const QString kInfoStufe = QStringLiteral("info_verkoneu");
const QString kInfoAlt = QStringLiteral("info_verkoalt");

// The heads of the statements that name their target table, with the table as the third group (a schema before
// it as the second).
const QRegularExpression& InfoKopf() {
    static const QRegularExpression kopf(
        QStringLiteral(R"(^(?:/\*!\d*\s*)?(DROP\s+TABLE(?:\s+IF\s+EXISTS)?|CREATE\s+TABLE(?:\s+IF\s+NOT\s+EXISTS)?|)"
                       R"(INSERT(?:\s+(?:LOW_PRIORITY|DELAYED|HIGH_PRIORITY|IGNORE))*(?:\s+INTO)?|)"
                       R"(REPLACE(?:\s+(?:LOW_PRIORITY|DELAYED))*(?:\s+INTO)?|LOCK\s+TABLES?|)"
                       R"(ALTER(?:\s+(?:ONLINE|IGNORE))*\s+TABLE|UPDATE(?:\s+(?:LOW_PRIORITY|IGNORE))*|)"
                       R"(DELETE(?:\s+(?:LOW_PRIORITY|QUICK|IGNORE))*\s+FROM|TRUNCATE(?:\s+TABLE)?)\s+)"
                       R"(((?:`[^`]*`|\w+)\s*\.\s*)?(`info`|info)(?=[\s(;,*/]|$))"),
        QRegularExpression::CaseInsensitiveOption);
    return kopf;
}

// Where the statement itself begins: the splitter keeps the comments before it in its text.
qsizetype AnweisungsBeginn(const QString& statement) {
    qsizetype at = 0;
    const qsizetype n = statement.size();
    for (;;) {
        while (at < n && statement[at].isSpace())
            ++at;
        const QStringView rest = QStringView(statement).mid(at);
        if (rest.startsWith(QLatin1String("--")) || rest.startsWith('#')) {
            const qsizetype end = statement.indexOf('\n', at);
            if (end < 0)
                return n;
            at = end + 1;
        } else if (rest.startsWith(QLatin1String("/*")) && !rest.startsWith(QLatin1String("/*!")) &&
                   !rest.startsWith(QLatin1String("/*M!"))) {
            const qsizetype end = statement.indexOf(QLatin1String("*/"), at + 2);
            if (end < 0)
                return n;
            at = end + 2;
        } else {
            return at;
        }
    }
}

// The statements of a dump on `info`, aimed at the staging table, and whether they are this program's table.
struct TInfoAnweisungen {
    QStringList Stufe;
    bool Tabelle = false; // CREATE TABLE with the version's columns
    bool Zeile = false;   // a row inserted

    // Whether the statement works on `info`; such a statement is kept here (LOCK TABLES is left out: the staging
    // table is the restore's alone).
    bool Aufnehmen(const QString& statement) {
        const qsizetype beginn = AnweisungsBeginn(statement);
        const QRegularExpressionMatch m = InfoKopf().match(statement.mid(beginn, 600));
        if (!m.hasMatch())
            return false;
        const QString art = m.captured(1).toUpper();
        if (art.startsWith(QLatin1String("LOCK")))
            return true;
        if (art.startsWith(QLatin1String("CREATE")))
            Tabelle = statement.contains(QLatin1String("DBVersionMajor"), Qt::CaseInsensitive) &&
                      statement.contains(QLatin1String("DBVersionMinor"), Qt::CaseInsensitive);
        if (art.startsWith(QLatin1String("INSERT")) || art.startsWith(QLatin1String("REPLACE")))
            Zeile = true;
        const qsizetype von = beginn + (m.capturedStart(2) >= 0 ? m.capturedStart(2) : m.capturedStart(3));
        const qsizetype bis = beginn + m.capturedEnd(3);
        Stufe << statement.left(von) + QLatin1Char('`') + kInfoStufe + QLatin1Char('`') + statement.mid(bis);
        return true;
    }
    bool Gueltig() const { return Tabelle && Zeile; }
};

bool IstKommentarZeile(const QByteArray& trimmed) {
    return trimmed.isEmpty() || trimmed.startsWith("--") || trimmed.startsWith('#') ||
           (trimmed.startsWith("/*") && !trimmed.startsWith("/*!") && !trimmed.startsWith("/*M!") &&
            trimmed.endsWith("*/"));
}

// A copy of a client program's dump for the client to run: every line as it stands but the statements on `info`
// (collected in `info`) and, with `ohneDefiner`, the DEFINER clauses. The client's dumps end every statement at
// a line's end and hold an insert on one line, so the statements are found line by line and the copy keeps the
// bytes the client would have read.
void KopiereOhneInfo(const QString& source, const QString& target, bool ohneDefiner, TInfoAnweisungen& info) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2").arg(source, in.errorString()));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Exception(QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(target, out.errorString()));
    const auto write = [&](const QByteArray& bytes) {
        if (out.write(bytes) != bytes.size())
            throw Exception(
                QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(target, out.errorString()));
    };
    QByteArray delimiter(";");
    QByteArray held;
    bool inStatement = false;
    bool holding = false;
    bool first = true;
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        if (line.isEmpty())
            throw EFOpenError(QStringLiteral("Datei %1 kann nicht gelesen werden. %2").arg(source, in.errorString()));
        QByteArray trimmed = line.trimmed();
        if (first && trimmed.startsWith("\xEF\xBB\xBF"))
            trimmed = trimmed.mid(3).trimmed();
        first = false;
        if (!inStatement) {
            if (IstKommentarZeile(trimmed)) {
                write(line);
                continue;
            }
            if (trimmed.size() > 10 && trimmed.left(10).toUpper() == "DELIMITER ") {
                delimiter = trimmed.mid(10).trimmed();
                write(line);
                continue;
            }
            inStatement = true;
            holding = InfoKopf().match(QString::fromUtf8(trimmed.left(600))).hasMatch();
        }
        if (holding)
            held += line;
        else if (ohneDefiner && (line.contains("DEFINER") || line.contains("definer")))
            write(TBackupDatenModul::OhneDefiner(QString::fromUtf8(line)).toUtf8());
        else
            write(line);
        if (trimmed.endsWith(delimiter)) {
            inStatement = false;
            if (holding) {
                held = held.trimmed();
                held.chop(delimiter.size());
                info.Aufnehmen(QString::fromUtf8(held));
                held.clear();
            }
        }
    }
    if (inStatement && holding)
        info.Aufnehmen(QString::fromUtf8(held.trimmed()));
    if (!out.flush())
        throw Exception(QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(target, out.errorString()));
}

// The statements on `info` of a dump of the old component (UTF-16, run by TSqlScript, which is told to skip them).
void SammleInfo(const QString& dumpFile, TInfoAnweisungen& info) {
    QFile file(dumpFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2").arg(dumpFile, file.errorString()));
    const QByteArray head = file.peek(3);
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    if (head.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        file.skip(2);
    } else if (head.startsWith("\xFE\xFF")) {
        encoding = QStringDecoder::Utf16BE;
        file.skip(2);
    } else if (head.startsWith("\xEF\xBB\xBF")) {
        file.skip(3);
    }
    QStringDecoder decoder(encoding);
    TSqlStatementSplitter splitter([&info](const QString& statement) { info.Aufnehmen(statement); });
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty())
            break;
        const QString text = decoder.decode(block);
        splitter.Feed(text);
    }
    splitter.Finish();
}

} // namespace

bool TBackupDatenModul::HatDefiner(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr std::string_view upper("DEFINER");
    constexpr std::string_view lower("definer");
    // One buffer for the whole file; the end of a block is kept in front of the next, for a word across the
    // border.
    constexpr qint64 block = 1 << 20;
    constexpr qsizetype keep = upper.size() - 1;
    QByteArray buffer(block + keep, Qt::Uninitialized);
    qsizetype kept = 0;
    for (;;) {
        const qint64 read = file.read(buffer.data() + kept, block);
        if (read <= 0)
            return false;
        const std::string_view text(buffer.constData(), std::size_t(kept + read));
        if (EnthaeltWort(text, upper) || EnthaeltWort(text, lower))
            return true;
        kept = std::min<qsizetype>(keep, qsizetype(text.size()));
        std::memmove(buffer.data(), text.data() + text.size() - kept, std::size_t(kept));
    }
}

QString TBackupDatenModul::OhneDefiner(const QString& statement) {
    // user@host in every quoting the server writes or accepts, a role, or CURRENT_USER / CURRENT_ROLE. "SQL
    // SECURITY DEFINER" has no "=" and stays.
    static const QRegularExpression definer(
        QStringLiteral(
            R"(\bDEFINER\s*=\s*(?:CURRENT_(?:USER|ROLE)(?:\s*\(\s*\))?|(?:`[^`]*`|'[^']*'|"[^"]*"|[^\s@*/]+))"
            R"((?:\s*@\s*(?:`[^`]*`|'[^']*'|"[^"]*"|[^\s*/]+))?)\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!statement.contains(QLatin1String("DEFINER"), Qt::CaseInsensitive))
        return statement;
    // Data are never touched: a pupil's remark may hold the word.
    const QStringView start = QStringView(statement).trimmed().left(12);
    if (start.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) ||
        start.startsWith(QLatin1String("REPLACE"), Qt::CaseInsensitive))
        return statement;
    QString result = statement;
    result.remove(definer);
    return result;
}

QString SicherungsartText(TbdmSicherungsart kind) {
    switch (kind) {
    case bdmAuto:
        return QStringLiteral("Automatische Erkennung");
    case bdmExe:
        return QStringLiteral("MySQLDump.exe (alt)");
    case bdmDevart:
        return QStringLiteral("MyDump (neu)");
    case bdmAsk:
        return QStringLiteral("Nachfragen");
    case bdmUnknown:
        break;
    }
    return QStringLiteral("Unbekannt");
}

TBackupDatenModul::TBackupDatenModul(TOptions& options, IUserInteraction& user, const TAdminConnectionFactory& admin,
                                     IBackupDialogs& dialogs)
    : FOptions(options), FUser(user), FAdmin(admin), FDialogs(dialogs) {}

void TBackupDatenModul::OpenConnection(TSqlConnection& connection) const {
    const bool admin = !FAdminUserName.isEmpty() || !FAdminPassword.isEmpty();
    connection.Open(ServerConnectionParams(FOptions, admin ? FAdminUserName : FOptions.UserName(),
                                           admin ? FAdminPassword : FOptions.UserPassword(), FOptions.DatabaseName()));
}

// ---------------------------------------------------------------------------------------------------------------
// Backup

bool TBackupDatenModul::ExecuteBackup(TbdmSicherungsart kind) {
    return ExecuteBackup(kind, true, QString(), QString());
}

QString TBackupDatenModul::ProposedFileName(TbdmSicherungsart kind, TDateTime now) const {
    QString name = FOptions.DatabaseName() + '_' + now.ToDateTime().toString(QStringLiteral("yyyyMMdd_HHmm"));
    if (kind != bdmExe)
        name += '_' + FOptions.BenutzerName();
    return name;
}

bool TBackupDatenModul::ExecuteBackup(TbdmSicherungsart kind, bool stampLastBackup, const QString& password,
                                      const QString& userName) {
    if (kind == bdmAsk)
        kind = RueckfrageSicherungsart();
    QString fileName;
    int filterIndex = IBackupDialogs::ZipFilter;
    if (!FDialogs.SaveBackupFile(FOptions.BackupPath(), ProposedFileName(kind, TDateTime::Now()), fileName,
                                 filterIndex))
        return false;
    return DoBackup(kind, fileName, filterIndex, stampLastBackup, password, userName);
}

bool TBackupDatenModul::DoBackup(TbdmSicherungsart kind, const QString& fileName, int filterIndex, bool stampLastBackup,
                                 const QString& password, const QString& userName) {
    const bool zipMode = filterIndex == IBackupDialogs::ZipFilter && IsFileZipped(fileName);
    QString zipPassword;
    if (zipMode && FDialogs.InputPassword(zmZip, QStringLiteral("Datensicherung"), zipPassword) == 2)
        return false;

    Log().Info(QStringLiteral("Datensicherung in Datei \"%1\" gestartet.").arg(fileName));
    FDialogs.ShowProgress(IBackupDialogs::TProgressStep::Dump);
    bool done = false;
    try {
        const bool given = !userName.isEmpty() || !password.isEmpty();
        if (given) {
            FAdminUserName = userName;
            FAdminPassword = password;
        }
        Backup(kind, fileName, zipMode, zipPassword, given ? password : FOptions.UserPassword(),
               given ? userName : FOptions.UserName());
        done = true;
        if (stampLastBackup) {
            try {
                TSqlConnection connection;
                OpenConnection(connection);
                TSqlQuery query(connection);
                query.SetSQL(QStringLiteral("UPDATE info SET LetztesBackup = :LetztesBackup"));
                query.SetParamAsDateTime(QStringLiteral("LetztesBackup"), TDateTime::Now());
                query.ExecSQL();
                connection.Close();
                FOptions.Write();
            } catch (const std::exception& e) {
                FUser.Warn(QString(), QStringLiteral("Das Aktualisieren des Eintrags für das letzte Backup in der "
                                                     "Datenbank ist fehlgeschlagen.\r\r") +
                                          ExceptionText(e));
            }
        }
    } catch (const std::exception& e) {
        done = false;
        Log().Error(QStringLiteral("Datensicherung fehlgeschlagen. ") + ExceptionText(e));
        FUser.Error(QString(),
                    QStringLiteral("Bei der Datensicherung sind Fehler aufgetreten.\r\n") + ExceptionText(e));
    }
    FAdminUserName.clear();
    FAdminPassword.clear();
    FDialogs.HideProgress();
    Log().Info(QStringLiteral("Datensicherung beendet."));
    if (done)
        FUser.Inform(QString(), QStringLiteral("Die Datensicherung wurde in der Datei \"%1\" gespeichert.")
                                    .arg(zipMode ? fileName : WithSqlExtension(fileName)));
    return done;
}

void TBackupDatenModul::Backup(TbdmSicherungsart kind, const QString& target, bool zipMode, const QString& zipPassword,
                               const QString& password, const QString& userName) {
    if (kind == bdmAsk || kind == bdmAuto || kind == bdmUnknown)
        kind = bdmDevart;
    if (!zipMode) {
        Dump(kind, WithSqlExtension(target), password, userName);
        return;
    }
    // The plain dump of a ZIP backup never lies in the backup folder: it is written into a private folder under
    // the entry's name, packed and wiped.
    const std::unique_ptr<TPrivaterOrdner> folder = NewPrivateFolder();
    const QString dumpFile = folder->DateiPfad(QFileInfo(WithSqlExtension(target)).fileName());
    try {
        Dump(kind, dumpFile, password, userName);
        FDialogs.ShowProgress(IBackupDialogs::TProgressStep::Zip);
        if (QFileInfo::exists(dumpFile)) {
            DoEnCryptZip(dumpFile, target, zipPassword, QString(), !zipPassword.isEmpty());
            Log().Info(QStringLiteral("Datensicherung gespeichert in \"%1\".").arg(target));
        }
    } catch (...) {
        DateiSicherLoeschen(dumpFile, 1);
        throw;
    }
    DateiSicherLoeschen(dumpFile, 1);
}

void TBackupDatenModul::Backup(TbdmSicherungsart kind, const QString& path, QString& savedFileName, int lZipCrypt,
                               const QString& zipPassword, const QString& password, const QString& userName) {
    const bool zipMode = lZipCrypt == 1 || lZipCrypt == 5;
    const bool given = !userName.isEmpty() || !password.isEmpty();
    FAdminUserName = given ? userName : QString();
    FAdminPassword = given ? password : QString();
    try {
        Backup(kind == bdmAsk ? RueckfrageSicherungsart() : kind, path, zipMode,
               lZipCrypt == 1 ? zipPassword : QString(), given ? password : FOptions.UserPassword(),
               given ? userName : FOptions.UserName());
    } catch (...) {
        FAdminUserName.clear();
        FAdminPassword.clear();
        throw;
    }
    FAdminUserName.clear();
    FAdminPassword.clear();
    savedFileName = zipMode ? path : WithSqlExtension(path);
}

QStringList TBackupDatenModul::SchemaTableNames(const QString& userName, const QString& password) const {
    const TSqlConnectionParams params = ServerConnectionParams(FOptions, userName, password, QString());
    TDatabaseMaintenance maintenance;
    maintenance.SetServer(params.Host);
    maintenance.SetPort(params.Port);
    maintenance.SetSchema(FOptions.DatabaseName());
    maintenance.SetUsername(userName);
    maintenance.SetPassword(password);
    QStringList names;
    maintenance.GetTableNames(names);
    return names;
}

QStringList TBackupDatenModul::DumpTableNames(const QStringList& schemaTables) const {
    QStringList result;
    for (const QString& table : schemaTables) {
        const QString name = table.toLower();
        if (name == QLatin1String("laufbahndaten") || name == QLatin1String("unterrichtsgruppen"))
            continue;
        // The mark of an anonymised export on the live data belongs to that run alone.
        if (name == QLatin1String(anonymisierungsmarke::kTabelle))
            continue;
        if (name == QLatin1String("log") && !FOptions.LogMitsichern())
            continue;
        if (std::find_if(std::begin(kCopyTables), std::end(kCopyTables),
                         [&name](const char* copy) { return name == QLatin1String(copy); }) != std::end(kCopyTables))
            continue;
        if (name.endsWith(QLatin1String("_verkoneu")) || name.endsWith(QLatin1String("_verkoalt")))
            continue;
        result << table;
    }
    return result;
}

void TBackupDatenModul::Dump(TbdmSicherungsart kind, const QString& dumpFile, const QString& password,
                             const QString& userName) {
    // The table list is read with the options' account, as the tables are the options' schema.
    QStringList tables = DumpTableNames(SchemaTableNames(FOptions.UserName(), FOptions.UserPassword()));
    // The version goes last, so that even a program that restores the dump as it stands gets it back only after
    // the data (the restore here holds the `info` statements back in any case).
    const auto info = std::find_if(tables.begin(), tables.end(),
                                   [](const QString& t) { return t.compare(QLatin1String("info"), Qt::CaseInsensitive) == 0; });
    if (info != tables.end()) {
        const QString name = *info;
        tables.erase(info);
        tables << name;
    }
    const TClientOptionFile account(userName, password);
    // The client program writes into a private file beside the target, which replaces an earlier dump of that
    // name only once it is whole: a full disk, a lost server or a killed run leave the earlier one as it was.
    TZielDatei ziel(dumpFile);
    QStringList arguments{account.Argument()};
    // utf8mb4 throughout: the tables are utf8mb4, and a three-byte client character set would lose characters.
    if (kind == bdmExe) {
        arguments << QStringLiteral("--default-character-set=utf8mb4") << QStringLiteral("--skip-opt")
                  << QStringLiteral("--add-drop-database") << QStringLiteral("--add-drop-table")
                  << QStringLiteral("--complete-insert") << QStringLiteral("--comments=1")
                  << QStringLiteral("--extended-insert") << QStringLiteral("--single-transaction")
                  << QStringLiteral("--create-options") << QStringLiteral("--hex-blob");
    } else {
        // The kind of the old component: quoted names, complete inserts, keys disabled while loading, BLOBs in
        // hexadecimal.
        arguments << QStringLiteral("--default-character-set=utf8mb4") << QStringLiteral("--skip-opt")
                  << QStringLiteral("--add-drop-table") << QStringLiteral("--complete-insert")
                  << QStringLiteral("--comments=1") << QStringLiteral("--extended-insert")
                  << QStringLiteral("--single-transaction") << QStringLiteral("--create-options")
                  << QStringLiteral("--quote-names") << QStringLiteral("--disable-keys")
                  << QStringLiteral("--hex-blob");
    }
    // No stored routine in any dump: reading it needs rights the ordinary accounts lack, and its DEFINER clause
    // would tie the restore to that account. The restore recreates the function after the data. The closing
    // line with the time is written below, with its zone. "--skip-opt" also drops "--quick": rows are streamed
    // again, rather than a whole table of photos held in memory; the dump stays the same.
    arguments << QStringLiteral("--quick") << QStringLiteral("--skip-routines") << QStringLiteral("--skip-dump-date")
              << ClientConnectionArguments(ServerConnectionParams(FOptions, userName, password, QString()).Host,
                                           FOptions.ServerPort())
              << QStringLiteral("--result-file=") + ziel.Pfad() << FOptions.DatabaseName() << QStringLiteral("--tables")
              << tables;
    ExecuteCommand(ClientProgram({QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")}), arguments, true);
    // The client program has closed the file: the closing line is appended, then the whole is put in place.
    QFile file(ziel.Pfad());
    const QByteArray closing = (kDumpCompleted +
                                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                                kUtcSuffix + '\n')
                                   .toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(closing) != closing.size() || !file.flush())
        throw Exception(QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(dumpFile, file.errorString()));
    file.close();
    ziel.Commit();
}

// ---------------------------------------------------------------------------------------------------------------
// ZIP

QString ExportZipComment(const TOptions& options, const QString& purpose, const QString& name) {
    return QStringLiteral("%1: %2\r\nVerko-Version=%3\r\nDB-Version=%4\r\nSchulnummer=%5")
        .arg(purpose, name, GetExeVersion(true), options.GetDBVersionAsString(), options.Schulnummer());
}

QString TBackupDatenModul::ZipComment(const QString& fileName, const QString& purpose) const {
    return ExportZipComment(FOptions, purpose.isEmpty() ? QStringLiteral("Verko-Datensicherung") : purpose,
                            QFileInfo(fileName).fileName());
}

void TBackupDatenModul::DoEnCryptZip(const QString& sourceFile, const QString& zipFile, const QString& password,
                                     const QString& purpose, bool encrypt) {
    TZipArchive::Pack(sourceFile, zipFile, encrypt ? password : QString(), ZipComment(sourceFile, purpose),
                      [this](int percent) { FDialogs.SetProgress(percent, 100); });
}

void TBackupDatenModul::DoEncryptXMLZip(const QString& sourceFile, const QString& zipFile, const QString& password,
                                        bool encrypt) {
    TZipArchive::Pack(sourceFile, zipFile, encrypt ? password : QString(),
                      QStringLiteral("Verko-Datensicherung: %1").arg(QFileInfo(sourceFile).fileName()),
                      [this](int percent) { FDialogs.SetProgress(percent, 100); });
}

bool TBackupDatenModul::IsFileZipped(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Restore

TbdmSicherungsart TBackupDatenModul::DetectSicherungsart(const QString& dumpFile) {
    return ReadFileHeader(dumpFile, 30, 1).contains(QLatin1String("MyDAC")) ? bdmDevart : bdmExe;
}

QString TBackupDatenModul::ErmittleSicherungsart() {
    QString fileName;
    if (!FDialogs.OpenBackupFile(FOptions.BackupPath(), fileName))
        return QString();
    if (IsFileZipped(fileName))
        return SicherungsartText(bdmExe);
    return SicherungsartText(DetectSicherungsart(fileName));
}

QString TBackupDatenModul::LeseLetzteZeile(const QString& fileName) {
    bool ganz = false;
    QString last = LetzteZeile(fileName, ganz);
    return last.remove(QStringLiteral("-- Dump completed on ")).trimmed();
}

QString TBackupDatenModul::LetzteZeile(const QString& fileName, bool& ganz) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2").arg(fileName, file.errorString()));
    const bool utf16 = file.peek(2) == QByteArray("\xFF\xFE", 2);
    qint64 start = qMax<qint64>(file.size() - 4096, utf16 ? 2 : 0);
    if (utf16 && start % 2 != 0)
        ++start;
    file.seek(start);
    const QByteArray tail = file.readAll();
    QString text = utf16 ? QStringDecoder(QStringDecoder::Utf16LE).decode(tail) : QString::fromUtf8(tail);
    QStringList lines = SplitTextLines(text);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // A line that began before the tail read is only a piece of one.
    ganz = !lines.isEmpty() && (lines.size() > 1 || start <= (utf16 ? 2 : 0));
    return lines.isEmpty() ? QString() : lines.last();
}

void TBackupDatenModul::PruefeVollstaendigkeit(const QString& dumpFile, const QString& shownName) {
    // Both dump kinds end with this line once every statement is written; a file cut anywhere before lacks it.
    bool ganz = false;
    const QString last = LetzteZeile(dumpFile, ganz).trimmed();
    if (!ganz || !last.startsWith(QLatin1String("-- Dump completed")))
        throw EDumpUnvollstaendig(QStringLiteral("Die Sicherungsdatei \"%1\" ist nicht vollständig: ihre letzte Zeile "
                                                 "\"-- Dump completed\" fehlt. Die Datenbank wurde nicht verändert.")
                                      .arg(shownName));
}

bool TBackupDatenModul::ExecuteRestore(TbdmSicherungsart kind, bool keepBackupUsers) {
    QString fileName;
    if (!FDialogs.OpenBackupFile(FOptions.BackupPath(), fileName))
        return false;
    return RestoreFile(kind, fileName, keepBackupUsers);
}

bool TBackupDatenModul::RestoreFile(TbdmSicherungsart kind, const QString& fileName, bool keepBackupUsers) {
    if (!FDialogs.ZeigeZusatzWarnung(
            QStringLiteral("Datenwiederherstellung"),
            QStringLiteral("Beim Wiederherstellen aus einer Sicherungsdatei gehen die aktuellen Schuldaten "
                           "unwiderruflich verloren! Daher sollten Sie vorher unbedingt eine Datensicherung "
                           "durchführen.\r\rWiederhergestellt werden die Daten aus folgender Datei:\r\"") +
                fileName + '"'))
        return false;
    Log().Info(QStringLiteral("Datenwiederherstellung aus Datei \"%1\" gestartet.").arg(fileName));

    QString userName, password;
    if (!FAdmin.GetAuthorizedSubUser(userName, password)) {
        FUser.Inform(QString(), QStringLiteral("Da die Eingabe von Benutzername und Passwort abgebrochen wurde, kann "
                                               "keine Datenwiederherstellung erfolgen."));
        return false;
    }
    const TSqlConnectionParams params = ServerConnectionParams(FOptions, userName, password, QString());
    TDatabaseMaintenance maintenance;
    maintenance.SetServer(params.Host);
    maintenance.SetPort(params.Port);
    maintenance.SetSchema(FOptions.DatabaseName());
    maintenance.SetUsername(userName);
    maintenance.SetPassword(password);

    bool restoreRunning = false;
    std::unique_ptr<TPrivaterOrdner> folder;
    QStringList ownFiles; // extracted or filtered copies, wiped at the end
    QString dumpFile = fileName;
    QString sourceDump;   // the dump as read (extracted from the archive), for its closing line
    QStringList infoStufe; // the dump's statements on `info`, run last
    const auto wipeOwnFiles = [&ownFiles]() {
        for (const QString& file : ownFiles)
            DateiSicherLoeschen(file, 1);
    };
    try {
        int major = 0, minor = 0;
        maintenance.GetDBVersion(major, minor);
        if (major == -1 && minor == -1) {
            restoreRunning = true;
            if (FUser.Ask(QString(),
                          QStringLiteral("Es ist bereits eine Datenwiederherstellung aktiv. \r\nFahren Sie nur fort, "
                                         "wenn Sie sicher sind, dass die aktive Wiederherstellung fehlgeschlagen ist."),
                          TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Cancel,
                          TUserMessageKind::Warning) != TUserAnswer::Ok) {
                FUser.Inform(QString(), QStringLiteral("Die Wiederherstellung wurde abgebrochen."));
                return false;
            }
        }
        // The archive is opened before the database is marked and its clients are ended: a wrong password must
        // not leave the database locked for everybody.
        if (IsFileZipped(fileName)) {
            folder = NewPrivateFolder();
            QString zipPassword;
            if (TZipArchive::FirstEntryEncrypted(fileName) &&
                FDialogs.InputPassword(zmUnzip, QStringLiteral("Datensicherung"), zipPassword) == 2) {
                Log().Info(QStringLiteral("Datenwiederherstellung beendet."));
                return false;
            }
            FDialogs.ShowProgress(IBackupDialogs::TProgressStep::Unzip);
            try {
                dumpFile = TZipArchive::ExtractFirst(fileName, folder->Pfad(), zipPassword,
                                                     [this](int percent) { FDialogs.SetProgress(percent, 100); });
            } catch (...) {
                FDialogs.HideProgress();
                throw;
            }
            FDialogs.HideProgress();
            if (dumpFile.isEmpty())
                throw EFOpenError(
                    QStringLiteral("Datei %1 kann nicht geöffnet werden. Das Archiv ist leer.").arg(fileName));
            ownFiles << dumpFile;
        }
        if (!QFileInfo(dumpFile).isFile())
            throw EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(dumpFile));
        if (kind == bdmAuto || kind == bdmAsk || kind == bdmUnknown)
            kind = DetectSicherungsart(dumpFile);
        PruefeVollstaendigkeit(dumpFile, fileName);
        if (!folder)
            folder = NewPrivateFolder();
        sourceDump = dumpFile;
        dumpFile = BereiteDumpVor(kind, dumpFile, fileName, *folder, infoStufe);
        if (dumpFile != sourceDump)
            ownFiles << dumpFile;
        PruefeRechte(userName, password);
    } catch (const EZipError& e) {
        wipeOwnFiles();
        FUser.Error(QString(), QStringLiteral("Es wurde ein falsches Passwort eingegeben.\r\n") + e.Message());
        return false;
    } catch (const std::exception& e) {
        wipeOwnFiles();
        Log().Error(QStringLiteral("Datenwiederherstellung fehlgeschlagen. ") + ExceptionText(e));
        FUser.Error(QString(),
                    QStringLiteral("Bei der Datenwiederherstellung sind Fehler aufgetreten.\r\n") + ExceptionText(e));
        return false;
    }

    bool result = false;
    FAdminUserName = userName;
    FAdminPassword = password;
    fdtBackupZeitpunkt = TDateTime();
    FBBenutzerGesichert = false;
    try {
        maintenance.SetDBVersion(-1, -1);
        maintenance.KillAllExceptOfId(maintenance.GetConnectionId());
        FDialogs.ShowWait(QStringLiteral("Bitte warten..."));
        try {
            // The copies of an interrupted restore hold the users from before it and must survive. One that broke
            // off before its copies were whole, or once it had put them back, left those users in the live tables,
            // and they are copied now.
            if (!keepBackupUsers && !(restoreRunning && BenutzerKopienVorhanden()) && !BackupBenutzer())
                throw Exception(QStringLiteral("Kopieren der Benutzer-Daten fehlgeschlagen"));
            const int major = Restore(kind, dumpFile, sourceDump, infoStufe, password, userName);
            // Dumps carry no routine, and those of other programs may have dropped it: it is made anew under the
            // restoring account when missing.
            if (!PruefeDBFunktion(QStringLiteral("GetUniqueIdentCount"),
                                  ServerConnectionParams(FOptions, userName, password, FOptions.DatabaseName()), FUser))
                throw Exception(QStringLiteral("Die Funktion \"GetUniqueIdentCount\" konnte nicht geprüft werden."));
            // A database of major version 2 or above needs the copies no more once they are back: they are then
            // renamed into place rather than copied once more and dropped. Older ones keep them for the schema
            // update and the next login.
            const bool putBack = RestoreBenutzer(major > 1);
            Log().Info(putBack ? QStringLiteral("Verko-Benutzer wiederhergestellt")
                               : QStringLiteral("Verko-Benutzer nicht wiederhergestellt"));
            // The last step: from here on the database opens with the dump's version.
            InfoEinsetzen();
            int restoredMajor = 0, restoredMinor = 0;
            maintenance.GetDBVersion(restoredMajor, restoredMinor);
            if (!GueltigeVersion(restoredMajor, restoredMinor))
                throw Exception(QStringLiteral("Die wiederhergestellte Datenbank hat keine gültige Version (%1.%2).")
                                    .arg(restoredMajor)
                                    .arg(restoredMinor));
            result = true;
        } catch (const std::exception& e) {
            // Whatever broke off, the database is not what the dump holds and stays marked as such.
            try {
                maintenance.SetDBVersion(-1, -1);
            } catch (const std::exception& mark) {
                Log().Error(ExceptionText(mark));
            }
            throw;
        }
    } catch (const std::exception& e) {
        // The server's or the client program's text is for the log: the user learns what it means.
        Log().Error(QStringLiteral("Datenwiederherstellung fehlgeschlagen. ") + ExceptionText(e));
        FUser.Error(QString(), QStringLiteral("Bei der Datenwiederherstellung sind Fehler aufgetreten.\r\n") +
                                   EigenerGrund(e) + kUnbenutzbar);
        VerwerfeInfoStufe();
    }
    FDialogs.HideWait();
    Log().Info(QStringLiteral("Datenwiederherstellung beendet."));
    if (result && FOptions.LogMitsichern())
        ResetLogNachRestore(fdtBackupZeitpunkt);
    if (result)
        FUser.Inform(QString(),
                     QStringLiteral("Die Daten wurden aus der Datei \"%1\" wiederhergestellt.").arg(fileName));
    FAdminUserName.clear();
    FAdminPassword.clear();
    wipeOwnFiles();
    return result;
}

void TBackupDatenModul::PruefeRechte(const QString& userName, const QString& password) const {
    TSqlConnection connection;
    connection.Open(ServerConnectionParams(FOptions, userName, password, FOptions.DatabaseName()));
    const TRechtePruefung* failed = nullptr;
    QString reason;
    for (const TRechtePruefung& step : kRechtePruefungen) {
        try {
            Exec(connection, QString::fromLatin1(step.sql));
        } catch (const ESqlError& e) {
            failed = &step;
            reason = e.Message();
            break;
        }
    }
    if (failed != &kRechtePruefungen[0] && failed != &kRechtePruefungen[1]) {
        try {
            RaeumeRechtepruefungAuf(connection);
        } catch (const ESqlError& e) {
            Log().Warn(ExceptionText(e));
        }
    }
    if (failed)
        throw Exception(QStringLiteral("Der MySQL-Benutzer \"%1\" hat nicht alle Rechte, die die "
                                       "Datenwiederherstellung in der Datenbank \"%2\" braucht (%3):\r\n%4\r\n\r\n"
                                       "Die Datenbank wurde nicht verändert.")
                            .arg(userName, FOptions.DatabaseName(), QLatin1String(failed->recht), reason));
}

QString TBackupDatenModul::BereiteDumpVor(TbdmSicherungsart kind, const QString& dumpFile, const QString& shownName,
                                          TPrivaterOrdner& folder, QStringList& infoStufe) const {
    TInfoAnweisungen info;
    QString run = dumpFile;
    if (kind == bdmExe) {
        // The client program reads a file as it stands: it gets a copy without the statements on `info` and,
        // for a dump of another program that names the definer of a routine, trigger or view, without those
        // clauses (the component's dumps are filtered statement by statement).
        run = folder.DateiPfad(QStringLiteral("wiederherstellung.sql"));
        QFile::remove(run);
        KopiereOhneInfo(dumpFile, run, HatDefiner(dumpFile), info);
    } else {
        SammleInfo(dumpFile, info);
    }
    if (!info.Gueltig()) {
        if (run != dumpFile)
            DateiSicherLoeschen(run, 1);
        throw EKeineVerkoSicherung(
            QStringLiteral("Die Datei \"%1\" ist keine Verko-Datensicherung: ihr fehlt die Tabelle \"info\" mit der "
                           "Datenbankversion. Die Datenbank wurde nicht verändert.")
                .arg(shownName));
    }
    infoStufe = info.Stufe;
    return run;
}

int TBackupDatenModul::Restore(TbdmSicherungsart kind, const QString& dumpFile, const QString& sourceDump,
                               const QStringList& infoStufe, const QString& password, const QString& userName) {
    if (!QFileInfo(dumpFile).isFile())
        throw EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(dumpFile));
    if (kind == bdmAuto || kind == bdmAsk || kind == bdmUnknown)
        kind = DetectSicherungsart(sourceDump);
    if (kind == bdmExe) {
        const TClientOptionFile account(userName, password);
        QStringList arguments{account.Argument(), QStringLiteral("--default-character-set=utf8mb4")};
        arguments << ClientConnectionArguments(ServerConnectionParams(FOptions, userName, password, QString()).Host,
                                               FOptions.ServerPort())
                  // Without it the client goes on after a failing statement and ends with 0: a broken dump
                  // would be reported as restored.
                  << QStringLiteral("--abort-source-on-error") << QStringLiteral("--execute=source ") + dumpFile
                  << FOptions.DatabaseName();
        FDialogs.ShowProgress(IBackupDialogs::TProgressStep::Restore);
        try {
            ExecuteCommand(ClientProgram({QStringLiteral("mariadb"), QStringLiteral("mysql")}), arguments, true);
        } catch (const ECommandExecException& e) {
            FDialogs.HideProgress();
            throw ECommandExecException(KurzeClientMeldung(e.Message()), e.ExitCode());
        } catch (...) {
            FDialogs.HideProgress();
            throw;
        }
        FDialogs.HideProgress();
    } else {
        TSqlConnection connection;
        OpenConnection(connection);
        TSqlScript script(connection);
        // The statements on `info` were set aside before; "DO 0" is the server's statement that does nothing.
        script.SetStatementFilter([](const QString& statement) {
            TInfoAnweisungen info;
            return info.Aufnehmen(statement) ? QStringLiteral("DO 0") : TBackupDatenModul::OhneDefiner(statement);
        });
        script.SetProgress([this](qint64 done, qint64 total) {
            if (total > 0)
                FDialogs.SetProgress(int(done * 100 / total), 100);
        });
        FDialogs.ShowProgress(IBackupDialogs::TProgressStep::Restore);
        try {
            script.ExecuteFile(dumpFile);
        } catch (...) {
            FDialogs.HideProgress();
            throw;
        }
        FDialogs.HideProgress();
    }

    // The dump's `info` into the staging table; `info` itself still holds what it held before.
    TSqlConnection connection;
    OpenConnection(connection);
    Exec(connection, QStringLiteral("DROP TABLE IF EXISTS ") + kInfoStufe);
    TSqlScript script(connection);
    for (const QString& statement : infoStufe)
        script.ExecuteText(statement);
    int major = 0, minor = 0;
    {
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("SELECT DBVersionMajor, DBVersionMinor FROM ") + kInfoStufe);
        query.Open();
        if (!query.Eof()) {
            major = query.FieldAsInteger(QStringLiteral("DBVersionMajor"));
            minor = query.FieldAsInteger(QStringLiteral("DBVersionMinor"));
        }
        if (query.Eof() || !GueltigeVersion(major, minor))
            throw Exception(QStringLiteral("Die Sicherungsdatei enthält keine gültige Datenbankversion."));
    }
    // The restored `info` holds the last backup stamped before this dump was written, or none: the time of the
    // dump itself is what the database's data are as of, and what the close-time warning must compare with.
    fdtBackupZeitpunkt = TDateTime();
    if (!LeseLetzteZeile(sourceDump).isEmpty()) {
        try {
            fdtBackupZeitpunkt = ErmittleBackupZeitpunkt(sourceDump, connection, kInfoStufe);
            if (!fdtBackupZeitpunkt.IsEmpty()) {
                TSqlQuery query(connection);
                query.SetSQL(QStringLiteral("UPDATE %1 SET LetztesBackup = :LetztesBackup").arg(kInfoStufe));
                query.SetParamAsDateTime(QStringLiteral("LetztesBackup"), fdtBackupZeitpunkt);
                query.ExecSQL();
            }
        } catch (const std::exception& e) {
            Log().Warn(QStringLiteral("Ermitteln des Sicherungszeitpunkts fehlgeschlagen: ") + ExceptionText(e));
        }
    }
    return major;
}

void TBackupDatenModul::InfoEinsetzen() {
    TSqlConnection connection;
    OpenConnection(connection);
    Exec(connection, QStringLiteral("DROP TABLE IF EXISTS ") + kInfoAlt);
    // A database without `info` gets an empty one for the moment, so that the swap below stays one statement.
    Exec(connection, QStringLiteral("CREATE TABLE IF NOT EXISTS info LIKE ") + kInfoStufe);
    // One statement: `info` holds either the mark or the dump's version, never neither.
    Exec(connection, QStringLiteral("RENAME TABLE info TO %1, %2 TO info").arg(kInfoAlt, kInfoStufe));
    Exec(connection, QStringLiteral("DROP TABLE IF EXISTS ") + kInfoAlt);
}

void TBackupDatenModul::VerwerfeInfoStufe() {
    try {
        TSqlConnection connection;
        OpenConnection(connection);
        Exec(connection, QStringLiteral("DROP TABLE IF EXISTS %1, %2").arg(kInfoStufe, kInfoAlt));
    } catch (const std::exception& e) {
        Log().Warn(ExceptionText(e));
    }
}

void TBackupDatenModul::Restore(TbdmSicherungsart kind, const QString& path, const QString& zipPassword,
                                const QString& password, const QString& userName) {
    const bool given = !userName.isEmpty() || !password.isEmpty();
    FAdminUserName = given ? userName : QString();
    FAdminPassword = given ? password : QString();
    const std::unique_ptr<TPrivaterOrdner> folder = NewPrivateFolder();
    QString dumpFile = path;
    try {
        if (IsFileZipped(path)) {
            dumpFile = TZipArchive::ExtractFirst(path, folder->Pfad(), zipPassword, [](int) {});
            if (dumpFile.isEmpty())
                throw EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden. Das Archiv ist leer.").arg(path));
        }
        if (!QFileInfo(dumpFile).isFile())
            throw EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(dumpFile));
        PruefeVollstaendigkeit(dumpFile, path);
        if (kind == bdmAuto || kind == bdmAsk || kind == bdmUnknown)
            kind = DetectSicherungsart(dumpFile);
        QStringList infoStufe;
        const QString run = BereiteDumpVor(kind, dumpFile, path, *folder, infoStufe);
        Restore(kind, run, dumpFile, infoStufe, given ? password : FOptions.UserPassword(),
                given ? userName : FOptions.UserName());
        InfoEinsetzen();
    } catch (...) {
        VerwerfeInfoStufe();
        FAdminUserName.clear();
        FAdminPassword.clear();
        throw;
    }
    FAdminUserName.clear();
    FAdminPassword.clear();
}

TDateTime TBackupDatenModul::ErmittleBackupZeitpunkt(const QString& dumpFile, TSqlConnection& connection,
                                                    const QString& table) {
    QString time = LeseLetzteZeile(dumpFile);
    const bool utc = time.endsWith(kUtcSuffix, Qt::CaseInsensitive);
    if (utc)
        time = time.chopped(kUtcSuffix.size()).trimmed();
    TSqlQuery query(connection);
    query.SetSQL(QStringLiteral("insert into %1 values(999, :letztes_utc, :DBVersionMajor, :DBVersionMinor);").arg(table));
    query.SetParamAsString(QStringLiteral("letztes_utc"), time);
    query.SetParamAsInteger(QStringLiteral("DBVersionMajor"), FOptions.DBVersionMajor());
    query.SetParamAsInteger(QStringLiteral("DBVersionMinor"), FOptions.DBVersionMinor());
    query.ExecSQL();
    TDateTime result;
    try {
        query.SetSQL(QStringLiteral(
            "select LetztesBackup, TIMEDIFF(NOW(),UTC_TIMESTAMP()) as zeitdiff from %1 where id = 999;").arg(table));
        query.Open();
        if (!query.Eof()) {
            const TDateTime stamp = query.FieldAsDateTime(QStringLiteral("LetztesBackup"));
            // TIMEDIFF gives "[-]hh:mm:ss".
            QString diff = query.FieldAsString(QStringLiteral("zeitdiff"));
            const bool negative = diff.startsWith('-');
            if (negative)
                diff.remove(0, 1);
            const QStringList parts = diff.split(':');
            double offset = 0;
            if (parts.size() == 3)
                offset = (parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt()) / 86400.0;
            if (!stamp.IsEmpty()) {
                // The client programs' own closing line is the local time of the machine that dumped, which
                // for a school's own backups is this one's zone.
                const double toUtc = utc ? 0.0 : stamp.ToDateTime().offsetFromUtc() / 86400.0;
                result = TDateTime(stamp.Value() - toUtc + (negative ? -offset : offset));
            }
        }
    } catch (...) {
        Exec(connection, QStringLiteral("delete from %1 where id = 999").arg(table));
        throw;
    }
    Exec(connection, QStringLiteral("delete from %1 where id = 999").arg(table));
    return result;
}

void TBackupDatenModul::ResetLogNachRestore(TDateTime time) {
    if (time.IsEmpty())
        return;
    try {
        TSqlConnection connection;
        OpenConnection(connection);
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("delete from log where DateTime >= :zeitstempel;"));
        query.SetParamAsDateTime(QStringLiteral("zeitstempel"), time);
        query.ExecSQL();
        Log().Info(QStringLiteral("Log-Tabelle zurückgesetzt nach Datenwiederherstellung"));
    } catch (const std::exception&) {
        Log().Warn(QStringLiteral("Zurücksetzen der Log-Tabelle nach Datenwiederherstellung fehlgeschlagen"));
    }
}

TDateTime TBackupDatenModul::LetztesBackup() {
    try {
        TSqlConnection connection;
        OpenConnection(connection);
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("SELECT LetztesBackup FROM info"));
        query.Open();
        return query.Eof() ? TDateTime() : query.FieldAsDateTime(QStringLiteral("LetztesBackup"));
    } catch (const std::exception&) {
        Log().Warn(QStringLiteral("Ermiiteln des letzten Backups fehlgeschlagen"));
        return TDateTime();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The user tables across a restore

bool TBackupDatenModul::BackupBenutzer() {
    try {
        TSqlConnection connection;
        OpenConnection(connection);
        QString batch = QStringLiteral("drop table if exists benutzerkopie;drop table if exists rollekopie;"
                                       "drop table if exists rechtkopie;drop table if exists rollerechtkopie;"
                                       "drop table if exists konfigkopie;");
        // LIKE keeps keys, indexes and AUTO_INCREMENT, which a CREATE TABLE ... SELECT copy would lose and the
        // put-back would have to guess again.
        for (const char* table : {"benutzer", "rolle", "recht", "rollerecht", "konfig"})
            batch += QStringLiteral("Create Table %1kopie LIKE %1;\r\nInsert Into %1kopie Select * from %1;\r\n")
                         .arg(QLatin1String(table));
        Exec(connection, batch);
        FBBenutzerGesichert = true;
        return true;
    } catch (const std::exception& e) {
        Log().Warn(QStringLiteral("Kopieren der Benutzer-Daten fehlgeschlagen"));
        Log().Warn(ExceptionText(e));
        return false;
    }
}

bool TBackupDatenModul::RestoreBenutzer() {
    return RestoreBenutzer(false);
}

QStringList TBackupDatenModul::TabellenKleingeschrieben() const {
    const bool admin = !FAdminUserName.isEmpty() || !FAdminPassword.isEmpty();
    QStringList tables = SchemaTableNames(admin ? FAdminUserName : FOptions.UserName(),
                                          admin ? FAdminPassword : FOptions.UserPassword());
    for (QString& table : tables)
        table = table.toLower();
    return tables;
}

bool TBackupDatenModul::BenutzerKopienVorhanden(const QStringList& tables) {
    return std::all_of(std::begin(kUserTables), std::end(kUserTables), [&tables](const char* table) {
        return tables.contains(QLatin1String(table) + QLatin1String("kopie"));
    });
}

bool TBackupDatenModul::BenutzerKopienVorhanden() const {
    return BenutzerKopienVorhanden(TabellenKleingeschrieben());
}

bool TBackupDatenModul::RestoreBenutzer(bool kopienVerbrauchen) {
    QStringList tables;
    try {
        tables = TabellenKleingeschrieben();
    } catch (const std::exception& e) {
        Log().Warn(QStringLiteral("Kopieren der Benutzer-Daten fehlgeschlagen"));
        Log().Warn(ExceptionText(e));
        return false;
    }
    // All four copies or none: a put-back with a copy missing would lose that table.
    if (!BenutzerKopienVorhanden(tables))
        return false;
    QStringList names;
    for (const char* table : kUserTables)
        names << QLatin1String(table);
    if (tables.contains(QLatin1String("konfigkopie")))
        names << QStringLiteral("konfig");

    // DDL commits by itself: the new tables are built beside the live ones (or are the copies themselves) and
    // swapped in by one RENAME TABLE, so a failure on the way leaves the live tables as they are.
    if (kopienVerbrauchen) {
        try {
            TSqlConnection connection;
            OpenConnection(connection);
            QStringList renames, alte;
            for (const QString& name : names) {
                if (tables.contains(name))
                    renames << QStringLiteral("%1 TO %1_verkoalt").arg(name);
                renames << QStringLiteral("%1kopie TO %1").arg(name);
                alte << name + QStringLiteral("_verkoalt");
            }
            // Left by an earlier put-back that broke off.
            Exec(connection, QStringLiteral("drop table if exists ") + alte.join(QStringLiteral(", ")));
            Exec(connection, QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", ")));
            Exec(connection, QStringLiteral("drop table if exists ") + alte.join(QStringLiteral(", ")));
            return true;
        } catch (const std::exception& e) {
            Log().Warn(QStringLiteral("Kopieren der Benutzer-Daten fehlgeschlagen"));
            Log().Warn(ExceptionText(e));
            return false;
        }
    }
    try {
        TSqlConnection connection;
        OpenConnection(connection);
        for (const QString& name : names) {
            Exec(connection, QStringLiteral("drop table if exists %1_verkoneu;\r\ndrop table if exists %1_verkoalt;\r\n"
                                            "Create Table %1_verkoneu LIKE %1kopie;\r\n"
                                            "Insert Into %1_verkoneu Select * from %1kopie;")
                                 .arg(name));
        }
        QStringList renames;
        for (const QString& name : names) {
            if (tables.contains(name))
                renames << QStringLiteral("%1 TO %1_verkoalt").arg(name);
            renames << QStringLiteral("%1_verkoneu TO %1").arg(name);
        }
        Exec(connection, QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", ")));
        for (const QString& name : names)
            Exec(connection, QStringLiteral("drop table if exists %1_verkoalt").arg(name));
        return true;
    } catch (const std::exception& e) {
        Log().Warn(QStringLiteral("Kopieren der Benutzer-Daten fehlgeschlagen"));
        Log().Warn(ExceptionText(e));
        try {
            TSqlConnection connection;
            OpenConnection(connection);
            for (const QString& name : names)
                Exec(connection, QStringLiteral("drop table if exists %1_verkoneu").arg(name));
        } catch (const std::exception&) {
        }
        return false;
    }
}

bool TBackupDatenModul::DeleteKopien() {
    TSqlConnection connection;
    OpenConnection(connection);
    Exec(connection, QStringLiteral("drop table if exists benutzerkopie;\r\ndrop table if exists rollekopie;\r\n"
                                    "drop table if exists rechtkopie;\r\ndrop table if exists rollerechtkopie;\r\n"
                                    "drop table if exists konfigkopie;"));
    return true;
}
