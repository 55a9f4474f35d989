/*
 * Gives ParagraphListWindow what is particular to the year's paragraphs: the captions, the query
 * on app_.tableParagraphs, the editor and a search row under the tabs. The base class reaches the
 * data through readRows and the dialog through openEditor. showForm constructs the window, loads
 * it and then runs it modally, in that order.
 */
#include "classification/frmParagraphs1.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditParagraph.h"
#include "library/AppState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

void frmParagraphs1::showForm(AppState& app, QWidget* parent)
{
    frmParagraphs1 window(app, parent);
    window.Form_Load();
    window.exec();
}

frmParagraphs1::frmParagraphs1(AppState& app, QWidget* parent)
    : ParagraphListWindow(app, parent,
                          {"frmParagraphs1", "frmParagraphs1.frm", Caption, QStringLiteral("Paragrafy dochodów"),
                           QStringLiteral("Paragrafy wydatków"), 7200,
                           {Reload::OnceADialogOpened, QStringLiteral("paragraphs"), "Sub Form_Unload"}})
{
    dictionary::makeSearchBox(this, txtSearch, cmdSearch);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    auto* search = new QHBoxLayout;
    search->addWidget(txtSearch, 1);
    search->addWidget(cmdSearch);
    build({tab, search});
    lstParagraphs = list();
}

void frmParagraphs1::cmdSearch_Click()
{
    // The flags stand for whole words and case sensitivity, as in frmSubFunctions: with both
    // false, a part of a word matches in either case.
    searchList(txtSearch->text(), false, false);
}

std::vector<ParagraphListWindow::Row> frmParagraphs1::readRows(bool secondSide)
{
    std::vector<Row> rows;
    for (const classification::ParagraphRow& r :
         classification::readParagraphs(*app_.dataConnection, app_.tableParagraphs, secondSide))
        rows.push_back({r.par_id, {r.par_symbol, r.par_desc}});
    return rows;
}

void frmParagraphs1::openEditor(std::int32_t id)
{
    frmEditParagraph dialog(app_, this);
    dialog.openForm(id, side());
}
