/*
 * Builds the common starting state for tests on resolutions. SetUp points app at the
 * classification tables of 2005, opens a budget for that year, looks up or adds the positions and
 * keeps their ids in members, and only then loads the dictionaries, so that these contain the
 * added positions. The helpers write through data() and mostly take those ids, which are valid
 * once SetUp has run.
 */
#pragma once

// An open 2005 budget on the upgraded delivered files, with the few classification
// positions that the resolutions of these tests use, the owner's name and jst code, and
// helpers that add resolutions with entries, revenue items and splits.

#include "shell/BudgetsFixture.h"

#include "library/Dictionaries.h"
#include "library/OpenBudget.h"
#include "platform/clock/Clock.h"
#include "support/NativeSql.h"
#include "support/TestRows.h"

#include <QFile>
#include <stdexcept>

class BillFixture : public BudgetsFixture {
protected:
    void SetUp() override
    {
        BudgetsFixture::SetUp();
        upgrade();
        // A pinned date inside the budget year keeps results that depend on the current day the
        // same on any day the tests run.
        Clock::setFixed(QDateTime(QDate(2005, 3, 10), QTime(9, 30)));
        const ClassificationTables set = classificationTablesForYear(2005);
        // These names must be set before the lookups below, because subFunction() and paragraph()
        // build their SQL from them.
        app.tableParagraphs = set.paragraphs;
        app.tableSubFunctions = set.subFunctions;
        app.tableFunctions = set.functions;
        app.newClassification = true;
        budgetId = addBudget(QStringLiteral("Budżet 2005"), 2005);
        app.currentBudgetId = budgetId;
        app.currentBudgetYear = 2005;

        sub60016 = subFunction(QStringLiteral("60016"));
        sub75023 = subFunction(QStringLiteral("75023"));
        sub75615 = subFunction(QStringLiteral("75615"));
        par421 = paragraph(QStringLiteral("421"), true);
        par031 = paragraph(QStringLiteral("031"), false);
        par069 = paragraph(QStringLiteral("069"), false);
        przych952 = przychParagraph(QStringLiteral("952"), false);
        rozch992 = przychParagraph(QStringLiteral("992"), true);
        PopulateDictionaries(app, QStringLiteral("all"));
        // Confirms that the loaded dictionaries give the same ids as the tables. The -1 asks for
        // the outlay side, on which 421 and 992 were looked up.
        ASSERT_EQ(getSubFun(app, QStringLiteral("75023")).sub_id, sub75023);
        ASSERT_EQ(getPar(app, QStringLiteral("421"), -1).par_id, par421);
        ASSERT_EQ(getParPrzych(app, QStringLiteral("992"), -1).parp_id, rozch992);

        // An update changes nothing when the row is absent, so both properties must already exist
        // in the database at this point.
        data().execute(QStringLiteral("update properties set prop_value=? where prop_name=?"),
                       {QStringLiteral("Gmina Przykładowa"), QStringLiteral("OwnerName")});
        data().execute(QStringLiteral("update properties set prop_value=? where prop_name=?"),
                       {QStringLiteral("0201011"), QStringLiteral("OwnerJst")});
    }

    // The position's id, added to the year's table when the delivered classification lacks it.
    std::int32_t subFunction(const QString& symbol)
    {
        const QString table = app.tableSubFunctions;
        const db::Value id = data().scalar(QStringLiteral("select sub_id from %1 where sub_symbol=?").arg(table), {symbol});
        if (!id.isNull())
            return std::int32_t(id.toLong());
        // A new position needs a parent, and the lowest existing function id serves. min() over an
        // empty table gives null, which becomes 0.
        const db::Value fun = data().scalar(QStringLiteral("select min(fun_id) from %1").arg(app.tableFunctions));
        return insertSubFunction(data(), table, fun.isNull() ? 0 : fun.toLong(), symbol);
    }

    // A symbol may exist on both the outlay and the income side, so the side is part of the
    // search. With duplicates the lowest id wins; without a match a row is added.
    std::int32_t paragraph(const QString& symbol, bool outlays)
    {
        const QString table = app.tableParagraphs;
        const db::Value id = data().scalar(
            QStringLiteral("select par_id from %1 where par_symbol=? and par_outlays=? order by par_id").arg(table),
            {symbol, outlays});
        if (!id.isNull())
            return std::int32_t(id.toLong());
        return insertParagraph(data(), table, symbol, outlays);
    }

    // Works like paragraph(), but on paragraphsPrzych, a single table that does not change with
    // the year.
    std::int32_t przychParagraph(const QString& symbol, bool outlay)
    {
        const db::Value id = data().scalar(
            QStringLiteral("select parp_id from paragraphsPrzych where parp_symbol=? and parp_outlay=? order by parp_id"),
            {symbol, outlay});
        if (!id.isNull())
            return std::int32_t(id.toLong());
        data().execute(QStringLiteral("insert into paragraphsPrzych (parp_symbol, parp_desc, parp_outlay) values (?, ?, ?)"),
                       {symbol, QStringLiteral("Paragraf ") + symbol, outlay});
        // Must directly follow the insert, since another insert on the connection would change the
        // id.
        return std::int32_t(data().lastInsertId());
    }

    std::int32_t resolution(const QString& number, QDate date, int type, const db::Value& memo = db::Value(),
                            std::int32_t budget = 0)
    {
        // Budget 0 stands for the fixture's own budget, so 0 cannot be passed as a real id.
        return addResolution(budget ? budget : budgetId, number, date, type, memo);
    }

    void entry(std::int32_t billId, std::int32_t sub, std::int32_t par, int sufix, bool outlay, Currency own,
               Currency del = {}, Currency agr = {})
    {
        insertEntry(data(), billId, sub, par, sufix, outlay, own, del, agr);
    }

    void przychItem(std::int32_t billId, std::int32_t par, Currency value)
    {
        data().execute(QStringLiteral("insert into przychItems (pitm_bill, pitm_par, pitm_value) values (?, ?, ?)"),
                       {billId, par, value});
    }

    // SQL the data layer does not take (triggers that make the engine fail on purpose).
    void native(const QString& sql) { runNativeSql(data().handle(), sql); }

    // Ten-thousandths, so that amounts below a grosz can be written too.
    static Currency units(std::int64_t u) { return Currency::fromUnits(u); }

    // Table and column names cannot be bound as SQL parameters, so they are placed in the text;
    // the id is bound.
    qint64 rows(const QString& table, const QString& column, std::int32_t billId)
    {
        return count(data(), QStringLiteral("select count(*) from %1 where %2=?").arg(table, column), {billId});
    }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = env.path(name);
        QFile f(path);
        // A short write counts as a failure too. Throwing stops the test here instead of letting
        // it continue with a truncated file.
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            throw std::runtime_error("cannot write " + path.toStdString());
        return path;
    }

    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened and an empty file both give an empty array, so a test that
        // cares must check existence separately.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::int32_t budgetId = 0;
    std::int32_t sub60016 = 0, sub75023 = 0, sub75615 = 0;
    std::int32_t par421 = 0, par031 = 0, par069 = 0;
    std::int32_t przych952 = 0, rozch992 = 0;
};
