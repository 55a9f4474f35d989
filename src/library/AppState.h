#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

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

    std::int32_t sessionId = 0;
    bool tempSpentFilled = false;

    QString klasPath() const { return programFolder + QStringLiteral("/klas.dat"); }
};
