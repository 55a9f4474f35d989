#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
struct AppState;

// Points the program at another data folder (data.dat and docs.dat), e.g. a shared one.
class frmDatabasePath : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Baza danych programu");
    static inline const QString PickerCaption = QStringLiteral("Wskaż katalog bazy dancy programu");

    // The main window's menu item "Ścieżka bazy danych": modal, discarded on closing.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmDatabasePath(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void cmdBrowse_Click();
    // True when the program now works on the folder's files.
    bool cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    AppState& app_;
};
