// Extraction on charts drawn by matplotlib, against the data that drew them; and what bad input gets.
#include "ExtractModule.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cmath>
#include <cstring>
#include <thread>

using namespace qln::extract;

namespace {

struct Charts
{
    QTemporaryDir dir;
    QJsonObject manifest;
    bool made = false;
    QString error;
    Charts()
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral(QLN_TEST_DATA_DIR "/extract/make_charts.py"), dir.path() });
        made = python.waitForFinished(120000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
        error = QString::fromLocal8Bit(python.readAllStandardError());
        QFile f(dir.filePath(QStringLiteral("manifest.json")));
        if (made && f.open(QIODevice::ReadOnly))
            manifest = QJsonDocument::fromJson(f.readAll()).object();
    }
    QJsonObject chart(const char *name) const { return manifest.value(QLatin1String(name)).toObject(); }
    QImage picture(const QJsonObject &chart) const
    {
        return QImage(dir.filePath(chart.value(QLatin1String("file")).toString()))
            .convertToFormat(QImage::Format_RGB888);
    }
};

const Charts &charts()
{
    static Charts c;
    return c;
}

const Engine &engine()
{
    QString error;
    const Engine *e = qln::extractEngine(&error);
    if (!e)
        ADD_FAILURE() << error.toStdString();
    return *e;
}

std::vector<QPointF> points(const QJsonValue &v)
{
    std::vector<QPointF> out;
    for (const QJsonValue &p : v.toArray())
        out.emplace_back(p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble());
    return out;
}
QPoint pixel(const QJsonValue &v)
{
    return QPoint(v.toArray().at(0).toInt(), v.toArray().at(1).toInt());
}

// The distance from p to the polyline, and the index (fractional) of the nearest place along it.
std::pair<double, double> toCurve(const std::vector<QPointF> &curve, QPointF p)
{
    double best = 1e18, at = 0;
    for (size_t i = 1; i < curve.size(); ++i) {
        const QPointF a = curve[i - 1], d = curve[i] - a;
        const double len2 = d.x() * d.x() + d.y() * d.y();
        const double u
            = len2 > 0 ? std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2, 0.0, 1.0) : 0;
        const QPointF q = a + d * u;
        const double dist = std::hypot(p.x() - q.x(), p.y() - q.y());
        if (dist < best) {
            best = dist;
            at = double(i - 1) + u;
        }
    }
    return { best, at };
}

double nearest(const std::vector<QPointF> &set, QPointF p)
{
    double best = 1e18;
    for (const QPointF &q : set)
        best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
    return best;
}

class Extract : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(charts().made) << charts().error.toStdString(); }
    ColourMask maskAt(const QImage &picture, QPoint click, QRect region = {}) const
    {
        const QRgb colour = engine().pickColour(picture, click);
        const double tolerance = engine().suggestTolerance(picture, click, colour);
        return engine().selectColour(picture, region.isNull() ? picture.rect() : region, colour, tolerance, {});
    }
};

struct TraceCase
{
    const char *chart;
    int series;
    double rms, worst;
};

class TraceLine : public Extract, public testing::WithParamInterface<TraceCase>
{
};

// Along the whole curve, on its centre, in path order: through a crossing line of another colour drawn
// on top (thin, or thick enough to leave a gap wider than between dashes), through dashes, through a
// crossing of its own colour, round a loop.
TEST_P(TraceLine, FollowsTheTrueCurveEndToEnd)
{
    const TraceCase c = GetParam();
    const QJsonObject chart = charts().chart(c.chart);
    const QJsonObject series = chart.value(QLatin1String("series")).toArray().at(c.series).toObject();
    const std::vector<QPointF> truth = points(series.value(QLatin1String("truth")));
    const bool closed = series.value(QLatin1String("closed")).toBool();
    const QImage picture = charts().picture(chart);
    const QPoint click = pixel(series.value(QLatin1String("click")));
    const ColourMask mask = maskAt(picture, click);
    ASSERT_EQ(mask.failure, Failure::None);
    TraceParams params;
    params.spacing = 4;
    params.picture = &picture;
    const Proposal p = engine().traceLine(mask, click, params, {});
    ASSERT_EQ(p.failure, Failure::None);
    ASSERT_GT(p.points.size(), 20u);
    double sum2 = 0, worst = 0;
    QPointF worstAt;
    std::vector<double> along;
    for (const QPointF &q : p.points) {
        const auto [d, at] = toCurve(truth, q);
        sum2 += d * d;
        if (d > worst) {
            worst = d;
            worstAt = q;
        }
        along.push_back(at);
    }
    const double rms = std::sqrt(sum2 / p.points.size());
    EXPECT_LE(rms, c.rms);
    EXPECT_LE(worst, c.worst) << "at " << worstAt.x() << ", " << worstAt.y();
    // Path order: the nearest place on the true curve moves one way only (round once for a loop).
    const double n = double(truth.size() - 1);
    int backwards = 0;
    double covered = 0;
    for (size_t i = 1; i < along.size(); ++i) {
        double step = along[i] - along[i - 1];
        if (closed && std::abs(step) > n / 2)
            step -= std::copysign(n, step);
        if (step < 0)
            ++backwards;
        covered += std::abs(step);
    }
    const int direction = closed ? 0 : (along.back() > along.front() ? 1 : -1);
    EXPECT_TRUE(backwards == 0 || backwards == int(along.size()) - 1) << backwards << " steps back";
    (void)direction;
    // The whole curve, not a piece of it (the plot's frame clips the ends of some curves a little).
    EXPECT_GE(covered, 0.95 * n) << "covered " << covered << " of " << n;
    if (!closed) {
        EXPECT_LE(covered, 1.01 * n);
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, TraceLine,
    testing::Values(TraceCase { "cross_colours", 0, 0.5, 1.5 }, TraceCase { "cross_colours", 1, 0.5, 1.5 },
        TraceCase { "cross_same", 0, 0.5, 1.5 }, TraceCase { "cross_same", 1, 0.5, 1.5 },
        TraceCase { "loop", 0, 0.5, 1.5 }, TraceCase { "cross_colours_rot", 0, 1.0, 3.0 },
        TraceCase { "cross_colours_rot", 1, 1.0, 3.0 }, TraceCase { "cross_same_rot", 0, 1.0, 3.0 },
        TraceCase { "cross_same_rot", 1, 1.0, 3.0 }, TraceCase { "loop_rot", 0, 1.0, 3.0 },
        TraceCase { "cross_thick", 0, 0.5, 1.5 }, TraceCase { "cross_thick_rot", 0, 1.0, 3.0 },
        TraceCase { "markers", 0, 0.5, 1.5 }, TraceCase { "markers_rot", 0, 1.0, 3.0 },
        TraceCase { "error_lines", 0, 0.5, 1.5 }, TraceCase { "error_lines", 1, 0.5, 1.5 },
        TraceCase { "error_lines_rot", 1, 1.0, 3.0 }),
    [](const testing::TestParamInfo<TraceCase> &i) {
        return std::string(i.param.chart) + "_" + std::to_string(i.param.series);
    });

struct MarkerCase
{
    const char *chart;
    double single, pair, rms;
};

class FindMarkers : public Extract, public testing::WithParamInterface<MarkerCase>
{
};

// Every marker, filled or hollow, each at its centre; overlapping pairs split; nothing on the joining line, the axes,
// the ticks or the texts, all of the markers' colour.
TEST_P(FindMarkers, FindsEveryMarkerAndNothingElse)
{
    const MarkerCase c = GetParam();
    const QJsonObject chart = charts().chart(c.chart);
    const std::vector<QPointF> singles = points(chart.value(QLatin1String("markers")));
    const std::vector<QPointF> pairs = points(chart.value(QLatin1String("pairs")));
    const QImage picture = charts().picture(chart);
    const QPoint click = pixel(chart.value(QLatin1String("click")));
    const ColourMask mask = maskAt(picture, click);
    MarkerParams params;
    params.picture = &picture;
    const Proposal p = engine().findMarkers(mask, click, params, {});
    ASSERT_EQ(p.failure, Failure::None);
    double sum2 = 0;
    for (const QPointF &t : singles) {
        const double d = nearest(p.points, t);
        EXPECT_LE(d, c.single) << "marker at " << t.x() << ", " << t.y();
        sum2 += d * d;
    }
    EXPECT_LE(std::sqrt(sum2 / singles.size()), c.rms);
    for (const QPointF &t : pairs)
        EXPECT_LE(nearest(p.points, t), c.pair) << "pair member at " << t.x() << ", " << t.y();
    std::vector<QPointF> all = singles;
    all.insert(all.end(), pairs.begin(), pairs.end());
    for (const QPointF &q : p.points)
        EXPECT_LE(nearest(all, q), 1.5) << "a point off the markers at " << q.x() << ", " << q.y();
    EXPECT_EQ(p.points.size(), all.size());
}

INSTANTIATE_TEST_SUITE_P(Charts, FindMarkers,
    testing::Values(MarkerCase { "markers", 0.3, 1.0, 0.3 }, MarkerCase { "markers_rot", 1.5, 1.5, 1.0 },
        MarkerCase { "hollow_circles", 0.3, 0, 0.3 }, MarkerCase { "hollow_circles_rot", 1.5, 0, 1.0 },
        MarkerCase { "hollow_squares", 0.3, 0, 0.3 }, MarkerCase { "hollow_squares_rot", 1.5, 0, 1.0 },
        MarkerCase { "error_bars", 0.3, 0, 0.3 }, MarkerCase { "error_bars_rot", 1.5, 0, 1.0 }),
    [](const testing::TestParamInfo<MarkerCase> &i) { return std::string(i.param.chart); });

struct BarCase
{
    const char *chart;
    double worst, rms;
};

class FindBars : public Extract, public testing::WithParamInterface<BarCase>
{
};

// One point at the middle of each bar's end, of the clicked colour only, upward, downward or sideways; on
// a scan put in askew too, whose baseline tilts.
TEST_P(FindBars, PutsAPointOnEveryBarsEnd)
{
    const BarCase c = GetParam();
    const QJsonObject chart = charts().chart(c.chart);
    const std::vector<QPointF> truth = points(chart.value(QLatin1String("bars")));
    const QImage picture = charts().picture(chart);
    const QPoint click = pixel(chart.value(QLatin1String("click")));
    const ColourMask mask = maskAt(picture, click);
    const Proposal p = engine().findBars(mask, click, {}, {});
    ASSERT_EQ(p.failure, Failure::None);
    EXPECT_EQ(p.points.size(), truth.size());
    double sum2 = 0;
    for (const QPointF &t : truth) {
        const double d = nearest(p.points, t);
        EXPECT_LE(d, c.worst) << "bar end at " << t.x() << ", " << t.y();
        sum2 += d * d;
    }
    EXPECT_LE(std::sqrt(sum2 / truth.size()), c.rms);
}

INSTANTIATE_TEST_SUITE_P(Charts, FindBars,
    testing::Values(BarCase { "bars", 1.0, 1.0 }, BarCase { "hbars", 1.0, 1.0 }, BarCase { "bars_rot", 1.5, 1.0 },
        BarCase { "hbars_rot", 1.5, 1.0 }),
    [](const testing::TestParamInfo<BarCase> &i) { return std::string(i.param.chart); });

struct EndCase
{
    const char *name;
    int width; // of the traced line
    std::vector<std::pair<int, int>> pieces; // its stretches along y = 100, from x to x
    QLineF band; // a red line drawn over it, 20 px wide (none when null)
    bool picture; // whether the tracer sees the picture
    double lastX; // where the trace must end
};

// The line goes on across a gap up to the longest bridged, and under a line of another colour drawn on top
// however wide (given the picture); it ends where it ends, not at the next piece of its colour beyond a
// longer gap on the paper, also when it ends under a line drawn on top.
TEST_F(Extract, TraceLineEndsWhereTheLineEnds)
{
    const EndCase cases[] = {
        { "gap within reach", 2, { { 20, 190 }, { 200, 380 } }, {}, true, 380 },
        { "gap beyond reach", 2, { { 20, 180 }, { 200, 380 } }, {}, true, 180 },
        { "under a wide band", 2, { { 20, 380 } }, QLineF(200, 40, 200, 160), true, 380 },
        { "under a slanted band", 2, { { 20, 380 } }, QLineF(170, 40, 230, 160), true, 380 },
        { "thick, under a slanted band", 12, { { 20, 380 } }, QLineF(170, 20, 230, 180), true, 380 },
        { "under a wide band, picture unknown", 2, { { 20, 380 } }, QLineF(200, 40, 200, 160), false, 190 },
        { "ends under a band", 2, { { 20, 200 }, { 240, 380 } }, QLineF(200, 40, 200, 160), true, 190 },
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(400, 200, QImage::Format_RGB888);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            // Pixel centres lie on whole positions of the picture's frame, half way in the painter's.
            painter.translate(0.5, 0.5);
            painter.setPen(QPen(QColor(31, 119, 180), c.width, Qt::SolidLine, Qt::FlatCap));
            for (const auto &[from, to] : c.pieces)
                painter.drawLine(QPointF(from, 100), QPointF(to, 100));
            if (!c.band.isNull()) {
                painter.setPen(QPen(QColor(214, 39, 40), 20, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(c.band);
            }
        }
        const QPoint click(60, 100);
        TraceParams params;
        params.spacing = 2;
        params.maxGap = 12;
        params.picture = c.picture ? &picture : nullptr;
        const Proposal p = engine().traceLine(maskAt(picture, click), click, params, {});
        ASSERT_TRUE(p.ok());
        EXPECT_NEAR(p.points.front().x(), 20, 2);
        EXPECT_NEAR(p.points.back().x(), c.lastX, c.lastX == 380 ? 2 : 12);
        for (const QPointF &q : p.points)
            EXPECT_NEAR(q.y(), 100, 1.0) << "at " << q.x();
    }
}

// A click on a place adds the point the method would find there.
TEST_F(Extract, OnePointAtAClickIsFoundTheMethodsWay)
{
    const QJsonObject lines = charts().chart("cross_colours");
    const QJsonObject s = lines.value(QLatin1String("series")).toArray().at(0).toObject();
    const std::vector<QPointF> truth = points(s.value(QLatin1String("truth")));
    const QImage linePicture = charts().picture(lines);
    const QPoint lineClick = pixel(s.value(QLatin1String("click")));
    const Proposal onLine = engine().lineCentreAt(maskAt(linePicture, lineClick), lineClick + QPoint(0, 2));
    ASSERT_EQ(onLine.points.size(), 1u);
    EXPECT_LE(toCurve(truth, onLine.points[0]).first, 0.5);

    const QJsonObject m = charts().chart("markers");
    const std::vector<QPointF> markers = points(m.value(QLatin1String("markers")));
    const QImage markerPicture = charts().picture(m);
    const QPoint first = pixel(m.value(QLatin1String("click")));
    const ColourMask mask = maskAt(markerPicture, first);
    const QPoint other = markers[7].toPoint() + QPoint(3, -2);
    const Proposal marker = engine().markerCentreAt(mask, first, other, {});
    ASSERT_EQ(marker.points.size(), 1u);
    EXPECT_LE(std::hypot(marker.points[0].x() - markers[7].x(), marker.points[0].y() - markers[7].y()), 0.3);
    // Off every marker there is none to add.
    EXPECT_EQ(engine().markerCentreAt(mask, first, QPoint(300, 60), {}).failure, Failure::NoMarker);

    const QJsonObject b = charts().chart("bars");
    const std::vector<QPointF> ends = points(b.value(QLatin1String("bars")));
    const QImage barPicture = charts().picture(b);
    const QPoint barClick = pixel(b.value(QLatin1String("click")));
    const Proposal bar = engine().barEndAt(maskAt(barPicture, barClick), barClick, ends[4].toPoint() + QPoint(0, 30));
    ASSERT_EQ(bar.points.size(), 1u);
    EXPECT_LE(std::hypot(bar.points[0].x() - ends[4].x(), bar.points[0].y() - ends[4].y()), 1.0);
}

// The colour test is the ΔE the table says: checked against a plain conversion for every 24-bit colour.
TEST_F(Extract, ColourSelectionIsTheLabDistanceForEveryColour)
{
    QImage all(4096, 4096, QImage::Format_RGB888);
    for (int i = 0; i < (1 << 24); ++i) {
        uchar *p = all.scanLine(i >> 12) + 3 * (i & 4095);
        p[0] = uchar(i >> 16);
        p[1] = uchar(i >> 8);
        p[2] = uchar(i);
    }
    auto lab = [](int r, int g, int b) {
        auto lin = [](int c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const double R = lin(r), G = lin(g), B = lin(b);
        const double xyz[3] = { (0.4124564 * R + 0.3575761 * G + 0.1804375 * B) / 0.95047,
            0.2126729 * R + 0.7151522 * G + 0.0721750 * B, (0.0193339 * R + 0.1191920 * G + 0.9503041 * B) / 1.08883 };
        double f[3];
        for (int k = 0; k < 3; ++k)
            f[k] = xyz[k] > 216.0 / 24389 ? std::cbrt(xyz[k]) : (24389.0 / 27 * xyz[k] + 16) / 116;
        return std::array<double, 3> { 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2]) };
    };
    for (const auto &[colour, tolerance] : { std::pair { qRgb(31, 119, 180), 30.0 }, std::pair { qRgb(0, 0, 0), 12.5 },
             std::pair { qRgb(250, 250, 250), 3.0 } }) {
        const ColourMask mask = engine().selectColour(all, all.rect(), colour, tolerance, {});
        const auto t = lab(qRed(colour), qGreen(colour), qBlue(colour));
        qint64 wrong = 0, inside = 0;
        for (int i = 0; i < (1 << 24); ++i) {
            const auto c = lab(i >> 16, (i >> 8) & 255, i & 255);
            const double d = std::sqrt(
                (c[0] - t[0]) * (c[0] - t[0]) + (c[1] - t[1]) * (c[1] - t[1]) + (c[2] - t[2]) * (c[2] - t[2]));
            const bool want = d <= tolerance;
            const bool got = mask.bits.constScanLine(i >> 12)[i & 4095] != 0;
            inside += want;
            if (want != got && std::abs(d - tolerance) > 1e-6)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "colour " << std::hex << colour;
        EXPECT_EQ(mask.matchedPixels, inside);
    }
}

// Bad input gets a reason or a proposal, never a hang, a crash or a change to the picture.
TEST_F(Extract, BadInputGetsAReason)
{
    const QJsonObject chart = charts().chart("cross_colours");
    const QJsonObject s = chart.value(QLatin1String("series")).toArray().at(0).toObject();
    const QImage picture = charts().picture(chart);
    const QImage before = picture.copy();
    const QPoint click = pixel(s.value(QLatin1String("click")));
    const QRgb colour = engine().pickColour(picture, click);

    // A region of one pixel: on the line it is no line; beside it, no pixels; the click outside it.
    const ColourMask one = engine().selectColour(picture, QRect(click, QSize(1, 1)), colour, defaultTolerance, {});
    EXPECT_EQ(engine().traceLine(one, click, {}, {}).failure, Failure::NoLine);
    EXPECT_EQ(engine().findMarkers(one, click, {}, {}).failure, Failure::NoMarker);
    EXPECT_EQ(engine().findBars(one, click, {}, {}).failure, Failure::NoBars);
    const ColourMask paper = engine().selectColour(picture, QRect(5, 5, 1, 1), colour, defaultTolerance, {});
    EXPECT_EQ(paper.failure, Failure::NoPixels);
    EXPECT_EQ(engine().traceLine(paper, QPoint(5, 5), {}, {}).failure, Failure::NoPixels);
    EXPECT_EQ(engine().traceLine(maskAt(picture, click, QRect(0, 0, 50, 50)), click, {}, {}).failure,
        Failure::ClickOutsideRegion);

    // A colour that takes the whole picture.
    const ColourMask everything = engine().selectColour(picture, picture.rect(), colour, 400, {});
    EXPECT_EQ(everything.failure, Failure::ColourEverywhere);
    for (const Proposal &p : { engine().traceLine(everything, click, {}, {}),
             engine().findMarkers(everything, click, {}, {}), engine().findBars(everything, click, {}, {}) })
        EXPECT_EQ(p.failure, Failure::ColourEverywhere);

    // Tolerance 0: the exact colour only, still a line where the line has that colour throughout.
    const ColourMask exact = engine().selectColour(picture, picture.rect(), qRgb(31, 119, 180), 0, {});
    ASSERT_EQ(exact.failure, Failure::None);
    qint64 same = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            same += picture.pixel(x, y) == qRgb(31, 119, 180);
    EXPECT_EQ(exact.matchedPixels, same);
    const Proposal traced = engine().traceLine(exact, click, {}, {});
    EXPECT_TRUE(traced.ok() || traced.failure == Failure::NoLine || traced.failure == Failure::ClickNotOnColour);

    // Cancelled before or while it runs: a reason, no proposal.
    std::atomic<bool> cancel { true };
    Control stopped;
    stopped.cancel = &cancel;
    EXPECT_EQ(
        engine().selectColour(picture, picture.rect(), colour, defaultTolerance, stopped).failure, Failure::Cancelled);
    const ColourMask mask = maskAt(picture, click);
    EXPECT_EQ(engine().traceLine(mask, click, {}, stopped).failure, Failure::Cancelled);
    EXPECT_EQ(picture, before);
}

// A 30000 x 30000 picture (its pages shared zeros, so the test costs little memory but the mask): black
// paper with one white line across.
TEST_F(Extract, HugePictureGetsAProposalAndCancels)
{
    const qint64 w = 30000, h = 30000, stride = w * 3;
    void *memory
        = mmap(nullptr, size_t(stride * h), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    {
        QImage huge(static_cast<uchar *>(memory), int(w), int(h), qsizetype(stride), QImage::Format_RGB888);
        const int y0 = 15000;
        for (int x = 100; x < 29900; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                std::memset(static_cast<uchar *>(memory) + (y0 + dy + (x / 300)) * stride + x * 3, 255, 3);
        const QPoint click(15000, y0 + 50);
        std::atomic<bool> cancel { false };
        Control control;
        control.cancel = &cancel;
        std::atomic<int> last { -1 };
        control.progress = [&](int percent) { last = percent; };
        {
            const ColourMask mask
                = engine().selectColour(huge, huge.rect(), qRgb(255, 255, 255), defaultTolerance, control);
            ASSERT_EQ(mask.failure, Failure::None);
            EXPECT_EQ(last.load(), 100);
            EXPECT_EQ(mask.matchedPixels, 3 * (29900 - 100));
            TraceParams params;
            params.spacing = 100;
            const Proposal p = engine().traceLine(mask, click, params, control);
            ASSERT_TRUE(p.ok());
            EXPECT_NEAR(p.points.front().x(), 100, 2);
            EXPECT_NEAR(p.points.back().x(), 29899, 2);
        }
        // Cancelled from another thread while selecting.
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            cancel = true;
        });
        const ColourMask stopped = engine().selectColour(huge, huge.rect(), qRgb(255, 255, 255), 20, control);
        stopper.join();
        EXPECT_EQ(stopped.failure, Failure::Cancelled);
    }
    munmap(memory, size_t(stride * h));
}

} // namespace
