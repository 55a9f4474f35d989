#include "widgets/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace look {

namespace {

const char* const StyledProperty = "wintaroBlueLook";

const QString ButtonSheet = QStringLiteral(
    "QPushButton { color: white; background-color: rgb(95, 126, 186); border: 1px solid rgb(95, 126, 186);"
    " padding: 3px 12px; min-width: 60px; }"
    "QPushButton:hover { background-color: rgb(66, 119, 198); }"
    "QPushButton:disabled { color: rgb(190, 190, 190); }"
    "QPushButton:focus { border: 1px dotted white; }");

// Looks after the window's controls each time it is shown.
class Restyler : public QObject {
public:
    explicit Restyler(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == window_ && (e->type() == QEvent::Show || e->type() == QEvent::Polish))
            restyle(window_);
        return false;
    }

private:
    QPointer<QWidget> window_;
};

// A control of the window itself, not of a dialog or popup it parents. The window may be a
// child of a multiple-document frame, so it is not always its controls' window().
bool belongsTo(const QWidget* w, const QWidget* window)
{
    if (w->isWindow())
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (p == window)
            return true;
        if (p->isWindow())
            return false;
    }
    return false;
}

bool styled(const QWidget* w)
{
    return w->property(StyledProperty).toBool();
}

void markStyled(QWidget* w)
{
    w->setProperty(StyledProperty, true);
}

void whiteText(QWidget* w)
{
    // A control that was given colours of its own keeps them.
    if (w->testAttribute(Qt::WA_SetPalette))
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(190, 190, 190));
    w->setPalette(pal);
}

}  // namespace

void styleButton(QPushButton* button)
{
    button->setStyleSheet(ButtonSheet);
    markStyled(button);
}

void restyle(QWidget* window)
{
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!belongsTo(w, window) || styled(w))
            continue;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->styleSheet().isEmpty())
                styleButton(b);
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // The header of a list whose columns end before its right edge fills the rest
            // with the window's colour: the list's own grey, not the window's blue.
            QPalette pal = header->palette();
            pal.setColor(QPalette::Window, QApplication::palette(header).color(QPalette::Window));
            header->setPalette(pal);
            markStyled(header);
        } else if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) ||
                   qobject_cast<QGroupBox*>(w)) {
            whiteText(w);
            markStyled(w);
        }
    }
}

void applyBlueLook(QWidget* window)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(BlueGround));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    QFont f = window->font();
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("Liberation Sans")});
    f.setPointSizeF(8.25);
    window->setFont(f);
    if (!window->property(StyledProperty).toBool()) {
        new Restyler(window);
        window->setProperty(StyledProperty, true);
    }
}

}  // namespace look
