#include "ZoomLadder.h"

#include <QList>

#include <gtest/gtest.h>

using namespace qln;

// Zoom In and Zoom Out walk the one table both ways and stop at its ends; a percent between levels
// (a fitted zoom) steps to the neighbouring level. Within 25% to 400% the steps are the usual ones.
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
    EXPECT_EQ(lowest, 10);
    EXPECT_EQ(highest, 1600);
    EXPECT_EQ(zoomOutFrom(lowest), lowest);
    EXPECT_EQ(zoomInFrom(highest), highest);
    EXPECT_EQ(zoomInFrom(400), 800);
    EXPECT_EQ(zoomOutFrom(25), 10);
    // The list: the usual ten first, then the ones beyond, each level once.
    QList<int> list;
    for (int i = 0; i < zoomLevelCount(); ++i) {
        list << zoomListPercent(i);
        EXPECT_EQ(zoomListIndex(zoomListPercent(i)), i);
        EXPECT_GE(zoomLevelIndex(zoomListPercent(i)), 0);
    }
    EXPECT_EQ(list, (QList<int> { 25, 50, 75, 100, 125, 150, 200, 250, 300, 400, 10, 800, 1600 }));
    EXPECT_EQ(zoomListIndex(100), 3) << "the list's fourth entry";
    EXPECT_EQ(zoomLevelIndex(110), -1);
    EXPECT_EQ(zoomInFrom(110), 125);
    EXPECT_EQ(zoomOutFrom(110), 100);
}

// Fit to Window: the largest whole percent at which the rounded view fits, within the ladder's ends.
TEST(ZoomLadder, FitIsTheLargestWholePercentThatFits)
{
    const struct
    {
        int w, h, paneW, paneH, percent;
    } cases[] = {
        { 9000, 6750, 1400, 850, 12 }, // 9000 * 0.12 = 1080 fits 1400; 6750 * 0.12 = 810 fits 850
        { 2000, 1500, 1000, 700, 46 }, // the height decides: 1500 * 0.46 = 690
        { 100, 50, 1000, 1000, 1000 }, // small pictures grow up to the pane
        { 10, 10, 1000, 1000, 1600 }, // but no further than the ladder's top
        { 60000, 100, 1000, 1000, 10 }, // nothing fits: the lowest level
        { 199, 100, 100, 100, 50 }, // 199 * 0.50 = 99.5 rounds to 100: fits
        { 201, 100, 100, 100, 49 }, // 100 / 201 is below a half: 49%
        { 0, 0, 100, 100, 100 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fitZoomPercent(c.w, c.h, c.paneW, c.paneH), c.percent) << c.w << " x " << c.h;
        if (c.w > 0 && c.percent > 10) {
            EXPECT_LE(zoomedPixels(c.w, c.percent), c.paneW);
            EXPECT_LE(zoomedPixels(c.h, c.percent), c.paneH);
        }
    }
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
