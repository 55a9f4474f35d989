#pragma once

#include "platform/db/Value.h"

#include <QDate>
#include <QString>

struct AppState;

// The queries of the execution report: the session's work-table rows of plan and
// execution summed per classification position up to a date, limited to the rozdziały
// ticked in selectedItems, with the paragraph ticks as isParVisible.
namespace execution {

enum class Variant { OneDate, OneDateByUnits, TwoDates, TwoDatesByUnits };

// "Układ jednolity" or two dates, and "Raport wg jednostek".
Variant variantFor(bool oneDate, bool byUnits);

struct Query {
    QString sql;
    db::Params params;
};

// What the one-date rows feed: the printed report adds the three parts of execution
// itself; the cube reads sp_own as the whole execution, as the other variants give it.
enum class Reader { Report, Cube };

// The dates of the options window: toDate for one date, from and to for two. A row dated
// on a chosen day counts whatever its time of day. The classification table names of the
// open budget must be of the program's own sets; anything else throws.
Query constructSqlstring(const AppState& app, Variant variant, QDate toDate, QDate from, QDate to,
                         Reader reader = Reader::Report);

}  // namespace execution
