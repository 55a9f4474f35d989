/*
 * Checks that an amount kept as text is booked as the right number, or refused with an error that
 * names its place. For each system a function writes a small set of tables into a folder, with the
 * amount under test in one character field, and adds the accounts row that points at them. The
 * test then runs the fill for four spellings of the amount and compares the booked rows or the
 * reported error. The provider's name, the accounts row and the files have to be in place before
 * the fill runs.
 */
#include "AccountingFixture.h"

#include "platform/db/Dbase.h"

#include <deque>
#include <functional>

namespace {

// Each of the seven dBASE systems with its amount kept in a character field.
class TextAmountTest : public AccountingFixture {
protected:
    struct System {
        const char* name;
        const char* file;   // the file that holds the amount
        const char* field;  // the amount's field
        // Compared as text with the booked sum. KSA5.DBF is the odd one: its "100.00" books as
        // 0.01, a ten-thousandth of what it says.
        const char* read;   // what "100.00" books
        // dir ends in a slash, as folder() returns it, and the file names are appended directly.
        std::function<void(const QString& dir, const QString& amount)> write;
    };

    std::vector<System> systems()
    {
        // Twelve character fields, one a month: "WN" with two digits gives WN01 to WN12, "MC_WN"
        // without them gives MC_WN1 to MC_WN12.
        auto months = [](const char* stem, int width, bool twoDigits) {
            // Static, so the names outlive the call; a deque leaves its elements in place as it
            // grows, and each call adds twelve more.
            static std::deque<QByteArray> names;  // the fields keep pointers to their names
            std::vector<DbfField> out;
            for (int m = 1; m <= 12; ++m) {
                names.push_back(QByteArray(stem) + (twoDigits ? QByteArray::number(m).rightJustified(2, '0') : QByteArray::number(m)));
                out.push_back({names.back().constData(), 'C', width});
            }
            return out;
        };
        // Appends twelve month values, the amount third and "0" elsewhere, which is why the fields
        // expected in the error are WN03 and MC_WN3.
        auto inMarch = [](DbfRow row, const QString& amount) {
            for (int m = 1; m <= 12; ++m)
                row.push_back(m == 3 ? amount : QStringLiteral("0"));
            return row;
        };
        return {
            {"Radix", "UF_KO01.DBF", "KWOTA_WN", "100",
             [this](const QString& dir, const QString& amount) {
                 // All twelve monthly files are written; the one row is in the first, and the
                 // other eleven are empty tables.
                 for (int m = 1; m <= 12; ++m)
                     writeDbf(dir + QStringLiteral("UF_KO%1.DBF").arg(m, 2, 10, QLatin1Char('0')),
                              {{"KONTO_NR", 'C', 24}, {"KWOTA_WN", 'C', 15}, {"KWOTA_MA", 'C', 15}, {"ZNAK", 'C', 1},
                               {"DATA_DOWOD", 'D', 8}},
                              m == 1 ? std::vector<DbfRow>{{QStringLiteral("201/750/75023/4210"), amount, QString(), QString(),
                                                             QStringLiteral("20050115")}}
                                     : std::vector<DbfRow>{});
                 account(1, true, QStringLiteral("201"), QStringLiteral("%%%"), dir, -1);
             }},
            {"Qwant", "KS0105P.DBF", "KW_WN", "100",
             [this](const QString& dir, const QString& amount) {
                 // The amount is in one table and its date in another; the two rows carry the same
                 // number, 1.
                 writeDbf(dir + QStringLiteral("KS0105P.DBF"),
                          {{"DOC_NR", 'N', 8}, {"KONTO_WN", 'C', 20}, {"KW_WN", 'C', 14}, {"PLA", 'C', 10}},
                          {{QStringLiteral("1"), QStringLiteral("13075075023 421"), amount, QString()}});
                 writeDbf(dir + QStringLiteral("KS0105N.DBF"), {{"NR", 'N', 8}, {"DATADK", 'D', 8}},
                          {{QStringLiteral("1"), QStringLiteral("20050210")}});
                 account(2, true, QStringLiteral("130"), QStringLiteral("750"), dir + QStringLiteral("KS0105P.DBF"), -1);
             }},
            {"Sigid", "KSA5.DBF", "KW_WN", "0.01",
             [this](const QString& dir, const QString& amount) {
                 // Three tables tie together: D1 leads from the entry to the row with its date,
                 // and 130-1 to the row with 75023 and 4210.
                 writeDbf(dir + QStringLiteral("KSA5.DBF"), {{"KONTO_WN", 'C', 15}, {"KW_WN", 'C', 15}, {"NAZWA", 'C', 10}},
                          {{QStringLiteral("130-1"), amount, QStringLiteral("D1")}});
                 writeDbf(dir + QStringLiteral("KATA5.DBF"), {{"NAZWA", 'C', 10}, {"DAT_DOK", 'D', 8}},
                          {{QStringLiteral("D1"), QStringLiteral("20050405")}});
                 writeDbf(dir + QStringLiteral("KONTA.DBF"), {{"NUMER", 'C', 15}, {"ROZDZIAL", 'C', 5}, {"PARAGRAF", 'C', 4}},
                          {{QStringLiteral("130-1"), QStringLiteral("75023"), QStringLiteral("4210")}});
                 account(3, true, QStringLiteral("130"), QStringLiteral("-"), dir + QStringLiteral("KSA5.DBF"), -1);
             }},
            {"Info-System", "WYDATKI.DBF", "WYDATKI", "100",
             [this](const QString& dir, const QString& amount) {
                 writeDbf(dir + QStringLiteral("WYDATKI.DBF"), {{"KL_BUDZ", 'N', 16}, {"DAT_DOK", 'D', 8}, {"WYDATKI", 'C', 14}},
                          {{QStringLiteral("7500230242100000"), QStringLiteral("20050506"), amount}});
                 account(4, true, QString(), QStringLiteral("%%%"), dir + QStringLiteral("WYDATKI.DBF"), 0);
             }},
            {"FK Zeto Olsztyn", "KSO05.DBF", "WN03", "100",
             [this, months, inMarch](const QString& dir, const QString& amount) {
                 std::vector<DbfField> fields = {{"KONTO", 'C', 24}, {"RODZAJ", 'C', 1}};
                 for (const DbfField& f : months("WN", 14, true))
                     fields.push_back(f);
                 // The account is written with three leading blanks, which are part of the stored
                 // field.
                 writeDbf(dir + QStringLiteral("KSO05.DBF"), fields,
                          {inMarch({QStringLiteral("   201 750 75023 421"), QStringLiteral("W")}, amount)});
                 account(6, true, QStringLiteral("201"), QStringLiteral("750"), dir + QStringLiteral("KSO05.DBF"), 0);
             }},
            {"FK2004", "SALDA.DBF", "PM_SALDO", "100",
             [this](const QString& dir, const QString& amount) {
                 writeDbf(dir + QStringLiteral("SALDA.DBF"), {{"PM_KONTO", 'C', 20}, {"PM_SALDO", 'C', 14}},
                          {{QStringLiteral("130-75 750234210"), amount}});
                 account(8, true, QStringLiteral("130"), QString(), dir + QStringLiteral("SALDA.DBF"), 1);
             }},
            {"FK BRYK", "OBROT.DBF", "MC_WN3", "100",
             [this, months, inMarch](const QString& dir, const QString& amount) {
                 std::vector<DbfField> fields = {{"NR_KONTA", 'C', 24}};
                 for (const DbfField& f : months("MC_WN", 14, false))
                     fields.push_back(f);
                 writeDbf(dir + QStringLiteral("OBROT.DBF"), fields, {inMarch({QStringLiteral("201-801-80101-4210")}, amount)});
                 account(9, true, QStringLiteral("201"), QStringLiteral("801"), dir + QStringLiteral("OBROT.DBF"), -1);
             }},
        };
    }

    // The own amount is the fifth part of a row's text, index 4 counted from 0: "a|b|c|1|100|..."
    // gives "100".
    QStringList amounts()
    {
        QStringList out;
        for (const QString& row : executionRows())
            out << row.section(u'|', 4, 4);
        return out;
    }
};

TEST_F(TextAmountTest, EverySystemReadsATextAmountAsANumberOrNamesTheRecord)
{
    int n = 0;
    for (const System& s : systems()) {
        for (const char* amount : {"100.00", "100,00", " 100", "abc"}) {
            // A new folder for each of the 28 runs, s1 to s28, so no table of an earlier run lies
            // beside the new ones.
            const QString dir = folder(QStringLiteral("s%1").arg(++n));
            // Leaves the accounts table to the one row that write() adds.
            data().execute(QStringLiteral("delete from accounts"));
            setProvider(QString::fromUtf8(s.name));
            s.write(dir, QString::fromLatin1(amount));
            // Cleared after the writing, so what is counted below comes from the fill.
            errors.clear();
            fill(-1);
            const std::string what = std::string(s.name) + " " + amount;
            if (std::string_view(amount) != "abc") {
                // Exactly one row: the months holding "0" and the empty tables must book nothing.
                EXPECT_EQ(amounts(), QStringList{QString::fromLatin1(s.read)}) << what;
                EXPECT_TRUE(errors.empty()) << what << ": " << (errors.empty() ? "" : errors[0].description.toStdString());
                continue;
            }
            EXPECT_TRUE(executionRows().isEmpty()) << what;
            // ASSERT, since the next check reads errors[0].
            ASSERT_EQ(errors.size(), 1u) << what;
            EXPECT_EQ(errors[0].description,
                      QStringLiteral("Plik %1, rekord 1, pole %2: \"abc\" nie jest kwotą.")
                          .arg(QDir::toNativeSeparators(db::dbase::findFile(dir + QString::fromLatin1(s.file))),
                               QString::fromLatin1(s.field)))
                << what;
        }
    }
}

}  // namespace
