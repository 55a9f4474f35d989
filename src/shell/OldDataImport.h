#pragma once

#include "platform/db/Currency.h"
#include "platform/db/Value.h"

#include <QString>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

struct AppState;

namespace mdb {
class TableSource;
}

// Copies the budgets, resolutions and entries of a version 1.x database into data.dat, and
// on request turns the old tasks into tasks and units. The old file is only read: the
// marks that tell units from tasks are kept here.
//
// Each old budget is matched against the classification of its own year. Everything is
// written in one transaction of dataConnection, so a failure leaves nothing of the run.
class OldDataImport {
public:
    static inline const QString BillNumber = QStringLiteral("Proszę uzupełnić numer uchwały");
    static inline const QString DoneText = QStringLiteral("Dane zostały przeniesione");

    // The old data cannot be imported; the text is for the user.
    class Refused : public std::runtime_error {
    public:
        explicit Refused(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
        const QString& message() const { return message_; }

    private:
        QString message_;
    };

    // A row of tblZadaniaTemplate; unit = true imports it as a unit, false as a task.
    struct OldTask {
        std::int64_t id = 0;
        QString name;
        bool unit = false;
    };

    // An old entry with dated amounts that was not imported because the classification of
    // its budget's year has no rozdział or paragraph of its symbol.
    struct Unmatched {
        QString budgetName;
        int budgetYear = 0;
        std::int64_t oldEntryId = 0;
        QString subSymbol;   // empty when the old entry names no existing old rozdział
        QString parSymbol;   // likewise for the paragraph
        bool outlay = false;
        int amounts = 0;
        Currency del;
        Currency own;
    };

    struct Result {
        std::vector<std::int32_t> budgetIds;  // in the order of the old budgets
        int bills = 0;
        int entries = 0;
        int tasks = 0;
        int units = 0;
        std::vector<Unmatched> unmatched;
        int undatedAmounts = 0;  // no date, so no resolution to carry them
        int orphanAmounts = 0;   // of no entry of an old budget
    };

    // Reads the old tables; Refused when one of them or one of their columns is missing.
    OldDataImport(AppState& app, const mdb::TableSource& old);

    // tblZadaniaTemplate in the order read, every row marked as a task to begin with.
    std::vector<OldTask>& oldTasks() { return tasks_; }
    void setAllMarks(bool unit);

    // Whether run() also creates the tasks and units of the old tasks.
    bool createTasksAndUnits = false;

    // Refused (before anything is written) when an old budget has no valid year; a failing
    // statement rolls the whole run back and is rethrown.
    Result run(std::int32_t sessionNumber);

    // A whole number from 0 to 2457244, the generator seeded from the clock.
    static std::int32_t drawSessionNumber();

    // The closing message: DoneText, then what was left out, if anything.
    static QString reportText(const Result& result);

    static QString notOldDatabaseText(const QString& detail);

private:
    struct OldBudget {
        db::Value id;
        db::Value name;
        db::Value memo;
        db::Value year;
    };
    struct OldEntry {
        std::int64_t budget = 0;
        std::int64_t paragraph = 0;
        std::int64_t subFunction = 0;
        std::int16_t sufix = 0;
    };
    struct OldParagraph {
        QString symbol;
        bool outlay = false;
    };
    struct OldAmount {
        std::int64_t entry = 0;
        db::Value date;
        Currency del;
        Currency own;
    };
    struct OldTaskLink {
        std::int64_t task = 0;
        std::int64_t entry = 0;
    };

    AppState& app_;
    std::vector<OldBudget> budgets_;
    std::map<std::int64_t, OldEntry> entries_;          // by tblEntries1.Id
    std::map<std::int64_t, OldParagraph> paragraphs_;   // by Id paragrafu
    std::map<std::int64_t, QString> subFunctions_;      // by tblRozdziały.Id
    std::vector<OldAmount> amounts_;
    std::vector<OldTask> tasks_;
    std::vector<OldTaskLink> taskLinks_;
};
