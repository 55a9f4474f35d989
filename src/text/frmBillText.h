#pragma once

#include "platform/db/JetDate.h"
#include "platform/wordproc/Document.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class QAction;
class QCloseEvent;
class QComboBox;
class QMdiArea;
class QMenu;
class QMenuBar;
class QToolBar;
struct AppState;

namespace wordproc {
class Editor;
}

// The resolution's wording in the word processor, stored in docs.dat. There is one such
// window; opening the resolution it holds brings it forward with its unsaved changes, and
// opening another one first closes it (with the save question): when the user keeps it
// open, the other resolution is not opened.
class frmBillText : public QWidget {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmBillText");
    static inline const QString SaveQuestion = QStringLiteral("Czy zapisać zmiany?");

    // The main window's app.windows.openBillText. nullptr when no window is open on the
    // resolution afterwards.
    static frmBillText* OpenBillText(AppState& app, QMdiArea* mdi, std::int32_t BillId, const QString& blNumber,
                                     JetDate blDate);
    static frmBillText* instance(QMdiArea* mdi);
    // Closes the window, asking about unsaved changes; false when the user kept it open.
    static bool queryClose(QMdiArea* mdi);
    static QString captionFor(const QString& blNumber, JetDate blDate);

    frmBillText(AppState& app, std::int32_t billId, QWidget* parent = nullptr);
    ~frmBillText() override;

    // False when the window must not be shown (no row, unreadable text).
    bool Form_Load();
    bool populate_controls(const QString& which);
    void rearrange_controls();
    // False when the text could not be stored; it then still counts as changed.
    bool SaveTemplate();

    void mnuTemplateSave_Click();
    void mnuTemplateSaveAndQuit_Click();
    void mnu_pageSettings_Click();
    void mnu_print_Click();
    void mnuViewPageLayout_Click();
    void txEdit_Change();
    // True when the key was one of the Polish letters and is done with.
    bool txEdit_KeyDown(int keyCode, int shift);
    void txEdit_HeaderFooterActivated(int kind);
    void txEdit_HeaderFooterDeactivated();
    void cboFont_Click();
    void cboFontSize_Click();
    void cboZoom_Click();

    // Edit, Insert and Format menus (TextMenus.cpp).
    void mnuEdit_Click();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();
    void mnuEditCopy_Click();
    void mnuEditCut_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuEditSelectAll_Click();
    void mnuEditFind_Click();
    void mnuEditReplace_Click();
    void mnuFormatFont_Click();
    void mnuFormatFrames_Click();
    void mnuFormatParagraph_Click();
    void mnuFormatList_Click();
    void mnuFormatHeaderFooter_Click();
    void mnuFormatTextColor_Click();
    void mnuFormatBackcolor_Click();
    void mnuInsertFile_Click();
    void mnuInsertPicture_Click();
    void mnuInsertPageBreak_Click();

    // View menu and toolbars (Toolbars.cpp).
    void mnuViewNormal_Click();
    void mnuViewHeaderFooter_Click();
    void mnuViewControlCharacters_Click();
    void txEdit_PosChange();
    // The font and size boxes show the font under the caret, or nothing for a mixed selection.
    void followCaretFont();
    void tbrDynamic_ButtonClick(QAction* button);
    void tbrStatic_ButtonClick(QAction* button);
    // A toolbar button by its key; nullptr for none.
    QAction* button(const QString& key) const;

    // Table menu (TableMenu.cpp).
    void mnuTable_Click();
    void mnuTableInsertTable_Click();
    void mnuTableInsertTableColumnToTheLeft_Click();
    void mnuTableInsertTableColumnToTheRight_Click();
    void mnuTableInsertTableRowAbove_Click();
    void mnuTableInsertTableRowBelow_Click();
    void mnuTableDeleteTable_Click();
    void mnuTableDeleteColumn_Click();
    void mnuTableDeleteRows_Click();
    void mnuTableSelectTable_Click();
    void mnuTableSelectRow_Click();
    void mnuTableSelectCell_Click();
    void mnuTableGridLines_Click();
    void mnuTableProperties_Click();

    QWidget* frame();

    std::int32_t billId = 0;
    bool documentChanged = false;
    std::int16_t activeHeaderFooter = 0;
    // The page format while the page setup dialog edits it.
    wordproc::PageFormat pageFormat;

    wordproc::Editor* txEdit = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* mnuTemplate = nullptr;
    QAction* mnuTemplateSave = nullptr;
    QAction* mnu_pageSettings = nullptr;
    QAction* mnu_print = nullptr;
    QAction* mnuTemplateSaveAndQuit = nullptr;
    QAction* mnuViewPageLayout = nullptr;
    QAction* mnuViewNormal = nullptr;
    QWidget* cbrTools = nullptr;
    QToolBar* tbrDynamic = nullptr;
    QToolBar* tbrStatic = nullptr;
    QComboBox* cboFont = nullptr;
    QComboBox* cboFontSize = nullptr;
    QComboBox* cboZoom = nullptr;
    QAction* switchheaderfooter = nullptr;
    QAction* gotofirst = nullptr;
    QAction* gotodefault = nullptr;
    QAction* insertpagenumber = nullptr;

    QMenu* mnuEdit = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditSelectAll = nullptr;
    QAction* mnuEditFind = nullptr;
    QAction* mnuEditReplace = nullptr;
    QMenu* mnuInsert = nullptr;
    QAction* mnuInsertFile = nullptr;
    QAction* mnuInsertPicture = nullptr;
    QAction* mnuInsertPageBreak = nullptr;
    QAction* mnuInsertPageNumber = nullptr;
    QMenu* mnuFormat = nullptr;
    QAction* mnuFormatFont = nullptr;
    QAction* mnuFormatFrames = nullptr;
    QAction* mnuFormatParagraph = nullptr;
    QAction* mnuFormatList = nullptr;
    QAction* mnuFormatHeaderFooter = nullptr;
    QAction* mnuFormatTextColor = nullptr;
    QAction* mnuFormatBackcolor = nullptr;
    QAction* mnuViewHeaderFooter = nullptr;
    QAction* mnuViewControlCharacters = nullptr;
    QMenu* mnuTable = nullptr;
    QAction* mnuTableInsertTable = nullptr;
    QAction* mnuTableInsertTableColumnToTheLeft = nullptr;
    QAction* mnuTableInsertTableColumnToTheRight = nullptr;
    QAction* mnuTableInsertTableRowAbove = nullptr;
    QAction* mnuTableInsertTableRowBelow = nullptr;
    QAction* mnuTableDeleteTable = nullptr;
    QAction* mnuTableDeleteColumn = nullptr;
    QAction* mnuTableDeleteRows = nullptr;
    QAction* mnuTableSelectTable = nullptr;
    QAction* mnuTableSelectRow = nullptr;
    QAction* mnuTableSelectCell = nullptr;
    QAction* mnuTableGridLines = nullptr;
    QAction* mnuTableProperties = nullptr;
    // The insert-file dialog offers the name of the file inserted last.
    QString insertFileName;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildTextMenus();
    void buildTableMenu();
    void buildViewAndToolbars();
    QString unreadableText(wordproc::ReadResult why) const;

    AppState& app_;
    bool loading_ = false;
};
