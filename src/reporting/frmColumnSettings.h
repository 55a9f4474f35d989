#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QScrollBar;
struct AppState;

// "Ustawienia kolumn w raporcie": the five columns' captions and widths and the four page
// margins, stored on OK in properties rows 3 to 12, the registry and rptSettings.
class frmColumnSettings : public QDialog {
    Q_OBJECT
public:
    static void showForm(AppState& app, QWidget* parent = nullptr);
    explicit frmColumnSettings(AppState& app, QWidget* parent = nullptr);

    // Indexed as the rows they show: widths 3 to 7, captions 8 to 12, margins 0 to 3.
    QScrollBar* sldColumnWidth(int index) const { return sliders_.at(size_t(index - 3)); }
    QLineEdit* txtColumnWidth(int index) const { return widths_.at(size_t(index - 3)); }
    QLineEdit* txtColumnDesc(int index) const { return captions_.at(size_t(index - 8)); }
    QLineEdit* txtMargin(int index) const { return margins_.at(size_t(index)); }
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void loadSettings();
    // False when the margins are refused and the window stays open.
    bool saveSettings();
    bool cmdOK_Click();
    void sldColumnWidth_Change(int index);
    void txtColumnWidth_LostFocus(int index);
    bool txtMargin_LostFocus(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& app_;
    std::array<QScrollBar*, 5> sliders_{};
    std::array<QLineEdit*, 5> widths_{};
    std::array<QLineEdit*, 5> captions_{};
    std::array<QLineEdit*, 4> margins_{};
    bool checkingMargin_ = false;
};
