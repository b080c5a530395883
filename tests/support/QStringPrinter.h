#pragma once
// GoogleTest prints a QString (and so a QStringList) as its text in failure messages, not as a dump of UTF-16
// code units. Include it where tests compare texts.
#include <QtCore/QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
