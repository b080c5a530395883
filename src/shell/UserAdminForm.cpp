/*
 * Lists the accounts of the database server in a sortable tree and hands adding, editing and
 * removing on to FAdmin. The rows hold bare pointers into the user list kept by FAdmin, so each
 * read of that list has to be followed by FillTree. The changing commands need a connection and
 * either input or a confirmation before they call FAdmin; afterwards they report a failure and
 * refill the tree. ShowModal is the way to open the window, as it connects and reads the list
 * before the dialog loop starts.
 */
#include "shell/UserAdminForm.h"

#include "base/Log.h"
#include "model/Options.h"
#include "shell/AdminLoginForm.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/NewUserForm.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Item data role for the TUser pointer of a row, in the range Qt leaves to applications.
const int kUserRole = Qt::UserRole + 1;

} // namespace

TUserAdminForm::TUserAdminForm(TOptions& options, const TAdminConnectionFactory& factory, QWidget* owner,
                               IUserInteraction* user)
    : TModalDialog(owner), FOptions(options), FAdmin(options, factory) {
    setObjectName("UserAdminForm");
    setWindowTitle(QStringLiteral("Datenbankverwaltung"));
    // FUser points either to the caller's object, which must outlive the form, or to the message
    // boxes the form owns through FOwnUser.
    if (!user) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        user = FOwnUser.get();
    }
    FUser = user;

    FCurrentDatabase = new QLabel(this);
    FCurrentDatabase->setObjectName("lblCurrentDatabaseValue");
    FCurrentUser = new QLabel(this);
    FCurrentUser->setObjectName("lblCurrentUserValue");
    auto* info = new QFormLayout;
    info->addRow(QStringLiteral("Datenbank:"), FCurrentDatabase);
    info->addRow(QStringLiteral("Benutzer:"), FCurrentUser);

    FTree = new QTreeWidget(this);
    FTree->setObjectName("vstUser");
    FTree->setColumnCount(2);
    FTree->setHeaderLabels({QStringLiteral("Benutzername"), QStringLiteral("Hostname")});
    FTree->setColumnWidth(0, 203);
    FTree->setColumnWidth(1, 100);
    FTree->setRootIsDecorated(false);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree does not sort by itself: the header only reports clicks, and FillTree inserts the
    // rows in order and sets the arrow.
    FTree->header()->setSectionsClickable(true);
    FTree->header()->setSortIndicatorShown(true);
    connect(FTree->header(), &QHeaderView::sectionClicked, this, &TUserAdminForm::SortBy);
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { BenutzerBearbeiten(); });
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, &TUserAdminForm::UpdateActions);

    FMenu = new QMenu(this);
    FMenu->setObjectName("pmBenutzer");
    FHinzufuegen = FMenu->addAction(QStringLiteral("Benutzer hinzufügen..."), this, &TUserAdminForm::BenutzerAnlegen);
    FHinzufuegen->setObjectName("actBenutzerHinzufuegen");
    FHinzufuegen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    FHinzufuegen->setVisible(false);
    FBearbeiten = FMenu->addAction(QStringLiteral("Benutzer bearbeiten..."), this, &TUserAdminForm::BenutzerBearbeiten);
    FBearbeiten->setObjectName("actBenutzerBearbeiten");
    FEntfernen = FMenu->addAction(QStringLiteral("Benutzer entfernen"), this, &TUserAdminForm::BenutzerEntfernen);
    FEntfernen->setObjectName("actBenutzerEntfernen");
    FAktualisieren = FMenu->addAction(QStringLiteral("Aktualisieren"), this, &TUserAdminForm::Aktualisieren);
    FAktualisieren->setObjectName("actAktualisieren");
    FAktualisieren->setShortcut(QKeySequence(Qt::Key_F5));
    // The actions belong to the window as well, or F5 would not work while the popup menu is
    // closed.
    addActions(FMenu->actions());
    // A scroll area reports the position in viewport coordinates; mapping it from the tree itself
    // would shift the menu by the header's height.
    connect(FTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FMenu->popup(FTree->viewport()->mapToGlobal(pos)); });

    QPushButton* close = AddResultButton(QStringLiteral("Schließen"), "btnSchliessen", mrOk);
    SetCancelButton(close);
    QHBoxLayout* buttons = ButtonRow({close});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addWidget(FTree);
    layout->addLayout(buttons);
    resize(360, 360);
    // Nothing is selected yet, so this switches editing and removing off.
    UpdateActions();
}

// Defined here because the header only declares IUserInteraction, and deleting FOwnUser needs the
// complete type.
TUserAdminForm::~TUserAdminForm() = default;

// Factory and prompt need each other, so the factory starts without a prompt and gets it
// afterwards. The form comes last and is therefore destroyed first, while both still exist.
int TUserAdminForm::Execute(QWidget* owner) {
    TOptions& options = Options();
    TAdminConnectionFactory factory(options, nullptr);
    TAdminLoginPrompt prompt(factory, owner);
    factory.SetPrompt(&prompt);
    TUserAdminForm form(options, factory, owner);
    return form.ShowModal();
}

// After False the caller has to return without FillTree, which could bring the rows of the last
// read back into the emptied tree.
bool TUserAdminForm::ConnectionOrWarn() {
    if (FAdmin.Verbinden())
        return true;
    FUser->Warn(QString(), QStringLiteral("Es konnte keine Verbindung zur Datenbank hergestellt werden."));
    FTree->clear();
    return false;
}

int TUserAdminForm::ShowModal() {
    FCurrentDatabase->setText(FOptions.DatabaseName() + QLatin1Char('@') + FOptions.ServerName());
    // A failed connection or read returns before exec(), so the window never appears. Only
    // ESqlError is turned into a message here; other exceptions reach the caller.
    try {
        if (!ConnectionOrWarn())
            return mrAbort;
        FCurrentUser->setText(FAdmin.CurrentUser());
        FAdmin.LeseBenutzerliste();
    } catch (const ESqlError&) {
        FUser->Error(QString(), QStringLiteral("Es trat ein Fehler beim Aufruf der Benutzerverwaltung auf.\r\n\r\nDer "
                                               "angemeldete Benutzer hat möglicherweise nicht genug Rechte,\r\num die "
                                               "Benutzerverwaltung auszuführen. \r\n\r\nNur ein Benutzer mit "
                                               "Administrationsrechten kann Benutzer verwalten."));
        TLogger::Get(QStringLiteral("Main"))
            .Warn(QStringLiteral("Fehler beim Abrufen der Benutzer durch die Benutzerverwaltung."));
        return mrAbort;
    }
    FillTree();
    return exec();
}

void TUserAdminForm::Aktualisieren() {
    // The rows go before the list is read anew, because their pointers may not survive the read.
    FTree->clear();
    if (!ConnectionOrWarn())
        return;
    try {
        FAdmin.LeseBenutzerliste();
    } catch (const Exception& e) {
        FUser->Error(QString(), e.Message());
    }
    FillTree();
}

// Refilling the tree is left to the caller; until then its rows may point to accounts that no
// longer exist. An error of the second read is dropped, since the user has just been told of the
// first.
void TUserAdminForm::ShowFailure(const Exception& error) {
    FUser->Error(QString(), error.Message());
    // A change may have run part-way: show what the server holds now.
    try {
        FAdmin.LeseBenutzerliste();
    } catch (const Exception&) {
    }
}

void TUserAdminForm::FillTree() {
    FTree->clear();
    std::vector<const TUser*> rows;
    for (const auto& user : FAdmin.Users())
        rows.push_back(user.get());
    const int column = FSortColumn;
    const bool ascending = FSortAscending;
    // Equal values in the sort column are decided by the other one. By name, "Anna" on "pc2" and
    // "anna" on "pc1" compare equal, so the host puts "pc1" first; descending order turns both
    // comparisons round. Equal rows give False either way, as the sort requires.
    std::stable_sort(rows.begin(), rows.end(), [column, ascending](const TUser* a, const TUser* b) {
        const QString& a1 = column == 0 ? a->UserName() : a->HostName();
        const QString& b1 = column == 0 ? b->UserName() : b->HostName();
        int c = a1.compare(b1, Qt::CaseInsensitive);
        if (c == 0)
            c = (column == 0 ? a->HostName() : a->UserName())
                    .compare(column == 0 ? b->HostName() : b->UserName(), Qt::CaseInsensitive);
        return ascending ? c < 0 : c > 0;
    });
    for (const TUser* user : rows) {
        auto* item = new QTreeWidgetItem(FTree, {user->UserName(), user->HostName()});
        // The row keeps the address and no copy, so it is good only until FAdmin reads the list
        // again.
        item->setData(0, kUserRole, QVariant::fromValue(static_cast<const void*>(user)));
    }
    // This does not emit sectionClicked, so it cannot lead back into SortBy.
    FTree->header()->setSortIndicator(FSortColumn, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    UpdateActions();
}

// From the initial column 0 ascending, a click on 0 gives descending, a click on 1 gives 1
// ascending, and another click on 0 starts ascending again.
void TUserAdminForm::SortBy(int column) {
    if (column == FSortColumn) {
        FSortAscending = !FSortAscending;
    } else {
        FSortColumn = column;
        FSortAscending = true;
    }
    FillTree();
}

// Null without a selection. The pointer must not be kept across a new read of the list.
const TUser* TUserAdminForm::Selected() const {
    const QList<QTreeWidgetItem*> items = FTree->selectedItems();
    if (items.isEmpty())
        return nullptr;
    return static_cast<const TUser*>(items.front()->data(0, kUserRole).value<const void*>());
}

void TUserAdminForm::UpdateActions() {
    const TUser* user = Selected();
    FBearbeiten->setEnabled(user != nullptr);
    FEntfernen->setEnabled(user && FAdmin.IstEntfernbar(*user));
}

void TUserAdminForm::keyPressEvent(QKeyEvent* event) {
    // Enter is used up here, so the base dialog cannot also take it for a button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FTree->hasFocus() && Selected()) {
        BenutzerBearbeiten();
        return;
    }
    TModalDialog::keyPressEvent(event);
}

void TUserAdminForm::BenutzerAnlegen() {
    if (!ConnectionOrWarn())
        return;
    TNewUserForm form(FAdmin, this, FUser);
    if (form.exec() != mrOk)
        return;
    try {
        FAdmin.BenutzerAnlegen(form.UserName(), form.HostName(), form.Password(), form.Administrative());
    } catch (const Exception& e) {
        ShowFailure(e);
    }
    // Runs after a failure too, because ShowFailure has read the list again.
    FillTree();
}

void TUserAdminForm::BenutzerBearbeiten() {
    const TUser* user = Selected();
    if (!user || !ConnectionOrWarn())
        return;
    TNewUserForm form(FAdmin, this, FUser);
    // The flag is set for accounts that FAdmin does not allow to be removed.
    form.Bearbeiten(*user, !FAdmin.IstEntfernbar(*user));
    if (form.exec() != mrOk)
        return;
    TUserAenderung aenderung;
    aenderung.UserName = form.UserName();
    aenderung.HostName = form.HostName();
    aenderung.PasswordReset = form.PasswordReset();
    aenderung.Password = form.Password();
    aenderung.Administrative = form.Administrative();
    try {
        // `user` still points into the list from before the input form, so nothing may read the
        // list again while that form is open.
        FAdmin.BenutzerAendern(*user, aenderung);
    } catch (const Exception& e) {
        ShowFailure(e);
    }
    FillTree();
}

void TUserAdminForm::BenutzerEntfernen() {
    const TUser* user = Selected();
    if (!user) {
        FUser->Inform(QString(), QStringLiteral("Zum Entfernen eines Benutzers muss ein Benutzer ausgewählt sein."));
        return;
    }
    // Asked again although the action is disabled for such accounts, since this public method can
    // be called without the action.
    if (!FAdmin.IstEntfernbar(*user))
        return;
    if (FUser->Ask(
            QStringLiteral("Benutzer löschen"),
            QStringLiteral("Soll der Benutzer %1@%2 wirklich entfernt werden?").arg(user->UserName(), user->HostName()),
            TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No) != TUserAnswer::Yes)
        return;
    // Connecting comes after the question, so a No never leads to a login prompt.
    if (!ConnectionOrWarn())
        return;
    try {
        FAdmin.BenutzerEntfernen(*user);
    } catch (const Exception& e) {
        ShowFailure(e);
    }
    FillTree();
}
