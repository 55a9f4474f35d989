#pragma once

// A 2005 budget with three resolutions of outlays and one of incomes, and a second budget
// of the same year that the "Wintaro" provider reads as the accounting system: a position
// executed but not planned, one planned only after the report's date, a booking on the
// date and one after it.

#include "accounting/AccountingFixture.h"

#include "execution/ExecutionQueries.h"
#include "execution/SelectionLists.h"
#include "platform/db/Recordset.h"

class ExecutionFixture : public AccountingFixture {
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        app.dataConnectionString = db::connectionStringFor(data().path());
        const std::int32_t a = resolution(QStringLiteral("I/1/05"), QDate(2005, 1, 10), 1);
        const std::int32_t b = resolution(QStringLiteral("II/2/05"), QDate(2005, 2, 20), 1);
        const std::int32_t c = resolution(QStringLiteral("III/3/05"), QDate(2005, 4, 1), 1);
        entry(a, sub75023, par421, 0, true, zl(100), zl(10), zl(1));
        entry(a, sub75615, par031, 0, false, zl(900));
        entry(b, sub75023, par421, 7, true, zl(30));
        entry(c, sub60016, par421, 0, true, zl(50));

        source = addBudget(QStringLiteral("Księgowość"), 2005);
        const std::int32_t x = resolution(QStringLiteral("X"), QDate(2005, 1, 15), 1, db::Value(), source);
        const std::int32_t y = resolution(QStringLiteral("Y"), QDate(2005, 3, 31), 1, db::Value(), source);
        const std::int32_t z = resolution(QStringLiteral("Z"), QDate(2005, 4, 10), 1, db::Value(), source);
        entry(x, sub75023, par421, 0, true, zl(20), zl(5));
        entry(x, sub75023, par421, 5, true, zl(3));  // executed, never planned
        entry(x, sub75615, par031, 0, false, zl(450));
        entry(y, sub75023, par421, 7, true, zl(15));  // booked on the report's date
        entry(z, sub75023, par421, 0, true, zl(1000));  // after it
        setProvider(QStringLiteral("Wintaro"));
        account(0, false, QString::number(source), QString(), QString(), 0);
    }

    execution::Selection selection(bool outlays) { return execution::Selection(app, data(), outlays); }

    void tickAll(bool outlays)
    {
        execution::Selection s = selection(outlays);
        s.selectAllParagraphs();
        s.selectAllSubFunctions();
    }

    // The rows of a query as "column=value" texts of the columns asked for.
    QStringList rows(const execution::Query& q, const QStringList& columns)
    {
        QStringList out;
        db::Recordset rs = data().openRecordset(q.sql, db::CursorType::ForwardOnly, q.params);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& c : columns) {
                static const QStringList texts = {"sp_sub", "sp_par", "sp_sufix", "sp_extra", "sp_outlay"};
                db::Field f = rs[c];
                cells << (f.isNull()                                        ? QStringLiteral("null")
                          : c.startsWith(u"sp_") && !texts.contains(c) ? f.toCurrency().toString()
                                                                        : f.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    std::int32_t source = 0;
};
