// Collecting a PDF page's vector paths next to rendering the same page at 300 dpi, in the same run: a
// scatter of 10,000 markers, a page of 100,000 path elements, and a hostile page of a million paths
// that the caps cut short. Then the methods and snapping on the collected drawing. Prints figures only.
#include "Bench.h"
#include "codecs/PdfPages.h"
#include "drawing/DrawingExtract.h"
#include "snap/SnapToCentre.h"

#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

QPdfWriter *letter(const QString &path)
{
    auto *w = new QPdfWriter(path);
    w->setResolution(72);
    w->setPageMargins(QMarginsF(0, 0, 0, 0));
    w->setPageSize(QPageSize(QPageSize::Letter));
    return w;
}

// Axes, and markers circles of two colours (each 13 path elements) scattered over the plot.
void writeScatter(const QString &path, int markers)
{
    std::unique_ptr<QPdfWriter> w(letter(path));
    QPainter p(w.get());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRectF(72, 120, 468, 520));
    unsigned seed = 29;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xffff) / 65535.0;
    };
    for (int i = 0; i < markers; ++i) {
        p.setPen(QPen(i % 2 ? QColor(31, 119, 180) : QColor(214, 39, 40), 0.5));
        p.setBrush(i % 2 ? QColor(31, 119, 180) : QColor(214, 39, 40));
        p.drawEllipse(QPointF(80 + 452 * next(), 128 + 504 * next()), 2.0, 2.0);
    }
}

// Polylines: paths x elements in all.
void writeLines(const QString &path, int paths, int elements)
{
    std::unique_ptr<QPdfWriter> w(letter(path));
    QPainter p(w.get());
    p.setRenderHint(QPainter::Antialiasing);
    for (int c = 0; c < paths; ++c) {
        QPainterPath line;
        const int n = elements / paths;
        for (int i = 0; i < n; ++i) {
            const QPointF at(72 + 468.0 * i / (n - 1), 380 + 200 * std::sin(i * 0.01 + c) + c);
            i == 0 ? line.moveTo(at) : line.lineTo(at);
        }
        p.setPen(QPen(QColor::fromHsv(c * 36 % 360, 255, 200), 0.6));
        p.drawPath(line);
    }
}

void compare(const char *what, const QString &pdf, int dpi)
{
    QString error;
    const auto f = qln::PdfFile::open(pdf, &error);
    if (!f) {
        std::printf("  %s: %s\n", what, qPrintable(error));
        return;
    }
    std::vector<double> render, record;
    qln::PageDrawing d;
    for (int i = 0; i < 3; ++i) {
        double t0 = bench::nowMs();
        const qln::LoadResult r = f->render(1, dpi);
        render.push_back(bench::nowMs() - t0);
        t0 = bench::nowMs();
        d = f->drawing(1, dpi);
        record.push_back(bench::nowMs() - t0);
    }
    const double a = bench::median(record), b = bench::median(render);
    std::printf("  %s: collecting the paths %.0f ms, rendering at %d dpi %.0f ms: %.2f x (target <= 0.5)\n", what, a,
        dpi, b, a / b);
    std::printf("    kept %zu paths, %zu elements (%.1f MB)%s\n", d.paths.size(), d.points.size(),
        double(d.bytes()) / 1048576.0, d.capped ? ", capped" : "");
}

} // namespace

QLN_BENCH("drawing: collecting a PDF page's paths next to rendering it at 300 dpi")
{
    QTemporaryDir dir;
    const QString scatter = dir.filePath(QStringLiteral("scatter.pdf"));
    const QString lines = dir.filePath(QStringLiteral("lines.pdf"));
    const QString hostile = dir.filePath(QStringLiteral("hostile.pdf"));
    writeScatter(scatter, 10000);
    writeLines(lines, 10, 100000);
    compare("10,000 markers", scatter, 300);
    compare("100,000 path elements in 10 lines", lines, 300);

    // A million tiny paths: kept up to the cap, the rest only counted; the render is not repeated.
    writeScatter(hostile, 1000000);
    QString error;
    const auto f = qln::PdfFile::open(hostile, &error);
    if (f) {
        const long long before = bench::currentRssBytes();
        bench::resetPeakRss();
        const double t0 = bench::nowMs();
        const qln::PageDrawing d = f->drawing(1, 300);
        const double ms = bench::nowMs() - t0;
        std::printf("  1,000,000 markers: %.0f ms, kept %zu of %lld paths%s, memory growth %.0f MB\n", ms,
            d.paths.size(), d.seenPaths, d.capped ? " (capped)" : "",
            double(bench::peakRssBytes() - before) / 1048576.0);
    }

    // The methods and snapping on the 10,000 markers.
    const auto s = qln::PdfFile::open(scatter, &error);
    if (!s)
        return;
    // What starting a collection costs the GUI thread: the file opened once more for the worker.
    {
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            const double t0 = bench::nowMs();
            const auto copy = s->reopen();
            ms.push_back(bench::nowMs() - t0);
        }
        std::printf("  starting a collection (the file reopened for the worker, on the GUI thread): %.2f ms\n",
            bench::median(ms));
    }
    const qln::PageDrawing d = s->drawing(1, 300);
    const QPointF click = qln::drawing::markerCentre(d, d.paths[1]);
    double t0 = bench::nowMs();
    const qln::drawing::Proposal m = qln::drawing::findMarkers(d, click, QRectF(0, 0, 1e5, 1e5));
    const double findMs = bench::nowMs() - t0;
    t0 = bench::nowMs();
    const qln::drawing::SnapIndex index(d);
    const double indexMs = bench::nowMs() - t0;
    t0 = bench::nowMs();
    int hits = 0;
    for (int i = 0; i < 10000; ++i)
        hits += index.nearest(QPointF(300 + (i * 37) % 1800, 400 + (i * 53) % 2000), qln::kSnapRadius).has_value();
    const double snapMs = (bench::nowMs() - t0) / 10000;
    std::printf("  on 10,000 markers: Find Markers %.1f ms (%zu found), snap index %.1f ms, a snap %.4f ms (%d of "
                "10000 hit)\n",
        findMs, m.points.size(), indexMs, snapMs, hits);
}
