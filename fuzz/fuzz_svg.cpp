// Arbitrary bytes as an SVG drawing offered on the clipboard: Paste renders it at its own size, which must
// stay within the limits, or refuses it with a message; never a crash, leak or hang.
#include "ClipboardPicture.h"
#include "DecoderHarness.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text in a drawing needs fonts, and fonts need the application object, kept to the end of the process.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    qln::PictureLimits limits;
    limits.maxSide = 4096;
    limits.maxBytes = 12 << 20;
    const qln::LoadResult r = qln::decodeClipboardFormat(QStringLiteral("image/svg+xml"), bytes, limits);
    if (!r.ok() && (r.error.isEmpty() || !r.image.isNull()))
        std::abort();
    if (r.ok() && r.image.format() != QImage::Format_RGB888)
        std::abort();
    checkWithinLimits(r, limits);
    return 0;
}
