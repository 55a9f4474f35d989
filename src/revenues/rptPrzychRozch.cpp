/*
 * Prints the plan by binding the columns of one grouped query to text boxes. The constructor lays
 * out the sections, hooks up the handlers and hands the query with its parameters to dataControl.
 * When a run starts, the balance and side totals are cleared and the amount boxes take the
 * configured number format. Each group line then records its side's sum and works out the balance
 * again, and the report footer prints that balance, so it depends on the group lines having gone
 * before it.
 */
#include "revenues/rptPrzychRozch.h"

#include "platform/db/Connection.h"
#include "platform/report/NumberFormat.h"
#include "library/RptSettings.h"

#include <utility>

namespace przych {

// Revenues (0) sort before disbursements (-1) by the side descending.
const QString PlanSql = QStringLiteral(
    "SELECT paragraphsPrzych.parp_outlay, paragraphsPrzych.parp_symbol, paragraphsPrzych.parp_desc, "
    "Sum(przychItems.pitm_value) AS pitm_value "
    "FROM (paragraphsPrzych INNER JOIN przychItems ON paragraphsPrzych.parp_id = przychItems.pitm_par) "
    "INNER JOIN bills ON przychItems.pitm_bill = bills.bl_id "
    "WHERE bills.bl_date < ? AND bills.bl_budget = ? "
    "GROUP BY paragraphsPrzych.parp_outlay, paragraphsPrzych.parp_symbol, paragraphsPrzych.parp_desc "
    "ORDER BY paragraphsPrzych.parp_outlay DESC, paragraphsPrzych.parp_symbol");

// The values follow the question marks of PlanSql: the date bound first, then the budget. The
// bound is exclusive: a state date of 15 March becomes 16 March, so a resolution of 15 March 14:00
// still passes bl_date < ?.
db::Params planParams(JetDate stateDate, std::int32_t budgetId)
{
    // Up to the end of the state date's day, whatever time of day a resolution carries.
    return {JetDate::fromDate(stateDate.toDate().addDays(1)), budgetId};
}

}  // namespace przych

namespace {

// Boxes and grouping are bound by these texts, so they must equal the column names PlanSql
// returns; the compiler can't notice a mismatch.
const QString SideField = QStringLiteral("parp_outlay");
const QString SymbolField = QStringLiteral("parp_symbol");
const QString DescField = QStringLiteral("parp_desc");
const QString ValueField = QStringLiteral("pitm_value");

}  // namespace

// The three settings are copied, but of the connection only the address is kept, so it must
// outlive the runs. The handlers capture this object, so a copy of it would still call into the
// original.
rptPrzychRozch::rptPrzychRozch(db::Connection& connection, const rptSettingsRecord& settings, db::Params params)
    : numberFormat_(settings.numberFormat), headText_(settings.headText), title_(settings.title)
{
    // The whole width of the layout's amount column fits between half-inch margins.
    leftMargin = rightMargin = 720;

    report::Section& rh = reportHeader();
    rh.height = 1455;
    report::Control& title = rh.addTextBox(QStringLiteral("fldTitle"), 0, 30, 4245, 1275);
    title.font.size = 12;
    rh.addTextBox(QStringLiteral("fldHeadText"), 6105, 0, 4245, 1305).font.size = 10;
    rh.format = [this](report::Section& s) {
        s[QStringLiteral("fldHeadText")].text = headText_;
        s[QStringLiteral("fldTitle")].text = title_;
    };
    pageHeader().height = 0;

    // Grouping by the side works because PlanSql sorts by parp_outlay first; with the sides mixed,
    // one side would break into several groups.
    report::Section& group = addGroup(QStringLiteral("GroupHeader"), SideField, QStringLiteral("GroupFooter1"), 360, 0);
    group.addTextBox(QStringLiteral("txtparp_outlay"), 992, 0, 2268, 283, SideField).font.size = 10;
    report::Control& groupSum = group.addTextBox(QStringLiteral("txtpitm_value"), 8376, 0, 2024, 283, ValueField);
    groupSum.summary = report::Summary::GroupSum;
    groupSum.summaryGroup = QStringLiteral("GroupHeader");
    // Holds only until a run starts: ActiveReport_ReportStart puts the configured format over it,
    // as it does for the detail and footer amounts.
    groupSum.outputFormat = QStringLiteral("# ##0.00");
    groupSum.alignment = report::Align::Right;
    groupSum.font.size = 10;
    group.beforePrint = [this](report::Section& s) { GroupHeader_BeforePrint(s); };

    report::Section& det = detail();
    det.height = 405;
    // A long paragraph name goes on over more lines rather than being cut.
    det.canGrow = true;
    report::Control& symbol = det.addTextBox(QStringLiteral("txtParagraf"), 0, 0, 850, 283, SymbolField);
    symbol.outputFormat = QStringLiteral("000");
    symbol.font.size = 10;
    det.addTextBox(QStringLiteral("txtOpis_Paragrafu"), 705, 0, 7350, 285, DescField).font.size = 8.5;
    report::Control& value = det.addTextBox(QStringLiteral("txtfin_value"), 8376, 0, 2024, 283, ValueField);
    value.outputFormat = QStringLiteral("#,##0.00");
    value.alignment = report::Align::Right;
    value.font.size = 8.5;

    pageFooter().height = 360;

    report::Section& rf = reportFooter();
    rf.height = 450;
    rf.addLine(QStringLiteral("Line1"), 8362, 0, 10346, 0);
    rf.addLine(QStringLiteral("Line2"), 8362, 52, 10346, 52);
    rf.addLabel(QStringLiteral("Label1"), QStringLiteral("Saldo"), 6120, 150, 1980, 300).font.size = 10;
    report::Control& total = rf.addTextBox(QStringLiteral("fldTotal"), 8325, 135, 2055, 315);
    total.outputFormat = QStringLiteral("# ##0.00");
    total.alignment = report::Align::Right;
    total.font.size = 10;
    rf.format = [this](report::Section& s) { ReportFooter_Format(s); };

    reportStart = [this] { ActiveReport_ReportStart(); };

    dataControl.connection = &connection;
    dataControl.sql = przych::PlanSql;
    dataControl.params = std::move(params);
}

void rptPrzychRozch::ActiveReport_ReportStart()
{
    // Without the reset, a side that has no rows in this run would keep its total from the
    // previous run and distort the balance.
    balance = Currency();
    sideTotals_.clear();
    // Tries each name in each section and skips the ones a section lacks. The paragraph symbol is
    // not among the names, so its "000" format stays.
    for (report::Section* s : {section(QStringLiteral("GroupHeader")), &detail(), &reportFooter()})
        for (const char* name : {"txtpitm_value", "txtfin_value", "fldTotal"})
            if (report::Control* c = s->control(QString::fromLatin1(name)))
                c->outputFormat = numberFormat_;
}

void rptPrzychRozch::GroupHeader_BeforePrint(report::Section& s)
{
    // With no rows there is no side to name, and the balance stays at its starting value.
    if (rowCount() == 0)
        return;
    report::Control& side = s[QStringLiteral("txtparp_outlay")];
    const bool outlay = side.value.toLong() == -1;
    side.text = outlay ? QStringLiteral("Rozchód") : QStringLiteral("Przychód");
    // Assigned, not added, so printing the group line again changes nothing. With revenues of 1000
    // the balance is first 1000; disbursements of 700 then bring it to 300. With disbursements
    // alone it is -700.
    sideTotals_[outlay] = s[QStringLiteral("txtpitm_value")].value.toCurrency();
    balance = sideTotals_[false] - sideTotals_[true];
}

void rptPrzychRozch::ReportFooter_Format(report::Section& s)
{
    report::Control& total = s[QStringLiteral("fldTotal")];
    total.value = balance;
    total.text = report::formatValue(db::Value(balance), numberFormat_);
}
