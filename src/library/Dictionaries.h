#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

struct AppState;

// The classification of the open budget's year, the revenue classification, the groups
// of paragraphs and the number formats, held in memory so that symbols become ids
// without a query.

struct paragraphRecord {
    std::int32_t par_id = 0;
    QString par_symbol;
    QString par_desc;
    bool par_outlays = false;
    bool par_invest = false;
    bool par_disabled = false;
};

struct subFunctionRecord {
    std::int32_t sub_id = 0;
    std::int32_t sub_function = 0;  // the dział's fun_id
    QString sub_symbol;
    QString sub_desc;
    bool sub_disabled = false;
};

struct functionRecord {
    std::int32_t fun_id = 0;
    QString fun_symbol;
    QString fun_desc;
    bool fun_disabled = false;
};

struct paragraphPrzychRecord {
    std::int32_t parp_id = 0;
    QString parp_symbol;
    QString parp_desc;
    bool parp_outlay = false;
};

struct groupRecord {
    QString grp_name;
    bool grp_outlays = false;
};

// The key a dictionary is searched by: the symbol, and for paragraphs the side.
inline const QString& dictionarySymbol(const paragraphRecord& r) { return r.par_symbol; }
inline const QString& dictionarySymbol(const subFunctionRecord& r) { return r.sub_symbol; }
inline const QString& dictionarySymbol(const functionRecord& r) { return r.fun_symbol; }
inline const QString& dictionarySymbol(const paragraphPrzychRecord& r) { return r.parp_symbol; }
inline bool dictionarySide(const paragraphRecord& r) { return r.par_outlays; }
inline bool dictionarySide(const subFunctionRecord&) { return false; }
inline bool dictionarySide(const functionRecord&) { return false; }
inline bool dictionarySide(const paragraphPrzychRecord& r) { return r.parp_outlay; }

// Records from index 1 in the order loaded, element 0 an empty record. A search gives what
// a scan from index 1 would give, the first record in that order with the key, through a
// hash from the key to that first index; there is no limit on the number of records.
template <class Record>
class Dictionary {
public:
    Dictionary() { clear(); }

    void clear()
    {
        records_.assign(1, Record{});
        first_[0].clear();
        first_[1].clear();
    }

    void reserve(std::size_t n)
    {
        records_.reserve(n + 1);
        first_[0].reserve(qsizetype(n));
        first_[1].reserve(qsizetype(n));
    }

    void append(const Record& r)
    {
        records_.push_back(r);
        auto& index = first_[dictionarySide(r) ? 1 : 0];
        if (!index.contains(dictionarySymbol(r)))
            index.insert(dictionarySymbol(r), std::int32_t(records_.size() - 1));
    }

    // Elements 0..size()-1, element 0 included.
    std::size_t size() const { return records_.size(); }
    const Record& operator[](std::size_t i) const { return records_[i]; }
    const std::vector<Record>& records() const { return records_; }

    // The first record with the symbol on the side (-1 outlays, 0 incomes), compared
    // exactly; the empty record when none. A side that is neither -1 nor 0 matches nothing,
    // as no stored flag equals it.
    const Record& find(const QString& symbol, std::int16_t side = 0) const
    {
        if (side != 0 && side != -1)
            return records_[0];
        const auto& index = first_[side == -1 ? 1 : 0];
        const auto it = index.constFind(symbol);
        return it == index.cend() ? records_[0] : records_[std::size_t(*it)];
    }

private:
    std::vector<Record> records_;
    QHash<QString, std::int32_t> first_[2];  // [0] incomes or no side, [1] outlays
};

// Loads the dictionary of the given exact name ("paragraphs", "subfunctions", "functions",
// "paragraphsPrzych", "formats", "groups"), or all of them for "all"; any other name
// loads nothing. The year's tables are those named in the state at the moment of the call.
void PopulateDictionaries(AppState& app, const QString& which);

paragraphRecord getPar(const AppState& app, const QString& symbol, std::int16_t outlays);
functionRecord getFun(const AppState& app, const QString& symbol);
subFunctionRecord getSubFun(const AppState& app, const QString& symbol);
paragraphPrzychRecord getParPrzych(const AppState& app, const QString& symbol, std::int16_t outlay);

// True for the names of the classification tables of the three generations; only these
// are ever put into a statement's text.
bool isClassificationTable(const QString& name);
// Throws std::invalid_argument naming the first of the tables that is none of these.
void checkClassificationTables(std::initializer_list<QString> tables);
