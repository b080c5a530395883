/*
 * Checks that recipient, subject and body each stay in their own part of a mailto link, whatever
 * characters they hold. A second test checks that opening a mail hands that same link to the
 * program for the scheme. A recorder takes the place of the program, so no mail window opens.
 */
#include "shell/MailOeffnen.h"
#include "UrlRecorder.h"

#include <QtCore/QUrlQuery>
#include <gtest/gtest.h>

namespace {

TEST(MailOeffnen, LinkWithRecipientSubjectAndBody) {
    struct Case {
        const char* name;
        const char* recipient;
        const char* subject;
        const char* body;
        const char* path;
        // False for an empty body: the link then has no body key at all, not one with an empty
        // value.
        bool hasBody;
    } cases[] = {
        {"all parts", "eltern@example.de", "Hier Betreff", "Hier Inhalt", "eltern@example.de", true},
        {"no recipient, no body", "", "Hier Betreff", "", "WICHTIG: Mail-Empfänger eintragen", false},
        {"ampersand in the subject adds no field", "a@example.de", "Noten & Termine&cc=x@example.org", "",
         "a@example.de", false},
        {"question mark in the recipient adds no field", "a@example.de?bcc=x@example.org", "Hallo", "Zeile 1\nZeile 2",
         "a@example.de?bcc=x@example.org", true},
    };
    for (const Case& c : cases) {
        const QUrl url =
            MailLink(QString::fromUtf8(c.recipient), QString::fromUtf8(c.subject), QString::fromUtf8(c.body));
        EXPECT_TRUE(url.isValid()) << c.name;
        EXPECT_EQ(url.scheme(), "mailto") << c.name;
        EXPECT_EQ(url.path(), QString::fromUtf8(c.path)) << c.name;
        const QUrlQuery query(url);
        // The keys are compared as a whole list, so a cc or bcc that slipped out of the subject or
        // recipient would fail.
        QStringList keys;
        for (const auto& item : query.queryItems())
            keys.append(item.first);
        EXPECT_EQ(keys, c.hasBody ? QStringList({"subject", "body"}) : QStringList({"subject"})) << c.name;
        EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), QString::fromUtf8(c.subject)) << c.name;
        EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), QString::fromUtf8(c.body)) << c.name;
    }
}

TEST(MailOeffnen, OpensTheLinkWithTheMailProgram) {
    // Has to exist before MailOeffnen() runs, or the link would go to the real mail program.
    verko::test::TUrlRecorder program("mailto");
    MailOeffnen("", "Hier Betreff", "Hier Inhalt");
    ASSERT_EQ(program.urls.size(), 1);
    EXPECT_EQ(program.urls.first(), MailLink("", "Hier Betreff", "Hier Inhalt"));
    EXPECT_TRUE(program.urls.first().toString().startsWith("mailto:WICHTIG: Mail-Empfänger eintragen?subject=Hier"));
}

} // namespace
