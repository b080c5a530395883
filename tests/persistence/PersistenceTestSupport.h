#pragma once
// Databases of their own for the tests of restore and schema update: those end every other connection to their
// schema, which a pooled test database must not see. Each is created from db/schema.sql and dropped at the end.
#include "base/DateTime.h"
#include "db/SqlConnection.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/BackupDatenModul.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>
#include <memory>

namespace verko::test {

// The errors of the logger "Main" in a file in `dir` while the object lives (logging is off again afterwards).
class LogFile {
public:
    explicit LogFile(const QTemporaryDir& dir);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    QString Text() const;

private:
    QString FProps;
    QString FLog;
};

class OwnDatabase {
public:
    OwnDatabase();
    ~OwnDatabase();
    OwnDatabase(const OwnDatabase&) = delete;
    OwnDatabase& operator=(const OwnDatabase&) = delete;

    const QString& Name() const { return FName; }
    // Options naming this database with the test server's administrator account.
    TOptions& Options() { return *FOptions; }
    TSqlConnectionParams Params(const QString& database) const;
    // Each on a new connection, since a restore or an update ends the old ones.
    void Exec(const QString& sql) const;
    QVariant Scalar(const QString& sql) const;
    // "a,b,c": the values of the first column of every row.
    QString Column(const QString& sql) const;
    void Version(int& major, int& minor) const;
    // The statements that turn the database, its tables and the session back to the previous schema's
    // accent-blind collation; the caller adds its own and runs them in one Exec.
    QString AlteSortierung() const;

private:
    QString FName;
    std::unique_ptr<TOptions> FOptions;
};

class ScriptedAdminLogin : public IAdminLoginPrompt {
public:
    bool AcquireLoginInformations(QString& userName, const QString& schema, QString& password) override {
        Schemas << schema;
        if (!Give)
            return false;
        userName = UserName;
        password = Password;
        return true;
    }
    bool Give = false;
    QString UserName;
    QString Password;
    QStringList Schemas;  // one per question
};

class ScriptedBackupDialogs : public IBackupDialogs {
public:
    bool SaveBackupFile(const QString&, const QString& proposed, QString& fileName, int& filterIndex) override {
        Proposed = proposed;
        fileName = SaveFile;
        filterIndex = SaveFilter;
        return !SaveFile.isEmpty();
    }
    bool OpenBackupFile(const QString&, QString& fileName) override {
        fileName = OpenFile;
        return !OpenFile.isEmpty();
    }
    int InputPassword(TZipModus mode, const QString& purpose, QString& password) override {
        PasswordModes << mode;
        if (PasswordResult == 1)
            password = Password;
        else if (PasswordResult == 5)
            password.clear();
        return PasswordResult;
    }
    bool ZeigeZusatzWarnung(const QString& caption, const QString& text) override {
        Warnings << caption + ": " + text;
        return Confirm;
    }
    void ShowProgress(TProgressStep) override { ++ProgressShown; }
    void SetProgress(int, int) override {}
    void HideProgress() override { ++ProgressHidden; }
    void ShowWait(const QString&) override { ++WaitShown; }
    void HideWait() override { ++WaitHidden; }

    QString SaveFile;
    int SaveFilter = ZipFilter;
    QString OpenFile;
    int PasswordResult = 2;
    QString Password;
    bool Confirm = true;
    QString Proposed;
    QList<TZipModus> PasswordModes;
    QStringList Warnings;
    int ProgressShown = 0, ProgressHidden = 0, WaitShown = 0, WaitHidden = 0;
};

} // namespace verko::test
