/*
 * Turns an old bank account text into an IBAN in one fixed-size dialog. Numbers travel from the
 * old text into the bank code and account number fields, either by marking them and pressing a
 * copy button or by the automatic scan. Generating then pushes both fields into the shared IBAN
 * service and brings IBAN and BIC back into the result fields. The BLZ, Kontonummer and BIC
 * accessors read and write that service, not the edits, so typed values reach it when the IBAN is
 * generated. The check at the bottom works on its own text and needs none of the earlier steps.
 */
#include "editing/FormIBAN.h"

#include "controls/LabeledControls.h"
#include "model/VerkoIBAN.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>

namespace {

QPushButton* IBANButton(const QString& name, const QString& caption, const QString& hint, const QRect& where,
                        QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in one of the
    // edits would then click it.
    button->setAutoDefault(false);
    button->setGeometry(where);
    return button;
}

// Serves both the edits and the combo box: TEdit needs a constructor taking the parent,
// EditLabel() and SetLabelPosition(). The parent owns the returned widget.
template <class TEdit>
TEdit* IBANLabeled(const QString& name, const QString& caption, const QRect& where, QWidget* parent) {
    auto* edit = new TEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(where);
    edit->EditLabel()->setText(caption);
    // The label sits above the rectangle passed in, so the coordinates of a field must leave free
    // space over it.
    edit->SetLabelPosition(lpAbove);
    return edit;
}

} // namespace

TFormIBAN::TFormIBAN(QWidget* owner, IUserInteraction* user) : TModalDialog(owner), FUser(user) {
    setObjectName(QStringLiteral("FormIBAN"));
    setWindowTitle(QStringLiteral("IBAN"));
    setFixedSize(474, 360);

    edBankverbindung = IBANLabeled<TLabeledElEdit>(QStringLiteral("edBankverbindung"),
                                                   QStringLiteral("Bankverbindung (alt)"), {8, 26, 350, 23}, this);
    edBankverbindung->setToolTip(QStringLiteral("Nummern markieren und mittels Buttons den Feldern zuordnen"));
    // The selection stays visible while a button has the focus.
    QPalette markierung = edBankverbindung->palette();
    markierung.setColor(QPalette::Inactive, QPalette::Highlight,
                        markierung.color(QPalette::Active, QPalette::Highlight));
    markierung.setColor(QPalette::Inactive, QPalette::HighlightedText,
                        markierung.color(QPalette::Active, QPalette::HighlightedText));
    // palette() handed out a copy, so the changed colours take effect only through this call.
    edBankverbindung->setPalette(markierung);
    btAutoscan =
        IBANButton(QStringLiteral("btAutoscan"), QStringLiteral("Autoscan"),
                   QStringLiteral("Versucht automatisch BLZ und Kontonummer zu erkennen"), {366, 25, 100, 25}, this);
    btToBLZ = IBANButton(QStringLiteral("btToBLZ"), QStringLiteral("BLZ"),
                         QStringLiteral("Kopiert Markierung aus Bankverbindung in BLZ"), {8, 56, 90, 25}, this);
    btToKontonummer =
        IBANButton(QStringLiteral("btToKontonummer"), QStringLiteral("Kontonr."),
                   QStringLiteral("Kopiert Markierung aus Bankverbindung in Kontonummer"), {106, 56, 90, 25}, this);
    edBLZ = IBANLabeled<TLabeledElEdit>(QStringLiteral("edBLZ"), QStringLiteral("BLZ"), {8, 108, 120, 23}, this);
    btSearchBanken = IBANButton(QStringLiteral("btSearchBanken"), QStringLiteral("Bank suchen"), QString(),
                                {136, 107, 100, 25}, this);
    edKontonummer = IBANLabeled<TLabeledElEdit>(QStringLiteral("edKontonummer"), QStringLiteral("Kontonummer"),
                                                {250, 108, 216, 23}, this);
    cbBanken =
        IBANLabeled<TLabeledCombobox>(QStringLiteral("cbBanken"), QStringLiteral("Banken"), {8, 158, 458, 23}, this);
    cbBanken->setToolTip(QStringLiteral("ermittelt aus Liste der Banken (von der Deutschen Bundesbank  gepflegt)"));
    btIBANGenerate =
        IBANButton(QStringLiteral("btIBANGenerate"), QStringLiteral("IBAN generieren"),
                   QStringLiteral("Generiert aus Werten in BLZ und Kontonummer die IBAN"), {8, 207, 120, 25}, this);
    edIBAN = IBANLabeled<TLabeledElEdit>(QStringLiteral("edIBAN"), QStringLiteral("IBAN"), {136, 208, 200, 23}, this);
    // The field shows what IBANGenerate produced. Typing an IBAN is left to edMaskIBAN, so the
    // accepted result cannot be edited by hand.
    edIBAN->setReadOnly(true);
    edBIC = IBANLabeled<TLabeledElEdit>(QStringLiteral("edBIC"), QStringLiteral("BIC"), {344, 208, 122, 23}, this);
    edMaskIBAN = new QLineEdit(QStringLiteral("DE"), this);
    edMaskIBAN->setObjectName(QStringLiteral("edMaskIBAN"));
    edMaskIBAN->setGeometry(8, 246, 250, 23);
    edMaskIBAN->setPlaceholderText(QStringLiteral("IBAN-Maske aktiv"));
    edMaskIBAN->setToolTip(QStringLiteral("Hier IBAN zur Prüfung eingeben"));
    // Two letters, two digits, four letters or digits and seven digits are required, then up to 16
    // more characters, which gives 15 to 31 in all. A German IBAN of 22 characters uses 7 of the
    // optional ones. The validator restrains typing but not setText(), so the initial "DE" stands
    // although it is still incomplete, and IBANCheck() reads the text whether or not it is
    // complete.
    edMaskIBAN->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[a-zA-Z]{2}[0-9]{2}[a-zA-Z0-9]{4}[0-9]{7}([a-zA-Z0-9]?){0,16}")),
        edMaskIBAN));
    btIBANCheck =
        IBANButton(QStringLiteral("btIBANCheck"), QStringLiteral("IBAN prüfen"), QString(), {266, 245, 100, 25}, this);
    labIBANCheckResult = new QLabel(QStringLiteral("--"), this);
    labIBANCheckResult->setObjectName(QStringLiteral("labIBANCheckResult"));
    labIBANCheckResult->setGeometry(8, 276, 458, 19);
    btOK = AddResultButton(QStringLiteral("Übernehmen"), QStringLiteral("btOK"), mrOk);
    btOK->setGeometry(286, 302, 85, 25);
    btOK->setEnabled(false);
    btCancel = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btCancel"), mrCancel);
    btCancel->setGeometry(381, 302, 85, 25);
    SetCancelButton(btCancel);
    sbMain = new QStatusBar(this);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setSizeGripEnabled(false);
    sbMain->setGeometry(0, 336, 474, 24);

    connect(btAutoscan, &QPushButton::clicked, this, [this] { Autoscan(); });
    connect(btToBLZ, &QPushButton::clicked, this, [this] { ToBLZ(); });
    connect(btToKontonummer, &QPushButton::clicked, this, [this] { ToKontonummer(); });
    connect(btSearchBanken, &QPushButton::clicked, this, [this] { SearchBanken(); });
    connect(btIBANGenerate, &QPushButton::clicked, this, [this] { IBANGenerate(); });
    connect(btIBANCheck, &QPushButton::clicked, this, [this] { IBANCheck(); });
    // Both copy buttons follow the selection, whether the user changes it or deselect() does.
    connect(edBankverbindung, &QLineEdit::selectionChanged, this, [this] { AktualisiereMarkierung(); });
    // Long bank lines may not fit the box, so the current one is repeated as the tooltip. It
    // replaces the general hint set above as soon as the index changes.
    connect(cbBanken, &QComboBox::currentIndexChanged, this, [this] { cbBanken->setToolTip(cbBanken->currentText()); });
    // No selection signal has come yet, so the initial state of the copy buttons is set by hand.
    AktualisiereMarkierung();
}

TFormIBAN::~TFormIBAN() = default;

// Falls back to message boxes on first need when the constructor got no interaction object.
// FOwnUser owns that fallback, while FUser just points at whichever object is in use, so a passed
// one is never deleted here.
IUserInteraction& TFormIBAN::User() {
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    return *FUser;
}

void TFormIBAN::showEvent(QShowEvent* event) {
    // Named without loading it: a missing file is told by the conversions that need it, and the dialog still
    // checks a typed IBAN and builds one from bank code and account number.
    sbMain->showMessage(QStringLiteral("BLZ-Datei: \"%1\"").arg(TVerkoIBAN::SharedBLZFile()));
    TModalDialog::showEvent(event);
}

QString TFormIBAN::BankverbindungAlt() const {
    return edBankverbindung->text();
}

void TFormIBAN::SetBankverbindungAlt(const QString& value) {
    edBankverbindung->setText(value);
}

QString TFormIBAN::BLZ() const {
    return VerkoIBAN().BLZ();
}

// Filters the value through NurZiffern and stores it in the shared service; the edit field is not
// touched. Code that wants the user to see the value has to fill edBLZ itself.
void TFormIBAN::SetBLZ(const QString& value) {
    VerkoIBAN().SetBLZ(TVerkoIBAN::NurZiffern(value));
}

QString TFormIBAN::Kontonummer() const {
    return VerkoIBAN().Kontonummer();
}

void TFormIBAN::SetKontonummer(const QString& value) {
    VerkoIBAN().SetKontonummer(TVerkoIBAN::NurZiffern(value));
}

// Changes the service alone. IBAN() keeps returning FErzeugteIBAN, which this call leaves as it
// was.
void TFormIBAN::SetIBAN(const QString& value) {
    VerkoIBAN().SetIBAN(value);
}

QString TFormIBAN::BIC() const {
    return VerkoIBAN().BIC();
}

QString TFormIBAN::BankToIBAN(const QString& blz, const QString& konto) {
    return TVerkoIBAN::BankToIBAN(blz, konto);
}

bool TFormIBAN::CheckIBAN(const QString& text) {
    return TVerkoIBAN::CheckIBAN(text, false);
}

void TFormIBAN::AktualisiereMarkierung() {
    const bool markiert = edBankverbindung->hasSelectedText();
    btToBLZ->setEnabled(markiert);
    btToKontonummer->setEnabled(markiert);
}

// The button is disabled without a selection; the test keeps an empty selection from wiping the
// field if the method is reached another way.
void TFormIBAN::ToBLZ() {
    if (!edBankverbindung->hasSelectedText())
        return;
    edBLZ->setText(TVerkoIBAN::NurZiffern(edBankverbindung->selectedText()));
    // Comes after the text has been read. Dropping the selection also fires selectionChanged,
    // which disables both copy buttons until something is marked again.
    edBankverbindung->deselect();
}

void TFormIBAN::ToKontonummer() {
    if (!edBankverbindung->hasSelectedText())
        return;
    edKontonummer->setText(TVerkoIBAN::NurZiffern(edBankverbindung->selectedText()));
    edBankverbindung->deselect();
}

// Replaces the whole list and shows its size in the label: three lines give "Banken (3)", an empty
// list gives "Banken (0)".
void TFormIBAN::ZeigeBanken(const QStringList& banken) {
    cbBanken->clear();
    cbBanken->addItems(banken);
    if (!banken.isEmpty())
        cbBanken->setCurrentIndex(0);
    cbBanken->EditLabel()->setText(QStringLiteral("Banken (%1)").arg(cbBanken->count()));
}

// Works in two modes: with a selection a single number is sorted into one of the two fields,
// without one the whole text is taken apart. In the first mode the selection stays, unlike in
// ToBLZ() and ToKontonummer().
void TFormIBAN::Autoscan() {
    TVerkoIBAN& service = VerkoIBAN();
    if (edBankverbindung->hasSelectedText()) {
        // One number: a bank code when the file knows it, else the account number.
        const QString auswahl = edBankverbindung->selectedText().trimmed();
        bool istBLZ = false;
        // An error here just means that the number was not recognised as a bank code, so it ends
        // up in the account number field instead of reaching the user.
        try {
            istBLZ = service.Autoscan(auswahl, false);
        } catch (const EIBANError&) {
            istBLZ = false;
        }
        (istBLZ ? edBLZ : edKontonummer)->setText(auswahl);
        return;
    }
    // The whole text: the bank code found in the file and the one other number; recognition errors go on to the
    // program's error handling, the dialog stays open.
    if (service.Autoscan(edBankverbindung->text().trimmed(), true)) {
        edBLZ->setText(service.BLZ());
        edKontonummer->setText(service.Kontonummer());
        ZeigeBanken(service.BankenListe());
    }
}

void TFormIBAN::SearchBanken() {
    // A new search lists only its own banks.
    FBanken.clear();
    VerkoIBAN().FillBankenListe(FBanken, FNummern, edBLZ->text(), bsaBLZ);
    // Without a hit the combo box keeps the lines it showed before, while Banken() is already
    // empty.
    if (!FBanken.isEmpty())
        ZeigeBanken(FBanken);
}

// Feeds both fields into the service and fetches IBAN and BIC. Each failure past the first test
// ends with an empty FErzeugteIBAN, and the common tail then shows that state. The early return
// for an empty field leaves an earlier result and the button as they were.
void TFormIBAN::IBANGenerate() {
    if (edBLZ->text().isEmpty() || edKontonummer->text().isEmpty()) {
        User().Error(QString(), QStringLiteral("Bitte die Felder BLZ und Kontonummer füllen"));
        return;
    }
    // Stays empty unless the service delivers it, so the fallback without the bank file yields an
    // IBAN with an empty BIC field.
    QString bic;
    try {
        SetBLZ(edBLZ->text());
        SetKontonummer(edKontonummer->text());
        TVerkoIBAN& service = VerkoIBAN();
        FErzeugteIBAN = service.IBAN();
        bic = service.BIC();
    } catch (const EBLZFileNotFound&) {
        // The file only names the BIC; the IBAN needs nothing but the two numbers.
        try {
            FErzeugteIBAN = TVerkoIBAN::BankToIBAN(TVerkoIBAN::NurZiffern(edBLZ->text()),
                                                   TVerkoIBAN::NurZiffern(edKontonummer->text()));
        } catch (const EIBANError& e) {
            // An IBAN from an earlier click must not survive a failed attempt, or it could still
            // be accepted.
            FErzeugteIBAN.clear();
            User().Error(QString(), e.Message());
        }
    } catch (const EIBANError& e) {
        FErzeugteIBAN.clear();
        User().Error(QString(), e.Message());
    }
    edIBAN->setText(FErzeugteIBAN);
    // The result is also put into the check field, so it can be tested with one click.
    edMaskIBAN->setText(FErzeugteIBAN);
    edBIC->setText(bic);
    btOK->setEnabled(!FErzeugteIBAN.isEmpty());
}

void TFormIBAN::IBANCheck() {
    labIBANCheckResult->setText(CheckIBAN(edMaskIBAN->text()) ? QStringLiteral("Die IBAN-Nummer ist korrekt")
                                                              : QStringLiteral("Die IBAN-Nummer ist fehlerhaft"));
}
