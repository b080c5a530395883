/*
 * Holds the text encryption to fixed results, from the bare cipher outwards. Blowfish is checked
 * first, straight through libgcrypt; EncryptString and DecryptString are then compared with known
 * ciphertexts and with the rules of the stored form: two layers of Base64, Windows-1252 for
 * QString texts, an empty result for damaged input. Calls without a passphrase argument use one
 * process-wide setting that the tests share, so the test that changes it has to put the default
 * back.
 */
#include "base/TextEncryption.h"
#include "base/CodePage.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Encrypts a single block, which must hold at least 8 bytes because the length passed on is fixed.
// A failure in the library gives an empty array; that equals none of the expected texts and so
// turns up as a failed comparison.
QByteArray BlowfishEcb(const QByteArray& key, const QByteArray& block) {
    // libgcrypt wants this call before its other functions, since it sets up the library; the null
    // argument asks for no particular version.
    gcry_check_version(nullptr);
    gcry_cipher_hd_t h = nullptr;
    QByteArray out(8, '\0');
    if (gcry_cipher_open(&h, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0) != 0)
        return QByteArray();
    // The && keeps the encryption from running without an accepted key, while the handle is closed
    // below in both cases.
    const bool ok = gcry_cipher_setkey(h, key.constData(), size_t(key.size())) == 0 &&
                    gcry_cipher_encrypt(h, out.data(), 8, block.constData(), 8) == 0;
    gcry_cipher_close(h);
    return ok ? out : QByteArray();
}

} // namespace

// The published Blowfish test vectors (Eric Young's set), checked through the library the encryption uses.
TEST(TextEncryption, BlowfishMatchesThePublishedVectors) {
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
        {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
        {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
        {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
        {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
        {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
        {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
        {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
        {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
        {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
        {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
        {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
        {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
        {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
        {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
        {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
        {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
        {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
        {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
        {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
        {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
        {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
        {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
        // The variable key length set: the leading bytes of F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677 over
        // FEDCBA9876543210. The 20-byte key is the length of the SHA-1 digest the encryption keys with.
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1D2C3B4", "FEDCBA9876543210", "B39E44481BDB1E6E"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F00112233", "FEDCBA9876543210", "10851C0E3858DA9F"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    };
    // toHex gives lower-case digits, hence the toUpper before comparing with the table.
    for (const auto& c : cases)
        EXPECT_EQ(BlowfishEcb(Hex(c.key), Hex(c.plain)).toHex().toUpper(), QByteArray(c.cipher))
            << c.key << " / " << c.plain;
}

// Expected texts computed once, independently of libgcrypt: a small C program over OpenSSL's own Blowfish
// (BF_set_key with the 20-byte SHA1() of the passphrase, the vector BF_ecb_encrypt of eight zero bytes, then per
// byte: encrypt the 8-byte register, XOR its first byte with the plain byte, shift the cipher byte in from the
// right), its output piped through `xxd -r -p | base64 -w0 | base64 -w0`.
TEST(TextEncryption, MatchesVectorsComputedWithAnIndependentCfb8) {
    // Passed explicitly, so the vectors hold whatever passphrase is set for the process.
    const QByteArray passphrase("{4F7A2C91-3E58-4B06-A1D7-9C2E5B83F06A}");
    // cipherHex holds the raw cipher bytes, encrypted the same bytes put through Base64 twice: for
    // "a" the byte bd becomes vQ==, and that becomes dlE9PQ==. The cipher works byte by byte
    // without padding, so cipher and plain text are equally long: 7 bytes for Geheim!, 13 for the
    // umlaut text in Windows-1252.
    const struct {
        const char* name;
        QByteArray plain;
        const char* cipherHex;
        const char* encrypted;
    } cases[] = {
        {"ascii", "Geheim!", "9b548c42e5d0bb", "bTFTTVF1WFF1dz09"},
        {"umlauts", ToCp1252(QString::fromUtf8("Kennwort äöüß")), "97537f0e317de840e98557721d",
         "bDFOL0RqRjk2RURwaFZkeUhRPT0="},
        {"one byte", "a", "bd", "dlE9PQ=="},
    };
    for (const auto& c : cases) {
        const QByteArray encrypted = EncryptString(c.plain, passphrase);
        EXPECT_EQ(encrypted, QByteArray(c.encrypted)) << c.name;
        // Taking off both Base64 layers narrows down a failure: if only the comparison above
        // fails, the encoding has changed; if both fail, look at the cipher, its key or its start
        // vector.
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromBase64(encrypted)).toHex(), QByteArray(c.cipherHex)) << c.name;
        // Decrypts the table's text rather than the result above, so that matching errors in both
        // directions cannot cancel out.
        EXPECT_EQ(DecryptString(QByteArray(c.encrypted), passphrase), c.plain) << c.name;
    }
}

TEST(TextEncryption, StoredFormatRules) {
    // An empty text stays empty instead of being encrypted. QString() compares equal to an empty
    // string, so null and empty are not told apart here.
    EXPECT_EQ(EncryptString(QString()), QString());
    EXPECT_EQ(DecryptString(QString()), QString());
    // Fixed vector and a fresh cipher per call: equal texts give equal results.
    EXPECT_EQ(EncryptString(QStringLiteral("geheim")), EncryptString(QStringLiteral("geheim")));
    // A Base64 layer turns n bytes into 4 * ceil(n / 3) characters, fill included. Nine characters
    // give 12 and then 16; ten give 16 and then 24.
    const struct { int from, to, length; } lengths[] = {{1, 3, 8}, {4, 6, 12}, {7, 9, 16}, {10, 12, 24}};
    for (const auto& l : lengths)
        for (int n = l.from; n <= l.to; ++n)
            EXPECT_EQ(EncryptString(QString(n, u'x')).size(), l.length) << n << " characters";
    // The outer layer keeps its = fill, so the length stays a multiple of 4.
    for (int n = 1; n < 60; ++n)
        EXPECT_EQ(EncryptString(QString(n, u'y')).size() % 4, 0) << n;
}

TEST(TextEncryption, RoundTripsEveryByteAndTheCodePage) {
    // The QByteArray overload is given raw bytes. The zero byte comes first, so code that took it
    // for the end of the text would lose everything.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    EXPECT_EQ(DecryptString(EncryptString(all)), all);
    // The € sign has a place in Windows-1252 but not in Latin-1, so a conversion through Latin-1
    // would fail here.
    const QString german = QString::fromUtf8("Prüfung: Größe 5 € «ok»");
    EXPECT_EQ(DecryptString(EncryptString(german)), german);
    // Outside Windows-1252 the text cannot come back.
    const QString foreign = QString::fromUtf8("Łódź");
    // ó is in Windows-1252, Ł and ź are not. What comes back in their place is left open; only the
    // difference is checked.
    EXPECT_NE(DecryptString(EncryptString(foreign)), foreign);
}

TEST(TextEncryption, DamagedTextsGiveAnEmptyText) {
    const QString valid = EncryptString(QStringLiteral("Kennwort"));
    // The valid text has 16 characters, so "cut" leaves 15, which is no multiple of 4. The
    // inner-layer case passes the first decoding and fails on the asterisk in the second.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"not base64", QStringLiteral("Kennwort*")},
        {"cut", valid.left(valid.size() - 1)},
        {"inner layer not base64", QString::fromLatin1(QByteArray("Zm9v*mFy").toBase64())},
        {"plain text", QStringLiteral("hallo welt")},
        {"fill first", QStringLiteral("====")},
    };
    // An empty stored text gives the same result, so a caller cannot tell damage from an empty
    // text by it.
    for (const auto& c : cases)
        EXPECT_EQ(DecryptString(c.text), QString()) << c.name;
}

TEST(TextEncryption, PassphraseIsASettingWithABuiltInGuidDefault) {
    static const QRegularExpression guid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    // 38 is 32 hex digits, 4 hyphens and 2 braces. The size also rules out a trailing line break,
    // which the $ of the pattern would let through.
    EXPECT_EQ(DefaultEncryptionPassphrase().size(), 38);
    EXPECT_TRUE(guid.match(QString::fromLatin1(DefaultEncryptionPassphrase())).hasMatch());

    const QByteArray plain("Kennwort");
    const QByteArray byDefault = EncryptString(plain);
    EXPECT_EQ(byDefault, EncryptString(plain, DefaultEncryptionPassphrase()));
    // From here on, calls without a passphrase argument use this one, in both directions.
    SetEncryptionPassphrase("{00000000-1111-2222-3333-444444444444}");
    const QByteArray byOther = EncryptString(plain);
    EXPECT_NE(byOther, byDefault);
    EXPECT_EQ(DecryptString(byOther), plain);
    EXPECT_NE(DecryptString(byDefault), plain);
    // An empty passphrase selects the built-in default again. The checks above are EXPECTs, which
    // do not leave the test when they fail, so this reset is still reached and later tests do not
    // inherit the other passphrase.
    SetEncryptionPassphrase(QByteArray());
    EXPECT_EQ(EncryptionPassphrase(), DefaultEncryptionPassphrase());
    EXPECT_EQ(DecryptString(byDefault), plain);
}
