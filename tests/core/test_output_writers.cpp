#include "../support/OutputFileFaults.h"
#include "MyUtil.h"
#include "codecs/PictureWriter.h"
#include "writers/CoordinateWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using qln::CoordinateFormat;

namespace {

qln::TPointData point(int32_t xText, int32_t yText)
{
    qln::TPointData p;
    p.X = xText - 1;
    p.xText = xText;
    p.yText = yText;
    return p;
}

// Texts as the list can hold them: corners, an eight-digit value, and the 0 and -1 that odd zoom
// levels give on the bottom row.
void fillSample(qln::PointListModel &model)
{
    for (auto [x, y] : std::vector<std::pair<int, int>> { { 1, 1 }, { 250, 1043 }, { 12345678, 0 }, { 640, -1 } })
        model.append(point(x, y));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

struct TextCase
{
    CoordinateFormat format;
    const char *expected;
};

class CoordinateTextFile : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(CoordinateTextFile, HoldsTheListTextsWithZeroZ)
{
    qln::PointListModel model;
    fillSample(model);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.txt"));
    ASSERT_EQ(qln::saveCoordinateFile(model, path, GetParam().format), QString());
    EXPECT_EQ(readAll(path), QByteArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Separators, CoordinateTextFile,
    ::testing::Values(TextCase { CoordinateFormat::SpaceDelimited, "1 1 0\n250 1043 0\n12345678 0 0\n640 -1 0\n" },
        TextCase { CoordinateFormat::CommaDelimited, "1,1,0\n250,1043,0\n12345678,0,0\n640,-1,0\n" },
        TextCase { CoordinateFormat::TabDelimited, "1\t1\t0\n250\t1043\t0\n12345678\t0\t0\n640\t-1\t0\n" }));

TEST(CoordinateTextFile, LongListSurvivesTheBlockedWrites)
{
    qln::PointListModel model;
    const int n = 70000;
    for (int i = 0; i < n; ++i)
        model.append(point(i + 1, 2 * i));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.txt"));
    ASSERT_EQ(qln::saveCoordinateFile(model, path, CoordinateFormat::CommaDelimited), QString());
    const QList<QByteArray> lines = readAll(path).split('\n');
    ASSERT_EQ(lines.size(), n + 1); // the last line end leaves one empty piece
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(lines[i], QByteArray::number(i + 1) + ',' + QByteArray::number(2 * i) + ",0") << "line " << i;
    EXPECT_TRUE(lines.last().isEmpty());
}

// Reads a DXF file with ezdxf: version, audit errors, then one "x y z" line per POINT in file order.
QString readDxfWithEzdxf(const QString &path)
{
    const QString script = QStringLiteral("import sys, ezdxf\n"
                                          "doc = ezdxf.readfile(sys.argv[1])\n"
                                          "print(doc.dxfversion, len(doc.audit().errors))\n"
                                          "for e in doc.modelspace():\n"
                                          "    p = e.dxf.location\n"
                                          "    print(e.dxftype(), e.dxf.layer, repr(p.x), repr(p.y), repr(p.z))\n");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path });
    if (!py.waitForFinished(60000) || py.exitCode() != 0)
        return QStringLiteral("ezdxf failed: ") + QString::fromLocal8Bit(py.readAllStandardError());
    return QString::fromLocal8Bit(py.readAllStandardOutput());
}

TEST(CoordinateDxfFile, EzdxfReadsOnePointPerRowAtXY0)
{
    qln::PointListModel model;
    fillSample(model);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.dxf"));
    ASSERT_EQ(qln::saveCoordinateFile(model, path, CoordinateFormat::Dxf), QString());
    EXPECT_EQ(readDxfWithEzdxf(path).toStdString(),
        "AC1009 0\n"
        "POINT 0 1.0 1.0 0.0\n"
        "POINT 0 250.0 1043.0 0.0\n"
        "POINT 0 12345678.0 0.0 0.0\n"
        "POINT 0 640.0 -1.0 0.0\n");
}

TEST(CoordinateDxfFile, EmptyListIsStillADrawing)
{
    qln::PointListModel model;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.dxf"));
    ASSERT_EQ(qln::saveCoordinateFile(model, path, CoordinateFormat::Dxf), QString());
    EXPECT_EQ(readDxfWithEzdxf(path).toStdString(), "AC1009 0\n");
}

// Failing writes: the file already there must come through whole, and the reason must be given.
enum class Fault { ReadOnlyFolder, FailsHalfWay };
enum class Writer { Text, Dxf, Bmp, Jpeg };

struct FaultCase
{
    Fault fault;
    Writer writer;
};

class FailedWrite : public ::testing::TestWithParam<FaultCase>
{
};

QString writeWith(Writer writer, const QString &path)
{
    if (writer == Writer::Text || writer == Writer::Dxf) {
        qln::PointListModel model;
        model.reserve(200000);
        for (int i = 0; i < 200000; ++i)
            model.append(point(i + 1, i + 1));
        return qln::saveCoordinateFile(
            model, path, writer == Writer::Text ? CoordinateFormat::SpaceDelimited : CoordinateFormat::Dxf);
    }
    QImage picture(1500, 1500, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 255, y & 255, (x * y) & 255));
    return qln::savePicture(picture, path, writer == Writer::Bmp ? qln::PictureFormat::Bmp : qln::PictureFormat::Jpeg);
}

TEST_P(FailedWrite, LeavesTheOldFileWholeAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target"));
    const QByteArray old("the file from before\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    QString error;
    if (GetParam().fault == Fault::ReadOnlyFolder) {
        qln::test::ReadOnlyFolder guard(dir.path());
        error = writeWith(GetParam().writer, path);
    } else {
        qln::test::FileSizeLimit guard(64 * 1024);
        error = writeWith(GetParam().writer, path);
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("target") })
        << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedWrite,
    ::testing::Values(FaultCase { Fault::ReadOnlyFolder, Writer::Text },
        FaultCase { Fault::ReadOnlyFolder, Writer::Bmp }, FaultCase { Fault::FailsHalfWay, Writer::Text },
        FaultCase { Fault::FailsHalfWay, Writer::Dxf }, FaultCase { Fault::FailsHalfWay, Writer::Bmp },
        FaultCase { Fault::FailsHalfWay, Writer::Jpeg }));

} // namespace

namespace qln {
void PrintTo(const PageRect &r, std::ostream *os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
} // namespace qln

namespace {

struct FitCase
{
    int32_t w, h, pageW, pageH;
    qln::PageRect expected;
};

class FitToPageCases : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitToPageCases, KeepsProportionsInsideThePage)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(qln::FitToPage(c.w, c.h, c.pageW, c.pageH), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pages, FitToPageCases,
    ::testing::Values(FitCase { 400, 100, 4800, 6600, { 0, 0, 4800, 1200 } },
        FitCase { 1000, 1000, 4800, 6600, { 0, 0, 4800, 4800 } },
        // single precision: 4799 / 1000 is held as 4.7989998, so 1000 x s truncates to 4798
        FitCase { 1000, 1000, 4799, 6600, { 0, 0, 4798, 4798 } },
        FitCase { 6600, 4800, 4800, 6600, { 0, 0, 4800, 3490 } }, // height-bound would overflow width
        // tall picture, the height decides; 6.6 held as 6.5999999 falls short of the page
        FitCase { 100, 1000, 4800, 6600, { 0, 0, 659, 6599 } },
        FitCase { 3, 3, 6, 6, { 0, 0, 6, 6 } }, // a tie takes sx
        FitCase { 0, 100, 4800, 6600, { 0, 0, 0, 0 } }, FitCase { 100, 100, 0, 6600, { 0, 0, 0, 0 } }));

TEST(PadLeft, FillsToWidthAndNeverCuts)
{
    const std::vector<std::tuple<const char *, int, const char *>> rows
        = { { "12", 7, "     12" }, { "1043", 7, "   1043" }, { "1234567", 7, "1234567" },
              { "12345678", 7, "12345678" }, { "", 3, "   " }, { "5", 0, "5" }, { "5", -4, "5" } };
    for (const auto &[text, width, expected] : rows)
        EXPECT_EQ(qln::PadLeft(QString::fromLatin1(text), width), QString::fromLatin1(expected))
            << text << " / " << width;
}

TEST(PrintDateTimeLine, TwelveHourClockAndLocaleNames)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate day(2026, 12, 8);
    const std::vector<std::pair<QTime, const char *>> rows = { { QTime(9, 5), "09:05 AM  Tuesday December 8, 2026" },
        { QTime(0, 5), "12:05 AM  Tuesday December 8, 2026" }, { QTime(12, 0), "12:00 PM  Tuesday December 8, 2026" },
        { QTime(13, 7), "01:07 PM  Tuesday December 8, 2026" },
        { QTime(23, 59), "11:59 PM  Tuesday December 8, 2026" } };
    for (const auto &[time, expected] : rows)
        EXPECT_EQ(qln::PrintDateTimeLine(QDateTime(day, time), english).toStdString(), expected);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(qln::PrintDateTimeLine(QDateTime(QDate(2026, 3, 1), QTime(9, 5)), german).toStdString(),
        "09:05 AM  Sonntag März 1, 2026");
}

} // namespace
