/*
 * Tests the conversions between QString and the code pages 1252 and 850. A full round trip shows
 * that no byte is lost, single mappings pin down the characters, and a last case covers characters
 * that a page lacks.
 */
#include "base/CodePage.h"

#include <QtCore/QSet>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray AllBytes() {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    return all;
}

// Pairs both directions of one page, so that the same checks run over each page.
struct TPage {
    const char* name;
    std::function<QString(const QByteArray&)> from;
    std::function<QByteArray(const QString&)> to;
};

const TPage kPages[] = {{"cp1252", FromCp1252, ToCp1252}, {"cp850", FromCp850, ToCp850}};

TEST(CodePage, EveryByteSurvivesTheRoundTripAndMapsToItsOwnCharacter) {
    for (const TPage& p : kPages) {
        const QString text = p.from(AllBytes());
        // The loop below indexes the text by byte value, so its length must be right first.
        ASSERT_EQ(text.size(), 256) << p.name;
        EXPECT_EQ(p.to(text), AllBytes()) << p.name;
        // No two bytes share a character, or the way back would lose one.
        EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256) << p.name;
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ(text[i].unicode(), i) << p.name << " byte " << i;
    }
}

TEST(CodePage, KnownMappings) {
    // kPages[0] is 1252 and kPages[1] is 850. Byte 0x84 is a low quote in the first and an a
    // umlaut in the second, so swapped tables would be noticed. Bytes without a character in 1252
    // map to the code point of the same number, which keeps them reversible.
    struct Case {
        const char* name;
        const TPage& page;
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {"euro", kPages[0], 0x80, 0x20AC},           {"undefined 0x81", kPages[0], 0x81, 0x0081},
        {"undefined 0x8D", kPages[0], 0x8D, 0x008D}, {"undefined 0x8F", kPages[0], 0x8F, 0x008F},
        {"undefined 0x90", kPages[0], 0x90, 0x0090}, {"undefined 0x9D", kPages[0], 0x9D, 0x009D},
        {"1252 a umlaut", kPages[0], 0xE4, 0x00E4},  {"1252 sharp s", kPages[0], 0xDF, 0x00DF},
        {"1252 low quote", kPages[0], 0x84, 0x201E}, {"850 a umlaut", kPages[1], 0x84, 0x00E4},
        {"850 A umlaut", kPages[1], 0x8E, 0x00C4},   {"850 u umlaut", kPages[1], 0x81, 0x00FC},
        {"850 sharp s", kPages[1], 0xE1, 0x00DF},    {"850 box", kPages[1], 0xC9, 0x2554},
        {"850 nbsp", kPages[1], 0xFF, 0x00A0},
    };
    for (const Case& c : cases) {
        const QByteArray b(1, static_cast<char>(c.byte));
        EXPECT_EQ(c.page.from(b), QString(QChar(c.unicode))) << c.name;
        EXPECT_EQ(c.page.to(QString(QChar(c.unicode))), b) << c.name;
    }
}

TEST(CodePage, CharactersOutsideTheTableBecomeQuestionMarks) {
    // The euro sign has the byte 0x80 in 1252 but none in 850, where it becomes '?'.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("Müller €\u0100x")), QByteArray("M\xFCller \x80?x"));
    // The literal is split because the 'e' after \xE1 would otherwise be read as another hex
    // digit.
    EXPECT_EQ(ToCp850(QString::fromUtf8("Größe €")), QByteArray("Gr\x94\xE1"
                                                                "e ?"));
    // A character outside the basic plane is one character, so one '?'.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a\U0001F600b")), QByteArray("a?b"));
}

} // namespace
