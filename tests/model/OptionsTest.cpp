/*
 * Checks how TOptions builds its values from a global and a local ini file and what it writes back
 * to them. A typical case writes raw file text, lets ReadOptions build a new object from it,
 * changes values through setters, calls Write and then looks at a second object or at the bytes on
 * disk. The file locations follow from environment variables, so the fixture redirects these
 * before a test creates its options. Reading can also change the process-wide encryption
 * passphrase, which the fixture sets back after each test.
 */
#include "model/Options.h"

#include "base/CodePage.h"
#include "base/FileVersion.h"
#include "base/IniFile.h"
#include "base/ProgramData.h"
#include "base/TextEncryption.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A user of their own: HOME and the XDG folders point into a temporary folder for the test's lifetime.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // When this folder exists the global file lives there and not below XDG_DATA_HOME, so
        // GlobalFile() would name the wrong file. The skip comes before anything is saved;
        // TearDown still runs, but finds FSaved empty and leaves the environment alone.
        if (QFileInfo(TOptions::MachineConfigFolder()).isDir())
            GTEST_SKIP() << "a school-wide installation on this machine holds the global file";
        ASSERT_TRUE(FHome.isValid());
        // The old values are stored before the first qputenv below, otherwise TearDown would
        // restore the temporary paths.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            FSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        }
        qputenv("HOME", FHome.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (FHome.path() + "/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (FHome.path() + "/data").toLocal8Bit());
    }

    void TearDown() override {
        // A variable that was not set is removed again. Putting back its empty value would leave
        // it defined, which a program can tell from absent.
        for (const auto& s : FSaved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        // The passphrase belongs to the process and not to a TOptions object, so one read from a
        // test's file would otherwise still hold in the next test.
        SetEncryptionPassphrase(QByteArray());
    }

    // Ends in a slash, so the tests append names directly, as in Home() + "Documents/".
    QString Home() const { return FHome.path() + u'/'; }
    QString LocalFile() const { return FHome.path() + "/config/Verko/Verko.ini"; }
    QString GlobalFile() const { return FHome.path() + "/data/Verko/Verko.ini"; }

    // Creates missing parent folders, so a test can write a file before any options object has
    // made its folder. The ASSERT leaves this helper only; the calling test goes on after a
    // failure. An existing file is replaced, not appended to.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The marker keeps a file that cannot be opened apart from one that is there but empty.
    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Builds a new object from the disk on each call, so a second call shows what Write really
    // stored and not what the first object still holds in memory. An exception from Read passes
    // through to the caller.
    static TOptions ReadOptions(TKHXProgram kind = npVerko, const QStringList& arguments = {}) {
        TOptions o(kind, arguments);
        o.Read();
        return o;
    }

    QTemporaryDir FHome;

private:
    struct TSaved {
        const char* name;
        QByteArray value;
        // Needed because qgetenv returns an empty array both for an unset variable and for one set
        // to nothing.
        bool wasSet;
    };
    std::vector<TSaved> FSaved;
};

} // namespace

TEST_F(OptionsTest, NewUserWithoutFilesGetsTheDefaults) {
    const TOptions o = ReadOptions();
    EXPECT_TRUE(QFileInfo(Home() + "config/Verko").isDir()) << "local folder created";
    EXPECT_TRUE(QFileInfo(Home() + "data/Verko").isDir()) << "global folder created";
    EXPECT_FALSE(QFile::exists(LocalFile())) << "reading writes no file";
    EXPECT_FALSE(QFile::exists(GlobalFile()));
    EXPECT_EQ(o.GetLocalConfigFilename(), LocalFile());
    EXPECT_EQ(o.GetGlobalConfigFilename(), GlobalFile());

    // Both columns are QVariants so that one loop can compare texts, numbers and flags. Enums are
    // cast to int and dates passed as their numeric Value() for that reason; the name says which
    // row failed.
    const struct {
        const char* name;
        QVariant actual, expected;
    } cases[] = {
        {"ServerName", o.ServerName(), QString()},
        {"ServerPort", o.ServerPort(), 3306},
        {"DatabaseName", o.DatabaseName(), QString()},
        {"UserName", o.UserName(), QString()},
        {"UserPassword", o.UserPassword(), QString()},
        {"Schulnummer", o.Schulnummer(), QString()},
        {"SchulregisterAdresse", o.SchulregisterAdresse(), QString()},
        {"VerkoInstallArt", int(o.VerkoInstallArt()), int(diaVerkoInstaller)},
        {"KHXInstallerExe", o.KHXInstallerExe(), Home() + "Downloads/KHXInstaller"},
        {"WebUpdateLink", o.WebUpdateLink(), QStringLiteral("/")},
        {"WebUpdateMitLogLink", o.WebUpdateMitLogLink(), QStringLiteral("/")},
        {"WebNextCheck", o.WebNextCheck().Value(), TDateTime::Today().Value()},
        {"WebNextSilentCheck", o.WebNextSilentCheck().Value(), TDateTime::Today().Value()},
        {"WebVersion", o.WebVersion(), 22},
        {"WebVersionBerichte", o.WebVersionBerichte(), 0},
        {"WebDatumBerichte", o.WebDatumBerichte().Value(), 0.0},
        {"LogBereinigenMonate", o.LogBereinigenMonate(), 24},
        {"LogMitsichern", o.LogMitsichern(), false},
        {"ReportPath", o.ReportPath(), FindProgramData(QStringLiteral("Berichte"))},
        {"CustomReportPath", o.CustomReportPath(), QString()},
        {"DatabaseIsService", o.DatabaseIsService(), false},
        {"DatabasePath", o.DatabasePath(), QString()},
        {"BackupPath", o.BackupPath(), Home() + "Documents/"},
        {"SerienBriefPath", o.SerienBriefPath(), Home() + "Documents/"},
        {"FotoExportDir", o.FotoExportDir(), Home() + "Documents/"},
        {"Schuljahr", o.Schuljahr(), QString()},
        {"Schulgliederung", o.Schulgliederung(), QString()},
        {"NurLaufendesSchuljahr", o.NurLaufendesSchuljahr(), false},
        {"AbgaengerAusblenden", o.AbgaengerAusblenden(), true},
        {"BaumMitKuerzel", o.BaumMitKuerzel(), false},
        {"LetzterWohnort", o.LetzterWohnort(), QString()},
        {"LetzterGeburtsort", o.LetzterGeburtsort(), QString()},
        {"MainFormState", o.MainFormState(), QString()},
        {"FilterName", o.FilterName(), QString()},
        {"BenutzerName", o.BenutzerName(), QString()},
        {"StoreBenutzerPassword", o.StoreBenutzerPassword(), false},
        {"BenutzerPassword", o.BenutzerPassword(), QString()},
        {"BenutzerAutoLogon", o.BenutzerAutoLogon(), false},
        {"StatistikExportDir", o.StatistikExportDir(), Home() + "EXC00000/"},
        {"AutoLogon", o.AutoLogon(), true},
        {"DBVersion", o.GetDBVersionAsString(), QStringLiteral("2.12")},
        {"BenutzerID", o.BenutzerID(), -1},
        {"RollenID", o.RollenID(), 0},
        {"SuchstringMindestlaenge", o.SuchstringMindestlaenge(), 2},
        {"DebugParam", o.DebugParam(), false},
        {"WebcamIndex", o.WebcamIndex(), -1},
        {"ConfigParameter", o.ConfigParameter(), false},
        {"Changed", o.Changed(), false},
        {"GlobalChanged", o.GlobalChanged(), false},
        {"GetSchulnummerForPfad", o.GetSchulnummerForPfad(), QStringLiteral("00000")},
        {"Testschulnummer", o.Testschulnummer(), false},
        {"IsAdmin", o.IsAdmin(), false},
        {"AppName", o.AppName(), QStringLiteral("Verko")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    // The exe version differs from build to build, so the expected text is put together from the
    // running program. For 1.2.3 it is ":3306::2:12:1:2:3": the default port, the database version
    // 2.12 split at its dot, then the three exe numbers, with nothing in the places of the empty
    // values.
    const TFileVersion v = ExeVersionNumbers();
    EXPECT_EQ(o.ConnectionString(), QStringLiteral(":3306::2:12:%1:%2:%3").arg(v.Major).arg(v.Minor).arg(v.Release));
    // Before Read the folder is the bare home. Read then appends the folder of the school number,
    // EXC00000 when none is stored.
    EXPECT_EQ(TOptions(npVerko).StatistikExportDir(), Home()) << "the constructor's value before reading";
}

TEST_F(OptionsTest, ValuesReadFromTheFilesAndTheirRules) {
    // Each row holds the text of a global file, a function that picks one value from the options,
    // and the result. Limits are tried from both sides: version 5 is raised to 22 while 30 stays,
    // and a check date in 2013 moves up to 01.04.2014 while one in 2030 stays. An unreadable date
    // or port falls back to its default, and a school number is padded to five digits but not cut.
    const struct {
        const char* name;
        const char* global; // lines of the global file
        std::function<QVariant(const TOptions&)> read;
        QVariant expected;
    } cases[] = {
        {"version below 22", "[Anwendung]\nVersion=5", [](auto& o) { return o.WebVersion(); }, 22},
        {"version above 22", "[Anwendung]\nVersion=30", [](auto& o) { return o.WebVersion(); }, 30},
        {"NextCheck before April 2014", "[Updater]\nNextCheck=15.06.2013",
         [](auto& o) { return o.WebNextCheck().ToGermanDate(); }, "01.04.2014"},
        {"NextCheck later", "[Updater]\nNextCheck=3.2.2030", [](auto& o) { return o.WebNextCheck().ToGermanDate(); },
         "03.02.2030"},
        {"NextSilentCheck before April 2018", "[Updater]\nNextSilentCheck=01.01.2017",
         [](auto& o) { return o.WebNextSilentCheck().ToGermanDate(); }, "01.04.2018"},
        {"unreadable NextCheck is today", "[Updater]\nNextCheck=morgen",
         [](auto& o) { return o.WebNextCheck().Value(); }, TDateTime::Today().Value()},
        {"LogBereinigenMonate 36 stays", "[Datenschutz]\nLogBereinigenMonate=36",
         [](auto& o) { return o.LogBereinigenMonate(); }, 36},
        {"LogBereinigenMonate 0 stays", "[Datenschutz]\nLogBereinigenMonate=0",
         [](auto& o) { return o.LogBereinigenMonate(); }, 0},
        {"negative LogBereinigenMonate counts as 24", "[Datenschutz]\nLogBereinigenMonate=-3",
         [](auto& o) { return o.LogBereinigenMonate(); }, 24},
        {"school number padded", "[Schule]\nSchulnummer=123", [](auto& o) { return o.GetSchulnummerForPfad(); },
         "00123"},
        {"school register address", "[Schule]\nSchulregisterAdresse=https://register.example",
         [](auto& o) { return o.SchulregisterAdresse(); }, "https://register.example"},
        {"long school number unchanged", "[Schule]\nSchulnummer=123456",
         [](auto& o) { return o.GetSchulnummerForPfad(); }, "123456"},
        {"statistics folder from the school number", "[Schule]\nSchulnummer=44404",
         [this](auto& o) { return QVariant(o.StatistikExportDir() == Home() + "EXC44404/" && o.Testschulnummer()); },
         true},
        {"update link gets its slash", "[Updater]\nWebUpdateLink=https://updates.example/verko",
         [](auto& o) { return o.WebUpdateLink(); }, "https://updates.example/verko/"},
        {"update link keeps its slash", "[Updater]\nWebUpdateMitLogLink=https://updates.example/log/",
         [](auto& o) { return o.WebUpdateMitLogLink(); }, "https://updates.example/log/"},
        {"other installer", "[Install]\nInstallart=KHXInstaller", [](auto& o) { return int(o.VerkoInstallArt()); },
         int(diaKHXInstaller)},
        {"installer text compared exactly", "[Install]\nInstallart=khxinstaller",
         [](auto& o) { return int(o.VerkoInstallArt()); }, int(diaVerkoInstaller)},
        {"installer path as stored", "[Install]\nPfadZumKHXInstaller=%USERPROFILE%\\x.exe",
         [](auto& o) { return o.KHXInstallerExe(); }, "%USERPROFILE%\\x.exe"},
        {"broken port gives the default", "[Anmeldung]\nDatenbankrechnerport=drei",
         [](auto& o) { return o.ServerPort(); }, 3306},
        {"service flag from the global file", "[Server]\nDatenbankdienst=1",
         [](auto& o) { return o.DatabaseIsService(); }, true},
        {"report path from the global file", "[Report]\nPfad=/srv/berichte", [](auto& o) { return o.ReportPath(); },
         "/srv/berichte"},
        {"login values from the global file",
         "[Anmeldung]\nDatenbankrechner=db1\nDatenbankname=verko\nBenutzername=sek",
         [](auto& o) { return o.ServerName() + '|' + o.DatabaseName() + '|' + o.UserName(); }, "db1|verko|sek"},
    };
    for (const auto& c : cases) {
        // Each row starts from a file holding its own lines alone. No local file is written here,
        // so nothing can override the global value under test.
        QFile::remove(GlobalFile());
        // The rows use plain line feeds for readability; on disk the lines end in CR LF.
        WriteFile(GlobalFile(), QByteArray(c.global).replace("\n", "\r\n"));
        EXPECT_EQ(c.read(ReadOptions()), c.expected) << c.name;
    }
}

TEST_F(OptionsTest, WithoutAReportFolderInTheFilesTheShippedOneIsReadAndNotNamedOnWrite) {
    // The fixture does not look after this variable, so the test restores it at its end. The
    // checks between are EXPECTs, which do not leave the test when they fail.
    const QByteArray vorher = qgetenv("VERKO_DATA_DIR");
    qputenv("VERKO_DATA_DIR", verko::test::SourcePath(QString()).toUtf8());
    // The key is there but empty, which has to count as no folder named, so the path comes from
    // the program data folder set above.
    WriteFile(LocalFile(), "[Report]\r\nPfad=\r\n");
    {
        TOptions o = ReadOptions();
        EXPECT_EQ(o.ReportPath(), verko::test::SourcePath(QStringLiteral("Berichte")));
        EXPECT_EQ(o.WebVersionBerichte(), 1) << "the shipped catalogue";
        // Changes a different local value, so there is something to save while the report path is
        // still the one found by default.
        o.SetCustomReportPath(QStringLiteral("/eigene"));
        o.Write();
    }
    // The fallback "x" would come back if the key were missing. An empty result therefore means
    // the key is in the file without a value, and the default path was not fixed in it.
    EXPECT_EQ(TIniFile(LocalFile()).ReadString(QStringLiteral("Report"), QStringLiteral("Pfad"), QStringLiteral("x")),
              QString())
        << "a moved installation still finds its templates";
    // A folder named in the local file replaces the shipped one.
    WriteFile(LocalFile(), "[Report]\r\nPfad=/lokal/berichte\r\n");
    EXPECT_EQ(ReadOptions().ReportPath(), QStringLiteral("/lokal/berichte"));
    // Chosen in the options, it is written.
    {
        // SetReportPath turns the found default into a choice of the user, so this time Write
        // stores the path and the next read returns it.
        TOptions o = ReadOptions();
        o.SetReportPath(QStringLiteral("/neu/berichte"));
        o.Write();
    }
    EXPECT_EQ(ReadOptions().ReportPath(), QStringLiteral("/neu/berichte"));
    qputenv("VERKO_DATA_DIR", vorher);
}

TEST_F(OptionsTest, LocalValuesWinOverTheGlobalDefaults) {
    // The two files contradict each other on purpose: the report path and the service flag have
    // different values, so the result shows which file won. The flag goes from 1 to 0, which
    // proves that a local "off" is taken as a value and not as missing.
    WriteFile(GlobalFile(), "[Report]\r\nPfad=/global/berichte\r\n[Server]\r\nDatenbankdienst=1\r\n");
    WriteFile(LocalFile(), "[Report]\r\nPfad=/lokal/berichte\r\n[Server]\r\nDatenbankdienst=0\r\n"
                           "SerienBriefPfad=/lokal/briefe/\r\n"
                           "[Anmeldung]\r\nDatenbankrechner=lokal-nie-gelesen\r\n");
    const TOptions o = ReadOptions();
    EXPECT_EQ(o.ReportPath(), QStringLiteral("/lokal/berichte"));
    EXPECT_FALSE(o.DatabaseIsService());
    // No photo folder is stored in either file, so the letters folder is used for it instead of
    // Documents in the home.
    EXPECT_EQ(o.FotoExportDir(), QStringLiteral("/lokal/briefe/")) << "photo folder defaults to the letters folder";
    // Write puts the server name into the local file too, so a local value that differs is a real
    // case. It must not redirect the login.
    EXPECT_EQ(o.ServerName(), QString()) << "the login values come from the global file only";
}

TEST_F(OptionsTest, SettersAndTheirFlags) {
    TOptions o = ReadOptions();
    // The setter limits the value to 24 months, and 24 is the default already held, so nothing
    // changes. Reading is more lenient: a stored 36 stays 36.
    o.SetLogBereinigenMonate(30);
    EXPECT_EQ(o.LogBereinigenMonate(), 24);
    EXPECT_FALSE(o.GlobalChanged()) << "30 clamps to the value already held";
    // The setter turns a negative number into 0, whereas the same -3 found in a file counts as 24.
    // Since 0 differs from the 24 held, the global flag is set.
    o.SetLogBereinigenMonate(-3);
    EXPECT_EQ(o.LogBereinigenMonate(), 0);
    EXPECT_TRUE(o.GlobalChanged());
    EXPECT_FALSE(o.Changed()) << "global values leave the local flag alone";

    // The current-year flag and a chosen year or branch exclude each other. Setting the flag
    // empties both texts, and setting either text clears the flag, so the order of the calls
    // decides what is left.
    o.SetSchulgliederung(QStringLiteral("Gymnasium"));
    o.SetNurLaufendesSchuljahr(true);
    EXPECT_TRUE(o.Schuljahr().isEmpty());
    EXPECT_TRUE(o.Schulgliederung().isEmpty());
    o.SetSchulgliederung(QStringLiteral("Gymnasium"));
    EXPECT_FALSE(o.NurLaufendesSchuljahr());
    o.SetNurLaufendesSchuljahr(true);
    // The flag set just before has emptied the branch again. Choosing a year clears the flag but
    // does not bring the branch back.
    o.SetSchuljahr(QStringLiteral("2024/25"));
    EXPECT_EQ(o.Schuljahr(), QStringLiteral("2024/25"));
    EXPECT_TRUE(o.Schulgliederung().isEmpty());
    EXPECT_FALSE(o.NurLaufendesSchuljahr());

    TOptions fresh = ReadOptions();
    fresh.SetBenutzerName(QStringLiteral("anna"));
    EXPECT_FALSE(fresh.Changed()) << "the user name does not mark the options changed";
    fresh.SetBenutzerPassword(QStringLiteral("geheim"));
    EXPECT_FALSE(fresh.Changed()) << "a password that is not stored";
    fresh.SetStoreBenutzerPassword(true);
    // Clears whatever the calls so far have marked, so that the flag checked below can come from
    // the password alone. The password is the same text as before; what differs is that it is now
    // to be stored.
    fresh.SetChanged(false);
    fresh.SetBenutzerPassword(QStringLiteral("geheim"));
    EXPECT_TRUE(fresh.Changed());

    TOptions dates = ReadOptions();
    // Assigning the value already held must not mark the global options, or merely confirming a
    // dialog would lead to a write of the shared file.
    dates.SetWebNextCheck(dates.WebNextCheck());
    EXPECT_FALSE(dates.GlobalChanged()) << "an equal date changes nothing";
    // Adding to a date counts in days, so this is one week later.
    dates.SetWebNextCheck(dates.WebNextCheck() + 7);
    EXPECT_TRUE(dates.GlobalChanged());
}

TEST_F(OptionsTest, EveryKeyRoundTripsThroughBothFiles) {
    // The school number has no setter call below. It is put into the file beforehand to show that
    // Write keeps keys it does not change.
    WriteFile(GlobalFile(), "[Schule]\r\nSchulnummer=4711\r\n");
    {
        // The inner block ends this object's life before the files are read again, so the values
        // compared later can come from the disk alone.
        TOptions o = ReadOptions();
        o.SetServerName(QStringLiteral("db.schule"));
        o.SetServerPort(3307);
        o.SetDatabaseName(QStringLiteral("verko_db"));
        o.SetUserName(QStringLiteral("sekretariat"));
        o.SetUserPassword(QString::fromUtf8("Kennwört 1"));
        o.SetWebNextCheck(TDateTime::EncodeDate(2031, 5, 6));
        o.SetWebNextSilentCheck(TDateTime::EncodeDate(2032, 7, 8));
        o.SetLogBereinigenMonate(12);
        o.SetLogMitsichern(true);
        o.SetReportPath(QStringLiteral("/srv/berichte"));
        o.SetCustomReportPath(QStringLiteral("/home/x/eigene"));
        o.SetDatabaseIsService(false);
        o.SetDatabasePath(QStringLiteral("/opt/mariadb"));
        o.SetBackupPath(QStringLiteral("/backup/"));
        o.SetSerienBriefPath(QStringLiteral("/briefe/"));
        o.SetFotoExportDir(QStringLiteral("/fotos/"));
        // No year or branch may be set after this line in the block, since either would clear the
        // flag. Those two keys get a round trip of their own further down.
        o.SetNurLaufendesSchuljahr(true);
        o.SetAbgaengerAusblenden(false);
        o.SetBaumMitKuerzel(true);
        o.SetLetzterWohnort(QStringLiteral("1234"));
        o.SetLetzterGeburtsort(QString::fromUtf8("Lüneburg"));
        o.SetMainFormState(QStringLiteral("0,0,800,600"));
        o.SetFilterName(QStringLiteral("Klasse 5"));
        o.SetBenutzerName(QStringLiteral("anna"));
        // Must be on for the password to be written at all; without it the round trip would return
        // an empty password.
        o.SetStoreBenutzerPassword(true);
        o.SetBenutzerPassword(QStringLiteral("anna-pw"));
        o.SetBenutzerAutoLogon(true);
        // An explicit folder has to win over the one derived from the school number, which for
        // 4711 would be EXC04711 in the home.
        o.SetStatistikExportDir(QStringLiteral("/statistik/"));
        o.Write();
        // A successful Write clears both flags, so the object counts as unchanged until the next
        // setter.
        EXPECT_FALSE(o.Changed());
        EXPECT_FALSE(o.GlobalChanged());
    }
    const TOptions r = ReadOptions();
    const struct {
        const char* name;
        QVariant actual, expected;
    } cases[] = {
        {"ServerName", r.ServerName(), QStringLiteral("db.schule")},
        {"ServerPort", r.ServerPort(), 3307},
        {"DatabaseName", r.DatabaseName(), QStringLiteral("verko_db")},
        {"UserName", r.UserName(), QStringLiteral("sekretariat")},
        {"UserPassword", r.UserPassword(), QString::fromUtf8("Kennwört 1")},
        {"WebNextCheck", r.WebNextCheck().ToGermanDate(), QStringLiteral("06.05.2031")},
        {"WebNextSilentCheck", r.WebNextSilentCheck().ToGermanDate(), QStringLiteral("08.07.2032")},
        {"LogBereinigenMonate", r.LogBereinigenMonate(), 12},
        {"LogMitsichern", r.LogMitsichern(), true},
        {"ReportPath", r.ReportPath(), QStringLiteral("/srv/berichte")},
        {"CustomReportPath", r.CustomReportPath(), QStringLiteral("/home/x/eigene")},
        {"DatabaseIsService", r.DatabaseIsService(), false},
        {"DatabasePath", r.DatabasePath(), QStringLiteral("/opt/mariadb")},
        {"BackupPath", r.BackupPath(), QStringLiteral("/backup/")},
        {"SerienBriefPath", r.SerienBriefPath(), QStringLiteral("/briefe/")},
        {"FotoExportDir", r.FotoExportDir(), QStringLiteral("/fotos/")},
        {"NurLaufendesSchuljahr", r.NurLaufendesSchuljahr(), true},
        {"AbgaengerAusblenden", r.AbgaengerAusblenden(), false},
        {"BaumMitKuerzel", r.BaumMitKuerzel(), true},
        {"LetzterWohnort", r.LetzterWohnort(), QStringLiteral("1234")},
        {"LetzterGeburtsort", r.LetzterGeburtsort(), QString::fromUtf8("Lüneburg")},
        {"MainFormState", r.MainFormState(), QStringLiteral("0,0,800,600")},
        {"FilterName", r.FilterName(), QStringLiteral("Klasse 5")},
        {"BenutzerName", r.BenutzerName(), QStringLiteral("anna")},
        {"StoreBenutzerPassword", r.StoreBenutzerPassword(), true},
        {"BenutzerPassword", r.BenutzerPassword(), QStringLiteral("anna-pw")},
        {"BenutzerAutoLogon", r.BenutzerAutoLogon(), true},
        {"StatistikExportDir", r.StatistikExportDir(), QStringLiteral("/statistik/")},
        {"Schulnummer kept", r.Schulnummer(), QStringLiteral("4711")},
    };
    // Each value above differs from its default or is a clear opposite of the global one, so a key
    // that is lost on the way mostly shows up as a failed row.
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    // The school year and branch: set after the flag, which clears it again.
    {
        TOptions o = ReadOptions();
        o.SetSchuljahr(QStringLiteral("2024/25"));
        o.SetSchulgliederung(QStringLiteral("Realschule"));
        o.Write();
    }
    const TOptions s = ReadOptions();
    EXPECT_EQ(s.Schuljahr(), QStringLiteral("2024/25"));
    EXPECT_EQ(s.Schulgliederung(), QStringLiteral("Realschule"));
    EXPECT_FALSE(s.NurLaufendesSchuljahr());

    // Where each key went, as the other programs of the installation read them.
    const TIniFile local(LocalFile());
    const TIniFile global(GlobalFile());
    EXPECT_EQ(local.ReadString("Anmeldung", "AutomatischesAnmelden", ""), QStringLiteral("1"));
    // The server name goes into the local file as well, although Read takes it from the global
    // one.
    EXPECT_EQ(local.ReadString("Anmeldung", "Datenbankrechner", ""), QStringLiteral("db.schule"));
    EXPECT_EQ(local.ReadString("Benutzer", "PasswortSpeichern", ""), QStringLiteral("1"));
    // The user's password is stored encrypted in the local file. Decrypting it here with the
    // passphrase in force shows that the text is intact.
    EXPECT_EQ(DecryptString(local.ReadString("Benutzer", "Passwort", "")), QStringLiteral("anna-pw"));
    EXPECT_FALSE(global.SectionExists("Benutzer")) << "user keys stay in the local file";
    // Looks at the raw value first and then at the decrypted one: the first check proves that the
    // password is not in the file as plain text, the second that it can be recovered.
    EXPECT_NE(global.ReadString("Anmeldung", "Kennwort", ""), QString::fromUtf8("Kennwört 1")) << "stored encrypted";
    EXPECT_EQ(DecryptString(global.ReadString("Anmeldung", "Kennwort", "")), QString::fromUtf8("Kennwört 1"));
    EXPECT_EQ(global.ReadString("Updater", "NextCheck", ""), QStringLiteral("06.05.2031"));
    EXPECT_EQ(global.ReadString("Datenschutz", "LogMitsichern", ""), QStringLiteral("1"));
    EXPECT_EQ(global.ReadString("Schule", "Schulnummer", ""), QStringLiteral("4711")) << "installation keys stay";
    EXPECT_FALSE(local.ValueExists("Anmeldung", "Kennwort")) << "the database password is kept globally only";
}

TEST_F(OptionsTest, UnstoredUserPasswordIsNeitherWrittenNorRead) {
    {
        TOptions o = ReadOptions();
        o.SetBenutzerPassword(QStringLiteral("geheim"));
        // A password that is not to be stored does not mark the options as changed, so the flag is
        // set by hand to make Write save the local file.
        o.SetChanged(true);
        o.Write();
    }
    // With "x" as the fallback, an empty result means that the key was written without a value and
    // not that it is missing.
    EXPECT_EQ(TIniFile(LocalFile()).ReadString("Benutzer", "Passwort", "x"), QString());
    // The opposite direction: the file does hold an encrypted password, but the flag beside it
    // says it is not stored. Read has to follow the flag and leave the password empty.
    WriteFile(LocalFile(),
              "[Benutzer]\r\nPasswortSpeichern=0\r\nPasswort=" + EncryptString(QByteArray("alt")) + "\r\n");
    EXPECT_EQ(ReadOptions().BenutzerPassword(), QString());
}

TEST_F(OptionsTest, ToolKindWritesNothing) {
    WriteFile(GlobalFile(), "[Anmeldung]\r\nDatenbankrechner=db1\r\n");
    WriteFile(LocalFile(), "[Anzeige]\r\nSchuljahr=2023/24\r\n");
    // The files are compared byte by byte, so even a rewrite with the same values in another order
    // or encoding would be noticed.
    const QByteArray global = ReadFile(GlobalFile());
    const QByteArray local = ReadFile(LocalFile());
    TOptions o = ReadOptions(npVerkoTool);
    EXPECT_EQ(o.ServerName(), QStringLiteral("db1")) << "the tool reads the same files";
    // The setters cover both files: server name, database password and clean-up months belong to
    // the global one, school year and automatic logon to the local one. The setters still work in
    // memory; it is Write that must leave the disk alone for this program kind.
    o.SetServerName(QStringLiteral("anderer"));
    o.SetUserPassword(QStringLiteral("neu"));
    o.SetSchuljahr(QStringLiteral("2024/25"));
    o.SetBenutzerAutoLogon(false);
    o.SetLogBereinigenMonate(3);
    o.Write();
    EXPECT_EQ(ReadFile(GlobalFile()), global);
    EXPECT_EQ(ReadFile(LocalFile()), local);
}

TEST_F(OptionsTest, ConfigSwitchNamesOneFileForBoth) {
    const QString first = Home() + "erste.ini";
    const QString second = Home() + "zweite datei.ini";
    WriteFile(first, "[Anmeldung]\r\nDatenbankrechner=erste\r\n");
    WriteFile(second, "[Anmeldung]\r\nDatenbankrechner=zweite\r\n[Report]\r\nPfad=/berichte\r\n");
    // Two switches in different case, one with a quoted path that contains a blank, and two others
    // between and behind them. This shows that the name of the switch is matched without regard to
    // case and that the quotes do not become part of the file name.
    const QStringList arguments = {"/config=" + first, "/mouseon", "/CONFIG=\"" + second + "\"", "/Debug"};
    TOptions o(npVerko, arguments);
    o.Read();
    EXPECT_TRUE(o.ConfigParameter());
    EXPECT_TRUE(o.DebugParam());
    EXPECT_EQ(o.GetLocalConfigFilename(), second) << "quotes removed, the last switch wins";
    EXPECT_EQ(o.GetGlobalConfigFilename(), second);
    EXPECT_EQ(o.ServerName(), QStringLiteral("zweite"));
    EXPECT_EQ(o.ReportPath(), QStringLiteral("/berichte")) << "the local read sees the same file";
    EXPECT_TRUE(QFileInfo(Home() + "config/Verko").isDir()) << "the folders are still created";
    EXPECT_EQ(o.GetVerkoToolParamsToSend(), arguments) << "every argument, each one whole";
    // Without a configuration switch there is nothing to pass on, and /mouseon alone gives an
    // empty list.
    EXPECT_EQ(TOptions(npVerko, {"/mouseon"}).GetVerkoToolParamsToSend(), QStringList());

    // One value that normally goes to the global file and one that goes to the local file. Here
    // both end up in the same file, so the second save must not drop what the first has written.
    o.SetUserPassword(QStringLiteral("pw"));
    o.SetFilterName(QStringLiteral("Filter A"));
    o.Write();
    const TIniFile file(second);
    EXPECT_EQ(file.ReadString("Filter", "Name", ""), QStringLiteral("Filter A"));
    EXPECT_EQ(DecryptString(file.ReadString("Anmeldung", "Kennwort", "")), QStringLiteral("pw"));
    EXPECT_FALSE(QFile::exists(LocalFile()));
    EXPECT_FALSE(QFile::exists(GlobalFile()));

    // The constructor accepts the name without looking for the file; the error comes from Read.
    // ADD_FAILURE is reached if no exception was thrown, so a silent fallback to defaults fails
    // the test.
    TOptions missing(npVerko, {"/config=" + Home() + "fehlt.ini"});
    try {
        missing.Read();
        ADD_FAILURE() << "a missing file named by /config= must fail";
    } catch (const EOptionsError& e) {
        EXPECT_EQ(e.Message(), "Die Konfigurationsdatei \"" + Home() + "fehlt.ini\" konnte nicht gefunden werden.");
    }
}

TEST_F(OptionsTest, FolderThatCannotBeCreated) {
    // A plain file stands where a folder is needed. Creating the folder below it fails whatever
    // rights the user has, so the test also works for an account that may write anywhere.
    WriteFile(Home() + "blockiert", "a file where the folder should be");
    qputenv("XDG_CONFIG_HOME", (Home() + "blockiert").toLocal8Bit());
    try {
        ReadOptions();
        ADD_FAILURE() << "expected a failure";
    } catch (const EOptionsError& e) {
        EXPECT_EQ(e.Message(), "Das lokale Anwendungsdatenverzeichnis \"" + Home() +
                                   "blockiert/Verko/\" konnte nicht erstellt werden");
    }
    // The local folder can be created again, so the global one is the single obstacle left and its
    // own message must appear. TearDown puts both variables back afterwards.
    qputenv("XDG_CONFIG_HOME", (Home() + "config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (Home() + "blockiert").toLocal8Bit());
    try {
        ReadOptions();
        ADD_FAILURE() << "expected a failure";
    } catch (const EOptionsError& e) {
        EXPECT_EQ(e.Message(), "Das gemeinsame Anwendungsdatenverzeichnis \"" + Home() +
                                   "blockiert/Verko/\" konnte nicht erstellt werden");
    }
}

TEST_F(OptionsTest, BrokenFileLoadsWithDefaultsAndKeepsWhatItDoesNotTouch) {
    // Collects several kinds of damage: a UTF-8 mark followed by bytes that are not valid UTF-8,
    // text before the first section, a value that is no Boolean, a line without an equals sign,
    // and bytes that Windows-1252 leaves undefined. None of this may stop the load or be lost when
    // the file is saved.
    const QByteArray broken("\xEF\xBB\xBFM\xFCll ohne Sektion\r\n"
                            "[Anzeige]\r\n"
                            "AbgaengerAusblenden=vielleicht\r\n"
                            "Zeile ohne Gleichheitszeichen\r\n"
                            "[Eigenes]\r\n"
                            "Wert=\x81\x9D\xFF\r\n");
    WriteFile(LocalFile(), broken);
    TOptions o = ReadOptions();
    EXPECT_TRUE(o.AbgaengerAusblenden()) << "an unreadable Boolean takes the default";
    // An unrelated change that makes Write save the local file.
    o.SetFilterName(QStringLiteral("x"));
    o.Write();
    const QByteArray written = ReadFile(LocalFile());
    // Splitting at the line feed leaves a CR at the end of each piece, which trimmed() removes.
    // The piece after the last line feed is empty and matches trivially.
    for (const QByteArray& line : broken.split('\n')) {
        if (!line.contains("AbgaengerAusblenden")) {
            EXPECT_TRUE(written.contains(line.trimmed())) << line.toStdString();
        }
    }
    // This line is the exception: its key belongs to the options, so Write replaces the unreadable
    // word with the value in use, true written as 1.
    EXPECT_TRUE(written.contains("AbgaengerAusblenden=1\r\n"));
}

TEST_F(OptionsTest, PassphraseOfTheInstallation) {
    const QByteArray passphrase("{11111111-2222-3333-4444-555555555555}");
    // The password is encrypted with the passphrase from the same file. Read must therefore take
    // over the passphrase before it decrypts the password, whatever their places in the file.
    WriteFile(GlobalFile(), "[Install]\r\nPassphrase=" + passphrase + "\r\n[Anmeldung]\r\nKennwort=" +
                                EncryptString(QByteArray("db-pw"), passphrase) + "\r\n");
    EXPECT_EQ(ReadOptions().UserPassword(), QStringLiteral("db-pw"));
    QFile::remove(GlobalFile());
    // The same encrypted password, now without its passphrase. If the one from the previous read
    // were still in force, the password would come out right and the check below would fail, so
    // this also proves that each read sets the passphrase anew.
    WriteFile(GlobalFile(), "[Anmeldung]\r\nKennwort=" + EncryptString(QByteArray("db-pw"), passphrase) + "\r\n");
    EXPECT_NE(ReadOptions().UserPassword(), QStringLiteral("db-pw")) << "without the key the built-in value holds";
    EXPECT_EQ(EncryptionPassphrase(), DefaultEncryptionPassphrase());
}

TEST_F(OptionsTest, ReportCatalogueVersion) {
    const QString reports = Home() + "berichte";
    // The catalogue is looked for in the report folder, which the local file points at here. Its
    // version comes from the content and its date from the file's modification time.
    WriteFile(reports + "/Berichte.ini", "[Berichte]\r\nVersion=7\r\n");
    WriteFile(LocalFile(), ("[Report]\r\nPfad=" + reports + "\r\n").toUtf8());
    TOptions o = ReadOptions();
    EXPECT_EQ(o.WebVersionBerichte(), 7);
    EXPECT_EQ(o.WebDatumBerichte(), TDateTime::FromDateTime(QFileInfo(reports + "/Berichte.ini").lastModified()));
    EXPECT_FALSE(o.PruefeBerichteIni()) << "nothing newer yet";

    QFile::remove(reports + "/Berichte.ini");
    WriteFile(reports + "/Berichte.ini", "[Berichte]\r\nVersion=8\r\n");
    QFile f(reports + "/Berichte.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The two versions are written within moments of each other and could carry the same time
    // stamp. Moving the second 60 seconds ahead makes it newer beyond doubt. Qt sets the time
    // through an open file, hence the open above and the close before the check.
    ASSERT_TRUE(f.setFileTime(QFileInfo(f).lastModified().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    // Returns true once for a newer catalogue and takes over its version and time; the second call
    // then compares with the new time and returns false.
    EXPECT_TRUE(o.PruefeBerichteIni());
    EXPECT_EQ(o.WebVersionBerichte(), 8) << "re-read on a newer file";
    EXPECT_FALSE(o.PruefeBerichteIni());

    // LeseVersionen picks up a changed program version on an object that already exists, without a
    // full Read.
    WriteFile(GlobalFile(), "[Anwendung]\r\nVersion=40\r\n");
    o.LeseVersionen();
    EXPECT_EQ(o.WebVersion(), 40);
}

TEST_F(OptionsTest, ProgramKindFromTheRunningFile) {
    // Folder and letter case do not matter and an .exe ending is ignored, but the rest of the name
    // must match as a whole: "verkotool" is the tool, "VerkoTool2" is not. Any other name listed
    // here counts as the main program.
    const struct {
        const char* file;
        TKHXProgram kind;
    } cases[] = {{"/usr/bin/VerkoTool", npVerkoTool},     {"/opt/verko/verkotool", npVerkoTool},
                 {"C:/Verko/VerkoTool.exe", npVerkoTool}, {"/usr/bin/Verko", npVerko},
                 {"/usr/bin/VerkoCSVKonverter", npVerko}, {"/usr/bin/VerkoTool2", npVerko}};
    for (const auto& c : cases)
        EXPECT_EQ(TOptions::ProgramKindFromFileName(c.file), c.kind) << c.file;
}

TEST_F(OptionsTest, IsServerComparesAddressesOfThisMachine) {
    // The buffer is zeroed and its last byte withheld from gethostname, so the text is terminated
    // even if a long name is cut off.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const QStringList local = TOptions::LocalAddresses();
    // A host name that no look-up knows cannot name this machine.
    addrinfo hints{};
    // Restricts the look-up to IPv4.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const bool hostResolves = getaddrinfo(host, nullptr, &hints, &found) == 0;
    if (found)
        freeaddrinfo(found);
    EXPECT_TRUE(local.contains(QStringLiteral("127.0.0.1"))) << "the loopback interface";
    // The exact text "localhost" is accepted without looking at addresses. In capitals it is
    // treated like any other name: it is resolved and must match one of the addresses passed in,
    // so an empty list gives false. The "another machine" row uses an address reserved for
    // documentation, which no real interface should have.
    const struct {
        const char* name;
        QString server;
        QStringList addresses;
        bool expected;
    } cases[] = {
        {"localhost needs no address", "localhost", {}, true},
        {"LOCALHOST is decided by address, none given", "LOCALHOST", {}, false},
        {"LOCALHOST is decided by address", "LOCALHOST", local, true},
        {"loopback address", "127.0.0.1", local, true},
        {"own host name", QString::fromLocal8Bit(host), local, hostResolves},
        {"another machine", "192.0.2.1", local, false},
        {"empty name", "", local, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TOptions::IsServerName(c.server, c.addresses), c.expected) << c.name;

    // The instance method is tried as well: it takes the server name from the options and finds
    // the machine's addresses itself.
    WriteFile(GlobalFile(), "[Anmeldung]\r\nDatenbankrechner=127.0.0.1\r\n");
    EXPECT_TRUE(ReadOptions().IsServer());
}

TEST_F(OptionsTest, AccessorCreatesOneObjectOfTheRunningKind) {
    TOptions& options = Options();
    // Two calls must return the same object, as code throughout the program changes options
    // through this accessor and expects others to see the change.
    EXPECT_EQ(&Options(), &options);
    EXPECT_EQ(options.Kind(), npVerko) << "the test program is no maintenance tool";
}

TEST_F(OptionsTest, DesktopLauncher) {
    WriteFile(GlobalFile(), "[Schule]\r\nSchulnummer=44404\r\n");
    const TOptions o = ReadOptions();
    const QString link = o.VerknuepfungErstellen();
    // The school number is part of the file name, so launchers for different schools can lie side
    // by side on one desktop.
    EXPECT_EQ(link, Home() + "Desktop/Verko44404.desktop");
    const QString text = QString::fromUtf8(ReadFile(link));
    EXPECT_TRUE(text.contains("Comment=Verknüpfung zu Verko (44404)\n")) << text.toStdString();
    // The pattern begins with a blank and ends with the line feed, so the switch is the last
    // argument on its line. The quotes around it keep a path with blanks in one piece.
    EXPECT_TRUE(text.contains(" \"/config=" + LocalFile() + "\"\n")) << text.toStdString();
    EXPECT_TRUE(QFileInfo(link).isExecutable());
}

// Folder and user names of any script, and a character beyond the Basic Multilingual Plane, come back whole; the
// files that need it are UTF-8 with the byte-order mark.
TEST_F(OptionsTest, PathsAndNamesKeepEveryCharacter) {
    // The four bytes at the end are one character in UTF-8 but a pair of code units in a QString.
    // Code that converts unit by unit, or through a one-byte code page, would damage it.
    const QString ordner = QString::fromUtf8("/home/schule/Łódź/Документы/\xF0\x9F\x93\x81/");
    const QString benutzer = QString::fromUtf8("łukasz_Дмитрий");
    {
        TOptions o = ReadOptions();
        o.SetBackupPath(ordner);
        o.SetReportPath(ordner + QStringLiteral("Berichte"));
        o.SetLetzterWohnort(QString::fromUtf8("Łódź"));
        o.SetFilterName(QString::fromUtf8("Klasse \xF0\x9F\x98\x80"));
        o.SetUserName(benutzer);
        o.SetBenutzerName(benutzer);
        o.Write();
    }
    const TOptions r = ReadOptions();
    EXPECT_EQ(r.BackupPath(), ordner);
    EXPECT_EQ(r.ReportPath(), ordner + QStringLiteral("Berichte"));
    EXPECT_EQ(r.LetzterWohnort(), QString::fromUtf8("Łódź"));
    EXPECT_EQ(r.FilterName(), QString::fromUtf8("Klasse \xF0\x9F\x98\x80"));
    EXPECT_EQ(r.UserName(), benutzer);
    EXPECT_EQ(r.BenutzerName(), benutzer);
    // The bracket right after the three mark bytes shows that the first section begins at once,
    // with no blank line or second mark between.
    EXPECT_TRUE(ReadFile(LocalFile()).startsWith("\xEF\xBB\xBF[")) << "local file in UTF-8 with the mark";
    EXPECT_TRUE(ReadFile(GlobalFile()).startsWith("\xEF\xBB\xBF[")) << "global file in UTF-8 with the mark";
    EXPECT_TRUE(ReadFile(LocalFile()).contains(ordner.toUtf8()));
}

// The files of an earlier installation: Windows-1252 without a mark, a password encrypted from its Windows-1252
// bytes. They are read as they are and, as long as nothing needs more, written back in Windows-1252.
TEST_F(OptionsTest, AFileOfAnEarlierInstallationIsReadAsItIs) {
    // In Windows-1252 byte F6 is ö and byte 80 is the euro sign. Latin-1 has no euro sign at 80,
    // so the password tells the two encodings apart. It is encrypted from these bytes and not from
    // UTF-8.
    WriteFile(GlobalFile(), "[Anmeldung]\r\nDatenbankrechner=schulserver\r\nBenutzername=sekretariat\r\nKennwort=" +
                                EncryptString(QByteArray("Kennw\xF6rt \x80")) + "\r\n");
    WriteFile(LocalFile(), "[Eingabehilfe]\r\nLetzterWohnort=K\xF6ln\r\n[Server]\r\nBackuppfad=/home/b\xE4r/\r\n");
    const QByteArray global = ReadFile(GlobalFile());
    TOptions o = ReadOptions();
    EXPECT_EQ(o.UserPassword(), QString::fromUtf8("Kennwört €"));
    EXPECT_EQ(o.LetzterWohnort(), QString::fromUtf8("Köln"));
    EXPECT_EQ(o.BackupPath(), QString::fromUtf8("/home/bär/"));
    // Görlitz can be written in Windows-1252, so this change alone gives no reason to convert the
    // local file.
    o.SetLetzterGeburtsort(QString::fromUtf8("Görlitz"));
    o.Write();
    // A local value was changed, so the global file must stay the same to the last byte, including
    // its encrypted password.
    EXPECT_EQ(ReadFile(GlobalFile()), global) << "the login did not change";
    const QByteArray local = ReadFile(LocalFile());
    EXPECT_FALSE(local.startsWith("\xEF\xBB\xBF"));
    // The new key is placed in its existing section, directly behind the last key there, and its ö
    // is the single byte F6 like that of its neighbour.
    EXPECT_TRUE(local.contains("LetzterWohnort=K\xF6ln\r\nLetzterGeburtsort=G\xF6rlitz\r\n"));
    EXPECT_TRUE(local.contains("Backuppfad=/home/b\xE4r/\r\n"));
    EXPECT_EQ(ReadOptions().UserPassword(), QString::fromUtf8("Kennwört €"));
}

// Both files can hold a password (the program user's, the database account's): in the user's own folders they are
// the user's alone, also when an earlier version left them readable. Only the machine-wide folder shares its file
// as the folder allows.
TEST_F(OptionsTest, TheFilesInTheUsersFoldersArePrivateOnlyTheMachineWideOneFollowsItsFolder) {
    // QFile also reports flags for the current user, which depend on who runs the test. The mask
    // keeps the nine owner, group and other bits, so the result can be compared exactly.
    const auto bits = [](const QString& path) {
        return QFile(path).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    };
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Owner and group may do everything, others may read and enter: 0775 in octal. ownerOnly above
    // is 0600.
    const auto openFolder = ownerOnly | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Reads, applies one change and writes, each time with a new object, so each call acts like a
    // separate run of the program.
    const auto write = [](auto change) {
        TOptions o = ReadOptions();
        change(o);
        o.Write();
    };
    // An open folder does not open the file in it.
    ASSERT_TRUE(QDir().mkpath(Home() + "data/Verko"));
    ASSERT_TRUE(QFile::setPermissions(Home() + "data/Verko", openFolder));
    // Changes values of both files, so both are newly created inside folders with different
    // rights.
    write([](TOptions& o) {
        o.SetStoreBenutzerPassword(true);
        o.SetBenutzerPassword(QStringLiteral("anna-pw"));
        o.SetUserName(QStringLiteral("sekretariat"));
        o.SetUserPassword(QStringLiteral("db-pw"));
    });
    EXPECT_EQ(bits(LocalFile()), ownerOnly);
    EXPECT_EQ(bits(GlobalFile()), ownerOnly);
    // Files an earlier version wrote readable for all are tightened at the next write.
    for (const QString& file : {LocalFile(), GlobalFile()})
        ASSERT_TRUE(QFile::setPermissions(file, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Again one local and one global value: a file that is not written would keep its loose
    // rights, and the check would say nothing about Write.
    write([](TOptions& o) {
        o.SetLetzterWohnort(QStringLiteral("Bonn"));
        o.SetUserPassword(QStringLiteral("db-pw2"));
    });
    EXPECT_EQ(bits(LocalFile()), ownerOnly);
    EXPECT_EQ(bits(GlobalFile()), ownerOnly);

    // The machine-wide folder of a school-wide installation: readable for all and writable for the group.
    const QString machine = TOptions::MachineConfigFolder();
    // Removes the folder when the test ends, also when an ASSERT leaves it early. If the folder
    // stayed, SetUp would skip the tests that follow.
    struct TRemove {
        QString folder;
        ~TRemove() { QDir(folder).removeRecursively(); }
    } remove{machine};
    // From here on the folder exists, so the global file is the one inside it and no longer the
    // one below XDG_DATA_HOME.
    ASSERT_TRUE(QDir().mkpath(machine));
    ASSERT_TRUE(QFile::setPermissions(machine, openFolder));
    write([](TOptions& o) { o.SetUserPassword(QStringLiteral("db-pw3")); });
    // A new file takes the read and write bits of its folder without the execute bits: 0775
    // becomes 0664.
    EXPECT_EQ(bits(machine + "/Verko.ini"),
              ownerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther);
    // Narrower than the folder would give. The next Write must keep this 0640 and not widen it to
    // 0664, since someone may have restricted the file deliberately.
    ASSERT_TRUE(QFile::setPermissions(machine + "/Verko.ini", ownerOnly | QFileDevice::ReadGroup));
    write([](TOptions& o) { o.SetUserPassword(QStringLiteral("db-pw4")); });
    EXPECT_EQ(bits(machine + "/Verko.ini"), ownerOnly | QFileDevice::ReadGroup) << "a shared file keeps its mode";
    EXPECT_EQ(bits(LocalFile()), ownerOnly);
}

// The test programs run in a home of their own, and the school-wide folder is redirected with it.
TEST_F(OptionsTest, TheTestProgramRunsOutsideTheUsersHome) {
    EXPECT_TRUE(TOptions::MachineConfigFolder().startsWith(QDir::tempPath()));
    // SetUp checks for a folder; this also rules out a plain file of that name.
    EXPECT_FALSE(QFileInfo(TOptions::MachineConfigFolder()).exists());
    // The fixture does not set this variable, so it must already be in place when the test program
    // reaches its tests.
    EXPECT_TRUE(QString::fromLocal8Bit(qgetenv("VERKO_MACHINE_CONFIG_DIR")).startsWith(QDir::tempPath()));
}
