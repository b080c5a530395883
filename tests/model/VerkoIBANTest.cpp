/*
 * Exercises the service that looks up German bank codes in a text file, picks bank code and
 * account number out of free text, and computes or checks IBANs. A fresh temporary folder with a
 * four-record bank file is prepared for each fixture test, and a service built on that folder
 * reads it. Scans and setters leave their results in the service, from which IBAN and BIC are then
 * read. Some expected IBANs are literals, others come from a second calculation written here. The
 * file switch and the shared service outlive a single service object, so the test that changes
 * them resets them at its end.
 */
#include "model/VerkoIBAN.h"

#include "support/BankCodeFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using verko::test::BankRecord;
const auto WriteFile = verko::test::WriteBankCodeFile;

// Two offices of one bank (only the head office carries the BIC), two more banks; Windows-1252, CR LF.
const QStringList& FixtureLines() {
    // Built once and handed out by reference. The order matters, as tests pick records by index: 0
    // is the head office with the BIC, 2 the bank with the eight-character BIC, 3 the single line
    // of the alternative file.
    static const QStringList lines = {
        BankRecord("37040044", '1', "Beispielbank Köln", "50447", "Köln", "TESTDEFFXXX", "1"),
        BankRecord("37040044", '2', "Beispielbank Köln Filiale Süd", "50667", "Köln", "", "2"),
        BankRecord("50010517", '1', "Musterbank Frankfurt", "60628", "Frankfurt am Main", "MUSTDEFF", "3"),
        BankRecord("12030000", '1', "Dritte Testbank", "10117", "Berlin", "DRITDEBBXXX", "4"),
    };
    return lines;
}

class VerkoIBANTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that could not be created.
        ASSERT_TRUE(FFolder.isValid());
        WriteFile(FFolder.filePath(TVerkoIBAN::DefaultBLZFileName), FixtureLines());
    }
    QString Folder() const { return FFolder.path(); }

    // Removes the folder with its files when the fixture is destroyed, after the test body and its
    // local services are gone. Files added by one test are therefore not seen by another.
    QTemporaryDir FFolder;
};

TEST_F(VerkoIBANTest, LoadsTheDefaultFileFromTheProgramFolder) {
    // The first argument is the file named by a switch, empty here; the second lists the folders
    // to search.
    TVerkoIBAN service({}, {Folder()});
    EXPECT_EQ(service.BLZFile(), QDir(Folder()).filePath("BLZ_20150309.txt"));
    EXPECT_EQ(service.Lines(), FixtureLines()); // no empty line for the final CR LF, umlauts decoded
}

// A number counts as the bank code only if the file knows it; what remains is the account number.
// In "Kto. 532013000 BLZ 3704004" neither number is known, so two account candidates are left and
// the account error comes, not the one for a missing bank code. Without split all digits form one
// number: 53201300037040044 is no bank code.
TEST_F(VerkoIBANTest, AutoscanRecognisesBankCodeAndAccountNumber) {
    struct Case {
        const char* name;
        const char* text;
        bool split;
        const char* error; // nullptr: recognised
        const char* blz;
        const char* konto;
        // Number of records with the bank code. 37040044 yields 2, as head office and branch share
        // it.
        int banks;
    } cases[] = {
        {"account after Kto., bank code after BLZ", "Kto. 532013000 BLZ 37040044", true, nullptr, "37040044",
         "532013000", 2},
        {"bank code first, in groups", "BLZ 370 400 44, Konto-Nr. 532013000", true, nullptr, "37040044", "532013000",
         2},
        {"ten-digit account above 32 bits", "Konto 5407324931 bei BLZ 50010517", true, nullptr, "50010517",
         "5407324931", 1},
        {"bank code alone", "BLZ 12030000", true, nullptr, "12030000", "", 1},
        {"two bank codes", "BLZ 37040044 oder 50010517", true, "Keine eindeutige Erkennung der BLZ möglich.", "", "",
         0},
        {"two account candidates", "Kto 123 Kunde 456 BLZ 37040044", true,
         "Keine eindeutige Erkennung einer Kontonummer möglich.", "", "", 0},
        {"no bank code", "Kto. 532013000", true, "Keine BLZ erkannt.", "", "", 0},
        {"seven-digit bank code never matches", "Kto. 532013000 BLZ 3704004", true,
         "Keine eindeutige Erkennung einer Kontonummer möglich.", "", "", 0},
        {"without split: the digits as one bank code", "370 400 44", false, nullptr, "37040044", "", 2},
        {"without split: seven digits", "3704004", false, "Keine BLZ erkannt.", "", "", 0},
        {"without split: account and bank code run together", "Kto. 532013000 BLZ 37040044", false,
         "Keine BLZ erkannt.", "", "", 0},
    };
    // One service runs through all cases, so each scan must replace the results of the one before.
    // The case "bank code alone" relies on it: it expects an empty account number right after a
    // scan that found 5407324931.
    TVerkoIBAN service({}, {Folder()});
    for (const Case& c : cases) {
        if (c.error) {
            try {
                service.Autoscan(c.text, c.split);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const EIBANError& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.error)) << c.name;
            }
            continue;
        }
        EXPECT_TRUE(service.Autoscan(c.text, c.split)) << c.name;
        EXPECT_EQ(service.BLZ(), c.blz) << c.name;
        EXPECT_EQ(service.Kontonummer(), c.konto) << c.name;
        EXPECT_EQ(service.BankenListe().size(), c.banks) << c.name;
        // A record begins with its eight-digit bank code, so the start of the line tells whether
        // the right bank was listed.
        for (const QString& line : service.BankenListe())
            EXPECT_TRUE(line.startsWith(c.blz)) << c.name;
    }
}

// The check digits of a German IBAN computed apart from the program: the digit string in chunks of up to nine
// digits, each folded into the remainder by whole-number arithmetic.
QString IndependentGermanIBAN(const QString& blz, const QString& konto) {
    // The check digits are computed over bank code, account number padded to ten digits, the
    // country letters as numbers (D = 13, E = 14) and 00 in place of the check digits. For
    // 37040044 and 532013000 this gives 370400440532013000131400.
    const QString digits = blz + konto.rightJustified(10, QLatin1Char('0')) + QStringLiteral("131400");
    qint64 rest = 0;
    // Nine digits at a time keep the numbers small: the remainder is at most 96, so 96 * 10^9 plus
    // a nine-digit chunk fits easily into 64 bits.
    for (qsizetype at = 0; at < digits.size(); at += 9) {
        const QString chunk = digits.mid(at, 9);
        // The power of ten must follow the real chunk length, since the last chunk has only six
        // digits for a normal account number.
        qint64 scale = 1;
        for (qsizetype i = 0; i < chunk.size(); ++i)
            scale *= 10;
        // Traced for 37040044 and 532013000: 370400440 leaves 23, then 23532013000 leaves 16, then
        // 16131400 leaves 9. The check digits are 98 - 9 = 89.
        rest = (rest * scale + chunk.toLongLong()) % 97;
    }
    // Check digits below 10 need their leading zero. rightJustified pads but does not shorten, so
    // an account number of eleven digits would give 23 characters.
    return QStringLiteral("DE%1").arg(98 - rest, 2, 10, QLatin1Char('0')) + blz + konto.rightJustified(10, u'0');
}

TEST_F(VerkoIBANTest, BankTextsBecomeIBANsOfTheRightLengthOrAreRefused) {
    struct Case {
        const char* name;
        const char* text;
        // Inputs for the independent calculation, not a finished IBAN. They are null where a
        // refusal is expected and must not be used then.
        const char *blz, *konto; // the IBAN expected from these, or
        const char* error;       // the refusal
    } cases[] = {
        {"ten-digit account", "Kto 5407324931 BLZ 50010517", "50010517", "5407324931", nullptr},
        {"short account, padded", "BLZ 37040044 Kto. 12345", "37040044", "12345", nullptr},
        {"eleven-digit account", "Kto 12345678901 BLZ 37040044", nullptr, nullptr,
         "Die Kontonummer \"12345678901\" hat mehr als 10 Stellen."},
        {"bank code not in the file", "Kto 532013000 BLZ 99999999", nullptr, nullptr,
         "Keine eindeutige Erkennung einer Kontonummer möglich."},
        {"bank code alone, not in the file", "BLZ 99999999", nullptr, nullptr, "Keine BLZ erkannt."},
    };
    TVerkoIBAN service({}, {Folder()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block covers both the scan and the reading of the IBAN, so a refusal may come from
        // either call; the message tells the cases apart.
        try {
            service.Autoscan(QString::fromUtf8(c.text), true);
            const QString iban = service.IBAN();
            // Leaves the test if an expected refusal did not come, before the null bank code and
            // account number are used below.
            ASSERT_FALSE(c.error) << "no error, but " << iban.toStdString();
            const QString expected = IndependentGermanIBAN(QLatin1String(c.blz), QLatin1String(c.konto));
            EXPECT_EQ(iban, expected);
            // Two country letters, two check digits, eight digits of bank code and ten of account
            // number.
            EXPECT_EQ(iban.size(), 22);
            EXPECT_TRUE(TVerkoIBAN::CheckIBAN(iban, false));
        } catch (const EIBANError& e) {
            ASSERT_TRUE(c.error) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.error));
        }
    }
    // A valid IBAN passes the check; the same check digits over eleven account digits (23 characters) do not.
    EXPECT_TRUE(TVerkoIBAN::CheckIBAN(IndependentGermanIBAN("37040044", "0532013000"), false));
    EXPECT_EQ(IndependentGermanIBAN("37040044", "0532013000"), "DE89370400440532013000");
    EXPECT_FALSE(TVerkoIBAN::CheckIBAN(QStringLiteral("DE803704004412345678901"), false));
    EXPECT_THROW(TVerkoIBAN::BankToIBAN("37040044", "12345678901"), EIBANError);
    EXPECT_THROW(TVerkoIBAN::BankToIBAN("3704004", "532013000"), EIBANError);
}

TEST_F(VerkoIBANTest, AutoscanResultsFeedIbanAndBic) {
    TVerkoIBAN service({}, {Folder()});
    ASSERT_TRUE(service.Autoscan("Kto. 532013000 BLZ 37040044", true));
    // The list keeps the numbers in the order of the text, whichever of them turned out to be the
    // bank code.
    EXPECT_EQ(service.NummernListe(), QStringList({"532013000", "37040044"}));
    EXPECT_EQ(service.IBAN(), "DE89370400440532013000");
    EXPECT_EQ(service.BIC(), "TESTDEFFXXX"); // from the first line: the head office

    // No words label the numbers here: 50010517 is taken as the bank code because the file has it,
    // wherever it stands in the text.
    ASSERT_TRUE(service.Autoscan("5407324931 / 50010517", true));
    EXPECT_EQ(service.IBAN(), "DE44500105175407324931");
    EXPECT_EQ(service.BIC(), "MUSTDEFF   "); // as stored

    // An empty text clears the last result.
    EXPECT_FALSE(service.Autoscan("", true));
    EXPECT_EQ(service.BLZ(), QString());
    EXPECT_EQ(service.IBAN(), QString());
    EXPECT_EQ(service.BIC(), QString());
}

TEST_F(VerkoIBANTest, IbanIsComputedUntilOneIsSet) {
    TVerkoIBAN service({}, {Folder()});
    service.SetBLZ("370 400 44");
    // The setters drop whatever is no digit and join the rest, so the hyphens do not split this
    // into three numbers.
    service.SetKontonummer("Nr. 532-013-000");
    EXPECT_EQ(service.BLZ(), "37040044");
    EXPECT_EQ(service.Kontonummer(), "532013000");
    EXPECT_EQ(service.IBAN(), "DE89370400440532013000");

    // A valid IBAN set by hand wins over bank code and account number until one of them changes.
    service.SetIBAN("GB82WEST12345698765432");
    EXPECT_EQ(service.IBAN(), "GB82WEST12345698765432");
    service.SetKontonummer("5407324931");
    service.SetBLZ("50010517");
    EXPECT_EQ(service.IBAN(), "DE44500105175407324931");

    // SetIBAN takes the text as it stands and does not remove blanks, although the same IBAN
    // without them would be valid.
    try {
        service.SetIBAN("DE89 3704 0044 0532 0130 00");
        ADD_FAILURE() << "an IBAN with blanks was taken";
    } catch (const EIBANError& e) {
        EXPECT_EQ(e.Message(), "IBAN DE89 3704 0044 0532 0130 00 ungültig");
    }
    // The refused text changed nothing: the IBAN is still the one computed from the bank code and
    // account number set before.
    EXPECT_EQ(service.IBAN(), "DE44500105175407324931");

    // Clearing it lets the next read compute again.
    service.SetIBAN("");
    service.SetBLZ("37040044");
    service.SetKontonummer("532013000");
    EXPECT_EQ(service.IBAN(), "DE89370400440532013000");

    // The account number 6 is padded to 0000000006. The remainder is 95, so the check digits are
    // 98 - 95 = 3, written as 03.
    EXPECT_EQ(TVerkoIBAN::BankToIBAN("37040044", "6"), "DE03370400440000000006");
    EXPECT_EQ(service.BLZ(), "37040044"); // BankToIBAN leaves the state alone
}

TEST_F(VerkoIBANTest, CheckIbanWithAndWithoutSplit) {
    // With split, blanks within a group are ignored and an IBAN is found between comma-separated
    // parts; without it the whole text must be the IBAN. DE88 fails because the right check digits
    // for this account are 89. An invalid text yields false, not an exception.
    struct Case {
        const char* name;
        const char* text;
        bool split;
        bool valid;
    } cases[] = {
        {"plain IBAN", "DE89370400440532013000", false, true},
        {"grouped IBAN without split", "DE89 3704 0044 0532 0130 00", false, false},
        {"grouped IBAN with split", "DE89 3704 0044 0532 0130 00", true, true},
        {"IBAN among other parts", "Sparbuch, DE44 5001 0517 5407 3249 31, alt", true, true},
        {"only bank code and account", "Kto. 532013000, BLZ 37040044", true, false},
        {"wrong check digits", "DE88 3704 0044 0532 0130 00", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVerkoIBAN::CheckIBAN(c.text, c.split), c.valid) << c.name;
}

TEST_F(VerkoIBANTest, FillBankenListeByBicKeepsWhatTheListHeld) {
    TVerkoIBAN service({}, {Folder()});
    QStringList banks = {"schon da"};
    // The return value is the size of the whole list: one entry held before plus one found. The
    // branch is not found, as its record carries no BIC.
    EXPECT_EQ(service.FillBankenListe(banks, {}, "TESTDEFFXXX", bsaBIC), 2);
    EXPECT_EQ(banks.at(0), "schon da");
    EXPECT_EQ(banks.at(1), FixtureLines().at(0));
    // Searching by BIC also sets the service's bank code to that of the bank found.
    EXPECT_EQ(service.BLZ(), "37040044");

    EXPECT_EQ(service.FillBankenListe(banks, {}, "MUSTDEFF", bsaBIC), 3); // padding does not count
    EXPECT_EQ(service.FillBankenListe(banks, {}, "MUSTDEFF", bsaBIC), 3); // each line once
    QStringList none;
    // The comparison covers the whole BIC: TESTDEFF is only the beginning of the stored
    // TESTDEFFXXX and finds nothing, which is an error and not an empty result.
    EXPECT_THROW(service.FillBankenListe(none, {}, "TESTDEFF", bsaBIC), EIBANError);
}

TEST_F(VerkoIBANTest, ConvertStrToNumbersKeepsDigitRuns) {
    // Numbers are kept as text, since 9999999999 exceeds 32 bits and 0012345 would lose its zeros
    // as an integer.
    struct Case {
        const char* name;
        const char* text;
        QStringList numbers;
    } cases[] = {
        {"runs end at other characters", "Kto.123/BLZ 456", {"123", "456"}},
        {"blanks do not end a run", "370 400 44", {"37040044"}},
        {"separator ends a run", "123,456", {"123", "456"}},
        {"run beyond 32 bits", "9999999999-1", {"9999999999", "1"}},
        {"leading zeros stay", "Kto 0012345", {"0012345"}},
        {"no digits", "Bankverbindung folgt", {}},
    };
    TVerkoIBAN service({}, {Folder()});
    for (const Case& c : cases) {
        // The entry put in beforehand shows that the method appends. It counts in the returned
        // size, hence the + 1, and mid(1) skips it for the comparison.
        QStringList list = {"vorher"};
        EXPECT_EQ(service.ConvertStrToNumbers(c.text, ',', &list), c.numbers.size() + 1) << c.name;
        EXPECT_EQ(list.mid(1), c.numbers) << c.name;
    }
}

TEST_F(VerkoIBANTest, BlzSwitchNamesAnotherFile) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QStringList other = {FixtureLines().at(3)};
    WriteFile(QDir(Folder()).filePath("andere.txt"), other);
    WriteFile(elsewhere.filePath("voll.txt"), {FixtureLines().at(2)});

    // The working folder belongs to the whole process, so it is put back at the end, before the
    // temporary folder it points to is removed.
    const QString savedCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    struct Case {
        const char* name;
        QString switchFile;
        QString expected;
    } cases[] = {
        {"bare name in the program folder", "andere.txt", QDir(Folder()).filePath("andere.txt")},
        {"full path", elsewhere.filePath("voll.txt"), elsewhere.filePath("voll.txt")},
        {"relative to the working folder", "voll.txt", elsewhere.filePath("voll.txt")},
        {"missing file keeps the default", "fehlt.txt", QDir(Folder()).filePath("BLZ_20150309.txt")},
    };
    for (const Case& c : cases) {
        // The first folder, "leer", does not exist, so the search has to move on to the next one
        // in the list.
        TVerkoIBAN service(c.switchFile, {QDir(elsewhere.path()).filePath("leer"), Folder()});
        // Canonical paths make a relative result comparable with a full one. They are resolved
        // against the working folder, which must still be the one set above.
        EXPECT_EQ(QFileInfo(service.BLZFile()).canonicalFilePath(), QFileInfo(c.expected).canonicalFilePath())
            << c.name;
    }
    TVerkoIBAN service("andere.txt", {Folder()});
    EXPECT_EQ(service.Lines(), other);
    QDir::setCurrent(savedCwd);
}

// Needs no bank file, as only the argument list is examined. The whole argument must equal the
// switch regardless of letter case, and the argument after it is the file; a switch in last place
// has none and gives an empty string.
TEST(VerkoIBANSwitch, TheFirstBlzSwitchNamesTheFollowingArgument) {
    struct Case {
        const char* name;
        QStringList arguments;
        QString expected;
    } cases[] = {
        {"switch and file", {"/blz", "bank.txt"}, "bank.txt"},
        {"any letter case, among other switches", {"/debug", "/BLZ", "/tmp/b.txt", "/mouseon"}, "/tmp/b.txt"},
        {"the first of two", {"/Blz", "eins.txt", "/blz", "zwei.txt"}, "eins.txt"},
        {"a file name with blanks", {"/blz", "/home/schule/Bank Daten.txt"}, "/home/schule/Bank Daten.txt"},
        {"the switch alone", {"/blz"}, ""},
        {"the switch last", {"/debug", "/blz"}, ""},
        {"no switch", {"/debug", "bank.txt"}, ""},
        {"no arguments", {}, ""},
        {"a switch with the file attached is no switch", {"/blz=bank.txt", "x"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVerkoIBAN::BLZFileSwitchFromArguments(c.arguments), c.expected) << c.name;
}

TEST_F(VerkoIBANTest, MissingFileIsReportedAndTheSharedServiceTriesAgain) {
    QTemporaryDir empty;
    try {
        // The file is read during construction, so a missing one shows up here and not at the
        // first scan.
        TVerkoIBAN service({}, {empty.path()});
        ADD_FAILURE() << "no error for a missing file";
    } catch (const EBLZFileNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Datei mit den Bankleitzahlen nicht gefunden: \"%1\"")
                                   .arg(QDir(empty.path()).filePath("BLZ_20150309.txt")));
    }

    // The test program's folder holds no bank file.
    TVerkoIBAN::SetBLZFileSwitch(QDir(empty.path()).filePath("fehlt.txt"));
    EXPECT_THROW(VerkoIBAN(), EBLZFileNotFound);
    // The failed attempt must not stick: once the switch names an existing file, the next call
    // builds the service, and later calls return that same object.
    TVerkoIBAN::SetBLZFileSwitch(QDir(Folder()).filePath("BLZ_20150309.txt"));
    TVerkoIBAN& shared = VerkoIBAN();
    EXPECT_EQ(shared.Lines().size(), 4);
    EXPECT_EQ(&VerkoIBAN(), &shared);
    EXPECT_EQ(TVerkoIBAN::SharedBLZFile(), QDir(Folder()).filePath("BLZ_20150309.txt"));

    // A new switch drops the service held so far; nothing of this case outlives it.
    TVerkoIBAN::SetBLZFileSwitch(QString());
    // Asked without a service, the path is the default name in the first program folder. value(0)
    // gives an empty string instead of failing if there is no folder.
    EXPECT_EQ(TVerkoIBAN::SharedBLZFile(),
              QDir(TVerkoIBAN::ProgramDataFolders().value(0)).filePath("BLZ_20150309.txt"));
    // Would not throw if the service loaded earlier were still in use.
    EXPECT_THROW(VerkoIBAN(), EBLZFileNotFound);
}

} // namespace
