/*
 * Asks for an archive password in one of two modes and reports the outcome as a result code.
 * InputPassword is the usual way in: it builds the form, runs it and maps whatever exec() returns
 * to OK, no password or cancel. In zmZip mode OkClick compares both entries and applies
 * PasswordOK, and its warnings go through an IUserInteraction that the caller may supply. In
 * zmUnzip mode the confirmation and the "Kein Passwort" button are hidden.
 */
#include "shell/FormZipPassword.h"

#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

TFormZipPassword::TFormZipPassword(TZipModus mode, const QString& purpose, QWidget* owner, IUserInteraction* user)
    : TModalDialog(owner), FMode(mode) {
    setObjectName("FormZipPassword");
    setWindowTitle(QStringLiteral("Passwort für %1:").arg(purpose));
    // A `user` passed in is only borrowed and must outlive the form. Without one the form creates
    // its own message box helper, and FOwnUser keeps it alive.
    if (!user) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        user = FOwnUser.get();
    }
    FUser = user;
    FPassword = new QLineEdit(this);
    FPassword->setObjectName("edtPassword");
    FPassword->setEchoMode(QLineEdit::Password);
    FConfirm = new QLineEdit(this);
    FConfirm->setObjectName("edtPasswordConfirm");
    FConfirm->setEchoMode(QLineEdit::Password);
    FConfirmLabel = new QLabel(QStringLiteral("Passwort bestätigen"), this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Passwort"), FPassword);
    fields->addRow(FConfirmLabel, FConfirm);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("btnOk");
    connect(ok, &QPushButton::clicked, this, &TFormZipPassword::OkClick);
    auto* none = new QPushButton(QStringLiteral("Kein Passwort"), this);
    none->setObjectName("btnKeinPasswort");
    connect(none, &QPushButton::clicked, this, &TFormZipPassword::NoPasswordClick);
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), "btnAbbrechen", mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    SetInitialFocus(FPassword);

    QHBoxLayout* buttons = ButtonRow({ok, none, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    if (mode == zmUnzip) {
        // The window is shorter by the confirmation row.
        FConfirm->hide();
        FConfirmLabel->hide();
        none->hide();
    }
    // The title names the purpose ("Passwort für Datensicherung:"); a window narrower than it would elide it.
    // The allowance covers the title bar's icon and buttons.
    setMinimumWidth(std::max(300, fontMetrics().horizontalAdvance(windowTitle()) + 160));
}

// Defined here because the header only forward-declares IUserInteraction, and unique_ptr needs the
// complete type to delete it.
TFormZipPassword::~TFormZipPassword() = default;

QString TFormZipPassword::Password() const {
    return FPassword->text();
}

QString TFormZipPassword::PasswordOK(const QString& password) {
    if (password.size() < 4)
        return QStringLiteral("Das Passwort muss mindestens 4 Zeichen lang sein");
    // front() needs a password that is not empty, which the length check above ensures. "1111" is
    // refused, "1112" passes.
    if (password.count(password.front()) == password.size())
        return QStringLiteral("Das Passwort darf keine Folge gleicher Zeichen sein.");
    return QString();
}

void TFormZipPassword::OkClick() {
    // An existing archive may have been made under other rules, so its password is taken as typed,
    // even if short or empty.
    if (FMode == zmUnzip) {
        done(mrOk);
        return;
    }
    QString warning;
    if (FPassword->text() != FConfirm->text())
        warning = QStringLiteral("Die eingegebenen Passwörter stimmen nicht überein. Geben Sie Ihr Passwort in beide "
                                 "Textfelder ein.");
    else
        warning = PasswordOK(FPassword->text());
    if (warning.isEmpty())
        done(mrOk);
    else
        FUser->Warn(windowTitle(), warning);
}

void TFormZipPassword::NoPasswordClick() {
    // Both fields are emptied, so Password() cannot return something typed before the button was
    // pressed.
    FPassword->clear();
    FConfirm->clear();
    done(mrKeinPasswort);
}

int TFormZipPassword::InputPassword(QWidget* owner, TZipModus mode, const QString& purpose, QString& password) {
    try {
        TFormZipPassword form(mode, purpose, owner);
        const int result = form.exec();
        if (result == mrOk)
            password = form.Password();
        else if (result == mrKeinPasswort)
            password.clear();
        // Closing the window in some other way can yield a further code, which is reported as a
        // cancel.
        return result == mrOk || result == mrKeinPasswort ? result : mrCancel;
    } catch (const std::exception&) {
        // A failure while the form is built or run counts as a cancel too, so callers have one
        // case to handle.
        return mrCancel;
    }
}
