#include "platform/report/Pages.h"

#include <QFont>
#include <QPainter>

#include <deque>

namespace report {

QFont qtFont(const Font& f)
{
    QString family = f.name.trimmed();
    if (family.isEmpty() || family.compare(u"Arial CE", Qt::CaseInsensitive) == 0
        || family.compare(u"Arial", Qt::CaseInsensitive) == 0
        || family.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0)
        family = QStringLiteral("Liberation Sans");
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, int(std::lround(f.size * 20))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

std::uint32_t toQRgb(std::int32_t vb)
{
    const auto v = std::uint32_t(vb);
    return qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

std::int32_t fromQRgb(std::uint32_t rgb)
{
    return std::int32_t(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

namespace {

Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

}  // namespace

namespace {

// The fonts of the items, made once: a page repeats a few fonts thousands of times.
const QFont& cachedFont(const Font& f)
{
    static std::deque<std::pair<Font, QFont>> fonts;
    for (const auto& [font, q] : fonts)
        if (font == f)
            return q;
    return fonts.emplace_back(f, qtFont(f)).second;
}

}  // namespace

void paintPage(QPainter& p, const Page& page)
{
    p.save();
    const Font* currentFont = nullptr;
    std::int32_t currentColour = -1;
    p.fillRect(QRect(0, 0, page.width, page.height), Qt::white);
    for (const Item& it : page.items) {
        switch (it.kind) {
        case Item::Kind::Line:
            currentColour = -1;
            p.setPen(QPen(QColor(toQRgb(it.foreColor)), it.lineWidth));
            p.drawLine(it.rect.topLeft(), QPoint(it.rect.right(), it.rect.bottom()));
            break;
        case Item::Kind::Fill:
            p.fillRect(it.rect, QColor(toQRgb(it.backColor)));
            break;
        case Item::Kind::Check:
            currentColour = -1;
            p.setPen(QPen(Qt::black, 15));
            p.drawRect(it.rect.adjusted(0, 0, -1, -1));
            if (it.checked) {
                p.drawLine(it.rect.topLeft(), it.rect.bottomRight());
                p.drawLine(it.rect.topRight(), it.rect.bottomLeft());
            }
            break;
        case Item::Kind::Text: {
            if (it.filled)
                p.fillRect(it.rect, QColor(toQRgb(it.backColor)));
            if (!it.text.isEmpty()) {
                if (!currentFont || !(*currentFont == it.font)) {
                    p.setFont(cachedFont(it.font));
                    currentFont = &it.font;
                }
                if (currentColour != it.foreColor) {
                    p.setPen(QColor(toQRgb(it.foreColor)));
                    currentColour = it.foreColor;
                }
                const QRect inner = it.rect.adjusted(TextPadX, TextPadTop + it.baselineShift, -TextPadX, 0);
                p.drawText(inner, int(qtAlign(it.align) | Qt::AlignTop | (it.wrap ? Qt::TextWordWrap : 0)), it.text);
            }
            if (it.border) {
                p.setPen(QPen(Qt::black, 15));
                p.setBrush(Qt::NoBrush);
                p.drawRect(it.rect);
                currentColour = -1;
            }
            break;
        }
        }
    }
    p.restore();
}

}  // namespace report
