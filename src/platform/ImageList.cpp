#include "ImageList.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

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

constexpr int kIconSizes[] = { 16, 20, 24, 32, 40, 48, 64 };

// The pictures are rendered here rather than through Qt's SVG icon engine, which is a plugin looked up at run
// time: a copy of qln on its own must still show its icons. Each size is drawn when it is first shown, so a
// start draws only what the toolbar shows, not every menu's icon at every size.
class SvgIcon : public QIconEngine
{
public:
    explicit SvgIcon(const QString &path)
        : path_(path)
    {
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const quint64 key = (quint64(size.width()) << 32) | (quint64(size.height()) << 2) | quint64(mode);
        auto it = drawn_.constFind(key);
        if (it != drawn_.constEnd())
            return *it;
        QPixmap pm = mode == QIcon::Normal || mode == QIcon::Active ? draw(size) : QPixmap();
        if (pm.isNull() && !size.isEmpty()) {
            // Disabled and selected looks come from the style, as for any other icon.
            QStyleOption option;
            option.palette = QApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, QIcon::Off), &option);
        }
        drawn_.insert(key, pm);
        return pm;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device()->devicePixelRatioF();
        QPixmap pm = pixmap((QSizeF(rect.size()) * dpr).toSize(), mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : kIconSizes)
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine *clone() const override { return new SvgIcon(*this); }
    QString key() const override { return QStringLiteral("qln-svg"); }
    bool isNull() override { return false; }

private:
    QPixmap draw(const QSize &size)
    {
        if (!renderer_)
            renderer_ = std::make_shared<QSvgRenderer>(path_);
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        renderer_->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        return pm;
    }

    QString path_;
    std::shared_ptr<QSvgRenderer> renderer_;
    QHash<quint64, QPixmap> drawn_;
};

// The pictures are the program's own resources: read when first drawn, not checked at start.
QIcon iconFromSvg(const QString &path)
{
    return QIcon(new SvgIcon(path));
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
