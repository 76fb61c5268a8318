#include "Bench.h"

#include "ExtractModule.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <opencv2/core.hpp>

#include <cmath>
#include <random>

using namespace qln::extract;

namespace {

// A 12000 x 12000 scan of a chart: paper with a little noise, a frame, grid lines, a sine curve in blue
// crossing the whole picture, a red one crossing it, and a row of blue markers.
QImage scan(int size)
{
    QImage img(size, size, QImage::Format_RGB888);
    std::mt19937 rng(7);
    for (int y = 0; y < size; ++y) {
        uchar *p = img.scanLine(y);
        for (int x = 0; x < 3 * size; x += 4) {
            const unsigned r = rng();
            for (int k = 0; k < 4 && x + k < 3 * size; ++k)
                p[x + k] = uchar(246 + ((r >> (8 * k)) & 7));
        }
    }
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 120, 120), 3));
    for (int g = 600; g < size; g += 1200) {
        painter.drawLine(g, 0, g, size);
        painter.drawLine(0, g, size, g);
    }
    painter.setPen(QPen(Qt::black, 6));
    painter.drawRect(200, 200, size - 400, size - 400);
    auto curve = [&](QColor colour, double phase) {
        QPainterPath path;
        for (int x = 0; x <= size; x += 4) {
            const double y = size / 2 + size * 0.35 * std::sin(x * 6.0 / size + phase);
            x == 0 ? path.moveTo(x, y) : path.lineTo(x, y);
        }
        painter.setPen(QPen(colour, 12));
        painter.drawPath(path);
    };
    curve(QColor(31, 119, 180), 0);
    curve(QColor(214, 39, 40), 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(31, 119, 180));
    for (int x = 600; x < size; x += 500)
        painter.drawEllipse(QPointF(x, size * 0.12), 30, 30);
    return img;
}

QLN_BENCH("extract: colour selection, trace and markers on 12000 x 12000")
{
    const int size = 12000;
    const QImage picture = scan(size);
    const Engine *engine = qln::extractEngine();
    if (!engine) {
        std::printf("extract: the module did not load\n");
        return;
    }
    const qint64 pixels = qint64(size) * size;
    const QRgb blue = qRgb(31, 119, 180);
    const double tolerance = 25;

    // OpenCV's own per-pixel colour threshold over the same pixels: a box around the colour, into a new
    // mask each time as ours makes one.
    const cv::Mat rgb(size, size, CV_8UC3, const_cast<uchar *>(picture.constBits()), size_t(picture.bytesPerLine()));
    std::vector<double> inRange;
    for (int i = 0; i < 3; ++i) {
        cv::Mat reference;
        const double t0 = bench::nowMs();
        cv::inRange(rgb, cv::Scalar(31 - 25, 119 - 25, 180 - 25), cv::Scalar(31 + 25, 119 + 25, 180 + 25), reference);
        inRange.push_back(bench::nowMs() - t0);
    }

    const long long before = bench::currentRssBytes();
    bench::resetPeakRss();
    double first = 0;
    std::vector<double> again;
    qint64 matched = 0;
    for (int i = 0; i < 4; ++i) {
        const double t0 = bench::nowMs();
        const ColourMask mask = engine->selectColour(picture, picture.rect(), blue, tolerance, {});
        const double ms = bench::nowMs() - t0;
        matched = mask.matchedPixels;
        if (i == 0)
            first = ms;
        else
            again.push_back(ms);
    }
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    std::vector<double> oneThread;
    for (int i = 0; i < 3; ++i) {
        const double t0 = bench::nowMs();
        const ColourMask mask = engine->selectColour(picture, picture.rect(), blue, tolerance, {});
        oneThread.push_back(bench::nowMs() - t0);
    }
    cv::setNumThreads(threads);
    const double ref = bench::median(inRange);
    std::printf("  colour selection, %lld px: cv::inRange %.1f ms | ours %.1f ms (%.2f x) on %d threads, %.1f ms "
                "(%.2f x) on one; first call with its table %.1f ms; %lld px matched\n",
        pixels, ref, bench::median(again), bench::median(again) / ref, threads, bench::median(oneThread),
        bench::median(oneThread) / ref, first, matched);

    const ColourMask mask = engine->selectColour(picture, picture.rect(), blue, tolerance, {});
    TraceParams params;
    params.spacing = 20;
    const QPoint onCurve(size / 4, int(std::lround(size / 2 + size * 0.35 * std::sin(size / 4 * 6.0 / size))));
    std::vector<double> traces;
    size_t traced = 0;
    for (int i = 0; i < 3; ++i) {
        const double t0 = bench::nowMs();
        const Proposal p = engine->traceLine(mask, onCurve, params, {});
        traces.push_back(bench::nowMs() - t0);
        traced = p.points.size();
    }
    std::printf("  trace of a curve crossing the picture (through a crossing curve and the grid): %.1f ms, %zu "
                "points (target at most 1000 ms)\n",
        bench::median(traces), traced);

    const double t0 = bench::nowMs();
    const Proposal markers = engine->findMarkers(mask, QPoint(600, int(size * 0.12)), {}, {});
    std::printf("  markers over the whole picture: %.1f ms, %zu found (23 drawn)\n", bench::nowMs() - t0,
        markers.points.size());

    const long long added = bench::peakRssBytes() - before;
    std::printf("  memory added by masks and working images (peak over the picture): %.1f MB = %.2f bytes a pixel "
                "(budget 2 bytes a pixel + 64 MB = %.0f MB)\n",
        added / 1048576.0, double(added) / pixels, (2.0 * pixels + 64 * 1048576.0) / 1048576.0);
}

} // namespace
