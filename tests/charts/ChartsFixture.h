/*
 * Starts each test with empty classification tables, lets it insert its own rows and hands it a
 * loaded wizard to drive. Działy and rozdziały must be inserted before openWizard if they are to
 * appear in the tree, because loading is what fills it. The static helpers find rows by their
 * visible text or position.
 */
#pragma once

// The delivered data.dat with its first classification tables emptied and a few działy,
// rozdziały and paragrafy laid down, two budgets with resolutions, and helpers that read the
// wizard's lists.

#include "charts/frmAddDataSource.h"
#include "charts/frmGraphWizard.h"
#include "shell/BudgetsFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <memory>

class ChartsFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below already use its app and data().
        BudgetsFixture::SetUp();
        app.tableFunctions = QStringLiteral("Functions");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableParagraphs = QStringLiteral("paragraphs");
        for (const char* t : {"Functions", "subFunctions", "paragraphs"})
            data().execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }

    // The returned id, not the symbol, is what addSubFunction takes as its parent. Flags are
    // stored as -1 for true and 0 for false.
    std::int32_t addFunction(const QString& symbol, const QString& desc, bool disabled = false)
    {
        data().execute(QStringLiteral("insert into Functions (fun_symbol, fun_desc, fun_disabled) values (?, ?, ?)"),
                       {symbol, desc, disabled ? -1 : 0});
        return std::int32_t(data().lastInsertId());
    }

    void addSubFunction(std::int32_t function, const QString& symbol, const QString& desc, bool disabled = false)
    {
        data().execute(QStringLiteral("insert into subFunctions (sub_function, sub_symbol, sub_desc, sub_disabled) "
                                      "values (?, ?, ?, ?)"),
                       {function, symbol, desc, disabled ? -1 : 0});
    }

    // The three Par_ flags are fixed at -1, so rows differ only in symbol, description, disabled
    // and outlays.
    std::int32_t addParagraph(const QString& symbol, const QString& desc, bool outlays, bool disabled = false)
    {
        data().execute(QStringLiteral("insert into paragraphs (par_symbol, par_desc, par_disabled, Par_gm, Par_pow, "
                                      "Par_woj, par_outlays) values (?, ?, ?, -1, -1, -1, ?)"),
                       {symbol, desc, disabled ? -1 : 0, outlays ? -1 : 0});
        return std::int32_t(data().lastInsertId());
    }

    std::unique_ptr<frmGraphWizard> openWizard()
    {
        auto w = std::make_unique<frmGraphWizard>(app, &mainWindow);
        w->Form_Load();
        return w;
    }

    static QStringList column(const QTreeWidget* list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    // The old selection is cleared first, so a name that matches no row leaves nothing selected.
    static void selectSource(frmGraphWizard* w, const QString& name)
    {
        w->lstSources->clearSelection();
        for (int i = 0; i < w->lstSources->topLevelItemCount(); ++i)
            if (w->lstSources->topLevelItem(i)->text(0) == name)
                w->lstSources->topLevelItem(i)->setSelected(true);
    }

    // Ticks or unticks a resolution row of the dialog as a click on its box would.
    static void tick(frmAddDataSource* d, const QString& number, bool on)
    {
        for (int i = 0; i < d->lstBills->topLevelItemCount(); ++i)
            if (d->lstBills->topLevelItem(i)->text(0) == number)
                d->lstBills->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

    // Selecting an item from code emits no click, so the handler is called by hand. The row must
    // exist.
    static void chooseBudget(frmAddDataSource* d, int row)
    {
        d->lstBudgets->clearSelection();
        d->lstBudgets->topLevelItem(row)->setSelected(true);
        d->lstBudgets_ItemClick();
    }

    // Sees only the budget now listed; ticks made under another budget live in the dialog's
    // checkedBills.
    static QStringList tickedNumbers(const frmAddDataSource* d)
    {
        QStringList out;
        for (int i = 0; i < d->lstBills->topLevelItemCount(); ++i)
            if (d->lstBills->topLevelItem(i)->checkState(0) == Qt::Checked)
                out << d->lstBills->topLevelItem(i)->text(0);
        return out;
    }

    // Must stay above scoped, which is built from it and has to be destroyed before it.
    ui::ScriptedService messages;
    ui::ScopedService scoped{messages};
};
