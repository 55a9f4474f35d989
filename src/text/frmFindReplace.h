#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The text window's find (mode 1) and find-and-replace (mode 2) dialog, acting on one
// text area; replacing all is one undo step.
class frmFindReplace : public QDialog {
    Q_OBJECT
public:
    enum Mode { Find = 1, Replace = 2 };
    frmFindReplace(QTextEdit* edit, int mode, QWidget* parent = nullptr);

    // The next occurrence from the caret selected; false (and a message) when there is none.
    bool findNext();
    // The selected occurrence replaced, then the next one found.
    void replaceOne();
    // Every occurrence replaced in one undo step; returns how many.
    int replaceAll();

    QLineEdit* findBox = nullptr;
    QLineEdit* replaceBox = nullptr;
    QCheckBox* matchCase = nullptr;
    QCheckBox* wholeWords = nullptr;
    QPushButton* findButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* replaceAllButton = nullptr;

private:
    int flags() const;
    QTextEdit* edit_;
};
