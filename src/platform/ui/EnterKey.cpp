#include "platform/ui/EnterKey.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

namespace ui {

namespace {

bool pressable(const QAbstractButton* b)
{
    return b && b->isVisible() && b->isEnabled();
}

// The widget that stands for a window of its own: a top-level one, or the form inside a
// frame of the main window's area.
bool isWindowForm(const QWidget* w)
{
    return w->isWindow() || qobject_cast<const QMdiSubWindow*>(w->parentWidget());
}

QPushButton* defaultButtonOf(QWidget* form)
{
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->isDefault() && pressable(b) && b->window() == form->window())
            return b;
    return nullptr;
}

class EnterKey : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        return pressForEnter(static_cast<QWidget*>(watched));
    }
};

}  // namespace

bool pressForEnter(QWidget* receiver)
{
    if (auto* b = qobject_cast<QAbstractButton*>(receiver)) {
        if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && b->hasFocus() && pressable(b)) {
            b->click();
            return true;
        }
        return false;
    }
    // A dialog presses its own default button; the windows inside the main window and the
    // other free windows get the same here.
    if (!isWindowForm(receiver) || qobject_cast<QDialog*>(receiver))
        return false;
    if (QPushButton* b = defaultButtonOf(receiver)) {
        b->click();
        return true;
    }
    return false;
}

void installEnterKey()
{
    static EnterKey* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new EnterKey(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace ui
