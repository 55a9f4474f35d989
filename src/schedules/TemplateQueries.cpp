/*
 * Reads and writes the schedule templates and copies a template into a resolution's schedules. The
 * read functions turn recordsets into plain vectors and hashes, so a caller never holds an open
 * cursor. The text functions turn field text into numbers of the kind that templateDate and
 * setTemplateItem take: a day, a month and a share between 0 and 1 for 0 to 100 percent.
 * applyTemplate builds on templateRows, moves the dates into the budget's year and writes to the
 * schedules table. Nothing is kept between calls except the compiled patterns.
 */
#include "schedules/TemplateQueries.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <stdexcept>

namespace schedules {

namespace {

const QString Names = QStringLiteral("SELECT tem_ID, tem_name FROM scheduleTemplateNames");
const QString AddName = QStringLiteral("INSERT INTO scheduleTemplateNames (tem_name) VALUES (?)");
// The order by date and then id is relied on by sameSchedules, which compares the paragraphs' rows
// position by position.
const QString Rows = QStringLiteral(
    "SELECT sTem_id, sTem_par, sTem_date, sTem_percent FROM scheduleTemplate WHERE stem_Template = ? "
    "AND stem_outlay = ? ORDER BY sTem_date, sTem_id");
const QString Sums = QStringLiteral(
    "SELECT sTem_par, Sum(sTem_percent) AS sTem_all FROM scheduleTemplate WHERE stem_Template = ? "
    "AND stem_outlay = ? GROUP BY sTem_par");
const QString ClearPar = QStringLiteral(
    "DELETE FROM scheduleTemplate WHERE stem_Template = ? AND stem_outlay = ? AND sTem_par = ?");
const QString FindRow = QStringLiteral(
    "SELECT sTem_id FROM scheduleTemplate WHERE stem_Template = ? AND stem_outlay = ? AND sTem_par = ? "
    "AND sTem_date = ?");
const QString UpdateRow = QStringLiteral("UPDATE scheduleTemplate SET sTem_percent = ? WHERE sTem_id = ?");
// The side is the last placeholder here but the second one in the other statements on this table,
// so the bound values must follow this order.
const QString AddRow = QStringLiteral(
    "INSERT INTO scheduleTemplate (stem_Template, sTem_par, sTem_date, sTem_percent, stem_outlay) "
    "VALUES (?, ?, ?, ?, ?)");
const QString DeleteRow = QStringLiteral(
    "DELETE FROM scheduleTemplate WHERE stem_Template = ? AND stem_outlay = ? AND sTem_par = ? AND sTem_date = ?");

// The paragraph table's name comes from the program's own classification settings; it is
// still checked, since it is pasted into the statement.
QString checkedTable(const QString& table)
{
    // A placeholder can stand for a value but not for a table name, so the name has to go into the
    // text. Only letters, digits and underscores pass, with no digit in front; an empty name, a
    // blank or a bracket throws before any statement is run.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(table).hasMatch())
        throw std::invalid_argument("Nieprawidłowa nazwa tabeli paragrafów");
    return table;
}

}  // namespace

std::vector<std::pair<std::int32_t, QString>> templateNames(db::Connection& data)
{
    std::vector<std::pair<std::int32_t, QString>> out;
    for (db::Recordset rs = data.openRecordset(Names); !rs.eof(); rs.moveNext())
        out.emplace_back(std::int32_t(rs.field(0).toLong()), rs.field(1).toString());
    return out;
}

void addTemplate(db::Connection& data, const QString& name)
{
    data.execute(AddName, {name});
}

std::vector<std::pair<QString, QString>> templateParagraphs(db::Connection& data, const QString& table,
                                                            std::int16_t outlays, bool usedOnly)
{
    const QString t = checkedTable(table);
    // %1 takes the checked table name, while the side stays a bound value. The subquery looks at
    // the entries of all bills, without a filter on bill or budget.
    const QString sql =
        usedOnly ? QStringLiteral("SELECT par_symbol, par_desc FROM %1 WHERE par_id IN (SELECT ent_par FROM billEntries "
                                  "GROUP BY ent_par) AND par_outlays = ? ORDER BY par_symbol")
                       .arg(t)
                 : QStringLiteral("SELECT par_symbol, par_desc FROM %1 WHERE par_outlays = ? ORDER BY par_symbol").arg(t);
    std::vector<std::pair<QString, QString>> out;
    for (db::Recordset rs = data.openRecordset(sql, db::CursorType::ForwardOnly, {outlays}); !rs.eof(); rs.moveNext())
        out.emplace_back(rs.field(0).toString(), rs.field(1).toString());
    return out;
}

std::vector<TemplateRow> templateRows(db::Connection& data, std::int32_t templateId, std::int16_t outlays)
{
    std::vector<TemplateRow> out;
    db::Recordset rs = data.openRecordset(Rows, db::CursorType::ForwardOnly, {templateId, outlays});
    for (; !rs.eof(); rs.moveNext())
        out.push_back({std::int32_t(rs.field(0).toLong()), rs.field(1).toString(), rs.field(2).toDate(),
                       rs.field(3).isNull() ? 0.0 : rs.field(3).toDouble()});
    return out;
}

// A paragraph without rows has no key in the result, so a lookup has to treat a missing key as 0.
// A Null sum, which arises when all the percentages are Null, is stored as 0.
QHash<QString, double> templateSums(db::Connection& data, std::int32_t templateId, std::int16_t outlays)
{
    QHash<QString, double> out;
    for (db::Recordset rs = data.openRecordset(Sums, db::CursorType::ForwardOnly, {templateId, outlays}); !rs.eof();
         rs.moveNext())
        out.insert(rs.field(0).toString(), rs.field(1).isNull() ? 0.0 : rs.field(1).toDouble());
    return out;
}

bool sameSchedules(const std::vector<TemplateRow>& rows, const QStringList& pars)
{
    if (pars.size() < 2)
        return true;
    // Every asked paragraph gets an entry before the rows are read, so one without rows takes part
    // as an empty schedule: it equals another empty one and differs from any that has rows. Rows
    // of other paragraphs are ignored.
    std::map<QString, std::vector<std::pair<double, double>>> byPar;
    for (const QString& p : pars)
        byPar[p];
    for (const TemplateRow& r : rows)
        if (auto it = byPar.find(r.par); it != byPar.end())
            it->second.emplace_back(r.date.days(), r.share);
    // The reference stays valid through the loop because a std::map does not move its elements.
    // Shares are compared exactly, without a tolerance.
    const auto& first = byPar[pars.front()];
    for (const QString& p : pars)
        if (byPar[p] != first)
            return false;
    return true;
}

JetDate templateDate(int day, int month)
{
    // Starting from 1 January and adding months and days never builds an invalid date. Day 31 of
    // month 4 becomes 1 May, and day 29 of month 2 becomes 1 March, as 2002 is no leap year.
    return JetDate::fromDate(QDate(TemplateYear, 1, 1).addMonths(month - 1).addDays(day - 1));
}

void setTemplateItem(db::Connection& data, std::int32_t templateId, std::int16_t outlays, const QStringList& pars,
                     JetDate date, double share, bool clearFirst)
{
    db::wholeOrNothing(data, [&] {
        for (const QString& par : pars) {
            // Clearing comes before the search, so FindRow then finds nothing and the new
            // instalment becomes the paragraph's only row on this side.
            if (clearFirst)
                data.execute(ClearPar, {templateId, outlays, par});
            db::Recordset rs = data.openRecordset(FindRow, db::CursorType::ForwardOnly, {templateId, outlays, par, date});
            if (rs.eof()) {
                rs.close();
                data.execute(AddRow, {templateId, par, date, share, outlays});
            } else {
                // The id is taken while the cursor is still open; the cursor is closed before the
                // table is written to.
                const std::int64_t id = rs.field(0).toLong();
                rs.close();
                data.execute(UpdateRow, {share, id});
            }
        }
    });
}

void deleteTemplateItem(db::Connection& data, std::int32_t templateId, std::int16_t outlays, const QStringList& pars,
                        JetDate date)
{
    db::wholeOrNothing(data, [&] {
        for (const QString& par : pars)
            data.execute(DeleteRow, {templateId, outlays, par, date});
    });
}

std::optional<double> readWholeField(const QString& text, int highest)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 1 || v > highest)
        return std::nullopt;
    return v;
}

int roundHalfEven(double v)
{
    // So 2.5 becomes 2 and 3.5 becomes 4. A value accepted by readWholeField stays within its
    // range after this.
    return int(std::nearbyint(v));  // the default rounding mode takes a half to the even neighbour
}

std::optional<double> readTemplatePercent(const QString& text)
{
    // Allows a sign, digits on at least one side of the separator, and blanks around the number
    // and the "%". The sign and the size are not limited here, so a caller gets negative shares
    // and shares above 1 as typed.
    static const QRegularExpression form(QStringLiteral("^\\s*([-+]?\\d+(?:[.,]\\d*)?|[-+]?[.,]\\d+)\\s*%?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString n = m.captured(1);
    n.replace(u',', u'.');
    const double percent = n.toDouble();
    // Rounds to a hundredth of a percent and turns the percentage into a share in one step:
    // "33,333%" gives 3333.3, then 3333, then 0.3333.
    return std::round(percent * 100.0) / 10000.0;
}

QString templateDateText(JetDate date)
{
    const QDate d = date.toDate();
    // The month name follows the default locale and is cut to three letters, since short names can
    // be longer or end in a point in some locales.
    return QStringLiteral("%1-%2").arg(d.day(), 2, 10, QChar(u'0')).arg(QLocale().monthName(d.month(), QLocale::ShortFormat).left(3).toLower());
}

}  // namespace schedules

namespace schedules {

void applyTemplate(db::Connection& data, std::int32_t templateId, std::int32_t billId, std::int16_t outlays,
                   int budgetYear, JetDate billDate, const std::vector<ApplyItem>& items, bool allPars,
                   bool proportional)
{
    // The template's rows of the side are read once, for every item.
    std::map<QString, std::vector<TemplateRow>> byPar;
    for (TemplateRow& r : templateRows(data, templateId, outlays))
        byPar[r.par].push_back(std::move(r));
    // This removes the side's rows of the whole bill, including those of paragraphs that are not
    // among the items. oneDelete is narrowed to one sub and paragraph.
    const QString sideDelete = QStringLiteral("DELETE FROM schedules WHERE sch_bill = ? AND sch_outlay = ?");
    const QString oneDelete =
        QStringLiteral("DELETE FROM schedules WHERE sch_bill = ? AND sch_sub = ? AND sch_par = ? AND sch_outlay = ?");
    const QString insert = QStringLiteral(
        "INSERT INTO schedules (sch_par, sch_sub, sch_date, sch_percent, sch_outlay, sch_value, sch_bill) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    db::wholeOrNothing(data, [&] {
        if (allPars)
            data.execute(sideDelete, {billId, outlays});
        for (const ApplyItem& item : items) {
            if (!allPars)
                data.execute(oneDelete, {billId, item.sub, item.parSufix, outlays});
            // The delete above has already run, so an item whose symbol has no template rows ends
            // up with no schedule.
            const auto it = byPar.find(item.parSufix.left(3));
            if (it == byPar.end())
                continue;
            // The rows are collected first because a proportional share can be worked out only
            // once the sum of all kept shares is known.
            std::vector<std::pair<JetDate, double>> copied;
            double sum = 0;
            for (const TemplateRow& r : it->second) {
                const QDate d = r.date.toDate();
                // Day and month are kept and the year is replaced: 15 March 2002 becomes 15 March
                // of budgetYear. Counting days from the first of the month keeps the date valid.
                const JetDate date = JetDate::fromDate(QDate(budgetYear, d.month(), 1).addDays(d.day() - 1));
                // A row dated on the bill's own day is kept.
                if (proportional && date.days() < billDate.days())
                    continue;
                copied.emplace_back(date, r.share);
                sum += r.share;
            }
            // Also covers the case where every row lies before the bill's date, and prevents a
            // division by zero below.
            if (proportional && sum == 0)
                continue;
            for (const auto& [date, share] : copied) {
                // With four shares of 0.25 of which two remain, sum is 0.5 and each remaining row
                // gets 0.5. Without proportional the template's share is used as it is, even if
                // the shares do not add up to 1.
                const double percent = proportional ? share / sum : share;
                data.execute(insert, {item.parSufix, item.sub, date, percent, outlays,
                                      item.amount.times(percent), billId});
            }
        }
    });
}

}  // namespace schedules
