#include "ZoomLadder.h"

#include <QList>
#include <QStringList>
#include <algorithm>

#include <gtest/gtest.h>

using namespace qln;

// Zoom In and Zoom Out walk the one table both ways and stop at its ends; a zoom between levels (a
// fitted one) steps to the neighbouring level. Within 25% to 400% the steps are the usual ones.
// Zooms are in tenths of a percent.
TEST(ZoomLadder, StepsWalkTheTableAndStopAtItsEnds)
{
    ASSERT_GT(zoomLevelCount(), 1);
    for (int i = 0; i + 1 < zoomLevelCount(); ++i) {
        EXPECT_LT(zoomLevel(i), zoomLevel(i + 1));
        EXPECT_EQ(zoomInFrom(zoomLevel(i)), zoomLevel(i + 1));
        EXPECT_EQ(zoomOutFrom(zoomLevel(i + 1)), zoomLevel(i));
        EXPECT_EQ(zoomLevelIndex(zoomLevel(i)), i);
    }
    const int lowest = zoomLevel(0);
    const int highest = zoomLevel(zoomLevelCount() - 1);
    EXPECT_EQ(lowest, 100);
    EXPECT_EQ(highest, 16000);
    EXPECT_EQ(zoomOutFrom(lowest), lowest);
    EXPECT_EQ(zoomInFrom(highest), highest);
    EXPECT_EQ(zoomInFrom(4000), 8000);
    EXPECT_EQ(zoomOutFrom(250), 125);
    EXPECT_EQ(zoomOutFrom(125), 100);
    EXPECT_EQ(zoomInFrom(100), 125);
    // The usual steps between 25% and 400%, each way.
    QList<int> up { 250 };
    while (up.last() < 4000)
        up << zoomInFrom(up.last());
    EXPECT_EQ(up, (QList<int> { 250, 500, 750, 1000, 1250, 1500, 2000, 2500, 3000, 4000 }));
    QList<int> down { 4000 };
    while (down.last() > 250)
        down << zoomOutFrom(down.last());
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(down, up);
    // The list: the usual ten first, then the ones beyond, each level once, written as the list shows them.
    QStringList list;
    for (int i = 0; i < zoomLevelCount(); ++i) {
        list << zoomText(zoomListLevel(i));
        EXPECT_EQ(zoomListIndex(zoomListLevel(i)), i);
        EXPECT_GE(zoomLevelIndex(zoomListLevel(i)), 0);
    }
    EXPECT_EQ(list.join(QLatin1Char(' ')),
        QStringLiteral("25% 50% 75% 100% 125% 150% 200% 250% 300% 400% 10% 12.5% 800% 1600%"));
    EXPECT_EQ(zoomListIndex(kZoomWhole), 3) << "the list's fourth entry";
    EXPECT_EQ(zoomLevelIndex(1100), -1);
    EXPECT_EQ(zoomInFrom(1100), 1250);
    EXPECT_EQ(zoomOutFrom(1100), 1000);
    EXPECT_EQ(zoomText(460), QStringLiteral("46%"));
    EXPECT_EQ(zoomText(125), QStringLiteral("12.5%"));
}

// Fit to Window: the largest whole percent at which the rounded view fits, within the ladder's ends,
// or 12.5% where that fits and 13% does not.
TEST(ZoomLadder, FitIsTheLargestWholePercentOrLevelThatFits)
{
    const struct
    {
        int w, h, paneW, paneH, zoom;
    } cases[] = {
        { 9000, 6750, 1400, 850, 125 }, // 6750 * 0.125 = 843.75 rounds to 844, fits 850; 13% does not
        { 9000, 6750, 1400, 840, 120 }, // 844 rows do not fit 840: 6750 * 0.12 = 810 does
        { 2000, 1500, 1000, 700, 460 }, // the height decides: 1500 * 0.46 = 690
        { 100, 50, 1000, 1000, 10000 }, // small pictures grow up to the pane
        { 10, 10, 1000, 1000, 16000 }, // but no further than the ladder's top
        { 60000, 100, 1000, 1000, 100 }, // nothing fits: the lowest level
        { 199, 100, 100, 100, 500 }, // 199 * 0.50 = 99.5 rounds to 100: fits
        { 201, 100, 100, 100, 490 }, // 100 / 201 is below a half: 49%
        { 8000, 6000, 1000, 800, 125 }, // exactly eight times the pane: 12.5%
        { 8100, 6000, 1000, 800, 120 }, // 8100 * 0.125 = 1012.5: 12.5% is too big
        { 7000, 5000, 880, 800, 125 }, // 12.5% (875 wide) fits, 13% (910) does not
        { 0, 0, 100, 100, 1000 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fitZoom(c.w, c.h, c.paneW, c.paneH), c.zoom) << c.w << " x " << c.h;
        if (c.w > 0 && c.zoom > 100) {
            EXPECT_LE(zoomedPixels(c.w, c.zoom), c.paneW);
            EXPECT_LE(zoomedPixels(c.h, c.zoom), c.paneH);
        }
    }
}

TEST(ZoomLadder, SizesAndScrollPositionsRoundHalvesToEven)
{
    const struct
    {
        int size, zoom, pixels;
    } sizes[] = { { 3, 500, 2 }, { 5, 500, 2 }, { 7, 500, 4 }, { 2, 250, 0 }, { 6, 250, 2 }, { 10, 1250, 12 },
        { 11, 2500, 28 }, { 12000, 4000, 48000 }, { 100, 125, 12 }, { 108, 125, 14 }, { 9000, 125, 1125 },
        { 200000, 16000, 3200000 } };
    for (const auto &s : sizes)
        EXPECT_EQ(zoomedPixels(s.size, s.zoom), s.pixels) << s.size << " at " << s.zoom;
    // The point at offset 50 of the pane stays there: (0 + 50) * 2 - 50.
    EXPECT_EQ(scrollFollowing(200.0, 100, 0, 50), 50.0);
    EXPECT_EQ(scrollFollowing(150.0, 100, 1, 0), 2.0) << "1.5 rounds to 2";
    EXPECT_EQ(scrollFollowing(250.0, 100, 1, 0), 2.0) << "2.5 rounds to 2";
}
