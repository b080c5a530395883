/*
 * Holds the program's settings from two INI files, a global one for the installation and a local
 * one for the user, and hands them out through one shared object. Options() makes that object on
 * first use and reads it: ReadGlobal first, then ReadLocal, which takes many defaults from the
 * global values. The setters change memory and raise FChanged for the local file or FGlobalChanged
 * for the global one. Write saves the values, and the end of the program calls it when something
 * changed. With the parameter "/config=" both files are one and the same named file.
 */
#include "model/Options.h"

#include "base/CodePage.h"
#include "base/IniFile.h"
#include "base/ProgramData.h"
#include "base/TextEncryption.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <memory>
#include <utility>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// CheckFolders does not create this folder. Its presence alone moves the global file from the
// user's data folder to this shared place.
const char kMachineConfigFolder[] = "/var/lib/verko/Verko";

// Callers append file names directly, so the folder must end in a slash. An empty path would
// become "/", the root, which is why DocumentsFolder tests for an empty one first.
QString WithSlash(QString path) {
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// An XDG base folder (no trailing "/"): the variable when it holds an absolute path, else the fallback under the
// home folder.
QString XdgFolder(const char* variable, const char* fallback) {
    // An unset and an empty variable both read as empty. A relative value is ignored, as the XDG
    // rules demand; "~/.config" counts as relative too, because no shell expands it here.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + u'/' + QString::fromLatin1(fallback));
}

QString HomeFolder() {
    return WithSlash(QDir::homePath());
}

// The statistics folder of a school number padded for paths, where the state's program looks for the files.
QString StandardStatistikVerzeichnis(const QString& schulnummerFuerPfad) {
    // The number must arrive padded: "00123" gives "/home/user/EXC00123/" for the home folder
    // "/home/user". SetSchulnummer compares the stored folder with this text, so both have to be
    // built here.
    return HomeFolder() + QStringLiteral("EXC") + schulnummerFuerPfad + u'/';
}

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? HomeFolder() : WithSlash(documents);
}

// The first IPv4 address a look-up of the name gives; empty when the look-up fails.
QStringList LookUpIPv4(const QString& name, bool firstOnly) {
    QStringList result;
    if (name.isEmpty())
        return result;
    addrinfo hints{};
    // AF_INET lets the loop below treat each ai_addr as a sockaddr_in. Naming one socket type
    // keeps the resolver from giving the same address once for every type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return result;
    for (addrinfo* a = found; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        // The text is copied into the result before freeaddrinfo releases the chain, and an
        // address that is already there is not added twice.
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) && !result.contains(QLatin1String(text)))
            result.append(QString::fromLatin1(text));
        if (firstOnly && !result.isEmpty())
            break;
    }
    freeaddrinfo(found);
    return result;
}

// Quoting of one argument of a desktop entry's Exec key: the argument rule, then the string rule, then "%".
QString DesktopExecArgument(const QString& argument) {
    // The order of the passes matters. The first puts a backslash before quote, backtick, dollar
    // and backslash; the second doubles all backslashes, the new ones included, because reading
    // the file's string takes one layer off again. So a$b becomes "a\\$b" and 100% becomes
    // "100%%", each with its quotes.
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return quoted;
}

// The global file is shared by the users of the machine: a new one may be read and written by whom the folder
// allows it (a school-wide folder is writable for the users' group).
QFileDevice::Permissions SharedFilePermissions(const QString& folder) {
    // Read and write rights for group and others are taken over, execute rights are not: a folder
    // with 0775 gives 0664, one with 0750 gives 0640. The owner can read and write in each case.
    const QFileDevice::Permissions dir = QFileInfo(folder).permissions();
    QFileDevice::Permissions file = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const auto& [read, write] : {std::pair{QFileDevice::ReadGroup, QFileDevice::WriteGroup},
                                      std::pair{QFileDevice::ReadOther, QFileDevice::WriteOther}}) {
        if (dir.testFlag(read))
            file |= read;
        if (dir.testFlag(write))
            file |= write;
    }
    return file;
}

QString DesktopString(QString text) {
    // Backslashes go first. In the other order the backslash of a freshly written \n would be
    // doubled and the line break would come out as plain text.
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

} // namespace

TOptions::TOptions(TKHXProgram kind, QStringList arguments)
    : FKind(kind), FArguments(std::move(arguments)), FLoginSection(QStringLiteral("Anmeldung")),
      FStatistikExportDir(HomeFolder()) {
    // The arguments are expected without the program's own path, as Options() passes them. When
    // "/config=" occurs more than once, the last one counts. Whether the file exists is not tested
    // here but in ConfigFileName, so the constructor does not fail over it.
    for (const QString& argument : FArguments) {
        if (argument.startsWith(QLatin1String("/config="), Qt::CaseInsensitive)) {
            // "/config=" has 8 characters. One pair of enclosing quotes is removed, so
            // /config="/srv/my school.ini" names /srv/my school.ini; the size test keeps a single
            // quote character from counting as both ends.
            QString file = argument.mid(8);
            if (file.size() >= 2 && file.startsWith(u'"') && file.endsWith(u'"'))
                file = file.mid(1, file.size() - 2);
            FConfigFile = file;
            FConfigParameter = true;
        }
        // Only the beginning is compared, so "/debug=1" switches it on as well.
        if (argument.startsWith(QLatin1String("/debug"), Qt::CaseInsensitive))
            FDebugParam = true;
    }
}

// Only the last part of the path counts, in any case and with or without ".exe":
// "/opt/VERKOTOOL.EXE" gives npVerkoTool. Every other name gives npVerko.
TKHXProgram TOptions::ProgramKindFromFileName(const QString& fileName) {
    QString name = QFileInfo(fileName).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name.compare(QLatin1String("VerkoTool"), Qt::CaseInsensitive) == 0 ? npVerkoTool : npVerko;
}

// The global path, the choice of file rights and DateienSchuetzen all ask this method, so a
// redirection holds for all of them. A relative value is ignored.
QString TOptions::MachineConfigFolder() {
    // Test programs point this elsewhere, so that a run on a school-wide installation leaves its file alone.
    const QString redirected = qEnvironmentVariable("VERKO_MACHINE_CONFIG_DIR");
    if (!redirected.isEmpty() && QDir::isAbsolutePath(redirected))
        return QDir::cleanPath(redirected);
    return QString::fromLatin1(kMachineConfigFolder);
}

QString TOptions::GetLocalConfigPath() const {
    return XdgFolder("XDG_CONFIG_HOME", ".config") + u'/' + AppName() + u'/';
}

// The folder is looked for on every call, so the result changes when the machine folder appears or
// goes while the program runs.
QString TOptions::GetGlobalConfigPath() const {
    if (QFileInfo(MachineConfigFolder()).isDir())
        return WithSlash(MachineConfigFolder());
    return XdgFolder("XDG_DATA_HOME", ".local/share") + u'/' + AppName() + u'/';
}

// With "/config=" the folder is ignored and the local and the global name are the same file. That
// file must exist already, and a missing one throws, whereas the default file may be missing on a
// first start.
QString TOptions::ConfigFileName(const QString& folder) const {
    if (!FConfigParameter)
        return folder + AppName() + QStringLiteral(".ini");
    if (!QFileInfo(FConfigFile).isFile())
        throw EOptionsError(
            QStringLiteral("Die Konfigurationsdatei \"%1\" konnte nicht gefunden werden.").arg(FConfigFile));
    return FConfigFile;
}

QString TOptions::GetLocalConfigFilename() const {
    return ConfigFileName(GetLocalConfigPath());
}

QString TOptions::GetGlobalConfigFilename() const {
    return ConfigFileName(GetGlobalConfigPath());
}

// Tightens the rights of the settings files and returns the names of those whose rights could not
// be changed. A private file gets exactly 0600; a shared one loses the bits that its folder does
// not grant but gains none.
QStringList TOptions::DateienSchuetzen() const {
    QStringList fehler;
    const auto schuetzen = [&fehler](const QString& datei, bool geteilt) {
        const QByteArray pfad = QFile::encodeName(datei);
        struct stat st {};
        // A file that is not there yet, or something other than a regular file, is passed over and
        // does not count as a failure.
        if (::stat(pfad.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return;
        mode_t modus = 0600;
        if (geteilt) {
            const QFileDevice::Permissions erlaubt = SharedFilePermissions(QFileInfo(datei).absolutePath());
            mode_t maske = 0600;
            for (const auto& [recht, bit] :
                 {std::pair{QFileDevice::ReadGroup, 040}, std::pair{QFileDevice::WriteGroup, 020},
                  std::pair{QFileDevice::ReadOther, 004}, std::pair{QFileDevice::WriteOther, 002}})
                if (erlaubt.testFlag(recht))
                    maske |= bit;
            // With the folder at 0775 the mask is 0664: a file with 0666 becomes 0664, while one
            // with 0640 stays as it is.
            modus = st.st_mode & 0777 & maske;
        }
        // chmod runs only when the bits differ. A user who does not own the shared file could not
        // change it, and would otherwise be told of a failure although nothing needed doing.
        if ((st.st_mode & 0777) != modus && ::chmod(pfad.constData(), modus) != 0)
            fehler << datei;
    };
    try {
        const bool geteilt = FConfigParameter || QFileInfo(MachineConfigFolder()).isDir();
        // With "/config=" the local name is the shared file itself; treating it as private would
        // take the other users' rights away.
        if (!FConfigParameter)
            schuetzen(GetLocalConfigFilename(), false);
        schuetzen(GetGlobalConfigFilename(), geteilt);
    } catch (const EOptionsError&) {
        // The "/config=" file is missing: there is nothing to tighten, and the read says so.
    }
    return fehler;
}

// Runs before each read and write of the settings files. mkpath also succeeds when the folder is
// there already, so repeated calls do no harm. Both folders are made even when "/config=" names a
// file elsewhere.
void TOptions::CheckFolders() const {
    const QString local = GetLocalConfigPath();
    if (!QDir().mkpath(local))
        throw EOptionsError(
            QStringLiteral("Das lokale Anwendungsdatenverzeichnis \"%1\" konnte nicht erstellt werden").arg(local));
    const QString global = GetGlobalConfigPath();
    if (!QDir().mkpath(global))
        throw EOptionsError(
            QStringLiteral("Das gemeinsame Anwendungsdatenverzeichnis \"%1\" konnte nicht erstellt werden")
                .arg(global));
}

// ReadGlobal has to come first: it sets the passphrase that decrypting needs and fills the global
// values that ReadLocal falls back on. Both flags end false even when a read fails, so values from
// an unfinished read do not count as changes to be saved.
void TOptions::Read() {
    try {
        ReadGlobal();
        ReadLocal();
    } catch (...) {
        FChanged = false;
        FGlobalChanged = false;
        throw;
    }
    FChanged = false;
    FGlobalChanged = false;
}

void TOptions::ReadGlobal() {
    CheckFolders();
    const TIniFile ini(GetGlobalConfigFilename());
    // The passphrase first: the login password below is decrypted with it.
    SetEncryptionPassphrase(
        ToCp1252(ini.ReadString(QStringLiteral("Install"), QStringLiteral("Passphrase"), QString())));

    const QString& login = FLoginSection;
    FGlobalServerName = ini.ReadString(login, QStringLiteral("Datenbankrechner"), QString());
    FGlobalServerPort = ini.ReadInteger(login, QStringLiteral("Datenbankrechnerport"), 3306);
    FGlobalDatabaseName = ini.ReadString(login, QStringLiteral("Datenbankname"), QString());
    FGlobalUserName = ini.ReadString(login, QStringLiteral("Benutzername"), QString());
    FGlobalUserPassword = DecryptString(ini.ReadString(login, QStringLiteral("Kennwort"), QString()));

    FGlobalReportPath = ini.ReadString(QStringLiteral("Report"), QStringLiteral("Pfad"), QString());
    FGlobalCustomReportPath = ini.ReadString(QStringLiteral("Report"), QStringLiteral("EigeneBerichte"), QString());
    // A new installation runs its own local server (the program starts and stops it), so the default is false.
    FGlobalDatabaseIsService = ini.ReadBool(QStringLiteral("Server"), QStringLiteral("Datenbankdienst"), false);
    FGlobalDatabasePath = ini.ReadString(QStringLiteral("Server"), QStringLiteral("Datenbankpfad"), QString());

    FSchulnummer = ini.ReadString(QStringLiteral("Schule"), QStringLiteral("Schulnummer"), QString());
    // Tells a missing entry from an empty one, since ReadString gives an empty text for both.
    // SetSchulnummer and WriteGlobal rely on this difference.
    FSchulnummerErfasst = ini.ValueExists(QStringLiteral("Schule"), QStringLiteral("Schulnummer"));
    FSchulregisterAdresse = ini.ReadString(QStringLiteral("Schule"), QStringLiteral("SchulregisterAdresse"), QString());
    FForumAdresse = ini.ReadString(QStringLiteral("Hilfe"), QStringLiteral("ForumAdresse"), QString());
    FSchulverwaltungAdresse =
        ini.ReadString(QStringLiteral("Hilfe"), QStringLiteral("SchulverwaltungAdresse"), QString());
    const QString installArt =
        ini.ReadString(QStringLiteral("Install"), QStringLiteral("Installart"), QStringLiteral("VerkoInstaller"));
    // The text must match exactly; any other entry, and a missing one, counts as
    // diaVerkoInstaller.
    FVerkoInstallArt = installArt == QLatin1String("KHXInstaller") ? diaKHXInstaller : diaVerkoInstaller;
    FKHXInstallerExe = ini.ReadString(QStringLiteral("Install"), QStringLiteral("PfadZumKHXInstaller"),
                                      HomeFolder() + QStringLiteral("Downloads/KHXInstaller"));

    // These two numbers are fixed in the program and not read from the file. Together with the
    // program's own version they go into ConnectionString.
    FDBVersionMajor = 2;
    FDBVersionMinor = 12;
    GetFileVersionNumbers(RunningProgramFile(), FExeVersion);

    FWebUpdateLink = ini.ReadString(QStringLiteral("Updater"), QStringLiteral("WebUpdateLink"), QString());
    FWebUpdateMitLogLink = ini.ReadString(QStringLiteral("Updater"), QStringLiteral("WebUpdateMitLogLink"), QString());
    // 22 is the lowest version reported: a missing entry or 15 gives 22, while 25 stays 25.
    // LeseVersionen repeats the same limit, so a change has to be made in both places.
    FWebVersion = std::max(ini.ReadInteger(QStringLiteral("Anwendung"), QStringLiteral("Version"), 0), 22);
    const TDateTime today = TDateTime::Today();
    // A missing entry means today, so the check is due at once. An earlier stored date is lifted
    // to the fixed lower limit.
    FWebNextCheck = std::max(TDateTime::EncodeDate(2014, 4, 1),
                             ini.ReadDate(QStringLiteral("Updater"), QStringLiteral("NextCheck"), today));
    FWebNextSilentCheck = std::max(TDateTime::EncodeDate(2018, 4, 1),
                                   ini.ReadDate(QStringLiteral("Updater"), QStringLiteral("NextSilentCheck"), today));
    // A negative age would make the purge after login delete the whole audit log; it counts as the default.
    const int monate = ini.ReadInteger(QStringLiteral("Datenschutz"), QStringLiteral("LogBereinigenMonate"), 24);
    // Only negative values are replaced: -1 gives 24, while 0 and 36 stay as read. The limit of 0
    // to 24 applies in the setter.
    FLogBereinigenMonate = monate < 0 ? 24 : monate;
    FLogMitsichern = ini.ReadBool(QStringLiteral("Datenschutz"), QStringLiteral("LogMitsichern"), false);
}

void TOptions::ReadLocal() {
    const QString documents = DocumentsFolder();
    CheckFolders();
    const TIniFile ini(GetLocalConfigFilename());
    // The login starts from the values ReadGlobal has just brought, so ReadLocal must not run
    // before it.
    FUserName = FGlobalUserName;
    FServerName = FGlobalServerName;
    FServerPort = FGlobalServerPort;
    FDatabaseName = FGlobalDatabaseName;
    FUserPassword = FGlobalUserPassword;

    // For any other program kind only the login is taken over, and the remaining settings keep the
    // values they have.
    if (FKind == npVerko || FKind == npVerkoTool) {
        FAutoLogon = true;
        const QString report = QStringLiteral("Report");
        const QString server = QStringLiteral("Server");
        const QString anzeige = QStringLiteral("Anzeige");
        const QString eingabe = QStringLiteral("Eingabehilfe");
        const QString benutzer = QStringLiteral("Benutzer");
        FReportPath = ini.ReadString(report, QStringLiteral("Pfad"), FGlobalReportPath);
        // An empty path means the reports that come with the program. The flag remembers that the
        // folder was found and not chosen, so that WriteLocal leaves the entry empty and the next
        // start looks for the folder anew.
        FReportPathMitgeliefert = FReportPath.isEmpty();
        if (FReportPathMitgeliefert)
            FReportPath = FindProgramData(QStringLiteral("Berichte"));
        FCustomReportPath = ini.ReadString(report, QStringLiteral("EigeneBerichte"), FGlobalCustomReportPath);
        FDatabaseIsService = ini.ReadBool(server, QStringLiteral("Datenbankdienst"), FGlobalDatabaseIsService);
        FDatabasePath = ini.ReadString(server, QStringLiteral("Datenbankpfad"), FGlobalDatabasePath);
        FBackupPath = ini.ReadString(server, QStringLiteral("Backuppfad"), documents);
        FSerienBriefPath = ini.ReadString(server, QStringLiteral("SerienBriefPfad"), documents);
        // Falls back on the folder for form letters, which must therefore be read before it.
        FFotoExportDir = ini.ReadString(server, QStringLiteral("FotoExportPfad"), FSerienBriefPath);
        FSchuljahr = ini.ReadString(anzeige, QStringLiteral("Schuljahr"), QString());
        FSchulgliederung = ini.ReadString(anzeige, QStringLiteral("Schulgliederung"), QString());
        FNurLaufendesSchuljahr = ini.ReadBool(anzeige, QStringLiteral("NurLaufendesSchuljahr"), false);
        FAbgaengerAusblenden = ini.ReadBool(anzeige, QStringLiteral("AbgaengerAusblenden"), true);
        FBaumMitKuerzel = ini.ReadBool(anzeige, QStringLiteral("BaumMitLehrerKuerzel"), false);
        FLetzterWohnort = ini.ReadString(eingabe, QStringLiteral("LetzterWohnort"), QString());
        FLetzterGeburtsort = ini.ReadString(eingabe, QStringLiteral("LetzterGeburtsort"), QString());
        FMainFormState = ini.ReadString(QStringLiteral("Fensterstatus"), QStringLiteral("Hauptfenster"), QString());
        FFilterName = ini.ReadString(QStringLiteral("Filter"), QStringLiteral("Name"), QString());
        FBenutzerName = ini.ReadString(benutzer, QStringLiteral("Name"), QString());
        FStoreBenutzerPassword = ini.ReadBool(benutzer, QStringLiteral("PasswortSpeichern"), false);
        // Without the flag the stored text is not touched and the password in memory stays as it
        // is.
        if (FStoreBenutzerPassword)
            FBenutzerPassword = DecryptString(ini.ReadString(benutzer, QStringLiteral("Passwort"), QString()));
        FBenutzerAutoLogon = ini.ReadBool(benutzer, QStringLiteral("AutoVerkoAnmelden"), false);
        // The default is built from the school number that ReadGlobal read; an empty number leads
        // to the folder EXC00000.
        FStatistikExportDir = ini.ReadString(QStringLiteral("Statistik"), QStringLiteral("StatistikExportDir"),
                                             StandardStatistikVerzeichnis(GetSchulnummerForPfad()));
    }
    // Needs the final report folder, so it comes after the report path is settled.
    ReadBerichteVersion();
}

// Version and date are reset first, so a folder without Berichte.ini gives version 0 and no values
// from a folder used before. The file's time of change is kept, because PruefeBerichteIni compares
// against it.
void TOptions::ReadBerichteVersion() {
    FWebVersionBerichte = 0;
    FWebDatumBerichte = TDateTime();
    if (FReportPath.isEmpty())
        return;
    const QString file = QDir(FReportPath).filePath(QStringLiteral("Berichte.ini"));
    const QFileInfo info(file);
    if (!info.isFile())
        return;
    FWebVersionBerichte = TIniFile(file).ReadInteger(QStringLiteral("Berichte"), QStringLiteral("Version"), 0);
    FWebDatumBerichte = TDateTime::FromDateTime(info.lastModified());
}

// Reads just the two versions again, for instance after an update, and leaves the other settings
// alone, so changes not yet saved are not lost.
void TOptions::LeseVersionen() {
    CheckFolders();
    const TIniFile ini(GetGlobalConfigFilename());
    FWebVersion = std::max(ini.ReadInteger(QStringLiteral("Anwendung"), QStringLiteral("Version"), 0), 22);
    ReadBerichteVersion();
}

bool TOptions::PruefeBerichteIni() {
    if (FReportPath.isEmpty())
        return false;
    const QFileInfo info(QDir(FReportPath).filePath(QStringLiteral("Berichte.ini")));
    // Only a later time counts as a change; an equal or earlier one, as when an older copy is put
    // back, gives false. After true the new time is stored, so the next call gives false until the
    // file changes again.
    if (!info.isFile() || !(TDateTime::FromDateTime(info.lastModified()) > FWebDatumBerichte))
        return false;
    ReadBerichteVersion();
    return true;
}

// For npVerko the local file is written, whether or not FChanged is set; the global one follows
// only when one of its values changed. For npVerkoTool neither file is written.
void TOptions::Write(const QString& /*fileName*/) {
    if (FKind == npVerko)
        WriteLocal();
    // Login changes are made on the local values and carried over to the global ones here.
    // Comparing first avoids rewriting a file that other users may share when the login is the
    // same.
    auto copy = [this](auto& global, const auto& value) {
        if (global != value) {
            global = value;
            FGlobalChanged = true;
        }
    };
    copy(FGlobalUserName, FUserName);
    copy(FGlobalUserPassword, FUserPassword);
    copy(FGlobalServerName, FServerName);
    copy(FGlobalServerPort, FServerPort);
    copy(FGlobalDatabaseName, FDatabaseName);
    if (FGlobalChanged) {
        // With "/config=" WriteGlobal opens the file that WriteLocal has just written, so
        // WriteLocal must have finished its UpdateFile before this point.
        CheckFolders();
        if (FKind != npVerkoTool)
            WriteGlobal();
    }
}

// Saves the user's own settings. The database password is not among them; WriteGlobal stores it.
// Keys and sections must match those in ReadLocal, or a setting falls back to its default at the
// next start.
void TOptions::WriteLocal() {
    CheckFolders();
    TIniFile ini(GetLocalConfigFilename());
    // It can hold the program user's password; a file named by "/config=" is the installation's and keeps its bits.
    if (FConfigParameter)
        ini.SetNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else
        ini.SetPrivateFile();
    const QString& login = FLoginSection;
    ini.WriteString(login, QStringLiteral("Benutzername"), FUserName);
    ini.WriteString(login, QStringLiteral("Datenbankrechner"), FServerName);
    ini.WriteInteger(login, QStringLiteral("Datenbankrechnerport"), FServerPort);
    ini.WriteString(login, QStringLiteral("Datenbankname"), FDatabaseName);
    ini.WriteBool(login, QStringLiteral("AutomatischesAnmelden"), true);
    const QString server = QStringLiteral("Server");
    ini.WriteBool(server, QStringLiteral("Datenbankdienst"), FDatabaseIsService);
    ini.WriteString(server, QStringLiteral("Datenbankpfad"), FDatabasePath);
    ini.WriteString(server, QStringLiteral("Backuppfad"), FBackupPath);
    ini.WriteString(server, QStringLiteral("SerienBriefPfad"), FSerienBriefPath);
    ini.WriteString(server, QStringLiteral("FotoExportPfad"), FFotoExportDir);
    const QString anzeige = QStringLiteral("Anzeige");
    ini.WriteString(anzeige, QStringLiteral("Schuljahr"), FSchuljahr);
    ini.WriteString(anzeige, QStringLiteral("Schulgliederung"), FSchulgliederung);
    ini.WriteBool(anzeige, QStringLiteral("AbgaengerAusblenden"), FAbgaengerAusblenden);
    ini.WriteBool(anzeige, QStringLiteral("NurLaufendesSchuljahr"), FNurLaufendesSchuljahr);
    ini.WriteBool(anzeige, QStringLiteral("BaumMitLehrerKuerzel"), FBaumMitKuerzel);
    ini.WriteString(QStringLiteral("Eingabehilfe"), QStringLiteral("LetzterWohnort"), FLetzterWohnort);
    ini.WriteString(QStringLiteral("Eingabehilfe"), QStringLiteral("LetzterGeburtsort"), FLetzterGeburtsort);
    // Writing the found folder would fix it as the user's choice, and the next start would no
    // longer look for the reports that come with the program.
    ini.WriteString(QStringLiteral("Report"), QStringLiteral("Pfad"), FReportPathMitgeliefert ? QString() : FReportPath);
    ini.WriteString(QStringLiteral("Report"), QStringLiteral("EigeneBerichte"), FCustomReportPath);
    ini.WriteString(QStringLiteral("Statistik"), QStringLiteral("StatistikExportDir"), FStatistikExportDir);
    ini.WriteString(QStringLiteral("Fensterstatus"), QStringLiteral("Hauptfenster"), FMainFormState);
    ini.WriteString(QStringLiteral("Filter"), QStringLiteral("Name"), FFilterName);
    const QString benutzer = QStringLiteral("Benutzer");
    ini.WriteString(benutzer, QStringLiteral("Name"), FBenutzerName);
    ini.WriteBool(benutzer, QStringLiteral("PasswortSpeichern"), FStoreBenutzerPassword);
    // An empty text replaces a password stored earlier, so switching the option off also removes
    // it from the file.
    ini.WriteString(benutzer, QStringLiteral("Passwort"),
                    FStoreBenutzerPassword ? EncryptString(FBenutzerPassword) : QString());
    ini.WriteBool(benutzer, QStringLiteral("AutoVerkoAnmelden"), FBenutzerAutoLogon);
    ini.UpdateFile();
    // Cleared only after the file is written: when UpdateFile throws, the settings still count as
    // changed and a later Write tries again.
    FChanged = false;
}

void TOptions::WriteGlobal() {
    // The destructor clears the flag on every way out, also when writing throws. Unlike a failed
    // local write, a failed global one is therefore not tried again until a global value changes
    // once more.
    struct TClearFlag {
        bool& flag;
        ~TClearFlag() { flag = false; }
    } clear{FGlobalChanged};
    TIniFile ini(GetGlobalConfigFilename());
    // It holds the database account's password. Only the machine-wide folder is shared by the users (and a file
    // named by "/config=" is the installation's); in the user's own folder the file is the user's alone.
    if (FConfigParameter || QFileInfo(MachineConfigFolder()).isDir())
        ini.SetNewFilePermissions(SharedFilePermissions(GetGlobalConfigPath()));
    else
        ini.SetPrivateFile();
    // Only part of what ReadGlobal reads is written here; the report folders, the server's data
    // path and the web addresses are read from the file but not set by the program.
    ini.WriteDate(QStringLiteral("Updater"), QStringLiteral("NextCheck"), FWebNextCheck);
    ini.WriteDate(QStringLiteral("Updater"), QStringLiteral("NextSilentCheck"), FWebNextSilentCheck);
    const QString& login = FLoginSection;
    ini.WriteString(login, QStringLiteral("Benutzername"), FGlobalUserName);
    ini.WriteString(login, QStringLiteral("Datenbankrechner"), FGlobalServerName);
    ini.WriteInteger(login, QStringLiteral("Datenbankrechnerport"), FGlobalServerPort);
    ini.WriteString(login, QStringLiteral("Datenbankname"), FGlobalDatabaseName);
    ini.WriteString(login, QStringLiteral("Kennwort"), EncryptString(FGlobalUserPassword));
    ini.WriteInteger(QStringLiteral("Datenschutz"), QStringLiteral("LogBereinigenMonate"), FLogBereinigenMonate);
    ini.WriteBool(QStringLiteral("Datenschutz"), QStringLiteral("LogMitsichern"), FLogMitsichern);
    // Left out until it is known, so that the first start still asks for it.
    if (FSchulnummerErfasst)
        ini.WriteString(QStringLiteral("Schule"), QStringLiteral("Schulnummer"), FSchulnummer);
    ini.UpdateFile();
}

// Setters: string and flag setters store and mark the local file changed, unless their comment says otherwise.

void TOptions::SetSchulnummer(const QString& value) {
    // The old standard folder must be worked out before the number changes, as it is the only sign
    // that the user has not chosen a folder of their own.
    const QString altesStatistikVerzeichnis = StandardStatistikVerzeichnis(GetSchulnummerForPfad());
    // Entering the number for the first time counts as a change even if the text is the same, for
    // example empty, so that the entry gets written.
    if (value != FSchulnummer || !FSchulnummerErfasst)
        FGlobalChanged = true;
    FSchulnummer = value;
    FSchulnummerErfasst = true;
    // A standard folder follows the number: from "123" to "456" it moves from EXC00123 to
    // EXC00456. A folder chosen by the user stays. The folder belongs to the local file, hence
    // FChanged.
    if (FStatistikExportDir == altesStatistikVerzeichnis) {
        const QString neu = StandardStatistikVerzeichnis(GetSchulnummerForPfad());
        if (neu != FStatistikExportDir) {
            FStatistikExportDir = neu;
            FChanged = true;
        }
    }
}

void TOptions::SetServerName(const QString& value) {
    FServerName = value;
    FChanged = true;
}
void TOptions::SetServerPort(int value) {
    FServerPort = value;
    FChanged = true;
}
void TOptions::SetDatabaseName(const QString& value) {
    FDatabaseName = value;
    FChanged = true;
}
void TOptions::SetUserName(const QString& value) {
    FUserName = value;
    FChanged = true;
}
void TOptions::SetUserPassword(const QString& value) {
    FUserPassword = value;
    FChanged = true;
}

// Callers can append a file name directly. An empty setting comes back as "/", so the result is
// never empty and cannot be tested for a missing link.
QString TOptions::WebUpdateLink() const {
    return FWebUpdateLink.endsWith(u'/') ? FWebUpdateLink : FWebUpdateLink + u'/';
}

QString TOptions::WebUpdateMitLogLink() const {
    return FWebUpdateMitLogLink.endsWith(u'/') ? FWebUpdateMitLogLink : FWebUpdateMitLogLink + u'/';
}

// Setters of global values raise the flag only on a real change, so that the shared file is not
// rewritten without need.
void TOptions::SetWebNextCheck(TDateTime value) {
    if (value != FWebNextCheck) {
        FWebNextCheck = value;
        FGlobalChanged = true;
    }
}

void TOptions::SetWebNextSilentCheck(TDateTime value) {
    if (value != FWebNextSilentCheck) {
        FWebNextSilentCheck = value;
        FGlobalChanged = true;
    }
}

// Values outside the range are moved to its nearer end before the comparison: 30 becomes 24 and -5
// becomes 0. Setting 30 when 24 is stored is thus no change.
void TOptions::SetLogBereinigenMonate(int value) {
    const int clamped = std::clamp(value, 0, 24);
    if (clamped != FLogBereinigenMonate) {
        FLogBereinigenMonate = clamped;
        FGlobalChanged = true;
    }
}

void TOptions::SetLogMitsichern(bool value) {
    if (value != FLogMitsichern) {
        FLogMitsichern = value;
        FGlobalChanged = true;
    }
}

void TOptions::SetReportPath(const QString& value) {
    // Setting the same path again, as a dialog does when confirmed without a change, keeps it
    // marked as found, so it is still looked for at each start.
    if (value != FReportPath)
        FReportPathMitgeliefert = false;
    FReportPath = value;
    FChanged = true;
}
void TOptions::SetCustomReportPath(const QString& value) {
    FCustomReportPath = value;
    FChanged = true;
}
void TOptions::SetDatabaseIsService(bool value) {
    FDatabaseIsService = value;
    FChanged = true;
}
void TOptions::SetDatabasePath(const QString& value) {
    FDatabasePath = value;
    FChanged = true;
}
void TOptions::SetBackupPath(const QString& value) {
    FBackupPath = value;
    FChanged = true;
}
void TOptions::SetSerienBriefPath(const QString& value) {
    FSerienBriefPath = value;
    FChanged = true;
}
void TOptions::SetFotoExportDir(const QString& value) {
    FFotoExportDir = value;
    FChanged = true;
}

// The three display choices depend on each other: a new school year drops the branch and the limit
// to the current year. To restore a year with its branch, set the year first and the branch after
// it.
void TOptions::SetSchuljahr(const QString& value) {
    FSchuljahr = value;
    FSchulgliederung.clear();
    FNurLaufendesSchuljahr = false;
    FChanged = true;
}

void TOptions::SetSchulgliederung(const QString& value) {
    FSchulgliederung = value;
    FNurLaufendesSchuljahr = false;
    FChanged = true;
}

// Year and branch are cleared for false as well, so a caller that wants to keep them has to set
// them again afterwards.
void TOptions::SetNurLaufendesSchuljahr(bool value) {
    FNurLaufendesSchuljahr = value;
    FSchuljahr.clear();
    FSchulgliederung.clear();
    FChanged = true;
}

void TOptions::SetAbgaengerAusblenden(bool value) {
    FAbgaengerAusblenden = value;
    FChanged = true;
}
void TOptions::SetBaumMitKuerzel(bool value) {
    FBaumMitKuerzel = value;
    FChanged = true;
}
void TOptions::SetLetzterWohnort(const QString& value) {
    FLetzterWohnort = value;
    FChanged = true;
}
void TOptions::SetLetzterGeburtsort(const QString& value) {
    FLetzterGeburtsort = value;
    FChanged = true;
}
void TOptions::SetMainFormState(const QString& value) {
    FMainFormState = value;
    FChanged = true;
}
void TOptions::SetFilterName(const QString& value) {
    FFilterName = value;
    FChanged = true;
}

// Does not mark the local file changed: the new name is written along with the next save that
// happens for another reason.
void TOptions::SetBenutzerName(const QString& value) {
    FBenutzerName = value;
}

void TOptions::SetStoreBenutzerPassword(bool value) {
    FStoreBenutzerPassword = value;
    FChanged = true;
}

void TOptions::SetBenutzerPassword(const QString& value) {
    FBenutzerPassword = value;
    // A password that is not to be stored gives nothing to write. For a new password to be saved,
    // the store option must be on before it is set, or be set afterwards.
    if (FStoreBenutzerPassword)
        FChanged = true;
}

void TOptions::SetBenutzerAutoLogon(bool value) {
    FBenutzerAutoLogon = value;
    FChanged = true;
}
void TOptions::SetStatistikExportDir(const QString& value) {
    FStatistikExportDir = value;
    FChanged = true;
}
void TOptions::SetAutoLogon(bool value) {
    FAutoLogon = value;
    FChanged = true;
}

// The parts stand in a fixed order, with the server, port and database first, then the database
// version and the program version. Port 3306 and program version 1.4.2 give
// "localhost:3306:verko:2:12:1:4:2". The user name and password are not part of it.
QString TOptions::ConnectionString() const {
    return QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8")
        .arg(FServerName)
        .arg(FServerPort)
        .arg(FDatabaseName)
        .arg(FDBVersionMajor)
        .arg(FDBVersionMinor)
        .arg(FExeVersion.Major)
        .arg(FExeVersion.Minor)
        .arg(FExeVersion.Release);
}

QString TOptions::GetDBVersionAsString() const {
    return QStringLiteral("%1.%2").arg(FDBVersionMajor).arg(FDBVersionMinor);
}

// Pads on the left to five places: "123" gives "00123" and an empty number "00000". A longer
// number is not cut.
QString TOptions::GetSchulnummerForPfad() const {
    return FSchulnummer.rightJustified(5, u'0');
}

bool TOptions::Testschulnummer() const {
    return FSchulnummer == QLatin1String("44404");
}

bool TOptions::IsServer() const {
    // Answers the common case without listing the interfaces and asking the resolver, which
    // IsServerName needs for other names.
    if (FServerName == QLatin1String("localhost"))
        return true;
    return IsServerName(FServerName, LocalAddresses());
}

bool TOptions::IsServerName(const QString& serverName, const QStringList& localAddresses) {
    // Exact: "LOCALHOST" is decided by its address like any other name.
    if (serverName == QLatin1String("localhost"))
        return true;
    // Only the first address counts. A name that cannot be resolved, and an empty one, gives
    // false.
    const QStringList address = LookUpIPv4(serverName, true);
    return !address.isEmpty() && localAddresses.contains(address.first());
}

QStringList TOptions::LocalAddresses() {
    QStringList result;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
            // An interface can be listed without an address, so the null test has to come before
            // the look at its family.
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
                continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) && !result.contains(QLatin1String(text)))
                result.append(QString::fromLatin1(text));
        }
        freeifaddrs(interfaces);
    }
    // Debian maps its own host name to 127.0.1.1, which no interface carries.
    char host[256] = {};
    // One byte less than the buffer is offered, so the zeros it was filled with end the text even
    // if a long name is cut off. All addresses of the name are taken, not just the first.
    if (gethostname(host, sizeof host - 1) == 0)
        for (const QString& a : LookUpIPv4(QString::fromLocal8Bit(host), false))
            if (!result.contains(a))
                result.append(a);
    return result;
}

// Once "/config=" is given, all arguments are handed on, so that the other program works with the
// same file and "/debug" goes along. Without it nothing is sent, not even "/debug".
QStringList TOptions::GetVerkoToolParamsToSend() const {
    return FConfigParameter ? FArguments : QStringList();
}

// Writes a launcher to the desktop and returns its path, or an empty text when the folder or file
// cannot be written. An existing launcher for the same school number is replaced. It throws when
// the file named by "/config=" has gone.
QString TOptions::VerknuepfungErstellen() const {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QDir().mkpath(desktop))
        return QString();
    const QString name = QStringLiteral("Verko%1").arg(FSchulnummer);
    const QString link = WithSlash(desktop) + name + QStringLiteral(".desktop");
    const QString program = RunningProgramFile();
    // The values go in with a single arg call, which replaces all places in one pass. Chained
    // calls would take a "%1" inside a path, or what the doubled "%" leaves, for a place of their
    // own.
    const QString text =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=%1\n"
                       "Comment=%2\n"
                       "Exec=%3 %4\n"
                       "Path=%5\n")
            .arg(DesktopString(name), DesktopString(QStringLiteral("Verknüpfung zu Verko (%1)").arg(FSchulnummer)),
                 DesktopExecArgument(program),
                 DesktopExecArgument(QStringLiteral("/config=") + GetLocalConfigFilename()),
                 DesktopString(QFileInfo(program).absolutePath()));
    QFile file(link);
    const QByteArray bytes = text.toUtf8();
    // A short write, as on a full disk, counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    file.close();
    // Desktops start a launcher on the desktop only when it is executable.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return link;
}

namespace {

// Being a local static, the holder is made on first use and destroyed at process end. Its
// destructor has work to do only if FinaliseOptions has not emptied it before. Exceptions are
// swallowed because one leaving a destructor would end the process.
std::unique_ptr<TOptions>& Singleton() {
    static struct THolder {
        std::unique_ptr<TOptions> options;
        ~THolder() {
            // Process end without an application object: write what changed, as the application's end would.
            try {
                if (options && options->Changed())
                    options->Write();
            } catch (...) {
            }
        }
    } holder;
    return holder.options;
}

// Runs as a Qt post routine when the application object is destroyed, so the files are written
// while Qt can still be used.
void FinaliseOptions() {
    std::unique_ptr<TOptions>& options = Singleton();
    try {
        if (options && options->Changed())
            options->Write();
    } catch (...) {
        // Nobody is left to tell at this point.
    }
    // Done even after a failed write, so that the holder's destructor finds nothing and does not
    // write a second time.
    options.reset();
}

} // namespace

TOptions& Options() {
    std::unique_ptr<TOptions>& options = Singleton();
    if (!options) {
        // The first argument is the program's path and is dropped. Without an application object
        // there are no arguments, so "/config=" has no effect if Options() is first called that
        // early.
        const QStringList arguments =
            QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
        options = std::make_unique<TOptions>(TOptions::ProgramKindFromFileName(RunningProgramFile()), arguments);
        // Registered before the read, so the object is released in order even if the read throws.
        // Later calls find the object there and do not read again.
        if (QCoreApplication::instance())
            qAddPostRoutine(FinaliseOptions);
        // Assigned before reading: a failed first read leaves the partly read object, and the start-up ends the
        // program with the error.
        options->Read();
    }
    return *options;
}
