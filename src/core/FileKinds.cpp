#include "FileKinds.h"

#include "writers/ChartValueWriter.h"
#include "writers/CoordinateWriter.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qln {

namespace {

template <CoordinateFormat F>
QString savePixels(const PointListModel &points, const Calibration *, const QString &path, bool)
{
    return saveCoordinateFile(points, path, F);
}

template <ChartValueFormat F>
QString saveValues(const PointListModel &points, const Calibration *axes, const QString &path, bool uncertainty)
{
    if (!axes)
        return QCoreApplication::translate("qln::FileKinds", "No chart axes are applied.");
    return saveChartValueFile(*axes, points, path, F, QLocale(), uncertainty);
}

} // namespace

const std::vector<CoordinateFileKind> &coordinateFileKinds()
{
    static const std::vector<CoordinateFileKind> kinds = {
        { QT_TRANSLATE_NOOP("qln::FileKinds", "Text File (space delimted) (*.txt)"), "txt", false,
            &savePixels<CoordinateFormat::SpaceDelimited>, "txt" },
        { QT_TRANSLATE_NOOP("qln::FileKinds", "Text File (comma delimited) (*.txt)"), "txt", false,
            &savePixels<CoordinateFormat::CommaDelimited>, "csv" },
        { QT_TRANSLATE_NOOP("qln::FileKinds", "Text File (tab delimited) (*.txt)"), "txt", false,
            &savePixels<CoordinateFormat::TabDelimited>, nullptr },
        { QT_TRANSLATE_NOOP("qln::FileKinds", "AutoCad DXF File (*.dxf)"), "dxf", false,
            &savePixels<CoordinateFormat::Dxf>, "dxf" },
        { QT_TRANSLATE_NOOP("qln::FileKinds", "Chart values, comma separated (*.csv)"), "csv", true,
            &saveValues<ChartValueFormat::Csv>, "csv", true },
        { QT_TRANSLATE_NOOP("qln::FileKinds", "Chart values, tab separated (*.txt)"), "txt", true,
            &saveValues<ChartValueFormat::Tab>, "txt" },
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

const CoordinateFileKind &coordinateKindForName(const QString &typed, const CoordinateFileKind &chosen,
    const std::vector<const CoordinateFileKind *> &offered, QString *path)
{
    QString name = typed;
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    const QString suffix = QFileInfo(name).suffix().toLower();
    *path = name;
    if (suffix.isEmpty()) {
        *path = name + QLatin1Char('.') + QString::fromLatin1(chosen.suffix);
        return chosen;
    }
    if (suffix == QLatin1String(chosen.suffix))
        return chosen;
    for (const CoordinateFileKind *kind : offered)
        if (kind->claimsFirst && kind->claims && suffix == QLatin1String(kind->claims))
            return *kind;
    const CoordinateFileKind *other = nullptr;
    for (const CoordinateFileKind *kind : offered) {
        if (!kind->claims || suffix != QLatin1String(kind->claims))
            continue;
        if (kind->needsAxes == chosen.needsAxes)
            return *kind;
        if (!other)
            other = kind;
    }
    return other ? *other : chosen;
}

const PictureFileKind &pictureKindForName(const QString &typed, const PictureFileKind &chosen, QString *path)
{
    QString name = typed;
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    *path = name;
    if (const PictureFileKind *kind = pictureKindOfSuffix(QFileInfo(name).suffix()))
        return *kind;
    *path = name + QLatin1Char('.') + QString::fromLatin1(chosen.saveSuffix);
    return chosen;
}

const std::vector<PictureFileKind> &pictureFileKinds()
{
    static const std::vector<PictureFileKind> kinds = {
        { "JPEG", QT_TRANSLATE_NOOP("qln::FileKinds", "JPG Image (*.jpg)"), "jpg",
            { QStringLiteral("jpg"), QStringLiteral("jpeg") },
            { QStringLiteral(QT_TRANSLATE_NOOP("qln::FileKinds", "JPG Image Files (*.jpg)")),
                QStringLiteral(QT_TRANSLATE_NOOP("qln::FileKinds", "JPEG Image Files (*.jpeg)")) },
            QByteArray("\xFF\xD8\xFF"), PictureFormat::Jpeg, &loadJpegFile },
        { "BMP", QT_TRANSLATE_NOOP("qln::FileKinds", "BMP Image (*.bmp)"), "bmp", { QStringLiteral("bmp") },
            { QStringLiteral(QT_TRANSLATE_NOOP("qln::FileKinds", "Bitmap Image Files (*.bmp)")) }, QByteArray("BM"),
            PictureFormat::Bmp, &loadBmpFile },
        { "GIF", QT_TRANSLATE_NOOP("qln::FileKinds", "GIF Image (*.gif)"), "gif", { QStringLiteral("gif") },
            { QStringLiteral(QT_TRANSLATE_NOOP("qln::FileKinds", "GIF Image Files (*.gif)")) }, QByteArray("GIF8"),
            PictureFormat::Gif, &loadGifFile },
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
        for (const QString &filter : kind.openFilters)
            perSuffix += QCoreApplication::translate("qln::FileKinds", filter.toUtf8().constData());
    }
    // The platform's dialog separates patterns with blanks.
    return QStringList {
        QCoreApplication::translate("qln::FileKinds", "All Image Files (%1)").arg(patterns.join(QLatin1Char(' ')))
    }
    + perSuffix + QStringList { QCoreApplication::translate("qln::FileKinds", "All Files (*)") };
}

QString allOpenableFilter()
{
    QStringList patterns;
    for (const PictureFileKind &kind : pictureFileKinds())
        for (const QString &suffix : kind.suffixes)
            patterns += QStringLiteral("*.") + suffix;
    // Opened by their content with Qt's readers behind our own size checks, and the pages of PDF files.
    for (const char *suffix : { "png", "tif", "tiff", "webp", "ico", "pdf", "qlnproj" })
        patterns += QStringLiteral("*.") + QLatin1String(suffix);
    return QCoreApplication::translate("qln::FileKinds", "All pictures and projects (%1)")
        .arg(patterns.join(QLatin1Char(' ')));
}

QString projectFilter()
{
    return QCoreApplication::translate("qln::FileKinds", "Quillon projects (*.qlnproj)");
}

bool isProjectFileName(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("qlnproj"), Qt::CaseInsensitive) == 0;
}

QStringList pictureSaveFilters()
{
    QStringList filters;
    for (const PictureFileKind &kind : pictureFileKinds())
        filters += QCoreApplication::translate("qln::FileKinds", kind.saveFilter);
    return filters;
}

} // namespace qln
