#include "widgets/DialogParts.h"

#include "platform/ui/WindowTitles.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QDialog>
#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace dialogs {

namespace {

class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent) : QDateEdit(parent) { lineEdit()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == lineEdit()) {
            // The box moves its current part with the cursor only once the click is over.
            if (e->type() == QEvent::MouseButtonRelease) {
                typing_ = NoSection;
                movedBySelf_ = false;
                QTimer::singleShot(0, this, [this] { setSelectedSection(currentSection()); });
            }
            // Keys sent to the text go the box's way, so that typing is the same either way.
            if (e->type() == QEvent::KeyPress) {
                keyPressEvent(static_cast<QKeyEvent*>(e));
                return true;
            }
        }
        return QDateEdit::eventFilter(watched, e);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const QString typed = e->text();
        const bool plainKey = typed.size() == 1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plainKey && typed.front().isDigit()) {
            beforeDigit();
            const Section before = currentSection();
            QDateEdit::keyPressEvent(e);
            ++typed_;
            movedBySelf_ = currentSection() != before;
            return;
        }
        movedBySelf_ = false;
        // A dash or a dot after a finished part: the box has already gone on to the next one;
        // after a part cut short it ends the part.
        const bool separator = plainKey && QStringLiteral("-./").contains(typed.front());
        const bool partDone = typing_ != NoSection && typed_ >= digitsOf(typing_);
        const bool movedOn = partDone && currentSection() != typing_;
        typing_ = NoSection;
        if (separator) {
            if (!movedOn && currentSectionIndex() + 1 < sectionCount()) {
                startPart(sectionAt(currentSectionIndex() + 1));
                typed_ = 0;
            }
            return;
        }
        QDateEdit::keyPressEvent(e);
    }

    // Tab after a part that went on to the next by itself stays there: the clerk's Tab
    // ends the part typed, it does not skip the next one. From the last part it leaves.
    bool focusNextPrevChild(bool next) override
    {
        if (next && movedBySelf_ && hasFocus()) {
            movedBySelf_ = false;
            startPart(currentSection());
            return true;
        }
        movedBySelf_ = false;
        return QDateEdit::focusNextPrevChild(next);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        typing_ = NoSection;
        movedBySelf_ = false;
        QDateEdit::focusInEvent(e);
    }

private:
    // A part of the date takes as many digits as its format shows ("yyyy" four, "MM" two).
    int digitsOf(Section s) const
    {
        const QString f = displayFormat();
        const QChar letter = s == YearSection ? u'y' : s == MonthSection ? u'M' : u'd';
        return std::max<int>(2, int(f.count(letter)));
    }

    // The part the caret stands in, read from the format (the box's own current part
    // follows the caret only after a click); the caret just after a part means the next.
    Section sectionAtCaret() const
    {
        const QString f = displayFormat();
        if (lineEdit()->text().size() != f.size())
            return currentSection();
        struct Run {
            int start, end;
            Section section;
        };
        std::vector<Run> runs;
        for (int i = 0; i < f.size();) {
            int j = i;
            while (j < f.size() && f[j] == f[i])
                ++j;
            const Section s = f[i] == u'y' ? YearSection : f[i] == u'M' ? MonthSection : f[i] == u'd' ? DaySection : NoSection;
            if (s != NoSection)
                runs.push_back({i, j, s});
            i = j;
        }
        const int caret = lineEdit()->cursorPosition();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (caret < runs[i].end)
                return runs[i].section;
            if (caret == runs[i].end)
                return i + 1 < runs.size() ? runs[i + 1].section : runs[i].section;
        }
        return runs.empty() ? currentSection() : runs.back().section;
    }

    void startPart(Section s)
    {
        setCurrentSection(s);
        setSelectedSection(s);
        typing_ = s;
        typed_ = 0;
    }

    // The box on its own takes a digit only into a selected part; a digit typed with the
    // caret in a whole part starts that part anew, one typed after a finished part goes on
    // into the next, and over the whole text it starts with the first part, so that a date
    // typed in full ("2026-01-29") becomes that date.
    void beforeDigit()
    {
        QLineEdit* edit = lineEdit();
        if (edit->hasSelectedText()) {
            const QString selected = edit->selectedText();
            const bool onePart = std::all_of(selected.begin(), selected.end(), [](QChar c) { return c.isDigit(); });
            startPart(onePart ? currentSection() : sectionAt(0));
            return;
        }
        if (typing_ != NoSection && typed_ < digitsOf(typing_))
            return;
        if (typing_ != NoSection) {
            int at = 0;
            while (at < sectionCount() && sectionAt(at) != typing_)
                ++at;
            startPart(at + 1 < sectionCount() ? sectionAt(at + 1) : typing_);
            return;
        }
        startPart(sectionAtCaret());
    }

    Section typing_ = NoSection;
    int typed_ = 0;
    bool movedBySelf_ = false;  // the last digit ended its part and the box went on
};

class DropDownBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        if (count() > 0) {
            QComboBox::showPopup();
            return;
        }
        if (!empty_) {
            empty_ = new QFrame(this, Qt::Popup);
            empty_->setFrameShape(QFrame::Box);
            empty_->installEventFilter(this);
        }
        const int height = fontMetrics().height() + 6;
        empty_->setGeometry(QRect(mapToGlobal(QPoint(0, this->height())), QSize(width(), height)));
        empty_->show();
    }

    void hidePopup() override
    {
        if (empty_)
            empty_->hide();
        QComboBox::hidePopup();
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The box keeps the focus, as after its own list.
        if (watched == empty_ && e->type() == QEvent::Hide && isVisible()) {
            window()->activateWindow();
            setFocus(Qt::PopupFocusReason);
        }
        return QComboBox::eventFilter(watched, e);
    }

private:
    QFrame* empty_ = nullptr;  // closes itself on Esc and on a click beside it
};

// Watches the keys of the whole program for the windows of one area.
class ChildAccessKeys : public QObject {
public:
    explicit ChildAccessKeys(QMdiArea* mdi) : QObject(mdi), mdi_(mdi) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if ((e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) || !watched->isWidgetType())
            return false;
        QAbstractButton* b = buttonFor(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(e));
        if (!b)
            return false;
        if (e->type() == QEvent::ShortcutOverride) {
            // Taken from the shortcuts: the key comes back as a key press to the focus.
            e->accept();
            return true;
        }
        if (!static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
            b->setFocus(Qt::ShortcutFocusReason);
            b->click();
        }
        return true;
    }

private:
    QAbstractButton* buttonFor(QWidget* receiver, const QKeyEvent& k) const
    {
        if (k.modifiers() != Qt::AltModifier || receiver != QApplication::focusWidget())
            return nullptr;
        QMdiSubWindow* sub = nullptr;
        for (QWidget* w = receiver; w && !sub; w = w->parentWidget())
            if (auto* s = qobject_cast<QMdiSubWindow*>(w); s && s->mdiArea() == mdi_)
                sub = s;
        if (!sub || !sub->widget())
            return nullptr;
        const QKeySequence pressed(k.keyCombination());
        QAbstractButton* found = nullptr;
        for (QAbstractButton* b : sub->widget()->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->window() != sub->window())
                continue;
            if (QKeySequence::mnemonic(b->text()) != pressed)
                continue;
            if (found)
                return nullptr;
            found = b;
        }
        return found;
    }

    QMdiArea* mdi_;
};

}  // namespace

void giveAccessKeysToChildWindows(QMdiArea* mdi)
{
    qApp->installEventFilter(new ChildAccessKeys(mdi));
}

Qt::WindowFlags fixedSizeFlags()
{
    // The desktop shows the buttons the hints name only when told the hints are the window's own.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
           Qt::WindowCloseButtonHint;
}

QMdiSubWindow* addChildWindow(QMdiArea* mdi, QWidget* window, const QString& name)
{
    QMdiSubWindow* sub = mdi->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setObjectName(name);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

QWidget* frameOf(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub;
    return window;
}

void closeChildWindow(QWidget* window)
{
    QWidget* f = frameOf(window);
    f->setObjectName(QString());
    window->setObjectName(QString());
    f->close();
}

namespace {
constexpr const char* LeavesUnchecked = "leavesUnchecked";
}

void leavesUnchecked(QWidget* control)
{
    control->setProperty(LeavesUnchecked, true);
}

bool checksOnLeaving(const QWidget* box, const QEvent* focusOut)
{
    if (focusOut && focusOut->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<const QFocusEvent*>(focusOut)->reason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason)
            return false;
    }
    // A window being closed hides itself, and its focus moves on as it goes.
    for (const QWidget* w = box; w; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden())
            return false;
    // The focus has already gone where it is going when the box hears of its loss.
    const QWidget* to = QApplication::focusWidget();
    return !(to && to->property(LeavesUnchecked).toBool());
}

QPushButton* okButton(QWidget* parent)
{
    auto* ok = new QPushButton(QStringLiteral("&OK    "), parent);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    return ok;
}

QPushButton* cancelButton(QWidget* parent)
{
    auto* cancel = new QPushButton(QStringLiteral("&Anuluj"), parent);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    leavesUnchecked(cancel);
    return cancel;
}

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

QString nameWithSymbol(const QString& name, const QString& symbol)
{
    const QString s = symbol.trimmed();
    return s.isEmpty() ? name : name + QStringLiteral(" (") + s + u')';
}

int widenForTitle(QWidget* dialog)
{
    const int need = ui::titleBarWidth(dialog, dialog->windowTitle());
    const int grow = need - dialog->width();
    if (grow <= 0)
        return 0;
    if (dialog->minimumWidth() == dialog->maximumWidth())
        dialog->setFixedWidth(need);
    else
        dialog->resize(need, dialog->height());
    return grow;
}

QComboBox* dropDownBox(QWidget* parent)
{
    return new DropDownBox(parent);
}

QDateEdit* dateBox(QWidget* parent, const QString& format)
{
    auto* box = new DateBox(parent);
    box->setDisplayFormat(format);
    box->setCalendarPopup(true);
    return box;
}

PathForm buildPathForm(QDialog* dialog, const QString& label)
{
    PathForm f;
    auto* caption = new QLabel(label, dialog);
    f.txtPath = new QLineEdit(dialog);
    f.txtPath->setObjectName(QStringLiteral("txtPath"));
    f.txtPath->setMinimumWidth(360);
    f.cmdBrowse = new QPushButton(QStringLiteral("..."), dialog);
    f.cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    f.cmdOK = okButton(dialog);
    f.cmdCancel = cancelButton(dialog);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(f.txtPath, 1);
    pathRow->addWidget(f.cmdBrowse);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(caption);
    layout->addLayout(pathRow);
    layout->addLayout(buttonRow(f.cmdOK, f.cmdCancel));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return f;
}

}  // namespace dialogs
