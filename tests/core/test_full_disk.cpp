// Every writer on a real full file system: the old file comes through byte for byte and the system's
// reason is given; with room, the same writer writes the whole file.
#include "../support/OutputFileFaults.h"
#include "codecs/PictureWriter.h"
#include "ini/Profile.h"
#include "io/SafeSaveFile.h"
#include "writers/ChartValueWriter.h"
#include "writers/CoordinateWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Writer { Text, Dxf, Jpeg, Bmp, Gif, Settings, ChartValues };
// Small: the whole output is a few hundred bytes, less than any buffer, on a disk with no room at all.
// Large: several 64 KiB blocks on a disk with 16 KiB left, so the failure comes part-way through.
enum class Size { Small, Large };

struct DiskCase
{
    Writer writer;
    Size size;
};

QImage noise(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y) {
        uchar *p = img.scanLine(y);
        for (int x = 0; x < 3 * w; ++x)
            p[x] = uchar(rng());
    }
    return img;
}

qln::PointListModel &points(Size size)
{
    static qln::PointListModel small, large;
    qln::PointListModel &m = size == Size::Small ? small : large;
    if (m.count() == 0) {
        const int n = size == Size::Small ? 30 : 20000;
        for (int i = 0; i < n; ++i) {
            qln::TPointData p;
            p.xText = 1000 + i;
            p.yText = 5000 - i;
            m.append(p);
        }
    }
    return m;
}

const qln::ChartAxes &chartAxes()
{
    static const qln::ChartAxes axes = [] {
        qln::ChartAxesReference r;
        r.pixels = { QPointF(0, 0), QPointF(1000, 0), QPointF(0, 0), QPointF(0, -1000) };
        r.values = { 0, 1, 0, 1 };
        return *qln::ChartAxes::make(r);
    }();
    return axes;
}

qln::IniDocument settings(Size size)
{
    qln::IniDocument doc;
    const int keys = size == Size::Small ? 12 : 6000;
    for (int i = 0; i < keys; ++i)
        qln::writeProfileInteger(doc, QStringLiteral("SETTINGS"), QStringLiteral("KEY %1").arg(i), i);
    return doc;
}

// Runs the writer; returns its error text.
QString write(Writer writer, Size size, const QString &path)
{
    const QImage picture = size == Size::Small ? noise(8, 8) : noise(300, 300);
    switch (writer) {
    case Writer::Text:
        return qln::saveCoordinateFile(points(size), path, qln::CoordinateFormat::CommaDelimited);
    case Writer::Dxf:
        return qln::saveCoordinateFile(points(size), path, qln::CoordinateFormat::Dxf);
    case Writer::Jpeg:
        return qln::savePicture(picture, path, qln::PictureFormat::Jpeg);
    case Writer::Bmp:
        return qln::savePicture(picture, path, qln::PictureFormat::Bmp);
    case Writer::Gif:
        return qln::savePicture(picture, path, qln::PictureFormat::Gif);
    case Writer::ChartValues:
        return qln::saveChartValueFile(
            chartAxes(), points(size).count(), qln::pointsOf(points(size)), path, qln::ChartValueFormat::Csv);
    case Writer::Settings: {
        QString error;
        return qln::saveIniFile(path, settings(size), &error) ? QString() : error;
    }
    }
    return QStringLiteral("no such writer");
}

// What a complete file from the writer must be.
void expectComplete(Writer writer, Size size, const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    switch (writer) {
    case Writer::Text:
        EXPECT_EQ(bytes, qln::coordinateFileBytes(points(size), qln::CoordinateFormat::CommaDelimited));
        break;
    case Writer::Dxf:
        EXPECT_EQ(bytes, qln::coordinateFileBytes(points(size), qln::CoordinateFormat::Dxf));
        break;
    case Writer::Settings:
        EXPECT_EQ(bytes, settings(size).toBytes());
        break;
    case Writer::ChartValues:
        EXPECT_EQ(bytes,
            qln::chartValueFileBytes(
                chartAxes(), points(size).count(), qln::pointsOf(points(size)), qln::ChartValueFormat::Csv));
        break;
    default: {
        QImageReader reader(path);
        const QImage back = reader.read();
        EXPECT_EQ(back.size(), size == Size::Small ? QSize(8, 8) : QSize(300, 300))
            << reader.errorString().toStdString();
        // A BMP is exact, and so is a GIF of at most 256 colours; the large noise needs the quantiser.
        if (writer == Writer::Bmp || (writer == Writer::Gif && size == Size::Small)) {
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), size == Size::Small ? noise(8, 8) : noise(300, 300));
        }
    }
    }
}

class FullDisk : public ::testing::TestWithParam<DiskCase>
{
};

TEST_P(FullDisk, KeepsTheOldFileAndSaysTheDiskIsFull)
{
    const DiskCase &c = GetParam();
    qln::test::FullFileSystem disk;
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << "no full file system to test on: " << disk.unavailable().toStdString();

    const QString path = disk.filePath(QStringLiteral("old.file"));
    QByteArray old;
    for (int i = 0; i < 50; ++i)
        old += "line " + QByteArray::number(i) + " of the file from before\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    const qint64 room = disk.fill(c.size == Size::Small ? 0 : 16 * 1024);
    ASSERT_LE(room, 16 * 1024 + 4096);

    const QString error = write(c.writer, c.size, path);
    EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old) << "the old file must come through byte for byte";
    f.close();
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList { QStringLiteral("filler"), QStringLiteral("old.file") }))
        << "no temporary file may be left behind";

    // With room again the same writer replaces the file whole.
    disk.empty();
    ASSERT_EQ(write(c.writer, c.size, path), QString());
    expectComplete(c.writer, c.size, path);
}

std::string diskCaseName(const ::testing::TestParamInfo<DiskCase> &info)
{
    static const char *writers[] = { "Text", "Dxf", "Jpeg", "Bmp", "Gif", "Settings", "ChartValues" };
    return std::string(writers[int(info.param.writer)]) + (info.param.size == Size::Small ? "_Small" : "_Large");
}

std::vector<DiskCase> diskCases()
{
    std::vector<DiskCase> rows;
    for (Writer w :
        { Writer::Text, Writer::Dxf, Writer::Jpeg, Writer::Bmp, Writer::Gif, Writer::Settings, Writer::ChartValues })
        for (Size s : { Size::Small, Size::Large })
            rows.push_back({ w, s });
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDisk, ::testing::ValuesIn(diskCases()), diskCaseName);

// The device itself: a write the caller does not check still stops the commit.
TEST(SafeSaveFile, AnUncheckedFailedWriteStillStopsTheCommit)
{
    qln::test::FullFileSystem disk;
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << "no full file system to test on: " << disk.unavailable().toStdString();
    const QString path = disk.filePath(QStringLiteral("kept"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept\n");
    }
    disk.fill(8 * 1024);
    qln::SafeSaveFile file(path);
    ASSERT_TRUE(file.open());
    const QByteArray block(4096, 'x');
    for (int i = 0; i < 10; ++i)
        file.write(block); // ignored counts, as a careless encoder would
    file.write("end\n");
    EXPECT_TRUE(file.failed());
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), QStringLiteral("No space left on device"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("kept\n"));
}

// A folder that refuses the temporary file, holding a file the user may write (a shared install): the
// file is written in place, and when the disk fills up on the way its old bytes are put back.
TEST(SafeSaveFile, InPlaceWriteThatFailsPutsTheOldBytesBack)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the file to another user";
    qln::test::FullFileSystem disk;
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << "no full file system to test on: " << disk.unavailable().toStdString();
    const QString path = disk.filePath(QStringLiteral("shared.txt"));
    QByteArray old;
    for (int i = 0; i < 200; ++i)
        old += "an old line of the shared file " + QByteArray::number(i) + "\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    disk.fill(16 * 1024);
    QString error;
    bool inPlace = false;
    {
        qln::test::ReadOnlyFolder guard(disk.path()); // and this process is "nobody" meanwhile
        qln::SafeSaveFile file(path);
        ASSERT_TRUE(file.open()) << file.error().toStdString();
        inPlace = file.writesInPlace();
        const QByteArray block(4096, 'n');
        for (int i = 0; i < 64 && !file.failed(); ++i)
            file.write(block);
        EXPECT_FALSE(file.commit());
        error = file.error();
    }
    EXPECT_TRUE(inPlace) << "the folder refuses the temporary file";
    EXPECT_EQ(error, QStringLiteral("No space left on device"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old) << "the old bytes are put back";

    // With room the same in-place write goes through.
    disk.empty();
    {
        qln::test::ReadOnlyFolder guard(disk.path());
        EXPECT_EQ(qln::saveFileSafely(path, "new\n"), QString());
    }
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new\n"));
}

// Every writer words a refused save the same way: the file system's reason alone, which the window
// puts after the file's name.
enum class Refusal { MissingFolder, ReadOnlyExisting, ReadOnlyNew };

std::string refusalName(Refusal r)
{
    switch (r) {
    case Refusal::MissingFolder:
        return "MissingFolder";
    case Refusal::ReadOnlyExisting:
        return "ReadOnlyExisting";
    case Refusal::ReadOnlyNew:
        return "ReadOnlyNew";
    }
    return "Unknown";
}

class SaveRefused : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(SaveRefused, EveryWriterGivesTheSystemsReasonAlone)
{
    const Refusal refusal = GetParam();
    qln::test::FullFileSystem disk;
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << "no file system of its own to test on: " << disk.unavailable().toStdString();
    const QByteArray old = "the file from before\n";
    {
        QFile f(disk.filePath(QStringLiteral("old.file")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    QString path = disk.filePath(QStringLiteral("no/such/folder/new.file"));
    QString reason = QStringLiteral("No such file or directory");
    if (refusal != Refusal::MissingFolder) {
        if (!disk.remountReadOnly())
            GTEST_SKIP() << disk.unavailable().toStdString();
        path = disk.filePath(
            refusal == Refusal::ReadOnlyExisting ? QStringLiteral("old.file") : QStringLiteral("new.file"));
        reason = QStringLiteral("Read-only file system");
    }
    for (Writer writer :
        { Writer::Text, Writer::Dxf, Writer::Jpeg, Writer::Bmp, Writer::Gif, Writer::ChartValues, Writer::Settings }) {
        SCOPED_TRACE(int(writer));
        EXPECT_EQ(write(writer, Size::Small, path), reason);
    }
    QFile f(disk.filePath(QStringLiteral("old.file")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

INSTANTIATE_TEST_SUITE_P(Refusals, SaveRefused,
    ::testing::Values(Refusal::MissingFolder, Refusal::ReadOnlyExisting, Refusal::ReadOnlyNew),
    [](const ::testing::TestParamInfo<Refusal> &info) { return refusalName(info.param); });

// A file replaced after the user's Yes keeps its mode: a list made read-only stays read-only. Root may
// replace a file of mode 0444; anyone may replace one they can write. (A read-only settings file is
// never replaced: its owner locked it.)
TEST(SaveReplaces, TheNewFileKeepsTheModeOfTheOldOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<mode_t> modes = { 0640, 0604, 0600 };
    if (geteuid() == 0)
        modes.push_back(0444);
    const mode_t oldMask = ::umask(022);
    for (mode_t mode : modes) {
        for (Writer writer : { Writer::Text, Writer::Bmp, Writer::ChartValues, Writer::Settings }) {
            if (writer == Writer::Settings && !(mode & 0200))
                continue;
            SCOPED_TRACE(QStringLiteral("mode %1 writer %2").arg(mode, 0, 8).arg(int(writer)).toStdString());
            const QString path = dir.filePath(QStringLiteral("f%1-%2").arg(mode, 0, 8).arg(int(writer)));
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("old\n");
            }
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
            ASSERT_EQ(write(writer, Size::Small, path), QString());
            expectComplete(writer, Size::Small, path);
            struct stat st
            {
            };
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode);
        }
    }
    // A new file gets the usual mode.
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    ASSERT_EQ(write(Writer::Text, Size::Small, fresh), QString());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
    ::umask(oldMask);
}

} // namespace
