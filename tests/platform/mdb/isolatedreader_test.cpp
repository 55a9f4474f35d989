/*
 * Compares IsolatedReader, which reads Access files through a helper program under limits of time,
 * memory and output, with MdbReader working in the test's own process. The fixture loads a sample
 * database into memory; the tests open it as it is or write an altered copy to a temporary
 * directory and open that. Whatever goes wrong during a reading has to come back as an MdbError
 * with an exact text, while the calling process carries on.
 */
#include "platform/mdb/IsolatedReader.h"
#include "platform/mdb/MdbReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

const QString SamplePath = QStringLiteral(WINTARO_SOURCE_DIR "/../shared/data/access/nwind.mdb");
constexpr qint64 PageSize = 4096;  // the sample is a Jet 4 file

class IsolatedReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so the tests can count on
        // sample being loaded.
        if (!QFileInfo(SamplePath).isFile())
            GTEST_SKIP() << "The sample Access file is absent: " << SamplePath.toStdString();
        QFile f(SamplePath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sample = f.readAll();
        // The damage helpers below turn page numbers into byte offsets, which needs a file made of
        // whole pages.
        ASSERT_EQ(sample.size() % PageSize, 0);
    }

    // Every call overwrites the same file, so only the latest copy exists. The QFile closes on
    // return, and the bytes are on disk before a reader opens the path.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("uszkodzony.mdb"));
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    QByteArray sample;
};

TEST_F(IsolatedReaderTest, ReadsEveryTableAsTheReaderInTheProcessDoes)
{
    const mdb::MdbReader direct(SamplePath);
    const mdb::IsolatedReader isolated(SamplePath);
    ASSERT_EQ(isolated.tableNames(), direct.tableNames());
    for (const QString& name : direct.tableNames()) {
        SCOPED_TRACE(name.toStdString());
        const mdb::Table a = direct.table(name);
        // Asked for in upper case: the lookup ignores case, yet the name in the result must be the
        // one stored in the file.
        const mdb::Table b = isolated.table(name.toUpper());
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.columns, a.columns);
        ASSERT_EQ(b.rows.size(), a.rows.size());
        for (std::size_t r = 0; r < a.rows.size(); ++r) {
            for (std::size_t c = 0; c < a.rows[r].size(); ++c) {
                // The type is checked on its own, so a value that still compares equal after a
                // change of type is noticed.
                EXPECT_EQ(b.rows[r][c].type(), a.rows[r][c].type());
                EXPECT_EQ(b.rows[r][c], a.rows[r][c]);
            }
        }
    }
    // An unknown table is an error and not an empty table.
    EXPECT_THROW(isolated.table(QStringLiteral("tblBudzety")), mdb::MdbError);
}

// Damaged copies of the sample: each gives the reason that the file cannot be read, within
// the limit, and the program's process goes on.
TEST_F(IsolatedReaderTest, DamagedFilesAreRefusedWithinTheLimits)
{
    const QString damaged = QStringLiteral("Pliku %1 nie można odczytać: jest uszkodzony lub niekompletny.");
    const auto cut = [&](qint64 pages) { return sample.left(pages * PageSize); };
    // The offset counts from the start of the file: 70665 is 17 * 4096 + 1033, so it lies in page
    // 17, and 8247 is byte 55 of page 2.
    const auto changed = [&](qsizetype at, char value) {
        QByteArray b = sample;
        b[at] = value;
        return b;
    };
    // The page wiped from the byte on.
    const auto wiped = [&](qint64 page, qsizetype from = 0) {
        QByteArray b = sample;
        // Replaced by equally many zero bytes, so the file keeps its size and later pages their
        // place. wiped(17, 1000) clears the last 3096 bytes of page 17.
        b.replace(page * PageSize + from, PageSize - from, QByteArray(PageSize - from, '\0'));
        return b;
    };
    // Overwrites the four bytes from byte 4 of the page with a page number, lowest byte first: 17
    // becomes 17, 0, 0, 0.
    const auto pointing = [&](qint64 page, quint32 to) {
        QByteArray b = sample;
        for (int i = 0; i < 4; ++i)
            b[page * PageSize + 4 + i] = char((to >> (8 * i)) & 0xff);
        return b;
    };
    // Page 2 holds the catalogue's definition, 17 and 263 its rows; 256 and 267 hold long
    // values (memos) of the sample's tables.
    mdb::ReadLimits generous;
    generous.timeoutMs = 600000;
    struct Case {
        const char* why;
        QByteArray bytes;
        mdb::ReadLimits limits;
    };
    // 2000 ms, 512 MiB and 64 MiB. The casts make the shifts 64-bit; as int, a limit raised to
    // 2048 MiB would overflow.
    const mdb::ReadLimits small{2000, qint64(512) << 20, qint64(64) << 20};
    // The last three cases read the undamaged sample with one limit tightened each, to 1 ms, 8 MiB
    // and 4096 bytes. They expect the same text as real damage, so the message does not tell a
    // caller which of the two it was.
    const std::vector<Case> cases = {
        {"cut to 6 pages: the catalogue reads as no tables", cut(6), small},
        {"cut to 246 pages: a table reads short", cut(246), small},
        {"cut by half a page", sample.left(256 * PageSize + PageSize / 2), small},
        {"cut inside a page", sample.left(150 * PageSize + 100), small},
        {"cut to 250 pages: the rows read whole, other pages are gone", cut(250), small},
        {"one byte changed: the library loops in the catalogue", changed(70665, 0), small},
        {"one byte changed: the library takes all memory", changed(70691, 0), small},
        {"one byte changed: the library crashes", changed(8247, char(0xFF)), small},
        {"the catalogue's rows wiped from byte 1000 of their page: 5 of 8 tables", wiped(17, 1000), small},
        {"the catalogue's rows wiped from byte 2000 of their page: 6 of 8 tables", wiped(17, 2000), small},
        {"a catalogue page that names another table as its own", pointing(263, 3), small},
        {"the catalogue's definition goes on in a page that is no definition", pointing(2, 17), small},
        {"a page of long values wiped: a memo reads as empty", wiped(256), small},
        // Stopped by what the library says, long before any clock would stop it.
        {"a page of long values wiped: the library floods its error stream", wiped(267), generous},
        {"a reading that overruns its time", sample, {1, small.memoryBytes, small.outputBytes}},
        {"a reading that overruns its memory", sample, {small.timeoutMs, qint64(8) << 20, small.outputBytes}},
        {"a reading that overruns its output", sample, {small.timeoutMs, small.memoryBytes, 4096}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString path = write(c.bytes);
        QElapsedTimer clock;
        clock.start();
        try {
            // The constructor itself has to throw: damage must show on opening, before a table is
            // asked for. The table count is only used to describe a failure.
            mdb::IsolatedReader reader(path, mdb::IsolatedReader::defaultHelperProgram(), c.limits);
            ADD_FAILURE() << "read " << reader.tableNames().size() << " tables";
        } catch (const mdb::MdbError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), damaged.arg(path));
        }
        // A hang guard, not a measure: a busy machine may take its time to stop the helper.
        EXPECT_LT(clock.elapsed(), c.limits.timeoutMs + 60000);
    }
    // The same process still reads the whole file.
    EXPECT_EQ(mdb::IsolatedReader(SamplePath).table(QStringLiteral("Suppliers")).rows.size(), 29u);
}

TEST_F(IsolatedReaderTest, WhatIsNoAccessFileKeepsItsReason)
{
    EXPECT_THROW(mdb::IsolatedReader(dir.filePath(QStringLiteral("nie-ma.mdb"))), mdb::MdbError);
    // text holds the path that write() returns, not the sentence written to the file.
    const QString text = write("To nie jest baza danych Access, tylko tekst.");
    try {
        mdb::IsolatedReader reader(text);
        ADD_FAILURE() << "read";
    } catch (const mdb::MdbError& e) {
        // A file that is no Access database gets a message of its own, different from the one for
        // damaged files.
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Plik nie jest bazą danych Access: ") + text);
    }
    try {
        // The sample is intact here, only the helper program is absent, so the message has to
        // speak of the program and not of the file.
        mdb::IsolatedReader reader(SamplePath, dir.filePath(QStringLiteral("brak-programu")));
        ADD_FAILURE() << "read";
    } catch (const mdb::MdbError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(u"Nie można uruchomić programu odczytu plików Access"));
    }
}

}  // namespace
