#include "ZoomLadder.h"

#include <gtest/gtest.h>

using namespace qln;

// Zoom In and Zoom Out walk the one table both ways and stop at its ends; a percent between levels
// (none is today, a fitted zoom later) steps to the neighbouring level.
TEST(ZoomLadder, StepsWalkTheTableAndStopAtItsEnds)
{
    ASSERT_GT(zoomLevelCount(), 1);
    for (int i = 0; i + 1 < zoomLevelCount(); ++i) {
        EXPECT_LT(zoomLevelPercent(i), zoomLevelPercent(i + 1));
        EXPECT_EQ(zoomInFrom(zoomLevelPercent(i)), zoomLevelPercent(i + 1));
        EXPECT_EQ(zoomOutFrom(zoomLevelPercent(i + 1)), zoomLevelPercent(i));
        EXPECT_EQ(zoomLevelIndex(zoomLevelPercent(i)), i);
    }
    const int lowest = zoomLevelPercent(0);
    const int highest = zoomLevelPercent(zoomLevelCount() - 1);
    EXPECT_EQ(lowest, 25);
    EXPECT_EQ(highest, 400);
    EXPECT_EQ(zoomOutFrom(lowest), lowest);
    EXPECT_EQ(zoomInFrom(highest), highest);
    EXPECT_EQ(zoomLevelIndex(100), 3) << "the list's fourth entry";
    EXPECT_EQ(zoomLevelIndex(110), -1);
    EXPECT_EQ(zoomInFrom(110), 125);
    EXPECT_EQ(zoomOutFrom(110), 100);
}

TEST(ZoomLadder, SizesAndScrollPositionsRoundHalvesToEven)
{
    const struct
    {
        int size, percent, pixels;
    } sizes[] = { { 3, 50, 2 }, { 5, 50, 2 }, { 7, 50, 4 }, { 2, 25, 0 }, { 6, 25, 2 }, { 10, 125, 12 },
        { 11, 250, 28 }, { 12000, 400, 48000 } };
    for (const auto &s : sizes)
        EXPECT_EQ(zoomedPixels(s.size, s.percent), s.pixels) << s.size << " at " << s.percent;
    // The point at offset 50 of the pane stays there: (0 + 50) * 2 - 50.
    EXPECT_EQ(scrollFollowing(200.0, 100, 0, 50), 50.0);
    EXPECT_EQ(scrollFollowing(150.0, 100, 1, 0), 2.0) << "1.5 rounds to 2";
    EXPECT_EQ(scrollFollowing(250.0, 100, 1, 0), 2.0) << "2.5 rounds to 2";
}
