#include "unit1.h"

#include "PictureView.h"
#include "UserDialogs.h"
#include "codecs/PictureLoader.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>

namespace {

enum class ClipKind { None, QtImage, Raster, Svg, Gif };

bool isGifFormat(const QString &format)
{
    return format == QLatin1String("image/gif") || format == QLatin1String("GIF Image");
}

// Which of the clipboard's formats the picture reader takes, and how.
ClipKind kindOf(const QString &format)
{
    if (format == QLatin1String("application/x-qt-image"))
        return ClipKind::QtImage;
    if (format == QLatin1String("image/svg+xml"))
        return ClipKind::Svg;
    if (isGifFormat(format))
        return ClipKind::Gif;
    static const QList<QByteArray> raster = QImageReader::supportedMimeTypes();
    if (format.startsWith(QLatin1String("image/")) && raster.contains(format.toLatin1()))
        return ClipKind::Raster;
    return ClipKind::None;
}

// A vector picture becomes a raster of its own size on white, where it draws nothing.
QImage renderSvg(const QByteArray &bytes)
{
    QSvgRenderer renderer(bytes);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Where a pasted picture is transparent it shows white, as a transparent GIF from a file does.
QImage onWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

QImage readFormat(const QMimeData &mime, const QString &format)
{
    switch (kindOf(format)) {
    case ClipKind::QtImage:
        return qvariant_cast<QImage>(mime.imageData());
    case ClipKind::Svg:
        return renderSvg(mime.data(format));
    case ClipKind::Gif: {
        qln::LoadResult r = qln::decodeGifBytes(mime.data(format));
        return r.ok() ? r.image : QImage();
    }
    case ClipKind::Raster: {
        QByteArray bytes = mime.data(format);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        return reader.read();
    }
    case ClipKind::None:
        break;
    }
    return QImage();
}

} // namespace

void TForm1::EditCut1Execute()
{
    // Cut would leave a hole in the document; like Copy it only hands the picture over.
    EditCopy1Execute();
}

void TForm1::EditCopy1Execute()
{
    // The picture at its own resolution, markers included, whatever the zoom of the view.
    QGuiApplication::clipboard()->setImage(picture());
}

void TForm1::EditPaste1Execute()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    const QStringList formats = mime->formats();
    if (std::none_of(formats.begin(), formats.end(), [](const QString &f) { return kindOf(f) != ClipKind::None; }))
        return;
    if (PointCount >= 1 && !QuerySave())
        return;
    // The question may have run an event loop: read what the clipboard offers now.
    mime = QGuiApplication::clipboard()->mimeData();
    QImage pasted;
    if (mime) {
        for (const QString &format : mime->formats()) {
            pasted = readFormat(*mime, format);
            if (!pasted.isNull())
                break;
        }
    }
    if (pasted.isNull()) {
        qln::userDialogs().inform(
            this, QMessageBox::Warning, QStringLiteral("Quillon"), QStringLiteral("Invalid clipboard format"));
        return;
    }
    CopyPictureToImage(onWhite(pasted));
    setWindowTitle(QStringLiteral("QLN -  %1 x %2").arg(Image1->width()).arg(Image1->height()));
    PictureLoaded = true;
    InitSettings();
}
