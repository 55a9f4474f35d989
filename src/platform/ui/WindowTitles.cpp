#include "platform/ui/WindowTitles.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

namespace ui {

namespace {

const char* const CaptionRoom = "wintaroCaptionRoom";
const char* const SizeFixed = "wintaroSizeFixed";

bool hasTitleBar(const QWidget* w)
{
    if (!w->isWindow() || (w->windowFlags() & Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// A message box works out its own size each time it is shown, from its layout: the room
// for the caption goes into the layout, as a row of its own.
void roomInMessageBox(QMessageBox* box)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid || box->property(CaptionRoom).toBool())
        return;
    box->setProperty(CaptionRoom, true);
    grid->addItem(new QSpacerItem(titleBarWidth(box, box->windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void widenForCaption(QWidget* w)
{
    if (w->isMaximized() || w->isFullScreen())
        return;
    const int need = titleBarWidth(w, w->windowTitle());
    const int grow = need - w->width();
    if (grow <= 0)
        return;
    // A window of one width takes the caption's; one with a width range, as far as it goes.
    if (w->minimumWidth() == w->maximumWidth())
        w->setFixedWidth(need);
    else if (w->maximumWidth() >= need)
        w->resize(need, w->height());
    else
        return;
    // Grown about its middle, where it was put.
    if (w->testAttribute(Qt::WA_Moved))
        w->move(w->x() - grow / 2, w->y());
}

class WindowRules : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!hasTitleBar(w))
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            roomInMessageBox(box);
            return false;
        }
        widenForCaption(w);
        if ((w->windowFlags() & Qt::MSWindowsFixedSizeDialogHint) && !w->property(SizeFixed).toBool()) {
            w->setProperty(SizeFixed, true);
            w->setFixedSize(w->size());
        }
        return false;
    }
};

}  // namespace

int titleBarWidth(const QWidget* window, const QString& caption)
{
    // The title bar's bold font, the window's icon and its three buttons.
    QFont bold = window->font();
    bold.setBold(true);
    constexpr int Buttons = 110;
    return QFontMetrics(bold).horizontalAdvance(caption) + Buttons;
}

void installWindowRules()
{
    static WindowRules* rules = nullptr;
    if (rules)
        return;
    rules = new WindowRules(qApp);
    qApp->installEventFilter(rules);
}

}  // namespace ui
