#include "recovery/Recovery.h"

#include "Common.h"
#include "RegularFile.h"
#include "calibration/CalibrationJson.h"
#include "codecs/PictureLoader.h"

#include <QCoreApplication>
#include <QLocale>
#include <QScopeGuard>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>

#include <zlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace qln {

namespace {

// The first layout knew neither series nor positions finer than a pixel, the second no calibration but
// four-point axes, the third neither notes nor the project, the fourth no point's measured placement
// uncertainty; all are still read.
const QByteArray kMagicV1 = QByteArrayLiteral("QLNRECOVERY1\n");
const QByteArray kMagicV2 = QByteArrayLiteral("QLNRECOVERY2\n");
const QByteArray kMagicV3 = QByteArrayLiteral("QLNRECOVERY3\n");
const QByteArray kMagicV4 = QByteArrayLiteral("QLNRECOVERY4\n");
const QByteArray kMagic = QByteArrayLiteral("QLNRECOVERY5\n");
const QByteArray kPixelsMagic = QByteArrayLiteral("QLNPIXELS1\n");

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
constexpr qint64 kMaxPixels = qint64(kMaxPictureSide) * kMaxPictureSide;
constexpr qint64 kPointBytesV1 = 6 * 4;
// And the series, the offsets and the precision.
constexpr qint64 kPointBytesV2 = kPointBytesV1 + 4 + 3 * 8;
// And the placement uncertainty, as doubles.
constexpr qint64 kPointBytes = kPointBytesV2 + 2 * 8;
constexpr quint32 kMaxRecoverySeries = 1000u;
constexpr qint64 kSeriesBytes = 4 + 4 + 4 + 4;
constexpr qint64 kDigestBytes = 32;
// A calibration's JSON: ten references per axis take some two kilobytes.
constexpr qint64 kMaxCalibrationBytes = 64 * 1024;
// Characters of one note, as a project holds them.
constexpr int kMaxRecoveryNoteText = 1 << 20;

// A long double exactly, whatever its width: sign, exponent and a 64-bit mantissa.
void putExtended(QDataStream &out, long double v)
{
    int exponent = 0;
    const long double m = std::frexp(std::fabs(v), &exponent);
    // m < 1, so it fits. Infinity and NaN have none: they go out as a zero mantissa, which the reader
    // refuses as it refuses zero (converting them would be undefined).
    const quint64 mantissa = std::isfinite(m) ? quint64(std::ldexp(m, 64)) : 0;
    out << quint8(std::signbit(v) ? 1 : 0) << qint32(exponent) << mantissa;
}

// nullopt for anything putExtended cannot have written: the exponent is checked before any arithmetic.
std::optional<long double> getExtended(QDataStream &in)
{
    quint8 negative = 0;
    qint32 exponent = 0;
    quint64 mantissa = 0;
    in >> negative >> exponent >> mantissa;
    // putExtended writes normal numbers only: the mantissa's top bit set, the exponent in range.
    if (negative > 1 || exponent < LDBL_MIN_EXP || exponent > LDBL_MAX_EXP || (mantissa >> 63) == 0)
        return std::nullopt;
    const long double v = std::ldexp(static_cast<long double>(mantissa), exponent - 64);
    return negative ? -v : v;
}

bool isFlag(quint8 v)
{
    return v <= 1;
}

} // namespace

qint64 maxRecoveryFileBytes()
{
    // The magic, six texts and four notes with their lengths, the digest, the fixed fields and END, the
    // calibration, the series and the points.
    return kMagic.size() + 6 * (4 + qint64(kMaxRecoveryText) * 2) + 4 * (4 + qint64(kMaxRecoveryNoteText) * 2) + 4
        + kDigestBytes + 256 + 4 + kMaxCalibrationBytes
        + qint64(kMaxRecoverySeries) * (kSeriesBytes + qint64(kMaxRecoveryText) * 2)
        + qint64(kMaxRecoveryPoints) * kPointBytes;
}

qint64 maxRecoveryPixelsFileBytes()
{
    return kPixelsMagic.size() + 4 + qint64(compressBound(uLong(kMaxPixels * 3)));
}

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

namespace {

bool freshSeries(const std::vector<Series> &series)
{
    // A start has one series under the first proposed name; its marker is the one in use, no change.
    return series.size() <= 1 && (series.empty() || series[0].name == proposedSeriesName({}));
}

bool freshScale(const ScaleCalibration &scale, bool scaleSet)
{
    const ScaleCalibration none;
    return !scaleSet && scale.factor == none.factor && scale.unit == none.unit;
}

} // namespace

bool RecoveryData::holdsWork() const
{
    return !points.empty() || !freshSeries(series) || !freshScale(scale, scaleSet) || axes || calibration
        || !notes.isEmpty() || !projectFileName.isEmpty();
}

bool recoveryWorthKeeping(const Document &doc)
{
    return doc.isModified()
        && (doc.pointCount() > 0 || !freshSeries(doc.series()) || !freshScale(doc.scale(), doc.scaleSet())
            || doc.calibration() || !doc.notes().isEmpty() || !doc.projectFileName().isEmpty());
}

int RecoveryData::pointsInside() const
{
    return int(std::count_if(points.begin(), points.end(),
        [this](const RecoveredPoint &p) { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }));
}

RecoveryBase recoveryBaseOf(const Document &doc)
{
    RecoveryBase base;
    base.picture = doc.picture();
    base.points.reserve(size_t(doc.pointCount()));
    for (int i = 0; i < doc.pointCount(); ++i)
        base.points.push_back(doc.point(i));
    return base;
}

QImage recoveryBasePicture(RecoveryBase base)
{
    // The picture before its markers: every point's saved pixels put back, last point first.
    QImage picture = base.picture.copy();
    base.picture = QImage();
    for (auto p = base.points.rbegin(); p != base.points.rend(); ++p)
        restorePointPixels(picture, *p);
    return picture;
}

QImage recoveryBasePicture(const Document &doc)
{
    return recoveryBasePicture(recoveryBaseOf(doc));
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
            p.precision, p.series, p.sigmaX, p.sigmaY });
    }
    d.series = doc.series();
    d.currentSeries = doc.currentSeries().id;
    d.scale = doc.scale();
    d.scaleSet = doc.scaleSet();
    if (const ChartAxes *axes = doc.chartAxes())
        d.axes = axes->reference();
    if (const Calibration *c = doc.calibration(); c && !c->isFourPointAxes())
        d.calibration = *c;
    // Beyond what a project reads back a note is cut, so that the file stays readable.
    d.notes = doc.notes();
    for (QString *note : { &d.notes.source, &d.notes.citation, &d.notes.figure, &d.notes.page })
        note->truncate(kMaxRecoveryNoteText);
    d.projectFileName = doc.projectFileName().left(kMaxRecoveryText);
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
    out << (d.calibration ? QJsonDocument(calibrationJson(*d.calibration)).toJson(QJsonDocument::Compact)
                          : QByteArray());
    out << d.projectFileName << d.notes.source << d.notes.citation << d.notes.figure << d.notes.page;
    out << quint32(d.series.size());
    for (const Series &s : d.series)
        out << quint32(s.id) << s.name << qint32(s.style) << qint32(s.color);
    out << quint32(d.currentSeries);
    out << quint32(d.points.size());
    for (const RecoveredPoint &p : d.points)
        out << qint32(p.x) << qint32(p.y) << qint32(p.xText) << qint32(p.yText) << qint32(p.style) << qint32(p.color)
            << quint32(p.series) << p.offsetX << p.offsetY << p.precision << double(p.sigmaX) << double(p.sigmaY);
    out << QByteArrayLiteral("END");
    return bytes;
}

QByteArray encodeRecoveryPixels(const RecoveryData &d)
{
    return kPixelsMagic + d.compressedPixels;
}

std::optional<RecoveryData> decodeRecovery(const QByteArray &bytes, QString *why)
{
    auto refuse = [why](const char *reason) -> std::optional<RecoveryData> {
        if (why)
            *why = QString::fromLatin1(reason);
        return std::nullopt;
    };
    const int layout = bytes.startsWith(kMagicV1) ? 1
        : bytes.startsWith(kMagicV2)              ? 2
        : bytes.startsWith(kMagicV3)              ? 3
        : bytes.startsWith(kMagicV4)              ? 4
        : bytes.startsWith(kMagic)                ? 5
                                                  : 0;
    if (layout == 0)
        return refuse("not a recovery file");
    const bool first = layout == 1;
    if (bytes.size() > maxRecoveryFileBytes())
        return refuse("larger than any recovery file");
    QDataStream in(bytes.mid(kMagic.size()));
    in.setVersion(QDataStream::Qt_6_0);
    const auto cut = [&in] { return in.status() != QDataStream::Ok; };
    const auto longText = [](const QString &t) { return t.size() > kMaxRecoveryText; };

    RecoveryData d;
    quint8 kind = 0;
    qint32 page = 0, dpi = 0, width = 0, height = 0;
    qint64 size = 0, modified = 0;
    in >> kind >> d.source.path >> page >> dpi >> size >> modified >> width >> height >> d.pixelsDigest;
    in >> d.pictureFileName >> d.coordinateFileName;
    if (cut())
        return refuse("the file is cut short");
    if (kind > quint8(PictureSource::Kind::PdfPage))
        return refuse("unknown picture source");
    if (longText(d.source.path) || longText(d.pictureFileName) || longText(d.coordinateFileName))
        return refuse("a file name longer than any path");
    if (page < 0 || dpi < 0 || size < 0)
        return refuse("a picture source out of range");
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return refuse("no picture size");
    if (!d.pixelsDigest.isEmpty() && d.pixelsDigest.size() != kDigestBytes)
        return refuse("a damaged digest");
    const std::optional<long double> factor = getExtended(in);
    quint8 scaleSet = 0, hasAxes = 0;
    in >> d.scale.unit >> scaleSet >> hasAxes;
    if (cut())
        return refuse("the file is cut short");
    if (!factor || !std::isfinite(double(*factor)) || *factor <= 0)
        return refuse("a scale that is no number");
    if (longText(d.scale.unit) || !isFlag(scaleSet) || !isFlag(hasAxes))
        return refuse("a scale out of range");
    d.scale.factor = *factor;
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
        if (cut())
            return refuse("the file is cut short");
        for (const QPointF &p : ref.pixels)
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return refuse("chart axes out of range");
        for (double v : ref.values)
            if (!std::isfinite(v))
                return refuse("chart axes out of range");
        if (!isFlag(logX) || !isFlag(logY))
            return refuse("chart axes out of range");
        ref.logX = logX != 0;
        ref.logY = logY != 0;
        d.axes = ref;
    }
    if (layout >= 3) {
        // Its length is read first and checked before anything is allocated.
        qint32 length = 0;
        in >> length;
        if (cut())
            return refuse("the file is cut short");
        if (length > kMaxCalibrationBytes || length < -1)
            return refuse("a calibration out of range");
        if (length > 0) {
            QByteArray json(length, Qt::Uninitialized);
            if (in.readRawData(json.data(), length) != length)
                return refuse("the file is cut short");
            QJsonParseError error {};
            const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
            if (error.error != QJsonParseError::NoError || !doc.isObject())
                return refuse("a calibration out of range");
            d.calibration = calibrationFromJson(doc.object());
            if (!d.calibration)
                return refuse("a calibration out of range");
        }
    }
    if (layout >= 4) {
        in >> d.projectFileName >> d.notes.source >> d.notes.citation >> d.notes.figure >> d.notes.page;
        if (cut())
            return refuse("the file is cut short");
        if (longText(d.projectFileName))
            return refuse("a file name longer than any path");
        for (const QString *note : { &d.notes.source, &d.notes.citation, &d.notes.figure, &d.notes.page })
            if (note->size() > kMaxRecoveryNoteText)
                return refuse("a note longer than any project keeps");
    }
    if (!first) {
        quint32 seriesCount = 0;
        in >> seriesCount;
        if (cut())
            return refuse("the file is cut short");
        if (seriesCount > kMaxRecoverySeries)
            return refuse("more series than any recovery file holds");
        std::vector<Series> series;
        series.reserve(std::min<size_t>(seriesCount, size_t(bytes.size() / kSeriesBytes)));
        for (quint32 i = 0; i < seriesCount; ++i) {
            Series s;
            quint32 id = 0;
            qint32 style = 0, color = 0;
            in >> id >> s.name >> style >> color;
            if (cut())
                return refuse("the file is cut short");
            // Names and ids as the document accepts them, so that the points find their series.
            if (longText(s.name) || acceptableSeriesName(series, s.name).isEmpty() || style < 0
                || style >= kMarkerStyleCount
                || std::any_of(series.begin(), series.end(), [id](const Series &o) { return o.id == id; }))
                return refuse("a series out of range");
            s.id = id;
            s.style = style;
            s.color = ColorValue(color);
            series.push_back(std::move(s));
        }
        quint32 current = 0;
        in >> current;
        d.series = std::move(series);
        d.currentSeries = current;
    }
    quint32 count = 0;
    in >> count;
    if (cut())
        return refuse("the file is cut short");
    if (count > kMaxRecoveryPoints)
        return refuse("more points than any recovery file holds");
    d.source.kind = PictureSource::Kind(kind);
    d.source.page = page;
    d.source.dpi = dpi;
    d.fileSize = size;
    d.fileModifiedMs = modified;
    d.width = width;
    d.height = height;
    d.scaleSet = scaleSet != 0;
    d.recordedPoints = count;

    // From here on damage loses only what follows it: the whole points before it are kept.
    const qint64 pointBytes = first ? kPointBytesV1 : layout < 5 ? kPointBytesV2 : kPointBytes;
    const qint64 room = (bytes.size() - kMagic.size() - in.device()->pos()) / pointBytes;
    d.points.reserve(size_t(std::min<qint64>(count, room)));
    const auto knownSeries = [&d](SeriesId id) {
        return d.series.empty()
            ? id == 0
            : std::any_of(d.series.begin(), d.series.end(), [id](const Series &s) { return s.id == id; });
    };
    // A click's offset from the pixel it marks stays within that pixel.
    const auto offsetOk = [](double o) { return std::isfinite(o) && std::fabs(o) <= 0.5; };
    // -1 for none, else a measured uncertainty within any picture.
    const auto sigmaOk = [](double s) { return s == -1.0 || (s >= 0 && s <= 1e6); };
    for (quint32 i = 0; i < count; ++i) {
        qint32 v[6] = {};
        for (qint32 &x : v)
            in >> x;
        RecoveredPoint p { v[0], v[1], v[2], v[3], v[4], ColorValue(v[5]) };
        if (!first) {
            quint32 series = 0;
            in >> series >> p.offsetX >> p.offsetY >> p.precision;
            p.series = series;
        }
        double sigmaX = -1, sigmaY = -1;
        if (layout >= 5)
            in >> sigmaX >> sigmaY;
        if (sigmaOk(sigmaX) && sigmaOk(sigmaY)) {
            p.sigmaX = float(sigmaX);
            p.sigmaY = float(sigmaY);
        }
        if (cut() || p.style < 0 || p.style >= kMarkerStyleCount || quint32(p.color) > 0xFFFFFFu
            || !knownSeries(p.series) || !offsetOk(p.offsetX) || !offsetOk(p.offsetY) || !std::isfinite(p.precision)
            || p.precision <= 0 || p.precision > 1 || !sigmaOk(sigmaX) || !sigmaOk(sigmaY)) {
            d.damaged = true;
            return d;
        }
        d.points.push_back(p);
    }
    QByteArray end;
    in >> end;
    d.damaged = in.status() != QDataStream::Ok || end != QByteArrayLiteral("END") || !in.atEnd();
    return d;
}

namespace {

// The texts are marked with QT_TRANSLATE_NOOP where they are written, and translated here.
QString recoveryText(const char *text)
{
    return QCoreApplication::translate("qln::Recovery", text);
}

RecoveredPicture noPicture(const QString &why, bool tooLarge = false)
{
    RecoveredPicture r;
    r.whyNot = why;
    r.tooLarge = tooLarge;
    return r;
}

QString megabytes(qint64 bytes)
{
    constexpr qint64 kMB = qint64(1) << 20;
    return QLocale().toString((bytes + kMB - 1) / kMB);
}

// The memory check the picture loader makes, before anything is allocated.
std::optional<RecoveredPicture> outOfBudget(const QString &name, const RecoveryData &d, const PictureLimits &limits)
{
    if (checkPictureSize(d.width, d.height, 3, 0, limits).isEmpty())
        return std::nullopt;
    const QLocale loc;
    return noPicture(
        QCoreApplication::translate("qln::Recovery",
            "%1 is %2 x %3 pixels and needs about %4 MB of memory, more than the %5 MB this computer can spare now")
            .arg(name, loc.toString(d.width), loc.toString(d.height), megabytes(qint64(d.width) * d.height * 3),
                megabytes(limits.maxBytes)),
        true);
}

QString keptPictureName()
{
    return recoveryText(QT_TRANSLATE_NOOP("qln::Recovery", "The picture kept with the points"));
}

RecoveredPicture keptPictureDamaged()
{
    return noPicture(
        recoveryText(QT_TRANSLATE_NOOP("qln::Recovery", "The picture kept with the points is missing or damaged")));
}

} // namespace

RecoveredPicture readRecoveryPixels(QIODevice &file, const RecoveryData &d, const PictureLimits &limits)
{
    if (std::optional<RecoveredPicture> refused = outOfBudget(keptPictureName(), d, limits))
        return *refused;
    if (d.pixelsDigest.size() != kDigestBytes || file.read(kPixelsMagic.size()) != kPixelsMagic)
        return keptPictureDamaged();
    // qCompress's own header: the length of what follows, big-endian.
    const qint64 row = qint64(d.width) * 3;
    const QByteArray head = file.read(4);
    if (head.size() != 4)
        return keptPictureDamaged();
    const quint32 claimed = (quint32(uchar(head[0])) << 24) | (quint32(uchar(head[1])) << 16)
        | (quint32(uchar(head[2])) << 8) | quint32(uchar(head[3]));
    if (qint64(claimed) != row * d.height)
        return keptPictureDamaged();
    QImage img(d.width, d.height, QImage::Format_RGB888);
    if (img.isNull())
        return noPicture(QCoreApplication::translate("qln::Recovery",
                             "There is not enough memory for the %1 x %2 pixels of the picture kept with the points")
                             .arg(QLocale().toString(d.width), QLocale().toString(d.height)),
            true);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(head);

    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return keptPictureDamaged();
    auto ender = qScopeGuard([&z] { inflateEnd(&z); });
    // Row by row straight into the picture: QImage pads its rows, the file does not.
    int y = 0;
    z.next_out = img.scanLine(0);
    z.avail_out = uInt(row);
    uchar spare[64];
    bool ended = false;
    qint64 read = kPixelsMagic.size() + 4;
    QByteArray chunk;
    while (!ended) {
        chunk = file.read(256 * 1024);
        if (chunk.isEmpty())
            return keptPictureDamaged(); // cut short
        read += chunk.size();
        if (read > maxRecoveryPixelsFileBytes())
            return keptPictureDamaged();
        digest.addData(chunk);
        z.next_in = reinterpret_cast<Bytef *>(chunk.data());
        z.avail_in = uInt(chunk.size());
        while (z.avail_in > 0 && !ended) {
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                ended = true;
            else if (rc != Z_OK && rc != Z_BUF_ERROR)
                return keptPictureDamaged();
            if (z.avail_out == 0) {
                if (y >= d.height)
                    return keptPictureDamaged(); // more pixels than the picture holds
                if (++y < d.height) {
                    z.next_out = img.scanLine(y);
                    z.avail_out = uInt(row);
                } else {
                    z.next_out = spare;
                    z.avail_out = sizeof spare;
                }
            } else if (rc == Z_BUF_ERROR) {
                return keptPictureDamaged();
            }
        }
        if (ended && (y < d.height || z.avail_out != sizeof spare || z.avail_in != 0 || !file.atEnd()))
            return keptPictureDamaged();
    }
    if (digest.result() != d.pixelsDigest)
        return keptPictureDamaged();
    RecoveredPicture r;
    r.image = std::move(img);
    return r;
}

RecoveredPicture recoverPicture(const RecoveryData &d, const QString &pixelsPath, const PictureLimits &limits)
{
    if (d.source.kind != PictureSource::Kind::File) {
        QFile file;
        if (pixelsPath.isEmpty() || !openRegularFile(pixelsPath, file, nullptr))
            return keptPictureDamaged();
        return readRecoveryPixels(file, d, limits);
    }
    const QString name = QDir::toNativeSeparators(d.source.path);
    const auto named = [&name](const char *text) { return noPicture(recoveryText(text).arg(name)); };
    switch (pathKind(d.source.path)) {
    case PathKind::File:
        break;
    case PathKind::Missing:
        return named(QT_TRANSLATE_NOOP("qln::Recovery", "%1 is gone"));
    case PathKind::Folder:
        return named(QT_TRANSLATE_NOOP("qln::Recovery", "%1 is a folder now, not the picture"));
    case PathKind::Pipe:
        return named(QT_TRANSLATE_NOOP("qln::Recovery", "%1 is a named pipe now, not the picture"));
    case PathKind::Socket:
        return named(QT_TRANSLATE_NOOP("qln::Recovery", "%1 is a socket now, not the picture"));
    case PathKind::Device:
        return named(QT_TRANSLATE_NOOP("qln::Recovery", "%1 is a device now, not the picture"));
    case PathKind::Unknown:
        return named(QT_TRANSLATE_NOOP("qln::Recovery", "%1 cannot be reached"));
    }
    const QFileInfo info(d.source.path);
    if (info.size() != d.fileSize || info.lastModified().toMSecsSinceEpoch() != d.fileModifiedMs)
        return named(QT_TRANSLATE_NOOP("qln::Recovery", "%1 has changed since"));
    if (std::optional<RecoveredPicture> refused = outOfBudget(name, d, limits))
        return *refused;
    LoadResult loaded = loadPictureFile(d.source.path);
    if (!loaded.ok()) {
        if (isPictureSizeRefusal(loaded.error))
            return noPicture(recoveryText(QT_TRANSLATE_NOOP(
                                              "qln::Recovery", "%1 needs more memory than this computer can spare now"))
                                 .arg(name),
                true);
        return named(QT_TRANSLATE_NOOP("qln::Recovery", "%1 could not be read again"));
    }
    if (loaded.image.width() != d.width || loaded.image.height() != d.height)
        return named(QT_TRANSLATE_NOOP("qln::Recovery", "%1 has changed since"));
    RecoveredPicture r;
    r.image = std::move(loaded.image);
    return r;
}

void restoreDocument(Document &doc, QImage picture, const RecoveryData &d)
{
    doc.start(std::move(picture), d.source, d.projectFileName);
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
        t.sigmaX = p.sigmaX;
        t.sigmaY = p.sigmaY;
        doc.replayPoint(std::move(t));
    }
    doc.setScale(d.scale);
    doc.setScaleSet(d.scaleSet);
    if (d.calibration) {
        doc.setCalibration(*d.calibration);
    } else if (d.axes) {
        if (const std::optional<ChartAxes> axes = ChartAxes::make(*d.axes))
            doc.setChartAxes(*axes);
    }
    doc.setNotes(d.notes);
}

} // namespace qln
