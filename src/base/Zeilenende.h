#pragma once
// The Windows world's line end, which SQL scripts, statistics files and messages of the program are written with.
#include <QtCore/QString>

inline const QString kCrLf = QStringLiteral("\r\n");
