#pragma once

#include <QString>
#include <QWidget>
#include <Qt>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QToolButton;
class QTreeWidget;

// An edit field with a drop-down list of rows of several text cells, the chooser the
// entry windows pick a classification position with. It offers exactly what those windows
// use: the text, its typing limit, the columns and their widths (0 hides one), the list's
// width, rows added by the text of their first cell, cells read and written, the current
// row, an exact search of the first column, dropping the list down, and the events Change,
// KeyDown, ButtonClick, GotFocus and LostFocus.
//
// Rows and columns are numbered from 1, as the windows count them. Widths are twips.
// Choosing a row in the list writes its first cell into the text. The control checks
// nothing itself: a typed text that no row holds stays as typed, for the window to judge.
// Opening and closing the list does not count as leaving or entering the control; what is
// typed while the list is open goes into the text, and the list highlights the first row
// that begins with it.
class MultiColumnCombo : public QWidget {
    Q_OBJECT
public:
    explicit MultiColumnCombo(QWidget* parent = nullptr);
    ~MultiColumnCombo() override;

    QString text() const;
    void setText(const QString& text);
    void setMaxLength(int length);
    int maxLength() const;

    void setColumnCount(int columns);
    int columnCount() const;
    void setColumnWidth(int column, int twips);
    int columnWidth(int column) const;
    void setListWidth(int twips);
    int listWidth() const { return listWidth_; }

    // Adds a row whose first cell is text; returns its number.
    int addRow(const QString& text);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void clearRows();
    int rowCount() const;

    // The row last found or chosen, 0 when none.
    int currentRow() const { return currentRow_; }
    // The first row whose first cell equals text exactly becomes the current row; 0 when
    // none does (the current row is then left as it was).
    int findExact(const QString& text);

    void dropDown();
    bool isDroppedDown() const;

    // Where the list drops to, for a control at `field` (global): below it when its rows
    // fit there, otherwise on the side of the screen area with more room, shortened to what
    // that side holds.
    static QRect listGeometry(const QRect& field, int width, int rows, int rowHeight, int frame, const QRect& area);

    QLineEdit* editor() const { return edit_; }
    QTreeWidget* list() const { return list_; }

signals:
    void changed();
    void keyDown(int key, Qt::KeyboardModifiers shift);
    void buttonClicked();
    void gotFocus();
    void lostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int row);
    void closeList();
    // The keys that edit the text (characters, Backspace, Delete, the caret's moves).
    static bool typesIntoText(const QKeyEvent& e);
    // Highlights the first row that begins with the text, none when no row does.
    void followText();

    QLineEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QTreeWidget* list_ = nullptr;  // a popup of its own
    std::vector<int> widths_;  // as set, in twips
    int listWidth_ = 0;
    int currentRow_ = 0;
    bool listOpen_ = false;
};
