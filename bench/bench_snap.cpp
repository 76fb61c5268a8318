#include "Bench.h"

#include "Document.h"
#include "PictureView.h"
#include "calibration/CalibrationGrid.h"
#include "snap/SnapToCentre.h"

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <sys/mman.h>

namespace {

// A 30000 x 30000 picture (2.7 GB) whose pages the kernel hands out only when touched: a band of white
// rows with markers is written, the rest is never read by a click. Freed with the image.
QImage hugePicture(int w, int h, int bandTop, int bandHeight)
{
    const qsizetype bpl = qsizetype(w) * 3;
    const size_t bytes = size_t(bpl) * size_t(h);
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return QImage();
    auto *data = static_cast<uchar *>(p);
    for (int y = bandTop; y < bandTop + bandHeight; ++y)
        std::fill(data + qsizetype(y) * bpl, data + qsizetype(y + 1) * bpl, uchar(255));
    struct Mapping
    {
        void *p;
        size_t bytes;
    };
    return QImage(
        data, w, h, bpl, QImage::Format_RGB888,
        [](void *info) {
            auto *m = static_cast<Mapping *>(info);
            munmap(m->p, m->bytes);
            delete m;
        },
        new Mapping { p, bytes });
}

// An antialiased black disc, 4 x 4 samples a pixel.
void disc(QImage &img, QPointF c, double r)
{
    for (int y = int(c.y() - r) - 1; y <= int(c.y() + r) + 1; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = int(c.x() - r) - 1; x <= int(c.x() + r) + 1; ++x) {
            int in = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    in += std::hypot(x - 0.375 + sx * 0.25 - c.x(), y - 0.375 + sy * 0.25 - c.y()) <= r;
            const uchar v = uchar(std::lround(255.0 * (1.0 - in / 16.0)));
            std::fill(line + 3 * x, line + 3 * x + 3, v);
        }
    }
}

struct Figures
{
    double median = 0, p99 = 0;
};

Figures figures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return { v[v.size() / 2], v[v.size() * 99 / 100] };
}

void clicks(int w, int h)
{
    const int band = h / 2 - 100;
    QImage picture = w >= 20000 ? hugePicture(w, h, band, 200) : QImage(w, h, QImage::Format_RGB888);
    if (picture.isNull()) {
        std::printf("  could not map a %d x %d picture\n", w, h);
        return;
    }
    if (w < 20000)
        picture.fill(Qt::white);
    std::vector<QPointF> centres;
    for (int i = 0; i < 400; ++i) {
        const QPointF c(40 + i * 37.3 + 0.21 * (i % 5), band + 40 + (i % 7) * 17.1);
        if (c.x() + 10 >= w)
            break;
        disc(picture, c, 3.5);
        centres.push_back(c);
    }
    qln::Document doc;
    doc.start(std::move(picture), qln::PictureSource());
    const long long rss = bench::currentRssBytes();
    std::vector<double> plain, snapOnly, snapped;
    int found = 0;
    double worst = 0;
    for (int round = 0; round < 5; ++round)
        for (size_t i = 0; i < centres.size(); ++i) {
            const QPoint click(int(std::lround(centres[i].x() + 1 + round % 3)), int(std::lround(centres[i].y() - 2)));
            double t0 = bench::nowMs();
            doc.recordPoint(click, 0, 0x0000FF);
            plain.push_back(bench::nowMs() - t0);
            doc.undo();

            t0 = bench::nowMs();
            const std::optional<qln::SnapResult> s = qln::snapToCentre(doc.picture(), QPointF(click));
            snapOnly.push_back(bench::nowMs() - t0);

            t0 = bench::nowMs();
            const std::optional<qln::SnapResult> s2 = qln::snapToCentre(doc.picture(), QPointF(click));
            const QPoint at
                = s2 ? QPoint(int(std::lround(s2->position.x())), int(std::lround(s2->position.y()))) : click;
            doc.recordPoint(at, 0, 0x0000FF);
            snapped.push_back(bench::nowMs() - t0);
            doc.undo();
            if (s) {
                ++found;
                worst = std::max(worst, std::hypot(s->position.x() - centres[i].x(), s->position.y() - centres[i].y()));
            }
        }
    const Figures a = figures(plain), b = figures(snapOnly), c = figures(snapped);
    std::printf("  %5d x %5d: plain click %.4f ms (p99 %.4f) | snap alone %.4f ms (p99 %.4f) | snap + click %.4f ms "
                "(p99 %.4f); snapped %d of %zu, worst miss %.3f px; resident %.0f MB\n",
        w, h, a.median, a.p99, b.median, b.p99, c.median, c.p99, found, plain.size(), worst, rss / 1048576.0);
}

} // namespace

// A click with Snap to Centre reads a small window around it: its cost does not grow with the picture.
QLN_BENCH("snap to centre: a click on a marker, plain and snapped, 1000 x 1000 and 30000 x 30000")
{
    clicks(1000, 1000);
    clicks(30000, 30000);
}

// The calibration grid is worked out once per calibration; the view then only draws its lines.
QLN_BENCH("calibration grid of a 12000 x 12000 picture: affine, perspective, polar")
{
    const QRectF picture(0, 0, 12000, 12000);
    qln::ChartAxesReference r;
    r.pixels = { QPointF(1000, 11000), QPointF(11000, 10900), QPointF(1000, 11000), QPointF(1100, 1000) };
    r.values = { 0, 100, 1, 1e6 };
    r.logY = true;
    qln::PerspectiveReference pr;
    pr.pixels = { QPointF(600, 11000), QPointF(11500, 10500), QPointF(10500, 900), QPointF(1300, 1500) };
    pr.values = { qln::ChartValue { 0, 0 }, qln::ChartValue { 10, 0 }, qln::ChartValue { 10, 100 },
        qln::ChartValue { 0, 100 } };
    qln::PolarReference polar;
    polar.centre = QPointF(6000, 6000);
    polar.radiusPoint = QPointF(11000, 6000);
    polar.anglePoint = QPointF(6000, 1000);
    polar.radius = 50;
    const std::pair<const char *, qln::GridMap> maps[]
        = { { "affine, log y", qln::gridMapOf(*qln::ChartAxes::make(r)) },
              { "perspective", qln::gridMapOf(*qln::PerspectiveMap::make(pr)) },
              { "polar", qln::gridMapOf(*qln::PolarMap::make(polar)) } };
    for (const auto &[name, map] : maps) {
        std::vector<double> times;
        size_t lines = 0, points = 0;
        for (int i = 0; i < 50; ++i) {
            const double t0 = bench::nowMs();
            const std::vector<qln::GridLine> grid = qln::calibrationGrid(map, picture);
            times.push_back(bench::nowMs() - t0);
            lines = grid.size();
            points = 0;
            for (const qln::GridLine &g : grid)
                points += size_t(g.path.size());
        }
        std::printf("  %-14s %3zu lines, %5zu vertices, worked out in %.3f ms (median of 50)\n", name, lines, points,
            bench::median(times));
    }
}

// The grid drawn over the picture: a 1920 x 1080 viewport of a 12000 x 12000 picture painted without it
// and with it (log axes and a polar grid, the most lines), in the same run.
QLN_BENCH("paint a 1920 x 1080 viewport with and without the calibration grid")
{
    const int side = 12000;
    QImage picture(side, side, QImage::Format_RGB888);
    picture.fill(Qt::white);
    PictureView view;
    view.setPicture(&picture);
    QImage screen(1920, 1080, QImage::Format_RGB32);
    qln::ChartAxesReference r;
    r.pixels = { QPointF(1000, 11000), QPointF(11000, 10900), QPointF(1000, 11000), QPointF(1100, 1000) };
    r.values = { 1, 1e5, 1, 1e6 };
    r.logX = true;
    r.logY = true;
    qln::PolarReference polar;
    polar.centre = QPointF(6000, 6000);
    polar.radiusPoint = QPointF(11000, 6000);
    polar.anglePoint = QPointF(6000, 1000);
    polar.radius = 50;
    std::vector<PictureView::PictureLine> lines;
    const QRectF rect(-0.5, -0.5, side, side);
    for (const qln::GridMap &map :
        { qln::gridMapOf(*qln::ChartAxes::make(r)), qln::gridMapOf(*qln::PolarMap::make(polar)) })
        for (const qln::GridLine &g : qln::calibrationGrid(map, rect))
            lines.push_back({ g.path, QColor(255, 0, 255), Qt::SolidLine });
    auto paintAt = [&](int percent) {
        const int zoomed = int(qint64(side) * percent / 100);
        view.setZoom(percent * 10);
        view.resize(zoomed, zoomed);
        const QRect exposed(std::max(0, zoomed / 2 - 960), std::max(0, zoomed / 2 - 540), 1920, 1080);
        std::vector<double> times;
        for (int i = 0; i < 31; ++i) {
            const double t0 = bench::nowMs();
            view.render(&screen, QPoint(), QRegion(exposed), QWidget::RenderFlags());
            times.push_back(bench::nowMs() - t0);
        }
        return bench::median(times);
    };
    for (int percent : { 25, 100, 400 }) {
        view.setPictureLines({});
        const double without = paintAt(percent);
        view.setPictureLines(lines);
        const double with = paintAt(percent);
        std::printf("  at %3d%%: %.2f ms without the grid, %.2f ms with its %zu lines (median of 31)\n", percent,
            without, with, lines.size());
    }
}
