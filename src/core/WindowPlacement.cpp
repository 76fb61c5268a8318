#include "WindowPlacement.h"

#include <algorithm>

namespace qln {

namespace {

// Overlap and distance in 64 bits: a saved top of -2147483648 plus a height overflows an int.
struct Span
{
    int64_t begin, end; // end exclusive
};

int64_t overlap(Span a, Span b)
{
    return std::max<int64_t>(0, std::min(a.end, b.end) - std::max(a.begin, b.begin));
}

int64_t gap(Span a, Span b)
{
    if (a.end <= b.begin)
        return b.begin - a.end;
    if (b.end <= a.begin)
        return a.begin - b.end;
    return 0;
}

} // namespace

QRect fitWindowToScreens(const SavedBounds &b, const QList<QRect> &areas, QSize minSize)
{
    const int64_t w = std::max<int64_t>(b.width, minSize.width());
    const int64_t h = std::max<int64_t>(b.height, minSize.height());
    const Span x { b.left, b.left + w }, y { b.top, b.top + h };
    if (areas.isEmpty())
        return QRect(b.left, b.top, int(std::min<int64_t>(w, INT32_MAX - int64_t(std::max(b.left, 0)))),
            int(std::min<int64_t>(h, INT32_MAX - int64_t(std::max(b.top, 0)))));

    // The screen holding most of the window; among screens it misses, the nearest.
    const QRect *best = nullptr;
    int64_t bestOverlap = -1, bestGap = 0;
    for (const QRect &a : areas) {
        const Span ax { a.left(), int64_t(a.left()) + a.width() }, ay { a.top(), int64_t(a.top()) + a.height() };
        const int64_t o = overlap(x, ax) * overlap(y, ay);
        const int64_t g = std::max(gap(x, ax), gap(y, ay));
        if (!best || o > bestOverlap || (o == 0 && bestOverlap == 0 && g < bestGap)) {
            best = &a;
            bestOverlap = o;
            bestGap = g;
        }
    }
    const QRect &a = *best;
    const int64_t fw = std::clamp<int64_t>(w, std::min(minSize.width(), a.width()), a.width());
    const int64_t fh = std::clamp<int64_t>(h, std::min(minSize.height(), a.height()), a.height());
    const int64_t fx = std::clamp<int64_t>(b.left, a.left(), int64_t(a.left()) + a.width() - fw);
    const int64_t fy = std::clamp<int64_t>(b.top, a.top(), int64_t(a.top()) + a.height() - fh);
    return QRect(int(fx), int(fy), int(fw), int(fh));
}

} // namespace qln
