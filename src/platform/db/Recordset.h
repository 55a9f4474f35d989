#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace db {

class Connection;
class Recordset;

// A field of the current row, found once by name and read many times.
class Field {
public:
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    bool isNull() const;
    Value value() const;
    std::int64_t toLong() const;
    int toInt() const { return int(toLong()); }
    double toDouble() const;
    QString toString() const;
    Currency toCurrency() const;
    JetDate toDate() const;
    bool toBool() const;
    QByteArray toBinary() const;
    QString name() const;
    int index() const { return index_; }
    // Keyset recordsets only: the new value, stored by Update.
    Field& operator=(const Value& v);

private:
    Recordset* rs_;
    int index_;
};

// Rows of one query. Forward-only recordsets step the engine's statement; keyset ones
// hold the rows (with their row ids) of one base table and write changes back.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool isOpen() const;
    void close();
    bool eof() const;
    bool bof() const;
    void moveNext();
    void moveFirst();  // forward-only: re-runs the query
    int fieldCount() const;
    QStringList fieldNames() const;

    // Field names match without regard to case; an unknown name throws err::NoSuchField.
    Field field(const QString& name);
    Field field(int index) { return Field(this, index); }
    Field operator[](const QString& name) { return field(name); }

    // Keyset only.
    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    // Moves to the next row, from the current one on, that satisfies a Jet criterion
    // such as "prop_name='DatabaseVersion'"; at EOF when none does.
    bool find(const QString& criterion);
    int recordCount() const;

private:
    friend class Connection;
    friend class Field;
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace db
