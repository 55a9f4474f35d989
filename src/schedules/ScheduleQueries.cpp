/*
 * Reads and writes the instalments that one resolution holds for a position and side. Loading also
 * sums the other resolutions of the budget up to the open one's date, so it needs the position's
 * budget and date; the writing functions go by resolution, position and side alone. Inserting
 * merges into an existing date, while deleting takes away one date or the whole schedule. Values
 * are bound by place, so each argument list must keep the order of its statement's question marks.
 */
#include "schedules/ScheduleQueries.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "schedules/ScheduleRules.h"

namespace schedules {

namespace {

// One pass over the position's rows of the budget: this resolution's figures and the
// figures after changes are sums of the same group.
const QString LoadSchedule = QStringLiteral(
    "SELECT s.sch_date AS d, Sum(CASE WHEN s.sch_bill = ? THEN s.sch_percent END) AS share, "
    "Sum(CASE WHEN s.sch_bill = ? THEN s.sch_value END) AS amount, Sum(s.sch_value) AS afterChange "
    "FROM schedules AS s INNER JOIN bills AS b ON s.sch_bill = b.bl_id "
    "WHERE b.bl_budget = ? AND b.bl_date <= ? AND s.sch_outlay = ? AND s.sch_sub = ? AND s.sch_par = ? "
    "GROUP BY s.sch_date ORDER BY s.sch_date");
// insertItem reads the two columns by index, so the share must stay first and the amount second.
const QString FindItem = QStringLiteral(
    "SELECT sch_percent, sch_value FROM schedules WHERE sch_bill = ? AND sch_sub = ? AND sch_par = ? "
    "AND sch_outlay = ? AND sch_date = ?");
// The new share and amount are bound before the five key values, unlike in the other statements,
// where the key leads.
const QString UpdateItem = QStringLiteral(
    "UPDATE schedules SET sch_percent = ?, sch_value = ? WHERE sch_bill = ? AND sch_sub = ? AND sch_par = ? "
    "AND sch_outlay = ? AND sch_date = ?");
const QString AddItem = QStringLiteral(
    "INSERT INTO schedules (sch_bill, sch_sub, sch_par, sch_outlay, sch_date, sch_percent, sch_value) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");
const QString DeleteDate = QStringLiteral(
    "DELETE FROM schedules WHERE sch_bill = ? AND sch_sub = ? AND sch_par = ? AND sch_outlay = ? AND sch_date = ?");
const QString DeleteSchedule = QStringLiteral(
    "DELETE FROM schedules WHERE sch_bill = ? AND sch_sub = ? AND sch_par = ? AND sch_outlay = ?");

}  // namespace

// Example: an earlier resolution has 50 on 1 March and this one adds 100 with share 0.25; the row
// reads share 0.25, amount 100, after 150. A date only the earlier one has still gives a row, with
// share and amount 0.
std::vector<ScheduleDateRow> loadSchedule(db::Connection& data, const SchedulePosition& p)
{
    std::vector<ScheduleDateRow> rows;
    // The resolution's id is bound twice, once for each CASE sum.
    db::Recordset rs = data.openRecordset(LoadSchedule, db::CursorType::ForwardOnly,
                                          {p.billId, p.billId, p.budgetId, p.billDate, p.outlays, p.sub, p.parSufix});
    const db::Field d = rs.field(QStringLiteral("d")), share = rs.field(QStringLiteral("share")),
                    amount = rs.field(QStringLiteral("amount")), after = rs.field(QStringLiteral("afterChange"));
    for (; !rs.eof(); rs.moveNext()) {
        ScheduleDateRow r;
        r.date = d.toDate();
        // The CASE has no ELSE, so the sum is null on a date where this resolution has no
        // instalment; the row's default then stands.
        if (!share.isNull())
            r.share = share.toDouble();
        if (!amount.isNull())
            r.amount = amount.toCurrency();
        if (!after.isNull())
            r.after = after.toCurrency();
        rows.push_back(r);
    }
    return rows;
}

// The look-up and the write that depends on it share one wholeOrNothing call. The given share is
// rounded before it is stored or added.
void insertItem(db::Connection& data, const SchedulePosition& p, JetDate date, double share, Currency amount)
{
    db::wholeOrNothing(data, [&] {
        db::Recordset rs = data.openRecordset(FindItem, db::CursorType::ForwardOnly,
                                              {p.billId, p.sub, p.parSufix, p.outlays, date});
        if (rs.eof()) {
            rs.close();
            data.execute(AddItem, {p.billId, p.sub, p.parSufix, p.outlays, date, round4(share), amount});
        } else {
            const double storedShare = rs.field(0).isNull() ? 0.0 : rs.field(0).toDouble();
            const Currency storedAmount = rs.field(1).isNull() ? Currency() : rs.field(1).toCurrency();
            // Both stored figures are copied out first, because the recordset is closed before the
            // update runs.
            rs.close();
            // The sum is rounded again to keep binary residue out of the table: 0.3333 and 0.3333
            // are stored as 0.6666. Amounts add up exactly as they come.
            data.execute(UpdateItem, {round4(storedShare + round4(share)), storedAmount + amount, p.billId, p.sub,
                                      p.parSufix, p.outlays, date});
        }
    });
}

void deleteDate(db::Connection& data, const SchedulePosition& p, JetDate date)
{
    data.execute(DeleteDate, {p.billId, p.sub, p.parSufix, p.outlays, date});
}

// Has no date condition, so it clears all dates of the position and side, but for this resolution
// only.
void deleteSchedule(db::Connection& data, const SchedulePosition& p)
{
    data.execute(DeleteSchedule, {p.billId, p.sub, p.parSufix, p.outlays});
}

}  // namespace schedules
