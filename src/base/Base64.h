#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" fill, no line breaks) over single-byte text. The decoder is strict:
// stored texts of the Windows world go through it, and a damaged text must give an empty result, never an error.
#include <QtCore/QByteArray>

class TBase64 {
public:
    static QByteArray Encode(const QByteArray& data);
    // Empty for any fault: a length that is not a multiple of 4, a character outside the alphabet and "=", or "="
    // in the first or second place of a group of four.
    static QByteArray Decode(const QByteArray& text);
};
