#pragma once
// The dialogs of backup and restore for TBackupDatenModul: the file dialogs, the ZIP password, the extra warning,
// the progress dialog and the wait window.
#include "persistence/BackupDatenModul.h"

#include <memory>

class QWidget;
class TBackupErfolgtForm;
class TProgressDialog;

class TBackupDialogs : public IBackupDialogs {
public:
    explicit TBackupDialogs(QWidget* owner = nullptr);
    ~TBackupDialogs() override;

    bool SaveBackupFile(const QString& folder, const QString& proposedName, QString& fileName,
                        int& filterIndex) override;
    bool OpenBackupFile(const QString& folder, QString& fileName) override;
    int InputPassword(TZipModus mode, const QString& purpose, QString& password) override;
    bool ZeigeZusatzWarnung(const QString& caption, const QString& text) override;
    void ShowProgress(TProgressStep step) override;
    void SetProgress(int position, int maximum) override;
    void HideProgress() override;
    void ShowWait(const QString& text) override;
    void HideWait() override;

private:
    QWidget* FOwner;
    std::unique_ptr<TProgressDialog> FProgress;
    std::unique_ptr<TBackupErfolgtForm> FWait;
};
