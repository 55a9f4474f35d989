#pragma once

#include "platform/db/Currency.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDate.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <cstdint>

// Reading a loaded column into a typed member. A Null is an error on that row (the
// runtime's "invalid use of Null"), so that the error dialog decides whether the member
// stays empty or the load is left; the readers never turn a Null into 0 on their own.
namespace fieldread {

constexpr int InvalidUseOfNull = 94;

[[noreturn]] inline void throwNull(const db::Field& f)
{
    throw db::DbError(InvalidUseOfNull, 0,
                      QStringLiteral("Nieprawidłowe użycie wartości Null (%1)").arg(f.name()));
}

// One read of the column gives both the Null test and the value (ids, numbers, flags, text).
inline db::Value valueOf(const db::Field& f)
{
    db::Value v = f.value();
    if (v.isNull())
        throwNull(f);
    return v;
}

inline std::int64_t toLong(const db::Field& f)
{
    if (f.isNull())
        throwNull(f);
    return f.toLong();
}

inline std::int32_t toId(const db::Field& f) { return std::int32_t(toLong(f)); }
inline std::int16_t toInt16(const db::Field& f) { return std::int16_t(toLong(f)); }

inline QString toString(const db::Field& f) { return valueOf(f).toString(); }

// Any non-zero value is true.
inline bool toFlag(const db::Field& f)
{
    if (f.isNull())
        throwNull(f);
    return f.toBool();
}

// Amounts and dates through the field's own conversion, which knows an amount column
// (and an expression over amounts) to hold ten-thousandths.
inline Currency toCurrency(const db::Field& f)
{
    if (f.isNull())
        throwNull(f);
    return f.toCurrency();
}

inline JetDate toDate(const db::Field& f)
{
    if (f.isNull())
        throwNull(f);
    return f.toDate();
}

}  // namespace fieldread
