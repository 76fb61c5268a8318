#include "Bench.h"

#include "PictureView.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cstring>

// One screenful of a huge picture at the zoom extremes: the view paints only what is exposed, straight from
// the unzoomed picture, so the time follows the screen area and zooming in allocates no zoomed copy.
QLN_BENCH("paint a 1920 x 1080 viewport of a 12000 x 12000 picture at 25, 100 and 400%")
{
    const int side = 12000;
    QImage picture(side, side, QImage::Format_RGB888);
    for (int y = 0; y < side; ++y) {
        uchar *line = picture.scanLine(y);
        for (int x = 0; x < side; ++x) {
            line[3 * x] = uchar(x);
            line[3 * x + 1] = uchar(y);
            line[3 * x + 2] = uchar(x ^ y);
        }
    }
    PictureView view;
    view.setPicture(&picture);
    QImage screen(1920, 1080, QImage::Format_RGB32);

    auto paintAt = [&](int percent) {
        const int zoomed = int(qint64(side) * percent / 100);
        view.setZoom(percent * 10);
        view.resize(zoomed, zoomed);
        // The exposed area sits in the middle of the picture, as after scrolling there.
        const QRect exposed(std::max(0, zoomed / 2 - 960), std::max(0, zoomed / 2 - 540), 1920, 1080);
        std::vector<double> times;
        for (int i = 0; i < 31; ++i) {
            const double t0 = bench::nowMs();
            view.render(&screen, QPoint(), QRegion(exposed), QWidget::RenderFlags());
            times.push_back(bench::nowMs() - t0);
        }
        // A figure for a paint that did not happen would be worthless: compare a few shown pixels.
        int wrong = 0;
        for (const QPoint p : { QPoint(0, 0), QPoint(1919, 1079), QPoint(777, 333) }) {
            const int sx = int(qint64(exposed.x() + p.x()) * 100 / percent);
            const int sy = int(qint64(exposed.y() + p.y()) * 100 / percent);
            wrong += screen.pixel(p) != qRgb(uchar(sx), uchar(sy), uchar(sx ^ sy));
        }
        if (wrong)
            std::printf("  %d of 3 sampled pixels wrong at %d%%\n", wrong, percent);
        return bench::median(times);
    };

    std::printf("picture: %d x %d, 24-bit (%.0f MB)\n", side, side, side * double(side) * 3 / 1e6);
    for (int percent : { 25, 100, 400 })
        std::printf("paint at %3d%%: %.2f ms median of 31 (target <= 16)\n", percent, paintAt(percent));

    paintAt(100);
    bench::resetPeakRss();
    paintAt(100);
    const long long peak100 = bench::peakRssBytes();
    bench::resetPeakRss();
    paintAt(400);
    const long long peak400 = bench::peakRssBytes();
    std::printf("peak memory at 100%%: %.1f MB, at 400%%: %.1f MB, growth %.2f MB (target <= 10)\n", peak100 / 1e6,
        peak400 / 1e6, (peak400 - peak100) / 1e6);
}
