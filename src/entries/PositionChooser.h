#pragma once

#include "library/GroupedRows.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class MultiColumnCombo;
class QLineEdit;
struct AppState;
namespace db {
class Connection;
}

// The dział, rozdział and paragraf choosers of an entry panel, as the entry editor and the
// unit entries share them: what they offer, what they accept, and the refusals.
namespace entries {

using grouped::Position;

// One line of a chooser's list.
struct PositionChoice {
    QString symbol;
    QString desc;
    std::int32_t id = 0;
};

// The lists and the checks apart from any window. The działy of the year and the paragrafy of
// a side are read from the tables as the lists are filled, the rozdziały of a dział from the
// dictionary in memory. A text is accepted only where its list holds it and the dictionary
// knows it: nothing is stored with a position the clerk could not have chosen.
class PositionChoices {
public:
    enum class Refusal { None, Function, SubFunction, Paragraph };

    explicit PositionChoices(const AppState& app) : app_(app) {}

    void loadFunctions(db::Connection& data);
    // side: -1 outlays, 0 incomes.
    void loadParagraphs(db::Connection& data, std::int16_t side);
    const std::vector<PositionChoice>& functions() const { return functions_; }
    const std::vector<PositionChoice>& paragraphs() const { return paragraphs_; }
    std::vector<PositionChoice> subFunctions(std::int32_t funId) const;

    // The position of the three texts typed, or the first of them refused.
    Refusal choose(const QString& fun, const QString& sub, const QString& par, Position& p) const;

private:
    const AppState& app_;
    std::int16_t side_ = 0;
    std::vector<PositionChoice> functions_;
    std::vector<PositionChoice> paragraphs_;
};

// The three boxes of a window's panel filled from PositionChoices, checked on leaving and
// before a save, with the refusal's message and the focus given back to the box refused.
class PositionChooser {
public:
    static inline const QString ChooseAllMessage = QStringLiteral("Wybierz dział, rozdział oraz paragraf");
    static inline const QString BadFunction = QStringLiteral("Wybrany dział jest nieprawidłowy");
    static inline const QString BadSubFunction = QStringLiteral("Wybrany rozdział jest nieprawidłowy");
    static inline const QString BadParagraph = QStringLiteral("Wybrany paragraf jest nieprawidłowy");
    static inline const QString SufixMessage = QStringLiteral("Pola sufiks może przyjmować wartości od 0 do 9");

    // The suffix typed beside the position: a number from 0 to 9, or nullopt, told and the
    // box focused. Where the suffix does not count (incomes of the old classification) an
    // accepted one gives 0.
    static std::optional<std::int16_t> typedSufix(QLineEdit* box, bool counts);

    // blankSubRows: the empty lines the rozdział list holds until a dział is left.
    PositionChooser(const AppState& app, MultiColumnCombo* functions, MultiColumnCombo* subFunctions,
                    MultiColumnCombo* paragraphs, int blankSubRows);

    void populate(db::Connection& data, std::int16_t side);
    void fillParagraphs(db::Connection& data, std::int16_t side);

    // On leaving a box: false when its text was refused (told, the box focused and its list
    // open). Leaving the dział refills the rozdział list when the dział is accepted.
    bool leaveFunction();
    bool leaveSubFunction() { return check(subFunctions_, BadSubFunction); }
    bool leaveParagraph() { return check(paragraphs_, BadParagraph); }

    // False, told, when a box is empty.
    bool allTyped() const;
    // The position of the boxes' texts as they stand, checked again as on leaving: the access
    // key of OK leaves no box.
    bool choose(Position& p);

    // From the window's closing on, leaving a box checks nothing.
    void stopChecks() { stopped_ = true; }

    const PositionChoices& choices() const { return choices_; }

private:
    bool check(MultiColumnCombo* combo, const QString& message);

    PositionChoices choices_;
    MultiColumnCombo* functions_;
    MultiColumnCombo* subFunctions_;
    MultiColumnCombo* paragraphs_;
    int blankSubRows_;
    bool stopped_ = false;
    bool checking_ = false;
};

}  // namespace entries
