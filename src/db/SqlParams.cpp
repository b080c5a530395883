#include "db/SqlParams.h"

// What counts as a parameter:
// - ':' followed by [A-Za-z_][A-Za-z0-9_]*, outside '...' and "..." (backslash escapes and doubled quotes),
//   `...` (doubled backquotes), "-- " comments (two dashes and a blank or control character, or the end of the
//   text), # comments and /* */ comments. Executable comments (/*! ... */, /*M! ... */) are read as code, because
//   the server runs them.
// - ":=" (assignment to a user variable) and "::" are not parameters.
// - A colon right after an identifier or number character ("a:b", "lbl:BEGIN", "x:y") is not a parameter either.
//   Statements of this program always write a blank, '(', '=' or ',' before a parameter, and a literal pasted
//   straight after a word would fuse with it (x'..', b'..', N'..' and _utf8'..' are literals of their own).

namespace {

bool IsNameStart(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool IsNameChar(QChar c) {
    return IsNameStart(c) || (c.unicode() >= '0' && c.unicode() <= '9');
}

// MariaDB identifiers may also hold '$' and every character beyond ASCII.
bool IsWordChar(QChar c) {
    return IsNameChar(c) || c.unicode() == '$' || c.unicode() >= 0x80;
}

class TScanner {
public:
    explicit TScanner(const QString& sql) : FText(sql.constData()), FSize(sql.size()) {}

    std::vector<TSqlParamToken> Run() {
        std::vector<TSqlParamToken> result;
        while (FPos < FSize) {
            switch (FText[FPos].unicode()) {
            case '\'':
            case '"':
                SkipQuoted(FText[FPos], true);
                break;
            case '`':
                SkipQuoted(FText[FPos], false);
                break;
            case '#':
                SkipLine();
                break;
            case '-':
                if (At(FPos + 1) == '-' && (FPos + 2 >= FSize || IsBlankOrControl(FText[FPos + 2])))
                    SkipLine();
                else
                    ++FPos;
                break;
            case '/':
                if (At(FPos + 1) != '*')
                    ++FPos;
                else if (At(FPos + 2) == '!')
                    FPos += 3;
                else if (At(FPos + 2) == 'M' && At(FPos + 3) == '!')
                    FPos += 4;
                else
                    SkipBlockComment();
                break;
            case ':':
                Colon(result);
                break;
            default:
                ++FPos;
            }
        }
        return result;
    }

private:
    char16_t At(qsizetype pos) const { return pos < FSize ? FText[pos].unicode() : 0; }

    // The server ends a "--" comment's start on any blank or control character (its my_isspace/my_iscntrl).
    static bool IsBlankOrControl(QChar c) { return c.unicode() <= ' ' || c.unicode() == 0x7f; }

    // An unterminated quote runs to the end of the text, as the server reads it.
    void SkipQuoted(QChar quote, bool backslashEscapes) {
        ++FPos;
        while (FPos < FSize) {
            const QChar c = FText[FPos];
            if (backslashEscapes && c == '\\') {
                FPos += 2;
            } else if (c == quote) {
                if (At(FPos + 1) == quote.unicode()) {
                    FPos += 2;
                } else {
                    ++FPos;
                    return;
                }
            } else {
                ++FPos;
            }
        }
        FPos = FSize;
    }

    void SkipLine() {
        while (FPos < FSize && FText[FPos] != '\n')
            ++FPos;
    }

    void SkipBlockComment() {
        FPos += 2;
        while (FPos < FSize && !(FText[FPos] == '*' && At(FPos + 1) == '/'))
            ++FPos;
        FPos = qMin(FPos + 2, FSize);
    }

    void Colon(std::vector<TSqlParamToken>& result) {
        const char16_t next = At(FPos + 1);
        if (next == ':' || next == '=') {
            FPos += 2;
            return;
        }
        if ((FPos > 0 && IsWordChar(FText[FPos - 1])) || !IsNameStart(QChar(next))) {
            ++FPos;
            return;
        }
        qsizetype end = FPos + 2;
        while (end < FSize && IsNameChar(FText[end]))
            ++end;
        TSqlParamToken token;
        token.Start = int(FPos);
        token.Length = int(end - FPos);
        token.Name = QString(FText + FPos + 1, end - FPos - 1);
        result.push_back(std::move(token));
        FPos = end;
    }

    const QChar* FText;
    qsizetype FSize;
    qsizetype FPos = 0;
};

} // namespace

std::vector<TSqlParamToken> FindSqlParams(const QString& sql) {
    return TScanner(sql).Run();
}

QString RenderSqlParams(const QString& sql, const std::vector<TSqlParamToken>& tokens,
                        const std::function<QString(std::size_t)>& literal, qsizetype from) {
    // A text without parameters (a set-based visitor's joined rows, often megabytes) goes as it is, uncopied.
    if (tokens.empty() && from == 0)
        return sql;
    QString result;
    result.reserve(sql.size() - from + qsizetype(tokens.size()) * 8);
    qsizetype pos = from;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        result += QStringView(sql).mid(pos, tokens[i].Start - pos);
        result += literal(i);
        pos = tokens[i].Start + tokens[i].Length;
    }
    result += QStringView(sql).mid(pos);
    return result;
}
