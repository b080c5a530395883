/*
 * Checks which update scripts are chosen to bring a database from its version to the highest one
 * that can be reached. Each case creates empty files with the given names in a folder of its own,
 * has FindUpdateScripts read the folder, hands the result to a root node holding the database's
 * version and asks that node for the best path. The path is compared as one line of file names, so
 * both the choice and the order of the scripts count.
 */
#include "persistence/DatabaseUpdate.h"
#include "persistence/FileNode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// An empty path gives an empty string, which is what the cases without a usable script expect.
QString PathText(const TFileEntryList& path) {
    QStringList names;
    for (const TFileEntry& entry : path)
        names << entry.Filename();
    return names.join(QStringLiteral(" > "));
}

// The scripts as the update folder would hold them; the chain found from the database's version.
TEST(UpdateChainTest, PicksTheChainToTheHighestVersionWithTheFewestScripts) {
    struct Case {
        const char* name;
        TVersionRec database;
        QStringList files;
        const char* expected;
    };
    // The highest version reached decides first, then the smaller number of scripts. From 2.9, the
    // two scripts over 2.11 to 3.0 beat the single one to 2.12. From 2.7, the chain over 2.8 to
    // 2.10 beats the direct script to 2.9, because 10 is greater than 9 as a number although "10"
    // sorts before "9" as text.
    const Case cases[] = {
        {"a direct script beats a chain of two", {2, 9},
         {"ver2.9to2.10.sql", "ver2.10to2.11.sql", "ver2.9to2.11.sql"}, "ver2.9to2.11.sql"},
        {"the chain of two when there is no direct one", {2, 9}, {"ver2.9to2.10.sql", "ver2.10to2.11.sql"},
         "ver2.9to2.10.sql > ver2.10to2.11.sql"},
        {"minor versions compare as numbers", {2, 7}, {"ver2.7to2.8.sql", "ver2.8to2.10.sql", "ver2.7to2.9.sql"},
         "ver2.7to2.8.sql > ver2.8to2.10.sql"},
        {"a longer chain to a higher version wins", {2, 9},
         {"ver2.9to2.11.sql", "ver2.11to3.0.sql", "ver2.9to2.12.sql"}, "ver2.9to2.11.sql > ver2.11to3.0.sql"},
        {"a gap ends the chain", {2, 9}, {"ver2.9to2.10.sql", "ver2.11to2.12.sql"}, "ver2.9to2.10.sql"},
        {"only scripts from other versions", {2, 9}, {"ver2.7to2.8.sql", "ver2.10to2.11.sql"}, ""},
        {"no script", {2, 9}, {}, ""},
        {"a script back to an older version is never taken", {2, 9}, {"ver2.9to2.8.sql"}, ""},
        {"ties go to the chain found first", {2, 9},
         {"ver2.11to2.12.sql", "ver2.9to2.11.sql", "ver2.10to2.12.sql", "ver2.9to2.10.sql"},
         "ver2.9to2.10.sql > ver2.10to2.12.sql"},
        {"names in capitals and dots standing for any character", {2, 7}, {"VER2.7TO2.8.SQL", "ver2x8to2x9.sql"},
         "VER2.7TO2.8.SQL > ver2x8to2x9.sql"},
        {"names that do not match are skipped", {2, 7},
         {"ver2.7to2.8.sql.bak", "ver2.7to2.8.txt", "xver2.7to2.8.sql", "ver99999999999.0to100000000000.0.sql"}, ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the scripts of one case out of the next; it is removed
        // at the end of the pass.
        QTemporaryDir dir;
        for (const QString& name : c.files) {
            // Nothing is written into the files, so the choice can rest on their names alone.
            QFile file(QDir(dir.path()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
        }
        TFileNode root(c.database);
        // The scripts must be assigned before the search, since the root starts with nothing but
        // the database's version.
        root.Assign(FindUpdateScripts(dir.path()));
        TFileEntryList path;
        root.FindBestPath(path);
        EXPECT_EQ(PathText(path).toStdString(), c.expected) << c.name;
    }
}

} // namespace
} // namespace verko::test
