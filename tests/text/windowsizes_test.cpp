#include "BillTextFixture.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Ends the test program when a step does not come back within a minute: a step that spins
// inside one event (a resize that resizes again) never returns to the test to fail it.
// This guards against a hang; it does not time anything.
class HangGuard {
public:
    HangGuard()
        : thread_([this] {
              std::unique_lock lock(mutex_);
              while (!done_) {
                  if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && !done_
                      && std::chrono::steady_clock::now() >= deadline_) {
                      std::fprintf(stderr, "Never came back: %s\n", step_.c_str());
                      std::_Exit(3);
                  }
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void step(const std::string& what)
    {
        {
            const std::lock_guard lock(mutex_);
            step_ = what;
            deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        }
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::string step_ = "start";
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::thread thread_;
};

// Runs the event loop until a few rounds in a row find nothing to do. False when events
// keep coming: a cycle that would freeze the clerk's program.
bool settles()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int quiet = 0;
    for (int round = 0; round < 10000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quiet = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
        if (quiet >= 3)
            return true;
    }
    return false;
}

class WindowSizes : public BillTextFixture {
protected:
    frmBillText* openShown()
    {
        mainWindow.resize(1366, 768);
        mainWindow.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
        QApplication::setActiveWindow(&mainWindow);
        frmBillText* w = open(resolution());
        EXPECT_TRUE(settles());
        return w;
    }

    static void fill(frmBillText* w, int paragraphs)
    {
        QTextCursor c(w->txEdit->document().body());
        c.movePosition(QTextCursor::End);
        for (int i = 0; i < paragraphs; ++i)
            c.insertText(QStringLiteral("Paragraf %1 uchwały budżetowej gminy na rok 2026.\n").arg(i + 1));
        EXPECT_TRUE(settles());
    }

    // The page stands centred on the desk between the frame and the scroll bar's place;
    // a window narrower than the page shows it from its left edge.
    static void expectCentred(frmBillText* w, const std::string& where)
    {
        QTextEdit* area = w->txEdit->textArea();
        if (w->txEdit->viewMode() != wordproc::Editor::PageView)
            return;
        const QRect viewport = area->viewport()->geometry();
        const int left = viewport.left() - area->frameWidth();
        const int right = area->verticalScrollBar()->mapTo(area, QPoint(0, 0)).x() - viewport.right() - 1;
        const int page = area->lineWrapColumnOrWidth();
        ASSERT_TRUE(area->verticalScrollBar()->isVisible()) << where;
        EXPECT_LE(std::abs(left - right), 1) << where;
        if (viewport.width() + left + right >= page + 2) {
            EXPECT_LE(viewport.width() - page, 2) << where;
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << where << " max " << area->horizontalScrollBar()->maximum() << " vp " << viewport.width() << " doc " << area->document()->documentLayout()->documentSize().width() << " page " << page;
        }
        else
            EXPECT_EQ(left, 0) << where;
    }
};

struct Shape {
    int view;
    int paragraphs;
};

class EverySize : public WindowSizes, public ::testing::WithParamInterface<Shape> {};

TEST_P(EverySize, SettlesMaximisedAndRestoredAtEveryWidthAndHeight)
{
    HangGuard guard;
    frmBillText* w = openShown();
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->frame());
    ASSERT_NE(sub, nullptr);
    fill(w, GetParam().paragraphs);
    w->txEdit->setViewMode(GetParam().view);
    // Restored from how it opens, the window keeps most of the area.
    sub->showNormal();
    ASSERT_TRUE(settles());
    EXPECT_GE(sub->width(), mdi->viewport()->width() / 2);
    EXPECT_GE(sub->height(), mdi->viewport()->height() / 2);
    for (bool maximised : {true, false}) {
        if (maximised)
            sub->showMaximized();
        else
            sub->showNormal();
        ASSERT_TRUE(settles());
        expectCentred(w, maximised ? "maximised" : "restored");
        // Widening at one height, narrowing at the next: the margins grow and shrink.
        for (int height : {360, 768, 1080})
            for (int step = 0; step <= (1920 - 300) / 7; ++step) {
                const int width = height == 768 ? 1920 - 7 * step : 300 + 7 * step;
                const std::string where = std::string(maximised ? "maximised " : "restored ") + std::to_string(width)
                    + "x" + std::to_string(height);
                guard.step(where);
                if (maximised)
                    mainWindow.resize(width, height);
                else
                    sub->resize(width, height);
                ASSERT_TRUE(settles()) << where;
                // Settled: told again of the size it has, the text area changes nothing.
                QTextEdit* area = w->txEdit->textArea();
                const QRect viewport = area->viewport()->geometry();
                QResizeEvent same(area->size(), area->size());
                QApplication::sendEvent(area, &same);
                ASSERT_TRUE(settles()) << where;
                EXPECT_EQ(area->viewport()->geometry(), viewport) << where;
                expectCentred(w, where);
            }
    }
    w->documentChanged = false;
}

INSTANTIATE_TEST_SUITE_P(BothViews, EverySize,
                         ::testing::Values(Shape{wordproc::Editor::PageView, 0}, Shape{wordproc::Editor::PageView, 120},
                                           Shape{wordproc::Editor::NormalView, 0},
                                           Shape{wordproc::Editor::NormalView, 120}),
                         [](const auto& info) {
                             return std::string(info.param.view == wordproc::Editor::PageView ? "Page" : "Normal")
                                 + (info.param.paragraphs ? "SeveralPages" : "Short");
                         });

// The clerk's freeze: lines typed with Enter in page view until the text runs onto a third
// page, then taken back with Backspace, every key coming back to an idle program.
TEST_F(WindowSizes, TypingOntoAThirdPageAndBackSettlesAfterEveryKey)
{
    HangGuard guard;
    frmBillText* w = openShown();
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->frame());
    QTextEdit* area = w->txEdit->textArea();
    for (int width : {700, 906, 1100, 1366, 1920}) {
        mainWindow.resize(width, 768);
        sub->showMaximized();
        ASSERT_TRUE(settles()) << width;
        area->setFocus();
        int lines = 0;
        while (w->txEdit->pageCount() < 3) {
            ASSERT_LT(lines, 400) << width;
            const std::string where = std::to_string(width) + " px, line " + std::to_string(++lines);
            guard.step(where);
            QTest::keyClicks(area, QStringLiteral("Wiersz"));
            ASSERT_TRUE(settles()) << where;
            QTest::keyClick(area, Qt::Key_Return);
            ASSERT_TRUE(settles()) << where;
        }
        EXPECT_GT(area->verticalScrollBar()->value(), 0) << width;  // the caret's line is in view
        while (!area->document()->isEmpty()) {
            guard.step(std::to_string(width) + " px, deleting");
            QTest::keyClick(area, Qt::Key_Backspace);
            ASSERT_TRUE(settles()) << width;
        }
        EXPECT_EQ(w->txEdit->pageCount(), 1) << width;
        expectCentred(w, std::to_string(width));
    }
    w->documentChanged = false;
}

}  // namespace
