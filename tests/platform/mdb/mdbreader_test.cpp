/*
 * Checks the Access reader against known contents of a sample database: its table names, row
 * counts and single values of each column type. The fixture opens a new reader for each test, and
 * a test then takes a whole table into a local variable, finds a row by its key and compares cells
 * by column name. The last test needs no sample and builds its own bad input in a temporary
 * folder. Equality is exact throughout, so a value of the right size but the wrong type or
 * precision can fail.
 */
#include "platform/mdb/MdbReader.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

namespace {

const QString SamplePath = QStringLiteral(WINTARO_SOURCE_DIR "/../shared/data/access/nwind.mdb");

class NwindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test reaches
        // the reader while it is still empty.
        if (!QFileInfo(SamplePath).isFile())
            GTEST_SKIP() << "The sample Access file is absent: " << SamplePath.toStdString();
        reader.emplace(SamplePath);
    }

    // The row whose key column holds the key.
    static const std::vector<db::Value>& row(const mdb::Table& t, const QString& keyColumn, std::int64_t key)
    {
        // The column is looked up once, then the rows are scanned in order and the first match
        // wins. The result is a reference into t.rows, so the table has to outlive it; the tests
        // therefore hold each table in a named variable.
        const int k = t.columnIndex(keyColumn);
        const auto it = std::find_if(t.rows.begin(), t.rows.end(), [&](const auto& r) { return r[k].toLong() == key; });
        // The exception fails the one test that asked for the key, instead of letting it
        // dereference end().
        if (it == t.rows.end())
            throw std::runtime_error("no such row");
        return *it;
    }

    static const db::Value& at(const mdb::Table& t, const std::vector<db::Value>& r, const QString& column)
    {
        // The checked at() turns an index outside the row into an exception; a negative index
        // becomes a huge size_t and is caught the same way.
        return r.at(std::size_t(t.columnIndex(column)));
    }

    // Optional because a reader needs its path when it is built, and so that a test can destroy it
    // early with reset().
    std::optional<mdb::MdbReader> reader;
};

TEST_F(NwindTest, ListsTheUserTablesOnly)
{
    QStringList names = reader->tableNames();
    // Sorted so that the order in which the file lists its tables does not matter.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Categories", "Customers", "Employees", "Order Details", "Orders", "Products",
                                  "Shippers", "Suppliers"}));
    // The lookup ignores case: the table is listed as "Order Details".
    EXPECT_TRUE(reader->hasTable(QStringLiteral("order details")));
    EXPECT_FALSE(reader->hasTable(QStringLiteral("MSysObjects")));
}

TEST_F(NwindTest, ReadsEveryRowOfATable)
{
    const struct {
        const char* table;
        std::size_t rows;
    } cases[] = {{"Categories", 8}, {"Customers", 91}, {"Employees", 9}, {"Order Details", 2155},
                 {"Orders", 830},   {"Products", 77},  {"Shippers", 3},  {"Suppliers", 29}};
    for (const auto& c : cases)
        EXPECT_EQ(reader->table(QString::fromLatin1(c.table)).rows.size(), c.rows) << c.table;
}

TEST_F(NwindTest, ReadsTextNumbersCurrencyAndYesNoExactly)
{
    const mdb::Table products = reader->table(QStringLiteral("Products"));
    EXPECT_EQ(products.columns.first(), QStringLiteral("ProductID"));
    const auto& gumbo = row(products, QStringLiteral("ProductID"), 5);
    EXPECT_EQ(at(products, gumbo, "ProductName"), db::Value("Chef Anton's Gumbo Mix"));
    // Currency counts ten-thousandths, so 213500 units are 21.35.
    EXPECT_EQ(at(products, gumbo, "UnitPrice"), db::Value(Currency::fromUnits(213500)));
    EXPECT_EQ(at(products, gumbo, "SupplierID"), db::Value(std::int64_t(2)));
    EXPECT_EQ(at(products, gumbo, "UnitsInStock"), db::Value(std::int64_t(0)));
    EXPECT_EQ(at(products, gumbo, "Discontinued"), db::Value(true));
    // A Yes compares equal to true but reads as the number -1, as in Access; a No reads as 0.
    EXPECT_EQ(at(products, gumbo, "Discontinued").toLong(), -1);

    const auto& chai = row(products, QStringLiteral("ProductID"), 1);
    EXPECT_EQ(at(products, chai, "UnitPrice"), db::Value(Currency::fromZloty(18)));
    EXPECT_EQ(at(products, chai, "Discontinued").toLong(), 0);
    // The code is text, and its leading zero has to survive.
    EXPECT_EQ(at(products, chai, "EAN13"), db::Value("070684900001"));

    const mdb::Table details = reader->table(QStringLiteral("Order Details"));
    // One column does not identify a line here, so the row is found by its first two columns
    // together.
    const auto discounted = std::find_if(details.rows.begin(), details.rows.end(), [&](const auto& r) {
        return r[0].toLong() == 10250 && r[1].toLong() == 51;
    });
    ASSERT_NE(discounted, details.rows.end());
    EXPECT_EQ(at(details, *discounted, "UnitPrice"), db::Value(Currency::fromUnits(424000)));
    // The stored number has single precision. Widened to double, 0.15f is about 0.150000006, which
    // would not equal the literal 0.15.
    EXPECT_EQ(at(details, *discounted, "Discount"), db::Value(double(0.15f)));
}

TEST_F(NwindTest, ReadsDatesNullsAndForeignLetters)
{
    const mdb::Table orders = reader->table(QStringLiteral("Orders"));
    const auto& first = row(orders, QStringLiteral("OrderID"), 10248);
    EXPECT_EQ(at(orders, first, "OrderDate"), db::Value(JetDate::fromDate(QDate(1994, 8, 4))));
    EXPECT_EQ(at(orders, first, "ShippedDate"), db::Value(JetDate::fromDate(QDate(1994, 8, 16))));
    EXPECT_EQ(at(orders, first, "Freight"), db::Value(Currency::fromUnits(323800)));
    EXPECT_EQ(at(orders, first, "CustomerID"), db::Value("VINET"));
    // An empty field must come back as null, not as an empty text.
    EXPECT_TRUE(at(orders, first, "ShipRegion").isNull());
    const auto& second = row(orders, QStringLiteral("OrderID"), 10249);
    EXPECT_EQ(at(orders, second, "ShipName"), db::Value(u"Toms Spezialitäten"));
    EXPECT_EQ(at(orders, second, "ShipCity"), db::Value(u"Münster"));
}

TEST_F(NwindTest, ReadsMemosAndPicturesWhole)
{
    const mdb::Table employees = reader->table(QStringLiteral("Employees"));
    const auto& nancy = row(employees, QStringLiteral("EmployeeID"), 1);
    EXPECT_EQ(at(employees, nancy, "Notes"),
              db::Value("Education includes a BA in psychology from Colorado State University in 1970.  She also "
                        "completed \"The Art of the Cold Call.\"  Nancy is a member of Toastmasters International."));
    EXPECT_EQ(at(employees, nancy, "Address"), db::Value("507 - 20th Ave. E.\r\nApt. 2A"));
    EXPECT_EQ(at(employees, nancy, "BirthDate"), db::Value(JetDate::fromDate(QDate(1948, 12, 8))));
    EXPECT_EQ(at(employees, nancy, "ReportsTo"), db::Value(std::int64_t(2)));
    const db::Value photo = at(employees, nancy, "Photo");
    EXPECT_EQ(photo.type(), db::Value::Type::Binary);
    // The size and the first bytes are checked together: a picture cut short fails the one, a
    // picture with something in front of it the other.
    EXPECT_EQ(photo.toBinary().size(), 12315);
    EXPECT_TRUE(photo.toBinary().startsWith(QByteArray::fromHex("ffd8ffe000104a46")));

    const auto& andrew = row(employees, QStringLiteral("EmployeeID"), 2);
    EXPECT_TRUE(at(employees, andrew, "ReportsTo").isNull());
    EXPECT_TRUE(at(employees, andrew, "Notes").toString().startsWith(u"Andrew received his BTS commercial in 1974"));
    // Comparing the last words too catches a long memo that was read only in part.
    EXPECT_TRUE(at(employees, andrew, "Notes").toString().endsWith(u"the Pacific Rim Importers Association."));
}

TEST_F(NwindTest, LeavesTheFileAsItWas)
{
    const QDateTime before = QFileInfo(SamplePath).lastModified();
    reader->table(QStringLiteral("Orders"));
    // The reader is destroyed before the time is read again, so that a write made on closing would
    // show as well.
    reader.reset();
    EXPECT_EQ(QFileInfo(SamplePath).lastModified(), before);
}

TEST_F(NwindTest, AnUnknownTableIsAnError)
{
    EXPECT_THROW(reader->table(QStringLiteral("tblBudzety")), mdb::MdbError);
}

TEST(MdbReaderTest, RefusesAMissingFileAndOneThatIsNoDatabase)
{
    QTemporaryDir dir;
    // The folder is new and empty, so this file cannot exist.
    EXPECT_THROW(mdb::MdbReader(dir.filePath(QStringLiteral("dane.mdb"))), mdb::MdbError);
    QFile junk(dir.filePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    // Closing flushes the buffered bytes, so the reader meets the full 8192 bytes of junk.
    junk.close();
    EXPECT_THROW(mdb::MdbReader(junk.fileName()), mdb::MdbError);
}

}  // namespace
