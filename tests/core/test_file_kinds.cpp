// Each kind of file's row: its filter text, its extension and its reader or writer must agree.
#include "Document.h"
#include "FileKinds.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace qln;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A document with two points and chart axes (x = column, y = rows up from the bottom edge).
void markedDocument(Document &doc)
{
    QImage page(50, 40, QImage::Format_RGB888);
    page.fill(Qt::white);
    doc.start(page, PictureSource());
    doc.recordPoint(QPoint(4, 9), 1, 255);
    doc.recordPoint(QPoint(20, 30), 1, 255);
    ChartAxesReference reference;
    reference.pixels = { QPointF(0, 40), QPointF(40, 40), QPointF(0, 40), QPointF(0, 0) };
    reference.values = { 0.0, 40.0, 0.0, 40.0 };
    doc.setChartAxes(*ChartAxes::make(reference));
}

} // namespace

TEST(FileKinds, EachCoordinateKindWritesWhatItsFilterPromisesUnderItsExtension)
{
    QLocale::setDefault(QLocale::c());
    // What the first line of each kind's file must be, found by the filter's own words.
    const std::map<std::string, std::string> firstLine = {
        { "Text File (space delimted) (*.txt)", "5 31 0" },
        { "Text File (comma delimited) (*.txt)", "5,31,0" },
        { "Text File (tab delimited) (*.txt)", "5\t31\t0" },
        { "AutoCad DXF File (*.dxf)", "0" },
        { "Chart values, comma separated (*.csv)", "x,y" },
        { "Chart values, tab separated (*.txt)", "x\ty" },
    };
    Document doc;
    markedDocument(doc);
    QTemporaryDir dir;
    ASSERT_EQ(coordinateFileKinds().size(), firstLine.size());
    for (const CoordinateFileKind &kind : coordinateFileKinds()) {
        const QString filter = QString::fromLatin1(kind.filter);
        EXPECT_TRUE(filter.endsWith(QStringLiteral("(*.%1)").arg(QLatin1String(kind.suffix)))) << kind.filter;
        const QString path = dir.filePath(QStringLiteral("out.") + QLatin1String(kind.suffix));
        ASSERT_EQ(kind.save(*doc.points(), doc.calibration(), path, false), QString()) << kind.filter;
        const QByteArray bytes = fileBytes(path);
        const auto expected = firstLine.find(kind.filter);
        ASSERT_NE(expected, firstLine.end()) << kind.filter;
        EXPECT_EQ(bytes.left(bytes.indexOf('\n')).trimmed().toStdString(), expected->second) << kind.filter;
        if (QLatin1String(kind.suffix) == QLatin1String("dxf")) {
            EXPECT_EQ(bytes.count("\nPOINT"), 2);
        }
        EXPECT_EQ(kind.needsAxes, filter.startsWith(QStringLiteral("Chart values"))) << kind.filter;
    }
    // Without axes only the pixel kinds are offered, in the table's order.
    const auto plain = offeredCoordinateKinds(false);
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(plain[0], &coordinateFileKinds()[0]);
    EXPECT_EQ(plain[3], &coordinateFileKinds()[3]);
    EXPECT_EQ(offeredCoordinateKinds(true).size(), 6u);
}

TEST(FileKinds, EachPictureKindWritesAndReadsItsOwnFormatUnderEveryExtension)
{
    QImage picture(23, 17, QImage::Format_RGB888);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            setColorAt(
                picture, x, y, ColorValue((x % 8) * 30 + (((y % 8) * 30) << 8))); // 64 colours: GIF keeps them all
    QTemporaryDir dir;
    QStringList openEntries;
    for (const PictureFileKind &kind : pictureFileKinds()) {
        const QString saveSuffix = QString::fromLatin1(kind.saveSuffix);
        EXPECT_TRUE(QString::fromLatin1(kind.saveFilter).endsWith(QStringLiteral("(*.%1)").arg(saveSuffix)))
            << kind.name;
        ASSERT_EQ(kind.suffixes.value(0), saveSuffix) << kind.name;
        ASSERT_EQ(kind.openFilters.size(), kind.suffixes.size()) << kind.name;
        for (int i = 0; i < kind.suffixes.size(); ++i) {
            EXPECT_TRUE(kind.openFilters[i].endsWith(QStringLiteral("(*.%1)").arg(kind.suffixes[i]))) << kind.name;
            EXPECT_EQ(pictureKindOfSuffix(kind.suffixes[i].toUpper()), &kind) << kind.name;
            const QString path = dir.filePath(QStringLiteral("p.") + kind.suffixes[i]);
            ASSERT_EQ(savePicture(picture, path, kind.format), QString()) << kind.name;
            const QByteArray bytes = fileBytes(path);
            EXPECT_TRUE(bytes.startsWith(kind.magic)) << kind.name;
            EXPECT_EQ(pictureKindOfContent(bytes.left(8)), &kind) << kind.name;
            const LoadResult back = loadPictureFile(path);
            ASSERT_TRUE(back.ok()) << kind.name << ": " << back.error.toStdString();
            EXPECT_EQ(back.image.size(), picture.size()) << kind.name;
            if (kind.format != PictureFormat::Jpeg) {
                EXPECT_EQ(back.image, picture) << kind.name << " is lossless";
            }
        }
        openEntries += kind.openFilters;
    }
    EXPECT_EQ(pictureOpenFilters(),
        QStringList { QStringLiteral("All Image Files (*.jpg *.jpeg *.bmp *.gif)") } + openEntries
            + QStringList { QStringLiteral("All Files (*)") });
    EXPECT_EQ(pictureKindOfSuffix(QStringLiteral("png")), nullptr);
}
