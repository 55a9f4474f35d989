#pragma once

// The delivered files opened as the program opens them, an open budget, the resolution
// list as the main window shows it, and helpers that add resolutions with their dates,
// organs and notes.

#include "shell/BudgetsFixture.h"

#include "resolutions/BillList.h"
#include "resolutions/frmBills.h"

#include <QTreeWidget>

class BillsFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        budget = addBudget(QStringLiteral("Plan 2004"), 2004);
        app.currentBudgetId = budget;
        app.currentBudgetYear = 2004;
    }

    frmBills* showList() { return frmBills::showForm(app, mdi, budget); }

    static QStringList rowTexts(const QTreeWidgetItem* row)
    {
        QStringList texts;
        for (int c = 0; c < BillList::ColumnCount; ++c)
            texts << row->text(c);
        return texts;
    }

    static QStringList keys(const frmBills* list)
    {
        QStringList out;
        for (int i = 0; i < list->lstBills->topLevelItemCount(); ++i)
            out << frmBills::keyOf(list->lstBills->topLevelItem(i));
        return out;
    }

    static void select(frmBills* list, const QString& key)
    {
        list->lstBills->clearSelection();
        if (QTreeWidgetItem* row = list->rowByKey(key))
            row->setSelected(true);
    }

    static QString key(std::int32_t billId) { return BillList::keyFor(billId); }

    std::int32_t budget = 0;
};
