/*
 * Turns names into lists of weights and compares those lists instead of the characters.
 * NamensSchluessel walks a name's UTF-16 units and lets Anhaengen append the weights of each code
 * point, from the included tables or by formula. The comparisons by QString build both keys afresh
 * at every call, so a sort should keep keys and compare those.
 */
#include "base/NamensOrdnung.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

struct TBereich {
    char32_t Erster;
    char32_t Letzter;
};

#include "base/NamensGewichte.inc"

// The blank's weight: the shorter of two names counts as padded with blanks.
constexpr quint16 kLeerzeichen = 0x0209;
// The server's one weight of every character beyond the basic plane.
constexpr quint16 kAusserhalb = 0xFFFD;

// The tables hold the ranges laid end to end: start counts the characters of the ranges already
// passed, so i numbers c across all of them. Its weights run from kAnfang[i] up to, but not
// including, kAnfang[i + 1]; two equal entries add nothing, which makes a character ignored.
void Anhaengen(std::vector<quint16>& gewichte, char32_t c) {
    std::size_t start = 0;
    for (const TBereich& bereich : kBereiche) {
        if (c >= bereich.Erster && c <= bereich.Letzter) {
            const std::size_t i = start + (c - bereich.Erster);
            gewichte.insert(gewichte.end(), std::begin(kGewichte) + kAnfang[i], std::begin(kGewichte) + kAnfang[i + 1]);
            return;
        }
        start += bereich.Letzter - bereich.Erster + 1;
    }
    if (c > 0xFFFF) {
        gewichte.push_back(kAusserhalb);
        return;
    }
    // Two weights per character: 0x9000 gives 0xFB40 + 1 = 0xFB41, then 0x1000 | 0x8000 = 0x9000.
    const quint16 basis = (c >= 0x4E00 && c <= 0x9FFF) ? 0xFB40 : (c >= 0x3400 && c <= 0x4DBF) ? 0xFB80 : 0xFBC0;
    gewichte.push_back(quint16(basis + (c >> 15)));
    gewichte.push_back(quint16((c & 0x7FFF) | 0x8000));
}

} // namespace

TNamensSchluessel NamensSchluessel(const QString& name) {
    TNamensSchluessel key;
    key.Gewichte.reserve(std::size_t(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            Anhaengen(key.Gewichte, QChar::surrogateToUcs4(c, name.at(i + 1)));
            ++i;
        } else if (c.isSurrogate()) {
            // A surrogate without its partner is no character, so it must not reach the formula in
            // Anhaengen.
            key.Gewichte.push_back(kAusserhalb);
        } else {
            Anhaengen(key.Gewichte, c.unicode());
        }
    }
    return key;
}

int NamensVergleich(const TNamensSchluessel& a, const TNamensSchluessel& b) {
    const std::size_t gemeinsam = std::min(a.Gewichte.size(), b.Gewichte.size());
    for (std::size_t i = 0; i < gemeinsam; ++i)
        if (a.Gewichte[i] != b.Gewichte[i])
            return a.Gewichte[i] < b.Gewichte[i] ? -1 : 1;
    // The rest of the longer one against blanks: a tab (weighing less than a blank) at the end puts a name first.
    const bool aLaenger = a.Gewichte.size() > b.Gewichte.size();
    const std::vector<quint16>& rest = aLaenger ? a.Gewichte : b.Gewichte;
    // With a longer, a weight above the blank's gives 1; with b longer, the same weight gives -1.
    for (std::size_t i = gemeinsam; i < rest.size(); ++i)
        if (rest[i] != kLeerzeichen)
            return (rest[i] > kLeerzeichen) == aLaenger ? 1 : -1;
    return 0;
}

int NamensVergleich(const QString& a, const QString& b) {
    return NamensVergleich(NamensSchluessel(a), NamensSchluessel(b));
}

bool NamenGleich(const QString& a, const QString& b) {
    return NamensVergleich(a, b) == 0;
}
