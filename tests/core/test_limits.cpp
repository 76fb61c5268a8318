// The loader's limits on every kind of file: only ordinary files, only the kinds the fuzzers cover, no
// picture past the side limit or the memory budget, and messages that name the real reason.
#include "../support/HostilePictures.h"
#include "CoreFixtures.h"
#include "WindowPlacement.h"
#include "codecs/PictureLoader.h"
#include "codecs/PicturePreview.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

using qln::LoadResult;

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

QImage sample()
{
    QImage image(7, 5, QImage::Format_RGB888);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 50, 90));
    return image;
}

class Limits : public fixtures::TempFolderTest
{
protected:
    static void expectRefused(const LoadResult &r, const QString &because)
    {
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.image.isNull());
        EXPECT_TRUE(r.error.contains(because)) << r.error.toStdString();
    }
};

// A pipe under a picture's name would hold the open for ever; a device would be read without end.
TEST_F(Limits, OnlyOrdinaryFilesAreOpenedAndNothingWaits)
{
    for (const char *ext : { "jpg", "png", "gif", "bmp", "tif", "ico" }) {
        SCOPED_TRACE(ext);
        const QString suffix = QLatin1String(ext);
        const QString fifo = dir.filePath(QStringLiteral("pipe.") + suffix);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        expectRefused(qln::loadPictureFile(fifo), QStringLiteral("named pipe"));

        const QString zero = dir.filePath(QStringLiteral("zero.") + suffix);
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
        expectRefused(qln::loadPictureFile(zero), QStringLiteral("device"));

        const QString folder = dir.filePath(QStringLiteral("dir.") + suffix);
        ASSERT_TRUE(QDir().mkdir(folder));
        expectRefused(qln::loadPictureFile(folder), QStringLiteral("folder"));

        expectRefused(
            qln::loadPictureFile(dir.filePath(QStringLiteral("missing.") + suffix)), QStringLiteral("does not exist"));
    }
}

// Runs what as an unprivileged user, since the administrator may read every file; returns its text.
QString asUnprivilegedUser(const std::function<QString()> &what)
{
    if (::geteuid() != 0)
        return what();
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const QByteArray text = what().toUtf8();
        if (::write(fds[1], text.constData(), size_t(text.size())) != text.size())
            ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray text;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, qsizetype(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(text);
}

TEST_F(Limits, UnreadableFilesSayPermissionDeniedWhateverTheirKind)
{
    ASSERT_TRUE(QFile::setPermissions(dir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
            | QFileDevice::ExeOther));
    const QImage picture = sample();
    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = { { "locked.png", encoded(picture, "PNG") }, { "locked.jpg", encoded(picture, "JPEG") },
        { "locked.bmp", encoded(picture, "BMP") }, { "locked.tif", encoded(picture, "TIFF") } };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QString path = write(QLatin1String(f.name), f.bytes);
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
        const QString error = asUnprivilegedUser([&path] { return qln::loadPictureFile(path).error; });
        EXPECT_TRUE(error.contains(QLatin1String("Permission denied"))) << error.toStdString();
    }
}

// Under All Files: the kinds with fuzz harnesses open by their content, whatever the name; Qt's other
// readers are not used.
TEST_F(Limits, AllFilesOpensOnlyTheCoveredKinds)
{
    const QImage picture = sample();
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        { "a.png", encoded(picture, "PNG"), true },
        { "png.dat", encoded(picture, "PNG"), true },
        { "b.tiff", encoded(picture, "TIFF"), true },
        { "c.webp", encoded(picture, "WEBP"), true },
        { "d.ico", encoded(picture, "ICO"), true },
        { "jpeg.jpe", encoded(picture, "JPEG"), true },
        { "gif.pic", QByteArray::fromBase64("R0lGODlhAgACAIAAAP8AAP///ywAAAAAAgACAAACAoRRADs="), true },
        { "e.ppm", encoded(picture, "PPM"), false },
        { "f.xpm", encoded(picture, "XPM"), false },
        { "g.xbm", encoded(picture, "XBM"), false },
        { "h.svg", QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='5' height='5'/>"), false },
        { "i.tga", QByteArray::fromHex("000002000000000000000000020002001800") + QByteArray(12, '\x40'), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult r = qln::loadPictureFile(write(QLatin1String(c.name), c.bytes));
        if (c.opens) {
            ASSERT_TRUE(r.ok()) << r.error.toStdString();
            EXPECT_EQ(r.image.format(), QImage::Format_RGB888);
        } else {
            expectRefused(r, QStringLiteral("cannot read this kind of file"));
        }
    }
}

// The icon directory says 256 x 256 for every entry; what each entry holds is what counts.
TEST_F(Limits, IconEntriesBeyondTheLimitsAreRefusedBeforeQtDecodes)
{
    const QString side = QLocale().toString(qln::kMaxPictureSide);
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString because;
    } cases[] = {
        // 200 MB as decoded bits, 4.8 GB once converted to 24 bits.
        { "mono-40000.ico", qln::test::iconHolding(qln::test::monoPng(40000, 40000, false)), side },
        { "bitmap-30001.ico", qln::test::iconHolding(qln::test::iconBitmapEntry(30001, 100)), side },
        { "bitmap-tall.ico", qln::test::iconHolding(qln::test::iconBitmapEntry(100, 30001)), side },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(qln::loadPictureFile(write(QLatin1String(c.name), c.bytes)), c.because);
        expectRefused(qln::decodeQtPictureBytes(c.bytes, qln::QtPictureKind::Ico), c.because);
    }
    // The same kind of file within the limits opens at the size its entry holds.
    const LoadResult small = qln::loadPictureFile(
        write(QStringLiteral("mono-300.ico"), qln::test::iconHolding(qln::test::monoPng(300, 200))));
    ASSERT_TRUE(small.ok()) << small.error.toStdString();
    EXPECT_EQ(small.image.size(), QSize(300, 200));
}

// A picture within the side limit but beyond the memory budget is refused too, from the header where it
// tells the size; the tighter budget here stands for a machine with little memory free.
TEST_F(Limits, QtKindsKeepToTheMemoryBudget)
{
    qln::PictureLimits tight;
    tight.maxBytes = 1 << 20;
    const QByteArray png = qln::test::monoPng(2000, 2000);
    expectRefused(qln::decodeQtPictureBytes(png, qln::QtPictureKind::Png, {}, tight), QStringLiteral("memory"));
    const QByteArray ico = qln::test::iconHolding(png);
    expectRefused(qln::decodeQtPictureBytes(ico, qln::QtPictureKind::Ico, {}, tight), QStringLiteral("memory"));
    const LoadResult fits = qln::decodeQtPictureBytes(qln::test::monoPng(200, 200), qln::QtPictureKind::Png, {}, tight);
    ASSERT_TRUE(fits.ok()) << fits.error.toStdString();
    EXPECT_EQ(fits.image.pixel(10, 10), qRgb(255, 255, 255));
}

// Qt's limit is the whole process's: the first read through Qt sets it to the budget, and no later
// read, with whatever limits, moves it.
TEST_F(Limits, QtAllocationLimitIsSetOnceToTheBudget)
{
    const qint64 budgetMb = qln::pictureMemoryBudget() >> 20;
    ASSERT_TRUE(qln::loadPictureFile(write(QStringLiteral("first.png"), encoded(sample(), "PNG"))).ok());
    const int limit = QImageReader::allocationLimit();
    EXPECT_GT(limit, 128) << "Qt's own default is 128 MB";
    EXPECT_NEAR(double(limit), double(budgetMb), double(budgetMb) / 10 + 2);

    qln::PictureLimits other;
    other.maxBytes = 5 << 20;
    ASSERT_TRUE(qln::decodeQtPictureBytes(encoded(sample(), "PNG"), qln::QtPictureKind::Png, {}, other).ok());
    qln::setQtAllocationLimitOnce(qint64(1) << 40);
    ASSERT_TRUE(qln::loadPictureFile(write(QStringLiteral("again.tif"), encoded(sample(), "TIFF"))).ok());
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
}

// The open dialog's preview decodes what the user points at: the same kinds and checks as the loader.
TEST_F(Limits, PreviewKeepsToTheLoadersKindsAndLimits)
{
    const QSize box(160, 160);
    const qln::PicturePreview icon = qln::makePicturePreview(
        write(QStringLiteral("huge.ico"), qln::test::iconHolding(qln::test::monoPng(40000, 40000))), box);
    EXPECT_TRUE(icon.image.isNull());
    EXPECT_TRUE(icon.error.contains(QLocale().toString(qln::kMaxPictureSide))) << icon.error.toStdString();
    const qln::PicturePreview xpm
        = qln::makePicturePreview(write(QStringLiteral("f.xpm"), encoded(sample(), "XPM")), box);
    EXPECT_TRUE(xpm.image.isNull());
    EXPECT_FALSE(xpm.error.isEmpty());
    const qln::PicturePreview small
        = qln::makePicturePreview(write(QStringLiteral("s.ico"), encoded(sample(), "ICO")), box);
    EXPECT_EQ(small.image.size(), QSize(7, 5)) << small.error.toStdString();
}

// ---- Window bounds from the settings file

struct PlacementCase
{
    const char *name;
    qln::SavedBounds saved; // top, left, width, height
    QList<QRect> screens;
    QRect shown;
};

class Placement : public testing::TestWithParam<PlacementCase>
{
};

TEST_P(Placement, FitsTheScreensWithTheTitleBarReachable)
{
    const PlacementCase &c = GetParam();
    EXPECT_EQ(qln::fitWindowToScreens(c.saved, c.screens, QSize(200, 150)), c.shown);
}

const QRect kLeft(0, 0, 1600, 1000);
const QRect kRight(1600, 0, 1280, 1024);
const QRect kBelowPanel(0, 30, 1600, 970);

INSTANTIATE_TEST_SUITE_P(Cases, Placement,
    testing::Values(PlacementCase { "FitsAsItIs", { 100, 150, 900, 600 }, { kLeft }, QRect(150, 100, 900, 600) },
        PlacementCase { "LargerThanTheScreen", { 0, 0, 32767, 32767 }, { kLeft }, kLeft },
        PlacementCase { "LowestTop", { INT32_MIN, 40, 900, 600 }, { kLeft }, QRect(40, 0, 900, 600) },
        PlacementCase { "HighestTopAndLeft", { INT32_MAX, INT32_MAX, 900, 600 }, { kLeft }, QRect(700, 400, 900, 600) },
        PlacementCase { "AboveAndLeftOfTheScreen", { -500, -3000, 900, 600 }, { kLeft }, QRect(0, 0, 900, 600) },
        PlacementCase { "TopUnderThePanel", { 0, 10, 900, 600 }, { kBelowPanel }, QRect(10, 30, 900, 600) },
        PlacementCase { "TooSmall", { 10, 10, -5, 3 }, { kLeft }, QRect(10, 10, 200, 150) },
        PlacementCase { "OnTheSecondScreen", { 100, 1700, 800, 600 }, { kLeft, kRight }, QRect(1700, 100, 800, 600) },
        PlacementCase { "MostlyOnTheSecond", { 100, 1500, 1000, 600 }, { kLeft, kRight }, QRect(1600, 100, 1000, 600) },
        PlacementCase { "WiderThanTheSecond", { 0, 1700, 1500, 700 }, { kLeft, kRight }, QRect(1600, 0, 1280, 700) },
        PlacementCase { "PastEveryScreen", { 100, 5000, 800, 600 }, { kLeft, kRight }, QRect(2080, 100, 800, 600) },
        PlacementCase { "NoScreenKnown", { 100, 150, 900, 600 }, {}, QRect(150, 100, 900, 600) }),
    [](const testing::TestParamInfo<PlacementCase> &info) { return std::string(info.param.name); });

} // namespace
