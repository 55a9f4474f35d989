#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QTextEdit;

// The paragraph format of the selected paragraphs: alignment, indents in centimetres and
// the room before and after in points. Opened on the caret's paragraph; OK applies every
// value to each selected paragraph as one undo step.
class frmParagraphFormat : public QDialog {
    Q_OBJECT
public:
    frmParagraphFormat(QTextEdit* edit, QWidget* parent = nullptr);
    void apply();

    QComboBox* cboAlignment = nullptr;
    QDoubleSpinBox* txtLeft = nullptr;
    QDoubleSpinBox* txtRight = nullptr;
    QDoubleSpinBox* txtFirstLine = nullptr;
    QDoubleSpinBox* txtBefore = nullptr;
    QDoubleSpinBox* txtAfter = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QTextEdit* edit_;
};

// Bullets and numbering of the selected paragraphs: none, three bullets or five numberings.
class frmListFormat : public QDialog {
    Q_OBJECT
public:
    frmListFormat(QTextEdit* edit, QWidget* parent = nullptr);
    void apply();

    QComboBox* cboKind = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QTextEdit* edit_;
};

namespace lists {

// Tab (delta 1) and Shift+Tab (delta -1) at the start of a list's paragraph: the paragraph
// goes one level deeper or back up, numbered in the form of its level. False when the caret
// is not at the start of a list's paragraph.
bool changeLevel(QTextEdit* edit, int delta);

}  // namespace lists
