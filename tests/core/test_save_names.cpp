// What a typed name gives in the save dialogs, and the names they propose.
#include "FileKinds.h"
#include "writers/SaveNames.h"

#include <gtest/gtest.h>

using namespace qln;

TEST(SaveNames, TypedExtensionDecidesTheCoordinateKind)
{
    // Rows of the table: 0 space, 1 comma, 2 tab, 3 DXF, 4 chart values CSV, 5 chart values tab.
    const auto &all = coordinateFileKinds();
    const struct
    {
        bool axes;
        int chosen;
        const char *typed;
        const char *path;
        int kind;
    } rows[] = {
        { false, 0, "/d/a.dxf", "/d/a.dxf", 3 },
        { false, 2, "/d/a.DXF", "/d/a.DXF", 3 },
        { false, 2, "/d/a.csv", "/d/a.csv", 1 },
        { false, 3, "/d/a.csv", "/d/a.csv", 1 },
        { false, 2, "/d/a.txt", "/d/a.txt", 2 }, // .txt keeps the chosen delimiter
        { false, 1, "/d/a.txt", "/d/a.txt", 1 },
        { false, 3, "/d/a.txt", "/d/a.txt", 0 }, // a .txt name never holds a drawing
        { false, 3, "/d/a", "/d/a.dxf", 3 },
        { false, 1, "/d/a", "/d/a.txt", 1 },
        { false, 0, "/d/a.", "/d/a.txt", 0 },
        { false, 2, "/d/a.dat", "/d/a.dat", 2 },
        // With chart axes the values keep to their own family, and pixels to theirs; but a .csv name is
        // chart values whatever was chosen.
        { true, 5, "/d/a.csv", "/d/a.csv", 4 },
        { true, 4, "/d/a.txt", "/d/a.txt", 5 },
        { true, 2, "/d/a.csv", "/d/a.csv", 4 },
        { true, 0, "/d/data.csv", "/d/data.csv", 4 },
        { true, 3, "/d/a.txt", "/d/a.txt", 0 },
        { true, 4, "/d/a.dxf", "/d/a.dxf", 3 },
        { true, 4, "/d/a", "/d/a.csv", 4 },
    };
    for (const auto &r : rows) {
        const std::vector<const CoordinateFileKind *> offered = offeredCoordinateKinds(r.axes);
        QString path;
        const CoordinateFileKind &kind
            = coordinateKindForName(QString::fromLatin1(r.typed), all[size_t(r.chosen)], offered, &path);
        EXPECT_EQ(path, QString::fromLatin1(r.path)) << r.typed;
        EXPECT_EQ(&kind, &all[size_t(r.kind)]) << r.typed << " under " << all[size_t(r.chosen)].filter;
    }
}

TEST(SaveNames, TypedExtensionDecidesThePictureKindAndOthersGetOneAppended)
{
    const auto &all = pictureFileKinds(); // 0 JPEG, 1 BMP, 2 GIF
    const struct
    {
        int chosen;
        const char *typed;
        const char *path;
        int kind;
    } rows[] = {
        { 0, "/d/x.bmp", "/d/x.bmp", 1 },
        { 1, "/d/x.jpeg", "/d/x.jpeg", 0 },
        { 1, "/d/x.JPG", "/d/x.JPG", 0 },
        { 0, "/d/x.gif", "/d/x.gif", 2 },
        { 0, "/d/x.png", "/d/x.png.jpg", 0 }, // the name never lies about the content
        { 2, "/d/x.tif", "/d/x.tif.gif", 2 },
        { 1, "/d/x", "/d/x.bmp", 1 },
        { 1, "/d/x.", "/d/x.bmp", 1 },
    };
    for (const auto &r : rows) {
        QString path;
        const PictureFileKind &kind = pictureKindForName(QString::fromLatin1(r.typed), all[size_t(r.chosen)], &path);
        EXPECT_EQ(path, QString::fromLatin1(r.path)) << r.typed;
        EXPECT_EQ(&kind, &all[size_t(r.kind)]) << r.typed;
    }
}

TEST(SaveNames, ProposalsBelongToTheDocument)
{
    EXPECT_EQ(proposedCoordinateFile(QStringLiteral("/pics/chart.png"), QStringLiteral("/out"), QStringLiteral("txt")),
        QStringLiteral("/out/chart.txt"));
    EXPECT_EQ(proposedCoordinateFile(QStringLiteral("/pics/map.v2.jpg"), QString(), QStringLiteral("dxf")),
        QStringLiteral("map.v2.dxf"));
    EXPECT_EQ(proposedCoordinateFile(QStringLiteral("untitled"), QStringLiteral("/out"), QStringLiteral("txt")),
        QStringLiteral("/out/untitled.txt"));

    EXPECT_EQ(picturePrintFile(QStringLiteral("/p/list.pdf")), QStringLiteral("/p/list-picture.pdf"));
    EXPECT_EQ(picturePrintFile(QStringLiteral("/p/my.list.ps")), QStringLiteral("/p/my.list-picture.ps"));
    EXPECT_EQ(picturePrintFile(QStringLiteral("/p/list")), QStringLiteral("/p/list-picture"));
    EXPECT_EQ(picturePrintFile(QStringLiteral("list.pdf")), QStringLiteral("list-picture.pdf"));
}
