#include "PixelMagnifier.h"
#include "ViewPixels.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qln;

namespace {

// Every pixel its own colour, so a cell showing the wrong picture pixel cannot pass.
QImage distinctPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 11 % 256, y * 17 % 256, (x * 5 + y * 3) % 256));
    return img;
}

bool onRing(const QRect &ring, int x, int y)
{
    return ring.contains(x, y) && !ring.adjusted(1, 1, -1, -1).contains(x, y);
}

struct ContentCase
{
    QPoint centre;
    const char *name;
};

class MagnifierContent : public ::testing::TestWithParam<ContentCase>
{
};

} // namespace

TEST_P(MagnifierContent, ShowsEachPictureCellOutlinesTheCentreAndMarksTheOutside)
{
    const QImage picture = distinctPicture(30, 24);
    const QPoint centre = GetParam().centre;
    const QImage out = magnifiedPixels(picture, centre);
    ASSERT_EQ(out.size(), QSize(kMagnifierSide, kMagnifierSide));

    const int z = kMagnifierZoom;
    const QRect inner(kMagnifierReach * z, kMagnifierReach * z, z, z);
    const QRect outer = inner.adjusted(-1, -1, 1, 1);
    int outsideCells = 0;
    for (int j = 0; j < kMagnifierCells; ++j) {
        for (int i = 0; i < kMagnifierCells; ++i) {
            const QPoint px(centre.x() - kMagnifierReach + i, centre.y() - kMagnifierReach + j);
            const bool inside = picture.rect().contains(px);
            outsideCells += inside ? 0 : 1;
            for (int y = j * z; y < (j + 1) * z; ++y) {
                for (int x = i * z; x < (i + 1) * z; ++x) {
                    if (onRing(inner, x, y) || onRing(outer, x, y))
                        continue;
                    const QRgb got = out.pixel(x, y);
                    if (inside) {
                        ASSERT_EQ(got, picture.pixel(px)) << "cell " << i << "," << j << " at " << x << "," << y;
                    } else {
                        const QRgb want = ((x + y) & 1) ? kMagnifierOutsideDark : kMagnifierOutsideLight;
                        ASSERT_EQ(got, want) << "outside cell " << i << "," << j;
                    }
                }
            }
        }
    }
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            if (onRing(inner, x, y)) {
                ASSERT_EQ(out.pixel(x, y), kMagnifierRingInner) << x << "," << y;
            } else if (onRing(outer, x, y)) {
                ASSERT_EQ(out.pixel(x, y), kMagnifierRingOuter) << x << "," << y;
            }
        }
    }
    // The centre's own colour still shows inside its ring.
    EXPECT_EQ(out.pixel(inner.center()), picture.pixel(centre));
    if (picture.rect().adjusted(kMagnifierReach, kMagnifierReach, -kMagnifierReach, -kMagnifierReach).contains(centre))
        EXPECT_EQ(outsideCells, 0);
    else
        EXPECT_GT(outsideCells, 0);
}

INSTANTIATE_TEST_SUITE_P(Centres, MagnifierContent,
    ::testing::Values(ContentCase { { 15, 12 }, "middle" }, ContentCase { { 0, 0 }, "top_left" },
        ContentCase { { 29, 23 }, "bottom_right" }, ContentCase { { 29, 0 }, "top_right" },
        ContentCase { { 3, 23 }, "bottom_edge" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MagnifierCaption, GivesTheTextsAClickOnThatPixelRecords)
{
    struct Row
    {
        QPoint pixel;
        int height;
        const char *text;
    };
    const std::vector<Row> rows = {
        { { 0, 479 }, 480, "X: 1  Y: 1" },
        { { 639, 0 }, 480, "X: 640  Y: 480" },
        { { 50, 25 }, 480, "X: 51  Y: 455" },
        { { 0, 0 }, 101, "X: 1  Y: 101" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(magnifierCaption(r.pixel, r.height), QString::fromLatin1(r.text));
}

TEST(MagnifierPlacement, BesideThePointerAndFlippedAtTheRightAndBottomEdges)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(122, 141);
    const int d = kPointerReach + 4;
    struct Row
    {
        QPoint pointer;
        QPoint topLeft;
    };
    const std::vector<Row> rows = {
        { { 500, 400 }, { 500 + d, 400 + d } },
        { { 1900, 400 }, { 1900 - d - 122, 400 + d } }, // right edge: to the left
        { { 500, 1070 }, { 500 + d, 1070 - d - 141 } }, // bottom edge: above
        { { 1919, 1079 }, { 1919 - d - 122, 1079 - d - 141 } }, // corner: both
        { { 1920 - d - 122, 400 }, { 1920 - 122, 400 + d } }, // exactly fits on the right
        { { 1920 - d - 121, 400 }, { 1920 - d - 121 - d - 122, 400 + d } }, // one pixel too far
    };
    for (const Row &r : rows)
        EXPECT_EQ(magnifierTopLeft(r.pointer, size, screen), r.topLeft) << r.pointer.x() << "," << r.pointer.y();

    // A second screen to the right of the first one.
    const QRect second(1920, 0, 1280, 1024);
    EXPECT_EQ(magnifierTopLeft({ 1925, 5 }, size, second), QPoint(1925 + d, 5 + d));
    EXPECT_EQ(magnifierTopLeft({ 3195, 1020 }, size, second), QPoint(3195 - d - 122, 1020 - d - 141));
}

TEST(MagnifierPlacement, AlwaysOnTheScreenAndNeverUnderThePointer)
{
    const QSize size(122, 141);
    for (const QRect &screen : { QRect(0, 0, 800, 600), QRect(-1280, 200, 1280, 1024) }) {
        for (int y = screen.top(); y <= screen.bottom(); y += 7) {
            for (int x = screen.left(); x <= screen.right(); x += 7) {
                const QRect r(magnifierTopLeft({ x, y }, size, screen), size);
                ASSERT_TRUE(screen.contains(r)) << x << "," << y;
                ASSERT_FALSE(r.intersects(pointerBox({ x, y }))) << x << "," << y;
            }
        }
    }
}

TEST(ViewArithmetic, ViewPositionForAPixelShowsThatPixelOrTheLastOneBefore)
{
    // Zooms in tenths of a percent.
    for (int zoom : { 100, 125, 250, 500, 750, 1000, 1250, 1500, 2000, 2500, 3000, 4000, 8000, 16000 }) {
        for (int p = 0; p < 300; ++p) {
            const int v = viewFromPicture(p, zoom);
            if (zoom >= 1000) {
                ASSERT_EQ(pictureFromView(v, zoom), p) << zoom << " pixel " << p;
            } else {
                ASSERT_LE(pictureFromView(v, zoom), p) << zoom << " pixel " << p;
                ASSERT_GT(pictureFromView(v + 1, zoom), p) << zoom << " pixel " << p;
            }
        }
    }
    // The middle of a pixel's run of view pixels, so the pointer sits well inside it.
    EXPECT_EQ(viewFromPicture(50, 2000), 100);
    EXPECT_EQ(viewFromPicture(1, 4000), 5);
    EXPECT_EQ(viewFromPicture(10, 1250), 13);
    EXPECT_EQ(viewFromPicture(5, 250), 1);
    // 12.5% shows every eighth pixel, exactly: view pixel v shows 8 v, and 8 v is shown at v.
    for (int v = 0; v < 1000; ++v) {
        ASSERT_EQ(pictureFromView(v, 125), 8 * v);
        ASSERT_EQ(viewFromPicture(8 * v, 125), v);
    }
    EXPECT_EQ(viewFromPicture(15, 125), 1) << "the last view pixel before 15 shows 8";
}
