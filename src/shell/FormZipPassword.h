#pragma once
// TFormZipPassword ("Passwort für <purpose>:"): the password of a ZIP backup or export. For a new archive (zmZip)
// the password is entered twice and checked, and "Kein Passwort" writes the archive without one; for an existing
// archive (zmUnzip) it is asked once.
#include "persistence/BackupDatenModul.h"
#include "shell/ModalDialog.h"

#include <memory>

class IUserInteraction;
class QLabel;
class QLineEdit;

class TFormZipPassword : public TModalDialog {
    Q_OBJECT

public:
    // The result of "Kein Passwort".
    static constexpr int mrKeinPasswort = 5;

    TFormZipPassword(TZipModus mode, const QString& purpose, QWidget* owner = nullptr,
                     IUserInteraction* user = nullptr);
    ~TFormZipPassword() override;

    // 1 (OK) with the password entered, 5 ("Kein Passwort") with an empty one, 2 (cancel) leaving it as it was.
    static int InputPassword(QWidget* owner, TZipModus mode, const QString& purpose, QString& password);

    // Empty when the password may be used, else the warning.
    static QString PasswordOK(const QString& password);
    QString Password() const;

private:
    void OkClick();
    void NoPasswordClick();

    TZipModus FMode;
    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    QLineEdit* FPassword;
    QLineEdit* FConfirm;
    QLabel* FConfirmLabel;
};
