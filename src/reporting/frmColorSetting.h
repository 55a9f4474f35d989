#pragma once

#include "library/RptSettings.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class frmFakeMenuForm;
struct AppState;

// "Kolory i czcionki sekcji na raportach": the eight section styles with a sample each,
// edited in place in rptStyles; closing always puts back the snapshot that opening (or
// the last OK) took, and OK stores the styles first.
class frmColorSetting : public QDialog {
    Q_OBJECT
public:
    static void showForm(AppState& app, frmFakeMenuForm* holder, QWidget* parent = nullptr);
    frmColorSetting(AppState& app, frmFakeMenuForm* holder, QWidget* parent = nullptr);
    ~frmColorSetting() override;

    // The rows top to bottom hold the styles 5, 7, 0, 1, 2, 3, 4, 6; these are by style index.
    QLabel* lbl(int i) const { return captions_.at(size_t(i)); }
    QLabel* lblcol(int i) const { return samples_.at(size_t(i)); }
    QPushButton* cmdChange(int i) const { return changes_.at(size_t(i)); }
    QPushButton* cmdDefault;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void showSamples();
    void cmdChange_Click(int i);
    void cmdDefault_Click();
    // False when the rows could not be stored and the window stays open.
    bool cmdOK_Click();
    bool saveSettings();

    // Where frmEditFont is shown for a style; tests replace it to script the dialog.
    std::function<void(int sectionIndex)> editStyle;

protected:
    void done(int result) override;

private:
    void Form_Unload();
    AppState& app_;
    rptStylesArray savedStyles_;
    std::array<QLabel*, 8> captions_{};
    std::array<QLabel*, 8> samples_{};
    std::array<QPushButton*, 8> changes_{};
    bool unloaded_ = false;
};

// "Edycja wyglądu sekcji raportu": one style's font, size, effects and colours with a
// live sample; OK writes it to rptStyles.
class frmEditFont : public QDialog {
    Q_OBJECT
public:
    frmEditFont(AppState& app, frmFakeMenuForm* holder, QWidget* parent = nullptr);

    // Shows style sect_id modally; OK leaves the edited style in rptStyles.
    void openForm(int sect_id);
    // Loads the style without showing the window (openForm without its last step).
    void prepare(int sect_id);

    QComboBox* cboFont;
    QComboBox* cboFontSize;
    QCheckBox* chkBold;
    QCheckBox* chkItalic;
    QCheckBox* chkUnderline;
    QLabel* lblSample;
    QPushButton* cmdColor;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdColor_Click();
    void mnu_fontColor_Click();
    void mnu_backgroudColor_Click();
    // False when the size is refused.
    bool cmdOK_Click();

    std::int32_t sampleForeColor() const { return fore_; }
    std::int32_t sampleBackColor() const { return back_; }

private:
    void applySample();
    AppState& app_;
    frmFakeMenuForm* holder_;
    int sectionIndex_ = 0;
    rptStyleRecord editedStyle_;
    std::int32_t fore_ = 0;
    std::int32_t back_ = 0xFFFFFF;
};
