// A maximised child window of the main window with other windows opened over it and closed
// again: a report's preview, another child, the maximised one restored and closed. After each
// step the windows settle (the event loop becomes idle, the caption stops changing), the main
// window's caption names the active child when it is maximised and none otherwise, and a
// closed preview hands the work back to the window it was opened from.

#include "MainWindowFixture.h"

#include "execution/frmOlap.h"
#include "reporting/frmPreview.h"
#include "text/frmBillText.h"
#include "support/HangGuard.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>

namespace {

const QString Budget = QStringLiteral("Budżet gminy 2026");

// Counts the main window's caption changes while it is alive.
class CaptionChanges : public QObject {
public:
    explicit CaptionChanges(QWidget* window) : window_(window) { window_->installEventFilter(this); }
    ~CaptionChanges() override { window_->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowTitleChange)
            ++count;
        return false;
    }

private:
    QWidget* window_;
};

class MaximisedChild : public MainWindowFixture {
protected:
    struct Child {
        const char* name;
        std::function<QWidget*(MaximisedChild&)> open;
    };

    std::int32_t firstBill() { return std::int32_t(data().scalar(QStringLiteral("select min(bl_id) from bills")).toLong()); }

    static std::vector<Child> children()
    {
        using F = MaximisedChild;
        static WaitPanelController panel(nullptr);
        const JetDate date = JetDate::fromDate(QDate(2026, 1, 28));
        return {
            {"frmOlap",
             [](F& f) {
                 frmOlap::handOver(f.app, f.mdi, f.main->fakeMenuForm());
                 return static_cast<QWidget*>(frmOlap::instance(f.mdi));
             }},
            {"frmBillEdit",
             [date](F& f) {
                 return static_cast<QWidget*>(
                     frmBillEdit::showForm(f.app, f.mdi, f.firstBill(), date, true, QStringLiteral("XXIV/215/2026")));
             }},
            {"frmReports", [](F& f) { return static_cast<QWidget*>(frmReports::openForm(f.app, f.mdi, -1)); }},
            {"frmReportsSP",
             [](F& f) { return static_cast<QWidget*>(frmReportsSP::openForm(f.app, f.mdi, panel, nullptr, -1)); }},
            {"frmBills", [](F& f) { return static_cast<QWidget*>(frmBills::showForm(f.app, f.mdi, f.budget)); }},
            {"frmPrzych",
             [date](F& f) {
                 return static_cast<QWidget*>(
                     frmPrzych::showForm(f.app, f.mdi, f.firstBill(), date, QStringLiteral("XXIV/215/2026")));
             }},
            {"frmReportsP", [](F& f) { return static_cast<QWidget*>(frmReportsP::showForm(f.app, f.mdi)); }},
            {"frmReportSchedule", [](F& f) { return static_cast<QWidget*>(frmReportSchedule::showForm(f.app, f.mdi)); }},
            {"frmScheduleTemplates",
             [](F& f) { return static_cast<QWidget*>(frmScheduleTemplates::showForm(f.app, f.mdi)); }},
            {"frmBillText",
             [date](F& f) {
                 // An empty text, as a new resolution has (the fixture's holds bytes of no format).
                 f.docs().execute(QStringLiteral("update bills set doc_content = NULL where doc_billId = ?"), {f.firstBill()});
                 return static_cast<QWidget*>(
                     frmBillText::OpenBillText(f.app, f.mdi, f.firstBill(), QStringLiteral("XXIV/215/2026"), date));
             }},
        };
    }

    static void closeByTool(frmPreview* preview)
    {
        report::Viewer* v = preview->ARViewer;
        for (int i = 0; i < v->toolCount(); ++i)
            if (v->tool(i).id == frmPreview::CloseTool)
                v->toolbar()->actions().at(i)->trigger();
    }

    // What the caption must read now: the program's caption, and the active child's
    // title when that child is maximised.
    QString expectedCaption() const
    {
        QString caption = frmMain::captionFor(Budget);
        QMdiSubWindow* active = mdi->activeSubWindow();
        if (active && active->isMaximized())
            caption += QStringLiteral(" - [") + active->windowTitle() + u']';
        return caption;
    }

    // The windows settle: once the posted work is done, further rounds of the event loop
    // change the caption no more, and it is the one expected.
    void expectSettled(const char* step, QWidget* active)
    {
        SCOPED_TRACE(step);
        settle();
        CaptionChanges changes(main.get());
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(changes.count, 0) << "the caption keeps changing: " << main->windowTitle().toStdString();
        EXPECT_EQ(frameOf(active), mdi->activeSubWindow());
        EXPECT_EQ(main->windowTitle().toStdString(), expectedCaption().toStdString());
    }
};

TEST_F(MaximisedChild, WindowsOverAMaximisedChildSettleAndTheCaptionNamesTheActiveOne)
{
    upgrade();  // the entry editor's unit panel reads the units' years
    app.windows.setCaption(frmMain::captionFor(Budget));
    for (const Child& c : children()) {
        SCOPED_TRACE(c.name);
        const HangGuard guard(std::string("the windows over ") + c.name);
        // The execution options stay under the cube, as the cube is opened from them.
        static WaitPanelController panel(nullptr);
        if (c.name == std::string("frmOlap"))
            frmReportsSP::openForm(app, mdi, panel, nullptr, -1);
        settle();
        QPointer<QWidget> child = c.open(*this);
        ASSERT_TRUE(child);
        settle();
        frameOf(child)->showMaximized();
        expectSettled("maximised", child);
        EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral(" - [") + frameOf(child)->windowTitle() + u']'));

        frmPreview* preview = frmPreview::open(mdi);
        preview->setWindowTitle(frmOlap::Caption);
        preview->showForm();
        expectSettled("a preview over it", preview);
        closeByTool(preview);
        expectSettled("the preview closed", child);

        // Another child over it, shown in its own frame: the caption names no child.
        QPointer<QWidget> other = frmReportSchedule::showForm(app, mdi);
        if (other == child)
            other = frmReportsP::showForm(app, mdi);
        expectSettled("another child over it", other);
        frameOf(other)->close();
        mdi->setActiveSubWindow(frameOf(child));
        expectSettled("the other child closed", child);

        frameOf(child)->showNormal();
        expectSettled("restored", child);
        frameOf(child)->showMaximized();
        expectSettled("maximised again", child);
        frameOf(child)->close();
        settle();
        EXPECT_FALSE(child);
        EXPECT_EQ(main->windowTitle(), frmMain::captionFor(Budget));
        mdi->closeAllSubWindows();
        settle();
        EXPECT_EQ(main->windowTitle(), frmMain::captionFor(Budget));
        EXPECT_FALSE(main->windowTitle().contains(frmOlap::Caption));
    }
}

// The clerk's way: the cube opened maximised from the execution options, its print preview
// and "Zamknij" in it; the work goes back to the cube, not to the options under it.
TEST_F(MaximisedChild, ClosingTheCubesPreviewGoesBackToTheCube)
{
    const HangGuard guard("the cube's preview");
    app.windows.setCaption(frmMain::captionFor(Budget));
    static WaitPanelController panel(nullptr);
    QPointer<QWidget> options = frmReportsSP::openForm(app, mdi, panel, nullptr, -1);
    settle();
    frmOlap::handOver(app, mdi, main->fakeMenuForm());
    QPointer<frmOlap> cube = frmOlap::instance(mdi);
    ASSERT_TRUE(cube);
    expectSettled("the cube opened", cube);
    EXPECT_TRUE(frameOf(cube)->isMaximized());
    cube->cmdPrint->click();
    settle();
    auto* preview = qobject_cast<frmPreview*>(mdi->activeSubWindow()->widget());
    ASSERT_TRUE(preview);
    expectSettled("the preview", preview);
    closeByTool(preview);
    expectSettled("the preview closed", cube);
    EXPECT_TRUE(cube->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == cube);
    // The same when the preview's frame is closed.
    cube->cmdPrint->click();
    settle();
    preview = qobject_cast<frmPreview*>(mdi->activeSubWindow()->widget());
    ASSERT_TRUE(preview);
    frameOf(preview)->close();
    expectSettled("the preview closed by its frame", cube);
    cube->cmdExit->click();
    settle();
    EXPECT_FALSE(cube);
    expectSettled("the cube closed", options);
    EXPECT_EQ(main->windowTitle(), frmMain::captionFor(Budget));
}

}  // namespace
