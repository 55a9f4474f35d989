/*
 * Checks the number format list and its edit dialog over the UserFormats table. A format has three
 * parts, for positive, negative and zero, joined by semicolons, and exists in three spellings:
 * stored with a decimal point, shown with a decimal comma, and a working copy in
 * app.numberFormats, found by frt_id, with commas in place of blanks. Filling the list also fills
 * app.numberFormats. The tests act through the forms and then compare the table, the list and that
 * working copy.
 */
#include "../library/BudgetFixture.h"

#include "library/SchemaUpgrade.h"
#include "platform/ui/Ui.h"
#include "reporting/UserFormats.h"
#include "reporting/frmFormats.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace {

class FormatsTest : public BudgetFixture {
protected:
    ui::ScriptedService script;
    ui::ScopedService scoped{script};

    void SetUp() override
    {
        BudgetFixture::SetUp();
        // Later counts rely on this leaving two formats, Standardowy as the default and Bez
        // groszy.
        updateDataBase(app);
        answerErrors(errortrap::LeaveProcedure);
    }
    QString stored(const QString& name)
    {
        return app.dataConnection->scalar(QStringLiteral("select frt_Format from UserFormats where frt_name = ?"), {name})
            .toString();
    }
    std::int64_t count() { return app.dataConnection->scalar(QStringLiteral("select count(*) from UserFormats")).toLong(); }
    std::int32_t idOf(const QString& name)
    {
        return std::int32_t(
            app.dataConnection->scalar(QStringLiteral("select frt_id from UserFormats where frt_name = ?"), {name}).toLong());
    }
    // Finds a list row by the name in column 0, or gives null when there is none. Tests look rows
    // up again after an action, since refilling the list may replace the items.
    QTreeWidgetItem* row(frmFormats& f, const QString& name)
    {
        for (int i = 0; i < f.lstFormats->topLevelItemCount(); ++i)
            if (f.lstFormats->topLevelItem(i)->text(0) == name)
                return f.lstFormats->topLevelItem(i);
        return nullptr;
    }
    void select(frmFormats& f, const QString& name)
    {
        QTreeWidgetItem* item = row(f, name);
        // In a helper, ASSERT_TRUE leaves just the helper: the test records a failure and carries
        // on with the old selection.
        ASSERT_TRUE(item);
        f.lstFormats->setCurrentItem(item);
    }
    // Fills the edit dialog and presses OK without showing it. An id of 0 adds a format; the id of
    // an existing row edits that row. The result tells whether the dialog accepted the input.
    bool save(std::int32_t id, const QString& name, const QString& pos, const QString& neg, const QString& zero)
    {
        frmEditFormat d(app, id);
        d.txtName->setText(name);
        d.txtPositive->setText(pos);
        d.txtNegative->setText(neg);
        d.txtZero->setText(zero);
        return d.cmdOK_Click();
    }
};

TEST_F(FormatsTest, ListShowsTheShownFormTheDefaultBoldAndFillsNumberFormats)
{
    frmFormats f(app);
    ASSERT_EQ(f.lstFormats->topLevelItemCount(), 2);
    QTreeWidgetItem* standard = row(f, QStringLiteral("Standardowy"));
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->text(1), QStringLiteral("# ### ##0,00;- # ### ##0,00;0,00"));
    EXPECT_EQ(standard->data(0, Qt::UserRole).toString(), QStringLiteral("F%1").arg(idOf(QStringLiteral("Standardowy"))));
    EXPECT_TRUE(standard->font(0).bold());
    EXPECT_TRUE(standard->font(1).bold());
    EXPECT_FALSE(row(f, QStringLiteral("Bez groszy"))->font(0).bold());
    EXPECT_EQ(app.numberFormats.at(size_t(idOf(QStringLiteral("Standardowy")))),
              QStringLiteral("#,###,##0.00;-,#,###,##0.00;0.00"));
}

TEST_F(FormatsTest, TheEditDialogsChecksInOrderStoreNothing)
{
    const QString longName(51, u'x');
    // The third row leaves both parts empty and expects the complaint about the positive one,
    // which is checked first. Names are compared without regard to case, so standardowy collides
    // with Standardowy. In the last row neither part is too long alone: the limit of 50 counts all
    // three parts and the two semicolons.
    const struct {
        const char* name;
        const char* pos;
        const char* neg;
        const char* message;
        const char* focus;
    } cases[] = {
        {"", "0", "0", "Pole nazwa nie może być puste", "txtName"},
        {"standardowy", "0", "0", "Ta nazwa już istnieje. Wprowadź inną nazwę", "txtName"},
        {"Nowy", "", "", "Pole 'Format liczby dodatniej nie może być puste", "txtPositive"},
        {"Nowy", "0", "", "Pole 'Format liczby ujemnej nie może być puste", "txtNegative"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "0", "0", "Nazwa formatu może mieć najwyżej 50 znaków",
         "txtName"},
        {"Nowy", "# ### ### ### ##0,00 zł", "- # ### ### ### ##0,00 zł", "Format liczby (trzy części razem ze średnikami) może mieć najwyżej 50 znaków",
         "txtPositive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        frmEditFormat d(app, 0);
        d.show();
        d.txtName->setText(QString::fromUtf8(c.name));
        d.txtPositive->setText(QString::fromUtf8(c.pos));
        d.txtNegative->setText(QString::fromUtf8(c.neg));
        script.messages.clear();
        EXPECT_FALSE(d.cmdOK_Click());
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0].text, QString::fromUtf8(c.message));
        ASSERT_TRUE(d.focusWidget());
        EXPECT_EQ(d.focusWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_EQ(count(), 2);
    }
}

TEST_F(FormatsTest, StoredWithAPointShownWithACommaWorkingWithCommasForBlanks)
{
    // The parts may mix comma and point; both are stored with a point. The empty zero part is
    // stored as a single blank, which the working copy turns into a comma, like the blank before
    // zł.
    ASSERT_TRUE(save(0, QStringLiteral("Złote"), QStringLiteral("# ##0,00 zł"), QStringLiteral("-# ##0.00 zł"), QString()));
    EXPECT_EQ(stored(QStringLiteral("Złote")), QStringLiteral("# ##0.00 zł;-# ##0.00 zł; "));
    frmFormats f(app);
    EXPECT_EQ(row(f, QStringLiteral("Złote"))->text(1), QStringLiteral("# ##0,00 zł;-# ##0,00 zł; "));
    EXPECT_FALSE(row(f, QStringLiteral("Złote"))->font(0).bold());
    EXPECT_EQ(app.numberFormats.at(size_t(idOf(QStringLiteral("Złote")))), QStringLiteral("#,##0.00,zł;-#,##0.00,zł;,"));
    // The edit dialog reads it back in its shown form.
    frmEditFormat d(app, idOf(QStringLiteral("Złote")));
    EXPECT_EQ(d.txtPositive->text(), QStringLiteral("# ##0,00 zł"));
    EXPECT_EQ(d.txtZero->text(), QStringLiteral(" "));
}

TEST_F(FormatsTest, KeepingItsOwnNameIsAcceptedChangingItsCaseIsNot)
{
    const std::int32_t id = idOf(QStringLiteral("Bez groszy"));
    EXPECT_TRUE(save(id, QStringLiteral("Bez groszy"), QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("0")));
    EXPECT_EQ(stored(QStringLiteral("Bez groszy")), QStringLiteral("0;-0;0"));
    // The duplicate check ignores case but exempts a format when its name is spelled exactly as
    // stored, so BEZ GROSZY collides with its own row.
    EXPECT_FALSE(save(id, QStringLiteral("BEZ GROSZY"), QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("0")));
    EXPECT_EQ(script.lastText(), QStringLiteral("Ta nazwa już istnieje. Wprowadź inną nazwę"));
}

TEST_F(FormatsTest, SavingAFormatDeletedMeanwhileIsReportedAndTheDialogStaysOpen)
{
    const std::int32_t id = idOf(QStringLiteral("Bez groszy"));
    frmEditFormat d(app, id);
    // The dialog has already read the row, so saving now finds nothing to update; that must be an
    // error rather than a silent success or a new row.
    app.dataConnection->execute(QStringLiteral("delete from UserFormats where frt_id = ?"), {id});
    EXPECT_FALSE(d.cmdOK_Click());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].description.contains(QStringLiteral("usunięty"))) << errors[0].description.toStdString();
    EXPECT_EQ(count(), 1);
}

TEST_F(FormatsTest, DeletingTheDefaultIsRefusedAnotherAsksWithNoKeepingIt)
{
    frmFormats f(app);
    const auto before = app.numberFormats;
    select(f, QStringLiteral("Standardowy"));
    f.cmdDelete_Click();
    EXPECT_EQ(script.lastText(),
              QStringLiteral("Nie można usunąć domyślnego formatu. Ustaw inny format jako domyślny i spróbuj ponownie"));
    select(f, QStringLiteral("Bez groszy"));
    script.answers = {ui::Answer::No};
    f.cmdDelete_Click();
    EXPECT_EQ(script.lastText(), QStringLiteral("Czy na pewno chcesz usunąć ten format?"));
    EXPECT_EQ(script.messages.back().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(count(), 2);
    script.answers = {ui::Answer::Yes};
    f.cmdDelete_Click();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(f.lstFormats->topLevelItemCount(), 1);
    // The deleted format stays in numberFormats until the list is filled again.
    EXPECT_EQ(app.numberFormats, before);
}

TEST_F(FormatsTest, SetDefaultMovesTheBoldAndTheFlagAndRollsBackOnFailure)
{
    frmFormats f(app);
    select(f, QStringLiteral("Bez groszy"));
    f.cmdSetDefault_Click();
    EXPECT_TRUE(row(f, QStringLiteral("Bez groszy"))->font(0).bold());
    EXPECT_FALSE(row(f, QStringLiteral("Standardowy"))->font(1).bold());
    auto defaults = [&] {
        // Joins the names of all flagged rows, so two defaults would show as a list with a comma
        // and none as empty text.
        return app.dataConnection->scalar(QStringLiteral("select group_concat(frt_name) from UserFormats where frt_isDefault"))
            .toString();
    };
    EXPECT_EQ(defaults(), QStringLiteral("Bez groszy"));
    f.cmdSetDefault_Click();
    EXPECT_EQ(defaults(), QStringLiteral("Bez groszy"));
    // Another copy deleted the chosen row: the one default stays.
    select(f, QStringLiteral("Standardowy"));
    app.dataConnection->execute(QStringLiteral("delete from UserFormats where frt_name = 'Standardowy'"));
    // The list was not refilled, so Standardowy can still be chosen. Its row is gone, so if the
    // old flag has been cleared by then, that must be rolled back or no default would remain.
    f.cmdSetDefault_Click();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(defaults(), QStringLiteral("Bez groszy"));
    EXPECT_FALSE(app.dataConnection->inTransaction());
    EXPECT_TRUE(row(f, QStringLiteral("Bez groszy"))->font(0).bold());
}

TEST_F(FormatsTest, AddingAndCancellingRefillsTheListAndStoresNothing)
{
    frmFormats f(app);
    std::vector<std::int32_t> asked;
    // Replaces the edit dialog and records the ids it would be opened with; 0 means a new format,
    // and the edit click with nothing selected must add no entry.
    f.editFormat = [&](std::int32_t id) { asked.push_back(id); };
    // Emptied so that finding it filled again shows that the list reloads after Add, even though
    // nothing was added.
    app.numberFormats.clear();
    f.cmdAdd_Click();
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(app.numberFormats.empty());
    f.cmdEdit_Click();  // nothing selected
    select(f, QStringLiteral("Bez groszy"));
    f.cmdEdit_Click();
    EXPECT_EQ(asked, (std::vector<std::int32_t>{0, idOf(QStringLiteral("Bez groszy"))}));
}

}  // namespace
