#pragma once

#include "platform/db/Currency.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QPushButton;

// The amount boxes of the entry windows: right-aligned and bold, the whole text selected and
// the box painted RGB #CAE0FB while it has the focus, the text rewritten as an amount
// "# ### ### ##0.00" when it is left. Typing stops at 15 characters; a text the program
// writes is kept whole, however long (a negative amount of ten digits has 17).
class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int TypedLimit = 15;

    explicit AmountBox(QWidget* parent = nullptr);

    // The amount the text reads as (Vali), nullopt beyond the amount range.
    std::optional<Currency> amount() const;
    // The same reading of any text.
    static std::optional<Currency> readAmount(const QString& text);
    void setAmount(Currency value);
    static QString format(Currency value);

    // What leaving the box does after its check: the text as an amount, and the window's
    // background colour again. Runs on every focus loss; tests call it directly.
    void leave();

    // Checks the text before it is reformatted (the caps of the breakdown panels); false
    // keeps the focus in the box.
    std::function<bool(AmountBox*)> check;

signals:
    void enterPressed();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    bool roomFor(const QString& typed) const;
    void paintFocused(bool focused);
};

// The four boxes of one panel: own ("Własne"), delegated ("Zlecone"), agreements
// ("Porozumienia") and their disabled total ("Kwota łącznie"), which follows every change of
// the three, whoever makes it. Enter moves from own to delegated to agreements to the
// panel's confirmation button.
//
// A panel given a cap (the task and unit panels) refuses, on leaving a box, an amount above
// a cap of zero or more, or below a negative cap: the message names the cap, the box then
// holds the cap and keeps the focus.
class AmountPanel : public QObject {
    Q_OBJECT
public:
    AmountPanel(QWidget* parent, int index, QPushButton* confirm);

    // The cap of element k (0 own, 1 delegated, 2 agreements); empty: no cap.
    std::function<Currency(int k)> cap;

    AmountBox* box(int k) const { return boxes_[std::size_t(k)]; }
    AmountBox* own() const { return boxes_[0]; }
    AmountBox* del() const { return boxes_[1]; }
    AmountBox* agr() const { return boxes_[2]; }
    AmountBox* total() const { return total_; }

    // The three amounts; nullopt when one of them lies beyond the amount range.
    struct Amounts {
        Currency own, del, agr;
    };
    std::optional<Amounts> amounts() const;
    void setAmounts(Currency own, Currency del, Currency agr);
    void clear();

    static inline const QString CapAbove = QStringLiteral(
        "Aby wprowadzić wyższą wartość musisz najpierw podwyższyć wartość w paragrafie.");
    static inline const QString CapBelow = QStringLiteral(
        "Aby wprowadzić wyższą wartość musisz najpierw zmienić wartość w paragrafie.");
    static QString capMessage(Currency cap);

private:
    void refreshTotal();
    bool checkCap(int k);

    std::array<AmountBox*, 3> boxes_{};
    AmountBox* total_ = nullptr;
};
