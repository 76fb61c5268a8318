#include "FileKinds.h"

#include "writers/ChartValueWriter.h"
#include "writers/CoordinateWriter.h"

namespace qln {

namespace {

template <CoordinateFormat F> QString savePixels(const PointListModel &points, const ChartAxes *, const QString &path)
{
    return saveCoordinateFile(points, path, F);
}

template <ChartValueFormat F>
QString saveValues(const PointListModel &points, const ChartAxes *axes, const QString &path)
{
    if (!axes)
        return QStringLiteral("No chart axes are applied.");
    return saveChartValueFile(*axes, points.count(), pointsOf(points), path, F);
}

} // namespace

const std::vector<CoordinateFileKind> &coordinateFileKinds()
{
    static const std::vector<CoordinateFileKind> kinds = {
        { "Text File (space delimted) (*.txt)", "txt", false, &savePixels<CoordinateFormat::SpaceDelimited> },
        { "Text File (comma delimited) (*.txt)", "txt", false, &savePixels<CoordinateFormat::CommaDelimited> },
        { "Text File (tab delimited) (*.txt)", "txt", false, &savePixels<CoordinateFormat::TabDelimited> },
        { "AutoCad DXF File (*.dxf)", "dxf", false, &savePixels<CoordinateFormat::Dxf> },
        { "Chart values, comma separated (*.csv)", "csv", true, &saveValues<ChartValueFormat::Csv> },
        { "Chart values, tab separated (*.txt)", "txt", true, &saveValues<ChartValueFormat::Tab> },
    };
    return kinds;
}

std::vector<const CoordinateFileKind *> offeredCoordinateKinds(bool axesApplied)
{
    std::vector<const CoordinateFileKind *> offered;
    for (const CoordinateFileKind &kind : coordinateFileKinds())
        if (axesApplied || !kind.needsAxes)
            offered.push_back(&kind);
    return offered;
}

const std::vector<PictureFileKind> &pictureFileKinds()
{
    static const std::vector<PictureFileKind> kinds = {
        { "JPEG", "JPG Image (*.jpg)", "jpg", { QStringLiteral("jpg"), QStringLiteral("jpeg") },
            { QStringLiteral("JPG Image Files (*.jpg)"), QStringLiteral("JPEG Image Files (*.jpeg)") },
            QByteArray("\xFF\xD8\xFF"), PictureFormat::Jpeg, &loadJpegFile },
        { "BMP", "BMP Image (*.bmp)", "bmp", { QStringLiteral("bmp") },
            { QStringLiteral("Bitmap Image Files (*.bmp)") }, QByteArray("BM"), PictureFormat::Bmp, &loadBmpFile },
        { "GIF", "GIF Image (*.gif)", "gif", { QStringLiteral("gif") }, { QStringLiteral("GIF Image Files (*.gif)") },
            QByteArray("GIF8"), PictureFormat::Gif, &loadGifFile },
    };
    return kinds;
}

const PictureFileKind *pictureKindOfSuffix(const QString &suffix)
{
    for (const PictureFileKind &kind : pictureFileKinds())
        if (kind.suffixes.contains(suffix, Qt::CaseInsensitive))
            return &kind;
    return nullptr;
}

const PictureFileKind *pictureKindOfContent(const QByteArray &head)
{
    for (const PictureFileKind &kind : pictureFileKinds())
        if (head.startsWith(kind.magic))
            return &kind;
    return nullptr;
}

QStringList pictureOpenFilters()
{
    QStringList patterns;
    QStringList perSuffix;
    for (const PictureFileKind &kind : pictureFileKinds()) {
        for (const QString &suffix : kind.suffixes)
            patterns += QStringLiteral("*.") + suffix;
        perSuffix += kind.openFilters;
    }
    // The platform's dialog separates patterns with blanks.
    return QStringList { QStringLiteral("All Image Files (%1)").arg(patterns.join(QLatin1Char(' '))) } + perSuffix
        + QStringList { QStringLiteral("All Files (*)") };
}

QStringList pictureSaveFilters()
{
    QStringList filters;
    for (const PictureFileKind &kind : pictureFileKinds())
        filters += QString::fromLatin1(kind.saveFilter);
    return filters;
}

} // namespace qln
