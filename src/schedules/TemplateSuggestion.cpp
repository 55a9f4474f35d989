/*
 * Derives template instalments from a session's work rows and stores them as one side of a
 * template. suggestTemplate only reads: it gathers amounts per paragraph and month, then turns
 * them into dates and shares. Its result can be handed to replaceTemplateSide, which does the
 * writing, so a caller can look at the rows in between.
 */
#include "schedules/TemplateSuggestion.h"

#include "library/modLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Recordset.h"
#include "schedules/TemplateQueries.h"

#include <QDate>
#include <array>
#include <cmath>
#include <map>

namespace schedules {

namespace {

const QString WorkRows = QStringLiteral(
    "SELECT sp_par, sp_date, sp_own FROM TempSpent WHERE sp_sessionId = ? AND sp_outlay = ? AND sp_date IS NOT NULL");

struct Month {
    Currency sum;
    std::int64_t dayUnits = 0;  // sum of day x amount, in ten-thousandths
};

// Index 0 of the array stays unused so that a calendar month from 1 to 12 is its own index.
struct Paragraph {
    Currency total;
    std::array<Month, 13> months{};
};

}  // namespace

std::vector<SuggestedRow> suggestTemplate(db::Connection& data, std::int32_t sessionId, std::int16_t outlays)
{
    std::map<QString, Paragraph> pars;  // by symbol, ascending
    db::Recordset rs = data.openRecordset(WorkRows, db::CursorType::ForwardOnly, {sessionId, outlays});
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.field(2).isNull())
            continue;
        const QDate d = rs.field(1).toDate().toDate();
        const Currency own = rs.field(2).toCurrency();
        Paragraph& p = pars[rs.field(0).toString()];
        p.total += own;
        // Only the month counts; rows from the same month of different years would be added
        // together.
        Month& m = p.months[std::size_t(d.month())];
        m.sum += own;
        m.dayUnits += std::int64_t(d.day()) * own.units();
    }
    std::vector<SuggestedRow> out;
    for (const auto& [symbol, p] : pars) {
        // Exactly 100 is still left out. The test also keeps zero and negative totals away from
        // the division below, and it guarantees at least one month with a sum other than zero, so
        // last is at least 1.
        if (p.total <= Currency::fromZloty(100))
            continue;
        std::array<int, 13> points{};
        std::array<int, 13> days{};
        int last = 0;
        for (int m = 1; m <= 12; ++m) {
            const Month& month = p.months[std::size_t(m)];
            if (month.sum.isZero())
                continue;
            const double percent = month.sum.toDouble() / p.total.toDouble();
            points[std::size_t(m)] = int(std::nearbyint(10000.0 * percent));  // a half to the even neighbour
            // The average day weighted by amount; the unit scale cancels out. With 100 on day 10
            // and 300 on day 22, it is (1000 + 6600) / 400 = 19.
            const double wday = double(month.dayUnits) / double(month.sum.units());
            days[std::size_t(m)] = int(modLibrary::zaokr(Currency::fromDouble(wday), 0).units() / Currency::Scale);
            last = m;
        }
        int before = 0;
        for (int m = 1; m < last; ++m)
            before += points[std::size_t(m)];
        // Makes the points add up to exactly 10000. Three equal months round to 3333 each, and the
        // last one becomes 10000 - 6666 = 3334.
        points[std::size_t(last)] = 10000 - before;
        for (int m = 1; m <= last; ++m)
            if (points[std::size_t(m)] != 0)
                out.push_back({symbol, templateDate(days[std::size_t(m)], m), points[std::size_t(m)] / 10000.0});
    }
    return out;
}

void replaceTemplateSide(db::Connection& data, std::int32_t templateId, std::int16_t outlays,
                         const std::vector<SuggestedRow>& rows)
{
    // The delete runs even when rows is empty, which leaves this side of the template without
    // instalments. The other side is not touched.
    db::wholeOrNothing(data, [&] {
        data.execute(QStringLiteral("DELETE FROM scheduleTemplate WHERE stem_Template = ? AND stem_outlay = ?"),
                     {templateId, outlays});
        for (const SuggestedRow& r : rows)
            data.execute(QStringLiteral("INSERT INTO scheduleTemplate (stem_Template, sTem_par, sTem_date, "
                                        "sTem_percent, stem_outlay) VALUES (?, ?, ?, ?, ?)"),
                         {templateId, r.par, r.date, r.share, outlays});
    });
}

}  // namespace schedules
