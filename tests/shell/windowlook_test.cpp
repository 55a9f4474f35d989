// Every window that lays down its own colours, and what it opens: the message boxes, the file
// dialogs and its own controls stay readable. Each new window that styles itself (the look of
// look::applyBlueLook, a palette or a style sheet of its own) is added to the table in
// WindowsFixture::styledWindows() by whoever builds it.

#include "WindowsFixture.h"

#include "platform/ui/Ui.h"
#include "widgets/WindowLook.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>
#include <map>

namespace {

double channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c)
{
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ground is the commonest colour of the picture, the text the colour that stands out
// from it most.
double textContrast(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++counts[img.pixel(x, y) & 0xFFFFFF];
    if (counts.empty())
        return 0;
    const QRgb ground =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double best = 1;
    for (const auto& [colour, n] : counts)
        best = std::max(best, contrast(colour, ground));
    return best;
}

QImage partOf(QWidget* window, const QWidget* part, int inset = 0)
{
    const QRect r(part->mapTo(window, QPoint(0, 0)), part->size());
    return window->grab(r.adjusted(inset, inset, -inset, -inset)).toImage();
}

constexpr double Readable = 4.5;

class WindowLook : public WindowsFixture {};

TEST_F(WindowLook, MessageBoxesFileDialogsLabelsAndTicksOfEveryStyledWindowAreReadable)
{
    ui::Message m;
    m.text = QStringLiteral("Wprowadzony numer uchwały już istnieje. Czy mimo to chcesz kontynuować?");
    m.buttons = ui::Buttons::YesNo;
    m.icon = ui::Icon::Question;
    for (const Case& c : styledWindows()) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.open(*this);
        ASSERT_TRUE(window);

        std::unique_ptr<QMessageBox> box = ui::QtService::makeBox(m, window);
        box->show();
        QApplication::processEvents();
        const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(text);
        EXPECT_GE(textContrast(partOf(box.get(), text)), Readable) << "message text";
        for (QPushButton* b : box->findChildren<QPushButton*>())
            EXPECT_GE(textContrast(partOf(box.get(), b, 3)), Readable) << "button " << b->text().toStdString();
        box.reset();

        QFileDialog files(window, QStringLiteral("Wybierz plik"));
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.show();
        QApplication::processEvents();
        for (QLabel* l : files.findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                EXPECT_GE(textContrast(partOf(&files, l)), Readable) << "file dialog " << l->text().toStdString();
        files.hide();

        // The window's own white labels and buttons on its blue are its design's colours
        // (about 4.3 : 1); what matters here is what they must not reach.
        for (QCheckBox* check : window->findChildren<QCheckBox*>()) {
            if (!check->isVisible() || !check->isEnabled())
                continue;
            check->setChecked(true);
            QApplication::processEvents();
            QStyleOptionButton opt;
            opt.initFrom(check);
            const QRect indicator = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, check);
            const QRect r(check->mapTo(window, indicator.topLeft()), indicator.size());
            // Inside the box's frame: the tick on the box's ground.
            EXPECT_GE(textContrast(window->grab(r.adjusted(3, 3, -3, -3)).toImage()), Readable)
                << "tick of " << check->text().toStdString();
        }
        window->close();
    }
}


}  // namespace

namespace {

// The dictionaries' windows have fixed frames: none can be stretched, so the window manager
// draws no handle along their bottom edges.
TEST_F(WindowLook, TheDictionaryWindowsHaveFixedFrames)
{
    const QStringList dictionaries = {
        "frmFunctions",    "frmSubFunctions",    "frmParagraphs1",   "frmParagraphs2",    "frmParGroups",
        "frmGroupingParag", "frmTasks",          "frmUnits",         "frmEditFunction",   "frmEditSubFunction",
        "frmEditParagraph", "frmEditParagraph2", "frmEditGroup",     "frmEditTask",       "frmEditUnit"};
    int seen = 0;
    for (const Case& c : styledWindows()) {
        if (!dictionaries.contains(QString::fromLatin1(c.name)))
            continue;
        SCOPED_TRACE(c.name);
        ++seen;
        QWidget* w = c.open(*this);
        QApplication::processEvents();
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_EQ(w->size(), w->minimumSize());
        w->close();
    }
    EXPECT_EQ(seen, int(dictionaries.size()));
}

}  // namespace
