/*
 * Computes IBAN check digits from a country, bank code and account number, and checks finished
 * IBANs. Two tables feed it: Countries holds the layouts and edit masks for building, Lengths the
 * total lengths used when checking. SetCountry has to run before IBAN(), because it loads the
 * metrics that give the account number its width. Building and checking share Mod97, so both
 * accept the same characters. A failed build returns an empty string and leaves its reason in
 * FErrorCode.
 */
#include "model/IBAN.h"

#include <array>

namespace {

// The bank code's start is not stored, since MetricsFor sets it to 5, right after country and
// check digits. For DE the parts add up as 4 + 8 + 10 = 22.
struct TCountryRow {
    const char* country;
    qint16 lenIBAN;
    qint16 lenBLZ;
    qint16 lenKTO;
    qint16 startChk;
    qint16 lenChk;
    const char* mask;
};

// Masks shared by countries of equal IBAN length: AT and LU have 20 characters, CH and LI 21, DK
// and NL 18.
constexpr const char* MaskAT = ">ll99 aaaa aaaa aaaa aaaa;0;_";
constexpr const char* MaskCH = ">ll99 aaaa aaaa aaaa aaaa a;0;_";
constexpr const char* MaskDK = ">ll99 aaaa aaaa aaaa aa;0;_";

// BE, FR and PL as the original table has them: their parts do not add up to the IBAN length (the branch code
// and national check digits are not part of the build), so only German IBANs are built by the callers.
constexpr std::array<TCountryRow, 11> Countries{{
    {"AT", 20, 5, 11, 0, 0, MaskAT},
    {"BE", 16, 3, 7, 15, 2, ">ll99 aaaa aaaa aaaa;0;_"},
    {"CH", 21, 5, 12, 0, 0, MaskCH},
    {"CZ", 24, 4, 16, 0, 0, ">ll99 aaaa aaaa aaaa aaaa aaaa;0;_"},
    {"DE", 22, 8, 10, 0, 0, ">ll99 9999 9999 9999 9999 99;0;_"},
    {"DK", 18, 4, 10, 18, 1, MaskDK},
    {"FR", 27, 5, 11, 26, 2, ">ll99 aaaa aaaa aaaa aaaa aaaa aaa;0;_"},
    {"LI", 21, 5, 12, 0, 0, MaskCH},
    {"LU", 20, 3, 13, 0, 0, MaskAT},
    {"NL", 18, 4, 10, 0, 0, MaskDK},
    {"PL", 28, 3, 16, 11, 1, ">ll99 aaaa aaaa aaaa aaaa aaaa aa;0;_"},
}};

// The IBAN lengths of the SEPA countries (ISO 13616 registry): an IBAN of one of them has exactly this length.
// Countries outside this list keep the general bounds of 5 to 34 characters.
struct TIBANLength {
    const char* country;
    int length;
};
constexpr TIBANLength Lengths[] = {
    {"AD", 24}, {"AT", 20}, {"BE", 16}, {"BG", 22}, {"CH", 21}, {"CY", 28}, {"CZ", 24}, {"DE", 22},
    {"DK", 18}, {"EE", 20}, {"ES", 24}, {"FI", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GI", 23},
    {"GL", 18}, {"GR", 27}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IS", 26}, {"IT", 27}, {"LI", 21},
    {"LT", 20}, {"LU", 20}, {"LV", 21}, {"MC", 27}, {"MT", 31}, {"NL", 18}, {"NO", 15}, {"PL", 28},
    {"PT", 25}, {"RO", 24}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"VA", 22},
};

// The digit value of a character: 0..9 for digits, 10..35 for A..Z, -1 for anything else.
int CharValue(QChar c) {
    // The plain range test admits ASCII digits only; QChar::isDigit would also accept digits of
    // other scripts.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return c.unicode() - 'A' + 10;
    // Lower-case letters and blanks end up here too, so callers must pass compact, upper-case
    // text.
    return -1;
}

} // namespace

// Translates character by character: ">ll99 aaaa aaaa aaaa aa;0;_" becomes ">aa00 nnnn nnnn nnnn
// nn;_". An empty mask, as an unknown country has, stays empty.
QString TIBANMetrics::InputMask() const {
    const int sep = nMask.indexOf(QLatin1Char(';'));
    const QString body = sep < 0 ? nMask : nMask.left(sep);
    QString result;
    for (QChar c : body) {
        switch (c.unicode()) {
        case 'l': // optional letter
            result += QLatin1Char('a');
            break;
        case '9': // optional digit
            result += QLatin1Char('0');
            break;
        case 'a': // optional letter or digit
            result += QLatin1Char('n');
            break;
        case '>':
        case ' ':
            result += c;
            break;
        default:
            // The backslash makes QLineEdit take the character literally instead of as a mask
            // code.
            result += QLatin1Char('\\');
            result += c;
            break;
        }
    }
    // Only the blank character after the last semicolon is carried over; QLineEdit's notation has
    // no counterpart to the middle field.
    const int blank = nMask.lastIndexOf(QLatin1Char(';'));
    if (blank >= 0 && blank + 1 < nMask.size())
        result += QLatin1Char(';') + nMask.mid(blank + 1, 1);
    return result;
}

TIBANMetrics TIBAN::MetricsFor(const QString& country) {
    TIBANMetrics m;
    for (const TCountryRow& row : Countries) {
        if (country == QLatin1String(row.country)) {
            m.nLenIBAN = row.lenIBAN;
            m.nStartBLZ = 5;
            m.nLenBLZ = row.lenBLZ;
            // For DE this is 5 + 8 = 13, so the ten account digits fill positions 13 to 22.
            m.nStartKTO = static_cast<qint16>(5 + row.lenBLZ);
            m.nLenKTO = row.lenKTO;
            m.nStartChk = row.startChk;
            m.nLenChk = row.lenChk;
            m.nMask = QLatin1String(row.mask);
            return m;
        }
    }
    m.nErrorCode = ErrUnknownCountry;
    return m;
}

int TIBAN::Mod97(const QString& text) {
    int m = 0;
    for (QChar c : text) {
        const int v = CharValue(c);
        if (v < 0)
            return -1;
        // Reducing at every step keeps the value small (at most 96 * 100 + 35 before the modulo),
        // so text of any length cannot overflow. A letter shifts by two decimal places: "DE" gives
        // 13, then 1314 % 97 = 53.
        m = (v >= 10 ? m * 100 + v : m * 10 + v) % 97;
    }
    return m;
}

int TIBAN::CountryLength(const QString& country) {
    for (const TIBANLength& row : Lengths) {
        if (country == QLatin1String(row.country))
            return row.length;
    }
    return 0;
}

bool TIBAN::checkIban(const QString& iban) {
    if (iban.size() < 5 || iban.size() > 34)
        return false;
    const int length = CountryLength(iban.left(2));
    if (length != 0 && iban.size() != length)
        return false;
    // Country and check digits move to the end before the division. An invalid character makes
    // Mod97 return -1, which fails the comparison as well.
    return Mod97(iban.mid(4) + iban.left(4)) == 1;
}

void TIBAN::SetCountry(const QString& value) {
    // Cutting comes before trimming, so " DE" shrinks to "D" and counts as too short.
    FCountry = value.left(2).toUpper().trimmed();
    if (FCountry.size() < 2) {
        // Clearing the metrics keeps the layout of a previously set country from lingering.
        FMetrics = TIBANMetrics();
        FErrorCode = ErrCountryTooShort;
        return;
    }
    FMetrics = MetricsFor(FCountry);
    FErrorCode = FMetrics.nErrorCode;
}

QString TIBAN::IBAN() {
    if (FCountry.size() < 2) {
        FErrorCode = ErrCountryTooShort;
        return {};
    }
    if (FMetrics.nErrorCode != 0) {
        // Taken from the metrics again, because FErrorCode may hold the outcome of an earlier
        // build.
        FErrorCode = FMetrics.nErrorCode;
        return {};
    }
    // Padding never truncates: for DE "1234567" becomes "0001234567", while an account number that
    // is too long stays whole and lengthens the result.
    const QString account = FBankAccount.rightJustified(FMetrics.nLenKTO, QLatin1Char('0'));
    // "00" holds the place of the check digits that are still to be computed.
    const int m = Mod97(FBankCode + account + FCountry + QStringLiteral("00"));
    if (m < 0) {
        FErrorCode = ErrInvalidCharacter;
        return {};
    }
    FErrorCode = 0;
    // The remainder is 0 to 96, so the check digits run from 98 down to 2 and need the zero
    // padding: a remainder of 93 gives "05".
    return FCountry + QStringLiteral("%1").arg(98 - m, 2, 10, QLatin1Char('0')) + FBankCode + account;
}
