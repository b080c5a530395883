// The register's answer as the reader gets it: the bytes as they came, one character each, with or without a
// byte-order mark, as lines joined with CR LF; and a download that failed changes nothing the reader holds.
#include "shell/SchuldatenAbgleich.h"
#include "exchange/JSONSchule.h"
#include "support/QStringPrinter.h"

#include <QtCore/QStringEncoder>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(SchuldatenAbgleichTest, TheAnswerBecomesTheReadersTextAndItsNames) {
    const QString name = QStringLiteral("Müller-Schule “Nord”");
    const QByteArray json = "{\"success\":true,\r\n\"name\":\"" + name.toUtf8() + "\"}\n";
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    const QByteArray alsUtf16 = "\xFF\xFE" + QByteArray(utf16.encode(QString::fromUtf8(json)));
    struct Case {
        const char* name;
        QByteArray stream;
    };
    const Case cases[] = {
        {"UTF-8 without a mark", json},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + json},
        {"UTF-16 with its mark", alsUtf16},
        {"old Mac line ends", QByteArray(json).replace('\n', "")},
    };
    for (const Case& c : cases) {
        JSONSchule().JSONDocument().SetJsonText(QString());
        JSONSchule().ClearAll();
        ASSERT_TRUE(SchuldatenLaden(c.stream, 0)) << c.name;
        EXPECT_EQ(JSONSchule().Schulname(), name) << c.name;
        EXPECT_TRUE(JSONSchule().JSONDocument().JsonText().endsWith(QStringLiteral("\r\n"))) << c.name;
    }
    EXPECT_EQ(SchuldatenText("a\nb\r\nc\rd"), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    EXPECT_EQ(SchuldatenText("\x81\xE4"), QString(QChar(0x81)) + QChar(0xE4) + QStringLiteral("\r\n"));

    // A failed download: the last answer stays as it was.
    EXPECT_FALSE(SchuldatenLaden("{\"success\":false}", 404));
    EXPECT_TRUE(JSONSchule().Success());
    EXPECT_EQ(JSONSchule().Schulname(), name);
}

} // namespace
} // namespace verko::test
