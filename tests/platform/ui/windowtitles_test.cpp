#include "platform/ui/Ui.h"
#include "platform/ui/WindowTitles.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const char* const Captions[] = {
    "Wintaro 4.0", "Historia wersji", "Zapisz uchwałę jako", "Wybierz dział", "Wybierz wzorzec",
    "Kolory i czcionki sekcji na raportach — ustawienia wspólne dla wszystkich raportów budżetu",
};

void settle(QWidget& w)
{
    w.show();
    QApplication::processEvents();
}

// The rules are the program's: the tests' main installs them as the program's main does.
TEST(WindowTitles, MessageBoxesAndDialogsAreAsWideAsTheirCaptions)
{
    for (const char* caption : Captions) {
        SCOPED_TRACE(caption);
        ui::Message m;
        m.text = QStringLiteral("Tak");
        m.title = QString::fromUtf8(caption);
        const std::unique_ptr<QMessageBox> box = ui::QtService::makeBox(m);
        settle(*box);
        EXPECT_GE(box->width(), ui::titleBarWidth(box.get(), m.title));
        // Shown again (a box is shown once, but a window may be), it keeps the room.
        box->hide();
        settle(*box);
        EXPECT_GE(box->width(), ui::titleBarWidth(box.get(), m.title));

        QDialog plain;
        plain.setWindowTitle(m.title);
        plain.resize(120, 80);
        settle(plain);
        EXPECT_GE(plain.width(), ui::titleBarWidth(&plain, m.title));

        QDialog fixed(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        fixed.setWindowTitle(m.title);
        fixed.setFixedSize(120, 80);
        settle(fixed);
        EXPECT_GE(fixed.width(), ui::titleBarWidth(&fixed, m.title));
        EXPECT_EQ(fixed.minimumSize(), fixed.maximumSize());
    }
}

// A dialog of one size cannot be stretched or maximised, however its layout would let it;
// another keeps its freedom, and a window whose caption fits keeps its size.
TEST(WindowTitles, ADialogWithTheFixedSizeHintKeepsTheSizeItIsShownAt)
{
    const auto build = [](QDialog& d) {
        auto* layout = new QVBoxLayout(&d);
        layout->addWidget(new QLabel(QStringLiteral("Treść"), &d));
        layout->addWidget(new QPlainTextEdit(&d));
        d.setWindowTitle(QStringLiteral("Ok"));
        d.resize(420, 300);
    };
    QDialog fixed(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    build(fixed);
    settle(fixed);
    EXPECT_EQ(fixed.size(), QSize(420, 300));
    EXPECT_EQ(fixed.minimumSize(), QSize(420, 300));
    EXPECT_EQ(fixed.maximumSize(), QSize(420, 300));
    EXPECT_FALSE(fixed.windowFlags() & Qt::WindowMaximizeButtonHint);

    QDialog free;
    build(free);
    settle(free);
    EXPECT_EQ(free.size(), QSize(420, 300));
    EXPECT_NE(free.minimumSize(), free.maximumSize());
}

}  // namespace
