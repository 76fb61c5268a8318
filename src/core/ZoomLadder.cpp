#include "ZoomLadder.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qln {

namespace {

// Ascending, for Zoom In and Zoom Out. 10%, 12.5%, 800% and 1600% reach past the usual levels for big
// scans and single pixels; 12.5% shows every eighth pixel, as 800% shows each pixel eight times.
constexpr int kZoomLevels[] = { 100, 125, 250, 500, 750, 1000, 1250, 1500, 2000, 2500, 3000, 4000, 8000, 16000 };
// The zoom list: the usual levels first, as they have always been, then the ones beyond.
constexpr int kZoomList[] = { 250, 500, 750, 1000, 1250, 1500, 2000, 2500, 3000, 4000, 100, 125, 8000, 16000 };
static_assert(std::size(kZoomList) == std::size(kZoomLevels));

double roundHalfEven(double v)
{
    const double down = std::floor(v);
    const double diff = v - down;
    if (diff > 0.5)
        return down + 1.0;
    if (diff < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

bool fits(int width, int height, int paneWidth, int paneHeight, int zoom)
{
    return zoomedPixels(width, zoom) <= paneWidth && zoomedPixels(height, zoom) <= paneHeight;
}

} // namespace

int zoomLevelCount()
{
    return int(std::size(kZoomLevels));
}

int zoomLevel(int i)
{
    return kZoomLevels[i];
}

int zoomLevelIndex(int zoom)
{
    for (int i = 0; i < zoomLevelCount(); ++i)
        if (kZoomLevels[i] == zoom)
            return i;
    return -1;
}

int zoomListLevel(int i)
{
    return kZoomList[i];
}

int zoomListIndex(int zoom)
{
    for (int i = 0; i < zoomLevelCount(); ++i)
        if (kZoomList[i] == zoom)
            return i;
    return -1;
}

QString zoomText(int zoom)
{
    // The list's texts are fixed labels, written the same in every language, as they always were.
    if (zoom % 10 == 0)
        return QStringLiteral("%1%").arg(zoom / 10);
    return QStringLiteral("%1.%2%").arg(zoom / 10).arg(std::abs(zoom % 10));
}

int fitZoom(int width, int height, int paneWidth, int paneHeight)
{
    const int lowest = kZoomLevels[0];
    const int highest = kZoomLevels[zoomLevelCount() - 1];
    if (width <= 0 || height <= 0 || paneWidth <= 0 || paneHeight <= 0)
        return kZoomWhole;
    const qint64 wholePercent = std::min(qint64(paneWidth) * 100 / width, qint64(paneHeight) * 100 / height);
    int z = int(std::clamp<qint64>(wholePercent, lowest / 10, highest / 10)) * 10;
    // The view's size is rounded: step down until it fits whole.
    while (z > lowest && !fits(width, height, paneWidth, paneHeight, z))
        z -= 10;
    // A level between this percent and the next that still fits is the better fit.
    for (int level : kZoomLevels)
        if (level > z && level < z + 10 && fits(width, height, paneWidth, paneHeight, level))
            z = level;
    return z;
}

int zoomInFrom(int zoom)
{
    for (int level : kZoomLevels)
        if (level > zoom)
            return level;
    return zoom;
}

int zoomOutFrom(int zoom)
{
    for (int i = zoomLevelCount() - 1; i >= 0; --i)
        if (kZoomLevels[i] < zoom)
            return kZoomLevels[i];
    return zoom;
}

double scrollFollowing(double zoomedSize, int oldSize, int oldPos, int at)
{
    return roundHalfEven(zoomedSize / oldSize * (oldPos + at) - at);
}

int zoomedPixels(int size, int zoom)
{
    const qint64 scaled = qint64(size) * zoom;
    qint64 whole = scaled / kZoomWhole;
    const qint64 rest = scaled % kZoomWhole;
    if (rest * 2 > kZoomWhole || (rest * 2 == kZoomWhole && whole % 2 != 0))
        ++whole;
    return int(whole);
}

} // namespace qln
