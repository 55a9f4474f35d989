#include "classification/ParagraphListWindow.h"

#include "classification/ClassificationCommon.h"
#include "platform/errortrap/ErrorTrap.h"

#include <QTabBar>
#include <QTreeWidget>

ParagraphListWindow::ParagraphListWindow(AppState& app, QWidget* parent, const OwnShape& own)
    : DictionaryListWindow(app, parent,
                           {.objectName = own.objectName,
                            .module = own.module,
                            .caption = own.caption,
                            .placement = Placement::OwnersMiddle,
                            .listName = "lstParagraphs",
                            .keyLetter = QStringLiteral("P"),
                            .headers = {QStringLiteral("Paragraf"), QStringLiteral("Treść")},
                            .firstColumnTwips = 1000,
                            .elasticColumn = 1,
                            .sizeTwips = {9000, own.heightTwips},
                            .editCaption = QStringLiteral("&Edyduj"),
                            .sorting = Sorting::FromTheFirstAdd,
                            .reload = own.reload})
{
    tab = classification::makeSideTabs(this, own.firstTab, own.secondTab);
    connect(tab, &QTabBar::currentChanged, this, [this] { Tab_Click(); });
}

void ParagraphListWindow::loadList()
{
    side_ = 0;
    populateLists();
}

void ParagraphListWindow::populateLists()
{
    fillList("Sub populateLists", [this] { return readRows(side_ != 0); });
}

void ParagraphListWindow::Tab_Click()
{
    errortrap::Procedure proc(module(), "Sub Tab_Click");
    proc.run([&] {
        side_ = classification::sideOfTab(tab, side_);
        proc.step(10, [&] { lstParagraphs->clear(); });
        proc.step(20, [&] { populateLists(); });
    });
}

void ParagraphListWindow::lstParagraphs_DblClick()
{
    cmdEdit_Click();
}
