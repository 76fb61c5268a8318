// Saved pictures read back by our decoders and by Qt's readers: markers keep their exact colours in
// GIF and BMP (JPEG within a small tolerance), and a save that fails leaves the old file whole.
#include "CodecsFixtures.h"
#include "codecs/PictureLoader.h"
#include "codecs/PictureWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using namespace fixtures;
using qln::PictureFormat;

namespace {

constexpr qln::ColorValue kRed = 0x0000FF; // red in the lowest byte
constexpr qln::ColorValue kOddGreen = 0x35C812; // a colour the photograph never holds

QRgb rgbOf(qln::ColorValue c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A photograph-like picture (many colours, noise) with one-pixel markers and a 3 x 3 one.
QImage markedPhoto(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 28) - 8;
            img.setPixel(x, y,
                qRgb(qBound(0, 30 + 190 * x / w + n, 255), qBound(0, 60 + 150 * y / h + n, 255),
                    qBound(0, 120 + int(80 * std::sin(x * 0.2 + y * 0.1)) + n, 255)));
        }
    img.setPixel(5, 5, rgbOf(kRed));
    img.setPixel(w - 1, h - 1, rgbOf(kRed));
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            img.setPixel(20 + dx, 10 + dy, rgbOf(kOddGreen));
    return img;
}

const std::vector<QPoint> kMarkerPixels = { { 5, 5 }, { 20, 10 }, { 22, 12 } };

class Writers : public testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
};

struct FormatCase
{
    const char *name;
    PictureFormat format;
    const char *qtFormat;
    int markerTolerance;
};

class WriterFormats : public Writers, public testing::WithParamInterface<FormatCase>
{
};

TEST_P(WriterFormats, ReadBackByOursAndQtWithMarkersInPlace)
{
    const FormatCase c = GetParam();
    const QImage photo = markedPhoto(61, 37);
    const QString file = path("out");
    ASSERT_EQ(qln::savePicture(photo, file, c.format, { kRed, kOddGreen }), QString());

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const qln::LoadResult ours = c.format == PictureFormat::Jpeg ? qln::decodeJpegBytes(bytes)
        : c.format == PictureFormat::Gif                         ? qln::decodeGifBytes(bytes)
                                                                 : qln::decodeBmpBytes(bytes);
    ASSERT_TRUE(ours.ok()) << ours.error.toStdString();
    const QImage qt = QImage::fromData(bytes, c.qtFormat).convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(qt.isNull());
    for (const QImage &back : { ours.image, qt }) {
        ASSERT_EQ(back.size(), photo.size());
        for (QPoint p : kMarkerPixels) {
            const QRgb want = photo.pixel(p), got = back.pixel(p);
            EXPECT_LE(std::abs(qRed(want) - qRed(got)), c.markerTolerance) << p.x() << "," << p.y();
            EXPECT_LE(std::abs(qGreen(want) - qGreen(got)), c.markerTolerance);
            EXPECT_LE(std::abs(qBlue(want) - qBlue(got)), c.markerTolerance);
        }
    }
    if (c.format == PictureFormat::Bmp) {
        EXPECT_EQ(maxDifference(ours.image, photo), 0);
    }
    if (c.format == PictureFormat::Jpeg) {
        EXPECT_LE(maxDifference(ours.image, photo), 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WriterFormats,
    testing::Values(FormatCase { "jpeg", PictureFormat::Jpeg, "JPG", 8 },
        FormatCase { "bmp", PictureFormat::Bmp, "BMP", 0 }, FormatCase { "gif", PictureFormat::Gif, "GIF", 0 }),
    [](const testing::TestParamInfo<FormatCase> &i) { return std::string(i.param.name); });

double psnr(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : { qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q) })
                sum += double(d) * d;
        }
    const double mse = sum / (3.0 * a.width() * a.height());
    return 10 * std::log10(255.0 * 255.0 / std::max(mse, 1e-9));
}

TEST_F(Writers, GifOfAPhotographKeepsItsLookAndEveryKeptColour)
{
    QImage photo = markedPhoto(200, 120);
    // Many marker colours at once, each a single pixel among photograph colours close to it.
    std::vector<qln::ColorValue> keep = { kRed, kOddGreen };
    for (int i = 0; i < 40; ++i) {
        const QRgb near = photo.pixel(4 * i + 20, 100);
        const qln::ColorValue c = (qRed(near) ^ 3) | ((qGreen(near) ^ 5) << 8) | ((qBlue(near) ^ 6) << 16);
        photo.setPixel(4 * i + 21, 100, rgbOf(c));
        keep.push_back(c);
    }
    ASSERT_EQ(qln::savePicture(photo, path("p.gif"), PictureFormat::Gif, keep), QString());
    const qln::LoadResult back = qln::loadPictureFile(path("p.gif"));
    ASSERT_TRUE(back.ok());
    EXPECT_GT(psnr(back.image, photo), 30.0);
    // Every pixel of a kept colour comes back exactly.
    int keptPixels = 0;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const QRgb p = photo.pixel(x, y);
            const bool kept = std::any_of(keep.begin(), keep.end(), [p](qln::ColorValue c) { return rgbOf(c) == p; });
            if (kept) {
                ++keptPixels;
                ASSERT_EQ(back.image.pixel(x, y), p) << x << "," << y;
            }
        }
    EXPECT_GE(keptPixels, 2 + 9 + 40);
}

TEST_F(Writers, GifOfFewColoursIsExact)
{
    QImage drawing(50, 30, QImage::Format_RGB888);
    drawing.fill(Qt::white);
    for (int i = 0; i < 30; ++i)
        drawing.setPixel(i + 10, i, qRgb(i * 8, 255 - i * 8, 77));
    ASSERT_EQ(qln::savePicture(drawing, path("d.gif"), PictureFormat::Gif), QString());
    EXPECT_EQ(maxDifference(qln::loadPictureFile(path("d.gif")).image, drawing), 0);
}

TEST_F(Writers, PictureOfAnotherFormatIsSavedAsTwentyFourBits)
{
    QImage blank(40, 20, QImage::Format_RGB32);
    blank.fill(Qt::white);
    blank.setPixel(3, 4, qRgb(1, 2, 3));
    ASSERT_EQ(qln::savePicture(blank, path("b.bmp"), PictureFormat::Bmp), QString());
    const qln::LoadResult back = qln::loadPictureFile(path("b.bmp"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.image.pixel(3, 4), qRgb(1, 2, 3));
    EXPECT_EQ(maxDifference(back.image, blank.convertToFormat(QImage::Format_RGB888)), 0);
}

TEST_F(Writers, JpegHasFullChromaAndQuality100)
{
    const QImage photo = markedPhoto(32, 16);
    ASSERT_EQ(qln::savePicture(photo, path("q.jpg"), PictureFormat::Jpeg), QString());
    QFile f(path("q.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // The frame header lists each component with its sampling factors: 1x1 for all three.
    const int sof = int(b.indexOf(QByteArray("\xFF\xC0", 2)) >= 0 ? b.indexOf(QByteArray("\xFF\xC0", 2))
                                                                  : b.indexOf(QByteArray("\xFF\xC1", 2)));
    ASSERT_GT(sof, 0);
    ASSERT_EQ(uchar(b[sof + 9]), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(uchar(b[sof + 10 + 3 * i + 1]), 0x11) << "component " << i;
    // At quality 100 every entry of the quantisation tables is 1.
    const int dqt = int(b.indexOf(QByteArray("\xFF\xDB", 2)));
    ASSERT_GT(dqt, 0);
    EXPECT_EQ(uchar(b[dqt + 5]), 1);
    EXPECT_EQ(uchar(b[dqt + 5 + 63]), 1);
}

// libjpeg on its own, quality 100, no chroma subsampling, accurate DCT, with Huffman tables optimised for
// the picture: how the writer once saved.
QByteArray optimisedJpeg(const QImage &rgb)
{
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(rgb.width());
    c.image_height = JDIMENSION(rgb.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    c.dct_method = JDCT_ISLOW;
    c.optimize_coding = TRUE;
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    const QByteArray bytes(reinterpret_cast<const char *>(mem), qsizetype(size));
    jpeg_destroy_compress(&c);
    std::free(mem);
    return bytes;
}

// Huffman tables decide a file's size, never its pixels: what the writer saves decodes exactly as the
// optimised file of the same pixels does, so the picture's quality is what it was.
TEST_F(Writers, JpegDecodesToThePixelsOfAnOptimisedSave)
{
    const QImage photo = markedPhoto(97, 53);
    ASSERT_EQ(qln::savePicture(photo, path("ours.jpg"), PictureFormat::Jpeg), QString());
    QFile f(path("ours.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qln::LoadResult ours = qln::decodeJpegBytes(f.readAll());
    const qln::LoadResult reference = qln::decodeJpegBytes(optimisedJpeg(photo));
    ASSERT_TRUE(ours.ok());
    ASSERT_TRUE(reference.ok());
    EXPECT_EQ(maxDifference(ours.image, reference.image), 0);
    EXPECT_LE(maxDifference(ours.image, photo), 12);
}

// A save that cannot finish must leave the file that was there untouched.
TEST_F(Writers, FailedSaveLeavesTheOldFileWhole)
{
    const QString target = path("keep.gif");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    struct Failing
    {
        const char *name;
        QImage picture;
        PictureFormat format;
    };
    const std::vector<Failing> cases = {
        { "gif too wide", QImage(70000, 2, QImage::Format_RGB888), PictureFormat::Gif },
        { "jpeg too wide", QImage(70000, 2, QImage::Format_RGB888), PictureFormat::Jpeg },
        { "no picture", QImage(), PictureFormat::Bmp },
    };
    for (const Failing &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(qln::savePicture(c.picture, target, c.format).isEmpty());
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old contents"));
    }
    EXPECT_FALSE(
        qln::savePicture(markedPhoto(30, 20), dir.filePath(QStringLiteral("no/such/folder/x.bmp")), PictureFormat::Bmp)
            .isEmpty());
}

// A cancelled save (the flag set from the window while the pool works) stops at its next step and
// leaves the target as it was, with no temporary file beside it, whichever encoder was at work.
TEST_F(Writers, CancelledSaveLeavesTheOldFileWhole)
{
    const QString target = path("keep");
    QImage fewColours(300, 200, QImage::Format_RGB888);
    fewColours.fill(Qt::white);
    struct Cancelled
    {
        const char *name;
        QImage picture;
        PictureFormat format;
    };
    const std::vector<Cancelled> cases = {
        { "jpeg", markedPhoto(300, 200), PictureFormat::Jpeg },
        { "bmp", markedPhoto(300, 200), PictureFormat::Bmp },
        { "gif of a photograph (the quantiser)", markedPhoto(300, 200), PictureFormat::Gif },
        { "gif of few colours (exact)", fewColours, PictureFormat::Gif },
    };
    const std::atomic<bool> cancelled { true };
    const std::atomic<bool> goOn { false };
    for (const Cancelled &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old contents");
        }
        EXPECT_FALSE(qln::savePicture(c.picture, target, c.format, { kRed }, &cancelled).isEmpty());
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old contents"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("keep") });
        // The same save with the flag down writes the file.
        EXPECT_EQ(qln::savePicture(c.picture, target, c.format, { kRed }, &goOn), QString());
        EXPECT_GT(QFileInfo(target).size(), qint64(sizeof "old contents"));
    }
}

// The progress window's bar follows a save: every encoder tells how far it is, never going back, and
// 100 only once the file is in place.
TEST_F(Writers, SaveTellsHowFarItIs)
{
    const QString target = path("progress");
    QImage fewColours(400, 300, QImage::Format_RGB888);
    fewColours.fill(Qt::white);
    const std::vector<std::pair<const char *, std::pair<QImage, PictureFormat>>> cases = {
        { "jpeg", { markedPhoto(400, 300), PictureFormat::Jpeg } },
        { "bmp", { markedPhoto(400, 300), PictureFormat::Bmp } },
        { "gif of a photograph", { markedPhoto(400, 300), PictureFormat::Gif } },
        { "gif of few colours", { fewColours, PictureFormat::Gif } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        QFile::remove(target);
        std::vector<int> told;
        bool inPlaceAt100 = false;
        const qln::ProgressFn progress = [&](qln::ProgressStage, int percent, const QString &message) {
            told.push_back(percent);
            EXPECT_FALSE(message.isEmpty());
            if (percent == 100)
                inPlaceAt100 = QFileInfo(target).size() > 0;
        };
        ASSERT_EQ(qln::savePicture(c.second.first, target, c.second.second, {}, nullptr, progress), QString());
        ASSERT_GE(told.size(), 3u);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_EQ(told.front(), 0);
        EXPECT_EQ(told.back(), 100);
        EXPECT_EQ(std::count(told.begin(), told.end(), 100), 1);
        EXPECT_TRUE(inPlaceAt100);
    }
}

// ImageMagick, where installed, as a reader that shares no code with ours or Qt's.
TEST_F(Writers, ImageMagickReadsTheMarkersExactly)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"), { QStringLiteral("/usr/bin") });
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    const QImage photo = markedPhoto(61, 37);
    for (const auto &[name, format] :
        { std::pair { "m.gif", PictureFormat::Gif }, std::pair { "m.bmp", PictureFormat::Bmp } }) {
        ASSERT_EQ(qln::savePicture(photo, path(name), format, { kRed, kOddGreen }), QString());
        QProcess p;
        p.start(convert,
            { path(name), QStringLiteral("-crop"), QStringLiteral("1x1+20+10"), QStringLiteral("-depth"),
                QStringLiteral("8"), QStringLiteral("txt:-") });
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_TRUE(p.readAllStandardOutput().contains("#12C835")) << name;
    }
}

} // namespace
