#pragma once

#include "platform/mdb/TableSource.h"

#include <QtGlobal>

namespace mdb {

// How far the reading process may go before it is stopped.
// The old program's files are small: a reading beyond these is a damaged file's.
struct ReadLimits {
    int timeoutMs = 5000;
    // Address space of the process: the library's buffers take about 250 MB of it even
    // for a small sound file.
    qint64 memoryBytes = qint64(512) << 20;
    qint64 outputBytes = qint64(1) << 30;    // each file it writes
    qint64 warningBytes = qint64(64) << 10;  // what the library says on its error stream
};

// An Access file read in a process of its own: MdbReader runs in the helper program
// (tools/mdbread.cpp, installed beside the program), which writes every user table into a
// temporary SQLite file that is read back here. A fault of the Access library on a damaged
// file (an endless loop, memory taken without end, a crash) thus stops the helper only: a
// helper that overruns its limits is ended, and like one that dies it gives MdbError with
// the reason that the file cannot be read. All tables are read whole when the object is
// made; the file is never written. What the library says on its error stream is read as
// it comes: a sound file's reading says little or nothing there, and a reading that floods
// it is stopped at the limit.
class IsolatedReader : public TableSource {
public:
    // MdbError when the file is missing, is not an Access database or cannot be read.
    IsolatedReader(const QString& path, const QString& helperProgram = defaultHelperProgram(),
                   const ReadLimits& limits = {});

    QStringList tableNames() const override;
    Table table(const QString& name) const override;

    // The helper beside the running program.
    static QString defaultHelperProgram();

    // The helper's side: reads the Access file and writes its user tables to a new SQLite
    // file. 0 on success; otherwise the reason is written to the reason file.
    static int copyTables(const QString& accessPath, const QString& sqlitePath, const QString& reasonPath);

private:
    QString path_;
    std::vector<Table> tables_;
};

}  // namespace mdb
