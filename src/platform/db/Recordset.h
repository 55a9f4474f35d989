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
// Amounts: a column declared as an amount, and a result over amounts (Sum, Min, Max, First
// or Last of one, a reference to one through a view or a derived table, amounts added up or
// chosen between with IIf, CASE or Nz), is an amount in every reading: value() gives a
// Currency, toDouble() and toString() złoty. toCurrency() reads any other expression (a
// product, a function of amounts) as stored ten-thousandths, and a column of another numeric
// type as złoty. value() types a column by its declared type (amount, date, flag) and any
// other expression by what SQLite holds.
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
//
// Keyset, as in ADO: assigning a field begins the edit of the current row; addNew begins
// a new row; update stores it (INSERT or UPDATE by row id) and then holds the row as stored,
// so the AutoNumber and the defaults are visible, and stays on it. The statements of the
// write path are prepared once per recordset and set of assigned fields. Moving (moveNext, moveFirst,
// find) stores a pending edit first. After deleteCurrent the cursor stays on the deleted
// row until it moves. close() during an edit throws; destroying the recordset (or closing
// its connection) discards the edit. A Field keeps pointing at the Recordset object it came
// from: take fields after the recordset has reached its place.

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
    // such as "prop_name='DatabaseVersion'"; at EOF when none does. Values go in as '?'
    // with params ("ent_par=? AND ent_sub=?"), never into the criterion's text.
    bool find(const QString& criterion, const Params& params = {});
    int recordCount() const;  // forward-only: -1

private:
    friend class Connection;
    friend class Field;
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace db
