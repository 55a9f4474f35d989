#pragma once

// The data file every benchmark measures on: a copy of the delivered data.dat in a folder of
// its own, opened, with the error log kept beside it, and the classification, budgets and
// resolutions a benchmark fills it with. A fixture holding one of these is built in a
// function-local static (or on the stack), never in a map: a map of them crashed with a
// double free at exit.

#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/JetDate.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

namespace benchdata {

// The path of a delivered file of the name in the build folder.
QString delivered(const char* name);

// Puts a writable copy of from at to, over what stands there; throws when it cannot.
void copyFresh(const QString& from, const QString& to);

// Copies the delivered file of the name into dir and makes it writable; throws when the build
// folder has none.
QString copyDelivered(const QTemporaryDir& dir, const char* name = "data.dat");

// The delivered data and classification files in dir as a fresh installation has them, with
// dir the program's and the clerk's folder: data.dat opened and brought to the current
// schema. The error log goes to dir, and an error that would ask the clerk throws instead.
void openInstalled(AppState& app, const QTemporaryDir& dir);

// The copy of data.dat opened in app, the error log in its folder while it lives.
struct DataFile {
    QTemporaryDir dir;
    AppState app;

    DataFile();
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // The delivered classification tables in place of the ones the program starts with.
    void useClassificationTables(bool newClassification = false);
};

struct Rozdzialy {
    std::vector<std::int32_t> ids;
    std::vector<QString> symbols;
};

// Działy 300, 301, … of perFunction rozdziały each (30000, 30001, …), each named after its symbol.
Rozdzialy addRozdzialy(db::Connection& c, int functions, int perFunction);

// Działy 100, 101, … and count rozdziały 10000, 10001, … taken by the działy in turn.
struct PlainRozdzialy {
    std::vector<std::int32_t> ids, functionIds;
};
PlainRozdzialy addPlainRozdzialy(db::Connection& c, int functions, int count);

struct Paragraphs {
    std::vector<std::int32_t> ids;
    std::vector<bool> outlay;
    std::vector<QString> outlaySymbols;
};

// Paragraphs 200, 201, … named after their symbols: every third from the first of the
// revenues, the others of the outlays.
Paragraphs addParagraphs(db::Connection& c, int count);

// The działy, rozdziały and paragraphs dictionaries read and the budget's array made, as on
// opening it.
void loadDictionaries(AppState& app, std::int32_t budgetId);

std::int32_t addBudget(db::Connection& c, const QString& name, int year);
std::int32_t addBill(db::Connection& c, std::int32_t budgetId, const QString& number, JetDate date);

// Ten resolutions of the year 2005 a week apart, perBill entries each, over 40 działy of 10
// rozdziały and 250 paragraphs: the sixth, the edited one, holds outlays only, on distinct
// positions. Dictionaries and the budget array are made by finish(), after what a benchmark
// adds.
struct EditedBudget : DataFile {
    static constexpr int Functions = 40;
    static constexpr int SubsPerFunction = 10;
    static constexpr int ParagraphCount = 250;
    static constexpr int Bills = 10;
    static constexpr int EditedBill = 5;

    std::int32_t budgetId = 0;
    std::int32_t billId = 0;
    JetDate billDate;
    std::vector<QString> subSymbols;
    std::vector<QString> outlayParagraphs;
    std::vector<std::int32_t> subIds, parIds;
    std::vector<bool> parOutlay;

    explicit EditedBudget(int perBill);
    void finish();
};

// Runs the benchmarks given on the command line under a widget application, offscreen unless
// told otherwise.
int runWithWidgets(int argc, char** argv);

// A fixture at half (1) or full (2) size, each made on first use. Function-local statics, so
// each goes before what it made; a map of them freed twice at exit.
template <class Fixture>
Fixture& ofScale(int scale)
{
    if (scale == 1) {
        static Fixture half(1);
        return half;
    }
    static Fixture full(2);
    return full;
}

}  // namespace benchdata
