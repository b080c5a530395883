/*
 * Turns passwords into their stored text and back. The wide overloads convert to Windows-1252
 * bytes and call the byte overloads, which add the configured passphrase and reach Crypt, the one
 * place that uses the cipher; Base64 goes on after it and comes off before it. The passphrase is
 * shared by the whole process, so it must be set before the first text is handled, and a text
 * reads back only under the passphrase that wrote it.
 */
#include "base/TextEncryption.h"

#include "base/Base64.h"
#include "base/CodePage.h"

#include <QtCore/QStringList>

#include <gcrypt.h>

#include <cstring>
#include <mutex>

namespace {

const char kDefaultPassphrase[] = "{4F7A2C91-3E58-4B06-A1D7-9C2E5B83F06A}";

std::mutex gPassphraseMutex;
QByteArray gPassphrase; // empty: the default

// gcry_check_version does the library's own initialisation and has to run before any other use;
// the query in front leaves alone a library that the process has already set up.
void EnsureGcrypt() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(nullptr);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
    });
}

// One cipher per call (no state shared between threads); closing the handle wipes its key schedule.
QByteArray Crypt(const QByteArray& input, const QByteArray& passphrase, bool encrypt) {
    EnsureGcrypt();
    // 20 bytes is the length of a SHA-1 digest; the hash call writes that many without being told
    // the buffer's size.
    unsigned char key[20];
    gcry_md_hash_buffer(GCRY_MD_SHA1, key, passphrase.constData(), size_t(passphrase.size()));
    // CFB with 8-bit feedback works byte by byte and needs no padding, so 5 bytes in give 5 bytes
    // out.
    QByteArray output(input.size(), Qt::Uninitialized);
    gcry_cipher_hd_t ecb = nullptr;
    gcry_cipher_hd_t cfb = nullptr;
    bool ok = gcry_cipher_open(&ecb, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0) == 0 &&
              gcry_cipher_setkey(ecb, key, sizeof key) == 0;
    unsigned char iv[8] = {};
    // A null input of length 0 makes libgcrypt encrypt the buffer in place.
    ok = ok && gcry_cipher_encrypt(ecb, iv, sizeof iv, nullptr, 0) == 0;
    ok = ok && gcry_cipher_open(&cfb, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CFB8, 0) == 0 &&
         gcry_cipher_setkey(cfb, key, sizeof key) == 0 && gcry_cipher_setiv(cfb, iv, sizeof iv) == 0;
    if (ok && !input.isEmpty()) {
        auto* out = reinterpret_cast<unsigned char*>(output.data());
        const auto* in = reinterpret_cast<const unsigned char*>(input.constData());
        ok = (encrypt ? gcry_cipher_encrypt(cfb, out, size_t(output.size()), in, size_t(input.size()))
                      : gcry_cipher_decrypt(cfb, out, size_t(output.size()), in, size_t(input.size()))) == 0;
    }
    gcry_cipher_close(ecb);
    gcry_cipher_close(cfb);
    // A plain memset could be optimised away here, as nothing reads the arrays afterwards.
    explicit_bzero(key, sizeof key);
    explicit_bzero(iv, sizeof iv);
    return ok ? output : QByteArray();
}

} // namespace

QByteArray DefaultEncryptionPassphrase() {
    return QByteArray(kDefaultPassphrase);
}

QByteArray EncryptionPassphrase() {
    std::lock_guard lock(gPassphraseMutex);
    return gPassphrase.isEmpty() ? DefaultEncryptionPassphrase() : gPassphrase;
}

void SetEncryptionPassphrase(const QByteArray& passphrase) {
    std::lock_guard lock(gPassphraseMutex);
    gPassphrase = passphrase;
}

QByteArray EncryptString(const QByteArray& plain) {
    return EncryptString(plain, EncryptionPassphrase());
}

QByteArray EncryptString(const QByteArray& plain, const QByteArray& passphrase) {
    // An empty password stays an empty text, and DecryptString maps that back to an empty one.
    if (plain.isEmpty())
        return QByteArray();
    return TBase64::Encode(TBase64::Encode(Crypt(plain, passphrase, true)));
}

QByteArray DecryptString(const QByteArray& encrypted) {
    return DecryptString(encrypted, EncryptionPassphrase());
}

QByteArray DecryptString(const QByteArray& encrypted, const QByteArray& passphrase) {
    const QByteArray cipher = TBase64::Decode(TBase64::Decode(encrypted));
    if (cipher.isEmpty())
        return QByteArray();
    return Crypt(cipher, passphrase, false);
}

QString EncryptString(const QString& plain) {
    return QString::fromLatin1(EncryptString(ToCp1252(plain)));
}

QString DecryptString(const QString& encrypted) {
    return FromCp1252(DecryptString(ToCp1252(encrypted)));
}

QString UnstorablePasswordMessage(const QString& password) {
    QStringList foreign;
    // By code point, so that a character outside the Basic Multilingual Plane is named whole.
    for (const char32_t c : password.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        // Each character is listed once, in order of first appearance: for "aЖ€Ж" the message
        // names only "Ж", as the euro sign is in Windows-1252.
        if (!IsCp1252Text(character) && !foreign.contains(character))
            foreign.append(character);
    }
    if (foreign.isEmpty())
        return QString();
    return QStringLiteral("Das Passwort enthält Zeichen, die nicht gespeichert werden können: %1\r\nBitte verwenden "
                          "Sie nur Buchstaben, Ziffern und Sonderzeichen des westeuropäischen Zeichensatzes.")
        .arg(foreign.join(QStringLiteral(" ")));
}
