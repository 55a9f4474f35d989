#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
struct AppState;
namespace InterBaseSetup {
struct Boxes;
}

// "Parametry połączenia z bazą Interbase": the connection text of the InterBase edition of
// Info-System, built from four boxes into the pattern editor's path box, the password in
// its protected form; the test opens a real connection with the password itself.
class frmInterBaseConnect : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Parametry połączenia z bazą Interbase");
    static inline const QString TestFailed = QStringLiteral("Połączenie z bazą danych nie powiodło się. Opis błędu:");
    static inline const QString TestPassed = QStringLiteral("Połączenie z bazą danych zakończone pomyślne");
    // After TestPassed, CR LF, when the editor's extra condition cannot run on that database.
    static inline const QString ConditionRefused = QStringLiteral("Warunek dodatkowy \"%1\" nie może być użyty: %2");

    // The eleven lines that "Pomoc" shows, joined by CR LF.
    static QString hintText();

    // OK writes the connection text into `target` (the editor's path box).
    frmInterBaseConnect(AppState& app, QLineEdit* target, QWidget* parent = nullptr);

    // Fills the boxes from ConStr, which the opener sets first.
    void Form_Load();
    void cmdBrowse_Click();
    void cmdTestConnection_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    QString ConStr;
    // The editor's extra condition as typed, which the test checks on the connection.
    QString Condition;

    QLineEdit* txtHost = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPass = nullptr;
    QPushButton* cmdTestConnection = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    InterBaseSetup::Boxes boxes() const;
    // False, with the message shown, when a box would cut the connection text.
    bool acceptable();

    AppState& app_;
    QLineEdit* target_;
};
