#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

struct AppState;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace mail {
struct Relay;
struct Message;
struct Result;
}

// "Wyślij uchwałę do RIO": makes the selected resolution's package and mails it to the RIO
// mailbox of the owner's voivodeship, or copies it into a folder.
class frmSendToRio : public QDialog {
    Q_OBJECT
public:
    // The list whose selected row names the resolution, read when the send command runs.
    frmSendToRio(AppState& app, QTreeWidget* lstBills, QWidget* parent = nullptr);
    static void showForm(AppState& app, QWidget* billsWindow);

    void Form_Load();
    void opt_Click();
    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QString exportGuid;
    bool exportDone = false;

    std::array<QRadioButton*, 2> opt{};
    QLineEdit* txtMailAddress = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    static const QString Caption;

    // How a message leaves; tests keep the real one and point it at their own relay.
    static std::function<mail::Result(const mail::Relay&, const mail::Message&)> sendMail;

private:
    void SMTP1_Sent();
    void SMTP1_Failed(const QString& description);

    AppState& app_;
    QTreeWidget* lstBills_;
};
