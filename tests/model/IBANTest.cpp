/*
 * Pins down how TIBAN builds an IBAN from country, bank code and account number, how it reports
 * failure by code instead of by exception, what its check accepts, and which positions and masks
 * it knows per country. An object is filled through its setters and IBAN() then builds the text;
 * ErrorCode() tells how the latest of these steps went. checkIban() and MetricsFor() are static
 * and need no object. Building and checking are separate steps, so a text can be built without an
 * error and still be refused by the check.
 */
#include "model/IBAN.h"

#include <gtest/gtest.h>

namespace {

// By the standard, the check digits are 98 minus the remainder modulo 97 of bank code, account,
// country letters as numbers (D = 13, E = 14) and 00. For account 6 that is
// 370400440000000006131400 with remainder 95, which gives 3, written as 03.
TEST(IBAN, BuildsCheckDigitsAndPadsTheAccountToTheCountrysLength) {
    struct Case {
        const char* name;
        const char* country;
        const char* blz;
        const char* konto;
        const char* iban;
        bool valid; // of its country's length
    } cases[] = {
        {"German standard example", "DE", "37040044", "532013000", "DE89370400440532013000", true},
        {"ten-digit account above 32 bits", "DE", "50010517", "5407324931", "DE44500105175407324931", true},
        {"check digits below 10 keep their zero", "DE", "37040044", "6", "DE03370400440000000006", true},
        {"lower-case country with extra characters", "deu", "37040044", "532013000", "DE89370400440532013000", true},
        {"Austria pads to eleven digits", "AT", "19043", "234573201", "AT611904300234573201", true},
        // The builder keeps what it is given; the check refuses the result, which is not 22 characters long.
        {"longer account stays unchanged", "DE", "3704", "005320130001", "DE723704005320130001", false},
    };
    for (const Case& c : cases) {
        TIBAN iban;
        iban.SetCountry(c.country);
        iban.SetBLZ(c.blz);
        iban.SetKonto(c.konto);
        EXPECT_EQ(iban.IBAN(), c.iban) << c.name;
        // Length is no build error: in the last case 4 + 4 + 12 characters make 20, and the code
        // is still 0.
        EXPECT_EQ(iban.ErrorCode(), 0) << c.name;
        EXPECT_EQ(TIBAN::checkIban(c.iban), c.valid) << c.name;
    }
}

TEST(IBAN, ErrorCodesInsteadOfExceptions) {
    struct Case {
        const char* name;
        const char* country;
        const char* konto;
        int countryError; // after setting the country
        int buildError;   // after reading IBAN
    } cases[] = {
        {"empty country", "", "1", TIBAN::ErrCountryTooShort, TIBAN::ErrCountryTooShort},
        {"one letter", "D", "1", TIBAN::ErrCountryTooShort, TIBAN::ErrCountryTooShort},
        {"blank makes it one letter", "D ", "1", TIBAN::ErrCountryTooShort, TIBAN::ErrCountryTooShort},
        {"country not in the table", "XX", "1", TIBAN::ErrUnknownCountry, TIBAN::ErrUnknownCountry},
        {"lower-case letter in the account", "DE", "12a", 0, TIBAN::ErrInvalidCharacter},
        {"blank in the account", "DE", "12 3", 0, TIBAN::ErrInvalidCharacter},
    };
    for (const Case& c : cases) {
        TIBAN iban;
        iban.SetBLZ("37040044");
        iban.SetKonto(c.konto);
        // The country is set last, so the code read next is that of SetCountry() and not of
        // another setter.
        iban.SetCountry(c.country);
        EXPECT_EQ(iban.ErrorCode(), c.countryError) << c.name;
        // Reading IBAN() triggers the build, so this line has to come before the second look at
        // the code. A bad account character shows up only here.
        EXPECT_EQ(iban.IBAN(), QString()) << c.name;
        EXPECT_EQ(iban.ErrorCode(), c.buildError) << c.name;
    }

    // A later successful operation clears the code.
    TIBAN iban;
    iban.SetCountry("XX");
    iban.SetCountry("DE");
    EXPECT_EQ(iban.ErrorCode(), 0);
}

// GB passes here although MetricsFor() does not know it, so the check does not depend on that
// table. The digit string ending in 54 becomes 540000 once its first four zeros move to the end,
// and 540000 = 97 * 5567 + 1.
TEST(IBAN, CheckFollowsIso13616) {
    struct Case {
        const char* name;
        const char* text;
        bool valid;
    } cases[] = {
        {"German IBAN in capitals", "DE89370400440532013000", true},
        {"letters inside the account (GB)", "GB82WEST12345698765432", true},
        {"letter inside the account (FR)", "FR1420041010050500013M02606", true},
        {"one wrong digit", "DE89370400440532013001", false},
        {"swapped digits", "DE98370400440532013000", false},
        {"with blanks", "DE89 3704 0044 0532 0130 00", false},
        {"lower case", "de89370400440532013000", false},
        {"lower-case letters inside", "GB82west12345698765432", false},
        {"other character", "DE89-370400440532013000", false},
        {"empty", "", false},
        // Valid check digits, but not the country's length: eleven account digits make 23 characters.
        {"German IBAN of 23 characters", "DE803704004412345678901", false},
        {"German IBAN of 21 characters", "DE8937040044053201300", false},
        {"Norway's 15 characters", "NO9386011117947", true},
        // Digit strings whose rearranged number is 1 modulo 97: only the length decides.
        {"4 characters", "0001", false},
        {"5 characters", "00010", true},
        {"34 characters", "0000000000000000000000000000000054", true},
        {"35 characters", "00000000000000000000000000000000054", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TIBAN::checkIban(c.text), c.valid) << c.name;
}

TEST(IBAN, CountryMetrics) {
    // Positions count from 1: the bank code starts at 5 behind country and check digits, the
    // account at 5 + 8 = 13, and its ten digits end at 22.
    const TIBANMetrics de = TIBAN::MetricsFor("DE");
    EXPECT_EQ(de.nLenIBAN, 22);
    EXPECT_EQ(de.nStartBLZ, 5);
    EXPECT_EQ(de.nLenBLZ, 8);
    EXPECT_EQ(de.nStartKTO, 13);
    EXPECT_EQ(de.nLenKTO, 10);
    EXPECT_EQ(de.nStartChk, 0);
    EXPECT_EQ(de.nMask, ">ll99 9999 9999 9999 9999 99;0;_");
    EXPECT_EQ(de.nErrorCode, 0);
    // This is the mask in Qt's notation: l becomes a and 9 becomes 0, which let a place stay
    // empty, and only the blank character follows the semicolon.
    EXPECT_EQ(de.InputMask(), ">aa00 0000 0000 0000 0000 00;_");

    const TIBANMetrics pl = TIBAN::MetricsFor("PL");
    EXPECT_EQ(pl.nStartKTO, 8);
    EXPECT_EQ(pl.nStartChk, 11);
    EXPECT_EQ(pl.nLenChk, 1);
    EXPECT_EQ(TIBAN::MetricsFor("LI").nMask, TIBAN::MetricsFor("CH").nMask);
    EXPECT_EQ(TIBAN::MetricsFor("NL").InputMask(), ">aa00 nnnn nnnn nnnn nn;_");

    // An unknown country yields zero lengths and an empty mask, so a caller has to look at
    // nErrorCode first.
    const TIBANMetrics unknown = TIBAN::MetricsFor("GB");
    EXPECT_EQ(unknown.nErrorCode, TIBAN::ErrUnknownCountry);
    EXPECT_EQ(unknown.nLenIBAN, 0);
    EXPECT_EQ(unknown.nMask, QString());
}

} // namespace
