/*
 * Builds the budget, classification and entries that the tests of the entry editor run on, and
 * gives them helpers to open the editor, drive its boxes and list, and read the results back.
 * SetUp prepares tables, dictionaries and resolutions but writes no entries; a test adds those
 * through addFixtureEntries or entry before it calls open, which loads the budget into memory and
 * shows the form. A test can then compare the form's list (rows, amount), the entries in memory
 * (memory) and the database (stored, freshRows).
 */
#pragma once

// A budget of four resolutions (two on one date) on a small classification of the plain
// tables, the entries in memory, and the editor as the resolution list opens it.

#include "shell/BudgetsFixture.h"

#include "entries/EntryList.h"
#include "entries/frmBillEdit.h"
#include "resolutions/BillList.h"
#include "resolutions/frmBills.h"
#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "platform/combo/MultiColumnCombo.h"
#include "widgets/AmountBox.h"
#include "support/NativeSql.h"

#include <QLineEdit>
#include <optional>
#include <QTreeWidget>

// Readable failures of row comparisons.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

class EntriesFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        // The columns of the current schema that the task and unit choosers and dialogs use.
        data().execute(QStringLiteral("ALTER TABLE units ADD COLUMN unt_years VARCHAR(255)"));
        data().execute(QStringLiteral("ALTER TABLE units ADD COLUMN unt_account VARCHAR(50)"));
        data().execute(QStringLiteral("ALTER TABLE tasks ADD COLUMN tsk_account VARCHAR(50)"));
        app.tableFunctions = QStringLiteral("Functions");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableParagraphs = QStringLiteral("paragraphs");
        app.newClassification = true;
        // Delivered działy: 600 is fun_id 9, 750 is 15, 010 is 1.
        s60016 = insertSubFunction(data(), app.tableSubFunctions, 9, QStringLiteral("60016"));
        s60017 = insertSubFunction(data(), app.tableSubFunctions, 9, QStringLiteral("60017"));
        s75011 = insertSubFunction(data(), app.tableSubFunctions, 15, QStringLiteral("75011"));
        s01010 = insertSubFunction(data(), app.tableSubFunctions, 1, QStringLiteral("01010"));
        p401 = insertParagraph(data(), app.tableParagraphs, QStringLiteral("401"), true);
        p430 = insertParagraph(data(), app.tableParagraphs, QStringLiteral("430"), true);
        p075 = insertParagraph(data(), app.tableParagraphs, QStringLiteral("075"), false);
        // Filled only now, after the inserts above. A rozdział added later needs another
        // PopulateDictionaries call before the editor is opened.
        PopulateDictionaries(app, QStringLiteral("functions"));
        PopulateDictionaries(app, QStringLiteral("subfunctions"));
        PopulateDictionaries(app, QStringLiteral("paragraphs"));

        budget = addBudget(QStringLiteral("Plan 2005"), 2005);
        app.currentBudgetId = budget;
        app.currentBudgetYear = 2005;
        billA = addResolution(budget, QStringLiteral("5/2005"), QDate(2005, 1, 10));
        billB = addResolution(budget, QStringLiteral("12/2005"), QDate(2005, 3, 30));
        billC = addResolution(budget, QStringLiteral("13/2005"), QDate(2005, 3, 30));
        billD = addResolution(budget, QStringLiteral("14/2005"), QDate(2005, 3, 31));
        dateB = JetDate::fromDate(QDate(2005, 3, 30));
    }

    // The fixture budget's entries: A sets the year, B is the one edited, C shares its date,
    // D comes a day later.
    void addFixtureEntries()
    {
        entry(billA, s60016, p401, 0, true, zl(1000));
        entry(billA, s01010, p075, 0, false, zl(500));
        // In B this position holds 200 own and 50 del, 250 together. Up to B's date it comes to
        // 1000 + 250 + 5 = 1255, since C has the same date; D's 999 is a day later and stays out.
        entB401 = entry(billB, s60016, p401, 0, true, zl(200), zl(50));
        entry(billB, s60016, p401, 1, true, zl(10));
        entry(billB, s60017, p430, 0, true, zl(-300));
        entry(billB, s75011, p401, 0, true, zl(0));
        entry(billB, s01010, p075, 0, false, zl(70));
        entry(billC, s60016, p401, 0, true, zl(5));
        entry(billD, s60016, p401, 0, true, zl(999));
    }

    // sub and par are ids such as s60016 and p401, not symbols. Amounts left out are zero.
    std::int32_t entry(std::int32_t bill, std::int32_t sub, std::int32_t par, int sufix, bool outlay, Currency own,
                       Currency del = {}, Currency agr = {})
    {
        return insertEntry(data(), bill, sub, par, sufix, outlay, own, del, agr);
    }

    // updateBudArr runs first so that entries inserted since SetUp are in memory when the form is
    // built. A date left out means B's, whichever resolution is passed, so opening another one
    // needs its own date and number.
    frmBillEdit* open(std::int32_t bill, bool outlays, const QString& number = QStringLiteral("12/2005"),
                      std::optional<JetDate> date = std::nullopt)
    {
        updateBudArr(app, budget);
        return frmBillEdit::showForm(app, mdi, bill, date.value_or(dateB), outlays, number);
    }

    frmBillEdit* openB() { return open(billB, true); }

    // Each row as key and texts of the seven columns, in list order.
    static std::vector<QStringList> rows(const frmBillEdit* f)
    {
        std::vector<QStringList> out;
        for (int i = 0; i < f->lstEntries->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = f->lstEntries->topLevelItem(i);
            QStringList r{frmBillEdit::keyOf(item)};
            for (int c = 0; c < entries::ColumnCount; ++c)
                r << item->text(c);
            out.push_back(r);
        }
        return out;
    }

    // The list as opening the resolution again would build it.
    std::vector<QStringList> freshRows(const frmBillEdit* f)
    {
        // This renews app.budArr, which memory() reads, so what the editor itself left there has
        // to be checked before this call.
        updateBudArr(app, budget);
        entries::EntryList fresh(app, f->entryList().scope());
        fresh.populate(data());
        std::vector<QStringList> out;
        for (const entries::EntryRow* row : fresh.ordered()) {
            QStringList r{row->key};
            for (int c = 0; c < entries::ColumnCount; ++c)
                r << row->text(c);
            out.push_back(r);
        }
        return out;
    }

    void type(frmBillEdit* f, const QString& fun, const QString& sub, const QString& par, const QString& sufix,
              const QString& own, const QString& del = {}, const QString& agr = {})
    {
        // The lost-focus handler is called by hand, because setting a text from code moves no
        // focus, and it runs before the rozdział is filled in, as it would for a clerk going
        // through the boxes.
        f->cboFunctions->setText(fun);
        f->cboFunctions_LostFocus();
        f->cboSubFunctions->setText(sub);
        f->cboParagraphs->setText(par);
        f->txtSufix->setText(sufix);
        // values[0] is the entry panel; the breakdown tests use 1 for tasks and 2 for units.
        f->values[0]->own()->setText(own);
        f->values[0]->del()->setText(del);
        f->values[0]->agr()->setText(agr);
    }

    // Selecting from code emits no itemClicked, so the click handler is called by hand. The old
    // selection is dropped first to leave one row selected. When the key is absent, ASSERT_NE
    // leaves this helper only; the calling test goes on with the failure recorded.
    void select(frmBillEdit* f, const QString& key)
    {
        QTreeWidgetItem* row = f->rowByKey(key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        f->lstEntries->clearSelection();
        f->lstEntries->setCurrentItem(row);
        row->setSelected(true);
        f->lstEntries_ItemClick();
    }

    // found tells an absent row from a row stored with three zeros.
    struct Stored {
        bool found = false;
        Currency own, del, agr;
    };
    Stored stored(std::int32_t sub, std::int32_t par, int sufix, std::int32_t bill)
    {
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select ent_value_own, ent_value_del, ent_value_agr from billEntries "
                           "where ent_sub=? and ent_par=? and ent_sufix=? and ent_bill=?"),
            db::CursorType::ForwardOnly, {sub, par, sufix, bill});
        if (rs.eof())
            return {};
        return {true, rs.field(0).toCurrency(), rs.field(1).toCurrency(), rs.field(2).toCurrency()};
    }

    // Adds own, del and agr over every matching entry in memory. Zero can mean no entry, an entry
    // of zero, or amounts that cancel out.
    Currency memory(std::int32_t sub, std::int32_t par, int sufix, std::int32_t bill)
    {
        Currency sum;
        for (const budArrEntry& e : app.budArr)
            if (e.ent_sub == sub && e.ent_par == par && e.ent_sufix == sufix && e.ent_bill == bill)
                sum = sum + e.ent_value_own + e.ent_value_del + e.ent_value_agr;
        return sum;
    }

    static QString amount(const frmBillEdit* f, const QString& key, int column = entries::ColAmount)
    {
        const QTreeWidgetItem* row = f->rowByKey(key);
        return row ? row->text(column) : QStringLiteral("(none)");
    }

    // Row ids, 0 until SetUp has run; the digits in a name are the symbol of the rozdział (s) or
    // paragraf (p).
    std::int32_t budget = 0, billA = 0, billB = 0, billC = 0, billD = 0;
    std::int32_t s60016 = 0, s60017 = 0, s75011 = 0, s01010 = 0;
    std::int32_t p401 = 0, p430 = 0, p075 = 0;
    std::int32_t entB401 = 0;
    JetDate dateB;
};
