#include "ImageList.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Every image-list slot that shows a fixed picture; the colour swatch, marker styles and pointer shapes are
// drawn by the program at run time.
const int kStaticSlots[] = { 0, 1, 2, 3, 6, 7, 8, 14, 15, 16, 17, 18, 19, 20, 44, 45, 47, 48 };

class IconsTest : public ::testing::Test
{
protected:
    // With no plugin folders Qt cannot reach its SVG icon engine, as for a copy of qln on its own.
    static void SetUpTestSuite() { QCoreApplication::setLibraryPaths({}); }
};

QImage render(const QIcon &icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

int countOpaque(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 200;
    return n;
}

int countColours(const QImage &img)
{
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    return colours.size();
}

void expectDrawn(const QIcon &icon, const char *what)
{
    ASSERT_FALSE(icon.isNull()) << what;
    for (int size : { 16, 32 }) {
        const QImage img = render(icon, size);
        ASSERT_EQ(img.size(), QSize(size, size)) << what << " at " << size;
        // A broken file renders nothing or one flat colour; a real picture has an outline and a fill.
        EXPECT_GT(countOpaque(img), size * size / 8) << what << " at " << size;
        EXPECT_GE(countColours(img), 3) << what << " at " << size;
    }
}

TEST_F(IconsTest, EveryFixedSlotRendersAt16And32Pixels)
{
    for (int slot : kStaticSlots)
        expectDrawn(qln::imageListIcon(slot), qPrintable(QStringLiteral("slot %1").arg(slot)));
}

TEST_F(IconsTest, SlotsShowDistinctPictures)
{
    // Catches one file copied over another, e.g. the two speakers or the two magnifiers alike.
    QHash<QByteArray, int> seen;
    for (int slot : kStaticSlots) {
        const QImage img = render(qln::imageListIcon(slot), 16);
        const QByteArray bytes(reinterpret_cast<const char *>(img.constBits()), int(img.sizeInBytes()));
        const auto previous = seen.constFind(bytes);
        EXPECT_EQ(previous, seen.constEnd()) << "slot " << slot << " looks like slot " << previous.value();
        seen.insert(bytes, slot);
    }
}

TEST_F(IconsTest, ProgramIconRenders)
{
    expectDrawn(qln::programIcon(), "program icon");
}

} // namespace
