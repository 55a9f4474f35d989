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

// ---- Radix ----------------------------------------------------------------------------

const QStringList RadixColumns = {QStringLiteral("KONTO_NR"), QStringLiteral("KWOTA_WN"), QStringLiteral("KWOTA_MA"),
                                  QStringLiteral("ZNAK"), QStringLiteral("DATA_DOWOD")};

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
    for (int m = 1; m <= 12; ++m) {
        tables.add(folder, QStringLiteral("uf_ko") + twoDigits(m), QStringLiteral("radix_") + twoDigits(m),
                   Wanted{.required = needed,
                          .amounts = {QStringLiteral("KWOTA_WN"), QStringLiteral("KWOTA_MA")},
                          .dates = {QStringLiteral("DATA_DOWOD")},
                          .onlyRequired = true});
    }

    const QString sign = QStringLiteral("(CASE WHEN ZNAK='-' THEN -1 ELSE 1 END)");
    QString value;
    db::Params valueParams;
    const QString debit = QStringLiteral("ifnull(KWOTA_WN,0)");
    const QString credit = QStringLiteral("ifnull(KWOTA_MA,0)");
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
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych systemu Qwant"));
    const std::optional<std::vector<AccountConfig>> rows = configuredRows(f, 400, 2);
    if (!rows)
        return;
    for (const AccountConfig& row : *rows) {
        if (!sourceThere(f, row))
            continue;
        const bool credit = row.side == 1;
        const QString account = credit ? QStringLiteral("KONTO_MA") : QStringLiteral("KONTO_WN");
        const QString amount = credit ? QStringLiteral("KW_MA") : QStringLiteral("KW_WN");
        f.proc.step(410, [&] {
            const QString name = db::dbase::fileNameOf(row.path);
            const QString base = name.left(name.size() - 5);
            const QString folder = db::dbase::folderOf(row.path);
            Loaded tables(f.c);
            // Either table of the pair may hold the amount and the date.
            Wanted w{.amounts = {amount}, .dates = {QStringLiteral("DATADK")}};
            w.required = {QStringLiteral("DOC_NR")};
            const auto lines = tables.add(folder, base + u'P', QStringLiteral("qwant_lines"), w);
            w.required = {QStringLiteral("NR")};
            const auto headers = tables.add(folder, base + u'N', QStringLiteral("qwant_headers"), w);
            requireSomewhere(lines, headers, {account, amount, QStringLiteral("DATADK"), QStringLiteral("PLA")},
                             base + QStringLiteral("P, ") + base + u'N');
            const QString k = account;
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
                    .arg(amount, k, par,
                         notBlank(QStringLiteral("substr(%1,7,5)").arg(k)),
                         notBlank(QStringLiteral("substr(%1,12,3)").arg(k)), notBlank(QStringLiteral("substr(%1,15,1)").arg(k)));
            f.c.execute(sql, {f.app.sessionId, int(row.outlays), row.account1 + row.account2 + u'%'});
        });
        // Keyed by the session: other copies' rows are theirs to correct.
        f.proc.step(420, [&] { f.c.execute(QwantFirstCorrection, {f.app.sessionId}); });
        f.proc.step(430, [&] { f.c.execute(QwantSecondCorrection, {f.app.sessionId}); });
    }
    f.closePanel();
}

// ---- Sigid ----------------------------------------------------------------------------

void readSigid(Fill& f)
{
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych programu firmy Sigid"));
    const std::optional<std::vector<AccountConfig>> rows = configuredRows(f, 500, 3);
    if (!rows)
        return;
    for (const AccountConfig& row : *rows) {
        if (!sourceThere(f, row))
            continue;
        const bool credit = row.side == 1;
        const QString account = credit ? QStringLiteral("KONTO_MA") : QStringLiteral("KONTO_WN");
        const QString amount = credit ? QStringLiteral("KW_MA") : QStringLiteral("KW_WN");
        f.proc.step(510, [&] {
            const QString name = db::dbase::fileNameOf(row.path);
            const QString bookings = name.left(name.size() - 4);
            const QString headersName = QStringLiteral("kata") + bookings.mid(3, 1);
            const QString folder = db::dbase::folderOf(row.path);
            Loaded tables(f.c);
            const auto b = tables.add(folder, bookings, QStringLiteral("sigid_bookings"),
                                      Wanted{.required = {account, amount, QStringLiteral("NAZWA")}, .amounts = {amount}});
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
                               "%3 \\ 10000, ?, 1, ?, dat_dok "
                               "from (sigid_bookings inner join sigid_accounts on %4=%5) "
                               "inner join sigid_headers on sigid_bookings.NAZWA=sigid_headers.NAZWA "
                               "where %4 like ? and %6 and Nz(Left(%2,3),'')<>''")
                    .arg(textOf(k, QStringLiteral("ROZDZIAL")), par, amount, textOf(b, account),
                         textOf(k, QStringLiteral("NUMER")), notBlank(textOf(k, QStringLiteral("ROZDZIAL"))));
            f.c.execute(sql, {int(row.outlays), f.app.sessionId, row.account1 + row.account2 + u'%'});
        });
    }
    f.closePanel();
}

// ---- Info-System (dBASE) ------------------------------------------------------------------

void readInfoSystem(Fill& f)
{
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych programu firmy Info-System"));
    const std::optional<std::vector<AccountConfig>> rows = configuredRows(f, 600, 4);
    if (!rows)
        return;
    for (const AccountConfig& row : *rows) {
        if (!sourceThere(f, row))
            continue;
        f.proc.step(610, [&] {
            const QString folder = db::dbase::folderOf(row.path);
            Loaded tables(f.c);
            const bool outlays = f.side != 0;
            const QString amount = outlays ? QStringLiteral("WYDATKI") : QStringLiteral("WPLATY");
            const auto fields =
                tables.add(folder, outlays ? QStringLiteral("Wydatki") : QStringLiteral("DOCHODY"),
                           QStringLiteral("infosystem"),
                           Wanted{.required = {QStringLiteral("KL_BUDZ"), QStringLiteral("DAT_DOK"), amount},
                                  .amounts = {amount},
                                  .dates = {QStringLiteral("DAT_DOK")}});
            // A dział beginning with 0 is lost from the number: the 16 digits bring it back.
            const QString paid = amount;
            const QString kl = QStringLiteral("Right('0000000000000000' & Trim(%1),16)")
                                   .arg(textOf(fields, QStringLiteral("KL_BUDZ")));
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
    }
    f.closePanel();
}

// ---- FK Zeto Olsztyn and FK2004 ----------------------------------------------------------

void readFkZeto(Fill& f, const std::vector<accountRow>& rows)
{
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych systemu FK Zeto Olsztyn"));
    for (const accountRow& row : rows) {
        const QString account = zetoAccount(row.account);
        const QString name = db::dbase::fileNameOf(row.path);
        const QString table = name.left(name.size() - 4);
        const QString folder = db::dbase::folderOf(row.path);
        QStringList turnovers;
        for (int m = 1; m <= 12; ++m)
            turnovers << (row.outlays ? QStringLiteral("WN") : QStringLiteral("MA")) + twoDigits(m);
        f.proc.step(700, [&] {
            Loaded tables(f.c);
            tables.add(folder, table, QStringLiteral("zeto"),
                       Wanted{.required = QStringList{QStringLiteral("KONTO"), QStringLiteral("RODZAJ")} + turnovers,
                              .amounts = turnovers});
            // The twelve months of a row go in together: a row is read whole or not at all.
            wholeOrNothing(f.c, [&] {
                for (int m = 1; m <= 12; ++m) {
                    const QString sql =
                        QStringLiteral("insert into TempSpent (sp_own, sp_sub, sp_par, sp_sufix, sp_date, sp_sign, "
                                       "sp_sessionId, sp_outlay) "
                                       "select %1, substr(KONTO,12,5), substr(KONTO,18,3), %2, ?, 1, ?, ? from zeto "
                                       "where %1 is not null and %1<>0 and KONTO like ? and substr(KONTO,8,3) like ? "
                                       "and RODZAJ=?")
                            .arg(turnovers[m - 1], digitOrZero(QStringLiteral("substr(KONTO,21,1)")));
                    f.c.execute(sql, {JetDate::fromDate(QDate(f.app.currentBudgetYear, m, 1)), f.app.sessionId,
                                      int(row.outlays), account + u'%', row.dzialPattern,
                                      row.outlays ? QStringLiteral("W") : QStringLiteral("D")});
                }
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
            const QString name = db::dbase::fileNameOf(row.path);
            Loaded tables(f.c);
            tables.add(db::dbase::folderOf(row.path), name.left(name.size() - 4), QStringLiteral("fk2004"),
                       Wanted{.required = {QStringLiteral("PM_KONTO"), QStringLiteral("PM_SALDO")},
                              .amounts = {QStringLiteral("PM_SALDO")}});
            const QString sql =
                QStringLiteral("insert into TempSpent (sp_own, sp_sub, sp_par, sp_sufix, sp_date, sp_sign, "
                               "sp_sessionId, sp_outlay) "
                               "select %2, substr(PM_KONTO,8,5), substr(PM_KONTO,13,3), %1, ?, 1, ?, ? from fk2004 "
                               "where PM_KONTO like ?")
                    .arg(digitOrZero(QStringLiteral("substr(PM_KONTO,16,1)")), QStringLiteral("PM_SALDO"));
            f.c.execute(sql, {JetDate::fromDate(Clock::today()), f.app.sessionId, int(row.outlays), row.account + u'%'});
        });
        Fill::yield();
    }
    f.closePanel();
}

// ---- FK BRYK ------------------------------------------------------------------------------

void readBryk(Fill& f)
{
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych systemu FK BRYK"));
    const std::optional<std::vector<AccountConfig>> rows = configuredRows(f, 900, 9);
    if (!rows)
        return;
    for (const AccountConfig& row : *rows) {
        if (!sourceThere(f, row))
            continue;
        const QString stem = row.side == -1 ? QStringLiteral("MC_WN") : QStringLiteral("MC_MA");
        const QString name = db::dbase::fileNameOf(row.path);
        const QString table = name.left(name.size() - 4);
        const QString folder = db::dbase::folderOf(row.path);
        const QString pattern = row.account1 + u'-' + row.account2 + u'%';
        QStringList months;
        for (int m = 1; m <= 12; ++m)
            months << stem + QString::number(m);
        f.proc.step(910, [&] {
            Loaded tables(f.c);
            tables.add(folder, table, QStringLiteral("bryk"), Wanted{.required = QStringList{QStringLiteral("NR_KONTA")} + months, .amounts = months});
            // The twelve months of a row go in together.
            wholeOrNothing(f.c, [&] {
                for (int m = 1; m <= 12; ++m) {
                    const QString sql =
                        QStringLiteral("insert into TempSpent (sp_own, sp_sub, sp_par, sp_sufix, sp_date, sp_outlay, "
                                       "sp_sign, sp_sessionId) "
                                       "select %1, substr(NR_KONTA,9,5), substr(NR_KONTA,15,3), %2, ?, ?, 1, ? from bryk "
                                       "where NR_KONTA like ? and %1<>0")
                            .arg(months[m - 1], digitOrZero(QStringLiteral("substr(NR_KONTA,18,1)")));
                    f.c.execute(sql, {JetDate::fromDate(getLastDayOfMonth(m, f.app.currentBudgetYear)),
                                      int(row.outlays), f.app.sessionId, pattern});
                }
            });
        });
    }
    f.closePanel();
}

}  // namespace modAccountingBase
