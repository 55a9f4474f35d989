/*
 * Gives shell tests an open budget database, a document database and a bare main window with an
 * MDI area. SetUp replaces the window hooks in the application state with lambdas that note each
 * call in closedAll, menuStates, captions and shownBills, which tests then read. The add helpers
 * return the new row's id, to be passed on from budget to resolution to entry.
 */
#pragma once

// The delivered files opened as the program opens them, the main window's hooks recorded,
// and helpers that add budgets, resolutions, entries and documents.

#include "ShellFixture.h"

#include "library/BudgetWindows.h"
#include "library/SchemaUpgrade.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>
#include <functional>

class BudgetsFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        openDelivered();
        mainWindow.setObjectName(QStringLiteral("frmMain"));
        mdi = new QMdiArea(&mainWindow);
        mainWindow.setCentralWidget(mdi);
        // Besides counting, this hook really closes the windows. It reads mdi when called, so it
        // follows a derived fixture that puts another area there.
        app.windows.closeAllwindows = [this] {
            ++closedAll;
            closeAllwindows(mdi);
        };
        app.windows.setMenu = [this](bool on) { menuStates.push_back(on); };
        app.windows.setCaption = [this](const QString& c) { captions.push_back(c); };
        app.windows.showBills = [this](std::int32_t id) { shownBills.push_back(id); };
    }

    void TearDown() override
    {
        // Windows close while the state and connections still exist; the base then delivers the
        // pending deletions that closing may have queued.
        mdi->closeAllSubWindows();
        ShellFixture::TearDown();
    }

    // The newer classification tables and the columns of the current schema.
    void upgrade()
    {
        env.copyDelivered(QStringLiteral("klas.dat"));
        updateDataBase(app);
    }

    db::Connection& data() { return *app.dataConnection; }
    db::Connection& docs() { return *app.docsConnection; }
    qint64 count(db::Connection& c, const QString& sql, const db::Params& p = {}) { return c.scalar(sql, p).toLong(); }

    std::int32_t addBudget(const QString& name, int year, const QDate& created = QDate(2004, 3, 1),
                           const db::Value& memo = db::Value())
    {
        data().execute(QStringLiteral("insert into budgets (bud_name, bud_year, bud_createdate, bud_memo) values (?, ?, ?, ?)"),
                       {name, year, JetDate::fromDate(created), memo});
        return std::int32_t(data().lastInsertId());
    }

    std::int32_t addBill(std::int32_t budgetId, const QString& number = QStringLiteral("I/1/04"))
    {
        data().execute(QStringLiteral("insert into bills (bl_budget, bl_number, bl_date, bl_type) values (?, ?, ?, 1)"),
                       {budgetId, number, JetDate::fromDate(QDate(2004, 1, 15))});
        // The id comes from the data connection and links the two files: the document row in docs
        // carries it as doc_billId.
        const auto id = std::int32_t(data().lastInsertId());
        docs().execute(QStringLiteral("insert into bills (doc_billId, doc_content) values (?, ?)"),
                       {id, QByteArray("tekst uchwały")});
        return id;
    }

    // A resolution with its own date, organ and notes, and no document.
    std::int32_t addResolution(std::int32_t budgetId, const QString& number, const QDate& date, int type = 1,
                               const db::Value& memo = db::Value())
    {
        data().execute(QStringLiteral("insert into bills (bl_budget, bl_number, bl_date, bl_type, bl_memo) "
                                      "values (?, ?, ?, ?, ?)"),
                       {budgetId, number, JetDate::fromDate(date), type, memo});
        return std::int32_t(data().lastInsertId());
    }

    void addEntry(std::int32_t billId, bool outlay, Currency own, Currency del = {}, Currency agr = {}, int par = 1)
    {
        insertEntry(data(), billId, 1, par, 0, outlay, own, del, agr);
    }

    static Currency zl(std::int64_t zloty, std::int64_t grosze = 0)
    {
        // A grosz counts as 100 units, which fits a Scale of 10000. A negative amount needs the
        // minus on both parts: zl(-1, 50) is minus half a złoty.
        return Currency::fromUnits(zloty * Currency::Scale + grosze * 100);
    }

    // Runs fn on the modal dialog of type T as soon as it is up.
    template <class T>
    void whenModal(std::function<void(T*)> fn)
    {
        // Returns at once and polls every 10 ms, so it must be called before the code that opens
        // the dialog. A modal window of another type is passed over. After 5 seconds it gives up
        // without calling fn, so a test has to check the effects of fn itself.
        auto* timer = new QTimer;
        auto* clock = new QElapsedTimer;
        clock->start();
        QObject::connect(timer, &QTimer::timeout, [timer, clock, fn] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog && clock->elapsed() < 5000)
                return;
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (dialog)
                fn(dialog);
        });
        timer->start(10);
    }

    QMainWindow mainWindow;
    QMdiArea* mdi = nullptr;
    int closedAll = 0;
    std::vector<bool> menuStates;
    std::vector<QString> captions;
    std::vector<std::int32_t> shownBills;
};
