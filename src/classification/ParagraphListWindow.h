#pragma once

#include "classification/DictionaryListWindow.h"

#include <QString>
#include <cstdint>
#include <vector>

class QTabBar;
class QTreeWidget;
struct AppState;

// The two lists of paragrafy: the tabs of their two sides stand above the list of symbol and
// text, which shows one side at a time; "Dodaj" and "Edyduj" at the left; after the first
// paragraph added the list keeps itself sorted by its first column, also when a tab fills it
// again. Each window states its names, texts, rows and dialog.
class ParagraphListWindow : public DictionaryListWindow {
    Q_OBJECT
public:
    // What each list states of its shape; the rest both share.
    struct OwnShape {
        const char* objectName;
        // The module its errors are reported under.
        const char* module;
        QString caption;
        QString firstTab;
        QString secondTab;
        int heightTwips;
        Reload reload;
    };

    void populateLists();
    void Tab_Click();
    void lstParagraphs_DblClick();

    // The side shown: 0 the first tab's, -1 the second's.
    std::int16_t side() const { return side_; }

    QTabBar* tab = nullptr;
    QTreeWidget* lstParagraphs = nullptr;

protected:
    // Makes the tabs; the window then makes what else stands above the list, and builds with
    // the tabs first.
    ParagraphListWindow(AppState& app, QWidget* parent, const OwnShape& own);

    virtual std::vector<Row> readRows(bool secondSide) = 0;

private:
    void loadList() override;

    std::int16_t side_ = 0;
};
