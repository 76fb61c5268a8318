// Arbitrary bytes through the PDF opening path: the page count, the limits and a small render. Poppler
// itself is a system library: scripts/fuzz.sh runs this only when named, so a finding inside it cannot
// fail the test command's short run.
#include "codecs/PdfPages.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The page's drawing is read through Poppler's painter back-end, whose text needs fonts, and fonts need
    // the application object, kept to the end of the process.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto pdf = qln::PdfFile::fromData(bytes, &error);
    if (!pdf) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (pdf->isLocked() && !pdf->unlock(QString()))
        return 0;
    const int pages = pdf->pageCount();
    if (pages <= 0)
        std::abort();
    qln::PictureLimits limits;
    limits.maxSide = 400;
    limits.maxBytes = 4 << 20;
    for (int page = 1; page <= std::min(pages, 2); ++page) {
        const int dpi = std::min(pdf->largestFittingDpi(page, limits), 36);
        if (dpi <= 0)
            continue;
        const qln::LoadResult r = pdf->render(
            page, dpi,
            [](qln::ProgressStage, int percent, const QString &) {
                if (percent < 0 || percent > 100)
                    std::abort();
            },
            limits, 64 << 10);
        if (r.ok()
            && (r.image.format() != QImage::Format_RGB888 || r.image.size() != pdf->pixelSize(page, dpi)
                || r.image.width() > limits.maxSide || r.image.height() > limits.maxSide))
            std::abort();
        if (!r.ok() && (r.error.isEmpty() || !r.image.isNull()))
            std::abort();
        // The page's paths, within small caps: every record within what was kept, the caps held.
        qln::DrawingLimits caps;
        caps.maxPaths = 2000;
        caps.maxElements = 20000;
        caps.maxTextBoxes = 500;
        const qln::PageDrawing d = pdf->drawing(page, dpi, caps);
        if (qint64(d.paths.size()) > caps.maxPaths || qint64(d.points.size()) > caps.maxElements
            || d.points.size() != d.kinds.size() || qint64(d.textBoxes.size()) > caps.maxTextBoxes)
            std::abort();
        for (const qln::DrawnPath &p : d.paths)
            if (qint64(p.first) + p.count > qint64(d.points.size()) || p.count == 0)
                std::abort();
    }
    return 0;
}
