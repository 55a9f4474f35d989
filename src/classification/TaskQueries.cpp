#include "classification/TaskQueries.h"

#include "classification/RowGone.h"
#include "library/FieldRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace TaskQueries {

namespace {

const QString SelectTasks =
    QStringLiteral("SELECT * FROM tasks WHERE tsk_outlay=? AND tsk_budget=? ORDER BY tsk_name");
const QString SelectTask = QStringLiteral("Select * from tasks where tsk_id=?");
const QString CountItems = QStringLiteral("SELECT Count(items.itm_lev1) AS cnt From items WHERE items.itm_lev1=?;");
const QString DeleteTask = QStringLiteral(
    "delete from tasks where tsk_id=? and not exists (select itm_lev1 from items where itm_lev1=?)");
const QString TaskStillThere = QStringLiteral("Select tsk_id from tasks where tsk_id=?");
const QString InsertTask = QStringLiteral(
    "Insert into tasks (tsk_name, tsk_symbol, tsk_desc, tsk_deadline, tsk_responsible, tsk_budget, tsk_outlay, "
    "tsk_account) values (?, ?, ?, ?, ?, ?, ?, ?)");
const QString UpdateTask = QStringLiteral(
    "Update tasks set tsk_name=?, tsk_symbol=?, tsk_desc=?, tsk_deadline=?, tsk_responsible=?, tsk_budget=?, "
    "tsk_outlay=?, tsk_account=? where tsk_id=?");

const QString TaskGone =
    QStringLiteral("To zadanie już nie istnieje, prawdopodobnie zostało usunięte przez innego użytkownika");

// The column holds the date as text, the form in which the dates of the files are written.
const QString StoredDate = QStringLiteral("yyyy-MM-dd");
const QString StoredDateTime = QStringLiteral("yyyy-MM-dd hh:mm:ss");

QString storedDeadline(JetDate d)
{
    const QDateTime dt = d.toDateTime();
    return dt.time().msecsSinceStartOfDay() == 0 ? dt.date().toString(StoredDate) : dt.toString(StoredDateTime);
}

std::optional<QDateTime> readStoredDeadline(const QString& stored)
{
    for (const QString& format : {StoredDate, StoredDateTime}) {
        const QDateTime dt = QDateTime::fromString(stored.trimmed(), format);
        if (dt.isValid())
            return dt;
    }
    return std::nullopt;
}

// Two-digit years as the regional settings read them: 00 to 29 this century, 30 to 99 the
// last one.
QDate withCentury(QDate d, const QString& format)
{
    if (d.isValid() && !format.contains(QStringLiteral("yyyy")) && d.year() < 1930)
        return d.addYears(100);
    return d;
}

std::optional<QDate> parseDatePart(const QString& text, const QLocale& locale)
{
    QStringList formats = {locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat),
                           QStringLiteral("yyyy-M-d"),   QStringLiteral("d.M.yyyy"), QStringLiteral("d-M-yyyy"),
                           QStringLiteral("d/M/yyyy"),   QStringLiteral("yyyy.M.d"), QStringLiteral("yyyy/M/d"),
                           QStringLiteral("d.M.yy"),     QStringLiteral("d-M-yy"),   QStringLiteral("d/M/yy")};
    for (const QString& format : formats) {
        const QDate d = withCentury(locale.toDate(text, format), format);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

TaskRow rowFrom(db::Recordset& rs)
{
    TaskRow r;
    r.id = fieldread::toId(rs.field(QStringLiteral("tsk_id")));
    r.fields.name = rs.field(QStringLiteral("tsk_name")).toString();
    r.fields.symbol = rs.field(QStringLiteral("tsk_symbol")).toString();
    r.fields.responsible = rs.field(QStringLiteral("tsk_responsible")).toString();
    r.fields.deadline = rs.field(QStringLiteral("tsk_deadline")).toString();
    r.fields.desc = rs.field(QStringLiteral("tsk_desc")).toString();
    r.fields.account = rs.field(QStringLiteral("tsk_account")).toString();
    return r;
}

}  // namespace

CheckResult checkTask(const TaskFields& f, const QLocale& locale)
{
    if (f.name.isEmpty())
        return {QStringLiteral("Proszę wprowadzić nazwę zadania!"), TaskField::Name};
    if (!f.deadline.isEmpty() && !parseDeadline(f.deadline, locale))
        return {QStringLiteral("W polu data wplanowa wprowadzono niewłaściwą wartość! Proszę ponowić próbę!"),
                TaskField::Deadline};
    return {};
}

std::optional<JetDate> parseDeadline(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression timeOfDay(QStringLiteral("^(.*\\S)\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    QString datePart = t;
    QTime time(0, 0);
    if (const QRegularExpressionMatch m = timeOfDay.match(t); m.hasMatch()) {
        datePart = m.captured(1);
        time = QTime(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).isEmpty() ? 0 : m.captured(4).toInt());
        if (!time.isValid())
            return std::nullopt;
    }
    const std::optional<QDate> d = parseDatePart(datePart, locale);
    if (!d)
        return std::nullopt;
    return JetDate::fromDateTime(QDateTime(*d, time));
}

QString deadlineText(const QString& stored, const QLocale& locale)
{
    const std::optional<QDateTime> dt = readStoredDeadline(stored);
    if (!dt)
        return stored;
    const QString date = locale.toString(dt->date(), QLocale::ShortFormat);
    return dt->time().msecsSinceStartOfDay() == 0 ? date : date + u' ' + locale.toString(dt->time(), QLocale::ShortFormat);
}

QString deadlineListText(const QString& stored)
{
    const std::optional<QDateTime> dt = readStoredDeadline(stored);
    if (!dt)
        return stored;
    const QString date = dt->date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt->time().msecsSinceStartOfDay() == 0 ? date : date + u' ' + dt->time().toString(QStringLiteral("HH:mm"));
}

std::vector<TaskRow> readTasks(db::Connection& c, std::int32_t budgetId, std::int16_t side)
{
    std::vector<TaskRow> rows;
    db::Recordset rs = c.openRecordset(SelectTasks, db::CursorType::ForwardOnly, {int(side), budgetId});
    for (; !rs.eof(); rs.moveNext())
        rows.push_back(rowFrom(rs));
    return rows;
}

std::optional<TaskRow> readTask(db::Connection& c, std::int32_t id)
{
    db::Recordset rs = c.openRecordset(SelectTask, db::CursorType::ForwardOnly, {id});
    if (rs.eof())
        return std::nullopt;
    return rowFrom(rs);
}

std::int64_t countTaskItems(db::Connection& c, std::int32_t id)
{
    return c.scalar(CountItems, {id}).toLong();
}

bool deleteTask(db::Connection& c, std::int32_t id)
{
    c.execute(DeleteTask, {id, id});
    return c.scalar(TaskStillThere, {id}).isNull();
}

std::int32_t saveTask(db::Connection& c, std::int32_t id, std::int32_t budgetId, std::int16_t side,
                      const TaskFields& f, const QLocale& locale)
{
    db::Value deadline;
    if (!f.deadline.isEmpty()) {
        const std::optional<JetDate> d = parseDeadline(f.deadline, locale);
        if (!d)
            throw db::DbError(db::err::TypeMismatch, 0,
                              QStringLiteral("Niezgodność typu danych w polu 'tsk_deadline': '%1'.").arg(f.deadline));
        deadline = storedDeadline(*d);
    }
    const db::Params values = {f.name,     db::textOrNull(f.symbol), db::textOrNull(f.desc), deadline, db::textOrNull(f.responsible),
                               budgetId,   int(side),            f.account};
    if (id == 0) {
        c.execute(InsertTask, values);
        return std::int32_t(c.lastInsertId());
    }
    db::Params params = values;
    params.push_back(id);
    if (c.execute(UpdateTask, params) == 0)
        throw classification::rowGone(TaskGone);
    return id;
}

}  // namespace TaskQueries
