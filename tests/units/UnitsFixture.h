/*
 * Sets up a database with budgets, resolutions and units before a test runs, and gives the tests
 * the means to drive the unit entry window and read back what it did. A test usually stores
 * amounts with item() or addSchoolItems(), opens the window with open(), chooses a unit and fills
 * the panel. It then compares the list (rows, figures), the tables (unitRow, entryRow) and the
 * entries held in memory (memory). The helpers share the ids and the date that SetUp leaves in the
 * fields, so they depend on SetUp having run.
 */
#pragma once

// A budget of 2004 with four resolutions (two on one date, one a day later), a budget of
// 2005 with one, three units valid in different years, and one unit's amounts spread over
// them, on a small classification of the plain tables; the unit entry window as the
// resolution list opens it.

#include "shell/BudgetsFixture.h"

#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "platform/combo/MultiColumnCombo.h"
#include "widgets/AmountBox.h"
#include "units/UnitEntries.h"
#include "units/frmBillUnits.h"
#include "units/frmUnitEntryOptions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

// GoogleTest uses this overload to print a QStringList when a comparison fails, so a row reads as
// [D600 | 340 | 1355]. It is inline because a header may be included in more than one source.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

class UnitsFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        // addUnit writes unt_years, so the column has to exist before the first unit is inserted
        // below.
        data().execute(QStringLiteral("ALTER TABLE units ADD COLUMN unt_account VARCHAR(100)"));
        data().execute(QStringLiteral("ALTER TABLE units ADD COLUMN unt_years VARCHAR(255)"));
        app.tableFunctions = QStringLiteral("Functions");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableParagraphs = QStringLiteral("paragraphs");
        app.newClassification = true;
        // Delivered działy: 600 is fun_id 9, 750 is 15, 010 is 1.
        s60016 = insertSubFunction(data(), app.tableSubFunctions, 9, QStringLiteral("60016"));
        s60017 = insertSubFunction(data(), app.tableSubFunctions, 9, QStringLiteral("60017"));
        s75011 = insertSubFunction(data(), app.tableSubFunctions, 15, QStringLiteral("75011"));
        s01010 = insertSubFunction(data(), app.tableSubFunctions, 1, QStringLiteral("01010"));
        // The last argument is the side: 401 and 430 belong to outlays, 075 to incomes. The tests
        // of refused paragraphs depend on this split.
        p401 = insertParagraph(data(), app.tableParagraphs, QStringLiteral("401"), true);
        p430 = insertParagraph(data(), app.tableParagraphs, QStringLiteral("430"), true);
        p075 = insertParagraph(data(), app.tableParagraphs, QStringLiteral("075"), false);
        // Filled after the inserts above so that the dictionaries can take in the new symbols.
        // 60099 and 999 are left out of the tables on purpose and are used later as unknown
        // positions.
        PopulateDictionaries(app, QStringLiteral("functions"));
        PopulateDictionaries(app, QStringLiteral("subfunctions"));
        PopulateDictionaries(app, QStringLiteral("paragraphs"));

        budget = addBudget(QStringLiteral("Plan 2004"), 2004);
        otherBudget = addBudget(QStringLiteral("Plan 2005"), 2005);
        app.currentBudgetId = budget;
        app.currentBudgetYear = 2004;
        billA = addResolution(budget, QStringLiteral("5/2004"), QDate(2004, 1, 10));
        billB = addResolution(budget, QStringLiteral("12/2004"), QDate(2004, 3, 30));
        billC = addResolution(budget, QStringLiteral("13/2004"), QDate(2004, 3, 30));
        billD = addResolution(budget, QStringLiteral("14/2004"), QDate(2004, 3, 31));
        // Dated before billB although it belongs to the budget of 2005, so only its budget, not
        // its date, can keep its amounts out of the sums.
        billE = addResolution(otherBudget, QStringLiteral("1/2005"), QDate(2004, 2, 1));
        // Must stay the date of billB: open() passes the two together, and amounts after changes
        // count resolutions up to and including this day.
        dateB = JetDate::fromDate(QDate(2004, 3, 30));

        // A null in unt_years sets no limit: the chooser offers the school in 2004, 2005 and 2010
        // alike.
        school = addUnit(QStringLiteral("Szkoła Podstawowa nr 1"), db::Value());
        kindergarten = addUnit(QStringLiteral("Przedszkole nr 3"), QStringLiteral("2003-2005"));
        centre = addUnit(QStringLiteral("Ośrodek Pomocy Społecznej"), QStringLiteral("2004"));
    }

    std::int32_t addUnit(const QString& name, const db::Value& years)
    {
        data().execute(QStringLiteral("insert into units (unt_name, unt_years) values (?, ?)"), {name, years});
        return std::int32_t(data().lastInsertId());
    }

    // Positions in unit_items are kept by symbol text, not by id, and the side is stored as -1 for
    // outlays and 0 for incomes. Amounts left out are stored as zero.
    void item(std::int32_t bill, std::int32_t unit, const QString& sub, const QString& par, int sufix, bool outlays,
              Currency own, Currency del = {}, Currency agr = {})
    {
        data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, "
                                      "utm_outlays, utm_value_own, utm_value_del, utm_value_agr) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {bill, unit, sub, par, sufix, outlays ? -1 : 0, own, del, agr});
    }

    // The school's outlays: B is the resolution split, A earlier, C the same day, D a day
    // later, E of the other budget; 60016/999 a paragraph and 60099 a rozdział that the year's
    // tables lack.
    void addSchoolItems()
    {
        // On 60016/401/0 the resolution itself holds 300 + 50 = 350, and after changes 1000 + 350
        // + 5 = 1355. Many expected figures in the tests start from these two numbers.
        item(billA, school, QStringLiteral("60016"), QStringLiteral("401"), 0, true, zl(1000));
        item(billB, school, QStringLiteral("60016"), QStringLiteral("401"), 0, true, zl(300), zl(50));
        item(billB, school, QStringLiteral("60016"), QStringLiteral("401"), 1, true, zl(10));
        item(billB, school, QStringLiteral("60017"), QStringLiteral("430"), 0, true, zl(-20));
        item(billC, school, QStringLiteral("60016"), QStringLiteral("401"), 0, true, zl(5));
        item(billD, school, QStringLiteral("60016"), QStringLiteral("401"), 0, true, zl(999));
        item(billA, school, QStringLiteral("75011"), QStringLiteral("401"), 0, true, zl(70));
        item(billE, school, QStringLiteral("60016"), QStringLiteral("401"), 0, true, zl(100000));
        item(billB, school, QStringLiteral("60016"), QStringLiteral("999"), 0, true, zl(7));
        item(billB, school, QStringLiteral("60099"), QStringLiteral("401"), 0, true, zl(3));
        item(billB, school, QStringLiteral("01010"), QStringLiteral("075"), 0, false, zl(40));
    }

    // Mode 2 also carries the unit's amounts into the resolution's entries; mode 0 leaves the
    // entries alone, as they are taken to include them already.
    frmBillUnits* open(std::int16_t mode)
    {
        updateBudArr(app, budget);
        return frmBillUnits::showForm(app, mdi, billB, dateB, mode, QStringLiteral("12/2004"));
    }

    // The handler is called by hand after the index is set. A unit missing from the year's list
    // gives findData -1, which leaves no unit chosen.
    static void chooseUnit(frmBillUnits* f, std::int32_t unit)
    {
        f->cboUnits->setCurrentIndex(f->cboUnits->findData(unit));
        f->cboUnits_Click();
    }

    static void outlaysTab(frmBillUnits* f) { f->tbTab->setCurrentIndex(1); }

    // Each row as key and the texts of the seven columns, in list order.
    static std::vector<QStringList> rows(const frmBillUnits* f)
    {
        std::vector<QStringList> out;
        for (int i = 0; i < f->lstEntries->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = f->lstEntries->topLevelItem(i);
            // The key takes place 0, so column c stands at r[1 + c]; figures() relies on this
            // shift.
            QStringList r{frmBillUnits::keyOf(it)};
            for (int c = 0; c < units::ColumnCount; ++c)
                r << it->text(c);
            out.push_back(r);
        }
        return out;
    }

    // Key, "Kwota w uchwale", "Kwota po zmianach" of each row, in list order.
    static std::vector<QStringList> figures(const frmBillUnits* f)
    {
        std::vector<QStringList> out;
        for (const QStringList& r : rows(f))
            out.push_back({r[0], r[1 + units::ColAmount], r[1 + units::ColAfter]});
        return out;
    }

    // The dział is left before the rozdział is set, because leaving it refills the rozdział list.
    // Amounts not given become empty texts, so saving over a known position sets them to zero.
    static void type(frmBillUnits* f, const QString& fun, const QString& sub, const QString& par, const QString& sufix,
                     const QString& own, const QString& del = {}, const QString& agr = {})
    {
        f->cboFunctions->setText(fun);
        f->cboFunctions_LostFocus();
        f->cboSubFunctions->setText(sub);
        f->cboParagraphs->setText(par);
        f->txtSufix->setText(sufix);
        f->values->own()->setText(own);
        f->values->del()->setText(del);
        f->values->agr()->setText(agr);
    }

    // A missing row fails the test here, but the ASSERT returns only from this helper; the calling
    // test carries on.
    static void select(frmBillUnits* f, const QString& key)
    {
        QTreeWidgetItem* row = f->rowByKey(key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        f->lstEntries->clearSelection();
        f->lstEntries->setCurrentItem(row);
        row->setSelected(true);
    }

    // The default value means no such row, with zero amounts, so a test may compare the amounts
    // without asking for found first.
    struct Stored {
        bool found = false;
        Currency own, del, agr;
    };
    // A bill of 0 stands for billB, the resolution the window is opened on.
    Stored unitRow(std::int32_t unit, const QString& sub, const QString& par, int sufix, std::int32_t bill = 0)
    {
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select utm_value_own, utm_value_del, utm_value_agr from unit_items where utm_unit=? and "
                           "utm_sub=? and utm_par=? and utm_sufix=? and utm_bill=?"),
            db::CursorType::ForwardOnly, {unit, sub, par, sufix, bill ? bill : billB});
        if (rs.eof())
            return {};
        return {true, rs.field(0).toCurrency(), rs.field(1).toCurrency(), rs.field(2).toCurrency()};
    }

    // Unlike unitRow, this takes the ids of the rozdział and paragraph, since billEntries refers
    // to them by id.
    Stored entryRow(std::int32_t sub, std::int32_t par, int sufix, std::int32_t bill = 0)
    {
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select ent_value_own, ent_value_del, ent_value_agr from billEntries "
                           "where ent_sub=? and ent_par=? and ent_sufix=? and ent_bill=?"),
            db::CursorType::ForwardOnly, {sub, par, sufix, bill ? bill : billB});
        if (rs.eof())
            return {};
        return {true, rs.field(0).toCurrency(), rs.field(1).toCurrency(), rs.field(2).toCurrency()};
    }

    // Adds own, delegated and agreement amounts of billB's entries in app.budArr, so 1000 own and
    // 100 delegated give 1100. No matching entry gives zero.
    Currency memory(std::int32_t sub, std::int32_t par, int sufix)
    {
        Currency sum;
        for (const budArrEntry& e : app.budArr)
            if (e.ent_sub == sub && e.ent_par == par && e.ent_sufix == sufix && e.ent_bill == billB)
                sum = sum + e.ent_value_own + e.ent_value_del + e.ent_value_agr;
        return sum;
    }

    // Counts the whole table, whatever the unit or resolution, so an unwanted insert or deletion
    // anywhere in it changes the number.
    qint64 unitRows() { return count(data(), QStringLiteral("select count(*) from unit_items")); }

    std::int32_t budget = 0, otherBudget = 0, billA = 0, billB = 0, billC = 0, billD = 0, billE = 0;
    std::int32_t s60016 = 0, s60017 = 0, s75011 = 0, s01010 = 0;
    std::int32_t p401 = 0, p430 = 0, p075 = 0;
    std::int32_t school = 0, kindergarten = 0, centre = 0;
    JetDate dateB;
};
