#pragma once

#include "shell/refreshKit.h"

// An update component that does nothing of itself: its database always opens, the server
// check gives the answer it was made with, and the test raises its events.
class QuietKit : public refreshKit {
public:
    explicit QuietKit(bool serverAnswer) : serverAnswer_(serverAnswer) {}

    void setProgramFolder(const QString&) override {}
    void setUpdateDatabasePath(const QString&) override {}
    bool openUpdateDatabase() override { return true; }
    void setProgramVersion(std::int32_t) override {}
    void updateFromDatabase() override {}
    void startVersionCheck() override {}
    bool checkServerVersion() override { return serverAnswer_; }
    void runUpdate(QVariant&) override {}
    void showOptions() override {}
    void showVersionHistory() override {}

    void progress(const QString& text, qint16 percent) { emit sendMessage(text, percent); }
    void finish() { emit destroyObject(); }

private:
    bool serverAnswer_;
};
