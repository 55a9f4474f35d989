#include "platform/interbase/IbConnection.h"

#include <QByteArray>
#include <QDate>
#include <cstring>
#include <ctime>
#include <ibase.h>
#include <memory>

namespace ib {

namespace {

QString describe(const ISC_STATUS* status)
{
    QString text;
    const ISC_STATUS* p = status;
    char buf[512];
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!text.isEmpty())
            text += u' ';
        text += QString::fromUtf8(buf);
    }
    return text.isEmpty() ? QStringLiteral("Błąd bazy InterBase.") : text;
}

void check(const ISC_STATUS* status)
{
    if (status[0] == 1 && status[1])
        throw Error(describe(status));
}

void addDpb(QByteArray& dpb, char item, const QByteArray& value)
{
    dpb += item;
    dpb += char(std::min<qsizetype>(value.size(), 255));
    dpb += value.left(255);
}

struct Sqlda {
    explicit Sqlda(int n)
    {
        n = std::max(n, 1);
        raw = std::make_unique<char[]>(XSQLDA_LENGTH(n));
        std::memset(raw.get(), 0, XSQLDA_LENGTH(n));
        get()->version = SQLDA_VERSION1;
        get()->sqln = short(n);
    }
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(raw.get()); }
    std::unique_ptr<char[]> raw;
};

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A scaled whole number as ten-thousandths, rounded half away from zero past four decimals.
db::Value scaled(std::int64_t v, int scale)
{
    if (scale == 0)
        return db::Value(v);
    if (scale > 0)
        return db::Value(Currency::fromUnits(v * pow10(scale) * Currency::Scale));
    const int decimals = -scale;
    if (decimals <= 4)
        return db::Value(Currency::fromUnits(v * pow10(4 - decimals)));
    const std::int64_t div = pow10(decimals - 4);
    std::int64_t q = v / div;
    const std::int64_t r = v % div;
    if (2 * (r < 0 ? -r : r) >= div)
        q += v < 0 ? -1 : 1;
    return db::Value(Currency::fromUnits(q));
}

db::Value readVar(const XSQLVAR& var)
{
    if ((var.sqltype & 1) && var.sqlind && *var.sqlind < 0)
        return {};
    const char* p = var.sqldata;
    switch (var.sqltype & ~1) {
    case SQL_TEXT: {
        int n = var.sqllen;
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return db::Value(QString::fromUtf8(p, n));
    }
    case SQL_VARYING: {
        short n = 0;
        std::memcpy(&n, p, sizeof n);
        return db::Value(QString::fromUtf8(p + sizeof(short), n));
    }
    case SQL_SHORT: {
        short v = 0;
        std::memcpy(&v, p, sizeof v);
        return scaled(v, var.sqlscale);
    }
    case SQL_LONG: {
        ISC_LONG v = 0;
        std::memcpy(&v, p, sizeof v);
        return scaled(v, var.sqlscale);
    }
    case SQL_INT64: {
        ISC_INT64 v = 0;
        std::memcpy(&v, p, sizeof v);
        return scaled(v, var.sqlscale);
    }
    case SQL_FLOAT: {
        float v = 0;
        std::memcpy(&v, p, sizeof v);
        return db::Value(double(v));
    }
    case SQL_DOUBLE: {
        double v = 0;
        std::memcpy(&v, p, sizeof v);
        return db::Value(v);
    }
    case SQL_TYPE_DATE: {
        tm t{};
        isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(p), &t);
        return db::Value(JetDate::fromDate(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday)));
    }
    case SQL_TIMESTAMP: {
        tm t{};
        isc_decode_timestamp(reinterpret_cast<const ISC_TIMESTAMP*>(p), &t);
        return db::Value(JetDate::fromDateTime(
            QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec))));
    }
    case SQL_BOOLEAN:
        return db::Value(bool(*p));
    default:
        return {};
    }
}

}  // namespace

struct Connection::Impl {
    isc_db_handle db = 0;
};

Connection::Connection() : d(new Impl) {}

Connection::~Connection()
{
    close();
    delete d;
}

bool Connection::isOpen() const { return d->db != 0; }

void Connection::open(const QString& database, const QString& user, const QString& password)
{
    close();
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    addDpb(dpb, isc_dpb_user_name, user.toUtf8());
    addDpb(dpb, isc_dpb_password, password.toUtf8());
    addDpb(dpb, isc_dpb_lc_ctype, "UTF8");
    const QByteArray name = database.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_attach_database(status, short(name.size()), name.constData(), &d->db, short(dpb.size()), dpb.constData());
    dpb.fill('\0');
    if (status[0] == 1 && status[1]) {
        d->db = 0;
        throw Error(describe(status));
    }
}

void Connection::close()
{
    if (!d->db)
        return;
    ISC_STATUS_ARRAY status{};
    isc_detach_database(status, &d->db);
    d->db = 0;
}

std::vector<Row> Connection::select(const QString& sql, const db::Params& params)
{
    if (!d->db)
        throw Error(QStringLiteral("Brak połączenia z bazą InterBase."));
    ISC_STATUS_ARRAY status{};
    isc_tr_handle tr = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    isc_start_transaction(status, &tr, 1, &d->db, short(sizeof tpb), tpb);
    check(status);
    isc_stmt_handle stmt = 0;
    auto cleanup = [&] {
        ISC_STATUS_ARRAY s{};
        if (stmt)
            isc_dsql_free_statement(s, &stmt, DSQL_drop);
        if (tr)
            isc_rollback_transaction(s, &tr);
    };
    try {
        isc_dsql_allocate_statement(status, &d->db, &stmt);
        check(status);
        Sqlda out(16);
        const QByteArray text = sql.toUtf8();
        isc_dsql_prepare(status, &tr, &stmt, 0, text.constData(), SQL_DIALECT_V6, out.get());
        check(status);
        if (out.get()->sqld > out.get()->sqln) {
            out = Sqlda(out.get()->sqld);
            isc_dsql_describe(status, &stmt, SQL_DIALECT_V6, out.get());
            check(status);
        }

        // Parameters, each handed over in a type of our choosing; the server converts.
        Sqlda in(std::max<int>(1, int(params.size())));
        isc_dsql_describe_bind(status, &stmt, SQL_DIALECT_V6, in.get());
        check(status);
        if (in.get()->sqld != short(params.size()))
            throw Error(QStringLiteral("Liczba parametrów zapytania nie zgadza się."));
        std::vector<QByteArray> texts(params.size());
        std::vector<ISC_INT64> whole(params.size());
        std::vector<double> reals(params.size());
        std::vector<short> nulls(params.size(), 0);
        for (size_t i = 0; i < params.size(); ++i) {
            XSQLVAR& v = in.get()->sqlvar[i];
            const db::Value& p = params[i];
            v.sqlind = &nulls[i];
            switch (p.type()) {
            case db::Value::Type::Null:
                v.sqltype = SQL_TEXT | 1;
                v.sqllen = 0;
                nulls[i] = -1;
                v.sqldata = reinterpret_cast<char*>(&whole[i]);
                break;
            case db::Value::Type::Long:
            case db::Value::Type::Bool:
                whole[i] = p.toLong();
                v.sqltype = SQL_INT64 | 1;
                v.sqlscale = 0;
                v.sqllen = sizeof(ISC_INT64);
                v.sqldata = reinterpret_cast<char*>(&whole[i]);
                break;
            case db::Value::Type::Currency:
                whole[i] = p.toCurrency().units();
                v.sqltype = SQL_INT64 | 1;
                v.sqlscale = -4;
                v.sqllen = sizeof(ISC_INT64);
                v.sqldata = reinterpret_cast<char*>(&whole[i]);
                break;
            case db::Value::Type::Double:
                reals[i] = p.toDouble();
                v.sqltype = SQL_DOUBLE | 1;
                v.sqlscale = 0;
                v.sqllen = sizeof(double);
                v.sqldata = reinterpret_cast<char*>(&reals[i]);
                break;
            default:
                texts[i] = p.toString().toUtf8();
                v.sqltype = SQL_TEXT | 1;
                v.sqlsubtype = 0;
                v.sqllen = short(texts[i].size());
                v.sqldata = texts[i].data();
                break;
            }
        }

        XSQLDA* o = out.get();
        std::vector<std::unique_ptr<char[]>> buffers;
        std::vector<short> indicators(std::max<int>(1, o->sqld));
        for (int i = 0; i < o->sqld; ++i) {
            XSQLVAR& v = o->sqlvar[i];
            const int size = (v.sqltype & ~1) == SQL_VARYING ? v.sqllen + int(sizeof(short)) : v.sqllen;
            buffers.push_back(std::make_unique<char[]>(std::max(size, 8)));
            v.sqldata = buffers.back().get();
            v.sqlind = &indicators[i];
        }

        isc_dsql_execute(status, &tr, &stmt, SQL_DIALECT_V6, params.empty() ? nullptr : in.get());
        check(status);
        std::vector<Row> rows;
        for (;;) {
            const ISC_STATUS rc = isc_dsql_fetch(status, &stmt, SQL_DIALECT_V6, o);
            if (rc == 100)
                break;
            check(status);
            Row row;
            for (int i = 0; i < o->sqld; ++i)
                row.push_back(readVar(o->sqlvar[i]));
            rows.push_back(std::move(row));
        }
        cleanup();
        return rows;
    } catch (...) {
        cleanup();
        throw;
    }
}

}  // namespace ib
