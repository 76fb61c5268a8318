// The clipboard's PNG encoder read back by Qt's reader (libpng, which checks every chunk's CRC and the
// zlib checksum), for sizes that give one stripe, several, and rows wider than a stripe.
#include "CodecsFixtures.h"
#include "codecs/PngEncoder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace fixtures;

namespace {

// Noise over gradients, so every filter byte and every stripe boundary matters.
QImage busy(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    quint32 seed = 99;
    for (int y = 0; y < h; ++y) {
        uchar *p = img.scanLine(y);
        for (int x = 0; x < 3 * w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            p[x] = uchar((x * 7 + y * 3) + (seed >> 29));
        }
    }
    return img;
}

struct PngCase
{
    const char *name;
    QSize size;
    int threads;
};

class FastPng : public testing::TestWithParam<PngCase>
{
};

TEST_P(FastPng, ReadsBackExactly)
{
    const PngCase c = GetParam();
    const QImage picture = busy(c.size.width(), c.size.height());
    const qln::PngResult png = qln::encodePngFast(picture, {}, c.threads);
    ASSERT_TRUE(png.ok()) << png.error.toStdString();
    const QImage back = QImage::fromData(png.bytes, "PNG");
    ASSERT_FALSE(back.isNull()) << "libpng refused the bytes";
    EXPECT_EQ(maxDifference(back, picture), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FastPng,
    testing::Values(PngCase { "OnePixel", { 1, 1 }, 0 }, PngCase { "OneColumn", { 1, 9 }, 0 },
        PngCase { "Small", { 61, 37 }, 0 },
        // About 700 rows to a stripe: three stripes, on one thread and on several.
        PngCase { "ThreeStripesOneThread", { 1000, 2000 }, 1 },
        PngCase { "ThreeStripesThreeThreads", { 1000, 2000 }, 3 }, PngCase { "ManyStripesAllCores", { 1500, 9000 }, 0 },
        // One row is more than a stripe's worth: a stripe of one row each.
        PngCase { "RowWiderThanAStripe", { 800000, 3 }, 0 }),
    [](const testing::TestParamInfo<PngCase> &i) { return std::string(i.param.name); });

// Progress comes on the calling thread, in order; and the caller may change its picture meanwhile (a click
// in an event loop the progress runs) without the bytes seeing the change.
TEST(FastPngProgress, ReportsOnTheCallingThreadAndEncodesThePictureAsItWas)
{
    QImage picture = busy(2000, 9000);
    const QImage original = picture.copy();
    std::vector<qln::ProgressStage> stages;
    int lastPercent = -1;
    bool inOrder = true, sameThread = true, changed = false;
    const std::thread::id caller = std::this_thread::get_id();
    const qln::PngResult png = qln::encodePngFast(
        picture,
        [&](qln::ProgressStage stage, int percent, const QString &) {
            sameThread = sameThread && std::this_thread::get_id() == caller;
            inOrder = inOrder && percent >= lastPercent;
            lastPercent = percent;
            stages.push_back(stage);
            if (!changed) {
                picture.scanLine(4500)[30] ^= 0xFF;
                picture.scanLine(0)[0] ^= 0xFF;
                changed = true;
            }
        },
        2);
    ASSERT_TRUE(png.ok());
    ASSERT_TRUE(changed);
    EXPECT_NE(picture, original);
    EXPECT_EQ(maxDifference(QImage::fromData(png.bytes, "PNG"), original), 0);
    ASSERT_GE(stages.size(), 2u);
    EXPECT_EQ(stages.front(), qln::ProgressStage::Starting);
    EXPECT_EQ(stages.back(), qln::ProgressStage::Ending);
    EXPECT_EQ(lastPercent, 100);
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(sameThread);
}

} // namespace
