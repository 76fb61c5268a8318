// The open dialog's preview: reduced decoding where the format allows, the size and kind always, and only
// regular files within the loader's limits.
#include "CodecsFixtures.h"
#include "CoreFixtures.h"
#include "codecs/PicturePreview.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace fixtures;

namespace {

class Preview : public TempFolderTest
{
};

TEST_F(Preview, JpegDecodesAtTheLargestReductionThatStillFillsTheBox)
{
    const QImage source = smooth(1600, 1200);
    const QString path = write(QStringLiteral("scan.jpg"), makeJpeg(source));
    struct Row
    {
        QSize box;
        int reduction;
        QSize shown;
    };
    for (const Row &row : { Row { { 200, 150 }, 8, { 200, 150 } }, Row { { 400, 400 }, 4, { 400, 300 } },
             Row { { 700, 600 }, 2, { 700, 525 } }, Row { { 1600, 1600 }, 1, { 1600, 1200 } },
             Row { { 3000, 3000 }, 1, { 1600, 1200 } } }) {
        const qln::PicturePreview p = qln::makePicturePreview(path, row.box);
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        EXPECT_EQ(p.reduction, row.reduction) << row.box.width();
        EXPECT_EQ(p.image.size(), row.shown) << row.box.width();
        EXPECT_EQ(p.size, QSize(1600, 1200));
        EXPECT_EQ(p.kind, QStringLiteral("JPEG"));
        // The reduced picture is the same picture: its middle has the source's colour.
        const QRgb want = source.pixel(800, 600);
        const QRgb got = p.image.pixel(p.image.width() / 2, p.image.height() / 2);
        EXPECT_LE(std::abs(qRed(want) - qRed(got)) + std::abs(qGreen(want) - qGreen(got))
                + std::abs(qBlue(want) - qBlue(got)),
            24);
    }
    EXPECT_EQ(
        qln::previewCaption(qln::makePicturePreview(path, { 200, 150 })), QStringLiteral("1600 x 1200 pixels, JPEG"));
}

TEST_F(Preview, PngReadsStraightIntoTheSmallPicture)
{
    QImage source(3000, 2000, QImage::Format_RGB32);
    source.fill(qRgb(10, 200, 30));
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(source.save(path, "PNG"));
    const qln::PicturePreview p = qln::makePicturePreview(path, { 300, 300 });
    ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
    EXPECT_EQ(p.image.size(), QSize(300, 200));
    EXPECT_EQ(p.reduction, 10);
    EXPECT_EQ(p.size, QSize(3000, 2000));
    EXPECT_EQ(p.kind, QStringLiteral("PNG"));
    EXPECT_EQ(p.image.pixel(150, 100) | 0xFF000000u, qRgb(10, 200, 30));
}

// Kinds that cannot decode reduced are decoded whole only up to 20 megapixels; above, just size and kind,
// found from the header alone (these files hold nothing after it).
TEST_F(Preview, OtherKindsAboveTwentyMegapixelsShowSizeAndKindOnly)
{
    const QByteArray bmp = makeBmp(pattern(40, 30), BmpSpec { "24", 24, 0, 40, false, {} });
    const QString small = write(QStringLiteral("small.bmp"), bmp);
    const qln::PicturePreview shown = qln::makePicturePreview(small, { 200, 200 });
    ASSERT_FALSE(shown.image.isNull()) << shown.error.toStdString();
    EXPECT_EQ(shown.image.size(), QSize(40, 30)) << "a small picture is not enlarged";
    EXPECT_EQ(shown.image.pixel(5, 7) | 0xFF000000u, pattern(40, 30).pixel(5, 7) | 0xFF000000u);

    QByteArray bigBmp = bmp.left(54);
    qToLittleEndian<qint32>(5000, bigBmp.data() + 18);
    qToLittleEndian<qint32>(4001, bigBmp.data() + 22);
    QByteArray bigGif = makeGif(8, 8, { qRgb(0, 0, 0), qRgb(255, 255, 255) },
        { GifFrame { 0, 0, 8, 8, false, {}, std::vector<uchar>(64, 1), -1 } });
    qToLittleEndian<quint16>(6000, bigGif.data() + 6);
    qToLittleEndian<quint16>(4000, bigGif.data() + 8);
    struct Row
    {
        const char *name;
        QByteArray bytes;
        QSize size;
        const char *kind;
    };
    for (const Row &row :
        { Row { "big.bmp", bigBmp, { 5000, 4001 }, "BMP" }, Row { "big.gif", bigGif, { 6000, 4000 }, "GIF" } }) {
        const qln::PicturePreview p
            = qln::makePicturePreview(write(QString::fromLatin1(row.name), row.bytes), { 200, 200 });
        EXPECT_TRUE(p.image.isNull()) << row.name;
        EXPECT_EQ(p.size, row.size) << row.name;
        EXPECT_EQ(p.kind, QString::fromLatin1(row.kind)) << row.name;
        EXPECT_TRUE(qln::previewCaption(p).startsWith(
            QStringLiteral("%1 x %2 pixels, %3").arg(row.size.width()).arg(row.size.height()).arg(row.kind)))
            << qln::previewCaption(p).toStdString();
    }
}

TEST_F(Preview, OnlyRegularFilesWithinTheLoadersLimits)
{
    // A pipe named like a picture would hold a reader forever; a folder is not a picture either.
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    for (const QString &path :
        { fifo, dir.filePath(QStringLiteral("folder.png")), dir.filePath(QStringLiteral("gone.jpg")) }) {
        const qln::PicturePreview p = qln::makePicturePreview(path, { 200, 200 });
        EXPECT_TRUE(p.image.isNull()) << path.toStdString();
        EXPECT_TRUE(p.kind.isEmpty()) << path.toStdString();
    }

    // A side beyond the loader's limit is refused before decoding, reduced or not.
    QByteArray wide = makeJpeg(smooth(64, 64));
    for (int i = 0; i + 9 < wide.size(); ++i)
        if (uchar(wide[i]) == 0xFF && uchar(wide[i + 1]) == 0xC0) {
            qToBigEndian<quint16>(100, wide.data() + i + 5);
            qToBigEndian<quint16>(40000, wide.data() + i + 7);
            break;
        }
    const qln::PicturePreview p = qln::makePicturePreview(write(QStringLiteral("wide.jpg"), wide), { 200, 200 });
    EXPECT_TRUE(p.image.isNull());
    EXPECT_TRUE(p.error.contains(QStringLiteral("30"))) << p.error.toStdString();

    // And the memory budget holds for the reduced decode too.
    qln::PictureLimits tight;
    tight.maxBytes = 1000;
    const QString ok = write(QStringLiteral("ok.jpg"), makeJpeg(smooth(400, 300)));
    EXPECT_TRUE(qln::makePicturePreview(ok, { 100, 100 }, tight).image.isNull());
    EXPECT_FALSE(qln::makePicturePreview(ok, { 100, 100 }).image.isNull());
}

} // namespace
