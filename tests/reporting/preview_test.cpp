/*
 * Drives the report preview window through its toolbar, its keyboard shortcut and its zoom box,
 * and checks what reaches the user, the disk and the viewer. Scripted dialogs take the place of
 * real ones: a test puts its answers into the script first and triggers a tool afterwards, because
 * the answer is taken while the trigger runs. Setting a report source lays the report out, and the
 * pages the viewer then holds are what exports, page moves and contents entries are measured
 * against.
 */
#include "../platform/report/ReportFixture.h"
#include "support/TestEnv.h"

#include "platform/report/Report.h"
#include "platform/ui/Ui.h"
#include "reporting/frmPreview.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace reporttest;

// The order of the members matters. They are built from the top down and destroyed from the bottom
// up, so the scripted service is installed before the form exists and still stands while the form
// is torn down, and the environment outlives both.
struct PreviewTest : ::testing::Test {
    TestEnv env;
    ui::ScriptedService script;
    ui::ScopedService scoped{script};
    std::unique_ptr<frmPreview> form = std::make_unique<frmPreview>();

    // Goes by id, so a test does not depend on where a tool stands. A tool's index is also the
    // index of its action, separators included. FAIL leaves only this helper: after an unknown id
    // the calling test runs on, marked as failed.
    void click(int id)
    {
        for (int i = 0; i < form->ARViewer->toolCount(); ++i)
            if (form->ARViewer->tool(i).id == id) {
                form->ARViewer->toolbar()->actions().at(i)->trigger();
                return;
            }
        FAIL() << "no tool " << id;
    }
    // Assigning the list replaces any answer an earlier step left behind. The path comes back
    // whether or not the export worked, so the caller has to look at the file itself.
    QString exportTo(int id, const QString& name)
    {
        const QString path = env.path(name);
        script.files = {path};
        click(id);
        return path;
    }
};

TEST_F(PreviewTest, ToolbarInPolishWithTheExportToolsAndCloseAt24)
{
    report::Viewer& v = *form->ARViewer;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Podgląd raportu"));
    EXPECT_EQ(v.interfaceText(1), QStringLiteral("Szerokość strony"));
    EXPECT_EQ(v.interfaceText(2), QStringLiteral("Cała strona"));
    // ASSERT and not EXPECT, because the code below reads positions up to 24 from the tools and
    // from the actions, and those positions must exist first.
    ASSERT_EQ(v.toolCount(), 25);
    // The order on the bar does not follow the ids: RTF with 10003 stands before HTML with 10002.
    // Positions 1, 7, 10, 13, 17 and 21 are left out; 1, 10 and 13 are checked after the loop.
    const struct {
        int at;
        const char* caption;
        const char* tooltip;
        bool visible;
        int id;
    } expected[] = {
        {0, "", "Tabela Zawartości", true, report::Viewer::ContentsTool},
        {2, "PDF", "Eksportuje Raport Do Formatu Portable Document Format (PDF)", true, 10000},
        {3, "XLS", "Eksportuje Raport Do Formatu Excela (XLS)", true, 10001},
        {4, "RTF", "Eksportuje Raport Do Formatu Rich Text Format (RTF)", true, 10003},
        {5, "HTML", "Eksportuje Raport Do Formatu Strony WWW - HyperText Markup Language (HTML)", true, 10002},
        {6, "Drukuj", "Drukuj Raport", true, report::Viewer::PrintTool},
        {8, "", "Kopiuj", true, report::Viewer::CopyTool},
        {9, "", "Find", false, report::Viewer::FindTool},
        {11, "", "Jedna Strona", false, report::Viewer::SinglePageTool},
        {12, "", "Kilka Stron", false, report::Viewer::MultiplePagesTool},
        {14, "", "Powiększenie", true, report::Viewer::ZoomOutTool},
        {15, "", "Pomniejszenie", true, report::Viewer::ZoomInTool},
        {16, "", "Powiększenie", true, report::Viewer::ZoomTool},
        {18, "", "Poprzednia Strona", true, report::Viewer::PreviousPageTool},
        {19, "", "Następna Strona", true, report::Viewer::NextPageTool},
        {20, "", "Strona", true, report::Viewer::PageTool},
        {22, "", "Move Backward", false, report::Viewer::BackTool},
        {23, "", "Move Forward", false, report::Viewer::ForwardTool},
        {24, "Zamknij", "Zamyka podgląd raportu", true, 10004},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.at);
        const report::Tool& t = v.tool(e.at);
        EXPECT_EQ(t.caption, QString::fromUtf8(e.caption));
        EXPECT_EQ(t.tooltip, QString::fromUtf8(e.tooltip));
        EXPECT_EQ(t.visible, e.visible);
        EXPECT_EQ(t.id, e.id);
        // The tool and its action are two objects that have to agree, so a caption or visibility
        // changed in one without the other fails here. An action's visibility is its own property
        // and can be read without showing the form.
        EXPECT_EQ(v.toolbar()->actions().at(e.at)->toolTip(), t.tooltip);
        EXPECT_EQ(v.toolbar()->actions().at(e.at)->isVisible(), e.visible);
    }
    // The separators: the inserted one, and the two beside the multiple-pages tool hidden.
    EXPECT_EQ(v.tool(1).style, 2);
    EXPECT_TRUE(v.tool(1).visible);
    EXPECT_FALSE(v.tool(10).visible);
    EXPECT_FALSE(v.tool(13).visible);
}

TEST_F(PreviewTest, EachExportToolAsksForItsKindOfFileWritesItAndSaysSo)
{
    form->ARViewer->setReportSource(samplePlan());
    const struct {
        int tool;
        const char* name;
        const char* filter;
        const char* defaultSuffix;
        // The opening bytes that mark the format. An .xlsx file is a zip package, hence PK
        // followed by the bytes 3 and 4.
        QByteArray begins;
    } tools[] = {
        {frmPreview::PdfTool, "plan.pdf", "Portable Document Format (*.pdf)", "pdf", "%PDF-"},
        {frmPreview::XlsTool, "plan.xlsx", "Plik formatu Excel (*.xlsx)", "xlsx", "PK\x03\x04"},
        {frmPreview::HtmlTool, "plan.html", "Plik formatu HTML (*.htm *.html)", "", "<!DOCTYPE html>"},
        {frmPreview::RtfTool, "plan.rtf", "Plik formatu RTF (*.rtf)", "", "{\\rtf1"},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.name);
        const QString path = exportTo(t.tool, QString::fromLatin1(t.name));
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(script.fileDialogs.empty());
        const auto& dialog = script.fileDialogs.back();
        EXPECT_EQ(dialog.kind, ui::FileDialog::Kind::Save);
        EXPECT_EQ(dialog.filter, QString::fromLatin1(t.filter));
        EXPECT_EQ(dialog.defaultSuffix, QString::fromLatin1(t.defaultSuffix));
        EXPECT_TRUE(dialog.fileName.isEmpty());
        EXPECT_EQ(script.lastText(), QStringLiteral("Eksport do pliku: ") + path + QStringLiteral(" zakończony pomyślnie."));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(t.begins));
    }
    // One dialog for each of the four tools: an export that asked twice, or not at all, would
    // change the count even if its file were right.
    ASSERT_EQ(script.fileDialogs.size(), std::size(tools));
    // What the viewer shows is what it writes.
    EXPECT_EQ(pdfText(env.path(QStringLiteral("plan.pdf"))).count(u'\f'), int(form->ARViewer->pages().pages.size()));
}

TEST_F(PreviewTest, CancelWritesNothingAndShowsNothing)
{
    form->ARViewer->setReportSource(samplePlan());
    for (int id : {10000, 10001, 10002, 10003}) {
        // An empty path is how the script says that the user cancelled the file dialog.
        script.files = {QString()};
        click(id);
    }
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(QDir(env.dataFolder()).entryList(QDir::Files).size(), 0);
    // Four dialogs show that each tool did ask. Without this check, clicks that did nothing would
    // pass the test as well.
    EXPECT_EQ(script.fileDialogs.size(), 4u);
}

TEST_F(PreviewTest, AnExportIntoAMissingFolderFailsAndLeavesNoFile)
{
    form->ARViewer->setReportSource(samplePlan());
    for (int id : {10000, 10001, 10002, 10003}) {
        SCOPED_TRACE(id);
        // The folder is not created, so the file cannot be opened for writing. One path serves all
        // four tools, since none of them may leave anything there.
        const QString path = env.path(QStringLiteral("brak/raport.plik"));
        script.files = {path};
        click(id);
        // Only the beginning is fixed, up to the second line break; the reason that follows is
        // left open.
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("Wystąpił błąd podczas eksportu.\r\n75\r\n")))
            << script.lastText().toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // The export must not create the folder to make its own path work.
    EXPECT_FALSE(QDir(env.path(QStringLiteral("brak"))).exists());
}

TEST_F(PreviewTest, CtrlPAlonePrints)
{
    form->ARViewer->setReportSource(samplePlan());
    // Three near misses come first: Ctrl+Shift+P, Alt+P and a bare P. The count of 0 after them
    // shows that the modifiers must match exactly, not merely include Ctrl.
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(form.get(), Qt::Key_P);
    EXPECT_EQ(script.printDialogs, 0);
    const QString printed = env.path(QStringLiteral("druk.pdf"));
    script.printFiles = {printed};
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(script.printDialogs, 1);
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Paragraf 1 – opłaty")));
    // A cancelled print dialog prints nothing.
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    // The one queued file went to the first print, so this dialog found no answer, which counts as
    // a cancel. The count still rises to 2, because the dialog was opened.
    EXPECT_EQ(script.printDialogs, 2);
}

TEST_F(PreviewTest, PageToolsMoveThroughThePagesAndZoomChoicesFitThePage)
{
    form->ARViewer->setReportSource(samplePlan(120));
    const int pages = int(form->ARViewer->pages().pages.size());
    // Two steps forward from the first page end at index 2, which needs three pages at least.
    ASSERT_GE(pages, 3);
    click(report::Viewer::NextPageTool);
    click(report::Viewer::NextPageTool);
    EXPECT_EQ(form->ARViewer->currentPage(), 2);
    click(report::Viewer::PreviousPageTool);
    EXPECT_EQ(form->ARViewer->currentPage(), 1);
    // From index 1, pages + 2 steps would lead to index pages + 3, four beyond the last one. The
    // surplus clicks show that the tool stops at the last page.
    for (int i = 0; i < pages + 2; ++i)
        click(report::Viewer::NextPageTool);
    EXPECT_EQ(form->ARViewer->currentPage(), pages - 1);
    const double before = form->ARViewer->zoom();
    click(report::Viewer::ZoomInTool);
    EXPECT_GT(form->ARViewer->zoom(), before);
    // The first step out undoes the step in, and the second goes below the starting zoom: 125,
    // 100, then 80 percent when starting from 100.
    click(report::Viewer::ZoomOutTool);
    click(report::Viewer::ZoomOutTool);
    EXPECT_LT(form->ARViewer->zoom(), before);
}

TEST_F(PreviewTest, TheZoomBoxShowsTheZoomReachedByPlusAndMinus)
{
    form->ARViewer->setReportSource(samplePlan());
    QComboBox* box = form->ARViewer->zoomBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentText(), QStringLiteral("100%"));
    // Each step, and what the box reads after it.
    const struct {
        int tool;  // 0: the box's entry below instead
        const char* entry;
        const char* shown;
    } steps[] = {
        {report::Viewer::ZoomInTool, nullptr, "125%"},
        {report::Viewer::ZoomInTool, nullptr, "156%"},
        {report::Viewer::ZoomOutTool, nullptr, "125%"},
        {report::Viewer::ZoomOutTool, nullptr, "100%"},
        {report::Viewer::ZoomOutTool, nullptr, "80%"},
        {0, "80%", "80%"},  // the entry that only shows it changes nothing
        {0, "Szerokość strony", "Szerokość strony"},
        {0, "200%", "200%"},
        {report::Viewer::ZoomOutTool, nullptr, "160%"},
        {0, "75%", "75%"},
        {report::Viewer::ZoomInTool, nullptr, "94%"},
    };
    // The steps build on one another, so their order counts. A step in multiplies by 1.25 and a
    // step out divides by it: 100, 125, 156.25 (shown as 156), then back through 125 and 100 to
    // 80. From 200 a step out gives 160, and from 75 a step in gives 93.75, shown as 94.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        const double before = form->ARViewer->zoom();
        if (step.tool) {
            click(step.tool);
        } else {
            const int at = box->findText(QString::fromUtf8(step.entry));
            ASSERT_GE(at, 0) << step.entry;
            // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so
            // the signal is emitted by hand.
            box->setCurrentIndex(at);
            emit box->activated(at);
        }
        EXPECT_EQ(box->currentText(), QString::fromUtf8(step.shown));
        // The fit to width shows words and has no number to compare. Otherwise the text without
        // its percent sign must equal the rounded zoom: 0.9375 becomes 93.75 and then 94.
        if (QString::fromUtf8(step.shown).endsWith(u'%'))
            EXPECT_EQ(std::lround(form->ARViewer->zoom() * 100), QString::fromUtf8(step.shown).chopped(1).toInt());
        if (step.tool == report::Viewer::ZoomInTool)
            EXPECT_GT(form->ARViewer->zoom(), before);
    }
}

TEST_F(PreviewTest, AFailingReportSaysWhyAndKeepsItsPages)
{
    auto r = samplePlan();
    r->detail().format = [r](report::Section&) {
        // Throws partway through the rows, when earlier ones have already been laid out, so that
        // there are pages to keep.
        if (r->rowIndex() == 45)
            throw std::runtime_error("no such table: brak");
    };
    form->ARViewer->setReportSource(r);
    EXPECT_EQ(script.lastText(), QStringLiteral("Wystąpił błąd podczas generowania raportu.\r\nno such table: brak"));
    EXPECT_FALSE(form->ARViewer->pages().pages.empty());
}

TEST_F(PreviewTest, TheCloseToolClosesOnlyItsOwnWindow)
{
    auto* first = frmPreview::open(nullptr);
    auto* second = frmPreview::open(nullptr);
    EXPECT_NE(first, second);
    first->showForm();
    second->showForm();
    // QPointer turns null when the window is destroyed, so it can be asked afterwards without
    // touching freed memory.
    QPointer<frmPreview> watch(first);
    first->ARViewer->setReportSource(samplePlan(2));
    // Written out here because click() works on the fixture's form. The loop goes on reading the
    // window after the trigger, so closing has to put the deletion off and not delete at once.
    for (int i = 0; i < first->ARViewer->toolCount(); ++i)
        if (first->ARViewer->tool(i).id == frmPreview::CloseTool)
            first->ARViewer->toolbar()->actions().at(i)->trigger();
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(second->isVisible());
    delete second;
}

TEST_F(PreviewTest, ContentsEntriesMakeATreeThatJumpsToThePage)
{
    auto r = samplePlan(120);
    // Must be set before the report source, which runs the report. The backslash parts the levels:
    // "Plan\600" becomes the entry 600 under Plan, and entries with the same first part share one
    // node, hence one top item with two children.
    r->section(QStringLiteral("hdrFunction"))->format = [r](report::Section& s) {
        r->addTocEntry(QStringLiteral("Plan\\") + s[QStringLiteral("txtDzial")].text);
    };
    form->ARViewer->setReportSource(r);
    form->ARViewer->setInterfaceText(0, QStringLiteral("Działy"));
    QTreeWidget* tree = form->ARViewer->contents();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Działy"));
    QTreeWidgetItem* plan = tree->topLevelItem(0);
    ASSERT_EQ(plan->childCount(), 2);
    EXPECT_EQ(plan->child(1)->text(0), QStringLiteral("600"));
    emit tree->itemClicked(plan->child(1), 0);
    // The table of contents is a flat list in the order of adding, so its index 1 belongs to the
    // second child.
    EXPECT_EQ(form->ARViewer->currentPage(), r->pages().toc[1].page);
    // Rules out the case where both pages are 0 and the jump proves nothing.
    EXPECT_GT(form->ARViewer->currentPage(), 0);
}

}  // namespace
