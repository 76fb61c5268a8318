// What a typed name gives in the save dialogs, and the names they propose.
#include "writers/SaveNames.h"

#include <gtest/gtest.h>

using namespace qln;

TEST(SaveNames, TypedExtensionDecidesTheCoordinateFormat)
{
    using F = CoordinateFormat;
    const struct
    {
        F chosen;
        const char *typed;
        const char *path;
        F format;
    } rows[] = {
        { F::SpaceDelimited, "/d/a.dxf", "/d/a.dxf", F::Dxf },
        { F::TabDelimited, "/d/a.DXF", "/d/a.DXF", F::Dxf },
        { F::TabDelimited, "/d/a.csv", "/d/a.csv", F::CommaDelimited },
        { F::Dxf, "/d/a.csv", "/d/a.csv", F::CommaDelimited },
        { F::TabDelimited, "/d/a.txt", "/d/a.txt", F::TabDelimited }, // .txt keeps the chosen delimiter
        { F::CommaDelimited, "/d/a.txt", "/d/a.txt", F::CommaDelimited },
        { F::Dxf, "/d/a.txt", "/d/a.txt", F::SpaceDelimited }, // a .txt name never holds a drawing
        { F::Dxf, "/d/a", "/d/a.dxf", F::Dxf },
        { F::CommaDelimited, "/d/a", "/d/a.txt", F::CommaDelimited },
        { F::SpaceDelimited, "/d/a.", "/d/a.txt", F::SpaceDelimited },
        { F::TabDelimited, "/d/a.dat", "/d/a.dat", F::TabDelimited },
    };
    for (const auto &r : rows) {
        const CoordinateTarget t = coordinateTarget(QString::fromLatin1(r.typed), r.chosen);
        EXPECT_EQ(t.path, QString::fromLatin1(r.path)) << r.typed;
        EXPECT_EQ(t.format, r.format) << r.typed << " under " << int(r.chosen);
    }
}

TEST(SaveNames, TypedExtensionDecidesThePictureFormatAndOthersGetOneAppended)
{
    using F = PictureFormat;
    const struct
    {
        F chosen;
        const char *typed;
        const char *path;
        F format;
    } rows[] = {
        { F::Jpeg, "/d/x.bmp", "/d/x.bmp", F::Bmp },
        { F::Bmp, "/d/x.jpeg", "/d/x.jpeg", F::Jpeg },
        { F::Bmp, "/d/x.JPG", "/d/x.JPG", F::Jpeg },
        { F::Jpeg, "/d/x.gif", "/d/x.gif", F::Gif },
        { F::Jpeg, "/d/x.png", "/d/x.png.jpg", F::Jpeg }, // the name never lies about the content
        { F::Gif, "/d/x.tif", "/d/x.tif.gif", F::Gif },
        { F::Bmp, "/d/x", "/d/x.bmp", F::Bmp },
        { F::Bmp, "/d/x.", "/d/x.bmp", F::Bmp },
    };
    for (const auto &r : rows) {
        const PictureTarget t = pictureTarget(QString::fromLatin1(r.typed), r.chosen);
        EXPECT_EQ(t.path, QString::fromLatin1(r.path)) << r.typed;
        EXPECT_EQ(t.format, r.format) << r.typed;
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
