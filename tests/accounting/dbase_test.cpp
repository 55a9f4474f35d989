/*
 * Tests the dBASE reader against files on disk: tables written with shapelib, some then altered
 * byte by byte, are opened through Table or loaded into the test database with db::dbase::load.
 * Good tables are checked value by value, damaged ones by the error's text, often to the letter.
 * After many of the refused loads the target table is queried and that has to throw, which proves
 * that nothing was left; the name must be free beforehand, so an earlier good load is dropped
 * first. DbaseDamageTest adds helpers that write a small known table and overwrite bytes at a
 * given offset.
 */
#include "AccountingFixture.h"

#include "platform/db/Dbase.h"
#include "platform/db/DbError.h"

#include <functional>

namespace {

using db::dbase::Table;

class DbaseTest : public AccountingFixture {};

// The three records are a full one, a deleted one, and one with a negative amount and blanks
// elsewhere. Currency counts ten-thousandths, so 12345678901.2345 has to come back as
// 123456789012345 units and -0.0001 as -1.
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
    // read() counts records from 0 and returns false for a deleted one, so the values are looked
    // at only after a true result.
    ASSERT_TRUE(t.read(0, v));
    EXPECT_EQ(v[0].toString(), QStringLiteral("   201-750"));
    EXPECT_EQ(v[1].toCurrency(), Currency::fromUnits(123456789012345));
    EXPECT_EQ(v[2].toDate().toDate(), QDate(2005, 3, 15));
    EXPECT_EQ(v[3].toString(), QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_FALSE(t.read(1, v));  // deleted
    ASSERT_TRUE(t.read(2, v));
    // A blank field is null, not an empty text.
    EXPECT_TRUE(v[0].isNull());
    EXPECT_EQ(v[1].toCurrency(), Currency::fromUnits(-1));
    EXPECT_TRUE(v[2].isNull());
}

TEST_F(DbaseTest, DamagedAndTruncatedFilesAreErrorsNamingTheFile)
{
    const QString dir = folder(QStringLiteral("bad"));
    // Eighteen bytes, fewer than the 32 of a dBASE file header.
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
    // A record is 43 bytes (deletion mark 1, KONTO 30, KWOTA 12). Cutting 30 * 42 = 1260 bytes
    // leaves a header that still counts 50 records over data for 20 whole ones.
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

// An apostrophe would end an SQL string literal, so the folder's name shows that the path gets
// through the loading intact.
TEST_F(DbaseTest, ALoadedTableIsQueriedUnderTheProgramsNameInAFolderWithAQuote)
{
    const QString dir = folder(QStringLiteral("O'Brien dane"));
    writeDbf(dir + QStringLiteral("Konta.dbf"), {{"NUMER", 'C', 10}, {"SALDO", 'N', 12, 2}},
             {{QStringLiteral("201"), QStringLiteral("10.50")}, {QStringLiteral("202"), QStringLiteral("-3")}});
    {
        // Loaded drops its tables when it goes out of scope; the query after the block relies on
        // that.
        db::dbase::Loaded tables(data());
        // Asked for as KONTA and numer, found as Konta.dbf and NUMER: case does not matter for the
        // file or the field.
        tables.add(dir, QStringLiteral("KONTA"), QStringLiteral("konta_tmp"), db::dbase::Wanted{.required = {QStringLiteral("numer")}});
        EXPECT_EQ(data().scalar(QStringLiteral("select sum(SALDO) from konta_tmp")).toCurrency(), Currency::fromUnits(75000));
        // The pattern "20_" matches both accounts, and scalar() gives the first row's value.
        EXPECT_EQ(data().scalar(QStringLiteral("select numer from konta_tmp where numer like ?"), {QStringLiteral("20_")})
                      .toString(),
                  QStringLiteral("201"));
        try {
            // The file is there but lacks the required field, and the error has to say which.
            tables.add(dir, QStringLiteral("KONTA"), QStringLiteral("konta_tmp"), db::dbase::Wanted{.required = {QStringLiteral("ROZDZIAL")}});
            FAIL();
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("ROZDZIAL")));
        }
    }
    EXPECT_THROW(data().scalar(QStringLiteral("select count(*) from konta_tmp")), db::DbError);
}

}  // namespace

namespace {

// A small table of three records to damage: KONTO C 10, KWOTA N 12.2, DATA D 8.
class DbaseDamageTest : public AccountingFixture {
protected:
    // The offsets used by the tests build on this layout: the records start at byte 129, and each
    // takes 1 + 10 + 12 + 8 = 31 bytes, the first of them the deletion mark. The third record has
    // its amount and date blank.
    QString table(const QString& name = QStringLiteral("t.dbf"))
    {
        const QString path = folder(QStringLiteral("d")) + name;
        writeDbf(path, {{"KONTO", 'C', 10}, {"KWOTA", 'N', 12, 2}, {"DATA", 'D', 8}},
                 {{QStringLiteral("201"), QStringLiteral("1.50"), QStringLiteral("20050101")},
                  {QStringLiteral("202"), QStringLiteral("2"), QStringLiteral("20050102")},
                  {QStringLiteral("203"), QString(), QString()}});
        return path;
    }

    // Overwrites bytes where they are. ReadWrite opens without truncating, so the length stays the
    // same unless the offset is the file's end, where the bytes are added. The file closes with
    // the function, which writes the bytes out before the reader opens it.
    static void patch(const QString& path, qint64 at, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Gives the error's text, or an empty string when the table opens, so one call serves both the
    // damaged files and the check that the undamaged one is accepted.
    static QString refusal(const QString& path)
    {
        try {
            Table t(path);
        } catch (const db::DbError& e) {
            return e.description();
        }
        return QString();
    }

    // Numbers in a dBASE header are stored low byte first: 161 becomes A1 00, and 60000 (hex EA60)
    // becomes 60 EA.
    static QByteArray le16(int v)
    {
        QByteArray b(2, '\0');
        b[0] = char(v & 0xff);
        b[1] = char((v >> 8) & 0xff);
        return b;
    }
    static QByteArray le32(int v) { return le16(v & 0xffff) + le16(v >> 16); }
};

TEST_F(DbaseDamageTest, AHeaderThatDisagreesWithItsFieldsOrTheFileIsRefused)
{
    const QString good = table();
    // Measured from the file, because the messages quote the number of bytes after the header; the
    // three records alone account for 93 of them.
    const qint64 body = QFileInfo(good).size() - 129;  // the header: 32 + 3 descriptors + the end mark
    ASSERT_TRUE(refusal(good).isEmpty()) << refusal(good).toStdString();
    // Offset 4 holds the record count, 8 the header length and 10 the record length; the field
    // descriptors start at 32, 64 and 96, with the field's width 16 bytes in. Lengths 161 and 97
    // are one descriptor more and one fewer than 129. With 130 the extra byte is the first
    // record's deletion mark and not a NUL, so it does not pass for padding. A count of 4 needs
    // 124 bytes of records, and a count of 2 leaves a whole record over.
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
        QString why;
    } cases[] = {
        {"header longer", [](const QString& p) { patch(p, 8, le16(161)); },
         QStringLiteral("długość nagłówka (161 bajtów) nie zgadza się z opisem pól")},
        {"header one byte longer", [](const QString& p) { patch(p, 8, le16(130)); },
         QStringLiteral("długość nagłówka (130 bajtów) nie zgadza się z opisem pól")},
        {"header shorter", [](const QString& p) { patch(p, 8, le16(97)); },
         QStringLiteral("długość nagłówka (97 bajtów) nie zgadza się z opisem pól")},
        {"header past the file", [](const QString& p) { patch(p, 8, le16(60000)); },
         QStringLiteral("długość nagłówka (60000 bajtów) nie zgadza się z rozmiarem pliku (%1 bajtów)").arg(129 + body)},
        {"record longer", [](const QString& p) { patch(p, 10, le16(32)); },
         QStringLiteral("długość rekordu (32 bajtów) nie zgadza się z szerokościami pól (razem 31 bajtów)")},
        {"field of no width", [](const QString& p) { patch(p, 32 + 16, QByteArray(1, '\0')); },
         QStringLiteral("pole KONTO (typu C) ma szerokość 0")},
        {"date of seven", [](const QString& p) { patch(p, 96 + 16, QByteArray(1, '\7')); },
         QStringLiteral("pole DATA (typu D) ma szerokość 7")},
        {"more records than the file holds", [](const QString& p) { patch(p, 4, le32(4)); },
         QStringLiteral("liczba rekordów w nagłówku (4) nie zgadza się z rozmiarem pliku (%1 bajtów danych po nagłówku, "
                        "rekord ma 31 bajtów)")
             .arg(body)},
        {"fewer records than the file holds", [](const QString& p) { patch(p, 4, le32(2)); },
         QStringLiteral("liczba rekordów w nagłówku (2) nie zgadza się z rozmiarem pliku (%1 bajtów danych po nagłówku, "
                        "rekord ma 31 bajtów)")
             .arg(body)},
        {"bytes after the end", [body](const QString& p) { patch(p, 129 + body, "xyz"); },
         QStringLiteral("liczba rekordów w nagłówku (3) nie zgadza się z rozmiarem pliku (%1 bajtów danych po nagłówku, "
                        "rekord ma 31 bajtów)")
             .arg(body + 3)},
    };
    for (const auto& c : cases) {
        // Written afresh for each case, so the damage does not pile up.
        const QString path = table(QStringLiteral("zla.dbf"));
        c.damage(path);
        EXPECT_EQ(refusal(path), QStringLiteral("Plik %1 nie jest prawidłową tabelą dBASE lub jest uszkodzony: %2.")
                                     .arg(QDir::toNativeSeparators(path), c.why))
            << c.what;
        // load() has to refuse what the constructor refuses, and leave no table t.
        EXPECT_THROW(db::dbase::load(data(), folder(QStringLiteral("d")), QStringLiteral("zla"), QStringLiteral("t")),
                     db::DbError)
            << c.what;
        EXPECT_THROW(data().scalar(QStringLiteral("select count(*) from t")), db::DbError) << c.what;
    }
}

TEST_F(DbaseDamageTest, NulPaddingAfterTheHeaderIsReadAndARecordWithoutItsMarkIsRefused)
{
    // Some writers pad the header with a NUL after its end mark: the records follow it.
    const QString padded = table(QStringLiteral("pad.dbf"));
    QByteArray bytes = readAll(padded);
    // Offset 129 lies between the end mark and the first record's deletion mark. The header length
    // is raised to 130 to match, so the header and the file agree again.
    bytes.insert(129, '\0');
    bytes.replace(8, 2, le16(130));
    writeFile(QStringLiteral("d/pad.dbf"), bytes);
    db::dbase::load(data(), folder(QStringLiteral("d")), QStringLiteral("pad"), QStringLiteral("t"),
                    {.amounts = {QStringLiteral("KWOTA")}});
    // In SQL the amounts turn into text with a decimal comma, and the blank one is null, shown
    // here as "-".
    EXPECT_EQ(data().scalar(QStringLiteral("select group_concat(KONTO || '=' || ifnull(KWOTA,'-'), ' ') from t")).toString(),
              QStringLiteral("201=1,5 202=2 203=-"));
    // Frees the name t: the last check of the test would otherwise find this table.
    db::dbase::drop(data(), QStringLiteral("t"));

    const QString shifted = table(QStringLiteral("bez.dbf"));
    // 129 + 31 = 160 is the first byte of the second record, where a blank marks it as kept and an
    // asterisk as deleted. Messages count records from 1, hence "rekord 2".
    patch(shifted, 129 + 31, "2");
    try {
        db::dbase::load(data(), folder(QStringLiteral("d")), QStringLiteral("bez"), QStringLiteral("t"));
        ADD_FAILURE() << "a record without its deletion mark";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Plik %1 nie jest prawidłową tabelą dBASE lub jest uszkodzony: rekord 2 "
                                                  "nie zaczyna się od znacznika usunięcia.")
                                       .arg(QDir::toNativeSeparators(shifted)));
    }
    EXPECT_THROW(data().scalar(QStringLiteral("select count(*) from t")), db::DbError);
}

TEST_F(DbaseDamageTest, AmountsAndDatesReadExactlyOrNameTheRecordAndField)
{
    // What the caller needs of the table: fields that must exist, fields to be read as amounts and
    // fields to be read as dates. TEKST is a character field read as an amount.
    const db::dbase::Wanted wanted{.required = {QStringLiteral("KONTO")},
                                   .amounts = {QStringLiteral("KWOTA"), QStringLiteral("TEKST")},
                                   .dates = {QStringLiteral("DATA")}};
    const QString dir = folder(QStringLiteral("v"));
    // Rewrites the same file with a sound first record and the values under test in the second, so
    // a refusal has to name record 2. writeDbf puts the number into its field as raw text, which
    // lets malformed ones such as "12a.50" reach the file.
    auto write = [&](const QString& number, const QString& text, const QString& date) {
        writeDbf(dir + QStringLiteral("v.dbf"), {{"KONTO", 'C', 10}, {"KWOTA", 'N', 12, 2}, {"TEKST", 'C', 12}, {"DATA", 'D', 8}},
                 {{QStringLiteral("201"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("20050101")},
                  {QStringLiteral("202"), number, text, date}});
    };
    // Read exactly; blank and "****" are none.
    const struct {
        const char* number;
        const char* text;
        const char* date;
        // KWOTA, TEKST and DATA as read, with "-" for null: "-0.5", " -12.3456" and a blank date
        // give "-0.5|-12.3456|-".
        const char* read;
    } good[] = {
        {"100.00", "100,00", "20050315", "100|100|2005-03-15"},
        {"-0.5", " -12.3456", "", "-0.5|-12.3456|-"},
        {"", "", "", "-|-|-"},
        {"************", "+7", "20041231", "-|7|2004-12-31"},
    };
    for (const auto& g : good) {
        write(QString::fromLatin1(g.number), QString::fromLatin1(g.text), QString::fromLatin1(g.date));
        // The rounds load into t one after another without a drop, so load() has to replace a
        // table of that name.
        db::dbase::load(data(), dir, QStringLiteral("v"), QStringLiteral("t"), wanted);
        db::Recordset rs = data().openRecordset(QStringLiteral("select KWOTA, TEKST, DATA from t where KONTO='202'"));
        auto show = [](const db::Value& v, bool date) {
            return v.isNull() ? QStringLiteral("-") : date ? v.toDate().toDate().toString(Qt::ISODate) : v.toCurrency().toString();
        };
        EXPECT_EQ(show(rs.field(0).value(), false) + u'|' + show(rs.field(1).value(), false) + u'|' + show(rs.field(2).value(), true),
                  QString::fromLatin1(g.read))
            << g.number << " " << g.text;
    }

    // Refused, naming the file, the record and the field; nothing of the table is loaded.
    const QString arabic = QString::fromUtf8("\u0661\u0662");
    // "1e5" and "0x10" are numbers to many general parsers but must be refused as amounts here.
    // The two bad dates have their eight digits, yet one names month 13 and the other the 30th of
    // February.
    const struct {
        const char* number;
        QString text;
        const char* date;
        const char* field;
        QString value;
        const char* kind;
    } bad[] = {
        {"12a.50", QStringLiteral("1"), "20050101", "KWOTA", QStringLiteral("12a.50"), "kwotą"},
        {"1e5", QStringLiteral("1"), "20050101", "KWOTA", QStringLiteral("1e5"), "kwotą"},
        {"--1", QStringLiteral("1"), "20050101", "KWOTA", QStringLiteral("--1"), "kwotą"},
        {"0x10", QStringLiteral("1"), "20050101", "KWOTA", QStringLiteral("0x10"), "kwotą"},
        {"1", QStringLiteral("1.2.3"), "20050101", "TEKST", QStringLiteral("1.2.3"), "kwotą"},
        {"1", QStringLiteral("abc"), "20050101", "TEKST", QStringLiteral("abc"), "kwotą"},
        {"1", QStringLiteral("1"), "20051301", "DATA", QStringLiteral("20051301"), "datą"},
        {"1", QStringLiteral("1"), "20050230", "DATA", QStringLiteral("20050230"), "datą"},
    };
    // The last good load left t behind; without this the check after each refusal would find it.
    db::dbase::drop(data(), QStringLiteral("t"));
    for (const auto& b : bad) {
        write(QString::fromLatin1(b.number), b.text, QString::fromLatin1(b.date));
        try {
            db::dbase::load(data(), dir, QStringLiteral("v"), QStringLiteral("t"), wanted);
            ADD_FAILURE() << b.field << " " << b.value.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Plik %1, rekord 2, pole %2: \"%3\" nie jest %4.")
                                           .arg(QDir::toNativeSeparators(dir + QStringLiteral("v.dbf")),
                                                QString::fromLatin1(b.field), b.value, QString::fromUtf8(b.kind)));
        }
        EXPECT_THROW(data().scalar(QStringLiteral("select count(*) from t")), db::DbError);
    }
    // NUL bytes in an amount, and the zeros some writers leave for no date, where the date is
    // needed: damaged values, not blanks.
    const QChar unreadable(0xFFFD);
    const struct {
        const char* field;
        // Covers the whole field, 12 bytes for KWOTA and TEKST and 8 for DATA, so the neighbouring
        // fields stay as they were.
        QByteArray bytes;
        // The value as the message shows it: leading blanks gone, and one replacement character
        // for each NUL.
        QString shown;
        const char* kind;
    } damaged[] = {
        {"KWOTA", QByteArray(12, '\0'), QString(12, unreadable), "kwotą"},
        {"KWOTA", QByteArray("       12") + QByteArray(3, '\0'), QStringLiteral("12") + QString(3, unreadable), "kwotą"},
        {"KWOTA", QByteArray("    1") + QByteArray(1, '\0') + QByteArray("250.50"), QStringLiteral("1") + unreadable + QStringLiteral("250.50"), "kwotą"},
        {"TEKST", QByteArray("100") + QByteArray(9, '\0'), QStringLiteral("100") + QString(9, unreadable), "kwotą"},
        {"DATA", QByteArray("00000000"), QStringLiteral("00000000"), "datą"},
    };
    for (const auto& b : damaged) {
        // Marker values that fill their fields to the last byte and differ from everything else in
        // the file, so that searching for one gives the field's offset.
        write(QStringLiteral("987654321.00"), QStringLiteral("876543210987"), QStringLiteral("19990909"));
        const QByteArray file = readAll(dir + QStringLiteral("v.dbf"));
        const QByteArray was = QString::fromLatin1(b.field) == QStringLiteral("KWOTA") ? QByteArray("987654321.00")
                               : QString::fromLatin1(b.field) == QStringLiteral("TEKST") ? QByteArray("876543210987")
                                                                                          : QByteArray("19990909");
        const qsizetype at = file.indexOf(was);
        ASSERT_GT(at, 0) << b.field;
        patch(dir + QStringLiteral("v.dbf"), at, b.bytes);
        try {
            db::dbase::load(data(), dir, QStringLiteral("v"), QStringLiteral("t"), wanted);
            ADD_FAILURE() << b.field << " " << b.shown.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Plik %1, rekord 2, pole %2: \"%3\" nie jest %4.")
                                           .arg(QDir::toNativeSeparators(dir + QStringLiteral("v.dbf")),
                                                QString::fromLatin1(b.field), b.shown, QString::fromUtf8(b.kind)));
        }
        EXPECT_THROW(data().scalar(QStringLiteral("select count(*) from t")), db::DbError);
    }
    // Where the reader does not need the date, the zeros stay none.
    write(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("19990909"));
    {
        const QByteArray file = readAll(dir + QStringLiteral("v.dbf"));
        patch(dir + QStringLiteral("v.dbf"), file.indexOf("19990909"), "00000000");
        // No dates are asked for here, so the zeros in DATA load as null; the same bytes were
        // refused above, where the field was listed in dates.
        db::dbase::load(data(), dir, QStringLiteral("v"), QStringLiteral("t"), {.required = {QStringLiteral("KONTO")}});
        EXPECT_TRUE(data().scalar(QStringLiteral("select DATA from t where KONTO='202'")).isNull());
        db::dbase::drop(data(), QStringLiteral("t"));
    }

    // Digits of another script in a number field: the bytes are no digits.
    write(QStringLiteral("9999"), QStringLiteral("1"), QStringLiteral("20050101"));
    const QByteArray file = readAll(dir + QStringLiteral("v.dbf"));
    const qsizetype at = file.indexOf("9999");
    ASSERT_GT(at, 0);
    // The two digits take two bytes each in UTF-8, so they cover the four nines exactly and
    // nothing shifts.
    patch(dir + QStringLiteral("v.dbf"), at, arabic.toUtf8());
    try {
        db::dbase::load(data(), dir, QStringLiteral("v"), QStringLiteral("t"), wanted);
        ADD_FAILURE() << "digits of another script";
    } catch (const db::DbError& e) {
        // Only the place is compared, not how the foreign bytes are shown.
        EXPECT_TRUE(e.description().contains(QStringLiteral(", rekord 2, pole KWOTA: "))) << e.description().toStdString();
    }
}

// The messages name a field but no record, since the field's type alone is the ground for refusal.
// DATA holds eight digits that would read as a date, but being of type N it is refused all the
// same.
TEST_F(DbaseDamageTest, AFieldOfATypeThatCannotHoldTheAmountOrDateIsRefused)
{
    const QString dir = folder(QStringLiteral("typ"));
    writeDbf(dir + QStringLiteral("t.dbf"), {{"KWOTA", 'D', 8}, {"DATA", 'N', 8}, {"FLAGA", 'L', 1}},
             {{QStringLiteral("20050101"), QStringLiteral("20050101"), QStringLiteral("T")}});
    const struct {
        db::dbase::Wanted wanted;
        const char* field;
        const char* type;
        const char* kind;
    } cases[] = {
        {{.amounts = {QStringLiteral("KWOTA")}}, "KWOTA", "D", "kwoty"},
        {{.amounts = {QStringLiteral("FLAGA")}}, "FLAGA", "L", "kwoty"},
        {{.dates = {QStringLiteral("DATA")}}, "DATA", "N", "daty"},
    };
    for (const auto& c : cases) {
        try {
            db::dbase::load(data(), dir, QStringLiteral("t"), QStringLiteral("t"), c.wanted);
            ADD_FAILURE() << c.field;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Plik %1, pole %2: pole typu %3 nie może zawierać %4.")
                                           .arg(QDir::toNativeSeparators(dir + QStringLiteral("t.dbf")),
                                                QString::fromLatin1(c.field), QString::fromLatin1(c.type),
                                                QString::fromLatin1(c.kind)));
        }
    }
}

TEST_F(DbaseDamageTest, AFieldTheReaderTakesForTextOrRequiresIsOfATypeItReads)
{
    const QString dir = folder(QStringLiteral("rodzaj"));
    const QString file = QDir::toNativeSeparators(dir + QStringLiteral("t.dbf"));
    // An account field whose type byte is anything but C, N or F would read as empty (or as a
    // flag) in every record, and no booking would match its pattern.
    for (const char type : {'M', 'B', 'Y', 'L', 'G', 'P', 'I', 'T', '@', 'O', '+', '0', 'D', 'x'}) {
        // KONTO gets the type under test at a fixed width of 8. The value is a valid date for the
        // D among them; for the other types writeDbf stores the digits as raw bytes.
        writeDbf(dir + QStringLiteral("t.dbf"), {{"KONTO", type, 8}, {"KWOTA", 'N', 8, 2}},
                 {{QStringLiteral("20050101"), QStringLiteral("1")}});
        const QString shown = QString(QLatin1Char(type));
        // KONTO is asked for as text: all fourteen types are refused, even L and D, which the
        // second load accepts.
        try {
            db::dbase::load(data(), dir, QStringLiteral("t"), QStringLiteral("t"),
                            {.required = {QStringLiteral("KONTO")}, .texts = {QStringLiteral("KONTO")}});
            ADD_FAILURE() << type;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.description(),
                      QStringLiteral("Plik %1, pole KONTO: pole typu %2 nie może zawierać tekstu.").arg(file, shown));
        }
        // Only required: every type the layer reads is taken, any other named.
        const bool read = type == 'L' || type == 'D';
        // The same file without the demand for text: L and D load, and the other twelve get a
        // different message, saying that the type is not read. The flag is checked on both ways
        // out, so a wrong acceptance fails the test just as a wrong refusal does.
        try {
            db::dbase::load(data(), dir, QStringLiteral("t"), QStringLiteral("t"), {.required = {QStringLiteral("KONTO")}});
            EXPECT_TRUE(read) << type;
        } catch (const db::DbError& e) {
            EXPECT_FALSE(read) << type;
            EXPECT_EQ(e.description(), QStringLiteral("Plik %1, pole KONTO: pola typu %2 program nie odczytuje.").arg(file, shown));
        }
    }
}

}  // namespace
