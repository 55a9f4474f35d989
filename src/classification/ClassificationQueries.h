#pragma once

#include "library/Dictionaries.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The statements and input checks of the dział, rozdział and paragraf dictionaries. The
// table names come from the program's state and are checked against the fixed set of
// the three classification generations before they reach a statement; every value is a
// bound parameter.
namespace classification {

// A dział or rozdział row as the lists show it: the dictionaries' records.
using FunctionRow = functionRecord;
using SubFunctionRow = subFunctionRecord;

struct ParagraphRow {
    std::int32_t par_id = 0;
    QString par_symbol;
    QString par_desc;
    bool par_outlays = false;
    std::optional<std::int32_t> par_invest;  // Null: not set
    std::int32_t par_type = 0;
    bool par_disabled = false;
    bool Par_gm = false;
    bool Par_pow = false;
    bool Par_woj = false;
};

// What the paragraph dialog writes: the kind only when one was chosen (into par_invest on
// the outlay side, into par_type on the income side).
struct ParagraphEdit {
    std::int32_t par_id = 0;
    bool outlays = false;
    QString par_symbol;
    QString par_desc;
    std::optional<std::int32_t> kind;
    bool par_disabled = false;
    bool Par_gm = false;
    bool Par_pow = false;
    bool Par_woj = false;
};

struct ParagraphPrzychRow {
    std::int32_t parp_id = 0;
    QString parp_symbol;
    QString parp_desc;
    bool parp_outlay = false;
};

// Throws std::invalid_argument for a name outside the fixed set of that kind of table.
QString checkedFunctionsTable(const QString& name);
QString checkedSubFunctionsTable(const QString& name);
QString checkedParagraphsTable(const QString& name);

// Działy in symbol order (Polish order), withdrawn ones included.
std::vector<FunctionRow> readFunctions(db::Connection& c, const QString& tableFunctions);
// A new dział's fun_id.
std::int32_t insertFunction(db::Connection& c, const QString& tableFunctions, const FunctionRow& r);
// False when the row is no longer in the table: nothing was written.
bool updateFunction(db::Connection& c, const QString& tableFunctions, const FunctionRow& r);

// Rozdziały of one dział, or of all for funId -1, in the engine's order.
constexpr std::int32_t AllFunctions = -1;
std::vector<SubFunctionRow> readSubFunctions(db::Connection& c, const QString& tableSubFunctions, std::int32_t funId);
std::int32_t insertSubFunction(db::Connection& c, const QString& tableSubFunctions, const SubFunctionRow& r);
bool updateSubFunction(db::Connection& c, const QString& tableSubFunctions, const SubFunctionRow& r);
// The other rozdziały of the saved row's dział under its symbol, those in force first.
std::vector<SubFunctionRow> subFunctionsOfSymbol(db::Connection& c, const QString& tableSubFunctions,
                                                 const SubFunctionRow& saved);

// Paragraphs of one side in symbol order.
std::vector<ParagraphRow> readParagraphs(db::Connection& c, const QString& tableParagraphs, bool outlays);
std::optional<ParagraphRow> readParagraph(db::Connection& c, const QString& tableParagraphs, std::int32_t parId);
std::int32_t insertParagraph(db::Connection& c, const QString& tableParagraphs, const ParagraphEdit& e);
bool updateParagraph(db::Connection& c, const QString& tableParagraphs, const ParagraphEdit& e);

std::vector<ParagraphPrzychRow> readParagraphsPrzych(db::Connection& c, bool outlay);
std::optional<ParagraphPrzychRow> readParagraphPrzych(db::Connection& c, std::int32_t parpId);
std::int32_t insertParagraphPrzych(db::Connection& c, const ParagraphPrzychRow& r);
bool updateParagraphPrzych(db::Connection& c, const ParagraphPrzychRow& r);

// The data layer's report of a row that vanished under an edit, for the dialogs whose
// only answer to it is the common error handling.
[[noreturn]] void throwRowGone();

// Input checks of the edit dialogs, in the order the dialogs make them; the first that
// fails gives its message and the box that takes the focus.
enum class InputBox { None, Symbol, Desc };
struct InputCheck {
    QString message;
    InputBox focus = InputBox::None;
    bool ok() const { return message.isEmpty(); }
};

InputCheck checkFunctionInput(const QString& symbol, const QString& desc);
InputCheck checkSubFunctionInput(const QString& symbol, const QString& desc);

// Whether a rozdział may be stored beside the others of its symbol in its dział: never beside
// one in force (it would replace it at the next start), beside withdrawn ones only once the
// clerk agrees that their entries move to it.
struct SymbolCheck {
    enum Verdict { Free, Refused, AskFirst };
    Verdict verdict = Free;
    QString message{};
};
SymbolCheck checkSubFunctionSymbol(const std::vector<SubFunctionRow>& others, const SubFunctionRow& saved);
InputCheck checkParagraphInput(const QString& symbol, const QString& desc);

namespace msg {
inline const QString FunctionSymbolMissing = QStringLiteral("Proszę wprowadzić dział");
inline const QString FunctionDescMissing = QStringLiteral("Proszę wpowadzić treść działu");
inline const QString FunctionGone =
    QStringLiteral("Ten dział już nie istnieje, prawdopodobnie został usunięty przez innego użytkownika");
inline const QString SubFunctionNeedsFunction = QStringLiteral("Aby dodać rozdział wybierz dział, w którym się znajduje");
inline const QString SubFunctionSymbolLength = QStringLiteral("Symbol rozdziału musi mieć pięć znaków");
inline const QString SubFunctionDescMissing = QStringLiteral("Wpisz treść rozdziału");
inline const QString ParagraphSymbolLength = QStringLiteral("Paragraf musi składać się z trzech znaków.");
inline const QString ParagraphDescMissing = QStringLiteral("Wpisz opis paragrafu.");
inline const QString ParagraphGone =
    QStringLiteral("Wysąpił błąd: ten paragraf został prawodpodobnie usunięty przez innego użytkownika");
}  // namespace msg

}  // namespace classification
