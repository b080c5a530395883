/*
 * Asks for the school number in a modal dialog and stores the answer. BeimErstenStart drives it:
 * it looks whether an answer was recorded before, runs the dialog, then sets and writes the
 * options. The digit rule is a static function of its own so that it can be applied to fields
 * outside this dialog.
 */
#include "shell/SchulnummerDialog.h"

#include "model/Options.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

void TSchulnummerDialog::NurZiffern(QLineEdit& edit) {
    edit.setMaxLength(cMaxLaenge);
    // The star lets an empty text pass, so the field may be left blank. The line edit is the
    // validator's parent and deletes it.
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &edit));
}

TSchulnummerDialog::TSchulnummerDialog(const QString& schulnummer, QWidget* parent) : TModalDialog(parent) {
    setObjectName(QStringLiteral("SchulnummerDialog"));
    setWindowTitle(QStringLiteral("Schulnummer"));
    auto* layout = new QVBoxLayout(this);
    auto* hinweis = new QLabel(QStringLiteral("Bitte geben Sie die Schulnummer Ihrer Schule ein. Verko braucht sie "
                                              "für die Identnummern neuer Schüler, die Statistikdateien und die "
                                              "Datensicherungen.\nSie können das Feld auch leer lassen und die "
                                              "Schulnummer später unter \"Optionen...\" auf der Seite \"Schule\" "
                                              "eintragen."),
                               this);
    hinweis->setObjectName(QStringLiteral("lblHinweis"));
    hinweis->setWordWrap(true);
    hinweis->setMinimumWidth(440);
    layout->addWidget(hinweis);
    auto* form = new QFormLayout;
    edSchulnummer = new QLineEdit(schulnummer, this);
    edSchulnummer->setObjectName(QStringLiteral("edSchulnummer"));
    // Also cuts a number passed in to ten characters, since setMaxLength truncates the text
    // already there.
    NurZiffern(*edSchulnummer);
    edSchulnummer->setMaximumWidth(120);
    auto* label = new QLabel(QStringLiteral("&Schulnummer (nur Ziffern):"), this);
    // The buddy gives the label's shortcut a target: Alt+S moves the focus to the field.
    label->setBuddy(edSchulnummer);
    form->addRow(label, edSchulnummer);
    layout->addLayout(form);
    btnOk = AddResultButton(QStringLiteral("OK"), QStringLiteral("btnOk"), mrOk);
    btnSpaeter = AddResultButton(QStringLiteral("Später"), QStringLiteral("btnSpaeter"), mrCancel);
    SetDefaultButton(btnOk);
    SetCancelButton(btnSpaeter);
    layout->addLayout(ButtonRow({btnOk, btnSpaeter}));
    SetInitialFocus(edSchulnummer);
    // As high as the wrapped note needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TSchulnummerDialog::Schulnummer() const {
    return edSchulnummer->text().trimmed();
}

bool TSchulnummerDialog::BeimErstenStart(TOptions& options, QWidget* parent) {
    if (options.SchulnummerErfasst())
        return false;
    TSchulnummerDialog dialog(options.Schulnummer(), parent);
    const bool ok = dialog.exec() == mrOk;
    // Anything but OK stores an empty number, whatever was typed or passed in. Writing it at once
    // keeps the question from coming back at the next start.
    options.SetSchulnummer(ok ? dialog.Schulnummer() : QString());
    options.Write();
    // True says that the question was asked, not that a number was entered.
    return true;
}
