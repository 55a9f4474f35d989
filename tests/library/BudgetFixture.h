/*
 * Gives a test its own copy of the database and an AppState connected to it, then lets the test
 * insert rows from parent to child: a dział before its rozdziały, a budget before its bills, a
 * bill before its entries. The adders return the id of the row just inserted, and the next adder
 * takes it as its parent. SetUp leaves the table names in app alone, so tests that go through them
 * call usePlainTables first. The error trap is global, so TearDown resets its dialog and log
 * folder.
 */
#pragma once

// A copy of the delivered data.dat opened as the program opens it, with helpers that add
// a few rows of classification, budgets, resolutions and entries.

#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "support/NativeSql.h"
#include "support/TestEnv.h"
#include "support/TestRows.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <vector>

class BudgetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the open, so an error trapped while opening is already logged in the test's
        // folder.
        errortrap::setLogFolder(env.dataFolder());
        dataPath = env.copyDelivered(QStringLiteral("data.dat"));
        app.dataConnection->open(db::connectionStringFor(dataPath));
    }

    void TearDown() override
    {
        // The dialog from answerErrors captures this fixture; left in place, a later error would
        // call into a destroyed object.
        errortrap::setDialog(nullptr);
        errortrap::setLogFolder(QString());
    }

    // The plain classification tables, those without a generation suffix.
    void usePlainTables()
    {
        app.tableParagraphs = QStringLiteral("paragraphs");
        app.tableSubFunctions = QStringLiteral("subFunctions");
        app.tableFunctions = QStringLiteral("Functions");
    }

    // Answers every error with the given action and keeps what was reported.
    void answerErrors(int action)
    {
        errortrap::setDialog([this, action](const errortrap::ErrorInfo& e) {
            errors.push_back(e);
            return action;
        });
    }

    void native(const QString& sql) { runNativeSql(app.dataConnection->handle(), sql); }

    // The tables of a newer classification generation (suffix "2" or "5"), shaped like the
    // plain ones, until the schema upgrade creates them in the delivered file.
    void createClassificationSet(const QString& suffix)
    {
        for (const char* plain : {"Functions", "subFunctions", "paragraphs"}) {
            const QString name = QString::fromLatin1(plain);
            // The new table is made from the stored DDL of the plain one: with suffix "2", "CREATE
            // TABLE Functions" becomes "CREATE TABLE Functions2" and the columns follow unchanged.
            // The replacement needs the name to be stored unquoted and in this spelling. Indexes
            // with their own DDL are not copied.
            db::Recordset rs = app.dataConnection->openRecordset(
                QStringLiteral("select sql from sqlite_master where type='table' and name=?"),
                db::CursorType::ForwardOnly, {name});
            QString ddl = rs.field(0).toString();
            ddl.replace(QStringLiteral("CREATE TABLE ") + name, QStringLiteral("CREATE TABLE ") + name + suffix);
            native(ddl);
        }
    }

    void createUserFormats()
    {
        native(QStringLiteral("CREATE TABLE UserFormats (frt_id INTEGER CONSTRAINT PrimaryKey PRIMARY KEY "
                              "AUTOINCREMENT, frt_name VARCHAR(50) COLLATE POLISH NOT NULL, "
                              "frt_isDefault BIT NOT NULL DEFAULT 0, frt_Format VARCHAR(50) COLLATE POLISH)"));
    }

    // Valid only right after an insert on this same connection, since the next insert replaces the
    // value.
    std::int32_t lastId() { return std::int32_t(app.dataConnection->lastInsertId()); }

    std::int32_t addFunction(const QString& table, const QString& symbol, bool disabled = false)
    {
        // A table name cannot be a bound parameter, so it is put into the text; the values are
        // bound.
        app.dataConnection->execute(
            QStringLiteral("insert into %1 (fun_symbol, fun_desc, fun_disabled) values (?, ?, ?)").arg(table),
            {symbol, QStringLiteral("Dział ") + symbol, disabled});
        return lastId();
    }

    std::int32_t addSubFunction(const QString& table, std::int32_t funId, const QString& symbol, bool disabled = false)
    {
        return insertSubFunction(*app.dataConnection, table, funId, symbol, disabled);
    }

    std::int32_t addParagraph(const QString& table, const QString& symbol, bool outlays,
                              const db::Value& invest = 0, const QString& desc = QString(), bool disabled = false)
    {
        return insertParagraph(*app.dataConnection, table, symbol, outlays, invest, desc, disabled);
    }

    std::int32_t addBudget(int year)
    {
        app.dataConnection->execute(QStringLiteral("insert into budgets (bud_name, bud_year) values (?, ?)"),
                                    {QStringLiteral("Budżet ") + QString::number(year), year});
        return lastId();
    }

    // The bills share one number and type, so tests tell them apart by id and date.
    std::int32_t addBill(std::int32_t budgetId, JetDate date)
    {
        app.dataConnection->execute(
            QStringLiteral("insert into bills (bl_budget, bl_number, bl_date, bl_type) values (?, ?, ?, 1)"),
            {budgetId, QStringLiteral("Uchwała"), date});
        return lastId();
    }

    std::int32_t addEntry(std::int32_t billId, std::int32_t subId, std::int32_t parId, int sufix, bool outlay,
                          Currency own, Currency del = {}, Currency agr = {})
    {
        return insertEntry(*app.dataConnection, billId, subId, parId, sufix, outlay, own, del, agr);
    }

    // Without an hour the date is midnight, so day(2003, 5, 10, 12) is later than day(2003, 5,
    // 10).
    static JetDate day(int y, int m, int d, int hour = 0)
    {
        return JetDate::fromDateTime(QDateTime(QDate(y, m, d), QTime(hour, 0)));
    }
    static Currency zl(std::int64_t zloty) { return Currency::fromZloty(zloty); }

    // Members are destroyed in reverse order, so app and its connection go before the environment
    // that made the file.
    TestEnv env;
    QString dataPath;
    AppState app;
    std::vector<errortrap::ErrorInfo> errors;
};
