#include "PictureLoader.h"
#include "CodecSupport.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

// Pictures of any other kind, through Qt's readers.
LoadResult loadWithQt(const QString &path, const ProgressFn &progress, const PictureLimits &limits)
{
    LoadResult r;
    codec::ProgressReporter report(progress);
    QImageReader reader(path);
    // Qt's own refusal above its default limit reads as a vague error; ours comes first with the size.
    QImageReader::setAllocationLimit(int(std::clamp<qint64>(limits.maxBytes / kMB, 1, 1 << 30)));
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
        switch (reader.error()) {
        case QImageReader::FileNotFoundError:
            r.error = QStringLiteral("The file does not exist.");
            break;
        case QImageReader::UnsupportedFormatError: {
            // Only the kinds this installation's readers really take are offered.
            const QList<QByteArray> known = QImageReader::supportedImageFormats();
            QStringList others;
            for (const char *kind : { "png", "tiff", "webp" })
                if (known.contains(QByteArray(kind)))
                    others << QString::fromLatin1(kind).toUpper();
            r.error = QStringLiteral("Quillon cannot read this kind of file. Open a JPG, GIF or BMP picture");
            if (!others.isEmpty())
                r.error += QStringLiteral(" (%1 pictures open too)").arg(others.join(QStringLiteral(", ")));
            r.error += QLatin1Char('.');
            break;
        }
        case QImageReader::InvalidDataError:
            r.error = QStringLiteral("The file is damaged or is not a picture (%1).").arg(reader.errorString());
            break;
        default:
            r.error = QStringLiteral("The picture could not be read (%1).").arg(reader.errorString());
            break;
        }
        return r;
    }
    if (img.hasAlphaChannel()) {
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
        r.error = QStringLiteral("There is not enough memory to open this picture.");
        return r;
    }
    report.finish();
    r.image = std::move(img);
    return r;
}

} // namespace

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
        return QStringLiteral("The file gives the picture a size of %1 x %2 pixels, which cannot be right: "
                              "the file is damaged.")
            .arg(loc.toString(w), loc.toString(h));
    if (w > limits.maxSide || h > limits.maxSide)
        return QStringLiteral("The picture is %1 x %2 pixels. Quillon opens pictures of up to %3 pixels on each side.")
            .arg(loc.toString(w), loc.toString(h), loc.toString(limits.maxSide));
    const qint64 bytes = w * h * bytesPerPixel + extraBytes; // both sides are small here: no overflow
    if (limits.maxBytes > 0 && bytes > limits.maxBytes)
        return QStringLiteral("The picture is %1 x %2 pixels and needs about %3 MB of memory, more than the %4 MB "
                              "this computer can spare now. Close other programs and try again, or open a smaller "
                              "picture.")
            .arg(loc.toString(w), loc.toString(h), mb(bytes), mb(limits.maxBytes));
    return QString();
}

namespace codec {

QImage allocatePicture(int w, int h, QString &error)
{
    QImage img(w, h, QImage::Format_RGB888);
    if (img.isNull())
        error = QStringLiteral("There is not enough memory to open a picture of %1 x %2 pixels.")
                    .arg(QLocale().toString(w), QLocale().toString(h));
    return img;
}

QString openFailedMessage(const QFile &file)
{
    if (!file.exists())
        return QStringLiteral("The file does not exist.");
    return QStringLiteral("The file could not be opened: %1.").arg(file.errorString());
}

LoadResult decodeFile(const QString &path, SourceDecoder decode, const ProgressFn &progress,
                      const PictureLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LoadResult r;
        r.error = openFailedMessage(file);
        return r;
    }
    FileSource source(file);
    return decode(source, progress, limits);
}

QString damagedMessage(const QString &format, const QString &detail)
{
    if (detail.isEmpty())
        return QStringLiteral("The %1 file is damaged.").arg(format);
    return QStringLiteral("The %1 file is damaged: %2").arg(format, detail);
}

} // namespace codec

namespace {

// The kind of picture the first bytes announce, for a message when the extension says otherwise.
QString kindByContent(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray head = f.read(8);
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("JPEG");
    if (head.startsWith("GIF8"))
        return QStringLiteral("GIF");
    if (head.startsWith("BM"))
        return QStringLiteral("BMP");
    if (head.startsWith("\x89PNG"))
        return QStringLiteral("PNG");
    return QString();
}

LoadResult wrongExtension(const QString &path, const QString &named, const QString &holds)
{
    LoadResult r;
    r.error = QStringLiteral("The file is named as a %1 picture (.%2) but holds a %3 picture. Rename it to .%4 "
                             "and open it again.")
                  .arg(named, QFileInfo(path).suffix(), holds,
                      holds == QLatin1String("JPEG") ? QStringLiteral("jpg") : holds.toLower());
    return r;
}

} // namespace

LoadResult loadPictureFile(const QString &path, const ProgressFn &progress)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    const PictureLimits limits = systemPictureLimits();
    QString named;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        named = QStringLiteral("JPEG");
    else if (ext == QLatin1String("gif"))
        named = QStringLiteral("GIF");
    else if (ext == QLatin1String("bmp"))
        named = QStringLiteral("BMP");
    else
        return loadWithQt(path, progress, limits);
    const QString holds = kindByContent(path);
    if (!holds.isEmpty() && holds != named)
        return wrongExtension(path, named, holds);
    if (named == QLatin1String("JPEG"))
        return loadJpegFile(path, progress, limits);
    if (named == QLatin1String("GIF"))
        return loadGifFile(path, progress, limits);
    return loadBmpFile(path, progress, limits);
}

} // namespace qln
