/*
 * Pins down the text forms of TStringList: comma text, text with a chosen delimiter and quote,
 * name=value lines, sorting, and text with line breaks. Most tests run tables of items and texts
 * through the static Join and Split functions, partly in both directions; the others change one
 * list step by step, so their later checks depend on the earlier calls.
 */
#include "base/StringList.h"

#include <gtest/gtest.h>

namespace {

// Makes item borders visible in failure messages: the items "a" and "b c" show as [a|b c].
QString Show(const QStringList& items) {
    return "[" + items.join("|") + "]";
}

TEST(StringList, CommaTextJoinsWithQuotesWhereNeeded) {
    // An item is quoted if it holds a blank, a control character, a comma or a quote, and inner
    // quotes are doubled. An empty item needs quotes only when it is alone, since the empty text
    // already stands for the empty list; two empty items are told apart by their comma.
    struct Case {
        const char* name;
        QStringList items;
        const char* text;
    } cases[] = {
        {"empty list", {}, ""},
        {"one empty item", {""}, "\"\""},
        {"two empty items", {"", ""}, ","},
        {"plain", {"a", "b", "c"}, "a,b,c"},
        {"comma and blank", {QString::fromUtf8("Müller, Anna"), "Bernd"}, "\"Müller, Anna\",Bernd"},
        {"blank", {"a b"}, "\"a b\""},
        {"inner quote doubled", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {"quote alone", {"x\"y"}, "\"x\"\"y\""},
        {"control character", {"a\tb"}, "\"a\tb\""},
        {"semicolon needs no quotes", {"a;b"}, "a;b"},
        {"empty between others", {"a", "", "b"}, "a,,b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TStringList::JoinCommaText(c.items), QString::fromUtf8(c.text)) << c.name;
        // What was written reads back as the same items.
        EXPECT_EQ(TStringList::SplitCommaText(QString::fromUtf8(c.text)), c.items) << c.name;
    }
}

TEST(StringList, CommaTextReadsAsTheWindowsWorld) {
    // Texts that JoinCommaText would not write but that must be readable. A closing quote ends the
    // item, so "a"b gives two items, and a quote left open runs to the end of the text.
    struct Case {
        const char* text;
        QStringList items;
    } cases[] = {
        {"a b", {"a", "b"}}, // blanks outside quotes separate too
        {"  a ,  b  ", {"a", "b"}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}}, // a blank after the last comma swallows the empty item
        {",a", {"", "a"}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"\"a, b\" c", {"a, b", "c"}},
        {"\"open", {"open"}},
        {"\"\"", {""}},
        {"\"\"\"\"", {"\""}},
        {"a,,b", {"a", "", "b"}},
        {"\t", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(TStringList::SplitCommaText(c.text)), Show(c.items)) << c.text;
}

TEST(StringList, DelimitedTextWithOwnDelimiterAndQuote) {
    // With strict set, a blank is ordinary text and only the delimiter, the quote character or a
    // lone empty item calls for quotes. The quote character is doubled whichever one is chosen, as
    // in 'it''s'.
    struct Case {
        const char* name;
        QChar delimiter;
        QChar quote;
        bool strict;
        QStringList items;
        const char* text;
    } cases[] = {
        {"semicolon", ';', '"', false, {"a b", "c,d", "e;f"}, "\"a b\";c,d;\"e;f\""},
        {"strict keeps blanks unquoted", ';', '"', true, {"a b", " c ", "e;f"}, "a b; c ;\"e;f\""},
        {"single quote", ',', '\'', false, {"it's", "x y"}, "'it''s','x y'"},
        {"strict comma", ',', '"', true, {"Müller, Anna"}, "\"Müller, Anna\""},
        {"strict one empty", '|', '"', true, {""}, "\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TStringList::JoinDelimited(c.items, c.delimiter, c.quote, c.strict), QString::fromUtf8(c.text))
            << c.name;
        EXPECT_EQ(Show(TStringList::SplitDelimited(QString::fromUtf8(c.text), c.delimiter, c.quote, c.strict)),
                  Show(c.items))
            << c.name;
    }
    // Strict reading splits at the delimiter only.
    EXPECT_EQ(Show(TStringList::SplitDelimited(" a b ;c", ';', '"', true)), Show({" a b ", "c"}));
    // The same text without strict: blanks separate too, so " a b " falls into two items.
    EXPECT_EQ(Show(TStringList::SplitDelimited(" a b ;c", ';', '"', false)), Show({"a", "b", "c"}));

    TStringList list;
    list.SetDelimiter(';');
    list.SetDelimitedText("x;\"y z\"");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1], "y z");
    // CommaText keeps to comma and double quote, whatever delimiter the list was given.
    EXPECT_EQ(list.CommaText(), "x,\"y z\"");
}

TEST(StringList, NamesAndValues) {
    // The first "=" divides name and value, so the value of Jahr is "2024=25". A line without "="
    // has an empty name and an empty value, and Values("ohne") does not find it.
    TStringList list(QStringList{"Schule=Nord", "Jahr=2024=25", "ohne", "leer="});
    EXPECT_EQ(list.Names(0), "Schule");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(1), "2024=25");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.Values("schule"), "Nord"); // names compare without case
    EXPECT_EQ(list.Values("ohne"), "");
    EXPECT_EQ(list.IndexOfName("LEER"), 3);

    // The whole line is replaced, so the name takes the spelling of this call. An unknown name is
    // appended at the end.
    list.SetValues("SCHULE", "Süd");
    EXPECT_EQ(list[0], "SCHULE=Süd");
    list.SetValues("Neu", "1");
    EXPECT_EQ(list[list.Count() - 1], "Neu=1");
    // Setting an empty value removes the line, whereas "leer=", given to the constructor, stays.
    list.SetValues("Jahr", "");
    EXPECT_EQ(Show(list.Items()), Show({"SCHULE=Süd", "ohne", "leer=", "Neu=1"}));
}

TEST(StringList, SortsAsTextWithoutCaseAndKeepsObjects) {
    TStringList list;
    const char* words[] = {"10", "5", "Zebra", "äpfel", "Apfel", "apfel", "Bär", "Bar", "Ärger", "Anton"};
    // Each object holds its word's original index, so that after sorting it shows whether text and
    // object moved together.
    for (int i = 0; i < 10; ++i)
        list.AddObject(QString::fromUtf8(words[i]), i);
    list.Sort();
    // Digits before letters, "10" before "5"; umlauts beside their base letter; equal texts keep their order.
    EXPECT_EQ(Show(list.Items()), QString::fromUtf8("[10|5|Anton|Apfel|apfel|äpfel|Ärger|Bar|Bär|Zebra]"));
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(QString::fromUtf8(words[list.Objects(i).toInt()]), list[i]) << i;
    // IndexOf ignores case until SetCaseSensitive(true).
    EXPECT_EQ(list.IndexOf("ZEBRA"), 9);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ZEBRA"), -1);
}

TEST(StringList, TextUsesWindowsLineBreaks) {
    TStringList list(QStringList{"a", "", "b"});
    // Every item ends with CR LF, the last one too; an empty item is just a line break.
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
    // CR LF, a single CR and a single LF each end a line. The second of two LFs in a row yields an
    // empty item, while the break at the end of the text adds none.
    list.SetText("x\r\ny\rz\n\nw\r\n");
    EXPECT_EQ(Show(list.Items()), Show({"x", "y", "z", "", "w"}));
    list.SetText("");
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
