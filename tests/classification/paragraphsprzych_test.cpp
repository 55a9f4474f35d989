/*
 * Drives the window and the edit dialog for the rows of paragraphsPrzych, where parp_outlay puts a
 * paragraph on the revenue side (0) or the outlay side (-1). SetUp stores the rows, openWindow
 * builds the window on them, and a test then works the widgets or calls their handlers. A modal
 * dialog is scripted through whenModal before the call that opens it. Outcomes are read back from
 * the list, by SQL, and from the messages and errors the fixture collects.
 */
#include "DictionaryFixture.h"

#include "classification/frmEditParagraph2.h"
#include "classification/frmParagraphs2.h"
#include "widgets/DictionaryParts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// Holds two revenues and one outlay. The window starts out null, so a test has to call openWindow
// before it uses row().
class ParagraphsPrzychWindow : public DictionaryFixture {
protected:
    void SetUp() override
    {
        DictionaryFixture::SetUp();
        loans = addParagraphPrzych(QStringLiteral("952"), QStringLiteral("Przychody z kredytów"), false);
        addParagraphPrzych(QStringLiteral("957"), QStringLiteral("Nadwyżki z lat ubiegłych"), false);
        repayments = addParagraphPrzych(QStringLiteral("992"), QStringLiteral("Spłaty kredytów"), true);
    }

    void openWindow()
    {
        window = loadedWindow<frmParagraphs2>();
    }

    QTreeWidgetItem* row(int i) const { return window->lstParagraphs->topLevelItem(i); }

    std::int32_t loans = 0;
    std::int32_t repayments = 0;
    std::unique_ptr<frmParagraphs2> window;
};

TEST_F(ParagraphsPrzychWindow, OpensOnTheRevenuesAndSwitchesSidesByTab)
{
    openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Paragrafy przychodów i rozchodów"));
    EXPECT_EQ(window->tab->tabText(0), QStringLiteral("Paragrafy przychodów"));
    EXPECT_EQ(window->tab->tabText(1), QStringLiteral("Paragrafy rozchodów"));
    EXPECT_EQ(window->cmdAdd->text(), QStringLiteral("&Dodaj"));
    EXPECT_EQ(window->cmdEdit->text(), QStringLiteral("&Edyduj"));
    EXPECT_EQ(window->cmdClose->text(), QStringLiteral("&Zamknij"));
    EXPECT_EQ(rowsOf(window->lstParagraphs),
              QStringList({QStringLiteral("952|Przychody z kredytów"), QStringLiteral("957|Nadwyżki z lat ubiegłych")}));
    // A row's key is the letter P followed by its parp_id, so id 1 gives "P1"; idOf gets the
    // number back below.
    EXPECT_EQ(dictionary::keyOf(row(0)), QStringLiteral("P") + QString::number(loans));

    window->tab->setCurrentIndex(1);
    EXPECT_EQ(window->side(), -1);
    EXPECT_EQ(rowsOf(window->lstParagraphs), QStringList({QStringLiteral("992|Spłaty kredytów")}));
}

TEST_F(ParagraphsPrzychWindow, TheDialogNamesItsSideAndRefusesNothing)
{
    openWindow();
    window->tab->setCurrentIndex(1);
    QString caption;
    // Has to be set up before the click, which does not return until the dialog closes. The
    // caption is copied out while the dialog still exists.
    whenModal<frmEditParagraph2>([&](frmEditParagraph2* d) {
        caption = d->windowTitle();
        QTest::keyClicks(d->txtSymbol, QStringLiteral("9"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);

    EXPECT_EQ(caption, QStringLiteral("Edycja paragrafu rozchodu"));
    EXPECT_TRUE(ui.messages.empty());
    // Symbols sort as text: "9" is a prefix of "992" and so comes first. The empty description
    // leaves nothing after the bar.
    EXPECT_EQ(rowsOf(window->lstParagraphs), QStringList({QStringLiteral("9|"), QStringLiteral("992|Spłaty kredytów")}));
    EXPECT_TRUE(row(0)->isSelected());
    const std::int32_t id = dictionary::idOf(row(0));
    EXPECT_EQ(data().scalar(QStringLiteral("select parp_outlay from paragraphsPrzych where parp_id=?"), {id}).toLong(), -1);
    EXPECT_EQ(stored(QStringLiteral("select parp_desc from paragraphsPrzych where parp_id=?"), {id}), QString());

    // Id 0 means a new paragraph and side 0 a revenue; the caption can be read after prepare,
    // without showing the dialog.
    frmEditParagraph2 revenue(app, window.get());
    revenue.prepare(0, 0);
    EXPECT_EQ(revenue.windowTitle(), QStringLiteral("Edycja paragrafu przychodu"));
}

TEST_F(ParagraphsPrzychWindow, EditRewritesTheRowAndNeverTheSide)
{
    openWindow();
    window->lstParagraphs->setCurrentItem(row(0));
    whenModal<frmEditParagraph2>([](frmEditParagraph2* d) {
        d->txtSymbol->setText(QStringLiteral("957"));  // the same symbol as another paragraph
        d->txtDesc->setPlainText(QStringLiteral("Kredyty"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    window->lstParagraphs_DblClick();

    EXPECT_EQ(row(0)->text(0), QStringLiteral("957"));
    EXPECT_EQ(row(0)->text(1), QStringLiteral("Kredyty"));
    EXPECT_TRUE(row(0)->isSelected());
    // Two paragraphs may share a symbol, so the edit is stored beside the untouched 957.
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from paragraphsPrzych where parp_symbol='957'")).toLong(), 2);
    EXPECT_EQ(data().scalar(QStringLiteral("select parp_outlay from paragraphsPrzych where parp_id=?"), {loans}).toLong(), 0);
}

TEST_F(ParagraphsPrzychWindow, AParagraphAnotherCopyRemovedGivesItsMessageAndNoDialog)
{
    openWindow();
    window->lstParagraphs->setCurrentItem(row(0));
    data().execute(QStringLiteral("delete from paragraphsPrzych where parp_id=?"), {loans});
    window->cmdEdit_Click();
    EXPECT_EQ(messages(), QStringList({QStringLiteral(
                              "Wysąpił błąd: ten paragraf został prawodpodobnie usunięty przez innego użytkownika")}));

    // Here the row still exists when prepare reads it and goes before OK. That path returns false
    // and records an error, whereas the Edit button above gave a message.
    frmEditParagraph2 d(app, window.get());
    ASSERT_TRUE(d.prepare(repayments, -1));
    data().execute(QStringLiteral("delete from paragraphsPrzych where parp_id=?"), {repayments});
    EXPECT_FALSE(d.cmdOK_Click());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(data().scalar(QStringLiteral("select count(*) from paragraphsPrzych")).toLong(), 1);
}

TEST_F(ParagraphsPrzychWindow, EveryCloseReloadsTheRevenueDictionary)
{
    openWindow();
    window->cmdEdit_Click();  // no current row: nothing happens
    window->cmdClose_Click();
    // The dictionary holds one entry more than the table has rows: three rows give 4, and the
    // fourth added below gives 5.
    EXPECT_EQ(app.paragraphPrzychDict.size(), 4u);
    EXPECT_EQ(app.paragraphDict.size(), 1u);

    addParagraphPrzych(QStringLiteral("903"), QStringLiteral("Pożyczki"), false);
    openWindow();
    // Closing the window itself must reload just as the Close button's handler does.
    window->close();
    EXPECT_EQ(app.paragraphPrzychDict.size(), 5u);
}

}  // namespace
