#pragma once
// TUserAdminForm ("Datenbankverwaltung"): the list of the database server's MariaDB accounts, with adding, editing
// and removing from its popup menu. The main window opens it from its user-administration command. The accounts
// are distinct from the program's own users.
#include "persistence/AdminConnectionFactory.h"
#include "persistence/UserAdministration.h"
#include "shell/ModalDialog.h"

#include <memory>

class Exception;
class IUserInteraction;
class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class TOptions;

class TUserAdminForm : public TModalDialog {
    Q_OBJECT

public:
    // `factory` gives the administration connection (asking for an administrator when the options' account is
    // none). `user` asks and tells; null: message boxes.
    TUserAdminForm(TOptions& options, const TAdminConnectionFactory& factory, QWidget* owner = nullptr,
                   IUserInteraction* user = nullptr);
    ~TUserAdminForm() override;

    // Shows the database and the account, fills the list and shows the window modally; the modal result, or 3 when
    // there is no connection or the list cannot be read.
    int ShowModal();
    // The window on the process-wide options, with the administrator login on `owner`.
    static int Execute(QWidget* owner);

    const TUserAdministration& Administration() const { return FAdmin; }

    void BenutzerAnlegen();
    void BenutzerBearbeiten();
    void BenutzerEntfernen();
    void Aktualisieren();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ConnectionOrWarn();
    void ShowFailure(const Exception& error);
    void FillTree();
    void SortBy(int column);
    const TUser* Selected() const;
    void UpdateActions();

    TOptions& FOptions;
    TUserAdministration FAdmin;
    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    QTreeWidget* FTree;
    QLabel* FCurrentDatabase;
    QLabel* FCurrentUser;
    QMenu* FMenu;
    QAction* FHinzufuegen;
    QAction* FBearbeiten;
    QAction* FEntfernen;
    QAction* FAktualisieren;
    int FSortColumn = 0;
    bool FSortAscending = true;
};
