/*
 * Sums instalments into numbered periods and prints them as a seven-column table. The date range
 * applies to the resolutions' dates, while an instalment's own date decides its period. The report
 * object carries two callbacks: one reads and totals the rows when a run initialises its data, the
 * other hands them over one at a time. Both share the row list and a position in it, which live as
 * long as the callbacks do.
 */
#include "schedules/ScheduleReport.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/NumberFormat.h"

#include <QDate>
#include <map>

namespace schedules {

namespace {

// The bounds are whole days: a resolution dated at any time of the last day counts.
const QString Instalments = QStringLiteral(
    "SELECT s.sch_date, s.sch_outlay, s.sch_value FROM schedules AS s INNER JOIN bills AS b ON s.sch_bill = b.bl_id "
    "WHERE b.bl_budget = ? AND b.bl_date >= ? AND b.bl_date < ?");

// The order is that of the columns, boxes and labels in makeScheduleReport, which joins the four
// lists by index. The same names are used again when fetchData sets the values.
const char* const Fields[] = {"period", "incomes", "incomesRunning", "outlays", "outlaysRunning", "balance",
                              "runningBalance"};

}  // namespace

// The texts stand in the order of the Period values, so an index into the list matches the
// enumerator.
const std::vector<QString>& periodTexts()
{
    static const std::vector<QString> texts = {QStringLiteral("Tygodniowo"), QStringLiteral("Miesięcznie"),
                                               QStringLiteral("Kwartalnie")};
    return texts;
}

QString periodCaption(Period p)
{
    switch (p) {
    case Period::Week: return QStringLiteral("Tydzień");
    case Period::Month: return QStringLiteral("Miesiąc");
    case Period::Quarter: return QStringLiteral("Kwartał");
    }
    return {};
}

// Dates of different years share a number: 5 March 2023 and 5 March 2024 are both month 3 and end
// up in one report row.
int periodOf(QDate date, Period p)
{
    switch (p) {
    case Period::Week: {
        // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0. The result is
        // how many days of week 1 fall before 1 January. In 2024, which began on a Monday, it is
        // 1: 6 January gives (5 + 1) / 7 + 1 = 1, and Sunday 7 January gives (6 + 1) / 7 + 1 = 2.
        const int firstWeekday = QDate(date.year(), 1, 1).dayOfWeek() % 7;  // Sunday 0
        return (date.dayOfYear() - 1 + firstWeekday) / 7 + 1;
    }
    case Period::Month: return date.month();
    // Whole-number division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
    case Period::Quarter: return (date.month() - 1) / 3 + 1;
    }
    return 0;
}

std::vector<ScheduleReportRow> scheduleReportRows(db::Connection& data, std::int32_t budgetId, JetDate from, JetDate to,
                                                  Period p)
{
    std::map<int, ScheduleReportRow> byPeriod;
    // The upper bound is exclusive, so the day after the last one is bound; the lower bound drops
    // its time of day for the same whole-day reading.
    const JetDate end = JetDate::fromDate(to.toDate().addDays(1));
    db::Recordset rs = data.openRecordset(Instalments, db::CursorType::ForwardOnly,
                                          {budgetId, JetDate::fromDate(from.toDate()), end});
    for (; !rs.eof(); rs.moveNext()) {
        // An instalment without a date belongs to no period and is left out of the sums.
        if (rs.field(0).isNull())
            continue;
        const int period = periodOf(rs.field(0).toDate().toDate(), p);
        ScheduleReportRow& row = byPeriod[period];
        row.period = period;
        // A missing amount counts as zero, yet its period still gets a row.
        const Currency value = rs.field(2).isNull() ? Currency() : rs.field(2).toCurrency();
        (rs.field(1).toBool() ? row.outlays : row.incomes) += value;
    }
    std::vector<ScheduleReportRow> rows;
    Currency incomes, outlays;
    // The map yields the periods in ascending order, which the running sums need. Incomes of 100
    // in month 1 and 50 in month 3 run as 100 and 150; month 2 gets no row.
    for (auto& [period, row] : byPeriod) {
        incomes += row.incomes;
        outlays += row.outlays;
        row.incomesRunning = incomes;
        row.outlaysRunning = outlays;
        rows.push_back(row);
    }
    return rows;
}

// The connection is kept by address and used when the report runs, so it must outlive the report's
// last run. The settings are copied into the header's handler, so the caller's may go earlier.
std::shared_ptr<report::Report> makeScheduleReport(db::Connection& data, std::int32_t budgetId, JetDate from,
                                                   JetDate to, Period p, const ScheduleReportSettings& s)
{
    auto r = std::make_shared<report::Report>();
    report::Section& rh = r->reportHeader();
    rh.height = 840;
    report::Control& title = rh.addTextBox(QStringLiteral("fldTitle"), 0, 0, 4961, 709);
    title.font.size = 12;
    title.font.bold = true;
    title.text = s.title;
    report::Control& head = rh.addTextBox(QStringLiteral("fldHeadText"), 8220, 0, 4252, 709);
    head.font.bold = true;
    head.text = s.headText;
    rh.format = [s](report::Section& sec) {
        sec[QStringLiteral("fldTitle")].text = s.title;
        sec[QStringLiteral("fldHeadText")].text = s.headText;
    };

    struct Column {
        int left, width;
        QString caption;
    };
    const Column columns[] = {
        {0, 1559, s.periodCaption},
        {1559, 1559, QStringLiteral("Dochody")},
        {3118, 1984, QStringLiteral("Dochody narastająco")},
        {5102, 1559, QStringLiteral("Wydatki")},
        {6661, 1985, QStringLiteral("Wydatki narastająco")},
        {8646, 1842, QStringLiteral("Saldo")},
        {10488, 1984, QStringLiteral("Saldo narastająco")},
    };
    const char* const boxes[] = {"Field1", "fldIncome", "fldIncomeRunning", "fldOutlays", "fldOutlayRunning",
                                 "fldmonthTotal", "FldrunningTotal"};
    const char* const labels[] = {"lblPeriod", "lblIncome", "lblIncomeRunning", "lblOutlays", "lblOutlayRunning",
                                  "lblmonthTotal", "lblrunningTotal"};
    report::Section& ph = r->pageHeader();
    ph.height = 705;
    report::Section& det = r->detail();
    det.height = 285;
    // An empty setting falls back to two decimals with grouped thousands.
    const QString format = s.numberFormat.isEmpty() ? QStringLiteral("#,##0.00") : s.numberFormat;
    for (int i = 0; i < 7; ++i) {
        const Column& c = columns[i];
        report::Control& label = ph.addLabel(QString::fromLatin1(labels[i]), c.caption, c.left, 425, c.width, 284);
        report::Control& box =
            det.addTextBox(QString::fromLatin1(boxes[i]), c.left, 0, c.width, 283, QString::fromLatin1(Fields[i]));
        // The first column holds the period number, so it keeps the default alignment and gets no
        // amount format.
        if (i > 0) {
            label.alignment = report::Align::Right;
            box.alignment = report::Align::Right;
            box.outputFormat = format;
        }
    }
    r->pageFooter().height = 360;
    r->reportFooter().height = 360;
    // Landscape: the seven columns are wider than a portrait page.
    r->orientation = 2;
    r->leftMargin = r->rightMargin = 720;

    auto rows = std::make_shared<std::vector<ScheduleReportRow>>();
    auto next = std::make_shared<std::size_t>(0);
    db::Connection* c = &data;
    // The callbacks belong to the report, so they hold a plain pointer to it; a shared one would
    // make the report own itself and never be freed.
    report::Report* raw = r.get();
    r->dataInitialize = [raw, rows, next, c, budgetId, from, to, p] {
        for (const char* f : Fields)
            raw->addField(QString::fromLatin1(f));
        *rows = scheduleReportRows(*c, budgetId, from, to, p);
        *next = 0;
    };
    r->fetchData = [raw, rows, next](bool& eof) {
        // Past the last row eof is left as it came; it is set to false only when a row has been
        // delivered.
        if (*next >= rows->size())
            return;
        const ScheduleReportRow& row = (*rows)[(*next)++];
        raw->setField(QStringLiteral("period"), row.period);
        raw->setField(QStringLiteral("incomes"), row.incomes);
        raw->setField(QStringLiteral("incomesRunning"), row.incomesRunning);
        raw->setField(QStringLiteral("outlays"), row.outlays);
        raw->setField(QStringLiteral("outlaysRunning"), row.outlaysRunning);
        raw->setField(QStringLiteral("balance"), row.balance());
        raw->setField(QStringLiteral("runningBalance"), row.runningBalance());
        eof = false;
    };
    return r;
}

}  // namespace schedules
