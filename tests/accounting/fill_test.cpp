/*
 * Checks fill(), which writes the plan of one budget side (-1 outlays, 0 incomes) into TempSpent
 * and adds the execution from the configured accounting source. SetUp books a few plan entries; a
 * test then chooses a provider, adds account rows where it needs them, calls fill and compares the
 * session's rows as joined strings. Messages collect in log and trapped errors in errors, so a
 * test that expects a quiet run checks that they are empty. The derived fixture keeps the same
 * entries and takes the execution from a budget in the same database.
 */
#include "AccountingFixture.h"

namespace {

// The base entries give two outlay plan rows, 150.05 on 10 January and 30 on 20 February, and one
// income row of 900. The tests below repeat these counts and sums as literals, so a change to
// SetUp has to be carried through to them.
class FillTest : public AccountingFixture {
protected:
    void SetUp() override
    {
        AccountingFixture::SetUp();
        first = resolution(QStringLiteral("I/1/05"), QDate(2005, 1, 10), 1);
        second = resolution(QStringLiteral("II/2/05"), QDate(2005, 2, 20), 1);
        entry(first, sub75023, par421, 0, true, zl(100), zl(10), zl(1));
        third = resolution(QStringLiteral("I/3/05"), QDate(2005, 1, 10), 1);
        entry(third, sub75023, par421, 0, true, zl(50, 5));  // same day: summed with the row above
        // Same sub and par as the rows above, but sufix 7 and the later date keep it in a plan row
        // of its own.
        entry(second, sub75023, par421, 7, true, zl(30));
        entry(first, sub75615, par031, 0, false, zl(900));
        // A paragraph id that the 2005 classification does not hold gives no plan row.
        entry(first, sub75023, 999999, 0, true, zl(1));
    }

    // Keeps only rows with a non-zero plan amount, which leaves out the execution rows written by
    // the same fill. The order by date and sufix makes the list comparable with a literal; rows
    // equal in both have no fixed order.
    QStringList planRows()
    {
        QStringList out;
        db::Recordset rs = data().openRecordset(
            QStringLiteral("select * from TempSpent where sp_sessionId=? and (sp_Pown<>0 or sp_Pdel<>0 or sp_Pagr<>0) "
                           "order by sp_date, sp_sufix"),
            db::CursorType::ForwardOnly, {app.sessionId});
        // A null sp_detId is written as "-" to tell it from an empty string:
        // "75023|421|7|-1|2005-02-20|30|0|0|-|" ends in a null sp_detId and an empty sp_extra.
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs["sp_sub"].toString(), rs["sp_par"].toString(), rs["sp_sufix"].toString(),
                               QString::number(rs["sp_outlay"].toLong()),
                               rs["sp_date"].toDate().toDate().toString(Qt::ISODate),
                               rs["sp_Pown"].toCurrency().toString(), rs["sp_Pdel"].toCurrency().toString(),
                               rs["sp_Pagr"].toCurrency().toString(),
                               rs["sp_detId"].isNull() ? QStringLiteral("-") : rs["sp_detId"].toString(),
                               rs["sp_extra"].toString()}
                       .join(u'|');
        return out;
    }

    // The value comes back as text. Tests convert it and compare differences, so its starting
    // value does not matter.
    QString runs() { return property(data(), 2); }

    // Sums over plan and execution rows alike; the plan rows add nothing, since their amounts are
    // in the sp_P columns.
    Currency ownSum()
    {
        return data().scalar(QStringLiteral("select sum(sp_own) from TempSpent where sp_sessionId=?"), {app.sessionId}).toCurrency();
    }

    std::int32_t first = 0, second = 0, third = 0;
};

TEST_F(FillTest, OutlaysThenIncomesLeaveTheSecondSideOnlyAndKeepOtherSessions)
{
    // An unknown provider name brings neither execution nor a message, so only the plan is left to
    // compare.
    setProvider(QStringLiteral("nieznany"));
    // A row of session 77 has to outlive both fills, which clear only the rows of their own
    // session.
    data().execute(QStringLiteral("insert into TempSpent (sp_sessionId, sp_sub, sp_own) values (77, '1', 5)"));
    const qint64 before = runs().toLongLong();
    fill(-1);
    EXPECT_TRUE(app.tempSpentFilled);
    EXPECT_EQ(runs().toLongLong(), before + 7);
    // 100 and 50.05 share date, sub, par and sufix and become 150.05; the 10 and the 1 come from
    // the first entry alone.
    EXPECT_EQ(planRows(), (QStringList{QStringLiteral("75023|421|0|-1|2005-01-10|150.05|10|1|-|"),
                                       QStringLiteral("75023|421|7|-1|2005-02-20|30|0|0|-|")}));
    // The second fill has to remove the outlay rows of the first, or they would show up next to
    // the income row.
    fill(0);
    EXPECT_EQ(runs().toLongLong(), before + 14);
    EXPECT_EQ(planRows(), (QStringList{QStringLiteral("75615|031|0|0|2005-01-10|900|0|0|-|")}));
    EXPECT_EQ(sessionRows(77), 1);
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_TRUE(errors.empty());
}

TEST_F(FillTest, ByUnitsThePlanComesFromTheUnitEntriesWithTheUnitAndAnEmptyExtra)
{
    setProvider(QString());
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays, "
                                  "utm_value_own, utm_value_del, utm_value_agr) values (?, 12, '80101', '421', 3, -1, ?, 0, 0)"),
                   {first, zl(5)});
    // Differs from the entry above only in its amount, so the two must become one plan row of 5 +
    // 7 = 12.
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays, "
                                  "utm_value_own, utm_value_del, utm_value_agr) values (?, 12, '80101', '421', 3, -1, ?, 0, 0)"),
                   {first, zl(7)});
    // An income entry of another unit, which a fill for outlays must leave out.
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays, "
                                  "utm_value_own) values (?, 13, '80101', '031', 0, 0, ?)"),
                   {first, zl(9)});
    fill(-1, true);
    // The entries from SetUp are absent too: by units, the plan is read from unit_items alone.
    EXPECT_EQ(planRows(), (QStringList{QStringLiteral("80101|421|3|-1|2005-01-10|12|0|0|12|")}));
}

TEST_F(FillTest, ProviderNamesAreComparedExactly)
{
    // These differ from names used elsewhere in the tests only in letter case or a trailing space.
    for (const char* name : {"FK ZETO OLSZTYN", "radix", "Wintaro "}) {
        setProvider(QString::fromUtf8(name));
        account(1, true, QStringLiteral("201"), QStringLiteral("%%%"), env.dataFolder(), -1);
        fill(-1);
        EXPECT_EQ(planRows().size(), 2) << name;
        EXPECT_TRUE(executionRows().isEmpty()) << name;
        // The empty log shows that the name was not recognised: a known provider without usable
        // account rows reports CheckFailedText, as the next test expects.
        EXPECT_TRUE(log.isEmpty()) << name;
    }
}

TEST_F(FillTest, AConfiguredSystemWithoutRowsForTheSideSaysSoAndKeepsThePlan)
{
    const struct {
        const char* name;
        int provider;
    } cases[] = {{"Radix", 1}, {"FK Zeto Olsztyn", 6}, {"FK2004", 8}, {"Qwant", 2}, {"Sigid", 3},
                 {"Info-System", 4}, {"FK BRYK", 9}, {"Info-System-interbase", 5}};
    for (const auto& c : cases) {
        // The log and the accounts are emptied in each round, so a message or row of the previous
        // provider cannot decide the result of this one.
        log.clear();
        setProvider(QString::fromUtf8(c.name));
        data().execute(QStringLiteral("delete from accounts"));
        account(c.provider, false, QStringLiteral("201"), QStringLiteral("%%%"), env.dataFolder(), -1);  // incomes only
        fill(-1);
        // Has to stop the test here, because last() must not be called on an empty list.
        ASSERT_FALSE(log.isEmpty()) << c.name;
        EXPECT_EQ(log.last(), QStringLiteral("message: ") + modAccountingBase::CheckFailedText) << c.name;
        // Spells the text out, since the comparison above uses the constant itself and would pass
        // after any change to it.
        EXPECT_EQ(modAccountingBase::CheckFailedText,
                  QStringLiteral("Połączenie z bazą księgową nie zostało prawidłowo skonfigurowane.\r\n"
                                 "Program nie pobierze danych z systemu księgowego"));
        // The panel, when one was shown, is gone before the message.
        if (log.size() > 1) {
            EXPECT_EQ(log[log.size() - 2], QStringLiteral("panel closed")) << c.name;
        }
        EXPECT_FALSE(panel.isLoaded());
        EXPECT_EQ(planRows().size(), 2) << c.name;
    }
}

TEST_F(FillTest, AMissingProviderRowGoesToTheErrorHandlerAndThePlanStays)
{
    data().execute(QStringLiteral("delete from properties where prop_name='AccountDatabase'"));
    fill(-1);
    // Stops before errors[0] would be read from an empty container.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].procedure, QStringLiteral("Sub createTempTable"));
    EXPECT_EQ(planRows().size(), 2);
}

// ---- own data of another budget ----

class OwnDataTest : public FillTest {
protected:
    void SetUp() override
    {
        FillTest::SetUp();
        setProvider(QStringLiteral("Wintaro"));
    }
};

TEST_F(OwnDataTest, TheOpenBudgetAsSourceGivesEveryEntryOnItsDateUnsummedForEitherSide)
{
    // This row is marked for incomes, yet the fill for outlays below uses it as well: the side of
    // the row does not matter for this source.
    account(0, false, QString::number(budgetId), QString(), QString(), 0);
    account(0, true, QStringLiteral("999"), QString(), QString(), 0);  // only the first row counts
    fill(-1);
    const qint64 all = sessionRows();
    // Two plan rows and three execution rows: the 100 and the 50.05 of 10 January are summed in
    // the plan but stay separate here.
    EXPECT_EQ(all, 2 + 3);
    EXPECT_EQ(count(data(), QStringLiteral("select count(*) from TempSpent where sp_sessionId=? and sp_own<>0 "
                                           "and sp_Pown=0 and sp_sign=0 and sp_extra='' and sp_detId is null"),
                    {app.sessionId}),
              3);
    // 100 + 50.05 + 30 = 180.05, so the 1 booked on paragraph 999999 is missing from the execution
    // too.
    EXPECT_EQ(ownSum(), zl(180, 5));
    fill(0);
    EXPECT_EQ(ownSum(), zl(900));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(OwnDataTest, ByUnitsTheUnitEntriesOfTheSourceBudgetWithTheirUnit)
{
    const std::int32_t other = addBudget(QStringLiteral("Inny"), 2005);
    // The resolution belongs to the other budget. The open one has no unit entries and so no plan
    // rows, which is why a single row is expected below.
    const std::int32_t bill = resolution(QStringLiteral("X"), QDate(2005, 3, 1), 1, db::Value(), other);
    data().execute(QStringLiteral("insert into unit_items (utm_bill, utm_unit, utm_sub, utm_par, utm_sufix, utm_outlays, "
                                  "utm_value_own, utm_value_del, utm_value_agr) values (?, 5, '80101', '421', 2, -1, ?, ?, ?)"),
                   {bill, zl(1), zl(2), zl(3)});
    account(0, true, QString::number(other), QString(), QString(), 0);
    fill(-1, true);
    ASSERT_EQ(sessionRows(), 1);
    db::Recordset rs = data().openRecordset(QStringLiteral("select * from TempSpent where sp_sessionId=?"),
                                            db::CursorType::ForwardOnly, {app.sessionId});
    EXPECT_EQ(rs["sp_sub"].toString(), QStringLiteral("80101"));
    EXPECT_EQ(rs["sp_par"].toString(), QStringLiteral("421"));
    EXPECT_EQ(rs["sp_sufix"].toLong(), 2);
    EXPECT_EQ(rs["sp_own"].toCurrency(), zl(1));
    EXPECT_EQ(rs["sp_del"].toCurrency(), zl(2));
    EXPECT_EQ(rs["sp_agr"].toCurrency(), zl(3));
    // The unit number of the entry arrives in sp_detId.
    EXPECT_EQ(rs["sp_detId"].toLong(), 5);
    EXPECT_EQ(rs["sp_date"].toDate().toDate(), QDate(2005, 3, 1));
}

TEST_F(OwnDataTest, ABudgetIdPast32767IsReadAndABadOneGoesToTheErrorHandler)
{
    // The id is set explicitly to lie beyond the range of a signed 16-bit integer.
    data().execute(QStringLiteral("insert into budgets (bud_id, bud_name, bud_year) values (40000, 'Duży', 2005)"));
    const std::int32_t bill = resolution(QStringLiteral("Y"), QDate(2005, 4, 1), 1, db::Value(), 40000);
    entry(bill, sub75023, par421, 0, true, zl(3));
    account(0, true, QStringLiteral("40000"), QString(), QString(), 0);
    fill(-1);
    EXPECT_EQ(executionRows(), (QStringList{QStringLiteral("75023|421|0|-1|3|2005-04-01|0|-|")}));

    // Text that is not a number must be quoted in the error, and the execution row of the fill
    // before must be gone.
    data().execute(QStringLiteral("update accounts set acc_1account='abc'"));
    fill(-1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("abc")));
    EXPECT_TRUE(executionRows().isEmpty());
}

}  // namespace
