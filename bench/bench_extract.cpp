#include "Bench.h"
#include "StallMeter.h"

#include "AppWindows.h"
#include "ExtractModule.h"
#include "ExtractPanel.h"
#include "PictureView.h"
#include "TForm1Access.h"
#include "UserDialogs.h"
#include "codecs/PngEncoder.h"
#include "unit1.h"

#include <QAction>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTest>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

using namespace qln::extract;

namespace {

const QColor barGreen(44, 160, 44);
constexpr int barBase = 11500;
int barHeight(int i)
{
    return 300 + 97 * (i % 7);
}

// A 12000 x 12000 scan of a chart: paper with a little noise, a frame, grid lines, a sine curve in blue
// crossing the whole picture, a red one crossing it, a row of blue markers and green bars along the
// bottom.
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
    painter.setBrush(barGreen);
    for (int x = 700, i = 0; x + 80 < size - 400; x += 500, ++i)
        painter.drawRect(QRectF(x, barBase - barHeight(i), 80, barHeight(i)));
    return img;
}

// The blue curve's length as drawn (the polyline of scan()), for the points a whole trace gives.
double blueCurveLength(int size)
{
    double length = 0;
    for (int x = 4; x <= size; x += 4) {
        const double y0 = size * 0.35 * std::sin((x - 4) * 6.0 / size), y1 = size * 0.35 * std::sin(x * 6.0 / size);
        length += std::hypot(4.0, y1 - y0);
    }
    return length;
}

// How much of the blue curve a trace covers, beside the whole of it.
std::string coverage(const std::vector<QPointF> &points, int size, double spacing)
{
    if (points.empty())
        return "no points";
    const auto [lo, hi]
        = std::minmax_element(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    char text[200];
    std::snprintf(text, sizeof text,
        "%zu points over x %.0f to %.0f (the whole curve: about %.0f points over x 0 to %d)", points.size(), lo->x(),
        hi->x(), blueCurveLength(size) / spacing + 1, size - 1);
    return text;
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

    // OpenCV's own per-pixel colour threshold over the same pixels (on one thread, as it runs): a box
    // around the colour, into a new mask each time as ours makes one.
    const cv::Mat rgb(size, size, CV_8UC3, const_cast<uchar *>(picture.constBits()), size_t(picture.bytesPerLine()));
    auto reference = [&] {
        cv::Mat out;
        const double t0 = bench::nowMs();
        cv::inRange(rgb, cv::Scalar(31 - 25, 119 - 25, 180 - 25), cv::Scalar(31 + 25, 119 + 25, 180 + 25), out);
        return bench::nowMs() - t0;
    };
    auto ours = [&](qint64 *matched) {
        const double t0 = bench::nowMs();
        const ColourMask mask = engine->selectColour(picture, picture.rect(), blue, tolerance, {});
        const double ms = bench::nowMs() - t0;
        if (matched)
            *matched = mask.matchedPixels;
        return ms;
    };

    const long long before = bench::currentRssBytes();
    bench::resetPeakRss();
    qint64 matched = 0;
    const double first = ours(&matched);
    std::vector<double> again;
    for (int i = 0; i < 3; ++i)
        again.push_back(ours(nullptr));
    const int threads = cv::getNumThreads();
    // On one thread, in turns with the reference, so both see the same machine.
    cv::setNumThreads(1);
    std::vector<double> inRange, oneThread, ratios;
    for (int i = 0; i < 5; ++i) {
        inRange.push_back(reference());
        oneThread.push_back(ours(nullptr));
        ratios.push_back(oneThread.back() / inRange.back());
    }
    cv::setNumThreads(threads);
    const double ref = bench::median(inRange);
    std::printf("  colour selection, %lld px: cv::inRange %.1f ms | ours %.1f ms (%.2f x) on %d threads; on one "
                "thread in turns, cv::inRange %.1f ms | ours %.1f ms: %.2f x (turns %.2f to %.2f x); first call "
                "with its table %.1f ms; %lld px matched\n",
        pixels, ref, bench::median(again), bench::median(again) / ref, threads, ref, bench::median(oneThread),
        bench::median(ratios), *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()), first, matched);

    const ColourMask mask = engine->selectColour(picture, picture.rect(), blue, tolerance, {});
    TraceParams params;
    params.spacing = 20;
    params.picture = &picture;
    const QPoint onCurve(size / 4, int(std::lround(size / 2 + size * 0.35 * std::sin(size / 4 * 6.0 / size))));
    std::vector<double> traces;
    std::vector<QPointF> traced;
    for (int i = 0; i < 3; ++i) {
        const double t0 = bench::nowMs();
        const Proposal p = engine->traceLine(mask, onCurve, params, {});
        traces.push_back(bench::nowMs() - t0);
        traced = p.points;
    }
    std::printf("  trace of a curve crossing the picture (through a crossing curve and the grid): %.1f ms (target at "
                "most 1000 ms), %s\n",
        bench::median(traces), coverage(traced, size, params.spacing).c_str());

    const double t0 = bench::nowMs();
    const Proposal markers = engine->findMarkers(mask, QPoint(600, int(size * 0.12)), {}, {});
    std::printf("  markers over the whole picture: %.1f ms, %zu found (23 drawn)\n", bench::nowMs() - t0,
        markers.points.size());

    const long long added = bench::peakRssBytes() - before;
    std::printf("  memory added by masks and working images (peak over the picture): %.1f MB = %.2f bytes a pixel "
                "(budget 2 bytes a pixel + 64 MB = %.0f MB)\n",
        added / 1048576.0, double(added) / pixels, (2.0 * pixels + 64 * 1048576.0) / 1048576.0);
}

// Closing the window asks whether to keep the pasted picture: it is not kept.
class KeepNothing : public qln::UserDialogs
{
public:
    QMessageBox::StandardButton ask(
        QWidget *, const QString &, const QString &, QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return QMessageBox::No;
    }
};

// A press and release on the picture at a picture pixel (the view at 100 %), as the mouse sends them.
void clickPicture(QWidget *view, QPoint at)
{
    const QPointF pos(at);
    QMouseEvent press(QEvent::MouseButtonPress, pos, view->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, view->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(view, &release);
}

QLN_BENCH("extract window: the longest stall of the window during each extraction on 12000 x 12000")
{
    const int size = 12000;
    {
        const qln::PngResult png = qln::encodePngFast(scan(size));
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("image/png"), png.bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    KeepNothing dialogs;
    struct Installed
    {
        explicit Installed(qln::UserDialogs *d) { qln::setUserDialogs(d); }
        ~Installed() { qln::setUserDialogs(nullptr); }
    } installed(&dialogs);
    qln::AppWindows windows;
    TForm1 &f = *windows.form;
    f.resize(1200, 800);
    f.show();
    (void)QTest::qWaitFor([&] { return !ui(f).FirstPaint; }, 5000);
    ui(f).EditPaste1->trigger();
    (void)QTest::qWaitFor([&] { return !f.busy(); }, 300000);
    QGuiApplication::clipboard()->clear();
    if (f.document().picture().width() != size) {
        std::printf("  the picture was not pasted\n");
        return;
    }
    auto *panel = f.findChild<ExtractPanel *>();
    auto *tolerance = panel->findChild<QDoubleSpinBox *>(QStringLiteral("tolerance"));
    QWidget *view = ui(f).Image1;
    bench::StallMeter meter;
    // Each step from the user's action until the panel has taken the outcome, the event loop turning.
    auto step = [&](const std::function<void()> &act, double *stall) {
        meter.start();
        const double t0 = bench::nowMs();
        act();
        (void)QTest::qWaitFor([&] { return !panel->working(); }, 300000);
        const double ms = bench::nowMs() - t0;
        *stall = meter.stop();
        return ms;
    };
    struct Method
    {
        const char *name;
        QAction *action;
        QPoint click;
    };
    const Method methods[] = {
        { "Trace Line", panel->TraceLine1,
            QPoint(size / 4, int(std::lround(size / 2 + size * 0.35 * std::sin(size / 4 * 6.0 / size)))) },
        { "Find Markers", panel->FindMarkers1, QPoint(600, int(size * 0.12)) },
        { "Bars", panel->Bars1, QPoint(740, barBase - 100) },
    };
    std::printf("  step: time to the panel's outcome / the window's longest stall (target: no stall over 100 ms)\n");
    for (const Method &m : methods) {
        double pickStall = 0, toleranceStall = 0, removeStall = 0, addStall = 0, acceptStall = 0, undoStall = 0;
        const double pick = step(
            [&] {
                m.action->trigger();
                clickPicture(view, m.click);
            },
            &pickStall);
        const size_t proposed = panel->proposal().size();
        const std::string traced = m.action == panel->TraceLine1
            ? coverage(panel->proposal(), size, panel->findChild<QDoubleSpinBox *>(QStringLiteral("spacing"))->value())
            : std::string();
        const double change = step([&] { QTest::keyClick(tolerance, Qt::Key_Up); }, &toleranceStall);
        // Off the proposal and back: a click on a proposed point takes it out, a click there again adds
        // the one the method finds there.
        const QPoint again = panel->proposal().empty() ? m.click : panel->proposal()[proposed / 2].toPoint();
        const double remove = step([&] { clickPicture(view, again); }, &removeStall);
        const double add = step([&] { clickPicture(view, again); }, &addStall);
        const size_t points = panel->proposal().size();
        const double accept = step([&] { QTest::mouseClick(panel->acceptButton(), Qt::LeftButton); }, &acceptStall);
        const int recorded = f.document().pointCount();
        const double undo = step([&] { ui(f).EditUndo1->trigger(); }, &undoStall);
        std::printf("  %-12s pick %.0f / %.0f ms (%zu points), tolerance up %.0f / %.0f ms, click off %.0f / %.0f "
                    "ms, click on %.0f / %.0f ms (%zu points), accept %.0f / %.0f ms (%d recorded), undo %.0f / "
                    "%.0f ms (%d left)\n",
            m.name, pick, pickStall, proposed, change, toleranceStall, remove, removeStall, add, addStall, points,
            accept, acceptStall, recorded, undo, undoStall, f.document().pointCount());
        if (!traced.empty())
            std::printf("  %-12s traced %s\n", "", traced.c_str());
    }
    f.close();
}

} // namespace
