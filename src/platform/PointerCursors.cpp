#include "PointerCursors.h"

#include "cursors/CursorFile.h"

#include <QBitmap>
#include <QFile>
#include <QGuiApplication>

namespace qln {

std::optional<PointerShape> loadPointerResource(const QString &name)
{
    QFile file(QStringLiteral(":/") + name);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseCursorFile(file.readAll());
}

QCursor cursorFromShape(const PointerShape &shape)
{
    // Bit 1 with mask 1 is black, bit 0 with mask 1 white, mask 0 transparent; bit 1 with mask 0 asks
    // the desktop to invert.
    QImage bits(shape.width, shape.height, QImage::Format_Mono);
    QImage mask(shape.width, shape.height, QImage::Format_Mono);
    // QBitmap goes by colour: black is a set bit.
    const QList<QRgb> table { qRgb(255, 255, 255), qRgb(0, 0, 0) };
    bits.setColorTable(table);
    mask.setColorTable(table);
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const PointerPixel p = shape.at(x, y);
            if (p == PointerPixel::Black || p == PointerPixel::Invert)
                bits.setPixel(x, y, 1);
            if (p == PointerPixel::Black || p == PointerPixel::White)
                mask.setPixel(x, y, 1);
        }
    }
    return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), shape.hotX, shape.hotY);
}

namespace {

// Half a distance from the hotspot, rounded away from it: a pixel beside a line through the hotspot stays
// beside it, and both halves of a shape shrink alike.
int halfAway(int d)
{
    return d >= 0 ? (d + 1) / 2 : -((1 - d) / 2);
}

} // namespace

QIcon pointerMiniature(const PointerShape &shape)
{
    auto isDark = [](PointerPixel p) { return p == PointerPixel::Black || p == PointerPixel::Invert; };
    int darkTotal = 0;
    int lightTotal = 0;
    for (PointerPixel p : shape.pixels) {
        darkTotal += isDark(p);
        lightTotal += p == PointerPixel::White;
    }
    QImage small(shape.width / 2, shape.height / 2, QImage::Format_ARGB32);
    small.fill(Qt::transparent);
    const QRgb dark = qRgb(0, 0, 0);
    const QRgb light = qRgb(255, 255, 255);

    if (shape.hotX == shape.width / 2 - 1 && shape.hotY == shape.height / 2 - 1) {
        // Crosses and X shapes centred on the hotspot: each pixel moves to half its distance from the
        // centre, so lines stay one pixel wide and straight. Where a light line is edged in dark (or the
        // other way), the line is the rarer colour and is placed first; its edging fills the pixels beside it.
        const bool lineIsDark = lightTotal == 0 || darkTotal <= lightTotal;
        const int cx = small.width() / 2 - 1;
        const int cy = small.height() / 2 - 1;
        for (const bool line : { true, false }) {
            for (int y = 0; y < shape.height; ++y) {
                for (int x = 0; x < shape.width; ++x) {
                    const PointerPixel p = shape.at(x, y);
                    if (p == PointerPixel::Transparent || isDark(p) != (line == lineIsDark))
                        continue;
                    const int mx = cx + halfAway(x - shape.hotX);
                    const int my = cy + halfAway(y - shape.hotY);
                    if (!small.valid(mx, my) || (!line && qAlpha(small.pixel(mx, my)) != 0))
                        continue;
                    small.setPixel(mx, my, isDark(p) ? dark : light);
                }
            }
        }
        return QIcon(QPixmap::fromImage(small));
    }

    // Other shapes (the arrows): each 2 x 2 block takes the colour most of its pixels have; where a block
    // holds as much of each, the rarer colour, which is the line itself.
    const bool tieIsDark = darkTotal <= lightTotal;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            int darkCount = 0;
            int lightCount = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const PointerPixel p = shape.at(2 * x + dx, 2 * y + dy);
                    darkCount += isDark(p);
                    lightCount += p == PointerPixel::White;
                }
            }
            if (darkCount == 0 && lightCount == 0)
                continue;
            const bool useDark = darkCount > lightCount || (darkCount == lightCount && tieIsDark);
            small.setPixel(x, y, useDark ? dark : light);
        }
    }
    return QIcon(QPixmap::fromImage(small));
}

bool canMovePointer()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace qln
