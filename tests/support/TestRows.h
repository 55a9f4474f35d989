#pragma once

// The rows that tests add to a data file: positions of a classification table and the
// entries of a resolution, each with the columns the table requires.

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"

#include <QString>
#include <cstdint>

inline std::int32_t insertSubFunction(db::Connection& c, const QString& table, std::int64_t funId,
                                      const QString& symbol, bool disabled = false)
{
    c.execute(QStringLiteral("insert into %1 (sub_function, sub_symbol, sub_desc, sub_disabled) values (?, ?, ?, ?)")
                  .arg(table),
              {funId, symbol, QStringLiteral("Rozdział ") + symbol, disabled});
    return std::int32_t(c.lastInsertId());
}

// Without a description the paragraph is called "Paragraf <symbol>".
inline std::int32_t insertParagraph(db::Connection& c, const QString& table, const QString& symbol, bool outlays,
                                    const db::Value& invest = 0, const QString& desc = QString(),
                                    bool disabled = false)
{
    c.execute(QStringLiteral("insert into %1 (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, Par_woj, "
                             "par_invest, par_outlays) values (?, ?, ?, 0, 0, 0, ?, ?)")
                  .arg(table),
              {symbol, desc.isEmpty() ? QStringLiteral("Paragraf ") + symbol : desc, disabled, invest, outlays});
    return std::int32_t(c.lastInsertId());
}

inline std::int32_t insertEntry(db::Connection& c, std::int32_t billId, std::int32_t subId, std::int32_t parId,
                                int sufix, bool outlay, Currency own, Currency del = {}, Currency agr = {})
{
    c.execute(QStringLiteral("insert into billEntries (ent_bill, ent_sub, ent_par, ent_sufix, ent_outlay, "
                             "ent_value_own, ent_value_del, ent_value_agr) values (?, ?, ?, ?, ?, ?, ?, ?)"),
              {billId, subId, parId, sufix, outlay, own, del, agr});
    return std::int32_t(c.lastInsertId());
}
