#pragma once
// Lines of the central bank's bank-code file in the IBAN service's fixed-width form, and the file written as the
// service reads it (Windows-1252, CR LF).
#include "base/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

namespace verko::test {

// One line: fixed-width fields, 168 characters.
inline QString BankRecord(const QString& blz, char merkmal, const QString& name, const QString& plz, const QString& ort,
                          const QString& bic, const QString& satz) {
    QString line = blz.leftJustified(8) + QLatin1Char(merkmal) + name.leftJustified(58) + plz.leftJustified(5) +
                   ort.leftJustified(35) + name.left(27).leftJustified(27) + QStringLiteral("     ") +
                   bic.leftJustified(11) + QStringLiteral("09") + satz.rightJustified(6, QLatin1Char('0')) +
                   QStringLiteral("U000000000");
    EXPECT_EQ(line.size(), 168);
    return line;
}

inline void WriteBankCodeFile(const QString& path, const QStringList& lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(ToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

} // namespace verko::test
