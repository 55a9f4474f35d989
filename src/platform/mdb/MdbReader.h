#pragma once

#include "platform/mdb/TableSource.h"

#include <memory>

namespace mdb {

// An Access (Jet 3 or Jet 4) file opened read only: the file is never written.
//
// Values: Text and Memo as text, Byte/Integer/Long as whole numbers, Single/Double as
// doubles, Currency exact, Date/Time as JetDate (the file holds the same day numbers),
// Yes/No as a flag (-1/0), OLE and Binary as bytes; an empty field is Null.
//
// A file shorter than the pages it refers to, a table that gives fewer rows than its
// definition counts, a definition page chain that leads to a page that is no definition, a
// page in a table's map that is not a data page of that table, and a row that holds no
// column (wiped bytes) are refused (MdbError) rather than read short. The library itself can
// still loop or exhaust memory on some damaged files: outside input is read through
// IsolatedReader, which runs this reader in a process of its own.
class MdbReader : public TableSource {
public:
    // MdbError when the file is missing or is not an Access database.
    explicit MdbReader(const QString& path);
    ~MdbReader() override;
    MdbReader(const MdbReader&) = delete;
    MdbReader& operator=(const MdbReader&) = delete;

    QStringList tableNames() const override;
    Table table(const QString& name) const override;

    const QString& path() const { return path_; }

    // The reason given for a file that is cut short or whose pages contradict each other.
    static QString damagedText(const QString& path);

private:
    struct Handle;
    QString path_;
    std::unique_ptr<Handle> handle_;
};

}  // namespace mdb
