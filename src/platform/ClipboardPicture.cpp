#include "ClipboardPicture.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace qln {

namespace {

enum class Reader { None, QtImage, Jpeg, Gif, Bmp, Qt, Svg };

// Nothing after this long is the toolkit giving up on the owner (it waits 5 s), not an empty answer.
constexpr qint64 kSilentOwnerMs = 1000;

struct Kind
{
    Reader reader = Reader::None;
    QtPictureKind qtKind = QtPictureKind::Png;
};

Kind kindOf(const QString &format)
{
    static const struct
    {
        const char *format;
        Kind kind;
    } table[] = {
        { "application/x-qt-image", { Reader::QtImage } },
        { "image/jpeg", { Reader::Jpeg } },
        { "image/gif", { Reader::Gif } },
        { "GIF Image", { Reader::Gif } },
        { "image/bmp", { Reader::Bmp } },
        { "image/x-bmp", { Reader::Bmp } },
        { "image/x-ms-bmp", { Reader::Bmp } },
        { "image/png", { Reader::Qt, QtPictureKind::Png } },
        { "image/tiff", { Reader::Qt, QtPictureKind::Tiff } },
        { "image/webp", { Reader::Qt, QtPictureKind::Webp } },
        { "image/vnd.microsoft.icon", { Reader::Qt, QtPictureKind::Ico } },
        { "image/x-icon", { Reader::Qt, QtPictureKind::Ico } },
        { "image/svg+xml", { Reader::Svg } },
    };
    for (const auto &row : table)
        if (format.compare(QLatin1String(row.format), Qt::CaseInsensitive) == 0)
            return row.kind;
    return {};
}

// The desktop's vector picture becomes a raster of its own size on white, where it draws nothing.
LoadResult renderSvg(const QByteArray &bytes, const PictureLimits &limits)
{
    LoadResult r;
    QSvgRenderer renderer(bytes);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) {
        r.error = QCoreApplication::translate("ClipboardPicture", "The drawing on the clipboard could not be read.");
        return r;
    }
    r.error = checkPictureSize(size.width(), size.height(), 3, 0, limits);
    if (!r.error.isEmpty())
        return r;
    QImage image(size, QImage::Format_RGB888);
    if (image.isNull()) {
        r.error = QCoreApplication::translate("ClipboardPicture", "There is not enough memory to paste this picture.");
        return r;
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    r.image = std::move(image);
    return r;
}

// Qt's decoded form, already in memory: checked like a decoded file before it is flattened to 24 bits.
LoadResult flattenQtImage(const QImage &image, const PictureLimits &limits)
{
    LoadResult r;
    if (image.isNull()) {
        r.error = QCoreApplication::translate("ClipboardPicture", "Invalid clipboard format");
        return r;
    }
    const bool alpha = image.hasAlphaChannel();
    r.error = checkPictureSize(image.width(), image.height(), alpha ? 7 : 3, 0, limits);
    if (!r.error.isEmpty())
        return r;
    if (!alpha) {
        r.image = image.convertToFormat(QImage::Format_RGB888);
    } else {
        QImage flat(image.size(), QImage::Format_RGB888);
        if (!flat.isNull()) {
            flat.fill(Qt::white);
            QPainter painter(&flat);
            painter.drawImage(0, 0, image);
        }
        r.image = std::move(flat);
    }
    if (r.image.isNull())
        r.error = QCoreApplication::translate("ClipboardPicture", "There is not enough memory to paste this picture.");
    return r;
}

} // namespace

bool isPastableFormat(const QString &format)
{
    return kindOf(format).reader != Reader::None;
}

LoadResult decodeClipboardFormat(const QString &format, const QByteArray &bytes, const PictureLimits &limits)
{
    const Kind kind = kindOf(format);
    switch (kind.reader) {
    case Reader::Jpeg:
        return decodeJpegBytes(bytes, {}, limits);
    case Reader::Gif:
        return decodeGifBytes(bytes, {}, limits);
    case Reader::Bmp:
        return decodeBmpBytes(bytes, {}, limits);
    case Reader::Qt:
        return decodeQtPictureBytes(bytes, kind.qtKind, {}, limits);
    case Reader::Svg:
        return renderSvg(bytes, limits);
    case Reader::QtImage:
    case Reader::None:
        break;
    }
    LoadResult r;
    r.error = QCoreApplication::translate("ClipboardPicture", "Invalid clipboard format");
    return r;
}

QStringList pasteCandidates(const QMimeData &mime, bool ownedHere)
{
    const QStringList formats = mime.formats();
    const bool othersOffered = std::any_of(formats.begin(), formats.end(), [](const QString &f) {
        return f.startsWith(QLatin1String("image/"), Qt::CaseInsensitive) || kindOf(f).reader == Reader::Gif;
    });
    qCInfo(lcClipboard).noquote() << "offered" << formats.join(QLatin1String(", "))
                                  << (ownedHere ? "(by this program)" : "");
    QStringList candidates;
    for (const QString &format : formats) {
        const Kind kind = kindOf(format);
        if (kind.reader == Reader::None || (kind.reader == Reader::QtImage && othersOffered && !ownedHere))
            continue;
        candidates << format;
    }
    return candidates;
}

ClipboardContent takeClipboardContent(const QMimeData &mime, const QString &format)
{
    ClipboardContent content;
    content.format = format;
    QElapsedTimer waited;
    waited.start();
    if (kindOf(format).reader == Reader::QtImage)
        content.qtImage = qvariant_cast<QImage>(mime.imageData());
    else
        content.bytes = mime.data(format);
    content.ownerSilent = !content.sent() && waited.elapsed() >= kSilentOwnerMs;
    return content;
}

QString ownerSentNothingText()
{
    return QCoreApplication::translate("ClipboardPicture", "The program offering the picture did not send it.");
}

LoadResult decodeClipboardContent(const ClipboardContent &content, const PictureLimits &limits)
{
    LoadResult r = kindOf(content.format).reader == Reader::QtImage
        ? flattenQtImage(content.qtImage, limits)
        : decodeClipboardFormat(content.format, content.bytes, limits);
    if (r.ok())
        qCInfo(lcClipboard).noquote()
            << QStringLiteral("read %1 as %2 x %3").arg(content.format).arg(r.image.width()).arg(r.image.height());
    else
        qCInfo(lcClipboard).noquote() << "could not read" << content.format << ":" << r.error;
    return r;
}

PastedPicture readClipboardPicture(const QMimeData &mime, bool ownedHere, const PictureLimits &limits)
{
    PastedPicture pasted;
    bool anySent = false;
    for (const QString &format : pasteCandidates(mime, ownedHere)) {
        const ClipboardContent content = takeClipboardContent(mime, format);
        if (!content.sent()) {
            if (content.ownerSilent)
                break;
            continue;
        }
        anySent = true;
        LoadResult r = decodeClipboardContent(content, limits);
        if (r.ok()) {
            pasted.image = std::move(r.image);
            return pasted;
        }
        if (isPictureSizeRefusal(r.error)) {
            pasted.error = r.error;
            pasted.tooLarge = true;
            return pasted;
        }
    }
    pasted.error = anySent ? QCoreApplication::translate("ClipboardPicture", "Invalid clipboard format")
                           : ownerSentNothingText();
    return pasted;
}

} // namespace qln
