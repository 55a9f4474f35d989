#pragma once

// The delivered files with an open budget, resolutions with documents rows in docs.dat,
// and the text window opened as the resolution list opens it.

#include "shell/BudgetsFixture.h"

#include "platform/wordproc/Editor.h"
#include "text/BillTextStore.h"
#include "text/frmBillText.h"

#include <QTextCursor>
#include <QTextEdit>

class BillTextFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        budget = addBudget(QStringLiteral("Plan 2004"), 2004);
        app.currentBudgetId = budget;
    }

    // A resolution with a documents row whose content is Null (as the list adds it).
    std::int32_t resolution(const QString& number = QStringLiteral("XV/120/2004"),
                            const QDate& date = QDate(2004, 3, 15))
    {
        const std::int32_t id = addResolution(budget, number, date);
        docs().execute(QStringLiteral("insert into bills (doc_billId) values (?)"), {id});
        return id;
    }

    frmBillText* open(std::int32_t id, const QString& number = QStringLiteral("XV/120/2004"),
                      const QDate& date = QDate(2004, 3, 15))
    {
        return frmBillText::OpenBillText(app, mdi, id, number, JetDate::fromDate(date));
    }

    // Typed at the end of the text.
    static void type(frmBillText* w, const QString& text)
    {
        w->txEdit->textArea()->moveCursor(QTextCursor::End);
        w->txEdit->textArea()->textCursor().insertText(text);
    }
    static QString text(frmBillText* w) { return w->txEdit->document().body()->toPlainText(); }

    db::Value stored(std::int32_t id)
    {
        return docs().scalar(QStringLiteral("select doc_content from bills where doc_billId=?"), {id});
    }
    // The text as stored, read back through the container.
    QString storedText(std::int32_t id)
    {
        const db::Value v = stored(id);
        if (v.isNull())
            return QStringLiteral("<null>");
        wordproc::Document doc;
        if (doc.read(v.toBinary()) != wordproc::ReadResult::Ok)
            return QStringLiteral("<unreadable>");
        return doc.body()->toPlainText();
    }

    frmBillText* current() { return frmBillText::instance(mdi); }

    std::int32_t budget = 0;
};
