// Arbitrary bytes offered on the clipboard: the first byte picks the format, the rest are its data. Every
// format Paste takes must give a picture within the limits or a message, never a crash, leak or hang.
#include "ClipboardPicture.h"
#include "DecoderHarness.h"

#include <QGuiApplication>
#include <QMimeData>

namespace {

const char *const kFormats[] = { "image/png", "image/bmp", "image/jpeg", "image/gif", "GIF Image", "image/tiff",
    "image/webp", "image/vnd.microsoft.icon", "image/x-icon", "image/svg+xml", "image/x-portable-pixmap" };

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Drawings need fonts, and fonts need the application object. It lives to the end of the process, so
    // the font caches it owns are never torn down in the wrong order at exit.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString format = QString::fromLatin1(kFormats[data[0] % (sizeof kFormats / sizeof *kFormats)]);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    qln::PictureLimits limits;
    limits.maxSide = 8192;
    limits.maxBytes = 24 << 20;

    // The whole paste: the offer as the clipboard hands it over, read as Paste reads it.
    QMimeData mime;
    mime.setData(format, bytes);
    const qln::PastedPicture pasted = qln::readClipboardPicture(mime, false, limits);
    qln::LoadResult asLoad;
    asLoad.image = pasted.image;
    asLoad.error = pasted.error;
    if (pasted.image.isNull() == pasted.error.isEmpty())
        std::abort();
    if (!pasted.image.isNull() && pasted.image.format() != QImage::Format_RGB888)
        std::abort();
    checkWithinLimits(asLoad, limits);
    return 0;
}
