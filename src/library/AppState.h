#pragma once

#include "library/BudArr.h"
#include "library/Dictionaries.h"
#include "platform/db/Connection.h"
#include "library/RptSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

// The owner of the program: properties rows 14 to 25, loaded at start-up.
struct ownerRecord {
    QString name;         // row 14
    QString address;      // 15
    QString town;         // 17
    QString postalCode;   // 16
    QString nip;          // 18
    QString regon;        // 19
    std::int16_t jstType = 0;  // 25
    QString jstCode;      // 22, 7 digits
    QString voivodeship;  // 24, a voj_symbol
    QString bank;         // 20
    QString account;      // 21
};

// Program-wide state of one run, owned by main and passed to whatever needs it.
struct AppState {
    // Folders: where the program lies (klas.dat), and a writable per-user folder
    // for the files the program writes beside itself (logs, work files).
    QString programFolder;
    QString userFolder;

    // The two data files: (0) data.dat, (1) docs.dat, always in the folder of (0).
    std::array<QString, 2> databasePaths;
    QString dataConnectionString;
    QString docsConnectionString;
    std::unique_ptr<db::Connection> dataConnection = std::make_unique<db::Connection>();
    std::unique_ptr<db::Connection> docsConnection = std::make_unique<db::Connection>();

    // The open budget (0 when none) and its year's classification tables.
    std::int32_t currentBudgetId = 0;
    QString currentBudgetName;
    int currentBudgetYear = 0;
    QString tableFunctions = QStringLiteral("Functions2");
    QString tableSubFunctions = QStringLiteral("subFunctions2");
    QString tableParagraphs = QStringLiteral("paragraphs2");
    bool newClassification = false;

    // The year's classification, the revenue classification, the paragraph groups (by
    // grp_id) and the number formats (by frt_id), as PopulateDictionaries last loaded them.
    Dictionary<paragraphRecord> paragraphDict;
    Dictionary<subFunctionRecord> subFunctionDict;
    Dictionary<functionRecord> functionDict;
    Dictionary<paragraphPrzychRecord> paragraphPrzychDict;
    std::vector<QString> numberFormats = {QString()};
    std::vector<groupRecord> paragraphGroups = {groupRecord{}};

    // The open budget's entries in memory (updateBudArr, addItemToDatabase).
    BudArr budArr;

    // What the engine calls of the windows; the main window fills these when it loads.
    // An empty hook does nothing.
    struct WindowHooks {
        std::function<void()> closeAllwindows;
        std::function<void(bool enabled)> setMenu;
        std::function<void(std::int32_t budId)> showBills;  // the resolution list of a budget
        std::function<void(const QString& caption)> setCaption;  // the main window's caption

        // The per-resolution windows the resolution list opens, each filled by its own
        // window's module; while one is empty the list's command for it is disabled.
        std::function<void(std::int32_t billId, JetDate billDate, bool outlays, const QString& billNumber)>
            showBillEdit;  // incomes (false) or outlays (true) of a resolution
        std::function<void(std::int32_t billId, JetDate billDate, const QString& billNumber)>
            showUnitEntryOptions;
        std::function<void(std::int32_t billId, const QString& billNumber, JetDate billDate)> openBillText;
        std::function<void(std::int32_t billId, JetDate billDate, const QString& billNumber)> showPrzych;
        // Modal over the resolution list, whose selected row it reads while it is open.
        std::function<void(QWidget* billsWindow)> showSendToRio;
        // True while the resolution text window stays open after closeAllwindows (the user
        // kept its unsaved text): commands that replace or reconnect the files then stop.
        std::function<bool()> textWindowKept;
    } windows;

    // The report being prepared and the section styles every layout applies.
    rptSettingsRecord rptSettings;
    rptStylesArray rptStyles;
    // "Ukryj wszystkie paragrafy" of the plan report being previewed.
    bool hideAllParagraphs = false;

    ownerRecord ownerData;
    // The RIO export's counters, mirrors of properties "numberOfRioExports" and
    // "RioFormatVersion".
    std::int16_t rioExportCount = 0;
    std::int16_t rioFormatVersion = 0;

    // Set by the start-up: the help file, the keyboard layout the program started with,
    // and whether the first start-up has finished (the start-up window is then the about box).
    QString helpFile;
    QString startupKeyboardLayout;
    bool appLoaded = false;

    std::int32_t sessionId = 0;
    bool tempSpentFilled = false;

    // The row a task or unit dialog has just saved, handed to the chooser that opened it;
    // the chooser selects it and sets it back to 0.
    std::int32_t lastSavedId = 0;

    // The word-processor editor the new-table and paragraph-frame dialogs act on, set by
    // the command that opens them; it keeps its last reference afterwards.
    QPointer<QObject> targetTextControl;

    QString klasPath() const
    {
        return programFolder + (programFolder.endsWith(u'/') ? QString() : QStringLiteral("/")) + QStringLiteral("klas.dat");
    }
};
