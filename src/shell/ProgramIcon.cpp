#include "shell/ProgramIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // The page: the start-up window's green with a darker edge.
    const QRectF page(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    p.setPen(QPen(QColor(86, 104, 16), std::max(1.0, s / 32)));
    p.setBrush(QColor(145, 172, 32));
    p.drawRoundedRect(page, s * 0.14, s * 0.14);

    // Three bars of a budget, rising, in the main window's blue.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 86, 124));
    const qreal barWidth = s * 0.16;
    const qreal base = s * 0.84;
    const qreal heights[] = {0.22, 0.34, 0.48};
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(s * (0.18 + i * 0.23), base - s * heights[i], barWidth, s * heights[i]));

    // The W above them.
    if (size >= 24) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(int(s * 0.42));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(page.left(), page.top() + s * 0.02, page.width(), s * 0.42), Qt::AlignCenter,
                   QStringLiteral("W"));
    } else {
        // Too small for a letter: a white rule above the bars.
        p.fillRect(QRectF(s * 0.18, s * 0.2, s * 0.64, std::max(1.0, s * 0.1)), Qt::white);
    }
    return pm;
}

}  // namespace

QIcon programIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            i.addPixmap(drawIcon(size));
        return i;
    }();
    return icon;
}
