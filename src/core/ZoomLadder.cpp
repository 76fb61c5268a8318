#include "ZoomLadder.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace qln {

namespace {

// Ascending, for Zoom In and Zoom Out. 10%, 800% and 1600% reach past the usual levels for big scans
// and single pixels.
constexpr int kZoomLevels[] = { 10, 25, 50, 75, 100, 125, 150, 200, 250, 300, 400, 800, 1600 };
// The zoom list: the usual levels first, as they have always been, then the ones beyond.
constexpr int kZoomList[] = { 25, 50, 75, 100, 125, 150, 200, 250, 300, 400, 10, 800, 1600 };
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

} // namespace

int zoomLevelCount()
{
    return int(std::size(kZoomLevels));
}

int zoomLevelPercent(int i)
{
    return kZoomLevels[i];
}

int zoomLevelIndex(int percent)
{
    for (int i = 0; i < zoomLevelCount(); ++i)
        if (kZoomLevels[i] == percent)
            return i;
    return -1;
}

int zoomListPercent(int i)
{
    return kZoomList[i];
}

int zoomListIndex(int percent)
{
    for (int i = 0; i < zoomLevelCount(); ++i)
        if (kZoomList[i] == percent)
            return i;
    return -1;
}

int fitZoomPercent(int width, int height, int paneWidth, int paneHeight)
{
    const int lowest = kZoomLevels[0];
    const int highest = kZoomLevels[zoomLevelCount() - 1];
    if (width <= 0 || height <= 0 || paneWidth <= 0 || paneHeight <= 0)
        return 100;
    int p = int(std::min(qint64(paneWidth) * 100 / width, qint64(paneHeight) * 100 / height));
    p = std::clamp(p, lowest, highest);
    // The view's size is rounded: step down until it fits whole.
    while (p > lowest && (zoomedPixels(width, p) > paneWidth || zoomedPixels(height, p) > paneHeight))
        --p;
    return p;
}

int zoomInFrom(int percent)
{
    for (int level : kZoomLevels)
        if (level > percent)
            return level;
    return percent;
}

int zoomOutFrom(int percent)
{
    for (int i = zoomLevelCount() - 1; i >= 0; --i)
        if (kZoomLevels[i] < percent)
            return kZoomLevels[i];
    return percent;
}

double scrollFollowing(double zoomedSize, int oldSize, int oldPos, int at)
{
    return roundHalfEven(zoomedSize / oldSize * (oldPos + at) - at);
}

int zoomedPixels(int size, int percent)
{
    return int(roundHalfEven(size * (percent / 100.0)));
}

} // namespace qln
