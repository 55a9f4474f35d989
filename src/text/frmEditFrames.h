#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTextEdit;
struct AppState;

// Paragraph frames of the selected paragraphs, as the block format keeps them.
namespace paragraphframes {

// The value of the paragraphs, -1 when they have no single one. The style is the first
// paragraph's.
std::int32_t lineWidth(const QTextEdit* edit);
std::int32_t distance(const QTextEdit* edit);
std::int32_t style(const QTextEdit* edit);
// Per paragraph: a line (1, 2, 4, 8, 16) in the style is drawn, its value × 256 removes it,
// neither leaves it; 64 double lines, 32 single, neither leaves the kind; 128 connects.
void applyStyle(QTextEdit* edit, std::int32_t style);
void setLineWidth(QTextEdit* edit, std::int32_t twips);
void setDistance(QTextEdit* edit, std::int32_t twips);

}  // namespace paragraphframes

// "Obramowanie akapitu": the frame lines of the paragraphs selected in the editor that
// app.targetTextControl refers to. Only the boxes the user clicked are written.
class frmEditFrames : public QDialog {
    Q_OBJECT
public:
    explicit frmEditFrames(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QCheckBox* chkLeft = nullptr;
    QCheckBox* chkTop = nullptr;
    QCheckBox* chkRight = nullptr;
    QCheckBox* chkBottom = nullptr;
    QCheckBox* chkTabLines = nullptr;
    QCheckBox* chkConnectedFrames = nullptr;
    QCheckBox* chkDoubleLines = nullptr;
    QComboBox* cboLineWidth = nullptr;
    QComboBox* cboTextDistance = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    std::int16_t changedGroups = 0;

private:
    QTextEdit* target() const;
    AppState& app_;
};
