#include "recovery/Recovery.h"

#include "Common.h"
#include "codecs/PictureLoader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>

#include <cmath>
#include <cstring>

namespace qln {

namespace {

// The first layout knew neither series nor positions finer than a pixel; it is still read.
const QByteArray kMagicV1 = QByteArrayLiteral("QLNRECOVERY1\n");
const QByteArray kMagic = QByteArrayLiteral("QLNRECOVERY2\n");
const QByteArray kPixelsMagic = QByteArrayLiteral("QLNPIXELS1\n");

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
constexpr qint64 kMaxPixels = qint64(1) << 31; // far beyond any picture the program opens
constexpr quint32 kMaxPoints = 100000000u;

// A long double exactly, whatever its width: sign, exponent and a 64-bit mantissa.
void putExtended(QDataStream &out, long double v)
{
    int exponent = 0;
    const long double m = std::frexp(std::fabs(v), &exponent);
    const quint64 mantissa = quint64(std::ldexp(m, 64)); // m < 1, so it fits
    out << quint8(std::signbit(v) ? 1 : 0) << qint32(exponent) << mantissa;
}

long double getExtended(QDataStream &in)
{
    quint8 negative = 0;
    qint32 exponent = 0;
    quint64 mantissa = 0;
    in >> negative >> exponent >> mantissa;
    const long double v = std::ldexp(static_cast<long double>(mantissa), exponent - 64);
    return negative ? -v : v;
}

} // namespace

QByteArray compressPixels(const QImage &picture)
{
    const QImage img
        = picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    const qsizetype row = qsizetype(img.width()) * 3;
    QByteArray raw;
    raw.resize(row * img.height());
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(raw.data() + y * row, img.constScanLine(y), size_t(row));
    // The fastest level: a blank page shrinks a thousandfold all the same, and a photograph costs no
    // more than a moment.
    return qCompress(raw, 1);
}

QImage decompressPixels(const QByteArray &compressed, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels || compressed.size() < 4)
        return QImage();
    const qint64 row = qint64(width) * 3;
    // qCompress puts the length first; a file claiming another size is refused before anything is made.
    const quint32 claimed = (quint32(uchar(compressed[0])) << 24) | (quint32(uchar(compressed[1])) << 16)
        | (quint32(uchar(compressed[2])) << 8) | quint32(uchar(compressed[3]));
    if (qint64(claimed) != row * height)
        return QImage();
    const QByteArray raw = qUncompress(compressed);
    if (qint64(raw.size()) != row * height)
        return QImage();
    QImage img(width, height, QImage::Format_RGB888);
    if (img.isNull())
        return QImage();
    for (int y = 0; y < height; ++y)
        std::memcpy(img.scanLine(y), raw.constData() + y * row, size_t(row));
    return img;
}

QString RecoveryData::pictureName() const
{
    switch (source.kind) {
    case PictureSource::Kind::Blank:
        return QCoreApplication::translate("qln::Recovery", "the blank page");
    case PictureSource::Kind::Clipboard:
        return QCoreApplication::translate("qln::Recovery", "the pasted picture");
    case PictureSource::Kind::File:
    case PictureSource::Kind::PdfPage:
        break;
    }
    return QFileInfo(source.path).fileName();
}

QImage recoveryBasePicture(const Document &doc)
{
    // The picture before its markers: every point's saved pixels put back, last point first.
    QImage base = doc.picture().copy();
    for (int i = doc.pointCount() - 1; i >= 0; --i)
        restorePointPixels(base, doc.point(i));
    return base;
}

RecoveryPixels makeRecoveryPixels(const QImage &base)
{
    RecoveryPixels pixels;
    pixels.compressed = compressPixels(base);
    pixels.digest = digestOf(pixels.compressed);
    return pixels;
}

RecoveryData captureRecovery(const Document &doc, RecoveryPixels &sourcePixels)
{
    RecoveryData d;
    d.source = doc.source();
    d.width = doc.width();
    d.height = doc.height();
    if (d.source.kind == PictureSource::Kind::File) {
        const QFileInfo info(d.source.path);
        d.fileSize = info.size();
        d.fileModifiedMs = info.lastModified().toMSecsSinceEpoch();
    } else {
        if (sourcePixels.compressed.isEmpty())
            sourcePixels = makeRecoveryPixels(recoveryBasePicture(doc));
        d.compressedPixels = sourcePixels.compressed;
        d.pixelsDigest = sourcePixels.digest;
    }
    d.pictureFileName = doc.pictureFileName();
    d.coordinateFileName = doc.coordinateFileName();
    d.points.reserve(size_t(doc.pointCount()));
    for (int i = 0; i < doc.pointCount(); ++i) {
        const TPointData &p = doc.point(i);
        d.points.push_back({ p.X, p.Y, p.xText, p.yText, p.style, resolveColorValue(p.color), p.offsetX, p.offsetY,
            p.precision, p.series });
    }
    d.series = doc.series();
    d.currentSeries = doc.currentSeries().id;
    d.scale = doc.scale();
    d.scaleSet = doc.scaleSet();
    if (const ChartAxes *axes = doc.chartAxes())
        d.axes = axes->reference();
    return d;
}

QByteArray encodeRecovery(const RecoveryData &d)
{
    QByteArray bytes = kMagic;
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint8(d.source.kind) << d.source.path << qint32(d.source.page) << qint32(d.source.dpi);
    out << qint64(d.fileSize) << qint64(d.fileModifiedMs);
    out << qint32(d.width) << qint32(d.height) << d.pixelsDigest;
    out << d.pictureFileName << d.coordinateFileName;
    putExtended(out, d.scale.factor);
    out << d.scale.unit << quint8(d.scaleSet);
    out << quint8(d.axes ? 1 : 0);
    if (d.axes) {
        for (const QPointF &p : d.axes->pixels)
            out << p.x() << p.y();
        for (double v : d.axes->values)
            out << v;
        out << quint8(d.axes->logX) << quint8(d.axes->logY);
    }
    out << quint32(d.series.size());
    for (const Series &s : d.series)
        out << quint32(s.id) << s.name << qint32(s.style) << qint32(s.color);
    out << quint32(d.currentSeries);
    out << quint32(d.points.size());
    for (const RecoveredPoint &p : d.points)
        out << qint32(p.x) << qint32(p.y) << qint32(p.xText) << qint32(p.yText) << qint32(p.style) << qint32(p.color)
            << quint32(p.series) << p.offsetX << p.offsetY << p.precision;
    out << QByteArrayLiteral("END");
    return bytes;
}

QByteArray encodeRecoveryPixels(const RecoveryData &d)
{
    return kPixelsMagic + d.compressedPixels;
}

std::optional<RecoveryData> decodeRecovery(const QByteArray &bytes, const QByteArray &pixelsFile, QString *why)
{
    auto refuse = [why](const char *reason) -> std::optional<RecoveryData> {
        if (why)
            *why = QString::fromLatin1(reason);
        return std::nullopt;
    };
    const bool first = bytes.startsWith(kMagicV1);
    if (!first && !bytes.startsWith(kMagic))
        return refuse("not a recovery file");
    QDataStream in(bytes.mid(kMagic.size()));
    in.setVersion(QDataStream::Qt_6_0);
    RecoveryData d;
    quint8 kind = 0, scaleSet = 0, hasAxes = 0;
    qint32 page = 0, dpi = 0, width = 0, height = 0;
    qint64 size = 0, modified = 0;
    in >> kind >> d.source.path >> page >> dpi >> size >> modified >> width >> height >> d.pixelsDigest;
    in >> d.pictureFileName >> d.coordinateFileName;
    d.scale.factor = getExtended(in);
    in >> d.scale.unit >> scaleSet >> hasAxes;
    if (hasAxes) {
        ChartAxesReference ref;
        for (QPointF &p : ref.pixels) {
            double x = 0, y = 0;
            in >> x >> y;
            p = QPointF(x, y);
        }
        for (double &v : ref.values)
            in >> v;
        quint8 logX = 0, logY = 0;
        in >> logX >> logY;
        ref.logX = logX != 0;
        ref.logY = logY != 0;
        d.axes = ref;
    }
    constexpr quint32 kMaxSeries = 100000u;
    if (!first) {
        quint32 seriesCount = 0;
        in >> seriesCount;
        if (in.status() != QDataStream::Ok || seriesCount > kMaxSeries || qint64(seriesCount) * 16 > bytes.size())
            return refuse("more series than the file holds");
        d.series.resize(seriesCount);
        for (Series &s : d.series) {
            quint32 id = 0;
            qint32 style = 0, color = 0;
            in >> id >> s.name >> style >> color;
            s.id = id;
            s.style = style;
            s.color = ColorValue(color);
        }
        quint32 current = 0;
        in >> current;
        d.currentSeries = current;
    }
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return refuse("the file is cut short");
    if (kind > quint8(PictureSource::Kind::PdfPage))
        return refuse("unknown picture source");
    if (count > kMaxPoints || qint64(count) * (first ? 24 : 52) > bytes.size())
        return refuse("more points than the file holds");
    d.source.kind = PictureSource::Kind(kind);
    d.source.page = page;
    d.source.dpi = dpi;
    d.fileSize = size;
    d.fileModifiedMs = modified;
    d.width = width;
    d.height = height;
    d.scaleSet = scaleSet != 0;
    d.points.resize(count);
    for (RecoveredPoint &p : d.points) {
        qint32 v[6] = {};
        for (qint32 &x : v)
            in >> x;
        p = RecoveredPoint { v[0], v[1], v[2], v[3], v[4], ColorValue(v[5]) };
        if (!first) {
            quint32 series = 0;
            in >> series >> p.offsetX >> p.offsetY >> p.precision;
            p.series = series;
        }
    }
    QByteArray end;
    in >> end;
    if (in.status() != QDataStream::Ok || end != QByteArrayLiteral("END") || !in.atEnd())
        return refuse("the file is cut short");
    if (d.width <= 0 || d.height <= 0)
        return refuse("no picture size");
    if (!std::isfinite(double(d.scale.factor)) || d.scale.factor <= 0)
        return refuse("a scale that is no number");
    if (d.source.kind != PictureSource::Kind::File && pixelsFile.startsWith(kPixelsMagic)) {
        const QByteArray pixels = pixelsFile.mid(kPixelsMagic.size());
        if (!d.pixelsDigest.isEmpty() && digestOf(pixels) == d.pixelsDigest)
            d.compressedPixels = pixels;
    }
    return d;
}

QImage recoveredPicture(const RecoveryData &d, QString *whyNot)
{
    auto fail = [whyNot](const QString &why) {
        if (whyNot)
            *whyNot = why;
        return QImage();
    };
    if (d.source.kind != PictureSource::Kind::File) {
        QImage img = decompressPixels(d.compressedPixels, d.width, d.height);
        if (d.compressedPixels.isEmpty())
            return fail(
                QCoreApplication::translate("qln::Recovery", "The picture kept with the points is missing or damaged"));
        return img.isNull()
            ? fail(QCoreApplication::translate("qln::Recovery", "The picture kept with the points is damaged"))
            : img;
    }
    const QString name = QDir::toNativeSeparators(d.source.path);
    const QFileInfo info(d.source.path);
    if (!info.isFile())
        return fail(QCoreApplication::translate("qln::Recovery", "%1 is gone").arg(name));
    if (info.size() != d.fileSize || info.lastModified().toMSecsSinceEpoch() != d.fileModifiedMs)
        return fail(QCoreApplication::translate("qln::Recovery", "%1 has changed since").arg(name));
    LoadResult loaded = loadPictureFile(d.source.path);
    if (!loaded.ok())
        return fail(QCoreApplication::translate("qln::Recovery", "%1 could not be read again").arg(name));
    if (loaded.image.width() != d.width || loaded.image.height() != d.height)
        return fail(QCoreApplication::translate("qln::Recovery", "%1 has changed since").arg(name));
    return std::move(loaded.image);
}

void restoreDocument(Document &doc, QImage picture, const RecoveryData &d)
{
    doc.start(std::move(picture), d.source);
    doc.setPictureFileName(d.pictureFileName);
    doc.setCoordinateFileName(d.coordinateFileName);
    if (!d.series.empty())
        doc.setSeriesList(d.series, d.currentSeries);
    for (const RecoveredPoint &p : d.points) {
        if (!doc.contains(QPoint(p.x, p.y)))
            continue; // a point can only have been recorded on the picture
        TPointData t;
        t.X = p.x;
        t.Y = p.y;
        t.xText = p.xText;
        t.yText = p.yText;
        t.style = p.style;
        t.color = p.color;
        t.offsetX = p.offsetX;
        t.offsetY = p.offsetY;
        t.precision = p.precision;
        t.series = p.series;
        doc.replayPoint(std::move(t));
    }
    doc.setScale(d.scale);
    doc.setScaleSet(d.scaleSet);
    if (d.axes) {
        if (const std::optional<ChartAxes> axes = ChartAxes::make(*d.axes))
            doc.setChartAxes(*axes);
    }
}

} // namespace qln
