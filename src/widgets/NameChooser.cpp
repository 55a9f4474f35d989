/*
 * Sizes the box from its item texts and paints it with the current text elided in the middle.
 * fitToItems has to be called after the items change, since nothing here calls it.
 */
#include "widgets/NameChooser.h"

#include "widgets/Twips.h"

#include <QStyleOption>
#include <QStylePainter>
#include <algorithm>

NameChooser::NameChooser(QWidget* parent, int leastTwips) : QComboBox(parent), leastTwips_(leastTwips)
{
    setEditable(false);
    setFixedWidth(twips(leastTwips_));
    connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
}

void NameChooser::fitToItems()
{
    // The style adds its own frame and arrow to the longest text, so the result is the whole box's
    // width.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    int longest = 0;
    for (int i = 0; i < count(); ++i)
        longest = std::max(longest, fontMetrics().horizontalAdvance(itemText(i)));
    const QSize need = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(longest, fontMetrics().height()), this);
    // The upper bound is never below the lower one, as std::clamp requires, even when leastTwips_
    // exceeds MostTwips. By default the width stays within 173 to 440 pixels.
    setFixedWidth(std::clamp(need.width(), twips(leastTwips_), std::max(twips(leastTwips_), twips(MostTwips))));
}

void NameChooser::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Only this paint's option is shortened; the item keeps its full text for the tooltip.
    opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideMiddle, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
