#include "widgets/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLayout>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>

namespace look {

namespace {

const char* const StyledProperty = "wintaroBlueLook";

const QString ButtonSheet = QStringLiteral(
    "QPushButton { color: white; background-color: rgb(95, 126, 186); border: 1px solid rgb(95, 126, 186);"
    " padding: 3px 12px; min-width: 60px; }"
    "QPushButton:hover { background-color: rgb(66, 119, 198); }"
    "QPushButton:disabled { color: rgb(190, 190, 190); }"
    "QPushButton:focus { border: 1px dotted white; }");
// A button the window's design places itself keeps the design's width (a least width would
// push it over its neighbours or past the window's edge) and the padding the width leaves.
const QString PlacedButtonSheet = QStringLiteral(
    "QPushButton { color: white; background-color: rgb(95, 126, 186); border: 1px solid rgb(95, 126, 186);"
    " padding: 3px 2px; }"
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
        if (watched == window_ && e->type() == QEvent::Show && !fitted_) {
            fitted_ = true;
            fitCaptions(window_);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool fitted_ = false;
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

bool inLayout(QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && inLayout(item->layout(), w)))
            return true;
    }
    return false;
}

// The caption and the margins and padding the button's style (or style sheet) puts around
// it, measured past any least width of the style so that only the caption counts.
int buttonCaptionWidth(QPushButton* b, const QString& text)
{
    constexpr int Beyond = 1000;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = text;
    int textWidth = b->fontMetrics().horizontalAdvance(text);
    if (!b->icon().isNull())
        textWidth += b->iconSize().width() + 4;
    const QSize contents(textWidth + Beyond, b->fontMetrics().height());
    return b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, contents, b).width() - Beyond;
}

// What the control needs to show its caption whole; 0 when it shows no caption.
int captionWidth(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().isEmpty() || l->wordWrap() ? 0 : l->sizeHint().width();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        return static_cast<QAbstractButton*>(w)->text().isEmpty() ? 0 : w->sizeHint().width();
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().trimmed().isEmpty())
            return 0;
        // The caption and the button's margins; the style's least width is no caption cut.
        QString text = b->text();
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        return buttonCaptionWidth(b, text);
    }
    if (qobject_cast<QDateEdit*>(w))
        return w->sizeHint().width();
    // A strip of tabs shows them all, without its scroll arrows.
    if (auto* t = qobject_cast<QTabBar*>(w))
        return t->count() > 0 ? t->sizeHint().width() : 0;
    return 0;
}

}  // namespace

void fitCaptions(QWidget* window)
{
    // A control in a layout asks it for its caption's width (a styled button's own hint falls
    // short of its padding).
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!belongsTo(w, window) || w->isHidden() || !w->parentWidget()->layout() ||
            !inLayout(w->parentWidget()->layout(), w))
            continue;
        const int need = captionWidth(w);
        if (need > w->width() && need > w->minimumWidth() && w->maximumWidth() >= need)
            w->setMinimumWidth(need);
    }
    if (QLayout* l = window->layout()) {
        l->activate();
        const bool fixed = window->minimumSize() == window->maximumSize();
        const QSize least = l->totalMinimumSize();
        if (fixed && (least.width() > window->width() || least.height() > window->height()))
            window->setFixedSize(window->size().expandedTo(least));
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!belongsTo(w, window) || w->isHidden())
            continue;
        QWidget* parent = w->parentWidget();
        if (parent->layout() && inLayout(parent->layout(), w))
            continue;
        const int extra = captionWidth(w) - w->width();
        if (extra <= 0)
            continue;
        // The room beside it up to its neighbours on the same line, right first.
        const QRect r = w->geometry();
        int rightLimit = parent->width();
        int leftLimit = qobject_cast<QGroupBox*>(parent) ? 2 : 0;
        for (QObject* o : parent->children()) {
            auto* s = qobject_cast<QWidget*>(o);
            if (!s || s == w || s->isWindow() || s->isHidden())
                continue;
            const QRect sr = s->geometry();
            if (sr.bottom() < r.top() || sr.top() > r.bottom())
                continue;
            if (sr.left() >= r.right())
                rightLimit = std::min(rightLimit, sr.left());
            else if (sr.right() <= r.left())
                leftLimit = std::max(leftLimit, sr.right() + 1);
        }
        const int right = std::clamp(rightLimit - (r.right() + 1), 0, extra);
        const int left = std::clamp(r.left() - leftLimit, 0, extra - right);
        w->setGeometry(r.left() - left, r.top(), r.width() + right + left, r.height());
    }
}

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
            if (b->styleSheet().isEmpty()) {
                const QLayout* l = b->parentWidget()->layout();
                if (l && inLayout(const_cast<QLayout*>(l), b))
                    styleButton(b);
                else {
                    b->setStyleSheet(PlacedButtonSheet);
                    markStyled(b);
                }
            }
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
