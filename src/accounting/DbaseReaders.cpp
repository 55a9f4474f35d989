// The readers of the accounting systems that keep dBASE tables. Each statement loads the
// tables it needs as temporary tables under the program's own names (a file's or folder's
// name never reaches the SQL text), inserts what it selects into TempSpent in one
// statement, and drops them again.

#include "accounting/SqlFragment.h"
#include "accounting/modAccountingBase.h"

#include "library/AppState.h"
#include "library/modLibrary.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dbase.h"
#include "platform/db/DbError.h"
#include "platform/errortrap/ErrorTrap.h"

#include <QDir>
#include <optional>

namespace modAccountingBase {

namespace {

using db::dbase::FieldInfo;
using db::dbase::Loaded;
using db::dbase::Wanted;
using db::dbase::textOf;

// The configured file, found as the tables are: whatever the case of its name.
bool sourceExists(const QString& path)
{
    const QString file = db::dbase::findFile(path);
    return !file.isEmpty() && modLibrary::ExistsFile(file);
}

// The provider's configured rows for the side; nothing when the configuration check stopped
// the fill (its message is shown by then).
std::optional<std::vector<AccountConfig>> configuredRows(Fill& f, int step, std::int16_t provider)
{
    std::vector<AccountConfig> rows;
    bool stop = true;
    f.proc.step(step, [&] {
        rows = f.configuration(provider, true);
        stop = !f.checkConfiguration(!rows.empty());
    });
    if (stop)
        return std::nullopt;
    return rows;
}

// A configured file that is not there is reported and its row passed over.
bool sourceThere(Fill& f, const AccountConfig& row)
{
    if (sourceExists(row.path))
        return true;
    f.missingFile(row.path);
    return false;
}

// A position that may lie past the stored text's end counts as blank: text is held
// without its trailing blanks.
QString blank(const QString& piece) { return QStringLiteral("ifnull(trim(%1),'')=''").arg(piece); }
QString notBlank(const QString& piece) { return QStringLiteral("ifnull(trim(%1),'')<>''").arg(piece); }
QString digitOrZero(const QString& piece)
{
    return QStringLiteral("CASE WHEN %1 THEN 0 ELSE %2 END").arg(blank(piece), piece);
}

QString twoDigits(int month) { return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }

// The table a configured path names: its file name without the last `ending` characters
// (".dbf", and for a pair of tables the letter that tells them apart).
QString tableNamed(const QString& path, int ending)
{
    const QString name = db::dbase::fileNameOf(path);
    return name.left(name.size() - ending);
}

// The frame of a reader over the provider's configured rows: the panel shown, each row whose
// file is there read in order, the panel closed; nothing more when the configuration check
// stopped the fill.
template <class Read>
void readConfigured(Fill& f, const QString& panelText, int step, std::int16_t provider, Read&& read)
{
    f.showPanel(panelText);
    const std::optional<std::vector<AccountConfig>> rows = configuredRows(f, step, provider);
    if (!rows)
        return;
    for (const AccountConfig& row : *rows)
        if (sourceThere(f, row))
            read(row);
    f.closePanel();
}

// The twelve months of a row go in together: a row is read whole or not at all.
template <class Insert>
void everyMonth(db::Connection& c, Insert&& insert)
{
    wholeOrNothing(c, [&] {
        for (int m = 1; m <= 12; ++m)
            insert(m);
    });
}

// ---- The columns a row reads ------------------------------------------------------------
//
// The systems keep a debit and a credit form of their account and amount columns, or of
// each month's turnover; a reader's rule picks one form for a row. The columns it reads are
// told to the dBASE layer from here: the amounts are read as amounts (held in
// ten-thousandths), the date as a date.

// A column of which the table holds a debit and a credit form.
struct DebitCredit {
    QString debit;
    QString credit;

    const QString& of(bool creditSide) const { return creditSide ? credit : debit; }
    // The twelve months' turnovers of one side: the column followed by the month, in two
    // digits or as its plain number.
    QStringList months(bool creditSide, bool twoDigit) const
    {
        QStringList columns;
        for (int m = 1; m <= 12; ++m)
            columns << of(creditSide) + (twoDigit ? twoDigits(m) : QString::number(m));
        return columns;
    }
};

// The columns a row reads of its table: the account its pattern is matched on, the amounts
// it takes (one, or a turnover a month) and the date of its bookings where that table
// holds it.
struct Columns {
    QString account{};
    QStringList amounts{};
    QString date{};

    const QString& amount() const { return amounts.front(); }
    // `required` must be there, a missing one named in this order; the account, the amounts
    // and the date are read as such wherever the table has them.
    Wanted wanted(QStringList required) const
    {
        Wanted w{.required = std::move(required), .amounts = amounts, .texts = {account}};
        if (!date.isEmpty())
            w.dates = {date};
        return w;
    }
};

// Qwant and Sigid name a booking's columns alike: side 1 reads the credit pair, any other
// the debit pair.
const DebitCredit BookingAccount{QStringLiteral("KONTO_WN"), QStringLiteral("KONTO_MA")};
const DebitCredit BookingAmount{QStringLiteral("KW_WN"), QStringLiteral("KW_MA")};

Columns bookingColumns(std::int16_t side)
{
    const bool credit = side == 1;
    return {.account = BookingAccount.of(credit), .amounts = {BookingAmount.of(credit)}};
}

// The month turnovers of FK Zeto Olsztyn ("WN01" to "MA12") and FK BRYK ("MC_WN1" to "MC_MA12").
const DebitCredit ZetoTurnovers{QStringLiteral("WN"), QStringLiteral("MA")};
const DebitCredit BrykTurnovers{QStringLiteral("MC_WN"), QStringLiteral("MC_MA")};

// ---- Radix ----------------------------------------------------------------------------

const DebitCredit RadixAmounts{QStringLiteral("KWOTA_WN"), QStringLiteral("KWOTA_MA")};
const Columns RadixBooking{.account = QStringLiteral("KONTO_NR"),
                           .amounts = {RadixAmounts.debit, RadixAmounts.credit},
                           .date = QStringLiteral("DATA_DOWOD")};
// What every monthly table must hold, besides what the extra expression names.
const QStringList RadixColumns = QStringList{RadixBooking.account} + RadixBooking.amounts +
                                 QStringList{QStringLiteral("ZNAK"), RadixBooking.date};

struct RadixStatement {
    QString sql;
    db::Params params;
};

bool isTurnoverMode(const QString& extra)
{
    return extra == QStringLiteral("obrot") || extra == QStringLiteral("obrót");
}

QString extraExpressionOf(const QString& extra)
{
    if (isTurnoverMode(extra) || !extra.contains(u';'))
        return {};
    return extra.section(u';', 1, 1).trimmed();
}

// The twelve monthly tables of one folder united in one insert.
RadixStatement constructQueryString(Loaded& tables, const QString& folder, const QString& pattern,
                                    std::int16_t outlays, std::int16_t side, const QString& extra,
                                    std::int32_t session)
{
    // The expression may name any column of the monthly tables (January's header tells
    // which there are); only the columns the statement reads are copied.
    SqlFragment::Checked expression;
    QStringList needed = RadixColumns;
    const QString piece = extraExpressionOf(extra);
    if (!piece.isEmpty()) {
        const QString january = db::dbase::findTable(folder, QStringLiteral("uf_ko01"));
        if (january.isEmpty())
            throw db::DbError(db::err::NoSuchTable, 0,
                              QStringLiteral("W folderze %1 nie ma tabeli uf_ko01 (pliku uf_ko01.dbf).")
                                  .arg(db::dbase::nativeFolder(folder)));
        QStringList columns;
        const db::dbase::Table header(january);
        for (const FieldInfo& fi : header.fields())
            columns << fi.name;
        expression = SqlFragment::check(piece, columns, SqlFragment::Dialect::Jet);
        if (!expression.ok)
            throw db::DbError(db::err::Syntax, 0,
                              QStringLiteral("Wyrażenie dodatkowe \"%1\" w ustawieniach systemu Radix jest niedozwolone: %2")
                                  .arg(piece, expression.error));
        for (const QString& c : expression.columns)
            if (!needed.contains(c, Qt::CaseInsensitive))
                needed << c;
    }
    Wanted wanted = RadixBooking.wanted(needed);
    wanted.onlyRequired = true;
    for (int m = 1; m <= 12; ++m)
        tables.add(folder, QStringLiteral("uf_ko") + twoDigits(m), QStringLiteral("radix_") + twoDigits(m), wanted);

    const QString sign = QStringLiteral("(CASE WHEN ZNAK='-' THEN -1 ELSE 1 END)");
    QString value;
    db::Params valueParams;
    const QString debit = QStringLiteral("ifnull(%1,0)").arg(RadixAmounts.debit);
    const QString credit = QStringLiteral("ifnull(%1,0)").arg(RadixAmounts.credit);
    if (isTurnoverMode(extra)) {
        value = (side == 1 ? credit : debit) + u'*' + sign;
    } else {
        value = QStringLiteral("(%1-%2)*?*").arg(credit, debit) + sign;
        valueParams.push_back(int(side));
    }

    RadixStatement st;
    st.sql = QStringLiteral(
        "insert into TempSpent (sp_sub, sp_own, sp_date, sp_outlay, sp_par, sp_sufix, sp_sessionId, sp_extra) ");
    for (int m = 1; m <= 12; ++m) {
        if (m > 1)
            st.sql += QStringLiteral("UNION ALL ");
        st.sql += QStringLiteral("select substr(KONTO_NR,9,5), %1, DATA_DOWOD, ?, substr(KONTO_NR,15,3), %2, ?, %3 "
                                 "from radix_%4 where KONTO_NR like ? and substr(KONTO_NR,5,3)<>'000'\r\n")
                      .arg(value, digitOrZero(QStringLiteral("substr(KONTO_NR,18,1)")),
                           expression.ok ? QStringLiteral("ifnull(%1,'')").arg(expression.sql) : QStringLiteral("''"),
                           twoDigits(m));
        st.params.insert(st.params.end(), valueParams.begin(), valueParams.end());
        st.params.push_back(int(outlays));
        st.params.push_back(session);
        st.params.insert(st.params.end(), expression.params.begin(), expression.params.end());
        st.params.push_back(pattern);
    }
    return st;
}

QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'\\') || folder.endsWith(u'/') ? folder : folder + u'\\';
}

}  // namespace

void readRadix(Fill& f, const std::vector<accountRow>& rows)
{
    f.showPanel();
    for (const accountRow& row : rows) {
        f.proc.step(300, [&] {
            const QString folder = withSeparator(row.path);
            if (!db::dbase::hasTables(folder))
                return;
            Loaded tables(f.c);
            const RadixStatement st = constructQueryString(tables, folder, radixPattern(row), row.outlays, row.side,
                                                           row.extra, f.app.sessionId);
            f.c.execute(st.sql, st.params);
        });
    }
    f.closePanel();
    Fill::yield();
}

// ---- Qwant ----------------------------------------------------------------------------

namespace {

void requireSomewhere(const std::vector<FieldInfo>& a, const std::vector<FieldInfo>& b, const QStringList& columns,
                      const QString& tables)
{
    auto has = [](const std::vector<FieldInfo>& fs, const QString& name) {
        for (const FieldInfo& fi : fs)
            if (fi.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const QString& c : columns)
        if (!has(a, c) && !has(b, c))
            throw db::DbError(db::err::NoSuchField, 0, QStringLiteral("Tabele %1 nie mają pola %2.").arg(tables, c));
}

const QString QwantFirstCorrection = QStringLiteral(
    "update TempSpent set sp_par=Mid(sp_par,2,2) & sp_sufix, sp_sufix=0 "
    "where sp_sessionId=? and Mid(sp_par,1,1)=' '");
const QString QwantSecondCorrection = QStringLiteral(
    "update TempSpent set sp_detId=(select Min(unt_id) from units where unt_account=TempSpent.sp_detSymbol) "
    "where sp_sessionId=? and sp_detSymbol in (select unt_account from units)");

}  // namespace

void readQwant(Fill& f)
{
    const QString text = QStringLiteral("Przetwarzanie danych księgowych systemu Qwant");
    readConfigured(f, text, 400, 2, [&](const AccountConfig& row) {
        Columns c = bookingColumns(row.side);
        c.date = QStringLiteral("DATADK");
        f.proc.step(410, [&] {
            const QString base = tableNamed(row.path, 5);
            const QString folder = db::dbase::folderOf(row.path);
            Loaded tables(f.c);
            // Either table of the pair may hold the amount and the date.
            const auto lines = tables.add(folder, base + u'P', QStringLiteral("qwant_lines"),
                                          c.wanted({QStringLiteral("DOC_NR")}));
            const auto headers = tables.add(folder, base + u'N', QStringLiteral("qwant_headers"),
                                            c.wanted({QStringLiteral("NR")}));
            requireSomewhere(lines, headers, {c.account, c.amount(), c.date, QStringLiteral("PLA")},
                             base + QStringLiteral("P, ") + base + u'N');
            const QString k = c.account;
            const QString par = row.outlays ? QStringLiteral("substr(%1,12,3)").arg(k)
                                            : QStringLiteral("CASE WHEN substr(%1,12,1)=' ' THEN substr(%1,13,3) "
                                                             "ELSE substr(%1,12,3) END")
                                                  .arg(k);
            const QString sql =
                QStringLiteral("insert into TempSpent (sp_own, sp_date, sp_sub, sp_par, sp_sufix, sp_sessionId, "
                               "sp_sign, sp_outlay, sp_detSymbol) "
                               "select %1, DATADK, substr(%2,7,5), %3, substr(%2,15,1), ?, 1, ?, PLA "
                               "from qwant_lines inner join qwant_headers on DOC_NR=NR "
                               "where %2 like ? and %4 and %5 and %6")
                    .arg(c.amount(), k, par,
                         notBlank(QStringLiteral("substr(%1,7,5)").arg(k)),
                         notBlank(QStringLiteral("substr(%1,12,3)").arg(k)), notBlank(QStringLiteral("substr(%1,15,1)").arg(k)));
            f.c.execute(sql, {f.app.sessionId, int(row.outlays), row.account1 + row.account2 + u'%'});
        });
        // Keyed by the session: other copies' rows are theirs to correct.
        f.proc.step(420, [&] { f.c.execute(QwantFirstCorrection, {f.app.sessionId}); });
        f.proc.step(430, [&] { f.c.execute(QwantSecondCorrection, {f.app.sessionId}); });
    });
}

// ---- Sigid ----------------------------------------------------------------------------

void readSigid(Fill& f)
{
    const QString text = QStringLiteral("Przetwarzanie danych księgowych programu firmy Sigid");
    readConfigured(f, text, 500, 3, [&](const AccountConfig& row) {
        // The date is the document header's.
        const Columns c = bookingColumns(row.side);
        f.proc.step(510, [&] {
            const QString bookings = tableNamed(row.path, 4);
            const QString headersName = QStringLiteral("kata") + bookings.mid(3, 1);
            const QString folder = db::dbase::folderOf(row.path);
            Loaded tables(f.c);
            const auto b = tables.add(folder, bookings, QStringLiteral("sigid_bookings"),
                                      c.wanted({c.account, c.amount(), QStringLiteral("NAZWA")}));
            const auto k = tables.add(folder, QStringLiteral("KONTA"), QStringLiteral("sigid_accounts"),
                                      Wanted{.required = {QStringLiteral("NUMER"), QStringLiteral("ROZDZIAL"),
                                                          QStringLiteral("PARAGRAF")}});
            tables.add(folder, headersName, QStringLiteral("sigid_headers"),
                       Wanted{.required = {QStringLiteral("NAZWA"), QStringLiteral("dat_dok")},
                              .dates = {QStringLiteral("dat_dok")}});
            const QString par = textOf(k, QStringLiteral("PARAGRAF"));
            const QString sql =
                QStringLiteral("insert into TempSpent (sp_sub, sp_par, sp_sufix, sp_own, sp_outlay, sp_sign, "
                               "sp_sessionId, sp_date) "
                               "select %1, Left(%2,3), CASE WHEN Len(%2)=3 THEN 0 ELSE substr(%2,4,1) END, "
                               "%3 / 10000, ?, 1, ?, dat_dok "
                               "from (sigid_bookings inner join sigid_accounts on %4=%5) "
                               "inner join sigid_headers on sigid_bookings.NAZWA=sigid_headers.NAZWA "
                               "where %4 like ? and %6 and Nz(Left(%2,3),'')<>''")
                    .arg(textOf(k, QStringLiteral("ROZDZIAL")), par, c.amount(), textOf(b, c.account),
                         textOf(k, QStringLiteral("NUMER")), notBlank(textOf(k, QStringLiteral("ROZDZIAL"))));
            f.c.execute(sql, {int(row.outlays), f.app.sessionId, row.account1 + row.account2 + u'%'});
        });
    });
}

// ---- Info-System (dBASE) ------------------------------------------------------------------

void readInfoSystem(Fill& f)
{
    const QString text = QStringLiteral("Przetwarzanie danych księgowych programu firmy Info-System");
    readConfigured(f, text, 600, 4, [&](const AccountConfig& row) {
        f.proc.step(610, [&] {
            const QString folder = db::dbase::folderOf(row.path);
            Loaded tables(f.c);
            const bool outlays = f.side != 0;
            const Columns c{.account = QStringLiteral("KL_BUDZ"),
                            .amounts = {outlays ? QStringLiteral("WYDATKI") : QStringLiteral("WPLATY")},
                            .date = QStringLiteral("DAT_DOK")};
            const auto fields = tables.add(folder, outlays ? QStringLiteral("Wydatki") : QStringLiteral("DOCHODY"),
                                           QStringLiteral("infosystem"), c.wanted({c.account, c.date, c.amount()}));
            // A dział beginning with 0 is lost from the number: the 16 digits bring it back.
            const QString paid = c.amount();
            const QString kl = QStringLiteral("Right('0000000000000000' & Trim(%1),16)")
                                   .arg(textOf(fields, c.account));
            const QString sql =
                outlays ? QStringLiteral("insert into TempSpent (sp_date, sp_own, sp_sub, sp_par, sp_sufix, sp_sign, "
                                         "sp_sessionId, sp_outlay) "
                                         "select DAT_DOK, %2, substr(%1,4,5), substr(%1,9,3), substr(%1,12,1), 1, ?, -1 "
                                         "from infosystem where DAT_DOK is not null and WYDATKI is not null "
                                         "and substr(%1,1,3) like ?")
                              .arg(kl, paid)
                        : QStringLiteral("insert into TempSpent (sp_date, sp_own, sp_sub, sp_par, sp_sufix, sp_sign, "
                                         "sp_sessionId) "
                                         "select DAT_DOK, %2, substr(%1,4,5), substr(%1,9,3), 0, 1, ? "
                                         "from infosystem where substr(%1,1,3) like ?")
                              .arg(kl, paid);
            f.c.execute(sql, {f.app.sessionId, row.account2});
        });
    });
}

// ---- FK Zeto Olsztyn and FK2004 ----------------------------------------------------------

void readFkZeto(Fill& f, const std::vector<accountRow>& rows)
{
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych systemu FK Zeto Olsztyn"));
    for (const accountRow& row : rows) {
        const QString account = zetoAccount(row.account);
        const QString table = tableNamed(row.path, 4);
        const QString folder = db::dbase::folderOf(row.path);
        // Outlays take the debit turnovers, incomes the credit ones.
        const Columns c{.account = QStringLiteral("KONTO"), .amounts = ZetoTurnovers.months(!row.outlays, true)};
        f.proc.step(700, [&] {
            Loaded tables(f.c);
            tables.add(folder, table, QStringLiteral("zeto"),
                       c.wanted(QStringList{c.account, QStringLiteral("RODZAJ")} + c.amounts));
            everyMonth(f.c, [&](int m) {
                const QString sql =
                    QStringLiteral("insert into TempSpent (sp_own, sp_sub, sp_par, sp_sufix, sp_date, sp_sign, "
                                   "sp_sessionId, sp_outlay) "
                                   "select %1, substr(KONTO,12,5), substr(KONTO,18,3), %2, ?, 1, ?, ? from zeto "
                                   "where %1 is not null and %1<>0 and KONTO like ? and substr(KONTO,8,3) like ? "
                                   "and RODZAJ=?")
                        .arg(c.amounts[m - 1], digitOrZero(QStringLiteral("substr(KONTO,21,1)")));
                f.c.execute(sql, {JetDate::fromDate(QDate(f.app.currentBudgetYear, m, 1)), f.app.sessionId,
                                  int(row.outlays), account + u'%', row.dzialPattern,
                                  row.outlays ? QStringLiteral("W") : QStringLiteral("D")});
            });
        });
    }
    f.closePanel();
}

void readFk2004(Fill& f, const std::vector<accountRow>& rows)
{
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych systemu FK2004"));
    for (const accountRow& row : rows) {
        f.proc.step(800, [&] {
            const Columns c{.account = QStringLiteral("PM_KONTO"), .amounts = {QStringLiteral("PM_SALDO")}};
            Loaded tables(f.c);
            tables.add(db::dbase::folderOf(row.path), tableNamed(row.path, 4), QStringLiteral("fk2004"),
                       c.wanted({c.account, c.amount()}));
            const QString sql =
                QStringLiteral("insert into TempSpent (sp_own, sp_sub, sp_par, sp_sufix, sp_date, sp_sign, "
                               "sp_sessionId, sp_outlay) "
                               "select %2, substr(PM_KONTO,8,5), substr(PM_KONTO,13,3), %1, ?, 1, ?, ? from fk2004 "
                               "where PM_KONTO like ?")
                    .arg(digitOrZero(QStringLiteral("substr(PM_KONTO,16,1)")), c.amount());
            f.c.execute(sql, {JetDate::fromDate(Clock::today()), f.app.sessionId, int(row.outlays), row.account + u'%'});
        });
        Fill::yield();
    }
    f.closePanel();
}

// ---- FK BRYK ------------------------------------------------------------------------------

void readBryk(Fill& f)
{
    const QString text = QStringLiteral("Przetwarzanie danych księgowych systemu FK BRYK");
    readConfigured(f, text, 900, 9, [&](const AccountConfig& row) {
        // Side -1 takes the debit turnovers, any other the credit ones.
        const Columns c{.account = QStringLiteral("NR_KONTA"), .amounts = BrykTurnovers.months(row.side != -1, false)};
        const QString table = tableNamed(row.path, 4);
        const QString folder = db::dbase::folderOf(row.path);
        const QString pattern = row.account1 + u'-' + row.account2 + u'%';
        f.proc.step(910, [&] {
            Loaded tables(f.c);
            tables.add(folder, table, QStringLiteral("bryk"), c.wanted(QStringList{c.account} + c.amounts));
            everyMonth(f.c, [&](int m) {
                const QString sql =
                    QStringLiteral("insert into TempSpent (sp_own, sp_sub, sp_par, sp_sufix, sp_date, sp_outlay, "
                                   "sp_sign, sp_sessionId) "
                                   "select %1, substr(NR_KONTA,9,5), substr(NR_KONTA,15,3), %2, ?, ?, 1, ? from bryk "
                                   "where NR_KONTA like ? and %1<>0")
                        .arg(c.amounts[m - 1], digitOrZero(QStringLiteral("substr(NR_KONTA,18,1)")));
                f.c.execute(sql, {JetDate::fromDate(getLastDayOfMonth(m, f.app.currentBudgetYear)),
                                  int(row.outlays), f.app.sessionId, pattern});
            });
        });
    });
}

}  // namespace modAccountingBase
