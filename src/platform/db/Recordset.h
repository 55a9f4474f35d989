#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace db {

class Connection;
class Recordset;

// A field of the current row, found once by name and read many times.
//
// Amounts: toCurrency() reads an amount column, and an expression over amounts (Sum, +,
// IIf), as the stored ten-thousandths; a column of another numeric type as zł. toDouble()
// of an amount column gives zł, of an expression the plain number (ten-thousandths for a
// sum of amounts): read amounts with toCurrency(). value() types a column by its declared
// type (amount, date, flag) and an expression by what SQLite holds.
class Field {
public:
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    Field(const Field&) = default;
    // As in ADO, assigning one field to another copies the value, not the binding.
    Field& operator=(const Field& other) { return *this = other.value(); }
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
