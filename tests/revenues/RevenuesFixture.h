/*
 * Builds a small known set of revenues and disbursements in the database and gives tests the means
 * to open the form on it and read the result. SetUp lays down paragraphs, then budgets and
 * resolutions, then the amounts that join them, keeping the generated ids in members that tests
 * use later. A test typically opens the form through openB, compares its list through rows and
 * key, and checks the stored rows through rowsOf.
 */
#pragma once

// A budget of four resolutions (two on one day, one a day later) and one of another budget,
// with revenues and disbursements on a small revenues classification of our own that holds
// one symbol on both sides; the current schema, so that the number formats exist.

#include "shell/BudgetsFixture.h"

#include "library/Dictionaries.h"
#include "revenues/PrzychItems.h"
#include "revenues/frmPrzych.h"

#include <QTreeWidget>

// GoogleTest picks this overload up by argument type, so a failed comparison shows a row as [a | b
// | c].
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

class RevenuesFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        upgrade();
        // Clears the classification first, so the table holds just the six paragraphs inserted
        // below.
        data().execute(QStringLiteral("delete from paragraphsPrzych"));
        p952 = paragraph(QStringLiteral("952"), QStringLiteral("Przychody z kredytów"), false);
        p955 = paragraph(QStringLiteral("955"), QStringLiteral("Wolne środki"), false);
        // Symbol 903 goes in twice, differing in parp_outlay, so a lookup by symbol alone is
        // ambiguous; the ids p903r and p903 tell the sides apart.
        p903r = paragraph(QStringLiteral("903"), QStringLiteral("Rozchód 903"), true);
        p903 = paragraph(QStringLiteral("903"), QStringLiteral("Przychód 903"), false);
        p992 = paragraph(QStringLiteral("992"), QStringLiteral("Spłaty kredytów"), true);
        p963 = paragraph(QStringLiteral("963"), QStringLiteral("Spłaty pożyczek"), true);
        PopulateDictionaries(app, QStringLiteral("all"));

        budget = addBudget(QStringLiteral("Plan 2005"), 2005);
        app.currentBudgetId = budget;
        app.currentBudgetYear = 2005;
        billA = addResolution(budget, QStringLiteral("5/2005"), QDate(2005, 1, 10));
        billB = addResolution(budget, QStringLiteral("12/2005"), QDate(2005, 3, 30));
        // The same day in the afternoon: counted by day, not by the moment.
        data().execute(QStringLiteral("insert into bills (bl_budget, bl_number, bl_date, bl_type) values (?, ?, ?, 1)"),
                       {budget, QStringLiteral("13/2005"), JetDate(JetDate::fromDate(QDate(2005, 3, 30)).days() + 0.6)});
        // Must be read before the next insert. The 0.6 of a day puts this bill at 14:24, so
        // comparing its raw date with dateB would not match.
        billC = std::int32_t(data().lastInsertId());
        billD = addResolution(budget, QStringLiteral("14/2005"), QDate(2005, 3, 31));
        other = addResolution(addBudget(QStringLiteral("Inny"), 2005), QStringLiteral("X"), QDate(2005, 1, 1));
        dateA = JetDate::fromDate(QDate(2005, 1, 10));
        dateB = JetDate::fromDate(QDate(2005, 3, 30));

        // Up to the day of dateB the budget holds 1000 + 200 + 5 = 1205 on p952, 50.25 on p955 and
        // 300 + 100 = 400 on p992. The 999 of billD falls a day later.
        item(billA, p952, zl(1000));
        item(billA, p992, zl(300));
        item(billB, p952, zl(200));
        item(billB, p955, zl(50, 25));
        item(billB, p992, zl(100));
        item(billC, p952, zl(5));
        item(billD, p952, zl(999));
        // This bill is dated before all the others, so a date limit alone would let the 7777 in;
        // only the budget tells it apart.
        item(other, p952, zl(7777));
        item(other, p992, zl(1));
    }

    std::int32_t paragraph(const QString& symbol, const QString& desc, bool outlay)
    {
        data().execute(QStringLiteral("insert into paragraphsPrzych (parp_symbol, parp_desc, parp_outlay) values (?, ?, ?)"),
                       {symbol, desc, outlay});
        return std::int32_t(data().lastInsertId());
    }

    void item(std::int32_t bill, std::int32_t par, Currency value)
    {
        data().execute(QStringLiteral("insert into przychItems (pitm_bill, pitm_par, pitm_value) values (?, ?, ?)"),
                       {bill, par, value});
    }

    // Counts rows rather than summing values, so a row stored with zero still differs from no row.
    qint64 rowsOf(std::int32_t bill, std::int32_t par)
    {
        return count(data(), QStringLiteral("select count(*) from przychItems where pitm_bill=? and pitm_par=?"),
                     {bill, par});
    }

    frmPrzych* openB() { return frmPrzych::showForm(app, mdi, billB, dateB, QStringLiteral("12/2005")); }

    // Each row as key and texts of the four columns, in list order.
    static std::vector<QStringList> rows(const frmPrzych* f)
    {
        std::vector<QStringList> out;
        for (int i = 0; i < f->lst->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = f->lst->topLevelItem(i);
            // The key takes index 0, so the text of column c sits at index c + 1.
            QStringList r{frmPrzych::keyOf(item)};
            for (int c = 0; c < przych::ColumnCount; ++c)
                r << item->text(c);
            out.push_back(r);
        }
        return out;
    }

    static QString key(std::int32_t par) { return przych::keyFor(par); }

    std::int32_t budget = 0, billA = 0, billB = 0, billC = 0, billD = 0, other = 0;
    std::int32_t p952 = 0, p955 = 0, p903 = 0, p903r = 0, p992 = 0, p963 = 0;
    JetDate dateA, dateB;
};
