// Rows with large binary cells (photos) are held once while a query reads them: the process's peak memory over the
// read grows by the bytes of the cells, not by twice as much as when the client library first stores the whole
// result and the cells are copied from there.
#include "SqlTestConnection.h"
#include "db/SqlQuery.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <malloc.h>

namespace verko::test {
namespace {

// VmHWM or VmRSS of /proc/self/status in bytes; -1 when the figure cannot be read.
double StatusBytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() * 1024.0;
    return -1;
}

// The high-water mark starts again from the current size, once the heap has given back what is free.
bool ResetPeak() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

TEST(SqlQueryBlobMemory, RowsWithLargeBlobsAreHeldOnceWhileRead) {
    constexpr int kRows = 16;
    constexpr int kBytes = 2 * 1024 * 1024;
    TestDatabase db;
    db.Exec("CREATE TABLE foto (id INT PRIMARY KEY, name VARCHAR(20), aufnahme DATETIME, data LONGBLOB)");
    // Each row's bytes differ, so that a cell read from another row shows.
    db.Exec(QStringLiteral("INSERT INTO foto SELECT seq, CONCAT('Bild ', seq), '2024-05-06 07:08:09', "
                           "REPEAT(CHAR(seq + 64), %1) FROM seq_1_to_%2")
                .arg(kBytes)
                .arg(kRows));
    TSqlConnection connection;
    connection.Open(SqlParamsFor(db));
    TSqlQuery query(connection);
    query.SetSQL("SELECT id, name, aufnahme, data FROM foto ORDER BY id");

    ASSERT_TRUE(ResetPeak()) << "/proc/self/clear_refs cannot be written";
    const double before = StatusBytes("VmRSS:");
    query.Open();
    const double peak = StatusBytes("VmHWM:");
    ASSERT_GT(before, 0);
    ASSERT_GT(peak, 0);

    int rows = 0;
    for (; !query.Eof(); query.Next(), ++rows) {
        const QByteArray data = query.FieldAsBlob("data");
        ASSERT_EQ(data.size(), kBytes) << "row " << rows;
        EXPECT_EQ(data.count(char('A' + rows)), kBytes) << "row " << rows;
        EXPECT_EQ(query.FieldAsString("name"), QStringLiteral("Bild %1").arg(rows + 1));
        EXPECT_EQ(query.FieldValue("aufnahme").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    }
    EXPECT_EQ(rows, kRows);
    // The cells' bytes once, and room for the client library's buffer of a row and the rest of the process; a second
    // copy of all of them would not fit.
    const double cells = double(kRows) * kBytes;
    EXPECT_LT(peak - before, 1.5 * cells)
        << "peak grew by " << (peak - before) / 1048576.0 << " MB for " << cells / 1048576.0 << " MB of cells";
}

} // namespace
} // namespace verko::test
