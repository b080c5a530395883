// Where the scanner sees parameters: only where the server reads code, never in strings, identifiers or comments.
#include "db/SqlParams.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

namespace verko::test {
namespace {

// "name@offset" per token, blank-separated, for short readable expectations.
std::string Found(const QString& sql) {
    QStringList result;
    for (const TSqlParamToken& t : FindSqlParams(sql)) {
        // A token covers the colon and the name, so ":Id" has length 3 for a name of 2.
        EXPECT_EQ(t.Length, t.Name.size() + 1) << sql.toStdString();
        // The offset is that of the colon, not of the first letter of the name.
        result << QStringLiteral("%1@%2").arg(t.Name).arg(t.Start);
    }
    return result.join(' ').toStdString();
}

TEST(SqlParams, FindsParametersOnlyWhereTheServerReadsCode) {
    struct TCase {
        const char* Name;
        QString Sql;
        const char* Expected;
    };
    // Offsets count from 0 over the text after C++ escapes are resolved. In the dash comment case,
    // ":b" stands at 7, the comment runs from 10 to the line break at 15, and the next parameter
    // is ":c" at 18. An empty expectation means that no token may be found. Names keep the case
    // they are written in, and a repeated name gives a token for each place.
    const TCase cases[] = {
        {"plain", "SELECT * FROM t WHERE Id = :Id AND x=:x2", "Id@27 x2@37"},
        {"after brackets and commas", "VALUES(:a,:b)", "a@7 b@10"},
        {"at the very start and end", ":a+:b", "a@0 b@3"},
        {"single quotes", "SELECT ':a', :b", "b@13"},
        {"backslash-escaped quote", "SELECT 'x\\':a', :b", "b@16"},
        {"doubled quote", "SELECT 'it'':a', :b", "b@17"},
        {"double quotes", "SELECT \":a \\\" :c\", :b", "b@19"},
        {"backquotes with doubled backquote", "SELECT `x``:a`, :b", "b@16"},
        {"backslash in backquotes escapes nothing", "SELECT `x\\`, :b", "b@13"},
        {"dash comment", "SELECT :b -- :a\n, :c", "b@7 c@18"},
        {"dash comment with tab", "SELECT 1 --\t:a", ""},
        {"dash comment at the end", "SELECT :b --", "b@7"},
        {"two dashes without blank are two minus signs", "SELECT 1--:a", "a@10"},
        {"hash comment", "SELECT :b # :a\r\n:c", "b@7 c@16"},
        {"block comment", "SELECT /* :a \n :x */ :b", "b@21"},
        {"unterminated block comment", "SELECT :b /* :a", "b@7"},
        {"executable comment is code", "SELECT /*!50001 :a */ :b", "a@16 b@22"},
        {"MariaDB executable comment is code", "SELECT /*M!100100 :a */", "a@18"},
        {"assignment", "SELECT @x:=:a, @y := :b", "a@11 b@21"},
        {"double colon", "SELECT a::b, ::c, :d", "d@18"},
        {"colon after a word character", "SELECT a:b, 12:30, lbl:BEGIN, x$:y, \xc3\xa4:z", ""},
        {"colon after a quote or bracket", "SELECT 'x':a, (1):b", "a@10 b@17"},
        {"digit cannot start a name", "SELECT :1, :_a, :a1_b", "_a@11 a1_b@16"},
        {"lone colons", ": :: ::: :", ""},
        {"unterminated string hides the rest", "SELECT :a, 'x :b", "a@7"},
        {"repeated names in any case", "SELECT :Id, :ID, :id", "Id@7 ID@12 id@17"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Found(c.Sql), c.Expected) << c.Name;
}

TEST(SqlParams, RendersEachTokenInItsPlace) {
    const QString sql = QStringLiteral("SELECT :a, ':a', :bb -- :a\n");
    const std::vector<TSqlParamToken> tokens = FindSqlParams(sql);
    // One literal per token, not per ":name" seen in the text: the ones inside the string and the
    // comment are no tokens, so index 0 is :a and index 1 is :bb.
    const QStringList literals{QStringLiteral("'first'"), QStringLiteral("NULL")};
    // Everything between the tokens must come through unchanged, including the quoted ':a' and the
    // comment. The replacements differ in length from the names, so a wrong offset after the first
    // one would show.
    EXPECT_EQ(RenderSqlParams(sql, tokens, [&](std::size_t i) { return literals[qsizetype(i)]; }).toStdString(),
              "SELECT 'first', ':a', NULL -- :a\n");
}

} // namespace
} // namespace verko::test
