#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QMdiArea;
class QPushButton;
struct AppState;

// "Konfiguracja raportu": the open budget's resolutions to choose from. It prints nothing
// and writes nothing; its preview button has no action. One instance at a time.
class frmCustomizedReport1 : public QWidget {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmCustomizedReport1");

    // The main window's "Zmieny budżetu - zmniejszenia zwiększenie": the open window
    // brought forward, or a new one, a child of mdi (a window of its own without one).
    static frmCustomizedReport1* showForm(AppState& app, QMdiArea* mdi);

    explicit frmCustomizedReport1(AppState& app, QWidget* parent = nullptr);

    void Form_Load();
    void populateBillsCombo();
    void cmdClose_Click();

    QLabel* lbl;
    QComboBox* cboBills;
    QPushButton* cmdPreview;
    QPushButton* cmdClose;

private:
    AppState& app_;
};
