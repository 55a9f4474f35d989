#pragma once

#include <QWidget>

struct AppState;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMdiArea;
class QPushButton;
class WaitPanel;

// "Eksport danych do programu BudżetST": the quarter, the year, the side, the report date and
// the folder of the file, and the export itself.
class frmStExport : public QWidget {
    Q_OBJECT
public:
    frmStExport(AppState& app, WaitPanel& panel, QWidget* parent = nullptr);
    static frmStExport* showForm(AppState& app, WaitPanel& panel, QMdiArea* mdi);

    void Form_Load();
    void PopulateControls();
    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    bool exporting() const { return exporting_; }

    QComboBox* cboQuarter = nullptr;
    QLineEdit* txtYear = nullptr;
    QComboBox* cboType = nullptr;
    QDateEdit* dtpGenDate = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    static const QString Caption;
    // After a work-table fill that ended on its message or on an error.
    static inline const QString NotReadText = QStringLiteral(
        "Dane nie zostały wyeksportowane: nie udało się odczytać danych z systemu księgowego. "
        "Plik nie został zapisany.\r\nSprawdź połączenie z bazą księgową i dane systemu księgowego, a następnie spróbuj ponownie.");

private:
    AppState& app_;
    WaitPanel& panel_;
    bool exporting_ = false;
};
