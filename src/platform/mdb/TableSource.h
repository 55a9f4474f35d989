#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// Tables of another program's database, read whole: the Access files of version 1.x
// through MdbReader, or rows built in memory.
namespace mdb {

class MdbError : public std::runtime_error {
public:
    explicit MdbError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

struct Table {
    QString name;
    QStringList columns;
    std::vector<std::vector<db::Value>> rows;

    // Access matches column names without regard to case; -1 when there is none.
    int columnIndex(const QString& column) const
    {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }
};

class TableSource {
public:
    virtual ~TableSource() = default;
    // The user's tables, system tables left out.
    virtual QStringList tableNames() const = 0;
    // The named table (matched without regard to case) with every row in stored order;
    // MdbError when there is none or it cannot be read.
    virtual Table table(const QString& name) const = 0;

    bool hasTable(const QString& name) const { return tableNames().contains(name, Qt::CaseInsensitive); }
};

}  // namespace mdb
