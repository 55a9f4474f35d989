#include "platform/report/Pages.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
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
struct CachedFont {
    Font font;
    QFont qfont;
    int index;
};

const CachedFont& cachedFont(const Font& f)
{
    // Per thread: a long PDF is painted on several at once.
    thread_local std::deque<CachedFont> fonts;
    for (const CachedFont& c : fonts)
        if (c.font == f)
            return c;
    return fonts.emplace_back(CachedFont{f, qtFont(f), int(fonts.size())});
}

// A text laid out in its box once: a report repeats its texts ("0,00", the captions of every
// page) and laying out is most of what painting a page costs, on paper as on screen.
const QList<QGlyphRun>& laidOut(const Item& it, const CachedFont& font, int width)
{
    thread_local QHash<QString, QList<QGlyphRun>> cache;
    constexpr int Kept = 20000;
    const QString key = it.text + QChar(0x1F) + QString::number(font.index) + u'|' + QString::number(width) + u'|'
                        + QString::number(int(it.align)) + (it.wrap ? u'w' : u'-');
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    if (cache.size() >= Kept)
        cache.clear();
    QString text = it.text;
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font.qfont);
    QTextOption option(qtAlign(it.align));
    option.setWrapMode(it.wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return *cache.insert(key, layout.glyphRuns());
}

}  // namespace

void paintPage(QPainter& p, const Page& page)
{
    // Grounds first, then the texts a font at a time, then every border and rule on top: a
    // cell's ground never covers its neighbour's border, and the painter (and a PDF) changes
    // its pen and font a few times a page instead of twice a box.
    p.save();
    p.fillRect(QRect(0, 0, page.width, page.height), Qt::white);
    std::vector<const Item*> texts;
    texts.reserve(page.items.size());
    for (const Item& it : page.items) {
        if (it.kind == Item::Kind::Fill || (it.kind == Item::Kind::Text && it.filled))
            p.fillRect(it.rect, QColor(toQRgb(it.backColor)));
        if (it.kind == Item::Kind::Text && !it.text.isEmpty())
            texts.push_back(&it);
    }
    std::vector<const CachedFont*> fonts;
    fonts.reserve(texts.size());
    for (const Item* it : texts)
        fonts.push_back(&cachedFont(it->font));
    std::vector<size_t> order(texts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return fonts[a]->index != fonts[b]->index ? fonts[a]->index < fonts[b]->index
                                                  : texts[a]->foreColor < texts[b]->foreColor;
    });
    std::int32_t colour = -1;
    for (size_t i : order) {
        const Item& it = *texts[i];
        if (colour != it.foreColor) {
            p.setPen(QColor(toQRgb(it.foreColor)));
            colour = it.foreColor;
        }
        const QRect inner = it.rect.adjusted(TextPadX, TextPadTop + it.baselineShift, -TextPadX, 0);
        for (const QGlyphRun& run : laidOut(it, *fonts[i], inner.width()))
            p.drawGlyphRun(inner.topLeft(), run);
    }
    std::vector<QRect> borders;
    for (const Item& it : page.items)
        if ((it.kind == Item::Kind::Text && it.border) || it.kind == Item::Kind::Check)
            borders.push_back(it.kind == Item::Kind::Check ? it.rect.adjusted(0, 0, -1, -1) : it.rect);
    p.setPen(QPen(Qt::black, 15));
    p.setBrush(Qt::NoBrush);
    if (!borders.empty())
        p.drawRects(borders.data(), int(borders.size()));
    for (const Item& it : page.items) {
        if (it.kind == Item::Kind::Check && it.checked) {
            p.setPen(QPen(Qt::black, 15));
            p.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            p.drawLine(it.rect.topRight(), it.rect.bottomLeft());
        } else if (it.kind == Item::Kind::Line) {
            p.setPen(QPen(QColor(toQRgb(it.foreColor)), it.lineWidth));
            p.drawLine(it.rect.topLeft(), QPoint(it.rect.right(), it.rect.bottom()));
        }
    }
    p.restore();
}

}  // namespace report
