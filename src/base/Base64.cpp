/*
 * Turns bytes into Base64 text and back, three bytes to four characters. Both directions pack a
 * group into one 24-bit number and cut it up again: Encode looks up 6-bit parts in kAlphabet,
 * Decode gets them back through SixBits. No state is kept between calls, and Decode drops the
 * output built so far at the first bad group.
 */
#include "base/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SixBits(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

QByteArray TBase64::Encode(const QByteArray& data) {
    QByteArray out;
    // Rounds up to whole groups, which is the exact final size: 4 bytes give (4 + 2) / 3 * 4 = 8
    // characters.
    out.reserve((data.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; i += 3) {
        const qsizetype left = n - i;
        // Missing bytes count as zero. The single byte "A" (0x41) gives 0x410000, whose first two
        // 6-bit parts are both 16, so the group becomes "QQ==".
        const unsigned v =
            unsigned(p[i]) << 16 | (left > 1 ? unsigned(p[i + 1]) << 8 : 0u) | (left > 2 ? p[i + 2] : 0u);
        out.append(kAlphabet[v >> 18 & 63]);
        out.append(kAlphabet[v >> 12 & 63]);
        out.append(left > 1 ? kAlphabet[v >> 6 & 63] : '=');
        out.append(left > 2 ? kAlphabet[v & 63] : '=');
    }
    return out;
}

QByteArray TBase64::Decode(const QByteArray& text) {
    if (text.isEmpty() || text.size() % 4 != 0)
        return QByteArray();
    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const char* g = text.constData() + i;
        const int a = SixBits(g[0]);
        const int b = SixBits(g[1]);
        if (a < 0 || b < 0)
            return QByteArray();
        const bool pad3 = g[2] == '=';
        const bool pad4 = g[3] == '=';
        const int c = pad3 ? 0 : SixBits(g[2]);
        const int d = pad4 ? 0 : SixBits(g[3]);
        if (c < 0 || d < 0)
            return QByteArray();
        const unsigned v = unsigned(a) << 18 | unsigned(b) << 12 | unsigned(c) << 6 | unsigned(d);
        out.append(char(v >> 16 & 0xFF));
        // Fill in the third place drops the second and third byte, in the fourth place the third one.
        if (!pad3)
            out.append(char(v >> 8 & 0xFF));
        if (!pad3 && !pad4)
            out.append(char(v & 0xFF));
    }
    return out;
}
