#pragma once
// The text form of every stored password (INI files, users table, settings table). It is a stored format that
// texts written by earlier installations must keep matching: Blowfish keyed with the SHA-1 digest of the
// passphrase, initialisation vector the Blowfish encryption of eight zero bytes, 8-bit CFB, the ciphertext
// Base64-encoded twice. Deterministic by design (fixed vector): this hides a password from a casual look at a file,
// it does not protect it from anyone who has the program.
#include <QtCore/QByteArray>
#include <QtCore/QString>

// The built-in passphrase, a GUID text in braces. An installation that wrote its texts with another value names it
// in the global options file; the options hand it to SetEncryptionPassphrase before they decrypt anything.
QByteArray DefaultEncryptionPassphrase();
QByteArray EncryptionPassphrase();
void SetEncryptionPassphrase(const QByteArray& passphrase); // empty restores the default

// Single-byte text (Windows-1252 bytes) under the configured passphrase, or an explicit one.
QByteArray EncryptString(const QByteArray& plain);
QByteArray EncryptString(const QByteArray& plain, const QByteArray& passphrase);
// A damaged or foreign text gives an empty result (or meaningless bytes when it happens to be valid Base64 twice);
// nothing is raised.
QByteArray DecryptString(const QByteArray& encrypted);
QByteArray DecryptString(const QByteArray& encrypted, const QByteArray& passphrase);

// Wide text through Windows-1252 both ways; characters the code page lacks do not come back.
QString EncryptString(const QString& plain);
QString DecryptString(const QString& encrypted);

// The text form holds Windows-1252 only, so a password with another character would be stored damaged and never
// match again. The message naming those characters for the place where the password is entered; empty when the
// password can be stored.
QString UnstorablePasswordMessage(const QString& password);
