#include "ImageList.h"
#include "PointerCursors.h"
#include "cursors/CursorFile.h"

#include <QBitmap>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <set>
#include <utility>

using qln::PointerPixel;
using qln::PointerShape;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The shapes as their description gives them, written independently of the program's drawings.
struct Expected
{
    PixelSet black, white, invert;
    int hotX = 15, hotY = 15;
};

// "10, 16-20" -> {10, 16, 17, 18, 19, 20}
std::set<int> columns(const char *list)
{
    std::set<int> out;
    const QStringList parts = QString::fromUtf8(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList range = part.trimmed().split(QLatin1Char('-'));
        const int from = range.first().toInt();
        const int to = range.last().toInt();
        for (int x = from; x <= to; ++x)
            out.insert(x);
    }
    return out;
}

Expected whiteArrow()
{
    struct Row
    {
        int y;
        const char *black, *white;
    };
    const Row rows[] = {
        { 7, "10", "" },
        { 8, "10-11", "" },
        { 9, "10, 12", "11" },
        { 10, "10, 13", "11-12" },
        { 11, "10, 14", "11-13" },
        { 12, "10, 15", "11-14" },
        { 13, "10, 16", "11-15" },
        { 14, "10, 17", "11-16" },
        { 15, "10, 18", "11-17" },
        { 16, "10, 19", "11-18" },
        { 17, "10, 16-20", "11-15" },
        { 18, "10, 13, 16", "11-12, 14-15" },
        { 19, "10, 12, 14, 17", "11, 15-16" },
        { 20, "10-11, 14, 17", "15-16" },
        { 21, "10, 15, 18", "16-17" },
        { 22, "15, 18", "16-17" },
        { 23, "16, 19", "17-18" },
        { 24, "16, 19", "17-18" },
        { 25, "17-18", "" },
    };
    Expected e;
    e.hotX = 10;
    e.hotY = 7;
    for (const Row &r : rows) {
        for (int x : columns(r.black))
            e.black.insert({ x, r.y });
        for (int x : columns(r.white))
            e.white.insert({ x, r.y });
    }
    return e;
}

PixelSet circle()
{
    PixelSet c;
    const int offsets[][2] = { { 0, 7 }, { 1, 7 }, { 2, 7 }, { 3, 6 }, { 4, 6 }, { 5, 5 }, { 6, 4 }, { 6, 3 }, { 7, 2 },
        { 7, 1 }, { 7, 0 } };
    for (const auto &o : offsets)
        for (int sx : { -1, 1 })
            for (int sy : { -1, 1 })
                c.insert({ 15 + sx * o[0], 15 + sy * o[1] });
    return c;
}

PixelSet crossLines(int from, int to)
{
    PixelSet s;
    for (int i = from; i <= to; ++i) {
        s.insert({ i, 15 });
        s.insert({ 15, i });
    }
    return s;
}

PixelSet diagonals(int reach, int from = 0)
{
    PixelSet s;
    for (int d = from; d <= reach; ++d)
        for (int sx : { -1, 1 })
            for (int sy : { -1, 1 })
                s.insert({ 15 + sx * d, 15 + sy * d });
    return s;
}

PixelSet crosshairArms()
{
    PixelSet s { { 15, 15 } };
    for (int d = 2; d <= 9; ++d)
        for (int sign : { -1, 1 }) {
            s.insert({ 15 + sign * d, 15 });
            s.insert({ 15, 15 + sign * d });
        }
    return s;
}

Expected whiteCross()
{
    Expected e;
    for (int d = 2; d <= 9; ++d)
        for (int s : { -1, 1 }) {
            const int v = 15 + s * d;
            e.white.insert({ 15, v });
            e.white.insert({ v, 15 });
            e.black.insert({ 14, v });
            e.black.insert({ 16, v });
            e.black.insert({ v, 14 });
            e.black.insert({ v, 16 });
        }
    for (int s : { -1, 1 })
        for (int k = 14; k <= 16; ++k) {
            e.black.insert({ k, 15 + s * 10 });
            e.black.insert({ 15 + s * 10, k });
        }
    e.black.insert({ { 14, 14 }, { 16, 14 }, { 14, 16 }, { 16, 16 } });
    return e;
}

Expected whiteX()
{
    Expected e;
    e.white = diagonals(7, 1);
    for (const auto &[x, y] : diagonals(7, 2)) {
        e.black.insert({ x - 1, y });
        e.black.insert({ x + 1, y });
    }
    e.black.insert({ { 13, 14 }, { 17, 14 }, { 13, 16 }, { 17, 16 }, { 8, 7 }, { 22, 7 }, { 8, 23 }, { 22, 23 } });
    return e;
}

Expected swapped(Expected e)
{
    std::swap(e.black, e.white);
    return e;
}

Expected inverting(PixelSet s)
{
    Expected e;
    e.invert = std::move(s);
    return e;
}

Expected expectedShape(int style)
{
    auto join = [](PixelSet a, const PixelSet &b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    switch (style) {
    case 1:
        return whiteArrow();
    case 2:
        return swapped(whiteArrow());
    case 3:
        return inverting(crossLines(6, 24));
    case 4:
        return inverting(crossLines(0, 30));
    case 5:
        return inverting(diagonals(7));
    case 6:
        return inverting(diagonals(15));
    case 7:
        return inverting(crosshairArms());
    case 8:
        return inverting(join(crosshairArms(), circle()));
    case 9:
        return inverting(join(join(PixelSet { { 15, 15 } }, diagonals(7, 2)), circle()));
    case 10:
        return whiteCross();
    case 11:
        return swapped(whiteCross());
    case 12:
        return whiteX();
    default:
        return swapped(whiteX());
    }
}

QByteArray resourceBytes(int style)
{
    QFile file(QStringLiteral(":/CURS%1").arg(style, 2, 10, QLatin1Char('0')));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CursorResource : public ::testing::TestWithParam<int>
{
};

TEST_P(CursorResource, IsAStandardCursorFileWithTheDescribedPixels)
{
    const int style = GetParam();
    const QByteArray bytes = resourceBytes(style);
    ASSERT_EQ(bytes.size(), 6 + 16 + 40 + 8 + 2 * 128) << "one 32 x 32 two-colour image";
    const auto u16 = [&](int at) { return qFromLittleEndian<uint16_t>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<uint32_t>(bytes.constData() + at); };
    EXPECT_EQ(u16(2), 2) << "a cursor, not an icon";
    EXPECT_EQ(u16(4), 1);
    EXPECT_EQ(uchar(bytes[6]), 32);
    EXPECT_EQ(uchar(bytes[7]), 32);
    EXPECT_EQ(u32(22 + 8), 64u) << "height counts both masks";
    EXPECT_EQ(u16(22 + 14), 1) << "1 bit per pixel";
    EXPECT_EQ(u32(62), 0x000000u) << "colour 0 black";
    EXPECT_EQ(u32(66) & 0xFFFFFF, 0xFFFFFFu) << "colour 1 white";

    const Expected e = expectedShape(style);
    EXPECT_EQ(u16(10), e.hotX);
    EXPECT_EQ(u16(12), e.hotY);
    const std::optional<PointerShape> shape = qln::parseCursorFile(bytes);
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->hotX, e.hotX);
    EXPECT_EQ(shape->hotY, e.hotY);
    PixelSet black, white, invert;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            switch (shape->at(x, y)) {
            case PointerPixel::Black:
                black.insert({ x, y });
                break;
            case PointerPixel::White:
                white.insert({ x, y });
                break;
            case PointerPixel::Invert:
                invert.insert({ x, y });
                break;
            case PointerPixel::Transparent:
                break;
            }
        }
    EXPECT_EQ(black, e.black);
    EXPECT_EQ(white, e.white);
    EXPECT_EQ(invert, e.invert);
    EXPECT_EQ(shape->hasInvertingPixels(), style >= 3 && style <= 9);
}

INSTANTIATE_TEST_SUITE_P(Styles, CursorResource, ::testing::Range(1, 14));

TEST(CursorShapes, DescribedDetailsHold)
{
    EXPECT_EQ(circle().size(), 40u);
    const PointerShape cross = *qln::parseCursorFile(resourceBytes(10));
    for (const QPoint p : { QPoint(15, 15), QPoint(14, 15), QPoint(16, 15), QPoint(15, 14), QPoint(15, 16) })
        EXPECT_EQ(cross.at(p.x(), p.y()), PointerPixel::Transparent) << "White Cross leaves its centre open";
    const PointerShape x = *qln::parseCursorFile(resourceBytes(13));
    for (const QPoint p : { QPoint(15, 15), QPoint(15, 14), QPoint(15, 16) })
        EXPECT_EQ(x.at(p.x(), p.y()), PointerPixel::Transparent) << "Black X leaves its centre open";
    EXPECT_FALSE(qln::loadPointerResource(QStringLiteral("CURS14")).has_value());
    EXPECT_FALSE(qln::parseCursorFile(resourceBytes(1).left(200)).has_value()) << "a cut file is refused";
}

TEST(CursorShapes, DesktopPointerCarriesMasksAndHotspot)
{
    const PointerShape arrow = *qln::loadPointerResource(QStringLiteral("CURS02"));
    const QCursor cursor = qln::cursorFromShape(arrow);
    EXPECT_EQ(cursor.hotSpot(), QPoint(10, 7));
    const QImage bits = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    ASSERT_EQ(bits.size(), QSize(32, 32));
    // Bit 1 + mask 1 black, bit 0 + mask 1 white, mask 0 transparent (Qt's bitmaps paint set bits black).
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool bit = qGray(bits.pixel(x, y)) < 128;
            const bool covered = qGray(mask.pixel(x, y)) < 128;
            const PointerPixel p = arrow.at(x, y);
            EXPECT_EQ(covered, p == PointerPixel::Black || p == PointerPixel::White) << x << "," << y;
            if (covered) {
                EXPECT_EQ(bit, p == PointerPixel::Black) << x << "," << y;
            }
        }
}

TEST(CursorShapes, MiniaturesKeepWhiteAndBlackShapesApart)
{
    auto miniature = [](int style) {
        const auto shape = qln::loadPointerResource(qln::pointerResourceName(style));
        return qln::pointerMiniature(*shape).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    for (int style = 1; style <= 13; ++style) {
        const QImage img = miniature(style);
        ASSERT_EQ(img.size(), QSize(16, 16));
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(img.pixel(x, y)) == 255;
        EXPECT_GT(opaque, 8) << "style " << style << " shows next to nothing";
    }
    for (int white : { 1, 10, 12 })
        EXPECT_NE(miniature(white), miniature(white + 1)) << "style " << white << " and its black twin look alike";

    // The thick crosses and X shapes are a line of one colour edged on both sides by the other: each of the
    // four arms of the miniature still shows that, for several steps out from the middle.
    struct Row
    {
        int style;
        bool lineIsWhite;
        bool diagonal;
    };
    for (const Row &row :
        { Row { 10, true, false }, Row { 11, false, false }, Row { 12, true, true }, Row { 13, false, true } }) {
        const QImage img = miniature(row.style);
        const QRgb line = row.lineIsWhite ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        const QRgb edge = row.lineIsWhite ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        const auto is = [&img](int x, int y, QRgb colour) {
            return img.valid(x, y) && qAlpha(img.pixel(x, y)) == 255
                && qRgb(qRed(img.pixel(x, y)), qGreen(img.pixel(x, y)), qBlue(img.pixel(x, y))) == colour;
        };
        const QPoint arms[4]
            = { row.diagonal ? QPoint(1, 1) : QPoint(1, 0), row.diagonal ? QPoint(-1, 1) : QPoint(0, 1),
                  row.diagonal ? QPoint(-1, -1) : QPoint(-1, 0), row.diagonal ? QPoint(1, -1) : QPoint(0, -1) };
        for (const QPoint arm : arms) {
            const QPoint across = row.diagonal || arm.y() != 0 ? QPoint(1, 0) : QPoint(0, 1);
            int edged = 0;
            for (int k = 1; k <= 7; ++k) {
                const QPoint p = QPoint(7, 7) + k * arm;
                edged += is(p.x(), p.y(), line) && is(p.x() + across.x(), p.y() + across.y(), edge)
                    && is(p.x() - across.x(), p.y() - across.y(), edge);
            }
            // The X's arms are seven pixels long in the shape and so about four in the miniature.
            EXPECT_GE(edged, row.diagonal ? 2 : 3) << "style " << row.style << " arm " << arm.x() << "," << arm.y();
        }
    }
}

} // namespace
