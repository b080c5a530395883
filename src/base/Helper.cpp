/*
 * Both helpers walk the text one UTF-16 unit at a time and keep no state; an empty text gives an
 * empty name, or false.
 */
#include "base/Helper.h"

QString THelper::FilenameStringReplace(const QString& fileName) {
    QString result;
    result.reserve(fileName.size());
    for (QChar c : fileName) {
        switch (c.unicode()) {
        case '*':
        case ':':
        case '/':
        case '<':
        case '>':
        case '|':
        case '?':
            result += QLatin1Char('_');
            break;
        // No "_" here, so a quoted name gets shorter.
        case '"':
            break;
        default:
            result += c;
            break;
        }
    }
    return result;
}

bool HatSonderzeichen(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() > 127)
            return true;
    }
    return false;
}
