/*
 * Types the same positions and suffixes into the entry editor and the unit entries window and
 * expects the same refusals and the same stored rows from both. The fixture adds dictionary rows,
 * opens the second window and counts what was saved for resolution B. A test then walks a table of
 * cases over an array of windows, calling their handlers through lambdas instead of through
 * events. Dictionary rows and the in-memory dictionaries have to be in their intended state before
 * the windows open. Messages gather in ui.messages, which is cleared before a step whose messages
 * are counted.
 */
#include "EntriesFixture.h"
#include "entries/PositionChooser.h"
#include "units/frmBillUnits.h"

#include <QComboBox>
#include <QTabBar>

namespace {

using entries::PositionChoices;
using Refusal = PositionChoices::Refusal;

class PositionChooserTest : public EntriesFixture {
protected:
    // Returns the new row's id, which the tests pass on as the parent of the rozdziały they
    // insert. For "85" the description becomes "Dział 85".
    std::int32_t addFunction(const QString& symbol, bool disabled = false)
    {
        // Flags in these tables are -1 for true and 0 for false, hence the number instead of a
        // bool.
        data().execute(QStringLiteral("insert into Functions (fun_symbol, fun_desc, fun_disabled) values (?, ?, ?)"),
                       {symbol, QStringLiteral("Dział ") + symbol, disabled ? -1 : 0});
        return std::int32_t(data().lastInsertId());
    }

    // Takes ids, since billEntries refers to its rozdział and paragraf by id. The suffix isn't
    // part of the condition, so entries of one position with different suffixes add up.
    qint64 entryCount(std::int32_t sub, std::int32_t par)
    {
        return count(data(), QStringLiteral("select count(*) from billEntries where ent_sub = %1 and ent_par = %2 "
                                            "and ent_bill = %3")
                                 .arg(sub)
                                 .arg(par)
                                 .arg(billB));
    }

    // Takes symbols, not ids: unit_items holds the rozdział and paragraf as text, which is why
    // they stand in quotes here.
    qint64 unitCount(const QString& sub, const QString& par)
    {
        return count(data(), QStringLiteral("select count(*) from unit_items where utm_sub = '%1' and utm_par = '%2' "
                                            "and utm_bill = %3")
                                 .arg(sub, par)
                                 .arg(billB));
    }

    // The unit entries of resolution B on the outlays side, with a unit of their own chosen.
    frmBillUnits* openUnitEntries()
    {
        // The unit must exist before the window opens, so that its list can hold it and findData
        // below can find it by id.
        data().execute(QStringLiteral("insert into units (unt_name) values ('Szkoła')"));
        const std::int32_t school = std::int32_t(data().lastInsertId());
        updateBudArr(app, budget);
        frmBillUnits* w = frmBillUnits::showForm(app, mdi, billB, dateB, 0, QStringLiteral("12/2005"));
        w->tbTab->setCurrentIndex(1);
        // findData gives -1 for an id that isn't in the list, which would leave no unit chosen and
        // the later saves without one.
        w->cboUnits->setCurrentIndex(w->cboUnits->findData(school));
        w->cboUnits_Click();
        return w;
    }
};

// The dział, rozdział and paragraf texts of an outlay position in both windows, leaving each
// box in turn and then saving: the first refusal on leaving is the refusal of the save.
TEST_F(PositionChooserTest, TypedPositionsAreRefusedOrAcceptedAlikeInBothWindows)
{
    const std::int32_t f85 = addFunction(QStringLiteral("85"));
    const std::int32_t s85001 = insertSubFunction(data(), app.tableSubFunctions, f85, QStringLiteral("85001"));
    // A withdrawn dział with a withdrawn rozdział under it. Both must still be accepted when
    // typed, as the third case expects.
    const std::int32_t f997 = addFunction(QStringLiteral("997"), true);
    const std::int32_t s99701 = insertSubFunction(data(), app.tableSubFunctions, f997, QStringLiteral("99701"), true);
    // The parent id 9 is the dział 600 of the base data: the cases type 60018 and 60019 beside
    // "600".
    const std::int32_t s60018 = insertSubFunction(data(), app.tableSubFunctions, 9, QStringLiteral("60018"), true);
    const std::int32_t p402 = insertParagraph(data(), app.tableParagraphs, QStringLiteral("402"), true, 0, {}, true);
    // Known to the dictionary in memory, gone from the tables before the window opens...
    const std::int32_t f996 = addFunction(QStringLiteral("996"));
    insertSubFunction(data(), app.tableSubFunctions, f996, QStringLiteral("99601"));
    insertParagraph(data(), app.tableParagraphs, QStringLiteral("403"), true);
    // Runs while 996, 99601 and 403 are still in the tables, so memory gets them. Were the deletes
    // below done first, these cases would only repeat the unknown ones.
    PopulateDictionaries(app, QStringLiteral("functions"));
    PopulateDictionaries(app, QStringLiteral("subfunctions"));
    PopulateDictionaries(app, QStringLiteral("paragraphs"));
    // Only the dział's own row goes. Its rozdział 99601 stays, but the refusal comes at the dział,
    // before the rozdział matters.
    data().execute(QStringLiteral("delete from Functions where fun_symbol = '996'"));
    data().execute(QStringLiteral("delete from paragraphs where par_symbol = '403'"));
    // ...and in the tables but not yet in the dictionary.
    insertSubFunction(data(), app.tableSubFunctions, 9, QStringLiteral("60019"));

    // The refusal is that of the first wrong part in the order dział, rozdział, paragraf. The
    // parts before it are right in the refused rows, so one cause is tested at a time.
    struct Case {
        const char* name;
        const char* fun;
        const char* sub;
        const char* par;
        Refusal refused;
        std::int32_t subId, parId;  // of an accepted position
    };
    // The sources differ by part. 996 is in memory but not in the tables and is refused, so działy
    // are judged by the tables; 60019 is in the tables but not in memory and is refused too, so
    // rozdziały are judged by memory. Symbols must match whole: "85" is a dział, while "60" is
    // only the start of 600.
    const Case cases[] = {
        {"known", "600", "60016", "401", Refusal::None, s60016, p401},
        {"a dział of two characters", "85", "85001", "430", Refusal::None, s85001, p430},
        {"withdrawn dział and rozdział", "997", "99701", "401", Refusal::None, s99701, p401},
        {"withdrawn rozdział and paragraf", "600", "60018", "402", Refusal::None, s60018, p402},
        {"unknown dział", "999", "60016", "401", Refusal::Function, 0, 0},
        {"a dział's first two characters", "60", "60016", "401", Refusal::Function, 0, 0},
        {"dział only in memory", "996", "99601", "401", Refusal::Function, 0, 0},
        {"rozdział of the other dział", "600", "75011", "401", Refusal::SubFunction, 0, 0},
        {"unknown rozdział", "600", "60099", "401", Refusal::SubFunction, 0, 0},
        {"rozdział not yet in memory", "600", "60019", "401", Refusal::SubFunction, 0, 0},
        {"paragraf of the other side", "600", "60017", "075", Refusal::Paragraph, 0, 0},
        {"unknown paragraf", "600", "60017", "999", Refusal::Paragraph, 0, 0},
        {"paragraf only in memory", "600", "60017", "403", Refusal::Paragraph, 0, 0},
    };
    // Without a refusal the text is empty, which equals what the check on leaving uses when no
    // message was shown.
    auto messageOf = [](Refusal r) -> QString {
        switch (r) {
        case Refusal::Function:
            return entries::PositionChooser::BadFunction;
        case Refusal::SubFunction:
            return entries::PositionChooser::BadSubFunction;
        case Refusal::Paragraph:
            return entries::PositionChooser::BadParagraph;
        case Refusal::None:
            break;
        }
        return {};
    };

    // The chooser by itself, without a window, so a difference can be traced to the rule or to a
    // window's use of it. Działy and paragrafy are loaded before the first choose; -1 asks for the
    // outlays side, which makes 075 a wrong paragraf.
    PositionChoices choices(app);
    choices.loadFunctions(data());
    choices.loadParagraphs(data(), -1);

    // Opened only now, after the tables and the memory were made to differ. Both windows stay open
    // through all the cases.
    frmBillEdit* editor = openB();
    frmBillUnits* unitsWindow = openUnitEntries();

    // Gives the two windows one shape, so the loop below needs no branches. The functions capture
    // the local window pointers by reference and so must not outlive the test body.
    struct Window {
        const char* name;
        MultiColumnCombo *fun, *sub, *par;
        std::function<void()> leaveFun, leaveSub, leavePar, save;
        QLineEdit *sufix, *own;
    };
    const Window windows[] = {
        {"entry editor", editor->cboFunctions, editor->cboSubFunctions, editor->cboParagraphs,
         [&] { editor->cboFunctions_LostFocus(); }, [&] { editor->cboSubFunctions_LostFocus(); },
         [&] { editor->cboParagraphs_LostFocus(); }, [&] { editor->cmdAdd_Click(); }, editor->txtSufix,
         editor->values[0]->own()},
        {"unit entries", unitsWindow->cboFunctions, unitsWindow->cboSubFunctions, unitsWindow->cboParagraphs,
         [&] { unitsWindow->cboFunctions_LostFocus(); }, [&] { unitsWindow->cboSubFunctions_LostFocus(); },
         [&] { unitsWindow->cboParagraphs_LostFocus(); }, [&] { unitsWindow->cmdAdd_Click(); }, unitsWindow->txtSufix,
         unitsWindow->values->own()},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fun = QString::fromLatin1(c.fun), sub = QString::fromLatin1(c.sub),
                      par = QString::fromLatin1(c.par);
        entries::Position p;
        EXPECT_EQ(choices.choose(fun, sub, par, p), c.refused);
        // Counted over the whole tables, not just resolution B, so a refused save that wrote a row
        // under another resolution would show as well.
        const qint64 entriesBefore = count(data(), QStringLiteral("select count(*) from billEntries"));
        const qint64 unitsBefore = count(data(), QStringLiteral("select count(*) from unit_items"));
        for (const Window& w : windows) {
            SCOPED_TRACE(w.name);
            ui.messages.clear();
            // The boxes are filled and left in the order in which parts are refused, so the first
            // message is the one for the first wrong part.
            w.fun->setText(fun);
            w.leaveFun();
            w.sub->setText(sub);
            w.leaveSub();
            w.par->setText(par);
            w.leavePar();
            // Leaving a box may leave its list open; hiding the lists keeps them from standing
            // over the window during the save.
            for (MultiColumnCombo* box : {w.fun, w.sub, w.par})
                box->list()->hide();
            EXPECT_EQ(ui.messages.empty() ? QString() : ui.messages[0].text, messageOf(c.refused)) << "on leaving";
            // Saved as typed, whatever the boxes' leaving made of them.
            w.fun->setText(fun);
            w.sub->setText(sub);
            w.par->setText(par);
            // A valid suffix and amount, so that only the position can cause a refusal.
            w.sufix->setText(QStringLiteral("0"));
            w.own->setText(QStringLiteral("5"));
            // Drops the messages of the leaving, since the save must give exactly one of its own
            // or none.
            ui.messages.clear();
            w.save();
            // An ASSERT, because messages[0] is read next and must exist.
            ASSERT_EQ(ui.messages.size(), c.refused == Refusal::None ? 0u : 1u);
            if (c.refused != Refusal::None) {
                EXPECT_EQ(ui.messages[0].text, messageOf(c.refused)) << "on saving";
            }
        }
        // Checked after both windows have saved, since each writes to its own table. The accepted
        // positions differ from one another, so an earlier case can't add to these counts.
        if (c.refused == Refusal::None) {
            // The unit entries' save in mode 0 leaves the resolution's entry alone.
            EXPECT_EQ(entryCount(c.subId, c.parId), 1);
            EXPECT_EQ(unitCount(sub, par), 1);
        } else {
            EXPECT_EQ(count(data(), QStringLiteral("select count(*) from billEntries")), entriesBefore);
            EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items")), unitsBefore);
        }
    }
    EXPECT_TRUE(errors.empty());
}

// The suffix typed beside a known position, alike in both windows: from 0 to 9 it is stored
// with the entry; anything else is refused with one message and the focus on the suffix.
TEST_F(PositionChooserTest, TypedSuffixesAreRefusedOrStoredAlikeInBothWindows)
{
    frmBillEdit* editor = openB();
    frmBillUnits* unitsWindow = openUnitEntries();
    struct Window {
        const char* name;
        MultiColumnCombo *fun, *sub, *par;
        QLineEdit *sufix, *own;
        std::function<void()> save;
        // Takes the resolution and the suffix as parameters. The position isn't in the condition,
        // so a count of 1 also needs resolution B to have no other row with that suffix.
        const char* stored;  // the rows of the suffix this window writes
    };
    const Window windows[] = {
        {"entry editor", editor->cboFunctions, editor->cboSubFunctions, editor->cboParagraphs, editor->txtSufix,
         editor->values[0]->own(), [&] { editor->cmdAdd_Click(); },
         "select count(*) from billEntries where ent_bill = ? and ent_sufix = ?"},
        {"unit entries", unitsWindow->cboFunctions, unitsWindow->cboSubFunctions, unitsWindow->cboParagraphs,
         unitsWindow->txtSufix, unitsWindow->values->own(), [&] { unitsWindow->cmdAdd_Click(); },
         "select count(*) from unit_items where utm_bill = ? and utm_sufix = ?"},
    };
    // -1 can mark a refusal because accepted suffixes start at 0. The refused texts come first, so
    // they are tried before this window has stored anything in the test.
    const struct {
        const char* typed;
        int stored;  // -1: refused
    } cases[] = {{"", -1}, {"x", -1}, {"-", -1}, {"9", 9}, {"0", 0}};  // the box takes one character
    for (const Window& w : windows)
        for (const auto& c : cases) {
            // focusWidget() answers for the active window only, so without this the focus check
            // after a refusal could find nothing.
            QApplication::setActiveWindow(w.sufix->window());
            SCOPED_TRACE(std::string(w.name) + " '" + c.typed + "'");
            w.fun->setText(QStringLiteral("600"));
            w.sub->setText(QStringLiteral("60016"));
            w.par->setText(QStringLiteral("430"));
            w.sufix->setText(QString::fromLatin1(c.typed));
            w.own->setText(QStringLiteral("5"));
            // Taken anew for each text, because the accepted saves before it have added rows.
            const qint64 entries = count(data(), QStringLiteral("select count(*) from billEntries"));
            const qint64 units = count(data(), QStringLiteral("select count(*) from unit_items"));
            ui.messages.clear();
            w.save();
            if (c.stored < 0) {
                ASSERT_EQ(ui.messages.size(), 1u);
                // The local count named entries doesn't hide the namespace here: a name before ::
                // is looked up only among namespaces, types and templates.
                EXPECT_EQ(ui.messages[0].text, entries::PositionChooser::SufixMessage);
                EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w.sufix));
                EXPECT_EQ(count(data(), QStringLiteral("select count(*) from billEntries")), entries);
                EXPECT_EQ(count(data(), QStringLiteral("select count(*) from unit_items")), units);
            } else {
                EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
                // The number is compared with the stored column, so "0" must be kept as a real 0,
                // unlike the empty text, which is refused.
                EXPECT_EQ(count(data(), QString::fromLatin1(w.stored), {billB, c.stored}), 1);
            }
        }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
