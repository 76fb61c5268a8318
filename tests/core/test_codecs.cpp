// The picture decoders on small files made here: every kind the readers take, and files that are
// damaged, cut short or claim absurd sizes, which must give a message and never a crash.
#include "CodecsFixtures.h"
#include "CoreFixtures.h"
#include "codecs/PictureLoader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>

using namespace fixtures;
using qln::LoadResult;

namespace {

bool rowIsWhite(const QImage &img, int y)
{
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255))
            return false;
    return true;
}

void expectFailure(const LoadResult &r)
{
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.image.isNull());
}

// ---- BMP

std::vector<QRgb> paletteOf(int n)
{
    std::vector<QRgb> p;
    for (int i = 0; i < n; ++i)
        p.push_back(qRgb((i * 67 + 10) % 256, (i * 31 + 200) % 256, (i * 113) % 256));
    return p;
}

QImage palettedPicture(int w, int h, const std::vector<QRgb> &pal)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, pal[size_t(x * 3 + y * 5) % pal.size()]);
    return img;
}

class BmpKinds : public testing::TestWithParam<BmpSpec>
{
};

TEST_P(BmpKinds, DecodesLikeTheSourceAndLikeQt)
{
    const BmpSpec s = GetParam();
    // Odd sizes, so every row carries padding.
    const int w = 13, h = 7;
    std::vector<QRgb> pal;
    QImage source;
    if (s.bpp <= 8) {
        pal = paletteOf(1 << std::min(s.bpp, 4));
        source = palettedPicture(w, h, pal);
    } else {
        source = pattern(w, h);
    }
    const QByteArray file = makeBmp(source, s, pal);
    const LoadResult r = qln::decodeBmpBytes(file);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.format(), QImage::Format_RGB888);
    if (s.bpp == 16) {
        // Five or six bits a channel, stretched back to the full range.
        EXPECT_LE(maxDifference(r.image, source), 255 / 31 / 2 + 1);
        return;
    }
    EXPECT_EQ(maxDifference(r.image, source), 0);
    // Qt's reader is a second opinion where it takes the kind at all (it refuses paletted OS/2 files).
    const QImage qt = QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB888);
    if (s.headerSize != 12 || s.bpp > 8) {
        EXPECT_EQ(maxDifference(r.image, qt), 0);
    }
}

const quint32 k565[3] = { 0xF800, 0x07E0, 0x001F };
const quint32 k555[3] = { 0x7C00, 0x03E0, 0x001F };
const quint32 k888[3] = { 0xFF0000, 0x00FF00, 0x0000FF };
const quint32 kRgbx[3] = { 0x000000FF, 0x0000FF00, 0x00FF0000 }; // red in the lowest byte

INSTANTIATE_TEST_SUITE_P(Kinds, BmpKinds,
    testing::Values(BmpSpec { "bits1", 1, 0, 40, false, {} }, BmpSpec { "bits4", 4, 0, 40, false, {} },
        BmpSpec { "bits8", 8, 0, 40, false, {} }, BmpSpec { "bits8TopDown", 8, 0, 40, true, {} },
        BmpSpec { "bits16", 16, 0, 40, false, { k555[0], k555[1], k555[2] } },
        BmpSpec { "bits16Fields565", 16, 3, 40, false, { k565[0], k565[1], k565[2] } },
        BmpSpec { "bits24", 24, 0, 40, false, {} }, BmpSpec { "bits24TopDown", 24, 0, 40, true, {} },
        BmpSpec { "bits32", 32, 0, 40, false, { k888[0], k888[1], k888[2] } },
        BmpSpec { "bits32FieldsV5", 32, 3, 124, false, { kRgbx[0], kRgbx[1], kRgbx[2] } },
        BmpSpec { "bits24V4", 24, 0, 108, false, {} }, BmpSpec { "os2Bits24", 24, 0, 12, false, {} },
        BmpSpec { "os2Bits8", 8, 0, 12, false, {} }, BmpSpec { "rle8", 8, 1, 40, false, {} },
        BmpSpec { "rle4", 4, 2, 40, false, {} }),
    [](const testing::TestParamInfo<BmpSpec> &i) { return std::string(i.param.name); });

TEST(Bmp, RunLengthDeltaLeavesSkippedPixelsWhite)
{
    const std::vector<QRgb> pal = paletteOf(4);
    QImage source = palettedPicture(8, 4, pal);
    QByteArray file = makeBmp(source, BmpSpec { "rle8", 8, 1, 40, false, {} }, pal);
    // Replace the whole picture data with: a run of 2 on the bottom row, a jump 3 right and 1 up, a run of 1.
    const int offset = int(qFromLittleEndian<quint32>(file.constData() + 10));
    file.truncate(offset);
    file.append(QByteArray::fromHex("0201"
                                    "00020301"
                                    "0102"
                                    "0001"));
    const LoadResult r = qln::decodeBmpBytes(file);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.pixel(0, 3), pal[1]);
    EXPECT_EQ(r.image.pixel(1, 3), pal[1]);
    EXPECT_EQ(r.image.pixel(2, 3), qRgb(255, 255, 255));
    EXPECT_EQ(r.image.pixel(5, 2), pal[2]);
    EXPECT_EQ(r.image.pixel(4, 2), qRgb(255, 255, 255));
    EXPECT_TRUE(rowIsWhite(r.image, 0));
}

QByteArray validBmp()
{
    return makeBmp(pattern(10, 6), BmpSpec { "bits24", 24, 0, 40, false, {} });
}

QByteArray withU32(QByteArray b, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
    return b;
}

struct BadFile
{
    const char *name;
    QByteArray bytes;
    const char *expected; // a piece of the message
};

class BadBmp : public testing::TestWithParam<BadFile>
{
};

TEST_P(BadBmp, IsRefusedWithAMessage)
{
    const LoadResult r = qln::decodeBmpBytes(GetParam().bytes);
    expectFailure(r);
    EXPECT_TRUE(r.error.contains(QLatin1String(GetParam().expected))) << r.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BadBmp,
    testing::Values(BadFile { "empty", QByteArray(), "too short" },
        BadFile { "notBmp", QByteArray("PK\x03\x04 this is a zip, not a picture at all", 40), "not a BMP" },
        BadFile { "cutShort", validBmp().left(validBmp().size() - 20), "cut short" },
        BadFile { "offsetOutside", withU32(validBmp(), 10, 5000), "outside the file" },
        BadFile { "offsetInsideHeader", withU32(validBmp(), 10, 20), "outside the file" },
        BadFile { "huge", withU32(withU32(validBmp(), 18, 100000), 22, 100000), "30" },
        BadFile { "zeroWidth", withU32(validBmp(), 18, 0), "cannot be right" },
        BadFile { "badDepth", withU32(validBmp(), 28, 7), "bits per pixel" },
        BadFile { "headerSize", withU32(validBmp(), 14, 99999), "unknown kind" }),
    [](const testing::TestParamInfo<BadFile> &i) { return std::string(i.param.name); });

TEST(Limits, MemoryBudgetIsCheckedFromTheHeader)
{
    qln::PictureLimits tight;
    tight.maxBytes = 1 << 20;
    const QByteArray file = withU32(withU32(validBmp(), 18, 1000), 22, 1000);
    const LoadResult r = qln::decodeBmpBytes(file, {}, tight);
    expectFailure(r);
    EXPECT_TRUE(r.error.contains(QLatin1String("MB"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QLocale().toString(1000))) << r.error.toStdString();
}

TEST(Limits, BudgetComesFromTheSystem)
{
    const qint64 budget = qln::pictureMemoryBudget();
    EXPECT_GT(budget, qint64(64) << 20);
    EXPECT_LE(budget, qint64(qln::kMaxPictureSide) * qln::kMaxPictureSide * 8);
}

// ---- GIF

const std::vector<QRgb> kMap = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(10, 20, 30), qRgb(200, 100, 0),
    qRgb(0, 100, 200), qRgb(90, 90, 90), qRgb(1, 2, 3) };

GifFrame frameOf(int w, int h, int left = 0, int top = 0)
{
    GifFrame f;
    f.left = left, f.top = top, f.width = w, f.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.indices.push_back(uchar((x + 3 * y) % 8));
    return f;
}

TEST(Gif, TransparentPixelsAreWhite)
{
    GifFrame f = frameOf(6, 5);
    f.transparent = 3;
    const LoadResult r = qln::decodeGifBytes(makeGif(6, 5, kMap, { f }));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    int transparentSeen = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const int index = (x + 3 * y) % 8;
            const QRgb expected = index == 3 ? qRgb(255, 255, 255) : kMap[size_t(index)];
            transparentSeen += index == 3;
            ASSERT_EQ(r.image.pixel(x, y), expected) << x << "," << y;
        }
    EXPECT_GT(transparentSeen, 0);
}

TEST(Gif, InterlacedRowsLandInPlace)
{
    GifFrame plain = frameOf(5, 19);
    GifFrame interlaced = plain;
    interlaced.interlaced = true;
    const LoadResult a = qln::decodeGifBytes(makeGif(5, 19, kMap, { plain }));
    const LoadResult b = qln::decodeGifBytes(makeGif(5, 19, kMap, { interlaced }));
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(maxDifference(a.image, b.image), 0);
    EXPECT_EQ(a.image.pixel(4, 18), kMap[(4 + 3 * 18) % 8]);
}

TEST(Gif, LocalMapOffsetFrameAndOnlyTheFirstFrame)
{
    GifFrame first = frameOf(3, 2, 2, 1);
    first.localMap = { qRgb(5, 5, 5), qRgb(6, 6, 6), qRgb(7, 7, 7), qRgb(8, 8, 8), qRgb(9, 9, 9), qRgb(10, 10, 10),
        qRgb(11, 11, 11), qRgb(12, 12, 12) };
    GifFrame second = frameOf(6, 4);
    // giflib's encoder loses a frame's local map when the next frame has none.
    second.localMap = kMap;
    const LoadResult r = qln::decodeGifBytes(makeGif(6, 4, kMap, { first, second }));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            const QRgb expected = inside ? first.localMap[size_t((x - 2 + 3 * (y - 1)) % 8)] : qRgb(255, 255, 255);
            ASSERT_EQ(r.image.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(Gif, FrameReachingPastTheScreenIsClipped)
{
    const LoadResult r = qln::decodeGifBytes(makeGif(4, 3, kMap, { frameOf(4, 3, 2, 1) }));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(4, 3));
    EXPECT_EQ(r.image.pixel(3, 2), kMap[1 + 3 * 1]);
}

QByteArray validGif()
{
    return makeGif(40, 30, kMap, { frameOf(40, 30) });
}

// The logical screen's width and height sit at bytes 6..9; the first image descriptor follows the
// global colour table.
QByteArray withScreen(QByteArray b, quint16 w, quint16 h)
{
    qToLittleEndian<quint16>(w, b.data() + 6);
    qToLittleEndian<quint16>(h, b.data() + 8);
    return b;
}

QByteArray withFrameSize(QByteArray b, quint16 w, quint16 h)
{
    const int descriptor = 13 + 3 * 8;
    qToLittleEndian<quint16>(w, b.data() + descriptor + 5);
    qToLittleEndian<quint16>(h, b.data() + descriptor + 7);
    return b;
}

class BadGif : public testing::TestWithParam<BadFile>
{
};

TEST_P(BadGif, IsRefusedWithAMessage)
{
    const LoadResult r = qln::decodeGifBytes(GetParam().bytes);
    expectFailure(r);
    EXPECT_TRUE(r.error.contains(QLatin1String(GetParam().expected))) << r.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BadGif,
    testing::Values(BadFile { "empty", QByteArray(), "empty" },
        BadFile { "notGif", QByteArray("GIF00 nonsense"), "GIF" },
        BadFile { "cutInData", validGif().left(validGif().size() / 2), "cut short" },
        BadFile { "cutInMap", validGif().left(20), "GIF" },
        BadFile { "noImage", validGif().left(13 + 24).append(';'), "no picture" },
        BadFile { "hugeScreen", withScreen(validGif(), 65535, 65535), "30" },
        BadFile { "frameClaimsTooMuch", withFrameSize(withScreen(validGif(), 20000, 20000), 20000, 20000),
            "more than the file holds" }),
    [](const testing::TestParamInfo<BadFile> &i) { return std::string(i.param.name); });

// ---- JPEG

struct JpegKind
{
    const char *name;
    JpegOptions options;
    int tolerance;
};

class JpegKinds : public testing::TestWithParam<JpegKind>
{
};

TEST_P(JpegKinds, DecodesCloseToTheSource)
{
    const JpegKind k = GetParam();
    QImage source = smooth(48, 40);
    if (k.options.gray)
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const int v = qGray(source.pixel(x, y));
                source.setPixel(x, y, qRgb(v, v, v));
            }
    const LoadResult r = qln::decodeJpegBytes(makeJpeg(source, k.options));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.format(), QImage::Format_RGB888);
    EXPECT_LE(maxDifference(r.image, source), k.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegKinds,
    testing::Values(JpegKind { "baseline420", JpegOptions {}, 8 },
        JpegKind { "progressive", JpegOptions { 95, true, false, false, false, 0 }, 8 },
        JpegKind { "fullChroma", JpegOptions { 100, false, true, false, false, 0 }, 3 },
        JpegKind { "restartMarkers", JpegOptions { 95, false, false, false, false, 1 }, 8 },
        JpegKind { "gray", JpegOptions { 95, false, false, true, false, 0 }, 4 },
        JpegKind { "adobeCmyk", JpegOptions { 95, false, true, false, true, 0 }, 6 }),
    [](const testing::TestParamInfo<JpegKind> &i) { return std::string(i.param.name); });

TEST(Jpeg, CutShortKeepsTheRowsThatArrivedAndWhitensTheRest)
{
    const QImage source = smooth(64, 256);
    const QByteArray file = makeJpeg(source);
    const LoadResult whole = qln::decodeJpegBytes(file);
    ASSERT_TRUE(whole.ok());
    // Cut plainly, and cut with an end marker put after the cut, as some repair tools do.
    for (const QByteArray &cutFile :
        { file.left(file.size() / 2), file.left(file.size() / 2) + QByteArray("\xFF\xD9") }) {
        const LoadResult cut = qln::decodeJpegBytes(cutFile);
        ASSERT_TRUE(cut.ok()) << cut.error.toStdString();
        int firstWhite = 0;
        while (firstWhite < 256 && !rowIsWhite(cut.image, firstWhite))
            ++firstWhite;
        EXPECT_GT(firstWhite, 32);
        EXPECT_LT(firstWhite, 224);
        for (int y = 0; y < firstWhite; ++y)
            ASSERT_EQ(memcmp(cut.image.constScanLine(y), whole.image.constScanLine(y), 64 * 3), 0) << "row " << y;
        for (int y = firstWhite; y < 256; ++y)
            ASSERT_TRUE(rowIsWhite(cut.image, y)) << "row " << y;
        // The user is told how much arrived.
        EXPECT_TRUE(cut.notice.contains(QStringLiteral("only the first %1 of its 256 rows").arg(firstWhite)))
            << cut.notice.toStdString();
    }
    EXPECT_TRUE(whole.notice.isEmpty());
}

TEST(Jpeg, MissingEndMarkerAloneLosesNothing)
{
    const QByteArray file = makeJpeg(smooth(64, 64));
    const LoadResult whole = qln::decodeJpegBytes(file);
    const LoadResult r = qln::decodeJpegBytes(file.left(file.size() - 2));
    ASSERT_TRUE(whole.ok() && r.ok());
    EXPECT_EQ(maxDifference(whole.image, r.image), 0);
    EXPECT_TRUE(r.notice.isEmpty()) << r.notice.toStdString();
}

TEST(Jpeg, ProgressiveCutInsideItsLastScanStillGivesThePicture)
{
    const QImage source = smooth(64, 64);
    const QByteArray file = makeJpeg(source, JpegOptions { 95, true, false, false, false, 0 });
    const int lastScan = int(file.lastIndexOf(QByteArray("\xFF\xDA")));
    ASSERT_GT(lastScan, 0);
    const LoadResult r = qln::decodeJpegBytes(file.left((lastScan + file.size()) / 2));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_LE(maxDifference(r.image, source), 24);
    EXPECT_TRUE(r.notice.contains(QLatin1String("cut short"))) << r.notice.toStdString();
}

TEST(Jpeg, ProgressiveCutInsideAMarkerSaysSo)
{
    const QByteArray file = makeJpeg(smooth(64, 64), JpegOptions { 95, true, false, false, false, 0 });
    const int secondScan = int(file.indexOf(QByteArray("\xFF\xDA"), file.indexOf(QByteArray("\xFF\xDA")) + 2));
    ASSERT_GT(secondScan, 0);
    const LoadResult r = qln::decodeJpegBytes(file.left(secondScan + 3));
    expectFailure(r);
    EXPECT_TRUE(r.error.contains(QLatin1String("cut short"))) << r.error.toStdString();
}

// The frame header's height and width follow its marker (FF C0 or FF C2), length and precision.
QByteArray withJpegSize(QByteArray b, quint16 w, quint16 h)
{
    for (int i = 0; i + 9 < b.size(); ++i)
        if (uchar(b[i]) == 0xFF && (uchar(b[i + 1]) == 0xC0 || uchar(b[i + 1]) == 0xC2)) {
            qToBigEndian<quint16>(h, b.data() + i + 5);
            qToBigEndian<quint16>(w, b.data() + i + 7);
            break;
        }
    return b;
}

class BadJpeg : public testing::TestWithParam<BadFile>
{
};

TEST_P(BadJpeg, IsRefusedWithAMessage)
{
    const LoadResult r = qln::decodeJpegBytes(GetParam().bytes);
    expectFailure(r);
    EXPECT_TRUE(r.error.contains(QLatin1String(GetParam().expected))) << r.error.toStdString();
}

const QByteArray kJpeg = makeJpeg(smooth(32, 32));

INSTANTIATE_TEST_SUITE_P(Files, BadJpeg,
    testing::Values(BadFile { "empty", QByteArray(), "empty" },
        BadFile { "notJpeg", QByteArray("\x89PNG\r\n\x1a\n0000"), "damaged" },
        BadFile { "headerOnly", kJpeg.left(200), "JPEG" }, BadFile { "cutAfterStart", kJpeg.left(2), "JPEG" },
        BadFile { "huge", withJpegSize(kJpeg, 65000, 65000), "30" },
        BadFile { "zeroSize", withJpegSize(kJpeg, 0, 32), "JPEG" }),
    [](const testing::TestParamInfo<BadFile> &i) { return std::string(i.param.name); });

TEST(Jpeg, ReportsProgressFromStartToEnd)
{
    std::vector<std::pair<qln::ProgressStage, int>> seen;
    QString message;
    const LoadResult r
        = qln::decodeJpegBytes(makeJpeg(smooth(64, 512)), [&](qln::ProgressStage s, int p, const QString &m) {
              seen.emplace_back(s, p);
              message = m;
          });
    ASSERT_TRUE(r.ok());
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().first, qln::ProgressStage::Starting);
    EXPECT_EQ(seen.back(), std::make_pair(qln::ProgressStage::Ending, 100));
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, qln::ProgressStage::Running);
        EXPECT_GE(seen[i].second, seen[i - 1].second);
    }
    EXPECT_EQ(message, QStringLiteral("Loading picture..."));
}

// ---- Files and the choice of decoder

class Files : public fixtures::TempFolderTest
{
};

TEST_F(Files, ExtensionChoosesTheDecoder)
{
    const QImage source = pattern(9, 5);
    const QByteArray bmp = makeBmp(source, BmpSpec { "bits24", 24, 0, 40, false, {} });
    EXPECT_EQ(maxDifference(qln::loadPictureFile(write(QStringLiteral("a.BMP"), bmp)).image, source), 0);
    const QByteArray jpeg = makeJpeg(smooth(30, 20));
    EXPECT_TRUE(qln::loadPictureFile(write(QStringLiteral("b.jpeg"), jpeg)).ok());
    EXPECT_TRUE(qln::loadPictureFile(write(QStringLiteral("c.JPG"), jpeg)).ok());
    EXPECT_TRUE(qln::loadPictureFile(write(QStringLiteral("d.gif"), validGif())).ok());
    // A GIF named .jpg is not opened as anything else: the message says how to fix the name.
    const LoadResult wrong = qln::loadPictureFile(write(QStringLiteral("e.jpg"), validGif()));
    expectFailure(wrong);
    EXPECT_TRUE(wrong.error.contains(QLatin1String("holds a GIF picture. Rename it to .gif")))
        << wrong.error.toStdString();
    // Contents no decoder knows go to the decoder the name picks.
    const LoadResult junk = qln::loadPictureFile(
        write(QStringLiteral("f.bmp"), QByteArray("just some text, long enough to be read as a header of something")));
    expectFailure(junk);
    EXPECT_TRUE(junk.error.contains(QLatin1String("not a BMP"))) << junk.error.toStdString();
}

TEST_F(Files, FileAndMemoryDecodesAgree)
{
    const QByteArray jpeg = makeJpeg(smooth(50, 70), JpegOptions { 90, true, false, false, false, 0 });
    const QByteArray gif = validGif();
    const QByteArray bmp = makeBmp(pattern(11, 3), BmpSpec { "bits24TopDown", 24, 0, 40, true, {} });
    EXPECT_EQ(maxDifference(
                  qln::loadPictureFile(write(QStringLiteral("p.jpg"), jpeg)).image, qln::decodeJpegBytes(jpeg).image),
        0);
    EXPECT_EQ(
        maxDifference(qln::loadPictureFile(write(QStringLiteral("p.gif"), gif)).image, qln::decodeGifBytes(gif).image),
        0);
    EXPECT_EQ(maxDifference(qln::loadPictureFile(write(QStringLiteral("p.bmp"), bmp)).image, pattern(11, 3)), 0);
}

TEST_F(Files, OtherFormatsThroughQtWithTransparencyOnWhite)
{
    QImage png(4, 2, QImage::Format_ARGB32);
    png.fill(qRgba(0, 0, 0, 0));
    png.setPixel(1, 1, qRgba(200, 10, 10, 255));
    const QString path = dir.filePath(QStringLiteral("t.png"));
    ASSERT_TRUE(png.save(path));
    const LoadResult r = qln::loadPictureFile(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.format(), QImage::Format_RGB888);
    EXPECT_EQ(r.image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(r.image.pixel(1, 1), qRgb(200, 10, 10));
}

TEST_F(Files, TiffAndWebpOpenUnderAllFiles)
{
    const QImage source = pattern(12, 9);
    for (const char *kind : { "tif", "webp" }) {
        SCOPED_TRACE(kind);
        const QString file = dir.filePath(QStringLiteral("k.") + QLatin1String(kind));
        ASSERT_TRUE(source.save(file, nullptr, 100)) << "Qt's image format plugins are missing";
        const LoadResult r = qln::loadPictureFile(file);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.image.size(), source.size());
        EXPECT_LE(maxDifference(r.image, source), 8);
    }
}

quint32 crc32(const char *data, int n)
{
    quint32 c = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) {
        c ^= uchar(data[i]);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

TEST_F(Files, OtherFormatsAreSizeCheckedBeforeQtAllocates)
{
    QImage tiny(1, 1, QImage::Format_RGB888);
    tiny.fill(Qt::red);
    const QString small = dir.filePath(QStringLiteral("s.png"));
    ASSERT_TRUE(tiny.save(small));
    QFile f(small);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray png = f.readAll();
    // The header chunk: length, "IHDR", width, height, ..., then its CRC over type and data.
    qToBigEndian<quint32>(100000, png.data() + 16);
    qToBigEndian<quint32>(100000, png.data() + 20);
    qToBigEndian<quint32>(crc32(png.constData() + 12, 17), png.data() + 29);
    const LoadResult r = qln::loadPictureFile(write(QStringLiteral("huge.png"), png));
    expectFailure(r);
    EXPECT_TRUE(r.error.contains(QLocale().toString(qln::kMaxPictureSide))) << r.error.toStdString();
}

TEST_F(Files, UnreadableFilesGiveMessages)
{
    for (const QString &name : { QStringLiteral("missing.jpg"), QStringLiteral("missing.gif"),
             QStringLiteral("missing.bmp"), QStringLiteral("missing.png") }) {
        const LoadResult r = qln::loadPictureFile(dir.filePath(name));
        expectFailure(r);
        EXPECT_TRUE(r.error.contains(QLatin1String("does not exist"))) << r.error.toStdString();
    }
    const LoadResult unknown = qln::loadPictureFile(write(QStringLiteral("notes.xyz"), QByteArray("plain text")));
    expectFailure(unknown);
    EXPECT_TRUE(unknown.error.contains(QLatin1String("cannot read this kind"))) << unknown.error.toStdString();
    const LoadResult emptyJpeg = qln::loadPictureFile(write(QStringLiteral("empty.jpg"), QByteArray()));
    expectFailure(emptyJpeg);
}

// Inputs that once crashed, hung or misled a decoder, each loaded through the decoder its extension
// picks. The name says the outcome: name.ok.ext opens, name.err.ext is refused with a message.
TEST(Regressions, SavedInputsGiveTheirOutcome)
{
    const QDir regress(QStringLiteral(QLN_TEST_DATA_DIR "/regress"));
    const QStringList files = regress.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const LoadResult r = qln::loadPictureFile(regress.filePath(name));
        if (name.contains(QLatin1String(".err."))) {
            expectFailure(r);
        } else {
            ASSERT_TRUE(name.contains(QLatin1String(".ok."))) << "name the outcome";
            ASSERT_TRUE(r.ok()) << r.error.toStdString();
            EXPECT_EQ(r.image.format(), QImage::Format_RGB888);
        }
    }
}

} // namespace
