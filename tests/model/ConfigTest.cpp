// One settings store against table konfig: the 50-character split, what is written and what is not, the texts of
// the value kinds (and rows the Windows program wrote), names without regard to case.
#include "model/Config.h"
#include "DirectSqlTestSupport.h"
#include "db/SqlTestConnection.h"

#include <QtCore/QBuffer>
#include <functional>

namespace verko::test {
namespace {

// Row, PutRow and RowCount work on the test's own connection, past the stores. That way a case can
// tell what is in the table from what a store merely holds, and can change a row behind a store's
// back.
class ConfigTest : public ::testing::Test {
protected:
    // Without the built-in settings a new database brings, so that the rows are the case's own.
    ConfigTest() { FDb.Exec(QStringLiteral("DELETE FROM konfig")); }
    // A second store has read nothing yet, so cases use one to check that a value really comes
    // back from the table.
    std::unique_ptr<tConfig> NewStore(int mitarbeiter = 0) {
        return std::make_unique<tConfig>(SqlParamsFor(FDb), nullptr, mitarbeiter);
    }
    // WertString and WertLong of a row, "-" when there is none.
    QString Row(const QString& name, int mitarbeiter = 0) {
        QSqlQuery query(FDb.Raw());
        query.prepare(
            QStringLiteral("SELECT WertString, WertLong FROM konfig WHERE Eigenschaft = ? AND Mitarbeiter = ?"));
        query.addBindValue(name);
        query.addBindValue(mitarbeiter);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        // A row with two empty columns gives "|", so it cannot be mistaken for a missing row.
        if (!query.next())
            return QStringLiteral("-");
        return query.value(0).toString() + '|' + query.value(1).toString();
    }
    void PutRow(const QString& name, const QString& wertString, int mitarbeiter = 0) {
        QSqlQuery query(FDb.Raw());
        query.prepare(QStringLiteral("REPLACE INTO konfig (Eigenschaft, Mitarbeiter, WertString, WertLong) "
                                     "VALUES (?, ?, ?, '')"));
        query.addBindValue(name);
        query.addBindValue(mitarbeiter);
        query.addBindValue(wertString);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    int RowCount() { return FDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM konfig")).toInt(); }

    TestDatabase FDb;
};

// Repeats 0 to 9, so Digits(12) is "012345678901". A cut in the wrong place shows in the length as
// well as in the last character.
QString Digits(int length) {
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar('0' + i % 10);
    return text;
}

TEST_F(ConfigTest, StringsLongerThanFiftyCharactersGoWholeIntoWertLong) {
    // One character outside the basic plane: QString stores it as two UTF-16 units, a surrogate
    // pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Up to 50 characters WertLong stays empty. With 51, WertString gets the first 50 and WertLong
    // all 51, not just the remainder.
    struct TCase {
        const char* name;
        QString value;
        QString wertString, wertLong;
    } const cases[] = {
        {"49", Digits(49), Digits(49), ""},
        {"50", Digits(50), Digits(50), ""},
        {"51", Digits(51), Digits(50), Digits(51)},
        {"300", Digits(300), Digits(50), Digits(300)},
        // 50 characters, 51 UTF-16 units: the pair is not cut in half.
        {"surrogate pair at the cut", Digits(49) + emoji, Digits(49), Digits(49) + emoji},
    };
    auto store = NewStore();
    for (const TCase& c : cases)
        store->SetAsString(QString::fromUtf8(c.name), c.value);
    // The writing store may still hold the values; this one has to put them together from the two
    // columns.
    auto fresh = NewStore();
    for (const TCase& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(Row(name), c.wertString + '|' + c.wertLong) << c.name;
        EXPECT_EQ(fresh->GetAsString(name), c.value) << c.name;
    }
}

TEST_F(ConfigTest, AValueEqualToTheStoredOneIsNotWrittenAChangedOneIs) {
    // Each kind of value is set twice through `set`: with false it is the value the table text
    // stands for, with true a different one. The comparison has to work across the text form, for
    // example 1.5 against the stored "1,5" or true against "-1".
    struct TCase {
        const char* name;
        const char* stored; // as the table holds it
        std::function<void(tConfig&, bool changed)> set;
        const char* written; // WertString after the changed value
    } const cases[] = {
        {"string", "Wert", [](tConfig& s, bool c) { s.SetAsString("string", c ? "Neu" : "Wert"); }, "Neu"},
        {"integer", "5", [](tConfig& s, bool c) { s.SetAsInteger("integer", c ? 6 : 5); }, "6"},
        {"boolean", "-1", [](tConfig& s, bool c) { s.SetAsBoolean("boolean", !c); }, "0"},
        {"float", "1,5", [](tConfig& s, bool c) { s.SetAsFloat("float", c ? 2.5 : 1.5); }, "2,5"},
        {"date", "01.08.2024",
         [](tConfig& s, bool c) { s.SetDateTime("date", TDateTime::EncodeDate(2024, 8, c ? 2 : 1)); }, "02.08.2024"},
        {"list", "a;\"b c\"",
         [](tConfig& s, bool c) {
             s.SetAsStringList("list", c ? QStringList{"a"} : QStringList{"a", "b c"});
         },
         "a"},
    };
    for (const TCase& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        PutRow(name, QString::fromUtf8(c.stored));
        auto store = NewStore();
        // The store can only recognise an equal value after it has read the row, so this read must
        // come before the row is changed from outside.
        store->GetAsString(name);
        // Another program changes the row; a write of the value read would overwrite that.
        PutRow(name, QStringLiteral("von außen"));
        c.set(*store, false);
        EXPECT_EQ(Row(name), QStringLiteral("von außen|")) << c.name << ": an unchanged value was written";
        // The changed value is written even though the row no longer holds what the store once
        // read. The '|' at the end stands for an empty WertLong.
        c.set(*store, true);
        EXPECT_EQ(Row(name), QString::fromUtf8(c.written) + '|') << c.name;
    }
}

TEST_F(ConfigTest, ADefaultIsHeldForLaterReadsButNotWritten) {
    auto store = NewStore();
    EXPECT_EQ(store->Read(QStringLiteral("Breite"), 5), 5);
    // The first default, 5, is now held and wins over the 7 given here.
    EXPECT_EQ(store->Read(QStringLiteral("Breite"), 7), 5);
    EXPECT_EQ(store->Read(QStringLiteral("Titel"), "ohne"), QStringLiteral("ohne"));
    // Three reads with defaults have left the table empty.
    EXPECT_EQ(RowCount(), 0);

    // The default is not in the table, so storing that very value must write it.
    store->SetAsInteger(QStringLiteral("Breite"), 5);
    EXPECT_EQ(Row(QStringLiteral("Breite")), QStringLiteral("5|"));
}

TEST_F(ConfigTest, ValueTextsAreGermanAndWindowsWrittenRowsAreRead) {
    // Each stored text is read through all four getters, so a row also fixes what the unsuitable
    // kinds return: 0, false or the fallback date, without an error.
    struct TRead {
        const char* stored;
        int asInteger;
        bool asBoolean;
        double asFloat;
        TDateTime asDateTime;
    };
    // The date returned when the text is not a date or the row is missing.
    const TDateTime none = TDateTime::EncodeDate(100, 1, 1);
    const TDateTime august = TDateTime::EncodeDate(2024, 8, 1);
    // Date values count in days, so 10:30 is 630 of 1440 minutes, or 0.4375 of a day.
    const TDateTime halfPastTen = august + (10 * 60 + 30) / (24.0 * 60);
    // A boolean is true for an integer other than 0 or for "true" in either case; "ja" and "1,5"
    // are false. As an integer "1,5" gives 0, not a rounded value, while as a float both comma and
    // point are accepted.
    const TRead reads[] = {
        {"42", 42, true, 42, none},
        {"-1", -1, true, -1, none},
        {"0", 0, false, 0, none},
        {"TRUE", 0, true, 0, none},
        {"false", 0, false, 0, none},
        {"ja", 0, false, 0, none},
        {"1,5", 0, false, 1.5, none},
        {"1.5", 0, false, 1.5, TDateTime::EncodeDate(QDate::currentDate().year(), 5, 1)}, // lenient as Windows
        {"01.08.2024", 0, false, 0, august},
        {"1.8.2024 10:30:00", 0, false, 0, halfPastTen},
    };
    // Each text serves as the name of its own row, which keeps the rows apart without a further
    // column in the table above.
    for (const TRead& r : reads)
        PutRow(QString::fromUtf8(r.stored), QString::fromUtf8(r.stored));
    auto store = NewStore();
    for (const TRead& r : reads) {
        const QString name = QString::fromUtf8(r.stored);
        EXPECT_EQ(store->GetAsInteger(name), r.asInteger) << r.stored;
        EXPECT_EQ(store->GetAsBoolean(name), r.asBoolean) << r.stored;
        EXPECT_DOUBLE_EQ(store->GetAsFloat(name), r.asFloat) << r.stored;
        // The tolerance is in days: 1e-8 is just under a millisecond, enough for the rounding of
        // the time fraction.
        EXPECT_NEAR(store->GetDateTime(name).Value(), r.asDateTime.Value(), 1e-8) << r.stored;
    }
    EXPECT_EQ(store->GetDateTime(QStringLiteral("ohne Zeile")), none);

    // A date without a time part is written without one, and true is written as "-1", not "1".
    struct TWrite {
        const char* name;
        std::function<void(tConfig&)> set;
        const char* wertString;
    } const writes[] = {
        {"float", [](tConfig& s) { s.SetAsFloat("float", 2.25); }, "2,25"},
        {"date", [&](tConfig& s) { s.SetDateTime("date", august); }, "01.08.2024"},
        {"date-time", [&](tConfig& s) { s.SetDateTime("date-time", halfPastTen); }, "01.08.2024 10:30:00"},
        {"boolean true", [](tConfig& s) { s.SetAsBoolean("boolean true", true); }, "-1"},
        {"boolean false", [](tConfig& s) { s.SetAsBoolean("boolean false", false); }, "0"},
        {"integer", [](tConfig& s) { s.SetAsInteger("integer", -3); }, "-3"},
        {"list",
         [](tConfig& s) {
             // Entries with a space, a semicolon or a quote are put in quotes, and a quote inside
             // is doubled, so e"f becomes "e""f". The plain g stays bare.
             s.SetAsStringList("list", {"a b", "c;d", "e\"f", "g"});
         },
         R"("a b";"c;d";"e""f";g)"},
    };
    for (const TWrite& w : writes) {
        w.set(*store);
        EXPECT_EQ(Row(QString::fromUtf8(w.name)).toStdString(), std::string(w.wertString) + '|') << w.name;
    }
}

TEST_F(ConfigTest, NamesDifferingInCaseAreOneValueAndOneRow) {
    auto store = NewStore();
    store->SetAsString(QStringLiteral("Fenster.Breite"), QStringLiteral("x"));
    EXPECT_EQ(store->GetAsString(QStringLiteral("FENSTER.BREITE")), QStringLiteral("x"));
    // A second spelling must update the row of the first and not add one.
    store->SetAsString(QStringLiteral("fenster.breite"), QStringLiteral("y"));
    EXPECT_EQ(RowCount(), 1);
    // A new store has no held names to match against, so this spelling must find the row through
    // the table.
    EXPECT_EQ(NewStore()->GetAsString(QStringLiteral("FENSTER.breite")), QStringLiteral("y"));
}

TEST_F(ConfigTest, StringListsAndStreamsComeBackAsWritten) {
    // Entries that a careless split would break: a separator inside one, quotes around one, and an
    // empty entry in the middle that must not be dropped.
    const QStringList felder{"Nachname", "Geburts datum", "Ort; Ortsteil", "\"Spitzname\"", "", "Klasse"};
    QByteArray bytes;
    // Runs through all 256 byte values, including zero, quote and backslash, which would not
    // survive being treated as plain text.
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    {
        auto store = NewStore();
        // A missing row gives an empty list, but a null pointer for a stream, so callers must
        // check the stream before use.
        EXPECT_TRUE(store->GetAsStringList(QStringLiteral("Felder")).isEmpty());
        EXPECT_EQ(store->GetAsStream(QStringLiteral("Layout")), nullptr);
        store->SetAsStringList(QStringLiteral("Felder"), felder);
        store->SetAsStream(QStringLiteral("Layout"), bytes);
    }
    auto fresh = NewStore();
    EXPECT_EQ(fresh->GetAsStringList(QStringLiteral("Felder")), felder);
    const std::unique_ptr<QBuffer> stream = fresh->GetAsStream(QStringLiteral("Layout"));
    // Must stop the case on failure, as the next line dereferences the pointer.
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->readAll(), bytes);
}

TEST_F(ConfigTest, DeleteRemovesOnlyTheRowOfItsStore) {
    PutRow(QStringLiteral("SortOrder"), QStringLiteral("1"), 0);
    PutRow(QStringLiteral("SortOrder"), QStringLiteral("2"), 4711);
    // The store belongs to user 4711, while a row of the same name exists for 0. The spelling in
    // the first call differs from the row, and the second call returns false because the row is
    // already gone.
    auto store = NewStore(4711);
    EXPECT_TRUE(store->Delete(QStringLiteral("sortorder")));
    EXPECT_FALSE(store->Delete(QStringLiteral("SortOrder")));
    EXPECT_EQ(Row(QStringLiteral("SortOrder"), 0), QStringLiteral("1|"));
    EXPECT_EQ(Row(QStringLiteral("SortOrder"), 4711), QStringLiteral("-"));
}

TEST_F(ConfigTest, AConnectionTheServerDroppedIsMadeAgain) {
    PutRow(QStringLiteral("Spaeter"), QStringLiteral("da"));
    auto store = NewStore();
    KillOtherSessions(FDb);
    // The same store object has to go on working: first a read, then a write, with no error
    // reaching the caller.
    EXPECT_EQ(store->GetAsString(QStringLiteral("Spaeter")), QStringLiteral("da"));
    store->SetAsInteger(QStringLiteral("Neu"), 3);
    EXPECT_EQ(Row(QStringLiteral("Neu")), QStringLiteral("3|"));
}

} // namespace
} // namespace verko::test
