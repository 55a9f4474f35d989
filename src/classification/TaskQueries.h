#pragma once

#include "platform/db/JetDate.h"

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The tasks of a budget (table tasks): one side each, split amounts in items refer to them
// through itm_lev1.
namespace TaskQueries {

// The boxes of the edit dialog, as typed.
struct TaskFields {
    QString name;
    QString symbol;
    QString responsible;
    QString deadline;
    QString desc;
    QString account;
};

struct TaskRow {
    std::int32_t id = 0;
    TaskFields fields;  // Null read as ""; the deadline as its stored text
};

enum class TaskField { None, Name, Deadline };

struct CheckResult {
    QString message;  // empty when the input passes
    TaskField focus = TaskField::None;
    bool ok() const { return message.isEmpty(); }
};

// The checks of OK in their order: the name (blanks are a name), then the deadline.
CheckResult checkTask(const TaskFields& f, const QLocale& locale = QLocale());

// A deadline typed under the regional settings, with or without a time of day; nullopt
// when the text is no date. Empty text is no date either: callers test for it first.
std::optional<JetDate> parseDeadline(const QString& text, const QLocale& locale = QLocale());

// A stored deadline as the list and the dialog show it: the regional short date (and the
// time when there is one); a text that is no stored date is shown as it stands.
QString deadlineText(const QString& stored, const QLocale& locale = QLocale());
// The same in the dictionary's list, as the program's lists show dates: 2026-09-30 (14:30).
QString deadlineListText(const QString& stored);

// The tasks of a budget and side, by name.
std::vector<TaskRow> readTasks(db::Connection& c, std::int32_t budgetId, std::int16_t side);
std::optional<TaskRow> readTask(db::Connection& c, std::int32_t id);

// The split amounts that name the task, in any resolution.
std::int64_t countTaskItems(db::Connection& c, std::int32_t id);

// Deletes the task unless a split amount names it (checked in the same statement, so a
// split stored meanwhile by another copy still keeps it); true when no row of it is left.
bool deleteTask(db::Connection& c, std::int32_t id);

// Stores the task (id 0: a new one) in the budget and side given and returns its tsk_id.
// Optional boxes left empty store Null, the account its text as typed; tsk_memo and
// tsk_prevId stay as they were. Throws when an edited row is gone.
std::int32_t saveTask(db::Connection& c, std::int32_t id, std::int32_t budgetId, std::int16_t side,
                      const TaskFields& f, const QLocale& locale = QLocale());

}  // namespace TaskQueries
