#include "PointerCursors.h"

#include "cursors/CursorFile.h"

#include <QBitmap>
#include <QFile>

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

QIcon pointerMiniature(const PointerShape &shape)
{
    auto isDark = [](PointerPixel p) { return p == PointerPixel::Black || p == PointerPixel::Invert; };
    int darkTotal = 0;
    int lightTotal = 0;
    for (PointerPixel p : shape.pixels) {
        darkTotal += isDark(p);
        lightTotal += p == PointerPixel::White;
    }
    // Thin lines are one colour edged by the other; where a block holds as much of each, the rarer colour
    // is the line itself, so White Cross and Black Cross stay told apart at half size.
    const bool tieIsDark = darkTotal <= lightTotal;
    QImage small(shape.width / 2, shape.height / 2, QImage::Format_ARGB32);
    small.fill(Qt::transparent);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            int dark = 0;
            int light = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const PointerPixel p = shape.at(2 * x + dx, 2 * y + dy);
                    dark += isDark(p);
                    light += p == PointerPixel::White;
                }
            }
            if (dark == 0 && light == 0)
                continue;
            const bool useDark = dark > light || (dark == light && tieIsDark);
            small.setPixel(x, y, useDark ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return QIcon(QPixmap::fromImage(small));
}

} // namespace qln
