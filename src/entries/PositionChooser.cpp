/*
 * Fills the three position boxes and decides whether the texts in them name a usable position.
 * PositionChoices holds the lists and the rules without any window; PositionChooser copies those
 * lists into the combos and turns refusals into messages and focus moves. Populating must come
 * first, because a dział or paragraf is accepted only if it is in the loaded lists. Leaving the
 * dział box then decides which rozdziały are offered, and the final choice tests all three texts
 * again together.
 */
#include "entries/PositionChooser.h"
#include "entries/EntryQueries.h"

#include "library/AppState.h"
#include "library/Dictionaries.h"
#include "library/modLibrary.h"
#include "platform/combo/MultiColumnCombo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Ui.h"
#include "widgets/DialogParts.h"

#include <QLineEdit>
#include <algorithm>

namespace entries {

namespace {

// Takes the recordset over and reads it to its end; an empty one gives an empty list. The field
// names are parameters because the dział and paragraf tables name their columns differently.
std::vector<PositionChoice> read(db::Recordset rs, const QString& symbol, const QString& desc, const QString& id)
{
    std::vector<PositionChoice> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({rs.field(symbol).toString(), rs.field(desc).toString(), std::int32_t(rs.field(id).toLong())});
    return out;
}

bool listed(const std::vector<PositionChoice>& list, const QString& symbol)
{
    return std::any_of(list.begin(), list.end(), [&](const PositionChoice& c) { return c.symbol == symbol; });
}

// Columns count from 1: the symbol goes in with the row, the description is 2 and the id 3.
// leaveFunction reads the id back from column 3.
void fill(MultiColumnCombo* combo, const std::vector<PositionChoice>& list)
{
    combo->clearRows();
    for (const PositionChoice& c : list) {
        const int row = combo->addRow(c.symbol);
        combo->setCell(row, 2, c.desc);
        combo->setCell(row, 3, QString::number(c.id));
    }
}

// The id column has width 0: it is out of the clerk's sight but can still be read from the row.
void shape(MultiColumnCombo* combo, int descWidth, int listWidth)
{
    combo->setColumnCount(3);
    combo->setColumnWidth(1, 500);
    combo->setColumnWidth(2, descWidth);
    combo->setColumnWidth(3, 0);
    combo->setListWidth(listWidth);
}

}  // namespace

void PositionChoices::loadFunctions(db::Connection& data)
{
    functions_ = read(data.openRecordset(functionsQuery(app_)), QStringLiteral("fun_symbol"), QStringLiteral("fun_desc"),
                      QStringLiteral("fun_id"));
}

void PositionChoices::loadParagraphs(db::Connection& data, std::int16_t side)
{
    // The side is kept so that choose looks a paragraf up in the dictionary on the same side the
    // list was loaded for.
    side_ = side;
    paragraphs_ = read(data.openRecordset(paragraphsQuery(app_), db::CursorType::ForwardOnly, {int(side)}),
                       QStringLiteral("par_symbol"), QStringLiteral("par_desc"), QStringLiteral("par_id"));
}

std::vector<PositionChoice> PositionChoices::subFunctions(std::int32_t funId) const
{
    std::vector<PositionChoice> out;
    // The walk starts at index 1, so the dictionary's record 0 is never offered.
    const auto& records = app_.subFunctionDict.records();
    for (std::size_t i = 1; i < records.size(); ++i)
        if (records[i].sub_function == funId)
            out.push_back({records[i].sub_symbol, records[i].sub_desc, records[i].sub_id});
    return out;
}

// Stops at the first refusal, so p is then only partly filled and must not be used. A rozdział is
// tested by its parent rather than by a list: with a dział of id 7, a rozdział whose sub_function
// is 9 is refused even though the dictionary knows it, and the paragraf is not looked up.
PositionChoices::Refusal PositionChoices::choose(const QString& fun, const QString& sub, const QString& par,
                                                 Position& p) const
{
    p.fun = getFun(app_, fun);
    if (p.fun.fun_id == 0 || !listed(functions_, fun))
        return Refusal::Function;
    p.sub = getSubFun(app_, sub);
    if (p.sub.sub_id == 0 || p.sub.sub_function != p.fun.fun_id)
        return Refusal::SubFunction;
    p.par = getPar(app_, par, side_);
    if (p.par.par_id == 0 || !listed(paragraphs_, par))
        return Refusal::Paragraph;
    return Refusal::None;
}

PositionChooser::PositionChooser(const AppState& app, MultiColumnCombo* functions, MultiColumnCombo* subFunctions,
                                 MultiColumnCombo* paragraphs, int blankSubRows)
    : choices_(app),
      functions_(functions),
      subFunctions_(subFunctions),
      paragraphs_(paragraphs),
      blankSubRows_(blankSubRows)
{
}

void PositionChooser::populate(db::Connection& data, std::int16_t side)
{
    functions_->setMaxLength(3);
    subFunctions_->setMaxLength(5);
    paragraphs_->setMaxLength(3);
    shape(functions_, 5000, 5500);
    choices_.loadFunctions(data);
    fill(functions_, choices_.functions());
    shape(paragraphs_, 8000, 8500);
    fillParagraphs(data, side);
    shape(subFunctions_, 5000, 5500);
    // No dział has been left yet, so the rozdział list starts with blank lines only; leaveFunction
    // replaces them.
    subFunctions_->clearRows();
    for (int i = 0; i < blankSubRows_; ++i)
        subFunctions_->addRow(QString());
}

void PositionChooser::fillParagraphs(db::Connection& data, std::int16_t side)
{
    choices_.loadParagraphs(data, side);
    fill(paragraphs_, choices_.paragraphs());
}

// True means only that nothing was refused: an empty box passes, and so does any text while checks
// are stopped or another check is running. Code about to save therefore needs allTyped and choose
// as well.
bool PositionChooser::check(MultiColumnCombo* combo, const QString& message)
{
    // Giving the focus back makes the chooser that had just taken it leave it: its own check
    // waits, or two refused texts would hand the focus to each other for ever.
    if (stopped_ || checking_ || !dialogs::checksOnLeaving(combo) || combo->text().isEmpty() ||
        combo->findExact(combo->text()) > 0)
        return true;
    // Stays set over both the message and the focus move, since either can make a box lose the
    // focus and call back into here.
    checking_ = true;
    ui::msgBox(message);
    combo->setFocus(Qt::OtherFocusReason);
    combo->dropDown();
    checking_ = false;
    return false;
}

bool PositionChooser::leaveFunction()
{
    if (!check(functions_, BadFunction))
        return false;
    // With an empty dział the rozdział list is left as it was.
    if (!functions_->text().isEmpty())
        fill(subFunctions_, choices_.subFunctions(functions_->cell(functions_->currentRow(), 3).toInt()));
    return true;
}

bool PositionChooser::allTyped() const
{
    if (!functions_->text().isEmpty() && !subFunctions_->text().isEmpty() && !paragraphs_->text().isEmpty())
        return true;
    ui::msgBox(ChooseAllMessage);
    return false;
}

std::optional<std::int16_t> PositionChooser::typedSufix(QLineEdit* box, bool counts)
{
    const QString text = box->text();
    const double value = text.trimmed().toDouble();
    if (text.isEmpty() || !modLibrary::isNumber(text) || value < 0 || value > 9) {
        ui::msgBox(SufixMessage);
        box->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    return counts ? std::int16_t(value) : std::int16_t(0);
}

bool PositionChooser::choose(Position& p)
{
    const PositionChoices::Refusal refused =
        choices_.choose(functions_->text(), subFunctions_->text(), paragraphs_->text(), p);
    // Stays null only for None, which returns inside the switch; each refusal sets it before the
    // focus is moved.
    MultiColumnCombo* box = nullptr;
    switch (refused) {
    case PositionChoices::Refusal::None:
        return true;
    case PositionChoices::Refusal::Function:
        ui::msgBox(BadFunction);
        box = functions_;
        break;
    case PositionChoices::Refusal::SubFunction:
        ui::msgBox(BadSubFunction);
        box = subFunctions_;
        break;
    case PositionChoices::Refusal::Paragraph:
        ui::msgBox(BadParagraph);
        box = paragraphs_;
        break;
    }
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

}  // namespace entries
