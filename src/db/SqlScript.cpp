/*
 * Cuts SQL text into statements and sends them to the server one after the other. Text goes into
 * Feed in pieces, ProcessLine walks it line by line as a small state machine, and Emit hands a
 * finished statement to the sink, which in a TSqlScript run is ExecuteStatement. State, delimiter
 * and collected text outlive the single line, so a quoted text or a comment may span lines and
 * pieces. Feed must be followed by Finish, or a last statement without a delimiter is lost. An
 * error thrown by a statement leaves through Feed or Finish and ends the run.
 */
#include "db/SqlScript.h"

#include "base/FileHelpers.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"

#include <QtCore/QFile>
#include <QtCore/QStringDecoder>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace {

// 1 << 20 is 1048576 bytes, the most that one read of the device takes.
constexpr qint64 kBlockSize = 1 << 20;
// How much of a failing statement the error text shows: enough to recognise it, not a whole extended insert.
constexpr int kStatementExcerpt = 300;

bool IsBlank(QChar c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// "DELIMITER x" at the start of a line (the client's command, any case); the new delimiter, or none.
bool DelimiterCommand(QStringView line, QString& delimiter) {
    const QStringView text = line.trimmed();
    static const QLatin1String keyword("delimiter");
    if (text.size() <= keyword.size() || !text.startsWith(keyword, Qt::CaseInsensitive) ||
        !IsBlank(text[keyword.size()]))
        return false;
    QStringView rest = text.mid(keyword.size()).trimmed();
    qsizetype end = 0;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    delimiter = rest.left(end).toString();
    // An empty delimiter would match everywhere in ProcessLine and advance by nothing, so its loop
    // would not end.
    return !delimiter.isEmpty();
}

} // namespace

void TSqlStatementSplitter::Feed(QStringView text) {
    // Whole lines only: the client's commands and the line comments are line-based, and so no lookahead ever
    // crosses the end of a piece.
    while (!text.isEmpty()) {
        const qsizetype newline = text.indexOf('\n');
        if (newline < 0) {
            FPending += text;
            return;
        }
        if (FPending.isEmpty()) {
            ProcessLine(text.left(newline + 1));
        } else {
            FPending += text.left(newline + 1);
            const QString line = std::move(FPending);
            // A moved-from QString has no promised value, so it is cleared before more text is
            // added to it.
            FPending.clear();
            ProcessLine(line);
        }
        text = text.mid(newline + 1);
    }
}

void TSqlStatementSplitter::Finish() {
    if (!FPending.isEmpty()) {
        const QString line = std::move(FPending);
        FPending.clear();
        ProcessLine(line);
    }
    Emit();
    // A quote or comment left open at the end must not carry over into text fed later. The
    // delimiter last named does stay in force.
    FState = TState::Normal;
}

void TSqlStatementSplitter::Emit() {
    // Without content there is nothing to send: "SELECT 1;;" gives one statement, and plain
    // comments after the last delimiter are dropped.
    if (FHasContent) {
        const QString statement = FStatement.trimmed();
        // The members are reset before the sink runs: the sink may throw, and the statement must
        // not be handed out a second time then.
        FStatement.clear();
        FHasContent = false;
        FSink(statement);
    } else {
        FStatement.clear();
    }
}

void TSqlStatementSplitter::ProcessLine(QStringView line) {
    // Within a statement a line that begins with this word is SQL. Comments are no content, so the
    // command is still seen after them, and they are dropped with it.
    if (FState == TState::Normal && !FHasContent) {
        QString delimiter;
        if (DelimiterCommand(line, delimiter)) {
            FStatement.clear();
            FDelimiter = delimiter;
            return;
        }
    }
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line[i];
        const QChar next = i + 1 < n ? line[i + 1] : QChar();
        switch (FState) {
        case TState::Normal:
            // Tested first, so a delimiter wins over a comment or quote that begins with the same
            // characters. It is skipped, not copied into the statement.
            if (line.mid(i).startsWith(FDelimiter, Qt::CaseInsensitive)) {
                Emit();
                i += FDelimiter.size();
                continue;
            }
            // Two dashes need a blank or the line's end behind them: "5--3" is arithmetic, "5 --
            // 3" has a comment.
            if (c == '#' || (c == '-' && next == '-' && (i + 2 >= n || IsBlank(line[i + 2])))) {
                // A line comment: kept in the text (the server ignores it) up to the line's end.
                FStatement += line.mid(i);
                return;
            }
            if (c == '/' && next == '*') {
                const QStringView after = line.mid(i + 2);
                // Conditional comments are SQL for the server.
                if (after.startsWith('!') || after.startsWith(QLatin1String("M!")))
                    FHasContent = true;
                FState = TState::BlockComment;
                FStatement += QLatin1String("/*");
                i += 2;
                continue;
            }
            if (c == '\'')
                FState = TState::SingleQuote;
            else if (c == '"')
                FState = TState::DoubleQuote;
            else if (c == '`')
                FState = TState::Backquote;
            if (!IsBlank(c))
                FHasContent = true;
            FStatement += c;
            ++i;
            break;
        case TState::SingleQuote:
        case TState::DoubleQuote: {
            const QChar quote = FState == TState::SingleQuote ? QChar('\'') : QChar('"');
            FStatement += c;
            ++i;
            // A backslash takes the next character with it, so the inner quote of 'it\'s' does not
            // end the text.
            if (c == '\\' && i < n) {
                FStatement += line[i];
                ++i;
            } else if (c == quote) {
                // A doubled quote, as in 'it''s', stands for one inside the text. Both are taken
                // in one step, or the second would be read as the closing one.
                if (next == quote) {
                    FStatement += next;
                    ++i;
                } else {
                    FState = TState::Normal;
                }
            }
            break;
        }
        case TState::Backquote:
            FStatement += c;
            ++i;
            if (c == '`') {
                if (next == '`') {
                    FStatement += next;
                    ++i;
                } else {
                    FState = TState::Normal;
                }
            }
            break;
        case TState::BlockComment:
            FStatement += c;
            ++i;
            if (c == '*' && next == '/') {
                FStatement += next;
                ++i;
                FState = TState::Normal;
            }
            break;
        }
    }
}

QStringList TSqlStatementSplitter::Split(const QString& text) {
    QStringList result;
    TSqlStatementSplitter splitter([&result](const QString& statement) { result << statement; });
    splitter.Feed(text);
    splitter.Finish();
    return result;
}

QString StatementExcerpt(QStringView statement) {
    if (statement.size() <= kStatementExcerpt)
        return statement.toString();
    return statement.left(kStatementExcerpt).toString() + QStringLiteral(" ...");
}

void TSqlScript::ExecuteStatement(const QString& read) {
    // The filter's text is what gets sent, and also what the error message quotes.
    const QString statement = FFilter ? FFilter(read) : read;
    QSqlQuery query(FConnection.Database());
    query.setForwardOnly(true);
    bool ok = query.exec(statement);
    // Drain every result, so that the next statement finds the connection in step.
    while (ok && query.nextResult()) {
    }
    // nextResult gives false after the last result and on a failure alike, so lastError has to
    // tell the two apart.
    if (ok)
        ok = query.lastError().type() == QSqlError::NoError;
    if (!ok) {
        const QSqlError error = query.lastError();
        const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        // FExecuted counts the successes: when two statements went through and the next fails, the
        // message names number 3.
        throw ESqlError(
            QStringLiteral("%1\r\n\r\nAnweisung %2: %3").arg(text).arg(FExecuted + 1).arg(StatementExcerpt(statement)),
            error.nativeErrorCode().toInt());
    }
    ++FExecuted;
}

void TSqlScript::ExecuteText(const QString& text) {
    if (!FConnection.IsOpen())
        throw ESqlError(QStringLiteral("TSqlScript: the connection is not open"));
    FExecuted = 0;
    TSqlStatementSplitter splitter([this](const QString& statement) {
        ExecuteStatement(statement);
        if (FProgress)
            FProgress(0, 0);
    });
    splitter.Feed(text);
    splitter.Finish();
}

void TSqlScript::ExecuteFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2").arg(fileName, file.errorString()));
    ExecuteStream(file, file.size());
}

void TSqlScript::ExecuteStream(QIODevice& device, qint64 size) {
    if (!FConnection.IsOpen())
        throw ESqlError(QStringLiteral("TSqlScript: the connection is not open"));
    FExecuted = 0;
    // Peeking leaves the bytes in the device, so a file without a mark loses nothing.
    const QByteArray head = device.peek(3);
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    if (head.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        device.skip(2);
    } else if (head.startsWith("\xFE\xFF")) {
        encoding = QStringDecoder::Utf16BE;
        device.skip(2);
    } else if (head.startsWith("\xEF\xBB\xBF")) {
        device.skip(3);
    }
    // The decoder keeps the beginning of a character that a block's end cuts in two, so one
    // decoder has to serve the whole loop.
    QStringDecoder decoder(encoding);
    // Counting starts behind the mark: 1000 bytes with a mark of 3 give 3 + 997 and end at the
    // file's size.
    qint64 done = device.pos();
    TSqlStatementSplitter splitter([&](const QString& statement) {
        ExecuteStatement(statement);
        if (FProgress)
            FProgress(done, size);
    });
    while (!device.atEnd()) {
        const QByteArray block = device.read(kBlockSize);
        if (block.isEmpty())
            break;
        // Added before Feed, so the statements completed by one block report the same position:
        // 1572864 bytes give 1048576 first, then 1572864.
        done += block.size();
        const QString text = decoder.decode(block);
        splitter.Feed(text);
    }
    splitter.Finish();
}
