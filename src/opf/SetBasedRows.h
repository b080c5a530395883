#pragma once
// TtiSetBasedRows: the one-row statements of a save visitor that writes set-based, joined into one statement per
// run of rows of the same statement text. Two forms join:
//   INSERT INTO table (columns) VALUES (values)
//     -> INSERT INTO table (columns) VALUES (row 1), (row 2) ...
//   UPDATE table SET column = :param, ... WHERE key = :param AND ...
//     -> UPDATE table AS target JOIN (SELECT row 1 UNION ALL SELECT row 2 ...) AS source ON target.key = source.key
//        ... SET target.column = source.param, ...
// Each row keeps its own statement as the one-row road rendered it: a row alone runs that statement, and a joined
// statement the server refuses is followed by the rows' own statements, so that the refusal names the row it was
// about (the server undoes a refused statement, the transaction around it stays). Any other text is not joined.
// The rows are stored in the order they were added and with the very literals the one-row statements bind.
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <memory>
#include <vector>

class TtiObject;
class TSqlQuery;

class TtiSetBasedRows {
public:
    struct TRow {
        TtiObject* Object = nullptr;
        // The row's own statement, every parameter rendered, is Head + the part of Text from From with Length
        // characters (-1: the rest): an INSERT's head is the statement text's, shared by its rows, and its values
        // lie in the joined statement; an UPDATE's text is its whole statement.
        QString Head;
        QString Text;
        qsizetype From = 0;
        qsizetype Length = -1;
        QString Statement() const {
            QString statement = Head;
            statement += QStringView(Text).mid(From, Length);
            return statement;
        }
    };

    TtiSetBasedRows();
    ~TtiSetBasedRows();
    TtiSetBasedRows(const TtiSetBasedRows&) = delete;
    TtiSetBasedRows& operator=(const TtiSetBasedRows&) = delete;

    // Whether a statement text has one of the two forms.
    static bool Joinable(const QString& sqlText);
    // Whether the query's statement (bound) joins the pending rows: the same text, a key not yet among them (an
    // update of the same row twice keeps its order against itself), and the joined text not grown too long. An
    // empty set takes any joinable statement.
    bool Accepts(const TSqlQuery& query) const;
    // Adds the query's bound statement for the object; the caller has checked Accepts.
    void Add(const TSqlQuery& query, TtiObject* object);

    bool IsEmpty() const { return FRows.empty(); }
    std::size_t Count() const { return FRows.size(); }
    // The joined statement of the pending rows.
    QString JoinedStatement() const;
    // The pending rows, and the set empty again.
    std::vector<TRow> Take();

    // The parsed form of a statement text.
    struct TForm;

private:
    static std::shared_ptr<const TForm> FormOf(const QString& sqlText);
    QString KeyOf(const TSqlQuery& query) const;

    std::shared_ptr<const TForm> FForm;
    QString FText;
    std::vector<TRow> FRows;
    // An INSERT's joined statement as its rows are added: the head, then each row's values (a row's From and
    // Length point into it), written in place.
    QString FJoined;
    QStringList FValues; // per row of an UPDATE: the SELECT list
    QSet<QString> FKeys;
    qsizetype FLength = 0;
};
