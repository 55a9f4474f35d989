#pragma once

// The windows of WindowsFixture opened in the program's own main window (its area, its
// hooks and its caption) instead of the plain frame of the other tests.

#include "QuietKit.h"
#include "WindowsFixture.h"

#include "shell/frmMain.h"

#include <QMdiSubWindow>

class MainWindowFixture : public WindowsFixture {
public:
    // For the tables of cases of the tests.
    using BudgetsFixture::mdi;
    using ShellFixture::app;
    using ShellFixture::ui;
    using WindowsFixture::budget;
    using BudgetsFixture::addResolution;
    using BudgetsFixture::docs;

protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        plainArea_ = mdi;
        main = std::make_unique<frmMain>(app, [] { return new QuietKit(false); });
        main->resize(1366, 768);
        main->show();
        mdi = main->mdiArea();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        mdi->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdi = plainArea_;
        main.reset();
        WindowsFixture::TearDown();
    }

    static QMdiSubWindow* frameOf(QWidget* w)
    {
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p))
                return sub;
        return nullptr;
    }

    static void settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

public:
    std::unique_ptr<frmMain> main;

private:
    QMdiArea* plainArea_ = nullptr;
};
