#include "ImageList.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace qln {

namespace {
QHash<int, QIcon> &overrides()
{
    static QHash<int, QIcon> h;
    return h;
}

QHash<int, QIcon> &drawnSlots()
{
    static QHash<int, QIcon> h;
    return h;
}

// The pictures are rendered here rather than through Qt's SVG icon engine, which is a plugin looked up at run
// time: a copy of qln on its own must still show its icons. The sizes cover menus and toolbars at 1x to 2x
// scaling; QIcon scales the nearest one for anything in between.
QIcon iconFromSvg(const QString &path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QIcon();
    QIcon icon;
    for (int size : { 16, 20, 24, 32, 40, 48, 64 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
} // namespace

QIcon imageListIcon(int slot)
{
    auto it = overrides().constFind(slot);
    if (it != overrides().constEnd())
        return *it;
    auto drawn = drawnSlots().constFind(slot);
    if (drawn != drawnSlots().constEnd())
        return *drawn;
    const QString path = QStringLiteral(":/icons/%1.svg").arg(slot, 2, 10, QLatin1Char('0'));
    if (!QFile::exists(path))
        return QIcon();
    const QIcon icon = iconFromSvg(path);
    drawnSlots().insert(slot, icon);
    return icon;
}

void setImageListIcon(int slot, const QIcon &icon)
{
    overrides().insert(slot, icon);
}

QIcon programIcon()
{
    static const QIcon icon = iconFromSvg(QStringLiteral(":/icons/app.svg"));
    return icon;
}

} // namespace qln
