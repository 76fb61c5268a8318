#include "PictureLoader.h"
#include "CodecSupport.h"
#include "FileKinds.h"
#include "Logging.h"

#include "RegularFile.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qln {

namespace {

constexpr qint64 kFallbackBudget = qint64(2) << 30;
constexpr qint64 kMB = qint64(1) << 20;

qint64 memAvailableBytes()
{
    std::FILE *f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return -1;
    auto closer = codec::onExit([f] { std::fclose(f); });
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        long long kb = 0;
        if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1)
            return qint64(kb) * 1024;
    }
    return -1;
}

QString mb(qint64 bytes)
{
    return QLocale().toString((bytes + kMB - 1) / kMB);
}

quint16 le16(const uchar *p)
{
    return quint16(p[0] | (p[1] << 8));
}
quint32 le32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
quint32 be32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

const char *qtFormat(QtPictureKind kind)
{
    switch (kind) {
    case QtPictureKind::Png:
        return "png";
    case QtPictureKind::Tiff:
        return "tiff";
    case QtPictureKind::Webp:
        return "webp";
    case QtPictureKind::Ico:
        return "ico";
    }
    return "";
}

// Qt's icon reader trusts the directory's 256 x 256 and then decodes whatever each entry holds: a PNG of
// any size, or a BMP whose own header gives its size. Both are read here before Qt decodes anything.
QString checkIconEntries(QIODevice &device, const PictureLimits &limits)
{
    const qint64 fileSize = device.size();
    uchar head[6];
    if (!device.seek(0) || device.read(reinterpret_cast<char *>(head), 6) != 6)
        return QString();
    const int count = le16(head + 4);
    for (int i = 0; i < count; ++i) {
        uchar entry[16];
        if (!device.seek(6 + 16 * qint64(i)) || device.read(reinterpret_cast<char *>(entry), 16) != 16)
            break;
        const qint64 offset = le32(entry + 12);
        uchar data[24];
        if (offset + 24 > fileSize || !device.seek(offset) || device.read(reinterpret_cast<char *>(data), 24) != 24)
            continue;
        qint64 w = 0, h = 0;
        if (std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
            w = be32(data + 16);
            h = be32(data + 20);
        } else if (le32(data) >= 12) {
            // The height of an icon's bitmap counts its mask too.
            w = std::abs(qint64(qint32(le32(data + 4))));
            h = std::abs(qint64(qint32(le32(data + 8)))) / 2;
        }
        if (w > 0 && h > 0) {
            const QString error = checkPictureSize(w, h, 7, 0, limits);
            if (!error.isEmpty())
                return error;
        }
    }
    return QString();
}

QString qtReadError(const QImageReader &reader)
{
    switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
        return QCoreApplication::translate("qln::Codecs", "This installation has no reader for this kind of picture.");
    case QImageReader::InvalidDataError:
        return QCoreApplication::translate("qln::Codecs", "The file is damaged or is not a picture (%1).")
            .arg(reader.errorString());
    default:
        return QCoreApplication::translate("qln::Codecs", "The picture could not be read (%1).")
            .arg(reader.errorString());
    }
}

// Pictures of the kinds Qt reads for us, from a device positioned anywhere.
LoadResult decodeWithQt(QIODevice &device, QtPictureKind kind, const ProgressFn &progress, const PictureLimits &limits)
{
    LoadResult r;
    codec::ProgressReporter report(progress);
    setQtAllocationLimitOnce(limits.maxBytes);
    if (kind == QtPictureKind::Ico) {
        r.error = checkIconEntries(device, limits);
        if (!r.error.isEmpty())
            return r;
    }
    if (!device.seek(0)) {
        r.error = QCoreApplication::translate("qln::Codecs", "The picture could not be read.");
        return r;
    }
    QImageReader reader(&device, qtFormat(kind));
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid()) {
        // Qt decodes into 32 bits per pixel first, and the conversion may need the 24-bit copy beside it.
        r.error = checkPictureSize(size.width(), size.height(), 7, 0, limits);
        if (!r.error.isEmpty())
            return r;
    }
    report.start();
    QImage img = reader.read();
    if (img.isNull()) {
        r.error = qtReadError(reader);
        return r;
    }
    // Where the header told no size, or told a wrong one, the decoded picture is what counts: the conversion
    // to 24 bits below costs far more than a picture of 1 bit per pixel itself.
    const bool alpha = img.hasAlphaChannel();
    r.error = checkPictureSize(img.width(), img.height(), alpha ? 7 : 3, img.sizeInBytes(), limits);
    if (!r.error.isEmpty())
        return r;
    if (alpha) {
        img.convertTo(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = row[x];
                const int a = qAlpha(p);
                const auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
                row[x] = qRgb(blend(qRed(p)), blend(qGreen(p)), blend(qBlue(p)));
            }
        }
    }
    img.convertTo(QImage::Format_RGB888);
    if (img.isNull() || img.format() != QImage::Format_RGB888) {
        r.error = QCoreApplication::translate("qln::Codecs", "There is not enough memory to open this picture.");
        return r;
    }
    report.finish();
    r.image = std::move(img);
    return r;
}

} // namespace

void setQtAllocationLimitOnce(qint64 bytes)
{
    static std::once_flag once;
    std::call_once(once,
        [bytes] { QImageReader::setAllocationLimit(int(std::clamp<qint64>((bytes + kMB - 1) / kMB, 1, INT_MAX))); });
}

LoadResult decodeQtPicture(
    QIODevice &device, QtPictureKind kind, const ProgressFn &progress, const PictureLimits &limits)
{
    return decodeWithQt(device, kind, progress, limits);
}

LoadResult decodeQtPictureBytes(
    const QByteArray &bytes, QtPictureKind kind, const ProgressFn &progress, const PictureLimits &limits)
{
    QByteArray copy = bytes; // QBuffer wants a mutable array; this shares the bytes until written
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decodeWithQt(buffer, kind, progress, limits);
}

qint64 pictureMemoryBudget()
{
    const qint64 avail = memAvailableBytes();
    const qint64 budget = avail > 0 ? avail / 4 * 3 : kFallbackBudget;
    return std::min(budget, qint64(kMaxPictureSide) * kMaxPictureSide * 8);
}

PictureLimits systemPictureLimits()
{
    PictureLimits l;
    l.maxBytes = pictureMemoryBudget();
    return l;
}

QString checkPictureSize(qint64 w, qint64 h, qint64 bytesPerPixel, qint64 extraBytes, const PictureLimits &limits)
{
    const QLocale loc;
    if (w <= 0 || h <= 0)
        return QCoreApplication::translate("qln::Codecs",
            "The file gives the picture a size of %1 x %2 pixels, which cannot be right: "
            "the file is damaged.")
            .arg(loc.toString(w), loc.toString(h));
    if (w > limits.maxSide || h > limits.maxSide)
        return QCoreApplication::translate(
            "qln::Codecs", "The picture is %1 x %2 pixels. Quillon opens pictures of up to %3 pixels on each side.")
            .arg(loc.toString(w), loc.toString(h), loc.toString(limits.maxSide));
    const qint64 bytes = w * h * bytesPerPixel + extraBytes; // both sides are small here: no overflow
    if (limits.maxBytes > 0 && bytes > limits.maxBytes)
        return QCoreApplication::translate("qln::Codecs",
            "The picture is %1 x %2 pixels and needs about %3 MB of memory, more than the %4 MB "
            "this computer can spare now. Close other programs and try again, or open a smaller "
            "picture.")
            .arg(loc.toString(w), loc.toString(h), mb(bytes), mb(limits.maxBytes));
    return QString();
}

bool isPictureSizeRefusal(const QString &error)
{
    // Both refusals begin alike in every language: the text before the picture's width.
    const QString side = QCoreApplication::translate(
        "qln::Codecs", "The picture is %1 x %2 pixels. Quillon opens pictures of up to %3 pixels on each side.");
    const QString memory = QCoreApplication::translate("qln::Codecs",
        "The picture is %1 x %2 pixels and needs about %3 MB of memory, more than the %4 MB "
        "this computer can spare now. Close other programs and try again, or open a smaller "
        "picture.");
    for (const QString &message : { side, memory }) {
        const QString head = message.left(message.indexOf(QLatin1String("%1")));
        if (!head.isEmpty() && error.startsWith(head))
            return true;
    }
    return false;
}

namespace codec {

QImage allocatePicture(int w, int h, QString &error)
{
    QImage img(w, h, QImage::Format_RGB888);
    if (img.isNull())
        error = QCoreApplication::translate(
            "qln::Codecs", "There is not enough memory to open a picture of %1 x %2 pixels.")
                    .arg(QLocale().toString(w), QLocale().toString(h));
    return img;
}

LoadResult decodeFile(
    const QString &path, SourceDecoder decode, const ProgressFn &progress, const PictureLimits &limits)
{
    QFile file;
    LoadResult r;
    if (!openRegularFile(path, file, &r.error))
        return r;
    FileSource source(file);
    return decode(source, progress, limits);
}

bool isDamagedMessage(const QString &format, const QString &error)
{
    // The words both forms of the message share, in whatever language they are shown.
    const QString plain = damagedMessage(format);
    const QString detailed = damagedMessage(format, QStringLiteral("\x01"));
    int shared = 0;
    while (shared < plain.size() && shared < detailed.size() && plain[shared] == detailed[shared])
        ++shared;
    return shared > 0 && error.startsWith(plain.left(shared));
}

QString damagedMessage(const QString &format, const QString &detail)
{
    if (detail.isEmpty())
        return QCoreApplication::translate("qln::Codecs", "The %1 file is damaged.").arg(format);
    return QCoreApplication::translate("qln::Codecs", "The %1 file is damaged: %2").arg(format, detail);
}

} // namespace codec

namespace {

// The kind of picture the first bytes announce, whatever the file is named.
QString kindByContent(const QByteArray &head)
{
    const auto u = [&head](int i) { return i < head.size() ? uchar(head[i]) : 0xFFu; };
    if (const PictureFileKind *kind = pictureKindOfContent(head))
        return QString::fromLatin1(kind->name);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("PNG");
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return QStringLiteral("TIFF");
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return QStringLiteral("WebP");
    // An icon directory: two zero bytes, type 1, at least one entry.
    if (u(0) == 0 && u(1) == 0 && u(2) == 1 && u(3) == 0 && (u(4) | u(5)) != 0)
        return QStringLiteral("ICO");
    return QString();
}

// The extension a picture of that kind should have.
QString wantedSuffix(const QString &kindName)
{
    for (const PictureFileKind &kind : pictureFileKinds())
        if (kindName == QLatin1String(kind.name))
            return QString::fromLatin1(kind.saveSuffix);
    return kindName.toLower();
}

LoadResult wrongExtension(const QString &path, const QString &named, const QString &holds)
{
    LoadResult r;
    r.error = QCoreApplication::translate("qln::Codecs",
        "The file is named as a %1 picture (.%2) but holds a %3 picture. Rename it to .%4 "
        "and open it again.")
                  .arg(named, QFileInfo(path).suffix(), holds, wantedSuffix(holds));
    return r;
}

} // namespace

namespace {

LoadResult loadWithReader(const QString &path, const ProgressFn &progress, QString *reader)
{
    const PictureLimits limits = systemPictureLimits();
    LoadResult r;
    QFile file;
    if (!openRegularFile(path, file, &r.error))
        return r;
    const QString holds = kindByContent(file.read(16));
    const PictureFileKind *namedKind = pictureKindOfSuffix(QFileInfo(path).suffix());
    const QString named = namedKind ? QString::fromLatin1(namedKind->name) : QString();
    qCInfo(lcOpen).noquote() << "opening" << path << "bytes" << file.size() << "named"
                             << (named.isEmpty() ? QStringLiteral("-") : named) << "holds"
                             << (holds.isEmpty() ? QStringLiteral("-") : holds);
    if (!named.isEmpty() && !holds.isEmpty() && holds != named)
        return wrongExtension(path, named, holds);
    // Contents no decoder knows go to the decoder the name picks, which says what is wrong with them.
    const QString kind = named.isEmpty() ? holds : named;
    static const std::pair<const char *, const char *> ownReaders[]
        = { { "JPEG", "libjpeg" }, { "GIF", "giflib" }, { "BMP", "Quillon BMP reader" } };
    for (const PictureFileKind &own : pictureFileKinds()) {
        if (kind != QLatin1String(own.name))
            continue;
        for (const auto &[name, library] : ownReaders)
            if (kind == QLatin1String(name))
                *reader = QLatin1String(library);
        return own.load(path, progress, limits);
    }
    static const std::pair<const char *, QtPictureKind> qtKinds[] = { { "PNG", QtPictureKind::Png },
        { "TIFF", QtPictureKind::Tiff }, { "WebP", QtPictureKind::Webp }, { "ICO", QtPictureKind::Ico } };
    for (const auto &[name, qtKind] : qtKinds) {
        if (kind == QLatin1String(name)) {
            *reader = QStringLiteral("Qt ") + kind;
            return decodeWithQt(file, qtKind, progress, limits);
        }
    }
    r.error = QCoreApplication::translate("qln::Codecs",
        "Quillon cannot read this kind of file. Open a JPG, GIF or BMP picture "
        "(PNG, TIFF, WebP and ICO pictures open too).");
    return r;
}

} // namespace

LoadResult loadPictureFile(const QString &path, const ProgressFn &progress)
{
    QElapsedTimer clock;
    clock.start();
    QString reader;
    LoadResult r = loadWithReader(path, progress, &reader);
    if (reader.isEmpty())
        reader = QStringLiteral("none");
    if (r.ok())
        qCInfo(lcOpen).noquote() << QStringLiteral("opened %1 reader %2 size %3 x %4 in %5 ms%6")
                                        .arg(path, reader)
                                        .arg(r.image.width())
                                        .arg(r.image.height())
                                        .arg(clock.elapsed())
                                        .arg(r.notice.isEmpty() ? QString() : QStringLiteral(": ") + r.notice);
    else
        qCInfo(lcOpen).noquote() << "refused" << path << "reader" << reader << "after" << clock.elapsed()
                                 << "ms:" << r.error;
    return r;
}

} // namespace qln
