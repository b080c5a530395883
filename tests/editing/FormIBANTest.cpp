// The bank-details dialog offscreen against a small bank-code file: its controls and texts, the copy of a marked
// part, the automatic recognition with and without a selection, the bank search, generating and checking, and
// that "Übernehmen" hands back only an IBAN generated in the dialog, never the shared service's earlier result.
#include "editing/FormIBAN.h"

#include "controls/LabeledControls.h"
#include "model/VerkoIBAN.h"
#include "support/BankCodeFile.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>

namespace verko::test {
namespace {

// The bank-code file of every case; the shared service is made anew from it for each case (setting the switch
// drops the service the previous case left).
QString IBANFixtureFile() {
    // Both statics live until the program ends, so the file is written once, on the first call,
    // and later calls return the same path. The folder comes first because the lambda builds the
    // path inside it.
    static QTemporaryDir folder;
    static const QString file = [] {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("blz.txt"));
        // Two records share the bank code 37040044 and one has 50010517, so a search by code finds
        // two banks or one. The second record has an empty BIC.
        WriteBankCodeFile(
            path, {
                      BankRecord("37040044", '1', "Beispielbank Köln", "50447", "Köln", "COBADEFFXXX", "1"),
                      BankRecord("37040044", '2', "Beispielbank Köln Süd", "50667", "Köln", "", "2"),
                      BankRecord("50010517", '1', "Musterbank Frankfurt", "60628", "Frankfurt", "INGDDEFF", "3"),
                  });
        return path;
    }();
    return file;
}

// Sets the switch before the dialog is made, and leaves the program's default behind.
struct TBankCodeSwitch {
    explicit TBankCodeSwitch(const QString& file) { TVerkoIBAN::SetBLZFileSwitch(file); }
    // The reset sits in the destructor so that it also runs when an ASSERT or an exception ends a
    // case early.
    ~TBankCodeSwitch() { TVerkoIBAN::SetBLZFileSwitch(QString()); }
};

// A new dialog is made and shown for each case, with the old bank details already filled in. In
// that text the account number starts at position 4 and is 9 characters long; the bank code starts
// at 18 and takes 10 with its two blanks.
class FormIBANTest : public ::testing::Test {
protected:
    FormIBANTest() : form(nullptr, &user) {
        form.SetBankverbindungAlt(QStringLiteral("Kto 532013000 BLZ 370 400 44"));
        form.show();
    }
    template <class T = QWidget> T* Child(const char* name) {
        // The lookup goes by object name and class together, so a control that kept its name but
        // changed its class is reported as well. EXPECT notes the failure under the name and does
        // not end the case.
        T* child = form.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    QString Text(const char* name) { return Child<QLineEdit>(name)->text(); }
    // click() runs the connected slots before it returns, which lets the cases catch an exception
    // from a handler around this call. On a disabled button it does nothing.
    void Click(const char* name) { Child<QPushButton>(name)->click(); }
    void Markiere(int start, int length) { Child<QLineEdit>("edBankverbindung")->setSelection(start, length); }

    // The order of these three members matters: the switch must be set and the scripted user must
    // exist before the dialog is built with a pointer to it. Destruction runs backwards, so the
    // dialog goes first.
    TBankCodeSwitch bankCodes{IBANFixtureFile()};
    ScriptedUserInteraction user;
    TFormIBAN form;
};

TEST_F(FormIBANTest, ControlsCaptionsAndHints) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("IBAN"));
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // An empty hint is compared too, so a button that gains a tooltip without an entry here fails
    // the case.
    const Case buttons[] = {
        {"btAutoscan", "Autoscan", "Versucht automatisch BLZ und Kontonummer zu erkennen"},
        {"btToBLZ", "BLZ", "Kopiert Markierung aus Bankverbindung in BLZ"},
        {"btToKontonummer", "Kontonr.", "Kopiert Markierung aus Bankverbindung in Kontonummer"},
        {"btSearchBanken", "Bank suchen", ""},
        {"btIBANGenerate", "IBAN generieren", "Generiert aus Werten in BLZ und Kontonummer die IBAN"},
        {"btIBANCheck", "IBAN prüfen", ""},
        {"btCancel", "Abbrechen", ""},
        {"btOK", "Übernehmen", ""},
    };
    for (const Case& c : buttons) {
        // The table holds char pointers with umlauts, so the texts are converted from UTF-8 before
        // they are compared.
        EXPECT_EQ(Child<QPushButton>(c.name)->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(Child<QPushButton>(c.name)->toolTip(), QString::fromUtf8(c.hint)) << c.name;
    }
    const Case edits[] = {
        {"edBankverbindung", "Bankverbindung (alt)", "Nummern markieren und mittels Buttons den Feldern zuordnen"},
        {"edBLZ", "BLZ", ""},
        {"edKontonummer", "Kontonummer", ""},
        {"edIBAN", "IBAN", ""},
        {"edBIC", "BIC", ""},
    };
    for (const Case& c : edits) {
        // The caption of a labelled control sits in a label of its own, reached through
        // EditLabel(), while the hint belongs to the control itself.
        EXPECT_EQ(Child<TLabeledElEdit>(c.name)->EditLabel()->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(Child<TLabeledElEdit>(c.name)->toolTip(), QString::fromUtf8(c.hint)) << c.name;
    }
    EXPECT_TRUE(Child<QLineEdit>("edIBAN")->isReadOnly());
    EXPECT_EQ(Child<TLabeledCombobox>("cbBanken")->EditLabel()->text(), QStringLiteral("Banken"));
    EXPECT_EQ(Child<TLabeledCombobox>("cbBanken")->toolTip(),
              QStringLiteral("ermittelt aus Liste der Banken (von der Deutschen Bundesbank  gepflegt)"));
    auto* maske = Child<QLineEdit>("edMaskIBAN");
    EXPECT_EQ(maske->text(), QStringLiteral("DE"));
    EXPECT_EQ(maske->placeholderText(), QStringLiteral("IBAN-Maske aktiv"));
    EXPECT_EQ(maske->toolTip(), QStringLiteral("Hier IBAN zur Prüfung eingeben"));
    EXPECT_EQ(Child<QLabel>("labIBANCheckResult")->text(), QStringLiteral("--"));
    EXPECT_EQ(Child<QStatusBar>("sbMain")->currentMessage(),
              QStringLiteral("BLZ-Datei: \"%1\"").arg(IBANFixtureFile()));
    // The fixture fills in the old bank details without marking a part of them, so both copy
    // buttons start disabled.
    EXPECT_FALSE(Child("btToBLZ")->isEnabled()) << "nothing marked";
    EXPECT_FALSE(Child("btToKontonummer")->isEnabled());
    EXPECT_FALSE(Child("btOK")->isEnabled()) << "no IBAN generated yet";

    // The mask takes two letters, two digits, four letters or digits, seven digits and up to sixteen more.
    maske->clear();
    // Traced: D and E fill the letters and 8 the first digit; x is dropped because a digit is due,
    // and 9 is taken. The hyphen is dropped because a letter or digit is due, and 1234 fills those
    // four places.
    QTest::keyClicks(maske, QStringLiteral("DE8x9-1234"));
    EXPECT_EQ(maske->text(), QStringLiteral("DE891234"));
    QTemporaryDir shots;
    // Grabbing makes the dialog paint itself completely without a screen. The picture goes to a
    // temporary folder and is removed with it at the end of the case.
    EXPECT_TRUE(form.grab().save(shots.filePath(QStringLiteral("iban.png"))));
}

// Eleven digits are one more than the limit. The refusal arrives as an error message to the user,
// not as an exception, and quotes the number as typed.
TEST_F(FormIBANTest, AnAccountNumberOfElevenDigitsIsRefused) {
    auto* blz = Child<QLineEdit>("edBLZ");
    auto* konto = Child<QLineEdit>("edKontonummer");
    blz->setFocus();
    QTest::keyClicks(blz, QStringLiteral("37040044"));
    konto->setFocus();
    QTest::keyClicks(konto, QStringLiteral("12345678901"));
    QTest::mouseClick(Child<QPushButton>("btIBANGenerate"), Qt::LeftButton);
    EXPECT_EQ(user.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Die Kontonummer \"12345678901\" hat mehr als 10 Stellen.")});
    // A refused generation must leave no result behind: the IBAN field stays empty, and so the
    // dialog cannot be accepted.
    EXPECT_EQ(Text("edIBAN"), QString());
    EXPECT_FALSE(Child("btOK")->isEnabled());
}

// Without the bank-code file the dialog opens all the same: it names the file it looked for, checks a typed IBAN
// and builds one from typed numbers; only the recognition in the file reports the file missing.
class FormIBANOhneDateiTest : public ::testing::Test {
protected:
    // A freshly made folder guarantees that the file named below does not exist. It has to be
    // declared before the switch, whose initializer asks it for the path.
    QTemporaryDir leer;
    TBankCodeSwitch bankCodes{leer.filePath(QStringLiteral("fehlt.txt"))};
    ScriptedUserInteraction user;
    TFormIBAN form{nullptr, &user};
};

TEST_F(FormIBANOhneDateiTest, CheckAndGenerateWorkTheRecognitionTellsTheFileIsMissing) {
    form.SetBankverbindungAlt(QStringLiteral("Kto 532013000 BLZ 37040044"));
    form.show();
    ASSERT_TRUE(form.isVisible());
    EXPECT_TRUE(form.findChild<QStatusBar*>("sbMain")->currentMessage().startsWith(QStringLiteral("BLZ-Datei: \"")));

    auto* maske = form.findChild<QLineEdit*>("edMaskIBAN");
    // The field starts out with "DE", so it is emptied first and the typed IBAN begins at its
    // first place.
    maske->clear();
    maske->setFocus();
    QTest::keyClicks(maske, QStringLiteral("DE89370400440532013000"));
    QTest::mouseClick(form.findChild<QPushButton*>("btIBANCheck"), Qt::LeftButton);
    // The verdict needs nothing from the bank-code file, since an IBAN carries its own check
    // digits.
    EXPECT_EQ(form.findChild<QLabel*>("labIBANCheckResult")->text(), QStringLiteral("Die IBAN-Nummer ist korrekt"));

    auto* blz = form.findChild<QLineEdit*>("edBLZ");
    blz->setFocus();
    QTest::keyClicks(blz, QStringLiteral("37040044"));
    auto* konto = form.findChild<QLineEdit*>("edKontonummer");
    konto->setFocus();
    QTest::keyClicks(konto, QStringLiteral("532013000"));
    QTest::mouseClick(form.findChild<QPushButton*>("btIBANGenerate"), Qt::LeftButton);
    // The parts are DE, the check digits 89, the bank code 37040044 and the account number padded
    // to ten digits, 0532013000. The check digits are 98 minus the remainder by 97 of the number
    // with 131400 appended, here 98 - 9 = 89.
    EXPECT_EQ(form.findChild<QLineEdit*>("edIBAN")->text(), QStringLiteral("DE89370400440532013000"));
    // Without the file there is no bank record that could supply a BIC, and the field stays empty
    // without an error.
    EXPECT_EQ(form.findChild<QLineEdit*>("edBIC")->text(), QString());
    // Up to this point the dialog has told the user nothing; if it did, the transcript shows what.
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();

    EXPECT_THROW(form.findChild<QPushButton*>("btAutoscan")->click(), EBLZFileNotFound);
    EXPECT_TRUE(form.isVisible());
    // The failed recognition must not discard the IBAN generated before it: OK still closes the
    // dialog and hands that IBAN back.
    QTest::mouseClick(form.findChild<QPushButton*>("btOK"), Qt::LeftButton);
    EXPECT_EQ(form.result(), int(mrOk));
    EXPECT_EQ(form.IBAN(), QStringLiteral("DE89370400440532013000"));
}

TEST_F(FormIBANTest, MarkedPartsGoToTheFieldsAsDigits) {
    Markiere(18, 10); // "370 400 44"
    EXPECT_TRUE(Child("btToBLZ")->isEnabled());
    Click("btToBLZ");
    // The copy keeps the digits alone, so the ten marked characters become the eight of the bank
    // code.
    EXPECT_EQ(Text("edBLZ"), QStringLiteral("37040044"));
    EXPECT_FALSE(Child<QLineEdit>("edBankverbindung")->hasSelectedText()) << "the selection is cancelled";
    // Cancelling the selection disables the copy buttons again, so the account number needs a
    // marking of its own.
    EXPECT_FALSE(Child("btToKontonummer")->isEnabled());
    Markiere(0, 13); // "Kto 532013000"
    Click("btToKontonummer");
    // The letters and the blank marked along with the number are left out.
    EXPECT_EQ(Text("edKontonummer"), QStringLiteral("532013000"));
}

TEST_F(FormIBANTest, AutoscanWithAndWithoutSelection) {
    // A marked known bank code fills only the bank code, a marked other number only the account number.
    Markiere(18, 10);
    Click("btAutoscan");
    // Unlike the copy button, the recognition puts the marked text into the field as it stands,
    // blanks included.
    EXPECT_EQ(Text("edBLZ"), QStringLiteral("370 400 44"));
    EXPECT_EQ(Text("edKontonummer"), QString());
    Markiere(4, 9);
    Click("btAutoscan");
    EXPECT_EQ(Text("edKontonummer"), QStringLiteral("532013000"));
    // The second run must leave alone the field that the first one filled.
    EXPECT_EQ(Text("edBLZ"), QStringLiteral("370 400 44"));

    // Without a selection the whole text: both fields and the bank's lines.
    Child<QLineEdit>("edBankverbindung")->deselect();
    Click("btAutoscan");
    // The scan of the whole text replaces the earlier entry and writes the bank code without its
    // blanks.
    EXPECT_EQ(Text("edBLZ"), QStringLiteral("37040044"));
    EXPECT_EQ(Text("edKontonummer"), QStringLiteral("532013000"));
    auto* banken = Child<TLabeledCombobox>("cbBanken");
    // Both records of 37040044 are listed, the first is chosen, and the caption above the list
    // shows the count.
    EXPECT_EQ(banken->count(), 2);
    EXPECT_EQ(banken->currentIndex(), 0);
    EXPECT_EQ(banken->EditLabel()->text(), QStringLiteral("Banken (2)"));

    // Two candidate account numbers: the service's error reaches the caller, the dialog stays open.
    form.SetBankverbindungAlt(QStringLiteral("Kto 532013000 oder 123456 BLZ 37040044"));
    // A try block is used instead of EXPECT_THROW because the message is compared too. ADD_FAILURE
    // covers the run in which nothing is thrown.
    try {
        Click("btAutoscan");
        ADD_FAILURE() << "no error";
    } catch (const EIBANError& e) {
        // Once 37040044 is known as the bank code, 532013000 and 123456 both remain as possible
        // account numbers, and the service refuses to choose between them.
        EXPECT_EQ(e.Message(), QStringLiteral("Keine eindeutige Erkennung einer Kontonummer möglich."));
    }
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormIBANTest, BankSearchListsOnlyItsOwnBanks) {
    auto* banken = Child<TLabeledCombobox>("cbBanken");
    Child<QLineEdit>("edBLZ")->setText(QStringLiteral("37040044"));
    Click("btSearchBanken");
    // The dialog's own list and the entries of the combo box must agree, because the caller reads
    // the first and the user sees the second.
    EXPECT_EQ(form.Banken().size(), 2);
    EXPECT_EQ(banken->count(), 2);
    EXPECT_EQ(banken->EditLabel()->text(), QStringLiteral("Banken (2)"));
    banken->setCurrentIndex(1);
    EXPECT_EQ(banken->toolTip(), banken->itemText(1)) << "the chosen bank is the hint";

    Child<QLineEdit>("edBLZ")->setText(QStringLiteral("50010517"));
    Click("btSearchBanken");
    EXPECT_EQ(form.Banken().size(), 1) << "the list is emptied before a search";
    EXPECT_EQ(banken->EditLabel()->text(), QStringLiteral("Banken (1)"));

    Child<QLineEdit>("edBLZ")->setText(QStringLiteral("99999999"));
    // No record has this code. The service's error passes through the click to the caller, and the
    // dialog stays open.
    EXPECT_THROW(Click("btSearchBanken"), EIBANError);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormIBANTest, GenerateCheckAndTakeOnlyTheIBANOfThisDialog) {
    // An earlier conversion left another person's bank code and account number in the shared service.
    VerkoIBAN().SetBLZ(QStringLiteral("50010517"));
    VerkoIBAN().SetKontonummer(QStringLiteral("123456"));
    // This secures the starting point: if the service held no IBAN here, the checks below would
    // pass without proving that the dialog ignores it.
    ASSERT_FALSE(VerkoIBAN().IBAN().isEmpty());
    EXPECT_FALSE(Child("btOK")->isEnabled());
    EXPECT_EQ(form.IBAN(), QString());

    Click("btIBANGenerate");
    // ASSERT is needed because the next lines read the first entry, which does not exist if no
    // message was given.
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].kind, TUserCallKind::Error);
    EXPECT_EQ(user.Calls()[0].text, QStringLiteral("Bitte die Felder BLZ und Kontonummer füllen"));
    EXPECT_FALSE(Child("btOK")->isEnabled());

    // The bank code is entered with blanks and the account number already padded to ten digits,
    // and the IBAN is the same as from the plain numbers.
    Child<QLineEdit>("edBLZ")->setText(QStringLiteral("370 400 44"));
    Child<QLineEdit>("edKontonummer")->setText(QStringLiteral("0532013000"));
    Click("btIBANGenerate");
    EXPECT_EQ(Text("edIBAN"), QStringLiteral("DE89370400440532013000"));
    // A generated IBAN is also put into the field for checking.
    EXPECT_EQ(Text("edMaskIBAN"), QStringLiteral("DE89370400440532013000"));
    // The bank code is handed back without its blanks, while the account number keeps its leading
    // zero.
    EXPECT_EQ(form.BLZ(), QStringLiteral("37040044"));
    EXPECT_EQ(form.Kontonummer(), QStringLiteral("0532013000"));
    EXPECT_TRUE(Child("btOK")->isEnabled());

    struct Case {
        const char* text;
        const char* result;
    };
    // The second case raises the last account digit by one. Six digits follow it when the
    // remainder is taken, so the number grows by 1000000, which leaves 27 by 97; the remainder
    // becomes 28 instead of 1. The third case shows that small country letters are refused
    // although the rest is right.
    const Case checks[] = {
        {"DE89370400440532013000", "Die IBAN-Nummer ist korrekt"},
        {"DE89370400440532013001", "Die IBAN-Nummer ist fehlerhaft"},
        {"de89370400440532013000", "Die IBAN-Nummer ist fehlerhaft"},
    };
    for (const Case& c : checks) {
        Child<QLineEdit>("edMaskIBAN")->setText(QLatin1String(c.text));
        Click("btIBANCheck");
        EXPECT_EQ(Child<QLabel>("labIBANCheckResult")->text(), QString::fromUtf8(c.result)) << c.text;
    }
    // The check changes neither the service nor the result; OK hands back the generated IBAN.
    VerkoIBAN().SetBLZ(QStringLiteral("50010517"));
    // The service was given another bank code just before, so the result can be right only if the
    // dialog kept its own IBAN.
    Click("btOK");
    EXPECT_EQ(form.result(), int(mrOk));
    EXPECT_EQ(form.IBAN(), QStringLiteral("DE89370400440532013000"));
    // This conversion is static and needs no dialog. It pads the nine-digit account number in the
    // same way.
    EXPECT_EQ(TFormIBAN::BankToIBAN(QStringLiteral("37040044"), QStringLiteral("532013000")),
              QStringLiteral("DE89370400440532013000"));
}

TEST_F(FormIBANTest, EscapeCancels) {
    // The key goes to the dialog window itself, not to one of its fields.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), int(mrCancel));
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace verko::test
