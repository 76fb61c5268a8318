#include "ZoomLadder.h"

#include <cmath>
#include <iterator>

namespace qln {

namespace {

constexpr int kZoomLevels[] = { 25, 50, 75, 100, 125, 150, 200, 250, 300, 400 };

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
