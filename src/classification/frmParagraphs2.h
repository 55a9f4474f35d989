#pragma once

#include "classification/ParagraphListWindow.h"

#include <QString>

struct AppState;

// The paragrafy of revenues and of disbursements (paragraphsPrzych, one table for every
// budget year), one side at a time; added and edited through frmEditParagraph2. A modal
// window of its own, outside the main window's child area. Every close reloads the
// dictionary. The side shown: 0 przychody, -1 rozchody.
class frmParagraphs2 : public ParagraphListWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Paragrafy przychodów i rozchodów");

    // The main window's command "Paragrafy przychodów i rozchodów": shows the window
    // modally and returns when it has closed.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmParagraphs2(AppState& app, QWidget* parent = nullptr);

private:
    std::vector<Row> readRows(bool secondSide) override;
    void openEditor(std::int32_t id) override;
};
