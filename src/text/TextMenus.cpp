// The text window's Edit, Insert and Format menus.

#include "text/frmBillText.h"

#include "platform/ui/Ui.h"
#include "platform/wordproc/Editor.h"
#include "text/TextImport.h"
#include "text/frmFindReplace.h"
#include "text/frmEditFrames.h"
#include "text/frmParagraphFormat.h"
#include "library/AppState.h"
#include "text/modTX.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// formatFor decides the format from the chosen path and not from the filter picked, so a file
// found through the last entry is still converted when its name ends in rtf or doc.
const QString InsertFileFilter = QStringLiteral(
    "Pliki tekstowe (*.txt);;Tekst sformatowany RTF (*.rtf);;Dokumenty programu Word (*.doc);;Wszystkie pliki (*.*)");

}  // namespace

void frmBillText::buildTextMenus()
{
    // Creates one entry and wires it up. The action is also added to the window itself, because a
    // shortcut with WidgetWithChildrenShortcut works while the focus is in a widget that holds the
    // action or in one of its children. The object name is the key by which menus and buttons are
    // found later.
    auto add = [this](QMenu* menu, const char* name, const QString& caption, QKeySequence key, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QString::fromLatin1(name)); };
    // The Edit menu is inserted in front of the View menu, which is found by its object name. If
    // there is none, viewMenu stays null and insertMenu() puts Edit at the end.
    QAction* viewMenu = nullptr;
    for (QAction* a : menuBar->actions())
        if (a->menu() && a->menu()->objectName() == u"mnuView")
            viewMenu = a;

    mnuEdit = new QMenu(QStringLiteral("&Edycja"), menuBar);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    menuBar->insertMenu(viewMenu, mnuEdit);
    // aboutToShow comes before the menu is painted, so the entries are already up to date when the
    // user sees them.
    connect(mnuEdit, &QMenu::aboutToShow, this, &frmBillText::mnuEdit_Click);
    mnuEditUndo = add(mnuEdit, "mnuEditUndo", QStringLiteral("Co&fnij"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                      &frmBillText::mnuEditUndo_Click);
    mnuEditRedo = add(mnuEdit, "mnuEditRedo", QStringLiteral("&Powtórz"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                      &frmBillText::mnuEditRedo_Click);
    separator(mnuEdit, "mnuEditLine1");
    mnuEditCopy = add(mnuEdit, "mnuEditCopy", QStringLiteral("&Kopiuj"), QKeySequence(Qt::CTRL | Qt::Key_C),
                      &frmBillText::mnuEditCopy_Click);
    mnuEditCut = add(mnuEdit, "mnuEditCut", QStringLiteral("Wyt&nij"), QKeySequence(Qt::CTRL | Qt::Key_X),
                     &frmBillText::mnuEditCut_Click);
    mnuEditPaste = add(mnuEdit, "mnuEditPaste", QStringLiteral("Wkl&ej"), QKeySequence(Qt::CTRL | Qt::Key_V),
                       &frmBillText::mnuEditPaste_Click);
    separator(mnuEdit, "mnuEditLine2");
    mnuEditDelete = add(mnuEdit, "mnuEditDelete", QStringLiteral("&Wyczyść"), QKeySequence(),
                        &frmBillText::mnuEditDelete_Click);
    mnuEditSelectAll = add(mnuEdit, "mnuEditSelectAll", QStringLiteral("Z&aznacz wszystko"),
                           QKeySequence(Qt::CTRL | Qt::Key_A), &frmBillText::mnuEditSelectAll_Click);
    separator(mnuEdit, "mnuEditLine3");
    mnuEditFind = add(mnuEdit, "mnuEditFind", QStringLiteral("&Znajdź..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                      &frmBillText::mnuEditFind_Click);
    mnuEditReplace = add(mnuEdit, "mnuEditReplace", QStringLiteral("Za&mień..."), QKeySequence(Qt::CTRL | Qt::Key_H),
                         &frmBillText::mnuEditReplace_Click);

    mnuInsert = menuBar->addMenu(QStringLiteral("&Wstaw"));
    mnuInsert->setObjectName(QStringLiteral("mnuInsert"));
    mnuInsertFile = add(mnuInsert, "mnuInsertFile", QStringLiteral("&Plik..."), QKeySequence(),
                        &frmBillText::mnuInsertFile_Click);
    mnuInsertPicture = add(mnuInsert, "mnuInsertPicture", QStringLiteral("&Rysunek..."), QKeySequence(),
                           &frmBillText::mnuInsertPicture_Click);
    separator(mnuInsert, "mnuInsertLine1");
    mnuInsertPageBreak = add(mnuInsert, "mnuInsertPageBreak", QStringLiteral("Znak końca &strony"), QKeySequence(),
                             &frmBillText::mnuInsertPageBreak_Click);
    mnuInsertPageNumber = add(mnuInsert, "mnuInsertPageNumber", QStringLiteral("Numer strony"), QKeySequence(), [] {});
    mnuInsertPageNumber->setEnabled(false);

    mnuFormat = menuBar->addMenu(QStringLiteral("&Format"));
    mnuFormat->setObjectName(QStringLiteral("mnuFormat"));
    mnuFormatFont = add(mnuFormat, "mnuFormatFont", QStringLiteral("&Czcionka..."), QKeySequence(),
                        &frmBillText::mnuFormatFont_Click);
    mnuFormatParagraph = add(mnuFormat, "mnuFormatParagraph", QStringLiteral("Akapit.&.."), QKeySequence(),
                             &frmBillText::mnuFormatParagraph_Click);
    mnuFormatList = add(mnuFormat, "mnuFormatList", QStringLiteral("Wy&punktowanie i numerowanie..."), QKeySequence(),
                        &frmBillText::mnuFormatList_Click);
    mnuFormatFrames = add(mnuFormat, "mnuFormatFrames", QStringLiteral("Obramowanie..."), QKeySequence(),
                          &frmBillText::mnuFormatFrames_Click);
    separator(mnuFormat, "mnuFormatLine1");
    mnuFormatHeaderFooter = add(mnuFormat, "mnuFormatHeaderFooter", QStringLiteral("Nagłówek/stopka..."),
                                QKeySequence(), &frmBillText::mnuFormatHeaderFooter_Click);
    // Stays disabled until mnuViewHeaderFooter_Click turns the header view on, and is disabled
    // again when the header and footer are removed.
    mnuFormatHeaderFooter->setEnabled(false);
    separator(mnuFormat, "mnuFormatLine2");
    mnuFormatTextColor = add(mnuFormat, "mnuFormatTextColor", QStringLiteral("Kolor tekstu..."), QKeySequence(),
                             &frmBillText::mnuFormatTextColor_Click);
    mnuFormatBackcolor = add(mnuFormat, "mnuFormatBackcolor", QStringLiteral("Kolor tła..."), QKeySequence(),
                             &frmBillText::mnuFormatBackcolor_Click);
    // These come after the menus above because addMenu() appends to the bar, and because the
    // header command wired up in buildViewAndToolbars switches mnuFormatHeaderFooter, which has to
    // exist by then.
    buildTableMenu();
    buildViewAndToolbars();
}

// The states are read only here: between two openings the entries, and with them their
// shortcuts, keep what the last opening decided.
void frmBillText::mnuEdit_Click()
{
    // The toolbar twins of these entries are refreshed by txEdit_PosChange instead, when the caret
    // moves. A change to the rules here has to be made there too, or menu and toolbar will
    // disagree.
    QTextEdit* area = txEdit->textArea();
    QTextDocument* doc = area->document();
    mnuEditUndo->setEnabled(doc->isUndoAvailable());
    mnuEditRedo->setEnabled(doc->isRedoAvailable());
    const bool canCopy = area->textCursor().hasSelection();
    mnuEditCopy->setEnabled(canCopy);
    mnuEditCut->setEnabled(canCopy);
    // canPaste() depends on the clipboard, which other programs can change at any time, so its
    // answer holds for the moment of opening.
    mnuEditPaste->setEnabled(area->canPaste());
    const QTextCursor c = area->textCursor();
    mnuEditDelete->setEnabled(c.selectionEnd() - c.selectionStart() > 0);
}

// The text area is asked for at each call and not kept in a member, so these commands act on the
// one the editor gives at that moment.
void frmBillText::mnuEditUndo_Click() { txEdit->textArea()->undo(); }
void frmBillText::mnuEditRedo_Click() { txEdit->textArea()->redo(); }
void frmBillText::mnuEditCopy_Click() { txEdit->textArea()->copy(); }
void frmBillText::mnuEditCut_Click() { txEdit->textArea()->cut(); }
void frmBillText::mnuEditPaste_Click() { txEdit->textArea()->paste(); }

void frmBillText::mnuEditDelete_Click()
{
    // The clipboard keeps what it held.
    QTextCursor c = txEdit->textArea()->textCursor();
    // textCursor() returns a copy. Removing through it changes the document, and setTextCursor()
    // then puts the visible caret where the text was. Without a selection nothing is removed.
    c.removeSelectedText();
    txEdit->textArea()->setTextCursor(c);
}

void frmBillText::mnuEditSelectAll_Click()
{
    // The pointer shape is set on the viewport, since that child widget lies under the mouse and
    // its own cursor wins over the one of the surrounding text edit. The old shape is kept and put
    // back afterwards.
    QWidget* surface = txEdit->textArea()->viewport();
    const QCursor kept = surface->cursor();
    surface->setCursor(Qt::WaitCursor);
    txEdit->textArea()->selectAll();
    surface->setCursor(kept);
}

void frmBillText::mnuEditFind_Click()
{
    // The window is shown without blocking, so the user can go on editing. It has to live on the
    // heap and delete itself on closing; otherwise closed windows would pile up as children of
    // this form until the form itself goes. Each call opens a new one.
    auto* d = new frmFindReplace(txEdit->textArea(), frmFindReplace::Find, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->show();
}

void frmBillText::mnuEditReplace_Click()
{
    // Same lifetime as in mnuEditFind_Click; the mode argument is what differs.
    auto* d = new frmFindReplace(txEdit->textArea(), frmFindReplace::Replace, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->show();
}

void frmBillText::mnuFormatFont_Click()
{
    QTextEdit* area = txEdit->textArea();
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, area->currentFont(), this, QStringLiteral("Czcionka"));
    // getFont() returns a font even after Cancel, so ok is what tells whether to apply it.
    if (!ok)
        return;
    QTextCharFormat f;
    // Properties the font does not set explicitly stay out of the format, and the merge then
    // leaves them, as well as colours, untouched in the text. Without a selection the merged
    // format applies to what is typed next.
    f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    area->mergeCurrentCharFormat(f);
}

void frmBillText::mnuFormatHeaderFooter_Click() {}

void frmBillText::mnuFormatParagraph_Click()
{
    // exec() returns after the dialog is closed, so it can live on the stack. It gets the text
    // area and not the editor.
    frmParagraphFormat dialog(txEdit->textArea(), this);
    dialog.exec();
}

void frmBillText::mnuFormatList_Click()
{
    frmListFormat dialog(txEdit->textArea(), this);
    dialog.exec();
}

void frmBillText::mnuFormatFrames_Click()
{
    // The dialog receives just the application state, so the editor to work on must be stored
    // there before the dialog is built.
    app_.targetTextControl = txEdit;
    frmEditFrames dialog(app_, this);
    dialog.exec();
}

// The first argument picks the colour: 1 for the text, 2 for its background. The toolbar's colour
// buttons call these same two handlers.
void frmBillText::mnuFormatTextColor_Click() { modTX::FormatColorProc(1, txEdit->textArea()); }
void frmBillText::mnuFormatBackcolor_Click() { modTX::FormatColorProc(2, txEdit->textArea()); }

void frmBillText::mnuInsertFile_Click()
{
    ui::FileDialog d;
    d.kind = ui::FileDialog::Kind::Open;
    d.caption = QStringLiteral("Wstaw tekst z pliku");
    d.filter = InsertFileFilter;
    d.fileName = insertFileName;
    const QString path = ui::service().file(d);
    if (path.isEmpty())
        return;
    // Just the name is remembered, without its folder, and offered again the next time. A
    // cancelled dialog returns before this and keeps the earlier name.
    insertFileName = QFileInfo(path).fileName();
    // The import runs on this thread and the window does not respond meanwhile, hence the changed
    // pointer. The override cursors form a stack, so each set needs one restore; a return added in
    // between would leave the pointer changed.
    QApplication::setOverrideCursor(Qt::SizeVerCursor);
    QTextCursor c = txEdit->textArea()->textCursor();
    // insertFile works on a copy of the caret. On success the copy, now moved by the insertion,
    // becomes the visible caret; on failure the caret and selection stay as they were.
    if (textimport::insertFile(c, path, textimport::formatFor(path)))
        txEdit->textArea()->setTextCursor(c);
    else
        ui::msgBox(QStringLiteral("Nie można zaimportować pliku: ") + path, ui::Buttons::Ok, ui::Icon::None);
    QApplication::restoreOverrideCursor();
}

void frmBillText::mnuInsertPicture_Click() { modTX::InsertImage(*txEdit); }

void frmBillText::mnuInsertPageBreak_Click()
{
    // The copy ends up at the start of the new page, and setting it back takes the visible caret
    // there.
    QTextCursor c = txEdit->textArea()->textCursor();
    textimport::insertPageBreak(c);
    txEdit->textArea()->setTextCursor(c);
}
