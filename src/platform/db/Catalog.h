#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {

class Connection;

enum class ColumnType { Long, Integer, Byte, Text, Memo, YesNo, Date, Double, Single, Currency, LongBinary };

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Long;
    int size = 0;                         // Text(n)
    bool nullable = false;                // columns are required unless created nullable
    bool autoIncrement = false;           // Long only; becomes the row id
    std::optional<QString> defaultValue;  // a Jet expression: "0", "False", "''", "'x'"
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    QStringList primaryKey;             // named "PrimaryKey"
    std::vector<IndexDef> indexes;
};

// The schema of one connection's main file, as the engine's catalogue shows it.
class Catalog {
public:
    explicit Catalog(Connection& connection) : c_(connection) {}

    QStringList tables() const;                         // in the order they were made
    bool tableExists(const QString& name) const;        // exact letter case
    std::vector<ColumnDef> columns(const QString& table) const;
    std::optional<ColumnDef> column(const QString& table, const QString& name) const;
    QStringList indexes(const QString& table) const;

    void createTable(const TableDef& table);
    void appendColumn(const QString& table, const ColumnDef& column);
    void deleteColumn(const QString& table, const QString& column);
    void setColumnDefault(const QString& table, const QString& column, const std::optional<QString>& jetDefault);
    void alterColumn(const QString& table, const ColumnDef& column);
    void deleteIndex(const QString& table, const QString& index);

    // The SQLite column definition (type, collation, default, constraints) for a column.
    static QString columnSql(const ColumnDef& column);

private:
    Connection& c_;
};

}  // namespace db
