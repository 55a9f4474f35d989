#include "AccountingFixture.h"

#include "platform/db/Dbase.h"
#include "platform/db/DbError.h"

namespace {

using db::dbase::Table;

class DbaseTest : public AccountingFixture {};

TEST_F(DbaseTest, ValuesKeepLeadingBlanksAndReadNumbersAndDatesExactly)
{
    const QString dir = folder(QStringLiteral("dbf"));
    writeDbf(dir + QStringLiteral("UF_KO01.DBF"),
             {{"KONTO", 'C', 24}, {"KWOTA", 'N', 17, 4}, {"DATA", 'D', 8}, {"OPIS", 'C', 20}},
             {{QStringLiteral("   201-750"), QStringLiteral("12345678901.2345"), QStringLiteral("20050315"),
               QStringLiteral("Zażółć gęślą jaźń")},
              {QStringLiteral("skasowany"), QStringLiteral("1"), QStringLiteral("20050101"), QString()},
              {QString(), QStringLiteral("-0.0001"), QString(), QString()}},
             {1});
    // Found whatever the case of the file's name.
    const QString file = db::dbase::findTable(dir, QStringLiteral("uf_ko01"));
    ASSERT_FALSE(file.isEmpty());
    Table t(file);
    ASSERT_EQ(t.fields().size(), 4u);
    EXPECT_EQ(t.fieldIndex(QStringLiteral("kwota")), 1);
    std::vector<db::Value> v;
    ASSERT_TRUE(t.read(0, v));
    EXPECT_EQ(v[0].toString(), QStringLiteral("   201-750"));
    EXPECT_EQ(v[1].toCurrency(), Currency::fromUnits(123456789012345));
    EXPECT_EQ(v[2].toDate().toDate(), QDate(2005, 3, 15));
    EXPECT_EQ(v[3].toString(), QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_FALSE(t.read(1, v));  // deleted
    ASSERT_TRUE(t.read(2, v));
    EXPECT_TRUE(v[0].isNull());
    EXPECT_EQ(v[1].toCurrency(), Currency::fromUnits(-1));
    EXPECT_TRUE(v[2].isNull());
}

TEST_F(DbaseTest, DamagedAndTruncatedFilesAreErrorsNamingTheFile)
{
    const QString dir = folder(QStringLiteral("bad"));
    writeFile(QStringLiteral("bad/smieci.dbf"), QByteArray("to nie jest tabela"));
    try {
        Table t(dir + QStringLiteral("smieci.dbf"));
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("smieci.dbf"))) << e.description().toStdString();
    }

    std::vector<DbfRow> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back({QStringLiteral("konto %1").arg(i), QStringLiteral("%1.00").arg(i)});
    writeDbf(dir + QStringLiteral("obciety.dbf"), {{"KONTO", 'C', 30}, {"KWOTA", 'N', 12, 2}}, rows);
    QFile f(dir + QStringLiteral("obciety.dbf"));
    ASSERT_TRUE(f.resize(f.size() - 30 * 42));
    EXPECT_THROW(db::dbase::load(data(), dir, QStringLiteral("obciety"), QStringLiteral("t")), db::DbError);
    // Nothing half-loaded stays behind.
    EXPECT_THROW(data().scalar(QStringLiteral("select count(*) from t")), db::DbError);

    try {
        db::dbase::load(data(), dir, QStringLiteral("brak"), QStringLiteral("t"));
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("brak"))) << e.description().toStdString();
    }
}

TEST_F(DbaseTest, ALoadedTableIsQueriedUnderTheProgramsNameInAFolderWithAQuote)
{
    const QString dir = folder(QStringLiteral("O'Brien dane"));
    writeDbf(dir + QStringLiteral("Konta.dbf"), {{"NUMER", 'C', 10}, {"SALDO", 'N', 12, 2}},
             {{QStringLiteral("201"), QStringLiteral("10.50")}, {QStringLiteral("202"), QStringLiteral("-3")}});
    {
        db::dbase::Loaded tables(data());
        tables.add(dir, QStringLiteral("KONTA"), QStringLiteral("konta_tmp"), {QStringLiteral("numer")});
        EXPECT_EQ(data().scalar(QStringLiteral("select sum(SALDO) from konta_tmp")).toCurrency(), Currency::fromUnits(75000));
        EXPECT_EQ(data().scalar(QStringLiteral("select numer from konta_tmp where numer like ?"), {QStringLiteral("20_")})
                      .toString(),
                  QStringLiteral("201"));
        try {
            tables.add(dir, QStringLiteral("KONTA"), QStringLiteral("konta_tmp"), {QStringLiteral("ROZDZIAL")});
            FAIL();
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("ROZDZIAL")));
        }
    }
    EXPECT_THROW(data().scalar(QStringLiteral("select count(*) from konta_tmp")), db::DbError);
}

}  // namespace
