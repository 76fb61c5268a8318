#include "unit1.h"

#include "PictureView.h"
#include "UserDialogs.h"
#include "codecs/PictureLoader.h"
#include "codecs/PngEncoder.h"
#include "progress.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <climits>

namespace {

// From about this size a Copy takes long enough to show the progress window, as opening does.
constexpr qint64 kCopyProgressPixels = 12'000'000;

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

// A picture read from one format, or why it could not be: a size beyond the memory budget is said so.
struct Read
{
    QImage image;
    QString tooLarge;
};

// A vector picture becomes a raster of its own size on white, where it draws nothing.
Read renderSvg(const QByteArray &bytes)
{
    QSvgRenderer renderer(bytes);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        return {};
    const QString tooLarge = qln::checkPictureSize(size.width(), size.height(), 3, 0, qln::systemPictureLimits());
    if (!tooLarge.isEmpty())
        return { QImage(), tooLarge };
    QImage image(size, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return { image, QString() };
}

Read readRaster(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        // Qt decodes to 32 bits a pixel; the document copy needs 3 more.
        const qln::PictureLimits limits = qln::systemPictureLimits();
        const QString tooLarge = qln::checkPictureSize(size.width(), size.height(), 7, 0, limits);
        if (!tooLarge.isEmpty())
            return { QImage(), tooLarge };
        reader.setAllocationLimit(int(std::min<qint64>(limits.maxBytes / (1024 * 1024) + 1, INT_MAX)));
    }
    return { reader.read(), QString() };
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

Read readFormat(const QMimeData &mime, const QString &format)
{
    switch (kindOf(format)) {
    case ClipKind::QtImage:
        return { qvariant_cast<QImage>(mime.imageData()), QString() };
    case ClipKind::Svg:
        return renderSvg(mime.data(format));
    case ClipKind::Gif: {
        qln::LoadResult r = qln::decodeGifBytes(mime.data(format));
        return { r.ok() ? r.image : QImage(), QString() };
    }
    case ClipKind::Raster:
        return readRaster(mime.data(format));
    case ClipKind::None:
        break;
    }
    return {};
}

} // namespace

void TForm1::EditCut1Execute()
{
    // Cut would leave a hole in the document; like Copy it only hands the picture over.
    EditCopy1Execute();
}

void TForm1::EditCopy1Execute()
{
    // The picture at its own resolution, markers included, whatever the zoom of the view, as PNG bytes made
    // now: another program's paste is then served from ready bytes (handing Qt the picture would make it
    // encode on this thread when asked, and share the pixels, so the next click copied them all).
    // While the workers read the picture the event loop lets no user input through (as when opening), so
    // no click changes it meanwhile; should anything else, the picture detaches from the workers' copy.
    const QImage &pic = m_document->picture();
    const bool big = qint64(pic.width()) * pic.height() >= kCopyProgressPixels;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString loadingTitle = ProgressForm ? ProgressForm->windowTitle() : QString();
    if (big && ProgressForm)
        ProgressForm->setWindowTitle(QStringLiteral("Copying Image"));
    // A smaller picture shows no window, but the event loop keeps turning for it all the same.
    qln::PngResult png = qln::encodePngFast(pic, [this, big](qln::ProgressStage s, int pct, const QString &msg) {
        if (big)
            MyPictureProgress(s, pct, msg);
        else
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (ProgressForm) {
        if (ProgressForm->isVisible())
            ProgressForm->close();
        ProgressForm->setWindowTitle(loadingTitle);
    }
    QApplication::restoreOverrideCursor();
    if (!png.ok()) {
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"), png.error);
        return;
    }
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), png.bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TForm1::EditPaste1Execute()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    const QStringList formats = mime->formats();
    if (std::none_of(formats.begin(), formats.end(), [](const QString &f) { return kindOf(f) != ClipKind::None; }))
        return;
    if (m_document->pointCount() >= 1 && !QuerySave())
        return;
    // The question may have run an event loop: read what the clipboard offers now.
    mime = QGuiApplication::clipboard()->mimeData();
    Read pasted;
    QString tooLarge;
    if (mime) {
        for (const QString &format : mime->formats()) {
            pasted = readFormat(*mime, format);
            if (!pasted.image.isNull())
                break;
            if (tooLarge.isEmpty())
                tooLarge = pasted.tooLarge;
        }
    }
    if (pasted.image.isNull()) {
        qln::userDialogs().inform(this, QMessageBox::Warning, QStringLiteral("Quillon"),
            tooLarge.isEmpty() ? QStringLiteral("Invalid clipboard format") : tooLarge);
        return;
    }
    qln::PictureSource source;
    source.kind = qln::PictureSource::Kind::Clipboard;
    CopyPictureToImage(onWhite(pasted.image), source);
    setWindowTitle(QStringLiteral("QLN -  %1 x %2").arg(Image1->width()).arg(Image1->height()));
    InitSettings();
}
