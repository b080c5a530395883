#pragma once
// TAdminLoginForm ("MySQL: Root-Anmeldung"): asks for an account with administrative rights when a task needs one
// (restore, schema update, server shutdown, account administration). "Ok" closes only for a full administrator,
// or for an administrator of the schema the dialog was opened for. The account goes back to the caller and is not
// stored in the options.
#include "persistence/AdminConnectionFactory.h"
#include "shell/ModalDialog.h"

#include <memory>

class IUserInteraction;
class QLineEdit;

class TAdminLoginForm : public TModalDialog {
    Q_OBJECT

public:
    // `user` shows the warning about a missing right; null: a message box.
    TAdminLoginForm(const TAdminConnectionFactory& factory, QWidget* owner = nullptr, IUserInteraction* user = nullptr);
    ~TAdminLoginForm() override;

    // Shows the dialog for `schema` ("*": full administrators only); on OK true and the account entered.
    static bool AcquireLoginInformations(QWidget* owner, QString& userName, const QString& schema, QString& password,
                                         const TAdminConnectionFactory& factory);

    void SetDataBaseSchema(const QString& schema) { FDataBaseSchema = schema; }
    QString UserName() const;
    QString Password() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OkClick();

    const TAdminConnectionFactory& FFactory;
    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    QLineEdit* FUsername;
    QLineEdit* FPassword;
    QString FDataBaseSchema;
};

// The prompt that TAdminConnectionFactory asks: the dialog above, on the main window when there is one.
class TAdminLoginPrompt : public IAdminLoginPrompt {
public:
    explicit TAdminLoginPrompt(const TAdminConnectionFactory& factory, QWidget* owner = nullptr)
        : FFactory(factory), FOwner(owner) {}
    bool AcquireLoginInformations(QString& userName, const QString& schema, QString& password) override {
        return TAdminLoginForm::AcquireLoginInformations(FOwner, userName, schema, password, FFactory);
    }

private:
    const TAdminConnectionFactory& FFactory;
    QWidget* FOwner;
};
