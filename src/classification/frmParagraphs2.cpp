/*
 * Gives ParagraphListWindow the rows of readParagraphsPrzych and the editor frmEditParagraph2. It
 * has the tabs above the list but, unlike frmParagraphs1, no search row.
 */
#include "classification/frmParagraphs2.h"

#include "classification/ClassificationQueries.h"
#include "classification/frmEditParagraph2.h"
#include "library/AppState.h"

void frmParagraphs2::showForm(AppState& app, QWidget* parent)
{
    frmParagraphs2 window(app, parent);
    // The constructor builds the controls but does not load them, so this call has to come before
    // exec().
    window.Form_Load();
    window.exec();
}

frmParagraphs2::frmParagraphs2(AppState& app, QWidget* parent)
    : ParagraphListWindow(app, parent,
                          {"frmParagraphs2", "frmParagraphs2.frm", Caption, QStringLiteral("Paragrafy przychodów"),
                           QStringLiteral("Paragrafy rozchodów"), 6600,
                           {Reload::OnEveryClose, QStringLiteral("paragraphsPrzych"), "Sub Form_Unload"}})
{
    build({tab});
    lstParagraphs = list();
}

std::vector<ParagraphListWindow::Row> frmParagraphs2::readRows(bool secondSide)
{
    std::vector<Row> rows;
    for (const classification::ParagraphPrzychRow& r :
         classification::readParagraphsPrzych(*app_.dataConnection, secondSide))
        rows.push_back({r.parp_id, {r.parp_symbol, r.parp_desc}});
    return rows;
}

void frmParagraphs2::openEditor(std::int32_t id)
{
    frmEditParagraph2 dialog(app_, this);
    // The side goes along with the id, so that a new paragraph is opened for the tab being shown.
    dialog.openForm(id, side());
}
