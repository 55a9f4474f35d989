#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// What the accounting-link dialogs store and check, apart from their windows: the ten
// accounting systems, the AccountDatabase setting, the accounts rows as the pattern list
// shows them, the editor's checks and its store, and the own-data budget row.
namespace AccountingSetup {

// ---- the accounting systems ----

// The names in list order (AccountingSystems' table); what the list shows is what is stored
// and what the work-table fill compares with, case included.
QStringList providerNames();
// The tag the pattern list and the editor tell the systems apart by; nullopt for
// "Wintaro" (configured by the own-data budget choice) and for a name not in the list.
std::optional<QString> providerTag(const QString& name);
// The acc_provider of a tag's rows; "turbo" and "zeto olsztyn" share 6, and 7 is no one's.
// -1 for a tag that is not one of the nine.
int providerNumber(const QString& tag);

// The properties row AccountDatabase: nullopt when the row is missing.
std::optional<db::Value> storedProvider(db::Connection& c);
// Throws when the row is missing: there is nothing to update, and it is never added here.
void storeProvider(db::Connection& c, const QString& name);

// ---- the account patterns ----

inline const QString AllDzialy = QStringLiteral("Wszystkie");
inline const QString AllPattern = QStringLiteral("%%%");

// One accounts row as the pattern list shows it: key "I" + acc_id, the five columns and the
// hidden extra conditions.
struct ListRow {
    QString key;
    std::array<QString, 5> texts;
    QString tag;
};

QString pathHeader(int provider);  // "Ścieżka", or "Parametry połączenia" for 5
QStringList listHeaders(int provider);
// Every row of the provider, both sides, as the database returns them.
std::vector<ListRow> listRows(db::Connection& c, int provider);
void deleteRow(db::Connection& c, std::int32_t accId);

// The editor's fields as its boxes and lists hold them; an empty choice is "not chosen".
struct Pattern {
    QString account1;
    QString dzial;       // "Wszystkie" or a symbol
    QString path;
    QString kind;        // "Wydatki" / "Dochody"
    QString side;        // "ma" / "winien"
    QString extra;
};

enum class Field { None, Account1, Dzial, Path, Kind, Side, Extra };

struct Refusal {
    QString message;
    Field focus = Field::None;
};

inline const QString RadixFirstTable = QStringLiteral("uf_ko01.dbf");
// The folder with one separator at its end, as the Radix check leaves it in the box.
QString withSeparator(const QString& folder);
// True when the folder holds "uf_ko01.dbf" in any letter case.
bool holdsRadixTables(const QString& folder);

// The editor's checks in their order; for Radix the path is taken with its separator
// (the caller puts it back into the box first). Empty message: the row may be stored.
Refusal check(const Pattern& p, const QString& tag, int provider);

// Radix's extra text: "obrot"/"obrót" is the turnover mode; otherwise the piece after the
// first ";" is an expression over the monthly tables' columns, checked as the fill checks it.
QString radixExpression(const QString& extra);
Refusal checkRadixExpression(const QString& folder, const QString& extra);

// The list row a stored pattern shows as.
ListRow listRowFor(std::int32_t accId, const Pattern& p);

// Adds the row (accId 0) or rewrites it; returns its acc_id. A rewritten row that is no
// longer there (another copy deleted it) is an error, never taken as stored.
std::int32_t store(db::Connection& c, std::int32_t accId, int provider, const Pattern& p);

// A file dialog's "description|pattern|…" filter in the ui service's form, the first pair
// first (the one in force when the dialog opens).
QString qtFilter(const QString& pairs);

// ---- the own-data source budget ----

struct BudgetEntry {
    QString text;  // bud_name + " - " + bud_year + " r."
    std::int32_t id = 0;
};
std::vector<BudgetEntry> budgets(db::Connection& c);

struct OwnDataRow {
    std::int32_t accId = 0;
    QString account1;  // the source budget's bud_id, "0" while none was chosen
};
// The first provider-0 row, added with "0" when there is none.
OwnDataRow ownDataRow(db::Connection& c);
// The index of the first entry whose id equals the stored one as a number; -1 when none.
int chosenBudget(const std::vector<BudgetEntry>& entries, const QString& stored);
void storeOwnData(db::Connection& c, std::int32_t accId, std::int32_t budgetId);

}  // namespace AccountingSetup
