// The reader of the Info-System book of entries kept in an InterBase database.

#include "accounting/InterBaseLink.h"
#include "accounting/SqlFragment.h"
#include "accounting/modAccountingBase.h"

#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/interbase/IbConnection.h"

namespace modAccountingBase {

namespace {

const QString ConnectFailed = QStringLiteral("Nie można połączyć się z bazą InterBase. Sprawdź połączenie");
const QString QueryFailed =
    QStringLiteral("Wystąpił błąd podczas otwierania zbioru księgowego. Sprawdź ustawienie połączenia");

// dzial is a number: 10 reads "10", so it is matched as the three digits of the dział.
const QString BookQuery = QStringLiteral(
    "select konto, data_ksieg, kwota, dzial, rozdzial, paragraf from b_ksiega "
    "where paragraf <> 0 and paragraf is not null and konto = ? "
    "and lpad(cast(dzial as varchar(10)), 3, '0') like cast(? as varchar(255))%1 and rok = ?");

// The server types a text parameter by what it meets and refuses a longer value: a text
// literal of the condition travels as a text of its own length.
QString castTexts(const QString& sql, const db::Params& params)
{
    QString out;
    size_t n = 0;
    for (QChar ch : sql) {
        if (ch == u'?' && n < params.size()) {
            out += params[n].type() == db::Value::Type::Text ? QStringLiteral("cast(? as varchar(255))") : QStringLiteral("?");
            ++n;
        } else {
            out += ch;
        }
    }
    return out;
}

const QString InsertBooking = QStringLiteral(
    "insert into TempSpent (sp_date, sp_own, sp_sub, sp_par, sp_sufix, sp_sign, sp_sessionId, sp_outlay) "
    "values (?, ?, ?, ?, ?, 1, ?, ?)");

struct Query {
    bool ok = false;
    QString sql;
    db::Params params;
};

Query buildQuery(ib::Connection& ib, const AccountConfig& row, int year)
{
    Query q;
    bool numeric = false;
    const qlonglong account = row.account1.trimmed().toLongLong(&numeric);
    if (!numeric)
        return q;
    QString extra;
    db::Params extraParams;
    if (!row.extra.trimmed().isEmpty()) {
        const SqlFragment::Checked c = SqlFragment::check(row.extra, InterBaseLink::bookColumns(ib), SqlFragment::Dialect::Firebird);
        if (!c.ok)
            return q;
        // In parentheses: "a OR b" must not escape the account and year limits.
        extra = QStringLiteral(" AND (") + castTexts(c.sql, c.params) + u')';
        extraParams = c.params;
    }
    q.sql = BookQuery.arg(extra);
    q.params.push_back(std::int64_t(account));
    q.params.push_back(row.account2 + u'%');
    q.params.insert(q.params.end(), extraParams.begin(), extraParams.end());
    q.params.push_back(year);
    if (row.side == 1) {
        // The credit account and sub-account are tested in place of the debit ones, in the
        // extra condition as well; the condition's texts go lower case with the rest.
        q.sql = q.sql.toLower();
        q.sql.replace(QStringLiteral(" konto"), QStringLiteral(" pkonto"));
        q.sql.replace(QStringLiteral("subkonto"), QStringLiteral("psubkonto"));
        for (db::Value& p : q.params)
            if (p.type() == db::Value::Type::Text)
                p = p.toString().toLower();
    }
    q.ok = true;
    return q;
}

db::Params bookingRow(const ib::Row& r, const Fill& f)
{
    const db::Value& rozdzial = r[4];
    const db::Value& paragraf = r[5];
    db::Params p(7);
    p[0] = r[1].isNull() ? db::Value() : db::Value(r[1].toDate());
    p[1] = r[2].isNull() ? db::Value(Currency()) : db::Value(r[2].toCurrency());
    p[2] = rozdzial.isNull() ? db::Value() : db::Value(QStringLiteral("%1").arg(rozdzial.toLong(), 5, 10, QLatin1Char('0')));
    const bool fourDigits = f.side != 0 || f.app.newClassification;
    const QString par = QStringLiteral("%1").arg(paragraf.toLong(), fourDigits ? 4 : 3, 10, QLatin1Char('0'));
    p[3] = par.left(3);
    // The suffix is the fourth digit of the paragraf as a plain number; without one the
    // column keeps its default.
    const QString plain = QString::number(paragraf.toLong());
    p[4] = plain.size() >= 4 && plain[3].isDigit() ? plain[3].digitValue() : 0;
    p[5] = f.app.sessionId;
    p[6] = int(f.side);
    return p;
}

}  // namespace

void readInterBase(Fill& f)
{
    std::vector<AccountConfig> rows;
    bool stop = true;
    f.proc.step(1100, [&] {
        rows = f.configuration(5, true);
        stop = !f.checkConfiguration(!rows.empty());
    });
    if (stop)
        return;
    f.showPanel(QStringLiteral("Przetwarzanie danych księgowych programu firmy Info-system"));

    ib::Connection ib;
    QString lastPath;
    for (const AccountConfig& row : rows) {
        // Each row is read from the database its own text names.
        if (row.path != lastPath || !ib.isOpen()) {
            lastPath = row.path;
            const InterBaseLink::Parts parts = InterBaseLink::parse(row.path);
            try {
                ib.open(InterBaseLink::databaseName(parts), parts.user,
                        InterBaseLink::unprotectPassword(f.app, parts.password));
            } catch (...) {
                // The reason may hold the connection's details; the message names none.
                f.stopOn(ConnectFailed);
                return;
            }
        }
        std::vector<ib::Row> found;
        bool opened = false;
        try {
            const Query q = buildQuery(ib, row, f.app.currentBudgetYear);
            if (q.ok) {
                found = ib.select(q.sql, q.params);
                opened = true;
            }
        } catch (const ib::Error&) {
        }
        if (!opened) {
            f.stopOn(QueryFailed);
            return;
        }
        // Rows that cannot be stored are an error to see: passed over in silence, the book
        // would be read short.
        f.proc.step(1110, [&] {
            wholeOrNothing(f.c, [&] {
                for (const ib::Row& r : found)
                    f.c.execute(InsertBooking, bookingRow(r, f));
            });
        });
    }
    f.closePanel();
}

}  // namespace modAccountingBase
