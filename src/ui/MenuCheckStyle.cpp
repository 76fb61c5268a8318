#include "MenuCheckStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionMenuItem>

MenuCheckStyle::MenuCheckStyle()
    : QProxyStyle() // follows the application's style
{
}

QIcon MenuCheckStyle::checkedIcon(const QIcon &icon, const QPalette &palette)
{
    QIcon marked;
    for (int size : { 16, 20, 24, 32, 40, 48 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size / 16.0;
        QColor tint = palette.color(QPalette::Highlight);
        tint.setAlpha(90);
        p.setPen(QPen(palette.color(QPalette::Highlight), s));
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(0.5 * s, 0.5 * s, 15 * s, 15 * s), 2 * s, 2 * s);
        icon.paint(&p, QRect(0, 0, size, size));
        // A bold tick in the lower right, edged in white so it reads on dark and light images alike.
        QPainterPath tick;
        tick.moveTo(7.5 * s, 11.5 * s);
        tick.lineTo(10.0 * s, 14.0 * s);
        tick.lineTo(15.0 * s, 7.5 * s);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 4.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.setPen(QPen(QColor(0, 128, 0), 2.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.end();
        marked.addPixmap(pixmap);
    }
    return marked;
}

void MenuCheckStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked && !item->icon.isNull()) {
                QStyleOptionMenuItem marked(*item);
                marked.icon = checkedIcon(item->icon, item->palette);
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
