#pragma once
// The bytes of a file a test wrote, for comparing it byte for byte with a fixture; a file that cannot be opened fails
// the test and reads as empty.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <gtest/gtest.h>

namespace verko::test {

inline QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

} // namespace verko::test
