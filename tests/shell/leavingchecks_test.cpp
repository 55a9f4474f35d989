// The boxes that check what they hold when the clerk leaves them. Leaving one for another box
// still answers with the window's message, gives the focus back and (for a chooser) opens its
// list; but a window can always be left: "Zamknij", "Anuluj", Esc and the close box close it
// at once, ask nothing and store nothing of what the boxes held.

#include "MainWindowFixture.h"

#include "platform/combo/MultiColumnCombo.h"
#include "library/Dictionaries.h"
#include "reporting/frmColumnSettings.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

class LeavingChecks : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        upgrade();  // the unit chooser reads the units' years
        for (const char* symbol : {"952", "955"})
            data().execute(QStringLiteral("insert into paragraphsPrzych (parp_symbol, parp_desc, parp_outlay) "
                                          "values (?, 'Przychody', 0)"),
                           {QString::fromLatin1(symbol)});
        PopulateDictionaries(app, QStringLiteral("all"));
    }

    enum class Way { Button, Escape, CloseBox };

    struct Case {
        const char* name;
        QString bad;        // typed into the checked box
        QString message;    // what leaving it for another box answers
        std::function<QWidget*(LeavingChecks&)> open;
        std::function<QWidget*(QWidget*)> box;     // the checked box (the text of a chooser)
        std::function<QWidget*(QWidget*)> button;  // "Zamknij" or "Anuluj"
        std::vector<Way> ways;
        std::function<QString(LeavingChecks&)> stored;  // what a closing must not change
    };

    std::int32_t firstBill() { return std::int32_t(data().scalar(QStringLiteral("select min(bl_id) from bills")).toLong()); }

    QString countOf(const char* table)
    {
        return data().scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)).toString();
    }

    static QWidget* chooserText(MultiColumnCombo* c) { return c->editor(); }

    static std::vector<Case> cases()
    {
        using F = LeavingChecks;
        const std::vector<Way> child = {Way::Button, Way::CloseBox};
        const std::vector<Way> dialog = {Way::Button, Way::Escape, Way::CloseBox};
        const QString badParagraph = QStringLiteral("Wybrany paragraf jest nieprawidłowy");
        auto entries = [](F& f) { return f.countOf("billEntries"); };
        return {
            {"revenues editor, Paragraf", QStringLiteral("950"), badParagraph,
             [](F& f) {
                 return static_cast<QWidget*>(frmPrzych::showForm(f.app, f.mdi, f.firstBill(),
                                                                  JetDate::fromDate(QDate(2026, 1, 28)),
                                                                  QStringLiteral("XXIV/215/2026")));
             },
             [](QWidget* w) { return chooserText(static_cast<frmPrzych*>(w)->cboParagraphs); },
             [](QWidget* w) { return static_cast<QWidget*>(static_cast<frmPrzych*>(w)->cmdClose); }, child,
             [](F& f) { return f.countOf("przychItems"); }},
            {"entry editor, Dział", QStringLiteral("999"), QStringLiteral("Wybrany dział jest nieprawidłowy"),
             [](F& f) {
                 return static_cast<QWidget*>(frmBillEdit::showForm(f.app, f.mdi, f.firstBill(),
                                                                    JetDate::fromDate(QDate(2026, 1, 28)), true,
                                                                    QStringLiteral("XXIV/215/2026")));
             },
             [](QWidget* w) { return chooserText(static_cast<frmBillEdit*>(w)->cboFunctions); },
             [](QWidget* w) { return static_cast<QWidget*>(static_cast<frmBillEdit*>(w)->c); }, child, entries},
            {"unit entries, Paragraf", QStringLiteral("950"), badParagraph,
             [](F& f) {
                 return static_cast<QWidget*>(frmBillUnits::showForm(f.app, f.mdi, f.firstBill(), JetDate(), 2,
                                                                     QStringLiteral("XXIV/215/2026")));
             },
             [](QWidget* w) { return chooserText(static_cast<frmBillUnits*>(w)->cboParagraphs); },
             [](QWidget* w) { return static_cast<QWidget*>(static_cast<frmBillUnits*>(w)->cmdClose); }, child,
             [](F& f) { return f.countOf("unit_items"); }},
            {"schedule templates, day", QStringLiteral("45"), QString(),
             [](F& f) { return static_cast<QWidget*>(frmScheduleTemplates::showForm(f.app, f.mdi)); },
             [](QWidget* w) { return static_cast<QWidget*>(static_cast<frmScheduleTemplates*>(w)->txtDay); },
             [](QWidget* w) { return static_cast<QWidget*>(static_cast<frmScheduleTemplates*>(w)->cmdClose); }, child,
             [](F& f) { return f.countOf("scheduleTemplate"); }},
            {"column settings, left margin", QStringLiteral("x"), QStringLiteral("Pole musi mieć wartość numeryczną"),
             [](F& f) {
                 auto* d = new frmColumnSettings(f.app, f.main.get());
                 d->setAttribute(Qt::WA_DeleteOnClose);
                 return static_cast<QWidget*>(d);
             },
             [](QWidget* w) { return static_cast<QWidget*>(static_cast<frmColumnSettings*>(w)->txtMargin(0)); },
             [](QWidget* w) { return static_cast<QWidget*>(static_cast<frmColumnSettings*>(w)->cmdCancel); }, dialog,
             [](F& f) {
                 return QString::number(f.app.rptSettings.leftMargin) + u'/' +
                        f.data().scalar(QStringLiteral("select group_concat(prop_value, '|') from properties")).toString();
             }},
        };
    }

    static QWidget* topOf(QWidget* w)
    {
        QMdiSubWindow* sub = frameOf(w);
        return sub ? static_cast<QWidget*>(sub) : w;
    }

    static void focusAndType(QWidget* box, const QString& text)
    {
        QWidget* top = box->window();
        top->activateWindow();
        QApplication::setActiveWindow(top);
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(box, text);
    }
};

TEST_F(LeavingChecks, TheCheckStaysButZamknijAnulujEscAndTheCloseBoxLeaveAndStoreNothing)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Leaving for the next box is still checked.
        QWidget* w = c.open(*this);
        topOf(w)->show();
        settle();
        QWidget* box = c.box(w);
        focusAndType(box, c.bad);
        ui.messages.clear();
        QTest::keyClick(box, Qt::Key_Tab);
        settle();
        ASSERT_EQ(ui.messages.size(), 1u);
        if (!c.message.isEmpty())
            EXPECT_EQ(ui.lastText(), c.message);
        if (auto* chooser = qobject_cast<MultiColumnCombo*>(box->parentWidget())) {
            EXPECT_TRUE(chooser->isDroppedDown());
            QTest::keyClick(chooser->list(), Qt::Key_Escape);
            settle();
        }
        EXPECT_TRUE(box->hasFocus());
        topOf(w)->close();
        settle();

        for (Way way : c.ways) {
            SCOPED_TRACE(int(way));
            const QString before = c.stored(*this);
            QPointer<QWidget> window = c.open(*this);
            QPointer<QWidget> top = topOf(window);
            top->show();
            settle();
            focusAndType(c.box(window), c.bad);
            ui.messages.clear();
            switch (way) {
            case Way::Button: QTest::mouseClick(c.button(window), Qt::LeftButton); break;
            case Way::Escape: QTest::keyClick(c.box(window), Qt::Key_Escape); break;
            case Way::CloseBox: top->close(); break;
            }
            settle();
            EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
            EXPECT_TRUE(!top || !top->isVisible()) << "the window stays";
            EXPECT_EQ(c.stored(*this), before);
            if (top)
                delete top.data();
            settle();
        }
    }
    for (QMdiSubWindow* sub : mdi->subWindowList())
        EXPECT_TRUE(sub->widget()) << "an empty frame is left: " << sub->windowTitle().toStdString();
}

// After the refusal the reopened list takes what is typed into the symbol and highlights the
// first row that begins with it; Esc and a click elsewhere close it and keep the text.
TEST_F(LeavingChecks, TheReopenedListTakesTypingAndClosesOnEscOrAClickElsewhere)
{
    auto* f = frmPrzych::showForm(app, mdi, firstBill(), JetDate::fromDate(QDate(2026, 1, 28)),
                                  QStringLiteral("XXIV/215/2026"));
    frameOf(f)->show();
    settle();
    MultiColumnCombo* chooser = f->cboParagraphs;
    ASSERT_GT(chooser->rowCount(), 1);
    const QString second = chooser->cell(2, 1);

    auto refuse = [&] {
        chooser->setText(QString());
        focusAndType(chooser->editor(), QStringLiteral("Z"));
        ui.messages.clear();
        QTest::keyClick(chooser->editor(), Qt::Key_Tab);
        settle();
        ASSERT_EQ(ui.messages.size(), 1u);
        ASSERT_TRUE(chooser->isDroppedDown());
    };

    refuse();
    QTest::keyClick(chooser->list(), Qt::Key_Backspace);
    QTest::keyClicks(chooser->list(), second);
    EXPECT_EQ(chooser->text(), second);
    ASSERT_TRUE(chooser->list()->currentItem());
    EXPECT_EQ(chooser->list()->currentItem()->text(0), second);
    QTest::keyClick(chooser->list(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(chooser->isDroppedDown());
    EXPECT_EQ(chooser->text(), second);
    EXPECT_TRUE(chooser->editor()->hasFocus());
    // A symbol of no row highlights none, and Enter keeps what was typed.
    refuse();
    QTest::keyClicks(chooser->list(), QStringLiteral("9"));
    EXPECT_EQ(chooser->text(), QStringLiteral("Z9"));
    EXPECT_FALSE(chooser->list()->currentItem());
    QTest::keyClick(chooser->list(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(chooser->isDroppedDown());
    EXPECT_EQ(chooser->text(), QStringLiteral("Z9"));
    // Esc closes the list and leaves the text for the clerk to mend.
    refuse();
    QTest::keyClick(chooser->list(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(chooser->isDroppedDown());
    EXPECT_EQ(chooser->text(), QStringLiteral("Z"));
    // A click beside it closes it too, and only that: no refusal, the text keeps the focus.
    refuse();
    ui.messages.clear();
    // Through the main window's own window, as the desktop sends it, so that the open list sees it.
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, f->lst->viewport()->mapTo(main.get(), QPoint(5, 5)));
    settle();
    EXPECT_FALSE(chooser->isDroppedDown());
    EXPECT_EQ(chooser->text(), QStringLiteral("Z"));
    EXPECT_TRUE(chooser->editor()->hasFocus());
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
