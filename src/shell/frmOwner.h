#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
struct AppState;

// The owner's data: the unit that keeps its budgets in this database. Shows ownerData,
// checks the input and on OK stores it in its rows of properties and in ownerData.
class frmOwner : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Dane właściciela programu");
    static inline const QString SaveTitle = QStringLiteral("Zapis danych właściciela");

    // The main window's command "Dane właściciela programu": modal, discarded on closing.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmOwner(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    bool CheckData();
    // True when the data was stored and the dialog closed.
    bool cmdOK_Click();
    void cmdCancel_Click();

    // The boxes are indexed by the prop_id of the row each edits, 14 to 22.
    QLineEdit* txtOwner(int index) const;
    QComboBox* cboWojewod = nullptr;
    QComboBox* cboGMType = nullptr;
    QProgressBar* barProgress = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& app_;
    std::array<QLineEdit*, 23> boxes_{};
};
