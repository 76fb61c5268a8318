// The open dialog's preview of big pictures next to opening them whole. Prints figures only.
#include "Bench.h"
#include "codecs/PictureLoader.h"
#include "codecs/PicturePreview.h"

#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

QLN_BENCH("preview: open dialog preview of big pictures next to opening them")
{
    QTemporaryDir dir;
    struct Subject
    {
        const char *name;
        const char *format;
        int w, h;
    };
    for (const Subject &s :
        { Subject { "scan.jpg", "JPEG", 12000, 9000 }, Subject { "chart.png", "PNG", 8000, 6000 } }) {
        const QString path = dir.filePath(QString::fromLatin1(s.name));
        {
            const QImage picture = bench::photograph(s.w, s.h);
            if (!picture.save(path, s.format, 90)) {
                std::printf("  %s: could not be written\n", s.name);
                continue;
            }
        }
        std::vector<double> previewMs;
        long long previewGrowth = 0;
        int reduction = 0;
        for (int i = 0; i < 3; ++i) {
            bench::resetPeakRss();
            const long long before = bench::currentRssBytes();
            const double t0 = bench::nowMs();
            const qln::PicturePreview p = qln::makePicturePreview(path, QSize(220, 220));
            previewMs.push_back(bench::nowMs() - t0);
            previewGrowth = std::max(previewGrowth, bench::peakRssBytes() - before);
            reduction = p.reduction;
            if (p.image.isNull())
                std::printf("  %s: no preview: %s\n", s.name, p.error.toLocal8Bit().constData());
        }
        bench::resetPeakRss();
        const long long before = bench::currentRssBytes();
        const double t0 = bench::nowMs();
        const qln::LoadResult whole = qln::loadPictureFile(path);
        const double openMs = bench::nowMs() - t0;
        const long long openGrowth = bench::peakRssBytes() - before;
        std::printf("  %s %dx%d: preview %.0f ms (decoded at 1/%d), peak growth %.0f MB; whole open %.0f ms, "
                    "peak growth %.0f MB%s\n",
            s.name, s.w, s.h, bench::median(previewMs), reduction, previewGrowth / 1048576.0, openMs,
            openGrowth / 1048576.0, whole.ok() ? "" : " (open failed)");
    }
}
