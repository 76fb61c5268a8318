#include "PicturePreview.h"
#include "CodecSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qln {

namespace {

// Opens path for reading only if it is a regular file: opened without blocking, so a pipe named like a
// picture cannot hold the caller, and checked on the open file, so nothing can be swapped in between.
int openRegularFile(const QString &path, QString &error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = QCoreApplication::translate("qln::Codecs", "The file could not be opened.");
        return -1;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = QCoreApplication::translate("qln::Codecs", "Not a picture file.");
        return -1;
    }
    // Reads of a regular file never block; the flag only mattered for the open itself.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QString kindOf(const QByteArray &head)
{
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("JPEG");
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("PNG");
    if (head.startsWith("GIF8"))
        return QStringLiteral("GIF");
    if (head.startsWith("BM"))
        return QStringLiteral("BMP");
    if (head.startsWith("II*") || head.startsWith("MM\0*"))
        return QStringLiteral("TIFF");
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return QStringLiteral("WebP");
    // An icon directory: two zero bytes, type 1, at least one entry.
    if (head.size() >= 6 && head.startsWith(QByteArray("\0\0\1\0", 4)) && (head[4] | head[5]) != 0)
        return QStringLiteral("ICO");
    return QString();
}

QSize fitted(QSize picture, QSize box)
{
    if (picture.isEmpty())
        return QSize();
    QSize s = picture.scaled(box, Qt::KeepAspectRatio);
    if (s.width() > picture.width() || s.height() > picture.height())
        s = picture; // small pictures are not blown up
    return s.expandedTo(QSize(1, 1));
}

QImage fitInto(const QImage &image, QSize box)
{
    const QSize s = fitted(image.size(), box);
    return s == image.size() ? image : image.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

PicturePreview makePicturePreview(const QString &path, QSize box, const PictureLimits &limits)
{
    PicturePreview p;
    const int fd = openRegularFile(path, p.error);
    if (fd < 0)
        return p;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        p.error = QCoreApplication::translate("qln::Codecs", "The file could not be opened.");
        return p;
    }
    const QByteArray head = file.peek(32);
    p.kind = kindOf(head);

    if (p.kind == QLatin1String("JPEG")) {
        // libjpeg reads through a stdio stream of its own on the same descriptor.
        std::FILE *stream = ::fdopen(::dup(file.handle()), "rb");
        if (!stream) {
            p.error = QCoreApplication::translate("qln::Codecs", "The file could not be opened.");
            return p;
        }
        auto closer = codec::onExit([stream] { std::fclose(stream); });
        // The header alone gives the size, even when the file turns out too large or damaged to show.
        QImageReader header(&file, "jpeg");
        p.size = header.size();
        file.seek(0);
        LoadResult r = codec::decodeJpegReduced(stream, box, &p.reduction, limits);
        if (!r.ok()) {
            p.error = r.error;
            return p;
        }
        if (!p.size.isValid())
            p.size = r.image.size() * p.reduction;
        p.image = fitInto(r.image, box);
        return p;
    }

    QImageReader reader(&file);
    reader.setAutoTransform(false);
    p.size = reader.size();
    // The picture a GIF makes is its logical screen, which Qt's reader does not report.
    if (p.kind == QLatin1String("GIF") && head.size() >= 10)
        p.size
            = QSize(qFromLittleEndian<quint16>(head.constData() + 6), qFromLittleEndian<quint16>(head.constData() + 8));
    // Only the kinds the loader opens are decoded: Qt's other readers are not used on what a user points at.
    if (p.kind.isEmpty()) {
        p.error = QCoreApplication::translate("qln::Codecs", "Not a picture file.");
        return p;
    }
    if (!p.size.isValid()) {
        p.error = QCoreApplication::translate("qln::Codecs", "The picture's size cannot be read.");
        return p;
    }
    p.error = checkPictureSize(p.size.width(), p.size.height(), 0, 0, limits);
    if (!p.error.isEmpty())
        return p;

    // PNG reads straight into the small picture row by row, unless it is interlaced (byte 28 of the file).
    const bool scaledPng = p.kind == QLatin1String("PNG") && head.size() >= 29 && head.at(28) == 0
        && reader.supportsOption(QImageIOHandler::ScaledSize);
    if (scaledPng) {
        const QSize s = fitted(p.size, box);
        p.error = checkPictureSize(s.width(), s.height(), 8, qint64(p.size.width()) * 8, limits);
        if (!p.error.isEmpty())
            return p;
        reader.setScaledSize(s);
        const QImage img = reader.read();
        if (img.isNull()) {
            p.error = QCoreApplication::translate("qln::Codecs", "The picture could not be read.");
            return p;
        }
        p.reduction = std::max(1, p.size.width() / std::max(1, img.width()));
        p.image = img;
        return p;
    }

    if (qint64(p.size.width()) * p.size.height() > kFullPreviewPixels) {
        p.error = QCoreApplication::translate(
            "qln::Codecs", "No preview for pictures of more than 20 megapixels of this kind.");
        return p;
    }
    LoadResult r;
    file.seek(0);
    if (p.kind == QLatin1String("BMP") || p.kind == QLatin1String("GIF")) {
        // The program's own readers, which the loader uses too.
        codec::FileSource source(file);
        r = p.kind == QLatin1String("BMP") ? codec::decodeBmpSource(source, limits)
                                           : codec::decodeGifSource(source, limits);
    } else {
        // The loader's own road through Qt: an icon's entries and the decoded picture are size-checked too.
        const QtPictureKind kind = p.kind == QLatin1String("PNG") ? QtPictureKind::Png
            : p.kind == QLatin1String("TIFF")                     ? QtPictureKind::Tiff
            : p.kind == QLatin1String("WebP")                     ? QtPictureKind::Webp
                                                                  : QtPictureKind::Ico;
        r = decodeQtPicture(file, kind, {}, limits);
    }
    if (!r.ok()) {
        p.error = r.error;
        return p;
    }
    p.image = fitInto(r.image, box);
    return p;
}

QString previewCaption(const PicturePreview &preview)
{
    if (preview.kind.isEmpty())
        return QString(); // not a picture, or a name still being typed
    QString text = preview.kind;
    if (preview.size.isValid())
        text = QCoreApplication::translate("qln::Codecs", "%1 x %2 pixels, %3")
                   .arg(QString::number(preview.size.width()), QString::number(preview.size.height()), preview.kind);
    if (preview.image.isNull() && !preview.error.isEmpty())
        text += QLatin1Char('\n') + preview.error;
    return text;
}

} // namespace qln
