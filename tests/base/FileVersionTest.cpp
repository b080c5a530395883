/*
 * Checks how version numbers are read from a file and written as text. The running test program
 * serves as the file that has a version, and a missing path, a folder and a one-byte file as those
 * that have none.
 */
#include "base/FileVersion.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

// VERKO_TEST_PROJECT_VERSION: the CMake project version, handed in by the test's build.
TEST(FileVersion, RunningProgramCarriesTheProjectVersion) {
    const QString project = QStringLiteral(VERKO_TEST_PROJECT_VERSION);
    const QStringList parts = project.split(u'.');
    // Stops the test here, since the indexing of the parts below needs them to exist.
    ASSERT_EQ(parts.size(), 4) << "the project version has four numbers";
    EXPECT_EQ(GetExeVersion(true), project);
    EXPECT_EQ(GetExeVersion(false), parts[0] + u'.' + parts[1]);
    EXPECT_EQ(GetFileVersion(QCoreApplication::applicationFilePath(), true), project);
    TFileVersion v;
    ASSERT_TRUE(GetFileVersionNumbers(QCoreApplication::applicationFilePath(), v));
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build), project);
}

TEST(FileVersion, OtherFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("fehlt.exe"));
    EXPECT_EQ(GetFileVersion(missing, false), QString());
    EXPECT_EQ(GetFileVersion(missing, true), QString());
    EXPECT_EQ(GetFileVersion(dir.path(), false), QString()) << "a folder is no file";

    const QString other = dir.filePath(QStringLiteral("anderes.bin"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // An existing file without version data gives zeros, while a missing one gives an empty text,
    // so callers can tell the two apart.
    EXPECT_EQ(GetFileVersion(other, false), QStringLiteral("0.0"));
    EXPECT_EQ(GetFileVersion(other, true), QStringLiteral("0.0.0.0"));
    // Four different numbers other than zero, so a partial overwrite or a reset would show.
    TFileVersion kept{7, 8, 9, 10};
    EXPECT_FALSE(GetFileVersionNumbers(other, kept));
    EXPECT_EQ(VersionText(kept, true), QStringLiteral("7.8.9.10")) << "a failed read leaves the numbers";
}

TEST(FileVersion, TextHasNoLeadingZeros) {
    EXPECT_EQ(VersionText({2, 10, 0, 9}, false), QStringLiteral("2.10"));
    EXPECT_EQ(VersionText({2, 10, 0, 9}, true), QStringLiteral("2.10.0.9"));
    // 65535 is the largest 16-bit number; a signed 16-bit type would turn it into -1.
    EXPECT_EQ(VersionText({65535, 0, 1, 0}, true), QStringLiteral("65535.0.1.0"));
}
