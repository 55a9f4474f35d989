/*
 * Tests the window that lists stored header templates, the window that edits one, and the way a
 * chosen template gets into the fields of the window that opened the list. The list shows the
 * templates of type 1 and is filled when it is built; the edit window is given that list and
 * brings it up to date after saving. The tests call the button handlers directly in most places
 * and compare three things: the list, the rptTemplates table and the opener's fields.
 */
#include "../library/BudgetFixture.h"

#include "platform/ui/Ui.h"
#include "reporting/RptTemplates.h"
#include "reporting/frmRptHeadTemplate.h"
#include "widgets/ListColumns.h"
#include "widgets/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A report options window as the list sees it: the two fields it writes into.
struct Opener : QWidget {
    QLineEdit* txtTitle = new QLineEdit(this);
    QPlainTextEdit* txtHead = new QPlainTextEdit(this);
    Opener()
    {
        // The list gets a plain QWidget and can reach these fields only by their object names, so
        // the names are part of the agreement between the two windows.
        txtTitle->setObjectName(QStringLiteral("txtTitle"));
        txtHead->setObjectName(QStringLiteral("txtHead"));
    }
};

class RptTemplatesTest : public BudgetFixture {
protected:
    ui::ScriptedService script;
    ui::ScopedService scoped{script};
    // The second window is not handed to any list; it is there to show that choosing a template
    // leaves other windows alone.
    Opener opener, other;

    void SetUp() override
    {
        BudgetFixture::SetUp();
        // An error trapped in a handler makes that handler leave, and is kept in errors for the
        // test to look at.
        answerErrors(errortrap::LeaveProcedure);
        // The ids run from 1 in the order of adding, and the tests count on it: this row is T1.
        // The third template is of type 2 and must stay out of the list, so a new list has two
        // rows out of three.
        rpttemplates::addTemplate(*app.dataConnection, 1, QStringLiteral("Plan dochodów"), QStringLiteral("Załącznik nr 1\ndo uchwały"));
        rpttemplates::addTemplate(*app.dataConnection, 1, QString(), QStringLiteral("Bez tytułu"));
        rpttemplates::addTemplate(*app.dataConnection, 2, QStringLiteral("Inny rodzaj"), QString());
        opener.txtTitle->setText(QStringLiteral("wpisany tytuł"));
        opener.txtHead->setPlainText(QStringLiteral("wpisany nagłówek"));
        other.txtTitle->setText(QStringLiteral("inne okno"));
    }
    std::int64_t count() { return app.dataConnection->scalar(QStringLiteral("select count(*) from rptTemplates")).toLong(); }
    void select(frmRptHeadTemplate& l, int row) { l.lstTemplates->setCurrentItem(l.lstTemplates->topLevelItem(row)); }
    // An id of 0 means a new template. The texts are set after load, which would otherwise
    // overwrite them. The result tells whether the window accepted and stored them.
    bool save(frmRptHeadTemplate& l, std::int32_t id, const QString& title, const QString& head)
    {
        frmEditRptTemplate d(app, l);
        d.load(id);
        d.txtTitle->setText(title);
        d.txtHead->setPlainText(head);
        return d.cmdOK_Click();
    }
};

TEST_F(RptTemplatesTest, ListsTheHeaderTemplatesKeyedByIdAndChoosingWritesBothFieldsOfItsOpener)
{
    frmRptHeadTemplate l(app, &opener);
    ASSERT_EQ(l.lstTemplates->topLevelItemCount(), 2);
    EXPECT_EQ(l.lstTemplates->topLevelItem(0)->text(0), QStringLiteral("Plan dochodów"));
    EXPECT_EQ(l.lstTemplates->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("T1"));
    EXPECT_EQ(l.lstTemplates->topLevelItem(1)->text(0), QString());
    // Nothing selected: nothing happens.
    l.cmdSelect_Click();
    l.cmdEdit_Click();
    l.cmdDelete_Click();
    EXPECT_TRUE(script.messages.empty());
    // 0 is the result of a dialog that was not accepted: without a selection the list neither
    // chooses nor closes as if it had.
    EXPECT_EQ(l.result(), 0);

    select(l, 0);
    l.cmdSelect_Click();
    EXPECT_EQ(opener.txtTitle->text(), QStringLiteral("Plan dochodów"));
    EXPECT_EQ(opener.txtHead->toPlainText(), QStringLiteral("Załącznik nr 1\ndo uchwały"));
    EXPECT_EQ(other.txtTitle->text(), QStringLiteral("inne okno"));
    EXPECT_EQ(l.result(), QDialog::Accepted);

    // A template without a title empties the opener's title.
    frmRptHeadTemplate again(app, &opener);
    select(again, 1);
    again.cmdSelect_Click();
    // The title typed by hand is replaced even by nothing, so no title of an earlier template
    // stays beside the new header.
    EXPECT_EQ(opener.txtTitle->text(), QString());
    EXPECT_EQ(opener.txtHead->toPlainText(), QStringLiteral("Bez tytułu"));
}

TEST_F(RptTemplatesTest, CloseLeavesTheOpenersFieldsAsTheyWere)
{
    frmRptHeadTemplate l(app, &opener);
    select(l, 0);
    l.cmdClose->click();
    EXPECT_EQ(opener.txtTitle->text(), QStringLiteral("wpisany tytuł"));
    EXPECT_EQ(opener.txtHead->toPlainText(), QStringLiteral("wpisany nagłówek"));
}

TEST_F(RptTemplatesTest, AddedAndEditedTemplatesShowAtOnceEmptyTextsStoredAsNull)
{
    frmRptHeadTemplate l(app, &opener);
    ASSERT_TRUE(save(l, 0, QString(), QStringLiteral("wiersz 1\r\nwiersz 2\nwiersz 3")));
    // The row just added has the highest id.
    const std::int64_t id = app.dataConnection->scalar(QStringLiteral("select max(tem_id) from rptTemplates")).toLong();
    // One expression tests both conditions: the empty title is stored as null, not as an empty
    // text, and the new row gets type 1 without being told.
    EXPECT_TRUE(app.dataConnection->scalar(QStringLiteral("select tem_text is null and tem_type = 1 from rptTemplates where tem_id = ?"), {id}).toBool());
    ASSERT_EQ(l.lstTemplates->topLevelItemCount(), 3);
    QTreeWidgetItem* added = l.lstTemplates->topLevelItem(2);
    EXPECT_EQ(added->data(0, Qt::UserRole).toString(), QStringLiteral("T%1").arg(id));
    // The text went in with both \r\n and \n. The text field turns either into one line break, so
    // a bare \n is what comes back.
    EXPECT_EQ(frmRptHeadTemplate::headOf(added), QStringLiteral("wiersz 1\nwiersz 2\nwiersz 3"));
    EXPECT_EQ(added->text(1), QStringLiteral("wiersz 1"));

    select(l, 0);
    frmEditRptTemplate d(app, l);
    d.load(1);
    EXPECT_EQ(d.txtTitle->text(), QStringLiteral("Plan dochodów"));
    EXPECT_EQ(d.txtHead->toPlainText(), QStringLiteral("Załącznik nr 1\ndo uchwały"));
    d.txtTitle->setText(QStringLiteral("Plan wydatków"));
    d.txtHead->clear();
    ASSERT_TRUE(d.cmdOK_Click());
    EXPECT_EQ(l.lstTemplates->topLevelItemCount(), 3);
    EXPECT_EQ(l.lstTemplates->topLevelItem(0)->text(0), QStringLiteral("Plan wydatków"));
    EXPECT_TRUE(app.dataConnection->scalar(QStringLiteral("select tem_head is null from rptTemplates where tem_id = 1")).toBool());
    // Three templates from the set-up and one added: the edit changed its row and did not insert
    // another.
    EXPECT_EQ(count(), 4);

    // The new one can be chosen at once, its line breaks kept.
    select(l, 2);
    l.cmdSelect_Click();
    EXPECT_EQ(opener.txtHead->toPlainText(), QStringLiteral("wiersz 1\nwiersz 2\nwiersz 3"));
    // 32767 is Qt's own default, so choosing a template puts no limit on the opener's field, while
    // the edit window below allows 150 characters.
    EXPECT_EQ(opener.txtTitle->maxLength(), 32767);
    frmEditRptTemplate limits(app, l);
    EXPECT_EQ(limits.txtTitle->maxLength(), 150);
}

// However long the texts, both columns keep their widths and each text is whole in its
// tooltip; the header text's first line stands in the list, and both windows are blue.
TEST_F(RptTemplatesTest, LongTextsAreCutInColumnsThatKeepTheirWidths)
{
    // The phrase has 28 characters; six times makes 168, cut to 150, the longest title the edit
    // window takes.
    const QString longTitle = QString(QStringLiteral("Plan wydatków budżetu gminy ")).repeated(6).left(150);
    const QString longLine = QStringLiteral("do Uchwały Nr I/1/2026 Rady Gminy w Wólce z dnia 28 grudnia 2026 r. w sprawie budżetu");
    const struct {
        QString title, head, firstLine;
    } cases[] = {
        {QStringLiteral("Krótki"), QStringLiteral("Załącznik nr 1"), QStringLiteral("Załącznik nr 1")},
        {longTitle, QStringLiteral("Załącznik nr 2\r\n") + longLine, QStringLiteral("Załącznik nr 2")},
        {longTitle, longLine + QStringLiteral("\nRady Gminy"), longLine},
        {QString(), QString(), QString()},
    };
    for (const auto& c : cases)
        rpttemplates::addTemplate(*app.dataConnection, 1, c.title, c.head);
    frmRptHeadTemplate l(app, &opener);
    l.show();
    // The final column and viewport widths are known only once the shown window has been laid out.
    QCoreApplication::processEvents();
    // An equal smallest and largest size means that the window cannot be resized.
    EXPECT_EQ(l.minimumSize(), l.maximumSize());
    EXPECT_EQ(l.size(), QSize(twips(8940), twips(4920)));
    EXPECT_EQ(l.lstTemplates->columnWidth(0), twips(3000));
    EXPECT_EQ(l.lstTemplates->columnWidth(1), twips(5000));
    // Columns wider than the viewport would bring up a horizontal scroll bar.
    EXPECT_LE(l.lstTemplates->columnWidth(0) + l.lstTemplates->columnWidth(1), l.lstTemplates->viewport()->width());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        // Rows 0 and 1 are the templates from the set-up, so the cases begin at row 2.
        QTreeWidgetItem* row = l.lstTemplates->topLevelItem(2 + i);
        EXPECT_EQ(row->text(0), cases[i].title);
        EXPECT_EQ(row->toolTip(0), cases[i].title);
        EXPECT_EQ(row->text(1), cases[i].firstLine);
        // The tooltip has the header as stored, the \r\n of the second case included; the opener's
        // field further down shows the same break as \n.
        EXPECT_EQ(row->toolTip(1), cases[i].head);
    }
    // Row 3 has the title of 150 characters, which does not fit into its column; row 2 has a short
    // one, which does.
    EXPECT_TRUE(lists::isCut(l.lstTemplates, l.lstTemplates->model()->index(3, 0)));
    EXPECT_FALSE(lists::isCut(l.lstTemplates, l.lstTemplates->model()->index(2, 0)));

    // The whole header text is what the clerk chooses.
    l.lstTemplates->setCurrentItem(l.lstTemplates->topLevelItem(3));
    l.cmdSelect_Click();
    EXPECT_EQ(opener.txtHead->toPlainText(), QStringLiteral("Załącznik nr 2\n") + longLine);
    EXPECT_EQ(opener.txtTitle->text(), longTitle);

    frmEditRptTemplate d(app, l);
    d.show();
    QCoreApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(&l), static_cast<QWidget*>(&d)}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0x52, 0x7B, 0xAD));
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
    }
    EXPECT_EQ(d.size(), QSize(twips(7065), twips(3540)));
    for (QLabel* label : d.findChildren<QLabel*>())
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white)) << label->text().toStdString();
}

TEST_F(RptTemplatesTest, DeletingAsksWithNoAsTheDefault)
{
    frmRptHeadTemplate l(app, &opener);
    select(l, 1);
    script.answers.clear();  // Enter: the default, No
    l.cmdDelete_Click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, QStringLiteral("Czy na pewno chcesz usunąć ten wpis?"));
    EXPECT_EQ(script.messages[0].buttons, ui::Buttons::YesNo);
    // Buttons are counted from 0, so 1 is the second of Yes and No.
    EXPECT_EQ(script.messages[0].defaultButton, 1);
    EXPECT_EQ(count(), 3);
    script.answers = {ui::Answer::Yes};
    l.cmdDelete_Click();
    EXPECT_EQ(count(), 2);
    // The table still has two rows, but one of them is of type 2 and is not listed.
    EXPECT_EQ(l.lstTemplates->topLevelItemCount(), 1);
}

TEST_F(RptTemplatesTest, SavingATemplateDeletedMeanwhileIsReported)
{
    frmRptHeadTemplate l(app, &opener);
    select(l, 0);
    // Removes the row behind the back of the open list, which still shows it.
    app.dataConnection->execute(QStringLiteral("delete from rptTemplates where tem_id = 1"));
    EXPECT_FALSE(save(l, 1, QStringLiteral("x"), QStringLiteral("y")));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("usunięty"))) << errors[0].description.toStdString();
    // The failed save leaves the list as it was, with the old title and not "x".
    EXPECT_EQ(l.lstTemplates->topLevelItem(0)->text(0), QStringLiteral("Plan dochodów"));
    // Three less the deleted one: the save must not bring the template back as a new row.
    EXPECT_EQ(count(), 2);
}

}  // namespace
