#include "execution/ExecutionQueries.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "platform/db/DbError.h"

#include <algorithm>

namespace execution {

namespace {

// The whole day: a booking at 15:00 on the chosen date still counts.
JetDate dayAfter(QDate d) { return JetDate::fromDate(d.addDays(1)); }

const QString Three = QStringLiteral("Sum(%1.%2own)+Sum(%1.%2del)+Sum(%1.%2agr)");

QString three(const QString& alias, bool plan) { return Three.arg(alias, plan ? QStringLiteral("p") : QString()); }

// The session's rows up to the date summed per position and extra text (and unit) first,
// so that the joins below see a few thousand groups instead of every booking.
QString workRows(bool byUnits)
{
    const QString unit = byUnits ? QStringLiteral(", sp_detId") : QString();
    return QStringLiteral("(SELECT sp_sub, sp_par, sp_sufix, sp_outlay, sp_extra") + unit +
           QStringLiteral(", Sum(sp_own) AS own, Sum(sp_del) AS del, Sum(sp_agr) AS agr, Sum(sp_Pown) AS pown, "
                          "Sum(sp_Pdel) AS pdel, Sum(sp_Pagr) AS pagr FROM TempSpent "
                          "WHERE sp_sessionId=? AND sp_date<? GROUP BY sp_sub, sp_par, sp_sufix, sp_outlay, sp_extra") +
           unit + QStringLiteral(") AS ts2");
}

// Both dates in one pass over the session's rows: they are summed once per position, extra
// text (and unit) and whether they fall before each date, and those few groups give both
// the sums up to the second date and the first-date sums of each position (and unit). Each
// group keeps its earliest booking, so that the texts shown are those of the position's
// earliest booking as when the rows were read once per date.
// Parameters: the second date, the first date, the session and the later date.
QString bothDates(bool byUnits)
{
    return QStringLiteral("WITH bothDates AS (SELECT sp_sub, sp_par, sp_sufix, sp_outlay, sp_extra") +
           (byUnits ? QStringLiteral(", sp_detId") : QString()) +
           QStringLiteral(", sp_date<? AS late, sp_date<? AS early, Sum(sp_own) AS own, Sum(sp_del) AS del, "
                          "Sum(sp_agr) AS agr, Sum(sp_Pown) AS pown, Sum(sp_Pdel) AS pdel, Sum(sp_Pagr) AS pagr, "
                          "Min(rowid) AS firstBooking FROM TempSpent WHERE sp_sessionId=? AND sp_date<? "
                          "GROUP BY sp_sub, sp_par, sp_sufix, sp_outlay, sp_extra") +
           (byUnits ? QStringLiteral(", sp_detId") : QString()) + QStringLiteral(", late, early) ");
}

// The groups of the second date: a group with rows only before the first date (when that is
// the later one) counts for the first-date sums alone. The texts come from the group of the
// earliest booking (the one Min picks), not from whichever group sorts first by the dates.
QString secondDate(bool byUnits)
{
    const QString unit = byUnits ? QStringLiteral(", sp_detId") : QString();
    QString sums;
    for (const char* c : {"own", "del", "agr", "pown", "pdel", "pagr"})
        sums += QStringLiteral(", Sum(%1) AS %1").arg(QLatin1String(c));
    return QStringLiteral("(SELECT sp_sub, sp_par, sp_sufix, sp_outlay, sp_extra") + unit + sums +
           QStringLiteral(", Min(firstBooking) AS earliest FROM bothDates WHERE late = 1 "
                          "GROUP BY sp_sub, sp_par, sp_sufix, sp_outlay, sp_extra") +
           unit + QStringLiteral(") AS ts2");
}

// The positions of the ticked rozdziały with the paragraph ticks beside them; every
// paragraph of those rozdziały takes part, unticked ones with isParVisible 0. The tick of a
// rozdział is a condition on the row found by its symbol, never the way to it ("+ 0"): a join
// to the ticks would try every ticked rozdział for every position. The tick of a paragraph
// is looked up in the ticks once per paragraph row; joined to them, every position would
// read all the ticked paragraphs through.
QString fromClause(const AppState& app, bool byUnits, const QString& work)
{
    return QStringLiteral(" FROM (((") + work +
           QStringLiteral(
               " INNER JOIN (SELECT par_id, par_symbol, par_outlays, par_desc, CASE WHEN par_id IN "
               "(SELECT posId FROM selectedItems WHERE tabId=3 AND SessionId=?) THEN -1 ELSE 0 END AS par_visible "
               "FROM %1) AS p ON p.par_symbol = ts2.sp_par AND p.par_outlays = ts2.sp_outlay)"
               " INNER JOIN %2 AS s ON s.sub_symbol = ts2.sp_sub"
               " AND s.sub_id + 0 IN (SELECT posId FROM selectedItems WHERE tabId=2 AND SessionId=?))"
               " INNER JOIN %3 AS f ON f.fun_id = s.sub_function)")
               .arg(app.tableParagraphs, app.tableSubFunctions, app.tableFunctions) +
           (byUnits ? QStringLiteral(" INNER JOIN Units AS u ON u.unt_id = ts2.sp_detId") : QString());
}

const QString Visible = QStringLiteral("p.par_visible");

const QString Order = QStringLiteral(" ORDER BY f.fun_symbol, ts2.sp_sub, ts2.sp_par, ts2.sp_sufix");

}  // namespace

Variant variantFor(bool oneDate, bool byUnits)
{
    if (oneDate)
        return byUnits ? Variant::OneDateByUnits : Variant::OneDate;
    return byUnits ? Variant::TwoDatesByUnits : Variant::TwoDates;
}

Query constructSqlstring(const AppState& app, Variant variant, QDate toDate, QDate from, QDate to, Reader reader)
{
    for (const QString& t : {app.tableFunctions, app.tableSubFunctions, app.tableParagraphs})
        if (!::isClassificationTable(t))
            throw db::DbError(db::err::Syntax, 0, QStringLiteral("Nieznana tabela klasyfikacji: \"%1\".").arg(t));

    const bool byUnits = variant == Variant::OneDateByUnits || variant == Variant::TwoDatesByUnits;
    const QString head = QStringLiteral(
        "SELECT f.fun_symbol AS fun_symbol, f.fun_desc AS fun_desc, ts2.sp_sub AS sp_sub, s.sub_desc AS sub_desc, ");
    const QString position = QStringLiteral("f.fun_symbol, f.fun_desc, ts2.sp_sub, s.sub_desc, ts2.sp_par, p.par_desc, "
                                            "ts2.sp_sufix, ts2.sp_outlay, ") +
                             Visible + QStringLiteral(", ts2.sp_extra");
    Query q;

    switch (variant) {
    case Variant::OneDate: {
        const QString own = reader == Reader::Cube ? three(QStringLiteral("ts2"), false) : QStringLiteral("Sum(ts2.own)");
        q.sql = head +
                QStringLiteral("ts2.sp_par AS sp_par, ts2.sp_par & ts2.sp_sufix AS parag, p.par_desc AS par_desc, "
                               "ts2.sp_sufix AS sp_sufix, ") +
                own +
                QStringLiteral(" AS sp_own, Sum(ts2.del) AS sp_del, Sum(ts2.agr) AS sp_agr, "
                               "ts2.sp_outlay AS sp_outlay, Sum(ts2.pown) AS sp_Pown, Sum(ts2.pdel) AS sp_Pdel, "
                               "Sum(ts2.pagr) AS sp_Pagr, ") +
                three(QStringLiteral("ts2"), true) + QStringLiteral(" AS sp_Pall, ") + Visible +
                QStringLiteral(" AS isParVisible, ts2.sp_extra AS sp_extra") + fromClause(app, false, workRows(false)) +
                QStringLiteral(" GROUP BY ") + position + Order;
        q.params = {app.sessionId, dayAfter(toDate), app.sessionId, app.sessionId};
        break;
    }
    case Variant::OneDateByUnits:
        q.sql = head +
                QStringLiteral("p.par_desc AS par_desc, ts2.sp_par & ts2.sp_sufix AS parag, ") +
                three(QStringLiteral("ts2"), false) + QStringLiteral(" AS sp_own, ts2.sp_outlay AS sp_outlay, ") +
                three(QStringLiteral("ts2"), true) + QStringLiteral(" AS sp_Pall, ") + Visible +
                QStringLiteral(" AS isParVisible, u.unt_name AS unt_name, ts2.sp_extra AS sp_extra") +
                fromClause(app, true, workRows(true)) + QStringLiteral(" GROUP BY ") + position + QStringLiteral(", u.unt_name") + Order;
        q.params = {app.sessionId, dayAfter(toDate), app.sessionId, app.sessionId};
        break;
    case Variant::TwoDates:
    case Variant::TwoDatesByUnits: {
        const QString unitKey = byUnits ? QStringLiteral(", sp_detId") : QString();
        auto early = [](const char* a, const char* b, const char* c) {
            return QStringLiteral("Sum(CASE WHEN early THEN %1 END)+Sum(CASE WHEN early THEN %2 END)+"
                                  "Sum(CASE WHEN early THEN %3 END)")
                .arg(QLatin1String(a), QLatin1String(b), QLatin1String(c));
        };
        const QString first =
            QStringLiteral(" LEFT JOIN (SELECT sp_par, sp_sub, sp_sufix, sp_outlay") + unitKey + QStringLiteral(", ") +
            early("own", "del", "agr") + QStringLiteral(" AS own0, ") + early("pown", "pdel", "pagr") +
            QStringLiteral(" AS plan0 FROM bothDates GROUP BY sp_par, sp_sub, sp_sufix, sp_outlay") + unitKey +
            QStringLiteral(") AS d1 ON d1.sp_par = ts2.sp_par AND d1.sp_sub = ts2.sp_sub"
                           " AND d1.sp_sufix = ts2.sp_sufix AND d1.sp_outlay = ts2.sp_outlay") +
            (byUnits ? QStringLiteral(" AND d1.sp_detId = ts2.sp_detId") : QString());
        q.sql = bothDates(byUnits) + head + QStringLiteral("p.par_desc AS par_desc, ts2.sp_par & ts2.sp_sufix AS parag, ") +
                three(QStringLiteral("ts2"), false) + QStringLiteral(" AS sp_own, ts2.sp_outlay AS sp_outlay, ") +
                three(QStringLiteral("ts2"), true) + QStringLiteral(" AS sp_Pown, ") + Visible +
                QStringLiteral(" AS isParVisible, ") + (byUnits ? QStringLiteral("u.unt_name AS unt_name, ") : QString()) +
                // The report leaves a first date with nothing booked by it empty; the cube shows
                // that zero as it shows every other, so that one column holds one form of it.
                (reader == Reader::Cube ? QStringLiteral("Nz(d1.own0, 0) AS sp_own0, Nz(d1.plan0, 0) AS sp_Pown0, ")
                                        : QStringLiteral("d1.own0 AS sp_own0, d1.plan0 AS sp_Pown0, ")) +
                QStringLiteral("ts2.sp_extra AS sp_extra") +
                fromClause(app, byUnits, secondDate(byUnits)) + first + QStringLiteral(" GROUP BY ") + position +
                (byUnits ? QStringLiteral(", u.unt_name, ts2.sp_detId") : QString()) +
                QStringLiteral(", d1.own0, d1.plan0") + Order;
        q.params = {dayAfter(to), dayAfter(from), app.sessionId, dayAfter(std::max(from, to)), app.sessionId,
                    app.sessionId};
        break;
    }
    }
    return q;
}

}  // namespace execution
