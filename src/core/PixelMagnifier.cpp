#include "PixelMagnifier.h"

#include <algorithm>

#include <QCoreApplication>

namespace qln {

namespace {

constexpr int kPointerGap = 4; // between the pointer's box and the magnifier

void fillCell(QImage &out, int left, int top, int zoom, QRgb colour)
{
    for (int y = top; y < top + zoom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        std::fill(line + left, line + left + zoom, colour);
    }
}

void fillOutsideCell(QImage &out, int left, int top, int zoom)
{
    for (int y = top; y < top + zoom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = left; x < left + zoom; ++x)
            line[x] = ((x + y) & 1) ? kMagnifierOutsideDark : kMagnifierOutsideLight;
    }
}

void drawRing(QImage &out, const QRect &ring, QRgb colour)
{
    const QRect bounds = out.rect();
    for (int x = ring.left(); x <= ring.right(); ++x) {
        for (int y : { ring.top(), ring.bottom() })
            if (bounds.contains(x, y))
                out.setPixel(x, y, colour);
    }
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x : { ring.left(), ring.right() })
            if (bounds.contains(x, y))
                out.setPixel(x, y, colour);
    }
}

// One axis of the placement: after the pointer when it fits, else before it, else as far in as it goes.
int place(int pointer, int size, int low, int high)
{
    const int offset = kPointerReach + kPointerGap;
    int start = pointer + offset;
    if (start + size - 1 > high)
        start = pointer - offset - size;
    return std::max(low, std::min(start, high - size + 1));
}

} // namespace

QImage magnifiedPixels(const QImage &picture, QPoint centre, int reach, int zoom)
{
    const int cells = 2 * reach + 1;
    QImage out(cells * zoom, cells * zoom, QImage::Format_RGB32);
    const QRect inside = picture.rect();
    for (int j = 0; j < cells; ++j) {
        const int py = centre.y() - reach + j;
        for (int i = 0; i < cells; ++i) {
            const int px = centre.x() - reach + i;
            if (inside.contains(px, py))
                fillCell(out, i * zoom, j * zoom, zoom, picture.pixel(px, py) | 0xFF000000u);
            else
                fillOutsideCell(out, i * zoom, j * zoom, zoom);
        }
    }
    const QRect cell(reach * zoom, reach * zoom, zoom, zoom);
    drawRing(out, cell, kMagnifierRingInner);
    drawRing(out, cell.adjusted(-1, -1, 1, 1), kMagnifierRingOuter);
    return out;
}

QString magnifierCaption(QPoint pixel, int pictureHeight)
{
    return QCoreApplication::translate("qln::PixelMagnifier", "X: %1  Y: %2")
        .arg(pixel.x() + 1)
        .arg(pictureHeight - pixel.y());
}

QRect pointerBox(QPoint hotSpot)
{
    return QRect(
        hotSpot.x() - kPointerReach, hotSpot.y() - kPointerReach, 2 * kPointerReach + 1, 2 * kPointerReach + 1);
}

QPoint magnifierTopLeft(QPoint pointer, QSize size, const QRect &screen)
{
    return QPoint(place(pointer.x(), size.width(), screen.left(), screen.right()),
        place(pointer.y(), size.height(), screen.top(), screen.bottom()));
}

} // namespace qln
