#include "opf/SetBasedRows.h"

#include "db/SqlParams.h"
#include "db/SqlQuery.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <utility>

struct TtiSetBasedRows::TForm {
    bool Update = false;
    QString Head;                                  // INSERT: the text up to and with VALUES
    QString Table;                                 // UPDATE: the table
    QStringList Params;                            // UPDATE: the parameters, each once, in order of first appearance
    std::vector<std::pair<QString, QString>> Sets; // column, parameter
    std::vector<std::pair<QString, QString>> Keys; // column, parameter
};

namespace {

// A joined statement stays well below the server's packet limit; a longer run is sent in parts.
constexpr qsizetype kMaxLength = qsizetype(1) << 20;

// The position of the parenthesis that closes the one at `open`, outside quoted texts and identifiers; -1 when
// there is none or a statement separator comes first.
qsizetype ClosingParenthesis(const QString& text, qsizetype open) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            quote = c;
        else if (c == QLatin1Char(';'))
            return -1;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

// "column = :param"; false for anything else.
bool Assignment(const QString& part, std::pair<QString, QString>& result) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\w+)\s*=\s*:(\w+)\s*$)"));
    const QRegularExpressionMatch match = pattern.match(part);
    if (!match.hasMatch())
        return false;
    result = {match.captured(1), match.captured(2)};
    return true;
}

std::shared_ptr<const TtiSetBasedRows::TForm> ParseInsert(const QString& text) {
    static const QRegularExpression head(QStringLiteral(R"(^\s*INSERT\s+INTO\s+\w+\s*\([\w\s,]*\)\s*VALUES\s*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(text);
    if (!match.hasMatch())
        return nullptr;
    const qsizetype open = match.capturedEnd();
    if (open >= text.size() || text[open] != QLatin1Char('('))
        return nullptr;
    const qsizetype close = ClosingParenthesis(text, open);
    if (close < 0 || !text.mid(close + 1).trimmed().isEmpty())
        return nullptr;
    auto form = std::make_shared<TtiSetBasedRows::TForm>();
    form->Head = text.left(open);
    return form;
}

std::shared_ptr<const TtiSetBasedRows::TForm> ParseUpdate(const QString& text) {
    static const QRegularExpression statement(QStringLiteral(R"(^\s*UPDATE\s+(\w+)\s+SET\s+(.+?)\s+WHERE\s+(.+?)\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression und(QStringLiteral(R"(\s+AND\s+)"), QRegularExpression::CaseInsensitiveOption);
    for (const QChar c : text)
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char(';'))
            return nullptr;
    const QRegularExpressionMatch match = statement.match(text);
    if (!match.hasMatch())
        return nullptr;
    auto form = std::make_shared<TtiSetBasedRows::TForm>();
    form->Update = true;
    form->Table = match.captured(1);
    QSet<QString> seen;
    const auto param = [&](const QString& name) {
        if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            form->Params << name;
        }
    };
    for (const QString& part : match.captured(2).split(QLatin1Char(','))) {
        std::pair<QString, QString> set;
        if (!Assignment(part, set))
            return nullptr;
        form->Sets.push_back(set);
        param(set.second);
    }
    for (QString part : match.captured(3).split(und)) {
        part = part.trimmed();
        while (part.startsWith(QLatin1Char('(')) && part.endsWith(QLatin1Char(')')))
            part = part.mid(1, part.size() - 2).trimmed();
        std::pair<QString, QString> key;
        if (!Assignment(part, key))
            return nullptr;
        form->Keys.push_back(key);
        param(key.second);
    }
    return form;
}

} // namespace

TtiSetBasedRows::TtiSetBasedRows() = default;

TtiSetBasedRows::~TtiSetBasedRows() = default;

std::shared_ptr<const TtiSetBasedRows::TForm> TtiSetBasedRows::FormOf(const QString& sqlText) {
    // A visitor's statement is one of a few fixed texts: each is looked at once.
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const TForm>> forms;
    const QMutexLocker lock(&mutex);
    const auto found = forms.constFind(sqlText);
    if (found != forms.constEnd())
        return *found;
    std::shared_ptr<const TForm> form = ParseInsert(sqlText);
    if (!form)
        form = ParseUpdate(sqlText);
    // A parameter in the head would be rendered there, not in the row.
    if (form && !form->Update && !FindSqlParams(form->Head).empty())
        form = nullptr;
    forms.insert(sqlText, form);
    return form;
}

bool TtiSetBasedRows::Joinable(const QString& sqlText) {
    return FormOf(sqlText) != nullptr;
}

QString TtiSetBasedRows::KeyOf(const TSqlQuery& query) const {
    QStringList key;
    for (const auto& [column, param] : FForm->Keys)
        key << query.ParamLiteral(param);
    return key.join(QChar(0x1f));
}

bool TtiSetBasedRows::Accepts(const TSqlQuery& query) const {
    if (!FForm)
        return Joinable(query.SQL());
    if (query.SQL() != FText || FLength > kMaxLength)
        return false;
    return !FForm->Update || !FKeys.contains(KeyOf(query));
}

void TtiSetBasedRows::Add(const TSqlQuery& query, TtiObject* object) {
    if (!FForm) {
        FForm = FormOf(query.SQL());
        FText = query.SQL();
    }
    TRow row{object, QString(), QString()};
    if (FForm->Update) {
        row.Text = query.RenderedSQL();
        QStringList literals;
        for (const QString& param : FForm->Params) {
            const QString literal = query.ParamLiteral(param);
            // The first row names the columns the others fill.
            literals << (FRows.empty() ? literal + QStringLiteral(" AS ") + TSqlQuery::QuoteIdentifier(param)
                                       : literal);
        }
        QString values = literals.join(QStringLiteral(", "));
        FKeys.insert(KeyOf(query));
        FLength += values.size();
        FValues << std::move(values);
    } else {
        // The head holds no parameter (FormOf): the values alone are rendered, straight into the joined statement,
        // the head is shared. A row's values are those of its own statement from the head on, trimmed.
        const qsizetype before = FJoined.size();
        if (FJoined.isEmpty())
            FJoined = FForm->Head;
        else
            FJoined += QLatin1StringView(", ");
        const qsizetype from = FJoined.size();
        try {
            query.AppendRenderedSQL(FJoined, FForm->Head.size());
        } catch (...) {
            FJoined.truncate(before);
            throw;
        }
        while (FJoined.size() > from && FJoined.back().isSpace())
            FJoined.chop(1);
        row.Head = FForm->Head;
        row.From = from;
        row.Length = FJoined.size() - from;
        FLength += row.Length;
    }
    FRows.push_back(std::move(row));
}

QString TtiSetBasedRows::JoinedStatement() const {
    if (!FForm)
        return QString();
    if (!FForm->Update)
        return FJoined;
    QStringList on;
    for (const auto& [column, param] : FForm->Keys)
        on << QStringLiteral("target.%1 = source.%2")
                  .arg(TSqlQuery::QuoteIdentifier(column), TSqlQuery::QuoteIdentifier(param));
    QStringList set;
    for (const auto& [column, param] : FForm->Sets)
        set << QStringLiteral("target.%1 = source.%2")
                   .arg(TSqlQuery::QuoteIdentifier(column), TSqlQuery::QuoteIdentifier(param));
    return QStringLiteral("UPDATE %1 AS target JOIN (SELECT %2) AS source ON %3 SET %4")
        .arg(FForm->Table, FValues.join(QStringLiteral(" UNION ALL SELECT ")), on.join(QStringLiteral(" AND ")),
             set.join(QStringLiteral(", ")));
}

std::vector<TtiSetBasedRows::TRow> TtiSetBasedRows::Take() {
    std::vector<TRow> rows = std::move(FRows);
    // The rows' values stay where they were written; the set lets go of its text first, so that it is not copied.
    const QString joined = std::exchange(FJoined, QString());
    if (!joined.isEmpty())
        for (TRow& row : rows)
            row.Text = joined;
    FRows.clear();
    FValues.clear();
    FKeys.clear();
    FForm.reset();
    FText.clear();
    FLength = 0;
    return rows;
}
