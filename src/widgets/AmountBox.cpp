/*
 * Takes money amounts typed into three boxes and keeps a fourth, disabled one showing their sum.
 * The text of a box is the only store of its amount: it is read again whenever the amount is asked
 * for, and rewritten in the list's format when the box is left. On leaving, the cap check runs
 * before the rewriting, so a refused amount is replaced by the cap and never reaches it. A text
 * change in one of the three, typed or set by code, recomputes the total.
 */
#include "widgets/AmountBox.h"

#include "library/AmountFormat.h"
#include "library/modLibrary.h"
#include "platform/ui/Ui.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

const QColor FocusColour(202, 224, 251);  // #CAE0FB

// Vali's reading of the text, or nullopt where Vali would overflow, so that the window refuses
// the amount with its own message instead of the error dialog.
std::optional<Currency> readInRange(const QString& text)
{
    return modLibrary::ValiInRange(text);
}

}  // namespace

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    paintFocused(false);
}

std::optional<Currency> AmountBox::amount() const
{
    return readInRange(text());
}

std::optional<Currency> AmountBox::readAmount(const QString& text)
{
    return readInRange(text);
}

QString AmountBox::format(Currency value)
{
    // Below ten thousand million the pattern "# ### ### ##0.00" groups every digit, as
    // the list's pattern does; beyond it the list's grouping goes on.
    return formatListAmount(value);
}

void AmountBox::setAmount(Currency value)
{
    setText(format(value));
}

void AmountBox::leave()
{
    if (check && !check(this)) {
        // This reason is one focusInEvent acts on, so the returning box is selected whole and
        // painted again.
        setFocus(Qt::OtherFocusReason);
        return;
    }
    // A text beyond the range stays as typed, for the confirmation to refuse with its message.
    if (const std::optional<Currency> value = amount())
        setAmount(*value);
    paintFocused(false);
}

void AmountBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Coming back from a popup or another window keeps the caret and selection, matching
    // focusOutEvent, which did not count the way out as leaving.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    selectAll();
    paintFocused(true);
}

void AmountBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A message box or another program taking the focus is not leaving the box.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    leave();
}

bool AmountBox::roomFor(const QString& typed) const
{
    // Selected text is about to be replaced, so it frees its room: 15 characters with 3 selected
    // take 3 more (15 - 3 + 3 = 15). An empty string passes even in a 17-character text, so
    // composing events that commit nothing still get through.
    const qsizetype after = text().size() - selectedText().size() + typed.size();
    return after <= TypedLimit || typed.isEmpty();
}

void AmountBox::keyPressEvent(QKeyEvent* e)
{
    // The event stays accepted, so Enter does not travel on to a dialog's default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    // A paste that does not fit is dropped whole, since a shortened amount would read as another
    // figure.
    if (e->matches(QKeySequence::Paste) && !roomFor(QGuiApplication::clipboard()->text()))
        return;
    // Backspace and the arrows carry no printable text, so a full box can still be edited.
    if (!e->text().isEmpty() && e->text().at(0).isPrint() && !roomFor(e->text()))
        return;
    QLineEdit::keyPressEvent(e);
}

void AmountBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!roomFor(e->commitString()))
        return;
    QLineEdit::inputMethodEvent(e);
}

void AmountBox::paintFocused(bool focused)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, focused ? FocusColour : QGuiApplication::palette().color(QPalette::Base));
    setPalette(pal);
}

AmountPanel::AmountPanel(QWidget* parent, int index, QPushButton* confirm) : QObject(parent)
{
    static const char* names[3] = {"txtValue_own", "txtValue_del", "txtValue_agr"};
    for (int k = 0; k < 3; ++k) {
        auto* b = new AmountBox(parent);
        b->setObjectName(QString::fromLatin1(names[k]) + QString::number(index));
        b->check = [this, k](AmountBox*) { return checkCap(k); };
        connect(b, &QLineEdit::textChanged, this, [this] { refreshTotal(); });
        boxes_[std::size_t(k)] = b;
    }
    // Moving the focus makes the box run leave(), so Enter is held to the cap as Tab is, and a
    // refusal brings the focus back.
    connect(boxes_[0], &AmountBox::enterPressed, this, [this] { boxes_[1]->setFocus(Qt::TabFocusReason); });
    connect(boxes_[1], &AmountBox::enterPressed, this, [this] { boxes_[2]->setFocus(Qt::TabFocusReason); });
    connect(boxes_[2], &AmountBox::enterPressed, this, [confirm] {
        if (confirm)
            confirm->setFocus(Qt::TabFocusReason);
    });
    // refreshTotal writes to total_ without a null check, so this box must exist before one of the
    // three changes its text.
    total_ = new AmountBox(parent);
    total_->setObjectName(QStringLiteral("txtValue_total") + QString::number(index));
    total_->setEnabled(false);
    refreshTotal();
}

std::optional<AmountPanel::Amounts> AmountPanel::amounts() const
{
    const auto own = boxes_[0]->amount();
    const auto del = boxes_[1]->amount();
    const auto agr = boxes_[2]->amount();
    if (!own || !del || !agr)
        return std::nullopt;
    return Amounts{*own, *del, *agr};
}

// Caps are not applied here, as they are checked only when a box is left.
void AmountPanel::setAmounts(Currency own, Currency del, Currency agr)
{
    boxes_[0]->setAmount(own);
    boxes_[1]->setAmount(del);
    boxes_[2]->setAmount(agr);
}

void AmountPanel::clear()
{
    boxes_[2]->clear();
    boxes_[0]->clear();
    boxes_[1]->clear();
}

void AmountPanel::refreshTotal()
{
    // Summed exactly; a sum beyond the amount range has no figure to show.
    std::optional<Currency> sum = Currency();
    for (AmountBox* b : boxes_) {
        const std::optional<Currency> v = b->amount();
        // One amount or partial sum out of range empties the sum for the remaining rounds too.
        sum = v && sum ? Currency::checkedSum(*sum, *v) : std::nullopt;
    }
    total_->setText(sum ? AmountBox::format(*sum) : QString());
}

QString AmountPanel::capMessage(Currency cap)
{
    return QStringLiteral("Wprowadzona wartość nie może przekroczyć:") + AmountBox::format(cap) +
           QStringLiteral("\r\n") + (cap.units() >= 0 ? CapAbove : CapBelow);
}

// With a cap of 100.00, 120.00 is refused and -5.00 passes; with a cap of -100.00, -120.00 is
// refused and 20.00 passes. An amount beyond the range counts as over either cap.
bool AmountPanel::checkCap(int k)
{
    if (!cap)
        return true;
    const Currency limit = cap(k);
    const std::optional<Currency> value = boxes_[std::size_t(k)]->amount();
    const bool over = !value || (limit.units() >= 0 ? *value > limit : *value < limit);
    if (!over)
        return true;
    ui::msgBox(capMessage(limit));
    boxes_[std::size_t(k)]->setAmount(limit);
    return false;
}
