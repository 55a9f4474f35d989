#pragma once

#include "classification/ParagraphListWindow.h"

#include <QString>

class QLineEdit;
class QPushButton;
struct AppState;

// The paragrafy of incomes and of outlays of the year's classification (tableParagraphs),
// one side at a time, with a find over the list; added and edited through
// frmEditParagraph. A modal window of its own, outside the main window's child area.
// Closing reloads the dictionary once a dialog was opened from the window. The side shown:
// 0 incomes, -1 outlays.
class frmParagraphs1 : public ParagraphListWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Paragrafy dochodów i wydatków");

    // The main window's command "Paragrafy wydatków i dochodów": shows the window modally
    // and returns when it has closed.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmParagraphs1(AppState& app, QWidget* parent = nullptr);

    void cmdSearch_Click();

    // Whether a dialog was opened, so that closing reloads the dictionary.
    bool reloadMark() const { return dialogOpened(); }

    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;

private:
    std::vector<Row> readRows(bool secondSide) override;
    void openEditor(std::int32_t id) override;
};
