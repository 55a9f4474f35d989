/*
 * Takes currency amounts through a table, an SQL Sum, a group sum and a grand total, and checks
 * that four decimal places survive the whole way. The test fills a table in a copied data file,
 * binds the report to a grouped query and compares the texts of the single page in print order.
 * The report holds only a pointer to the connection, so the connection has to outlive the run.
 */
#include "ReportFixture.h"
#include "support/TestEnv.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>
#include <tuple>

using report::Summary;
using reporttest::texts;
using reporttest::zl;

// A report bound to a query that sums amounts: each line's sum and the group and report
// totals over them are the amounts themselves, exact to the ten-thousandth.
TEST(ReportEngine, ABoundReportSumsAmountsToTheTenThousandth)
{
    TestEnv env;
    db::Connection conn;
    conn.openFile(env.copyDelivered(QStringLiteral("data.dat")));
    conn.execute(QStringLiteral("create table kwoty (dzial varchar(3), rozdzial varchar(5), kwota currency)"));
    // Only the first element names std::tuple; it fixes the type that the other braced elements
    // convert to.
    for (const auto& [dzial, rozdzial, kwota] : {std::tuple{"010", "01010", "1234.5"}, {"010", "01010", "0.0001"},
                                                 {"010", "01095", "-0.25"}, {"020", "02001", "999999.9999"}})
        conn.execute(QStringLiteral("insert into kwoty values (?, ?, ?)"),
                     {QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), zl(kwota)});

    const QString format = QStringLiteral("#,##0.0000");
    report::Report r;
    r.dataControl.connection = &conn;
    r.dataControl.sql = QStringLiteral("select dzial, rozdzial, Sum(kwota) as suma from kwoty group by dzial, rozdzial"
                                       " order by dzial, rozdzial");
    auto& group = r.addGroup(QStringLiteral("hdrDzial"), QStringLiteral("dzial"), QStringLiteral("ftDzial"), 300);
    group.addTextBox(QStringLiteral("txtDzial"), 0, 0, 1000, 300, QStringLiteral("dzial"));
    // Adds up the suma values of the query's rows: for 010 that is 1234.5001 - 0.2500 = 1234.2501.
    auto& groupSum = group.addTextBox(QStringLiteral("txtDzialSum"), 4000, 0, 2000, 300, QStringLiteral("suma"));
    groupSum.summary = Summary::GroupSum;
    groupSum.outputFormat = format;
    r.detail().height = 300;
    r.detail().addTextBox(QStringLiteral("txtRozdzial"), 1000, 0, 1000, 300, QStringLiteral("rozdzial"));
    r.detail().addTextBox(QStringLiteral("txtSuma"), 6000, 0, 2000, 300, QStringLiteral("suma")).outputFormat = format;
    // 1234.2501 + 999999.9999 = 1001234.2500, so the ten-thousandths carry into the whole amount.
    auto& total = r.reportFooter().addTextBox(QStringLiteral("txtRazem"), 4000, 0, 2000, 300, QStringLiteral("suma"));
    total.summary = Summary::GrandTotal;
    total.outputFormat = format;

    const auto& pages = r.run();
    ASSERT_TRUE(pages.error.isEmpty()) << pages.error.toStdString();
    ASSERT_EQ(pages.pages.size(), 1u);
    // The sum of a dział stands before its lines because it sits in the group header.
    EXPECT_EQ(texts(pages.pages[0]),
              (QStringList{"010", "1 234,2501", "01010", "1 234,5001", "01095", "-0,2500", "020", "999 999,9999", "02001",
                           "999 999,9999", "1 001 234,2500"}));
}
