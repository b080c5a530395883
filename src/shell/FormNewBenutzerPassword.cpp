/*
 * Lets a user replace a password and carries the change through to the stored account, the
 * application data and the options. ChangePassword runs the dialog, where OkClick checks the new
 * password, and then passes the entries to AenderePasswort. That method works without any window:
 * it finds the account, compares the old password, saves, and turns each failure into an Exception
 * with a text for the user. The old password is therefore checked after the dialog has closed, and
 * a wrong one reaches the caller as an exception.
 */
#include "shell/FormNewBenutzerPassword.h"

#include "base/Exception.h"
#include "base/TextEncryption.h"
#include "db/SqlError.h"
#include "model/ApplicationData.h"
#include "model/Benutzer.h"
#include "model/BenutzerListe.h"
#include "model/Options.h"
#include "opf/OpfException.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Neues Passwort");

QLineEdit* PasswordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void Warnung(QWidget* owner, const QString& text) {
    TMessageBoxUserInteraction(owner).Warn(kCaption, text);
}

// The account has no password yet; the administrator gives it one.
class EKeinPasswort : public Exception {
public:
    using Exception::Exception;
};

} // namespace

TFormNewBenutzerPassword::TFormNewBenutzerPassword(QWidget* owner)
    : TModalDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("FormNewBenutzerPassword");
    // The title without a name is kept apart, so SetBenutzerName can be called again without
    // stacking one name on another.
    FBaseCaption = QStringLiteral("Neues Verko-Passwort");
    setWindowTitle(FBaseCaption);
    FAltesKennwort = PasswordEdit(this, "edtAltesKennwort");
    FPassword = PasswordEdit(this, "edtPassword");
    FPassConfirm = PasswordEdit(this, "edtPassConfirm");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Altes Passwort"), FAltesKennwort);
    form->addRow(QStringLiteral("Neues Passwort"), FPassword);
    form->addRow(QStringLiteral("Neues Passwort bestätigen"), FPassConfirm);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("btnOk");
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    QPushButton* cancel = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnCancel"), mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    QHBoxLayout* buttons = ButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    SetInitialFocus(FAltesKennwort);
}

void TFormNewBenutzerPassword::SetBenutzerName(const QString& value) {
    fBenutzername = value;
    setWindowTitle(FBaseCaption + QStringLiteral(" für \"") + value + u'"');
}

QString TFormNewBenutzerPassword::Password() const {
    return FPassword->text();
}

QString TFormNewBenutzerPassword::AltesPasswort() const {
    return FAltesKennwort->text();
}

void TFormNewBenutzerPassword::showEvent(QShowEvent* event) {
    // The base class handles the event first and the window is moved afterwards. Without an owner
    // the position is left alone.
    TModalDialog::showEvent(event);
    // Centred on the owner.
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
}

void TFormNewBenutzerPassword::OkClick() {
    // Tested before the rules, so a typing slip is reported as a mismatch and PasswordOK needs to
    // see one field only.
    if (FPassword->text() != FPassConfirm->text()) {
        Warnung(this, QStringLiteral("Die eingegebenen Passwörter stimmen nicht überein. Geben Sie Ihr Passwort in "
                                     "beide Textfelder ein."));
        return;
    }
    if (!PasswordOK(FPassConfirm->text(), this))
        return;
    done(mrOk);
}

// Needs no instance, so other password dialogs can apply the same rules. It reports the first
// broken rule and stops, so the user gets one message at a time.
bool TFormNewBenutzerPassword::PasswordOK(const QString& password, QWidget* owner) {
    // Must stay first: the next check reads at(0), which requires a password that is not empty.
    if (password.length() < 4) {
        Warnung(owner, QStringLiteral("Das Passwort muss mindestens 4 Zeichen lang sein"));
        return false;
    }
    // Counts how often the first character occurs. "aaaa" gives 4 of 4 and is refused; "aaab"
    // gives 3 of 4 and passes, as does "aaaA", because the count is case-sensitive.
    if (password.count(password.at(0)) == password.length()) {
        Warnung(owner, QStringLiteral("Das Passwort darf keine Folge gleicher Zeichen sein."));
        return false;
    }
    if (const QString fehler = UnstorablePasswordMessage(password); !fehler.isEmpty()) {
        Warnung(owner, fehler);
        return false;
    }
    return true;
}

bool TFormNewBenutzerPassword::ChangePassword(QWidget* owner, const QString& userName) {
    return ChangePassword(owner, userName, Options());
}

bool TFormNewBenutzerPassword::ChangePassword(QWidget* owner, const QString& userName, TOptions& options) {
    TFormNewBenutzerPassword form(owner);
    form.SetBenutzerName(userName);
    // A cancel returns before AenderePasswort, so neither the account nor the options are touched.
    if (form.exec() != mrOk)
        return false;
    AenderePasswort(form.BenutzerName(), form.AltesPasswort(), form.Password(), options);
    return true;
}

void TFormNewBenutzerPassword::AenderePasswort(const QString& userName, const QString& altesPasswort,
                                               const QString& neuesPasswort, TOptions& options) {
    try {
        tBenutzerListe* liste = AppData().Benutzerliste();
        // A missing list is treated like an unknown name and ends in the same message.
        tBenutzer* benutzer = liste ? liste->FindByName(userName) : nullptr;
        if (!benutzer)
            throw EBenutzerInvalid(QStringLiteral("Benutzername existiert nicht"));
        // An empty stored password would match an empty old one: the account would be anybody's.
        if (benutzer->Passwort().isEmpty())
            throw EKeinPasswort(QStringLiteral("Der Benutzer hat noch kein Passwort. Das Passwort vergibt Ihnen der "
                                               "Verko-Administrator."));
        if (benutzer->Passwort() != altesPasswort)
            throw EPasswordInvalid(QStringLiteral("Passwort war nicht korrekt!"));
        benutzer->SetPasswort(neuesPasswort);
        // The repetition gets the same value without a further test, as the dialog has already
        // compared both entries.
        benutzer->SetPasswortWdh(neuesPasswort);
        benutzer->Save();
        // These two steps follow Save(), so an exception from saving leaves the login password and
        // the options at their old values.
        AppData().SetBenutzerPasswort(benutzer->Passwort());
        options.SetBenutzerPassword(benutzer->Passwort());
    } catch (const EBenutzerInvalid&) {
        // An exception thrown inside a handler is not caught by the handlers next to it, so this
        // text reaches the caller without the general prefix added further down.
        throw Exception(QStringLiteral("Der Benutzername existiert nicht"));
    } catch (const EPasswordInvalid& e) {
        // The prefix and the message form one sentence: "Das angegebene alte Passwort war nicht
        // korrekt!"
        throw Exception(QStringLiteral("Das angegebene alte ") + e.Message());
    } catch (const EKeinPasswort& e) {
        // EKeinPasswort has a type of its own so that its text, already a full sentence, is passed
        // on unchanged.
        throw Exception(e.Message());
    } catch (const ESqlError& e) {
        throw Exception(QStringLiteral("Das angegebene alte Passwort ist nicht korrekt.") + e.Message());
    } catch (const EtiOPFDBException& e) {
        throw Exception(QStringLiteral("Das angegebene alte Passwort ist nicht korrekt.") + e.Message());
    } catch (const Exception& e) {
        // Handlers are tried from top to bottom, so this one for the base class has to stay below
        // those for the derived types, or it would take their exceptions.
        throw Exception(QStringLiteral("Es ist ein Fehler beim Ändern des Passwortes aufgetreten. ") + e.Message());
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Es ist ein Fehler beim Ändern des Passwortes aufgetreten. ") +
                        ExceptionText(e));
    }
}
