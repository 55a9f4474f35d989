#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
struct AppState;

// "Konfiguracja bazy księgowej": which accounting system the execution comes from, and the
// door to that system's own configuration. Only OK stores the choice; what the windows
// opened from here store stays stored whatever this dialog ends with.
class frmAccountingsSystemSetup : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Konfiguracja bazy księgowej");

    // The main window's "Połączenie z bazą księgową": modal, discarded on closing.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmAccountingsSystemSetup(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void cmdConfigure_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The tag of the system being configured, read by the pattern list when it loads.
    QString Tag;

    QLabel* lblProvider = nullptr;
    QComboBox* cboProvider = nullptr;
    QPushButton* cmdConfigure = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    AppState& app_;
    QStringList names_;
};
