#pragma once
// TSqlScript runs a whole SQL file (schema, update scripts, dumps) statement by statement, as the server's own
// command-line client reads it: statements end at the delimiter (";" until a line "DELIMITER x" names another)
// outside quoted texts, backquoted names and comments. Conditional comments ("/*!40101 ... */") are kept, since
// the server executes them; comments count as no statement of their own. Statements are sent as they stand:
// no ":name" parameters are replaced, so routine labels and colons inside data need no care.
//
// A file is UTF-8 (with or without its byte-order mark) unless it starts with the mark of UTF-16 LE or BE, as the
// dumps of the old Windows program do. Files are read in blocks, so a dump of any size needs only its longest
// statement in memory.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <functional>

class QIODevice;
class TSqlConnection;

// The statement splitter on its own, fed with text in pieces of any size.
class TSqlStatementSplitter {
public:
    using TStatementSink = std::function<void(const QString& statement)>;

    explicit TSqlStatementSplitter(TStatementSink sink) : FSink(std::move(sink)) {}

    void Feed(QStringView text);
    // The text after the last delimiter counts as a statement of its own.
    void Finish();
    const QString& Delimiter() const { return FDelimiter; }

    // Every statement of a whole text, without its delimiter, trimmed.
    static QStringList Split(const QString& text);

private:
    enum class TState { Normal, SingleQuote, DoubleQuote, Backquote, BlockComment };
    void ProcessLine(QStringView line);
    void Emit();

    TStatementSink FSink;
    QString FDelimiter = QStringLiteral(";");
    QString FPending;   // an incomplete line
    QString FStatement; // the statement being collected
    bool FHasContent = false;
    TState FState = TState::Normal;
};

// The beginning of a statement for an error message: a failing INSERT of a dump can be megabytes long.
QString StatementExcerpt(QStringView statement);

class TSqlScript {
public:
    // Called after each statement with the bytes of the file read so far and the file's size (0 for a text).
    using TProgress = std::function<void(qint64 done, qint64 total)>;
    // Gives the statement to send in place of the one read.
    using TStatementFilter = std::function<QString(const QString& statement)>;

    explicit TSqlScript(TSqlConnection& connection) : FConnection(connection) {}

    void SetProgress(TProgress progress) { FProgress = std::move(progress); }
    void SetStatementFilter(TStatementFilter filter) { FFilter = std::move(filter); }

    // Each raises ESqlError at the first failing statement, with the server's text and error number and the
    // statement's number and beginning; the statements before it stay executed. A file that cannot be opened
    // raises EFOpenError.
    void ExecuteText(const QString& text);
    void ExecuteFile(const QString& fileName);
    void ExecuteStream(QIODevice& device, qint64 size);

    int StatementsExecuted() const { return FExecuted; }

private:
    void ExecuteStatement(const QString& statement);

    TSqlConnection& FConnection;
    TProgress FProgress;
    TStatementFilter FFilter;
    int FExecuted = 0;
};
