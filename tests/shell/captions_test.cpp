// Every window shows its captions whole at the program's font: labels, check boxes, option
// buttons, buttons, tab captions, the date and text fields and the window's own title; no
// tab bar needs its scroll arrows; and no title is in English.

#include "WindowsFixture.h"

#include "accounting/frmPath.h"
#include "exports/frmStExport.h"
#include "reporting/frmPreview.h"
#include "shell/Backup.h"
#include "shell/frmBudgetEdit.h"
#include "shell/frmDatabasePath.h"
#include "shell/frmOwner.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Opens window after window, works out how wide each control must be to show its caption, and
// gathers the ones that fall short. everyWindow supplies the openers, needs gives the width one
// control wants, and check compares that with the width it really has. The test runs check on the
// window as opened and again on each tab page, then measures the frame that carries the title.
// Complaints go into one list per window, so a single failure names the cut controls together.
class Captions : public WindowsFixture {
protected:
    static std::vector<Case> everyWindow()
    {
        using F = Captions;
        // Case wants an opener that takes WindowsFixture&, while those below take Captions&. The
        // static_cast is not checked at run time; it holds because the test passes itself, which
        // is a Captions.
        auto as = [](auto open) { return [open](WindowsFixture& f) { return open(static_cast<F&>(f)); }; };
        std::vector<Case> all = styledWindows();
        all.push_back(budgetList());
        const std::vector<Case> more = {
            {"frmBudgetEdit",
             as([](F& f) {
                 auto* w = f.keep(std::make_unique<frmBudgetEdit>(f.app, nullptr, &f.mainWindow));
                 w->Form_Load();
                 return shown(w);
             })},
            {"frmOwner",
             as([](F& f) {
                 auto* w = f.keep(std::make_unique<frmOwner>(f.app, &f.mainWindow));
                 // The number is set after Form_Load, so loading cannot put another text over it
                 // before the window is measured.
                 w->Form_Load();
                 // A bank account number as offices write it.
                 w->txtOwner(21)->setText(QStringLiteral("PL 61 1090 1014 0000 0712 1981 2874"));
                 return shown(w);
             })},
            {"frmDatabasePath",
             as([](F& f) {
                 auto* w = f.keep(std::make_unique<frmDatabasePath>(f.app, &f.mainWindow));
                 w->Form_Load();
                 return shown(w);
             })},
            {"frmPath",
             as([](F& f) {
                 auto* w = f.keep(std::make_unique<frmPath>(&f.mainWindow));
                 // The longest of the titles it is given.
                 w->setWindowTitle(Backup::PickerCaption);
                 // Has to follow setWindowTitle, so that the fitting works on the title set here.
                 w->fitTitle();
                 return shown(w);
             })},
            {"frmStExport",
             as([](F& f) {
                 // The window outlives this lambda, so the panel it is given is static and not a
                 // local.
                 static WaitPanelController panel(nullptr);
                 auto* w = f.keep(std::make_unique<frmStExport>(f.app, panel, &f.mainWindow));
                 w->Form_Load();
                 return shown(w);
             })},
            {"frmPreview",
             as([](F& f) {
                 frmPreview* p = frmPreview::open(f.mdi);
                 p->showForm();
                 return shown(p);
             })},
        };
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    // Drops the access-key mark, which takes no width of its own, but keeps an escaped ampersand.
    // In "A && B" the first & is followed by another and stays, the second goes, leaving "A & B";
    // "&Zamknij" becomes "Zamknij".
    static QString plain(QString text)
    {
        static const QRegularExpression accel(QStringLiteral("&(?!&)"));
        return text.remove(accel);
    }

    // What a control needs to show its caption; 0 when it has none to show.
    static int needs(QWidget* w)
    {
        const QFontMetrics fm(w->font());
        // Word-wrapped labels can go on to another line and rich text is not measured, so both
        // count as needing nothing.
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ? 0 : l->sizeHint().width();
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            return static_cast<QAbstractButton*>(w)->text().isEmpty() ? 0 : w->sizeHint().width();
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->text().trimmed().isEmpty())
                return 0;
            // The caption and the button's own margins; the style's least width for a
            // button is not a caption cut.
            // Measured past the style's least width (and a style sheet's min-width).
            constexpr int Beyond = 1000;
            // Example: a caption of 60 pixels is passed as 1060; if the style adds 20 for margins
            // it answers 1080, and taking off Beyond leaves 80. Passed as 60, it could come back
            // raised to the least width.
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = plain(b->text());
            int text = fm.horizontalAdvance(opt.text) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
            return b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(text + Beyond, fm.height()), b).width() -
                   Beyond;
        }
        // A date field is measured as a whole here; the line edit inside it is skipped below, or
        // the same text would be judged twice.
        if (auto* d = qobject_cast<QDateEdit*>(w))
            return d->sizeHint().width();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Editors inside date fields, spin boxes and combo boxes belong to those controls, and
            // a field with another echo mode does not show its text as it stands.
            if (e->text().isEmpty() || e->echoMode() != QLineEdit::Normal || qobject_cast<QDateEdit*>(e->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget()))
                return 0;
            const QMargins m = e->textMargins();
            return fm.horizontalAdvance(e->text()) + m.left() + m.right() + 2 * 2 +
                   2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        }
        if (auto* g = qobject_cast<QGroupBox*>(w))
            return g->title().isEmpty() ? 0 : fm.horizontalAdvance(plain(g->title())) + 16;
        return 0;
    }

    // Adds one line to cut for each fault found and never clears the list, so the caller can run
    // it once per tab page.
    static void check(QWidget* window, QStringList& cut)
    {
        // Lets pending layout and resize events run first; the widths read below would otherwise
        // be stale.
        QApplication::processEvents();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Skips controls on tab pages that are not in front, and children that are top-level
            // windows of their own.
            if (!w->isVisibleTo(window) || w->window() != window->window())
                continue;
            const int need = needs(w);
            // A button shows its whole face; a label only its text.
            const int shown = qobject_cast<QPushButton*>(w) ? w->width() : std::min(need, w->width());
            // Example: a control at x 200, 150 wide, needs 80 in a parent of 300. A label ends its
            // text at 280 and passes; a push button ends at 350 and is reported.
            if (need > 0 && w->x() + shown > w->parentWidget()->width())
                cut << QStringLiteral("%1 \"%2\" past the right edge").arg(QString::fromLatin1(w->metaObject()->className()),
                                                                          w->objectName());
            if (need > w->width())
                cut << QStringLiteral("%1 \"%2\" %3 < %4")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                QString::number(w->width()), QString::number(need));
            if (auto* tabs = qobject_cast<QTabBar*>(w)) {
                for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
                    if (arrow->isVisible())
                        cut << QStringLiteral("tab bar %1 scrolls").arg(tabs->objectName());
                // Each tab must hold its text and the style's horizontal padding, so a caption
                // shortened with an ellipsis is caught even when no arrow shows.
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->tabRect(i).width() < QFontMetrics(tabs->font()).horizontalAdvance(plain(tabs->tabText(i))) +
                                                       tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs))
                        cut << QStringLiteral("tab \"%1\"").arg(tabs->tabText(i));
            }
        }
    }

    // The title belongs to the frame: the subwindow for a child of the MDI area, the window itself
    // for a dialog.
    static QWidget* frameOf(QWidget* w)
    {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return sub;
        return w;
    }
};

TEST_F(Captions, EveryWindowShowsItsCaptionsWholeAndItsTabsWithoutArrows)
{
    for (const Case& c : everyWindow()) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.open(*this);
        ASSERT_TRUE(window);
        QStringList cut;
        check(window, cut);
        // Every page of a window with pages.
        for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
            if (!pages->isVisibleTo(window))
                continue;
            for (int i = 0; i < pages->count(); ++i) {
                // Only the current page is visible to the window, so each page has to be brought
                // to the front before check can see its controls.
                pages->setCurrentIndex(i);
                check(window, cut);
            }
        }
        // Controls outside the pages are checked again with every page and would otherwise be
        // listed several times.
        cut.removeDuplicates();
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();

        // The window's title, with room for the buttons beside it.
        QWidget* frame = frameOf(window);
        const QString title = window->windowTitle();
        QFont bold = frame->font();
        bold.setBold(true);
        // Measured in bold, the wider case: a title of 240 pixels needs a frame of at least 300.
        EXPECT_GE(frame->width(), QFontMetrics(bold).horizontalAdvance(title) + 60) << title.toStdString();
        // Whole words only and case-sensitive, so the Polish "Raport" does not match.
        static const QRegularExpression english(QStringLiteral("\\b(Preview|Report|Print|Options|Settings|Cancel|Close)\\b"));
        EXPECT_FALSE(english.match(title).hasMatch()) << title.toStdString();
        frame->close();
        QApplication::processEvents();
    }
}

}  // namespace
