#pragma once

// A test's own data folder, program folder and settings file, the scripted message
// service, and the errors that reached the error dialog (answered "go on").

#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/errortrap/ErrorTrap.h"
#include "platform/registry/RegistryHelper.h"
#include "platform/ui/Ui.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <vector>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        errortrap::setLogFolder(env.dataFolder());
        errortrap::setDialog([this](const errortrap::ErrorInfo& e) {
            errors.push_back(e);
            return int(errortrap::Next);
        });
        app.programFolder = env.programFolder();
        app.userFolder = env.dataFolder();
    }

    void TearDown() override
    {
        errortrap::setDialog(nullptr);
        errortrap::setLogFolder(QString());
        // Components released with deleteLater go before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // data.dat and docs.dat copied into the data folder and opened as the start-up opens them.
    void openDelivered()
    {
        app.databasePaths[0] = env.copyDelivered(QStringLiteral("data.dat"));
        app.databasePaths[1] = env.copyDelivered(QStringLiteral("docs.dat"));
        app.dataConnectionString = db::connectionStringFor(app.databasePaths[0]);
        app.docsConnectionString = db::connectionStringFor(app.databasePaths[1]);
        app.dataConnection->open(app.dataConnectionString);
        app.docsConnection->open(app.docsConnectionString);
    }

    QString property(db::Connection& c, int id)
    {
        return c.scalar(QStringLiteral("select prop_value from properties where prop_id=?"), {id}).toString();
    }

    void setProperty(db::Connection& c, int id, const QString& value)
    {
        c.execute(QStringLiteral("update properties set prop_value=? where prop_id=?"), {value, id});
    }

    QString reg(const QString& name) { return RegistryHelper().read(name); }

    TestEnv env;
    AppState app;
    ui::ScriptedService ui;
    ui::ScopedService scopedUi{ui};
    std::vector<errortrap::ErrorInfo> errors;
};
