#pragma once
// The ":name" parameter scanner of TSqlQuery, apart from the query so that it can be tested and fuzzed without a
// server. It follows MariaDB's lexer wherever a difference would put a parameter where the server sees a string or
// a comment.
#include <QtCore/QString>
#include <functional>
#include <vector>

// One parameter occurrence found in a statement text; exposed for the parser's tests and the fuzz target.
struct TSqlParamToken {
    int Start = 0;  // offset of the ':'
    int Length = 0; // ':' plus the name
    QString Name;
};

// Finds the parameter occurrences of a text, in text order.
std::vector<TSqlParamToken> FindSqlParams(const QString& sql);

// The text from `from` on with token i replaced by literal(i); the tokens are those FindSqlParams gave for this
// text, none of them before `from`.
QString RenderSqlParams(const QString& sql, const std::vector<TSqlParamToken>& tokens,
                        const std::function<QString(std::size_t)>& literal, qsizetype from = 0);
