/*
 * Builds the data of the OLAP tests in SetUp, with amounts small enough to add up by hand. The
 * rows go in by dependency: the id of one insert is read at once and used by the next, and the ids
 * the tests need stay in members. Entries refer to their rozdział and paragraf by id, while unit
 * and task items hold the symbols as text. Changing an amount or adding a row here shifts the row
 * counts and running sums the tests expect.
 */
#pragma once

// A budget with three resolutions (two of one date), a dział and rozdział of its own, two
// outlay paragraphs (one in a user group, one in none), an income paragraph, a unit and a
// task, and an earlier budget whose amounts must count nowhere.

#include "shell/BudgetsFixture.h"

#include "platform/pivot/Cube.h"

class OlapFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        // Must come first: app and data() are used from the next line on.
        BudgetsFixture::SetUp();
        // The sources take their table names from app. One test swaps tableParagraphs for a
        // missing table to make the reading fail.
        app.tableFunctions = QStringLiteral("Functions");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableParagraphs = QStringLiteral("paragraphs");
        data().execute(QStringLiteral("insert into Functions (fun_symbol, fun_desc, fun_disabled) values ('921', "
                                      "'Kultura i ochrona dziedzictwa narodowego', 0)"));
        const db::Value fun = data().lastInsertId();
        data().execute(QStringLiteral("insert into subFunctions (sub_function, sub_symbol, sub_desc, sub_disabled) "
                                      "values (?, '92109', 'Domy i ośrodki kultury, świetlice i kluby', 0)"),
                       {fun});
        sub = std::int32_t(data().lastInsertId());
        data().execute(QStringLiteral("insert into groups (grp_name, grp_outlays) values ('Wynagrodzenia', -1)"));
        const db::Value group = data().lastInsertId();
        // Invest 1 is shown as "Bieżące" and 2, used for 6050, as "Majątkowe". Group 0 matches no
        // group, so the group name of 6050 comes out null while its row stays.
        par4010 = paragraph("4010", "Wynagrodzenia osobowe pracowników", -1, 1, group);
        par6050 = paragraph("6050", "Wydatki inwestycyjne jednostek budżetowych", -1, 2, 0);
        par0690 = paragraph("0690", "Wpływy z różnych opłat", 0, 0, 0);

        earlier = addBudget(QStringLiteral("Budżet 2025"), 2025);
        const auto old = addResolution(earlier, QStringLiteral("X/1/2025"), QDate(2025, 1, 10));
        // Same rozdział and paragraf as the current entries, and a large amount: if the earlier
        // budget counted, the first state of 4010 would be 5100 instead of 100.
        insertEntry(data(), old, sub, par4010, 0, true, zl(5000));
        budget = addBudget(QStringLiteral("Budżet 2026"), 2026);
        app.currentBudgetId = budget;
        r1 = addResolution(budget, QStringLiteral("I/1/2026"), QDate(2026, 1, 15));
        r2 = addResolution(budget, QStringLiteral("II/5/2026"), QDate(2026, 3, 1));
        r3 = addResolution(budget, QStringLiteral("II/6/2026"), QDate(2026, 3, 1));
        // The amounts are own, del and agr in turn. Paragraph 4010 with suffix 0 stands after 1
        // March at 100 + 20 + 1 = 121 own, 10 del and 2 agr; the 7 with suffix 1 is a line apart.
        insertEntry(data(), r1, sub, par4010, 0, true, zl(100), zl(10));
        insertEntry(data(), r1, sub, par4010, 1, true, zl(7));
        insertEntry(data(), r1, sub, par6050, 0, true, zl(50));
        insertEntry(data(), r2, sub, par4010, 0, true, zl(20));
        insertEntry(data(), r3, sub, par4010, 0, true, zl(1), {}, zl(2));
        // The incomes run 300,50 and then 300,50 - 20 = 280,50, so a negative change is covered
        // too.
        insertEntry(data(), r1, sub, par0690, 0, false, zl(300, 50));
        insertEntry(data(), r3, sub, par0690, 0, false, zl(-20));

        data().execute(QStringLiteral("insert into units (unt_name, unt_symbol) values ('Gminny Ośrodek Kultury', 'GOK')"));
        const db::Value unit = data().lastInsertId();
        // Writes a split amount for the one unit, with suffix 0 and only the own amount set.
        const auto unitItem = [&](std::int32_t bill, const char* par, bool outlays, Currency own) {
            data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, "
                                          "utm_outlays, utm_value_own, utm_value_del, utm_value_agr) "
                                          "values (?, ?, '92109', ?, 0, ?, ?, 0, 0)"),
                           {bill, unit, QString::fromLatin1(par), outlays, own});
        };
        unitItem(r1, "4010", true, zl(30));
        unitItem(r2, "4010", true, zl(5));
        unitItem(r1, "0690", false, zl(12));
        const auto task = [&](bool outlay, const char* name) {
            data().execute(QStringLiteral("insert into tasks (tsk_budget, tsk_outlay, tsk_name) values (?, ?, ?)"),
                           {budget, outlay, QString::fromUtf8(name)});
            return data().lastInsertId();
        };
        const db::Value outlayTask = task(true, "Remont świetlicy w Zalesiu");
        const db::Value incomeTask = task(false, "Dzierżawa sali");
        // An item has no side of its own here; whether it is an outlay follows from the task in
        // itm_lev1.
        const auto item = [&](std::int32_t bill, const db::Value& t, const char* par, Currency own) {
            data().execute(QStringLiteral("insert into items (itm_bill, itm_lev1, itm_sub, itm_par, itm_sufix, "
                                          "itm_value_own, itm_value_del, itm_value_agr) values (?, ?, '92109', ?, 0, ?, 0, 0)"),
                           {bill, t, QString::fromLatin1(par), own});
        };
        // The outlay task stands at 40 after r1 and at 42 after r3. It has nothing in r2, so its
        // source has two rows.
        item(r1, outlayTask, "4010", zl(40));
        item(r3, outlayTask, "4010", zl(2));
        item(r2, incomeTask, "0690", zl(8));
    }

    std::int32_t paragraph(const char* symbol, const char* desc, int outlays, int invest, const db::Value& group)
    {
        // The parameters follow the column list, not the function's arguments: group and invest
        // come before outlays.
        data().execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, "
                                      "Par_woj, par_group, par_invest, par_outlays) values (?, ?, 0, -1, -1, -1, ?, ?, ?)"),
                       {QString::fromLatin1(symbol), QString::fromUtf8(desc), group, invest, outlays});
        return std::int32_t(data().lastInsertId());
    }

    std::int32_t budget = 0, earlier = 0, sub = 0, par4010 = 0, par6050 = 0, par0690 = 0, r1 = 0, r2 = 0, r3 = 0;
};
