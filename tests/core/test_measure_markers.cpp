#include "Common.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace qln;

namespace {

using Pixel = std::pair<int, int>;

// Each pattern as a 5 x 5 picture around the clicked pixel, rows from dy = -2 down.
struct StyleRow
{
    int style;
    const char *caption;
    const char *hint;
    int image;
    const char *art;
};
void PrintTo(const StyleRow &r, std::ostream *os)
{
    *os << r.caption;
}

const StyleRow kStyles[] = {
    { 0, "Single", "Change screen point to Single Point", 22, ".....|.....|..#..|.....|....." },
    { 1, "Small +", "Change screen point to Small +", 23, ".....|..#..|.###.|..#..|....." },
    { 2, "Large +", "Change screen point to Large +", 24, "..#..|..#..|#####|..#..|..#.." },
    { 3, "Small x", "Change screen point to Small x", 25, ".....|.#.#.|..#..|.#.#.|....." },
    { 4, "Large X", "Change screen point to Large X", 26, "#...#|.#.#.|..#..|.#.#.|#...#" },
    { 5, "Sm Block", "Change screen point to Small Block", 27, ".....|.###.|.###.|.###.|....." },
    { 6, "Lg Block", "Change screen point to Large Block", 28, "#####|#####|#####|#####|#####" },
    { 7, "Diamond", "Change screen point to Diamond", 29, "..#..|.###.|#####|.###.|..#.." },
};

std::set<Pixel> pattern(const char *art)
{
    std::set<Pixel> out;
    for (int i = 0; i < 29; ++i)
        if (art[i] == '#')
            out.insert({ i % 6 - 2, i / 6 - 2 });
    return out;
}

QImage grey(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(QColor(40, 80, 120));
    return img;
}

// Pixels that differ from before, as offsets from (x, y).
std::set<Pixel> changed(const QImage &before, const QImage &after, int x, int y)
{
    std::set<Pixel> out;
    for (int py = 0; py < after.height(); ++py)
        for (int px = 0; px < after.width(); ++px)
            if (colorAt(before, px, py) != colorAt(after, px, py))
                out.insert({ px - x, py - y });
    return out;
}

class MarkerStyleTest : public ::testing::TestWithParam<StyleRow>
{
};

TEST_P(MarkerStyleTest, TableEntry)
{
    const StyleRow r = GetParam();
    const MarkerStyle &s = markerStyle(r.style);
    EXPECT_STREQ(s.caption, r.caption);
    EXPECT_STREQ(s.hint, r.hint);
    EXPECT_EQ(s.image, r.image);
    EXPECT_EQ(size_t(s.count()), pattern(r.art).size());
}

TEST_P(MarkerStyleTest, DrawsExactlyThePatternAtAnInnerPoint)
{
    const StyleRow r = GetParam();
    const QImage before = grey(20, 15);
    QImage img = before;
    const ColorValue colour = 0x123456;
    const QRect touched = DrawPoint(img, 9, 6, r.style, colour);
    const std::set<Pixel> want = pattern(r.art);
    EXPECT_EQ(changed(before, img, 9, 6), want);
    for (const Pixel &p : want)
        EXPECT_EQ(colorAt(img, 9 + p.first, 6 + p.second), colour);
    EXPECT_TRUE(QRect(7, 4, 5, 5).contains(touched));
}

TEST_P(MarkerStyleTest, ClipsAtEveryCorner)
{
    const StyleRow r = GetParam();
    const std::set<Pixel> want = pattern(r.art);
    const int w = 12, h = 9;
    for (const Pixel &corner :
        { Pixel { 0, 0 }, Pixel { w - 1, 0 }, Pixel { 0, h - 1 }, Pixel { w - 1, h - 1 }, Pixel { 1, 1 } }) {
        const QImage before = grey(w, h);
        QImage img = before;
        DrawPoint(img, corner.first, corner.second, r.style, 0xFFFFFF);
        std::set<Pixel> inside;
        for (const Pixel &p : want) {
            const int px = corner.first + p.first, py = corner.second + p.second;
            if (px >= 0 && py >= 0 && px < w && py < h)
                inside.insert(p);
        }
        EXPECT_EQ(changed(before, img, corner.first, corner.second), inside)
            << "at " << corner.first << "," << corner.second;
    }
}

TEST_P(MarkerStyleTest, IconIsThePatternInBlackAtTwiceItsSize)
{
    const StyleRow r = GetParam();
    const QImage icon = markerStyleIcon(r.style, 16);
    ASSERT_EQ(icon.size(), QSize(16, 16));
    const std::set<Pixel> want = pattern(r.art);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb px = icon.pixel(x, y);
            const bool inBlock = x >= 3 && x < 13 && y >= 3 && y < 13;
            const bool set = inBlock && want.count({ (x - 3) / 2 - 2, (y - 3) / 2 - 2 });
            EXPECT_EQ(qAlpha(px), set ? 255 : 0) << "style " << r.style << " at " << x << "," << y;
            if (set) {
                EXPECT_EQ(px & 0xFFFFFFu, 0u);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Styles, MarkerStyleTest, ::testing::ValuesIn(kStyles));

TEST(DrawPoint, StyleOutsideTheTableDrawsNothing)
{
    const QImage before = grey(10, 10);
    for (int style : { 8, 9, 255, -1 }) {
        QImage img = before;
        EXPECT_TRUE(DrawPoint(img, 5, 5, style, 0xFF).isEmpty());
        EXPECT_EQ(img, before) << style;
    }
}

TEST(DrawPoint, PointsFarOutsideThePictureAreSkipped)
{
    const QImage before = grey(10, 10);
    QImage img = before;
    for (const Pixel &p : { Pixel { -3, 5 }, Pixel { 5, 12 }, Pixel { INT32_MAX, 0 }, Pixel { INT32_MIN, INT32_MIN } })
        DrawPoint(img, p.first, p.second, 6, 0xFF);
    EXPECT_EQ(img, before);
}

TEST(DrawPoint, ColourValueIsRedInTheLowestByte)
{
    QImage img = grey(5, 5);
    DrawPoint(img, 2, 2, 0, 255);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(255, 0, 0));
    DrawPoint(img, 2, 2, 0, 0xFF0000);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(0, 0, 255));
    // A value with a palette-relative flag in its top byte still means its low three bytes.
    DrawPoint(img, 2, 2, 0, 0x0200FF00);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(0, 255, 0));
}

} // namespace
