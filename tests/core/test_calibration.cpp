#include "ChartAxes.h"
#include "CoreFixtures.h"
#include "Document.h"
#include "calibration/AxesFit.h"
#include "calibration/Calibration.h"
#include "calibration/CalibrationGrid.h"
#include "calibration/CalibrationJson.h"
#include "calibration/Perspective.h"
#include "calibration/Polar.h"
#include "calibration/TimeAxis.h"
#include "calibration/Uncertainty.h"
#include "snap/SnapToCentre.h"
#include "writers/ChartValueWriter.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace qln;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A chart drawn with its X axis along u and its Y axis along v (pixels per axis unit, from origin), as in
// the four-point tests: x = a0 + ..., log axes in log10.
struct Chart
{
    QPointF origin;
    QPointF u, v;
    bool logX = false, logY = false;
    double ax(double x) const { return logX ? std::log10(x) : x; }
    double ay(double y) const { return logY ? std::log10(y) : y; }
    QPointF pixelOf(double x, double y) const { return origin + ax(x) * u + ay(y) * v; }
};

AxesFitInput referencesOn(const Chart &c, const std::vector<double> &xs, const std::vector<double> &ys)
{
    AxesFitInput in;
    in.logX = c.logX;
    in.logY = c.logY;
    const double y0 = c.logY ? 1.0 : 0.0, x0 = c.logX ? 1.0 : 0.0;
    for (double x : xs)
        in.x.push_back({ c.pixelOf(x, y0), x });
    for (double y : ys)
        in.y.push_back({ c.pixelOf(x0, y), y });
    return in;
}

} // namespace

// With two references per axis the fit is the four-point map itself, exactly.
TEST(AxesFit, TwoPerAxisIsTheFourPointMap)
{
    AxesFitInput in;
    in.x = { { QPointF(20.5, 500.25), 0.001 }, { QPointF(700, 460), 1000 } };
    in.y = { { QPointF(21, 499), -3 }, { QPointF(60.75, 20), 12 } };
    in.logX = true;
    ChartAxesReference r;
    r.pixels = { in.x[0].pixel, in.x[1].pixel, in.y[0].pixel, in.y[1].pixel };
    r.values = { 0.001, 1000, -3, 12 };
    r.logX = true;
    const std::optional<AxesFit> fit = fitChartAxes(in);
    const std::optional<ChartAxes> four = ChartAxes::make(r);
    ASSERT_TRUE(fit && four);
    EXPECT_EQ(fit->axes.reference(), four->reference());
    for (QPointF p : { QPointF(0, 0), QPointF(333.3, 222.2), QPointF(1e4, -5e3) }) {
        EXPECT_EQ(fit->axes.valueAt(p).x, four->valueAt(p).x);
        EXPECT_EQ(fit->axes.valueAt(p).y, four->valueAt(p).y);
    }
    EXPECT_EQ(fit->xResiduals, std::vector<double>(2, 0.0));
    EXPECT_EQ(fit->yResiduals, std::vector<double>(2, 0.0));
}

struct FitRow
{
    const char *name;
    double rotation, yAxisAngle; // degrees
    bool logX, logY;
    std::vector<double> xs, ys;
};
void PrintTo(const FitRow &r, std::ostream *os)
{
    *os << r.name;
}
class AxesFitExact : public ::testing::TestWithParam<FitRow>
{
};

// Exact references on any chart leave residuals of 0 and give the chart's values back; a wrong value
// or a crooked click shows as that reference's residual, the largest.
TEST_P(AxesFitExact, ResidualsShowWhatIsWrong)
{
    const FitRow r = GetParam();
    Chart c;
    c.logX = r.logX;
    c.logY = r.logY;
    c.origin = QPointF(80, 520);
    const double rot = r.rotation * kPi / 180, ya = (r.rotation + r.yAxisAngle) * kPi / 180;
    const double spanX = c.ax(r.xs.back()) - c.ax(r.xs.front()), spanY = c.ay(r.ys.back()) - c.ay(r.ys.front());
    c.u = QPointF(std::cos(rot), -std::sin(rot)) * (600 / spanX);
    c.v = QPointF(std::cos(ya), -std::sin(ya)) * (450 / spanY);
    AxesFitInput in = referencesOn(c, r.xs, r.ys);
    const std::optional<AxesFit> fit = fitChartAxes(in);
    ASSERT_TRUE(fit);
    for (double e : fit->xResiduals)
        EXPECT_LT(e, 1e-9);
    for (double e : fit->yResiduals)
        EXPECT_LT(e, 1e-9);
    for (double fx : { -0.2, 0.3, 0.9, 1.4 })
        for (double fy : { -0.1, 0.5, 1.2 }) {
            const double a = c.ax(r.xs.front()) + fx * spanX, b = c.ay(r.ys.front()) + fy * spanY;
            const double x = r.logX ? std::pow(10, a) : a, y = r.logY ? std::pow(10, b) : b;
            const ChartValue v = fit->axes.valueAt(c.pixelOf(x, y));
            EXPECT_NEAR(v.x, x, 1e-9 * std::max(1.0, std::fabs(x)));
            EXPECT_NEAR(v.y, y, 1e-9 * std::max(1.0, std::fabs(y)));
        }

    // One tick read wrong: its value belongs 12 pixels further along.
    AxesFitInput wrong = in;
    const size_t bad = in.x.size() / 2;
    const double perPixelX = spanX / 600;
    wrong.x[bad].value
        = r.logX ? std::pow(10, c.ax(in.x[bad].value) + 12 * perPixelX) : in.x[bad].value + 12 * perPixelX;
    const std::optional<AxesFit> wrongFit = fitChartAxes(wrong);
    ASSERT_TRUE(wrongFit);
    const auto worst = std::max_element(wrongFit->xResiduals.begin(), wrongFit->xResiduals.end());
    EXPECT_EQ(size_t(worst - wrongFit->xResiduals.begin()), bad);
    EXPECT_GT(*worst, kResidualWarningPixels);
    // Least squares spreads 12 pixels over n references: the wrong one keeps (n - 1) / n of it, near
    // enough with the ends holding the line.
    EXPECT_GT(*worst, 12.0 * 0.5);
    EXPECT_LT(*worst, 12.0);

    // One click 4 pixels off the Y axis' line, across it.
    AxesFitInput crooked = in;
    const QPointF across = QPointF(-c.v.y(), c.v.x()) / std::hypot(c.v.x(), c.v.y());
    crooked.y[1].pixel += 4 * across;
    const std::optional<AxesFit> crookedFit = fitChartAxes(crooked);
    ASSERT_TRUE(crookedFit);
    const auto worstY = std::max_element(crookedFit->yResiduals.begin(), crookedFit->yResiduals.end());
    EXPECT_EQ(worstY - crookedFit->yResiduals.begin(), 1);
    EXPECT_GT(*worstY, kResidualWarningPixels);
}

INSTANTIATE_TEST_SUITE_P(Rows, AxesFitExact,
    ::testing::Values(FitRow { "threeLinear", 0, 90, false, false, { 0, 5, 10 }, { 0, 50, 100 } },
        FitRow { "fiveTiltedSkewed", 4, 95, false, false, { -2, -1, 0, 1, 2 }, { 10, 20, 30, 40, 50 } },
        FitRow { "tenLogX", -3, 90, true, false, { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000 }, { 0, 1, 2 } },
        FitRow { "fourLogLogUnevenTicks", 2, 88, true, true, { 0.1, 0.3, 7, 100 }, { 1, 10, 1000, 1e5 } }));

TEST(AxesFit, RefusesWithTheReason)
{
    AxesFitInput in;
    in.x = { { QPointF(0, 100), 0 }, { QPointF(100, 100), 10 }, { QPointF(200, 100), 20 } };
    in.y = { { QPointF(0, 100), 0 } };
    AxesFitRefusal why = AxesFitRefusal::None;
    ChartAxesRefusal axesWhy = ChartAxesRefusal::None;
    EXPECT_FALSE(fitChartAxes(in, &why));
    EXPECT_EQ(why, AxesFitRefusal::TooFewPoints);
    in.y = { { QPointF(0, 100), 0 }, { QPointF(0, 0), 10 }, { QPointF(0, 50), 5 } };
    EXPECT_TRUE(fitChartAxes(in, &why));
    EXPECT_EQ(why, AxesFitRefusal::None);
    AxesFitInput many = in;
    for (int i = 0; i < 8; ++i)
        many.x.push_back({ QPointF(300 + i, 100), 30.0 + i });
    EXPECT_FALSE(fitChartAxes(many, &why));
    EXPECT_EQ(why, AxesFitRefusal::TooManyPoints);
    EXPECT_FALSE(axesFitRefusalText(why, axesWhy).isEmpty());

    struct Case
    {
        AxesFitInput input;
        ChartAxesRefusal reason;
    };
    AxesFitInput sameValues = in, logZero = in, parallel = in, onePlace = in;
    for (AxisReference &r : sameValues.x)
        r.value = 3;
    logZero.logX = true;
    for (AxisReference &r : parallel.y)
        r.pixel = QPointF(r.pixel.y(), 50);
    for (AxisReference &r : onePlace.y)
        r.pixel = QPointF(5, 5);
    for (const Case &c :
        { Case { sameValues, ChartAxesRefusal::EqualXValues }, Case { logZero, ChartAxesRefusal::LogXNotPositive },
            Case { parallel, ChartAxesRefusal::ParallelAxes }, Case { onePlace, ChartAxesRefusal::SameYPoints } }) {
        EXPECT_FALSE(fitChartAxes(c.input, &why, &axesWhy));
        EXPECT_EQ(why, AxesFitRefusal::Axes);
        EXPECT_EQ(axesWhy, c.reason);
        EXPECT_EQ(axesFitRefusalText(why, axesWhy), chartAxesRefusalText(c.reason));
    }
}

// Uncertainty against the closed form: X axis horizontal through X1 and X2, Y axis vertical through Y1
// and Y2. Then x = x1 + k (px - X1.x) - k (py - X1.y) (Y2.x - Y1.x) / (Y2.y - Y1.y) near the
// vertical, k = (x2 - x1) / (X2.x - X1.x), and to first order
// var x = k^2 [s^2 + s1^2 ((X2.x - px) / L)^2 + s2^2 ((px - X1.x) / L)^2 + (sY1^2 + sY2^2) ((py - X1.y) / H)^2]
// with L = X2.x - X1.x and H = Y2.y - Y1.y. Log axes the same in log10 space.
TEST(Uncertainty, MatchesTheClosedFormOnLinearAndLogAxes)
{
    for (bool log : { false, true }) {
        AxesFitInput in;
        in.logX = log;
        const double x1 = log ? 1 : 0, x2 = log ? 1000 : 10;
        in.x = { { QPointF(100, 400), x1, 0.5 }, { QPointF(500, 400), x2, 0.25 } };
        in.y = { { QPointF(100, 400), 0, 0.3 }, { QPointF(100, 100), 5, 0.4 } };
        const std::optional<AxesUncertainty> u = AxesUncertainty::make(in);
        ASSERT_TRUE(u);
        const double a1 = log ? 0 : x1, a2 = log ? 3 : x2;
        const double L = 400, H = -300, k = (a2 - a1) / L;
        for (QPointF p : { QPointF(100, 400), QPointF(300, 400), QPointF(420, 250), QPointF(650, 40) }) {
            const PlacementSigma s { 0.5, 0.2 };
            const double var = k * k
                * (s.x * s.x + 0.25 * std::pow((500 - p.x()) / L, 2) + 0.0625 * std::pow((p.x() - 100) / L, 2)
                    + (0.09 + 0.16) * std::pow((p.y() - 400) / H, 2));
            const QPointF axis = u->axisSigma(p, s);
            EXPECT_NEAR(axis.x(), std::sqrt(var), 1e-6 * std::sqrt(var)) << "at " << p.x() << "," << p.y();
            // y: 5 units over 300 pixels; the X axis' references do not move y along a horizontal axis
            // line... except through its tilt, which changes y by (px - Y1.x) / L per pixel of X2.y.
            const double ky = 5.0 / 300;
            const double vy = ky * ky
                * (s.y * s.y + 0.09 * std::pow((p.y() - 100) / 300, 2) + 0.16 * std::pow((400 - p.y()) / 300, 2)
                    + (0.25 + 0.0625) * std::pow((p.x() - 100) / L, 2));
            EXPECT_NEAR(axis.y(), std::sqrt(vy), 1e-6 * std::sqrt(vy));
            // In chart units: the log axis' relative error at the value.
            const ChartValue v = u->valueSigma(p, s);
            const double value = log ? std::pow(10, a1 + k * (p.x() - 100)) : a1 + k * (p.x() - 100);
            EXPECT_NEAR(v.x, log ? value * std::log(10.0) * std::sqrt(var) : std::sqrt(var), 1e-6 * v.x);
        }
    }
}

// The once-worked-out form for fitted axes agrees with working each point afresh, and more references
// make the calibration's share smaller.
TEST(Uncertainty, FittedAxesAgreeWithThePointByPointForm)
{
    AxesFitInput in;
    for (int i = 0; i < 5; ++i)
        in.x.push_back({ QPointF(100 + 100 * i, 400 - 3 * i), 2.0 * i, 0.4 });
    for (int i = 0; i < 4; ++i)
        in.y.push_back({ QPointF(98 + i, 400 - 100 * i), 10.0 * i, 0.3 });
    const std::optional<AxesUncertainty> u = AxesUncertainty::make(in);
    ASSERT_TRUE(u);
    std::vector<QPointF> refs;
    std::vector<double> sigmas;
    for (const auto *l : { &in.x, &in.y })
        for (const AxisReference &r : *l) {
            refs.push_back(r.pixel);
            sigmas.push_back(r.sigma);
        }
    const AxisOfReferences at = [&in](const std::vector<QPointF> &r, QPointF p) -> std::optional<QPointF> {
        AxesFitInput m = in;
        for (size_t i = 0; i < m.x.size(); ++i)
            m.x[i].pixel = r[i];
        for (size_t i = 0; i < m.y.size(); ++i)
            m.y[i].pixel = r[m.x.size() + i];
        const std::optional<AxesFit> f = fitChartAxes(m);
        if (!f)
            return std::nullopt;
        const ChartValue v = f->axes.valueAt(p);
        return QPointF(v.x, v.y);
    };
    for (QPointF p : { QPointF(0, 0), QPointF(250, 333), QPointF(900, 450) }) {
        const std::optional<QPointF> direct = axisUncertainty(at, refs, sigmas, p, PlacementSigma());
        ASSERT_TRUE(direct);
        const QPointF once = u->axisSigma(p, PlacementSigma());
        EXPECT_NEAR(once.x(), direct->x(), 1e-6 * direct->x());
        EXPECT_NEAR(once.y(), direct->y(), 1e-6 * direct->y());
    }
    AxesFitInput two;
    two.x = { in.x.front(), in.x.back() };
    two.y = { in.y.front(), in.y.back() };
    const QPointF middle(300, 250);
    const PlacementSigma none { 0, 0 };
    EXPECT_LT(u->axisSigma(middle, none).x(), AxesUncertainty::make(two)->axisSigma(middle, none).x());
}

TEST(Uncertainty, TextsCarryTwoDigitsAndTheValueToTheSameDigit)
{
    const QLocale c = QLocale::c();
    EXPECT_EQ(formatWithUncertainty(12.3456, 0.034, c), QStringLiteral("12.346 \u00b1 0.034"));
    EXPECT_EQ(formatWithUncertainty(1234.7, 12.0, c), QStringLiteral("1235 \u00b1 12"));
    EXPECT_EQ(formatWithUncertainty(-0.5, 0.1, QLocale(QLocale::German)), QStringLiteral("-0,50 \u00b1 0,10"));
    EXPECT_EQ(formatDuration(90), QStringLiteral("1.5 min"));
    EXPECT_EQ(formatDuration(5400), QStringLiteral("1.5 h"));
}

namespace {

// A homography as a phone held at an angle gives: chart (x, y), 0 .. 10 by 0 .. 100, to picture pixels.
QPointF photograph(double x, double y)
{
    const double X = 80 + 40 * x, Y = 400 - 3.2 * y;
    const double w = 1 + 0.0006 * (X - 80) + 0.0009 * (400 - Y);
    return { (X + 0.08 * Y) / w + 40, (Y + 0.05 * X) / w + 30 };
}

QImage photographedChart(const std::vector<QPointF> &values, bool logY)
{
    QImage img(640, 480, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (QPointF v : values) {
        const QPointF px = photograph(v.x(), logY ? std::log10(v.y()) * 25.0 : v.y());
        p.drawEllipse(px + QPointF(0.5, 0.5), 3.5, 3.5);
    }
    return img.convertToFormat(QImage::Format_RGB888);
}

} // namespace

// A chart photographed at an angle: its corners clicked (and snapped), every marker reads back within
// half a pixel's worth of its value, where the four-point map is out by many pixels.
TEST(Perspective, PhotographedChartReadsBackWithinHalfAPixel)
{
    for (bool logY : { false, true }) {
        // The y of the drawing goes 0 .. 100; on a log axis 1 .. 1e4 (25 drawing units a decade).
        auto drawnY = [logY](double y) { return logY ? std::log10(y) * 25 : y; };
        const std::vector<QPointF> corners = { { 0, logY ? 1.0 : 0.0 }, { 10, logY ? 1.0 : 0.0 },
            { 10, logY ? 1e4 : 100.0 }, { 0, logY ? 1e4 : 100.0 } };
        std::vector<QPointF> data;
        for (int i = 1; i < 10; ++i)
            data.push_back({ i + 0.37, logY ? std::pow(10, 0.4 * i - 0.1) : 9.3 * i + 3.1 });
        std::vector<QPointF> all = corners;
        all.insert(all.end(), data.begin(), data.end());
        const QImage picture = photographedChart(all, logY);
        auto clicked = [&](QPointF v) {
            const QPointF px = photograph(v.x(), drawnY(v.y()));
            const std::optional<SnapResult> s
                = snapToCentre(picture, QPointF(std::round(px.x() + 2), std::round(px.y() - 1)));
            EXPECT_TRUE(s);
            return s ? s->position : px;
        };
        PerspectiveReference ref;
        ref.logY = logY;
        for (int i = 0; i < 4; ++i) {
            ref.pixels[i] = clicked(corners[i]);
            ref.values[i] = { corners[i].x(), corners[i].y() };
        }
        PerspectiveRefusal why = PerspectiveRefusal::None;
        const std::optional<PerspectiveMap> map = PerspectiveMap::make(ref, &why);
        ASSERT_TRUE(map) << perspectiveRefusalText(why).toStdString();
        ChartAxesReference four;
        four.pixels = { ref.pixels[0], ref.pixels[1], ref.pixels[0], ref.pixels[3] };
        four.values = { 0, 10, corners[0].y(), corners[3].y() };
        four.logY = logY;
        const std::optional<ChartAxes> affine = ChartAxes::make(four);
        ASSERT_TRUE(affine);
        double worstAffine = 0;
        for (QPointF v : data) {
            const QPointF at = clicked(v);
            const std::optional<ChartValue> got = map->valueAt(at);
            ASSERT_TRUE(got);
            // Half a pixel's worth: the change of value over half a pixel at that place, each way.
            const QPointF px = photograph(v.x(), drawnY(v.y()));
            const std::optional<ChartValue> right = map->valueAt(px + QPointF(0.5, 0)),
                                            down = map->valueAt(px + QPointF(0, 0.5)), here = map->valueAt(px);
            ASSERT_TRUE(right && down && here);
            const double halfX = std::hypot(right->x - here->x, down->x - here->x);
            const double halfY = std::hypot(right->y - here->y, down->y - here->y);
            EXPECT_NEAR(got->x, v.x(), halfX) << "x at " << v.x();
            EXPECT_NEAR(got->y, v.y(), halfY) << "y at " << v.y();
            worstAffine = std::max(worstAffine, std::fabs(affine->valueAt(at).x - v.x()) / halfX);
            const std::optional<QPointF> back = map->pixelAt(*got);
            ASSERT_TRUE(back);
            EXPECT_LT(QLineF(*back, at).length(), 1e-6);
        }
        EXPECT_GT(worstAffine, 10.0) << "the photograph is too kind to the four-point map to show anything";
        // Uncertainty: about the references' and the point's placement, in value terms.
        const std::optional<ChartValue> sigma
            = perspectiveValueSigma(*map, { 0.05, 0.05, 0.05, 0.05 }, clicked(data[4]), PlacementSigma { 0.05, 0.05 });
        ASSERT_TRUE(sigma);
        EXPECT_GT(sigma->x, 0);
        EXPECT_LT(sigma->x, 0.02);
    }
}

TEST(Perspective, RefusesCollinearAndFoldedPoints)
{
    PerspectiveReference r;
    r.pixels = { QPointF(10, 10), QPointF(300, 20), QPointF(290, 250), QPointF(20, 240) };
    r.values = { ChartValue { 0, 100 }, ChartValue { 10, 100 }, ChartValue { 10, 0 }, ChartValue { 0, 0 } };
    EXPECT_TRUE(PerspectiveMap::make(r));
    PerspectiveRefusal why = PerspectiveRefusal::None;
    std::array<int, 3> which {};
    PerspectiveReference line = r;
    line.pixels[2] = QPointF(155.4, 15.3); // on the line from the first to the second, within a pixel
    EXPECT_FALSE(PerspectiveMap::make(line, &why, &which));
    EXPECT_EQ(why, PerspectiveRefusal::CollinearPixels);
    EXPECT_EQ(which, (std::array<int, 3> { 0, 1, 2 }));
    EXPECT_TRUE(perspectiveRefusalText(why, which).contains(QStringLiteral("1, 2")));
    PerspectiveReference values = r;
    values.values[3] = ChartValue { 5, 100 };
    EXPECT_FALSE(PerspectiveMap::make(values, &why, &which));
    EXPECT_EQ(why, PerspectiveRefusal::CollinearValues);
    EXPECT_EQ(which, (std::array<int, 3> { 0, 1, 3 }));
    PerspectiveReference folded = r;
    std::swap(folded.values[1], folded.values[2]);
    EXPECT_FALSE(PerspectiveMap::make(folded, &why));
    EXPECT_EQ(why, PerspectiveRefusal::Folded);
    PerspectiveReference log = r;
    log.logY = true;
    EXPECT_FALSE(PerspectiveMap::make(log, &why));
    EXPECT_EQ(why, PerspectiveRefusal::LogYNotPositive);
}

namespace {

// Draws a polar chart with matplotlib and says where its centre, references and markers are (the
// plotting program's own transform, in the frame of clicks: pixel centres at whole numbers).
const char *kPolarChart = R"PY(import sys, json, math
import matplotlib
matplotlib.use("Agg")
matplotlib.rcParams["path.snap"] = False
import matplotlib.pyplot as plt
out, kind = sys.argv[1], sys.argv[2]
fig = plt.figure(figsize=(5, 5), dpi=100)
ax = fig.add_subplot(projection="polar")
data = [(20 + 37 * i, 1.5 + 0.9 * i) for i in range(9)]
if kind == "clockwise":
    ax.set_theta_zero_location("N")
    ax.set_theta_direction(-1)
    ax.set_rlim(2, 12)
    data = [(15 + 41 * i, 3.1 + 1.05 * i) for i in range(9)]
    rmin, rref, aref = 2, 12, 90
else:
    ax.set_rlim(0, 10)
    rmin, rref, aref = 0, 10, 90
fig.canvas.draw()
# Its own markers land on whole pixels; circles drawn at the data's exact place keep the truth exact.
from matplotlib.patches import Circle
from matplotlib.transforms import IdentityTransform
for t, r in data:
    ax.add_patch(Circle(ax.transData.transform((math.radians(t), r)), 3.5, transform=IdentityTransform(),
                        color="black", zorder=3, clip_on=False))
h = fig.canvas.get_width_height()[1]
def px(t, r):
    x, y = ax.transData.transform((math.radians(t), r))
    return [x - 0.5, h - y - 0.5]
fig.savefig(out + ".png", dpi=100)
json.dump({"centre": px(0, rmin), "radiusPoint": px(0, rref), "anglePoint": px(aref, (rmin + rref) / 2),
           "rmin": rmin, "rref": rref, "aref": aref,
           "data": [{"angle": t, "radius": r, "pixel": px(t, r)} for t, r in data]}, open(out + ".json", "w"))
)PY";

struct DrawnPolar
{
    QImage picture;
    QJsonObject truth;
};

DrawnPolar drawPolar(const QString &kind)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(kind);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(kPolarChart), base, kind });
    const bool ran = py.waitForFinished(120000) && py.exitStatus() == QProcess::NormalExit && py.exitCode() == 0;
    EXPECT_TRUE(ran) << "matplotlib (python3-matplotlib) could not draw the chart: "
                     << py.readAllStandardError().toStdString();
    QFile json(base + QStringLiteral(".json"));
    if (!ran || !json.open(QIODevice::ReadOnly))
        return {};
    return { QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB888),
        QJsonDocument::fromJson(json.readAll()).object() };
}

QPointF pointOf(const QJsonValue &v)
{
    return QPointF(v.toArray().at(0).toDouble(), v.toArray().at(1).toDouble());
}

} // namespace

// Polar charts as matplotlib draws them, counter-clockwise from the east in degrees and clockwise from
// the north in radians with the centre at radius 2: every marker, clicked 2 pixels off and snapped, reads
// back within half a pixel's worth of the data that drew it.
TEST(Polar, ChartsDrawnByMatplotlibReadBack)
{
    for (const char *kind : { "counterClockwise", "clockwise" }) {
        const DrawnPolar drawn = drawPolar(QString::fromLatin1(kind));
        ASSERT_FALSE(drawn.picture.isNull()) << kind;
        const QJsonObject &t = drawn.truth;
        const bool clockwise = std::string(kind) == "clockwise";
        PolarReference ref;
        ref.centre = pointOf(t[QStringLiteral("centre")]);
        ref.radiusPoint = pointOf(t[QStringLiteral("radiusPoint")]);
        ref.anglePoint = pointOf(t[QStringLiteral("anglePoint")]);
        ref.centreRadius = t[QStringLiteral("rmin")].toDouble();
        ref.radius = t[QStringLiteral("rref")].toDouble();
        ref.clockwise = clockwise;
        ref.radians = clockwise;
        ref.angle = ref.radians ? kPi / 2 : 90.0;
        PolarRefusal why = PolarRefusal::None;
        const std::optional<PolarMap> map = PolarMap::make(ref, &why);
        ASSERT_TRUE(map) << polarRefusalText(why).toStdString();
        EXPECT_LT(map->angleResidual(), 0.01);
        const double perPixel = (ref.radius - ref.centreRadius) / QLineF(ref.centre, ref.radiusPoint).length();
        const QJsonArray data = t[QStringLiteral("data")].toArray();
        ASSERT_EQ(data.size(), 9);
        for (const QJsonValue &d : data) {
            const QPointF truth = pointOf(d.toObject()[QStringLiteral("pixel")]);
            const std::optional<SnapResult> snap
                = snapToCentre(drawn.picture, QPointF(std::round(truth.x() - 2), std::round(truth.y() + 1)));
            ASSERT_TRUE(snap) << kind << " marker at " << truth.x() << "," << truth.y();
            const ChartValue v = map->valueAt(snap->position);
            const double angle = d.toObject()[QStringLiteral("angle")].toDouble();
            const double radius = d.toObject()[QStringLiteral("radius")].toDouble();
            const double distance = QLineF(ref.centre, truth).length();
            const double wantAngle = ref.radians ? angle * kPi / 180 : angle;
            const double halfPixelAngle = 0.5 / distance * (ref.radians ? 1.0 : 180 / kPi);
            EXPECT_NEAR(v.x, wantAngle, halfPixelAngle) << kind << " angle " << angle;
            EXPECT_NEAR(v.y, radius, 0.5 * perPixel) << kind << " radius " << radius;
            const std::optional<QPointF> back = map->pixelAt(v);
            ASSERT_TRUE(back);
            EXPECT_LT(QLineF(*back, snap->position).length(), 1e-6);
        }
    }
}

// A log radius (the centre stands for its smallest radius), and what cannot make a polar map.
TEST(Polar, LogRadiusAndRefusals)
{
    PolarReference r;
    r.centre = QPointF(200, 200);
    r.radiusPoint = QPointF(200 + 300, 200); // 1 at the centre, 1000 three hundred pixels out
    r.anglePoint = QPointF(200, 100);
    r.centreRadius = 1;
    r.radius = 1000;
    r.logRadius = true;
    const std::optional<PolarMap> map = PolarMap::make(r);
    ASSERT_TRUE(map);
    const ChartValue v = map->valueAt(QPointF(200, 200 - 200)); // straight up, 200 px: 10^2
    EXPECT_NEAR(v.x, 90.0, 1e-9);
    EXPECT_NEAR(v.y, 100.0, 1e-9);
    EXPECT_NEAR(map->angleResidual(), 0.0, 1e-9);
    // The angle point typed at 270 where it lies at 90: the residual is the chord, 2 x 100 px.
    PolarReference wrong = r;
    wrong.angle = 270;
    EXPECT_NEAR(PolarMap::make(wrong)->angleResidual(), 200.0, 1e-9);
    // Uncertainty: radius in log space turned into units at the value, angle in degrees.
    const std::optional<ChartValue> s
        = polarValueSigma(*map, { 0, 0, 0 }, QPointF(200, 0), PlacementSigma { 0.5, 0.5 });
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->y, 100.0 * std::log(10.0) * 0.5 * 3.0 / 300.0, 1e-6);
    EXPECT_NEAR(s->x, 0.5 / 200 * 180 / kPi, 1e-6);

    struct Case
    {
        PolarReference r;
        PolarRefusal why;
    };
    PolarReference same = r, sameAngle = r, onRay = r, equal = r, logZero = r;
    same.radiusPoint = r.centre;
    sameAngle.anglePoint = r.centre;
    onRay.anglePoint = QPointF(300, 200);
    equal.radius = 1;
    logZero.centreRadius = 0;
    for (const Case &c : { Case { same, PolarRefusal::SameRadiusPoint },
             Case { sameAngle, PolarRefusal::SameAnglePoint }, Case { onRay, PolarRefusal::AngleOnZeroRay },
             Case { equal, PolarRefusal::EqualRadii }, Case { logZero, PolarRefusal::LogRadiusNotPositive } }) {
        PolarRefusal why = PolarRefusal::None;
        EXPECT_FALSE(PolarMap::make(c.r, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(polarRefusalText(why).isEmpty());
    }
}

struct TimeRow
{
    const char *text;
    bool ok;
    double seconds; // since 1970-01-01T00:00Z, or since midnight for a time of day
    bool hasDate;
    int offset;
};
void PrintTo(const TimeRow &r, std::ostream *os)
{
    *os << r.text;
}
class TimeStamps : public ::testing::TestWithParam<TimeRow>
{
};

TEST_P(TimeStamps, ParseAsIso8601)
{
    const TimeRow r = GetParam();
    const std::optional<TimeStamp> t = parseTimeStamp(QString::fromUtf8(r.text));
    ASSERT_EQ(t.has_value(), r.ok);
    if (!t)
        return;
    EXPECT_DOUBLE_EQ(t->seconds, r.seconds);
    EXPECT_EQ(t->hasDate, r.hasDate);
    EXPECT_EQ(t->offsetSeconds, r.offset);
}

INSTANTIATE_TEST_SUITE_P(Rows, TimeStamps,
    ::testing::Values(TimeRow { "2024-03-01", true, 1709251200, true, 0 },
        TimeRow { "2024-03-01 14:30", true, 1709251200 + 52200, true, 0 },
        TimeRow { "2024-03-01T14:30:15Z", true, 1709251200 + 52215, true, 0 },
        TimeRow { "2024-03-01T14:30:15.25+01:00", true, 1709251200 + 52215.25 - 3600, true, 3600 },
        TimeRow { "2024-03-01 14:30-0530", true, 1709251200 + 52200 + 19800, true, -19800 },
        TimeRow { "14:30:15", true, 52215, false, 0 }, TimeRow { "  09:05 ", true, 32700, false, 0 },
        TimeRow { "2024-02-29", true, 1709164800, true, 0 }, TimeRow { "2023-02-29", false, 0, false, 0 },
        TimeRow { "2024-13-01", false, 0, false, 0 }, TimeRow { "24:00", false, 0, false, 0 },
        TimeRow { "12:60", false, 0, false, 0 }, TimeRow { "2024-03-01Z", false, 0, false, 0 },
        TimeRow { "1.5", false, 0, false, 0 }, TimeRow { "2024", false, 0, false, 0 },
        TimeRow { "", false, 0, false, 0 }, TimeRow { "2024-03-01 14:30+25:00", false, 0, false, 0 }));

// A date axis calibrated across a year's end and a leap day reads the days between right, shown in
// UTC or in the zone typed, to the unit one pixel resolves.
TEST(TimeAxis, DatesAcrossAYearEndAndALeapDay)
{
    auto axisThrough = [](const char *first, double firstPixel, const char *second, double secondPixel) {
        const TimeStamp a = *parseTimeStamp(QString::fromLatin1(first)),
                        b = *parseTimeStamp(QString::fromLatin1(second));
        ChartAxesReference r;
        r.pixels = { QPointF(firstPixel, 500), QPointF(secondPixel, 500), QPointF(firstPixel, 500),
            QPointF(firstPixel, 100) };
        r.values = { a.seconds, b.seconds, 0, 1 };
        return std::make_pair(*ChartAxes::make(r), *timeAxisFormat({ a, b }));
    };
    {
        // Ten days over 1000 pixels: a pixel is 864 s, so minutes show.
        const auto [axes, format] = axisThrough("2023-12-27", 100, "2024-01-06", 1100);
        EXPECT_FALSE(format.zoneTyped);
        // Named captures: clang before 16 cannot capture a structured binding.
        auto at = [&axes = axes, &format = format](double px) {
            const double x = axes.valueAt(QPointF(px, 300)).x;
            return formatTimeValue(x, axes.xPerPixel(x), format);
        };
        EXPECT_EQ(at(100), QStringLiteral("2023-12-27T00:00Z"));
        EXPECT_EQ(at(500), QStringLiteral("2023-12-31T00:00Z"));
        EXPECT_EQ(at(600), QStringLiteral("2024-01-01T00:00Z"));
        EXPECT_EQ(at(575), QStringLiteral("2023-12-31T18:00Z"));
        EXPECT_EQ(at(1100), QStringLiteral("2024-01-06T00:00Z"));
    }
    {
        // A leap year's February: 2024-02-28 to 2024-03-02 is three days.
        const auto [axes, format] = axisThrough("2024-02-28 00:00+02:00", 0, "2024-03-02 00:00+02:00", 300);
        EXPECT_TRUE(format.zoneTyped);
        auto at = [&axes = axes, &format = format](double px) {
            const double x = axes.valueAt(QPointF(px, 300)).x;
            return formatTimeValue(x, axes.xPerPixel(x), format);
        };
        EXPECT_EQ(at(100), QStringLiteral("2024-02-29T00:00+02:00"));
        EXPECT_EQ(at(200), QStringLiteral("2024-03-01T00:00+02:00"));
        EXPECT_EQ(at(150), QStringLiteral("2024-02-29T12:00+02:00"));
    }
    // Coarser pixels show dates alone; finer ones seconds and their decimals.
    const TimeAxisFormat utc;
    EXPECT_EQ(formatTimeValue(1709164800 + 3600, 2 * 86400, utc), QStringLiteral("2024-02-29"));
    EXPECT_EQ(formatTimeValue(1709164800 + 3723.4, 1, utc), QStringLiteral("2024-02-29T01:02:03Z"));
    EXPECT_EQ(formatTimeValue(1709164800 + 3723.46, 0.01, utc), QStringLiteral("2024-02-29T01:02:03.46Z"));
    EXPECT_EQ(formatTimeValue(1709164800 - 0.004, 0.01, utc), QStringLiteral("2024-02-29T00:00:00.00Z"));
    // Times of day without a date wrap round the clock, with a zone only when one was typed.
    TimeAxisFormat clock;
    clock.dates = false;
    EXPECT_EQ(formatTimeValue(52215, 1, clock), QStringLiteral("14:30:15"));
    EXPECT_EQ(formatTimeValue(86400 + 60, 60, clock), QStringLiteral("00:01"));
    // What is written reads back as the same instant.
    for (double s : { 0.0, 1709164800.0 + 12345.678, -86400.0 * 365 })
        EXPECT_NEAR(parseTimeStamp(formatTimeValue(s, 0.001, utc))->seconds, s, 0.0005);
    // Dates and times of day do not mix on one axis.
    EXPECT_FALSE(
        timeAxisFormat({ *parseTimeStamp(QStringLiteral("2024-01-01")), *parseTimeStamp(QStringLiteral("12:00")) }));
}

TEST(TimeAxis, RoundTimesForTheGrid)
{
    const TimeAxisFormat utc;
    const double day = 86400, jan1 = 1704067200; // 2024-01-01
    // Ten days: a line a day at midnight.
    const std::vector<double> days = roundTimes(jan1 - 0.5 * day, jan1 + 9.5 * day, 8, utc);
    ASSERT_FALSE(days.empty());
    for (double t : days)
        EXPECT_EQ(std::fmod(t, day), 0.0);
    // Two years: months, on the first of a month.
    const std::vector<double> months = roundTimes(jan1, jan1 + 730 * day, 8, utc);
    ASSERT_GE(months.size(), 4u);
    for (double t : months)
        EXPECT_TRUE(formatTimeValue(t, day, utc).endsWith(QStringLiteral("-01")))
            << formatTimeValue(t, day, utc).toStdString();
    // In a zone typed, round hours are round there.
    TimeAxisFormat plus;
    plus.zoneTyped = true;
    plus.offsetSeconds = 5400;
    for (double t : roundTimes(jan1, jan1 + 12 * 3600, 6, plus))
        EXPECT_EQ(std::fmod(t + 5400, 3600), 0.0);
}

// The grid a calibration implies: its lines lie where their values are, inside the picture, at round
// values, decades and through every reference.
TEST(CalibrationGrid, LinesLieAtTheirValues)
{
    const QRectF picture(0, 0, 800, 600);
    ChartAxesReference r;
    r.pixels = { QPointF(100, 500), QPointF(700, 480), QPointF(100, 500), QPointF(120, 50) };
    r.values = { 0.3, 7.7, 1, 1000 };
    r.logY = true;
    const ChartAxes axes = *ChartAxes::make(r);
    PerspectiveReference pr;
    pr.pixels = { QPointF(60, 430), QPointF(590, 410), QPointF(520, 60), QPointF(130, 90) };
    pr.values = { ChartValue { 0, 0 }, ChartValue { 10, 0 }, ChartValue { 10, 100 }, ChartValue { 0, 100 } };
    PolarReference polar;
    polar.centre = QPointF(400, 300);
    polar.radiusPoint = QPointF(650, 300);
    polar.anglePoint = QPointF(400, 100);
    polar.radius = 10;
    const std::vector<GridMap> maps
        = { gridMapOf(axes), gridMapOf(*PerspectiveMap::make(pr)), gridMapOf(*PolarMap::make(polar)) };
    for (size_t m = 0; m < maps.size(); ++m) {
        const std::vector<GridLine> grid = calibrationGrid(maps[m], picture);
        ASSERT_FALSE(grid.empty());
        int counts[3][2] = {};
        for (const GridLine &line : grid) {
            ++counts[int(line.kind)][line.axis];
            for (const QPointF &p : line.path) {
                EXPECT_TRUE(picture.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(p));
                const QPointF a = *maps[m].axisAt(p);
                const double got = line.axis == 0 ? a.x() : a.y();
                const double want = maps[m].log[line.axis] ? std::log10(line.value) : line.value;
                double diff = got - want;
                if (maps[m].period[line.axis] > 0)
                    diff = std::remainder(diff, maps[m].period[line.axis]);
                // At the centre of a polar map every ray meets: no angle there.
                if (maps[m].centre && QLineF(p, *maps[m].centre).length() < 1e-6)
                    continue;
                // Circles are drawn as chords of a degree: within a tenth of a pixel.
                const double tolerance = maps[m].period[0] > 0 && line.axis == 1 ? 0.1 * 10 / 250 : 1e-6;
                EXPECT_NEAR(diff, 0.0, tolerance) << "map " << m << " axis " << line.axis << " value " << line.value;
            }
        }
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_GE(counts[int(GridLine::Kind::Reference)][axis], 1) << "map " << m;
            EXPECT_GE(counts[int(GridLine::Kind::Round)][axis] + counts[int(GridLine::Kind::Decade)][axis], 3)
                << "map " << m << " axis " << axis;
        }
    }
    // The log axis has its decades 1, 10, 100, 1000 (and more to the picture's top).
    std::vector<double> decades;
    for (const GridLine &line : calibrationGrid(maps[0], picture))
        if (line.kind == GridLine::Kind::Decade)
            decades.push_back(line.value);
    for (double d : { 1.0, 10.0, 100.0, 1000.0 })
        EXPECT_NE(std::find_if(decades.begin(), decades.end(), [d](double v) { return std::fabs(v / d - 1) < 1e-9; }),
            decades.end())
            << d;
    // Round values on the linear axis: multiples of one 1-2-5 step.
    for (const GridLine &line : calibrationGrid(maps[0], picture))
        if (line.axis == 0 && line.kind == GridLine::Kind::Round) {
            EXPECT_NEAR(std::remainder(line.value, 1.0), 0.0, 1e-9) << line.value;
        }
    EXPECT_EQ(roundStep(0.7), 1.0);
    EXPECT_EQ(roundStep(1.3), 2.0);
    EXPECT_EQ(roundStep(30), 50.0);
}

// One calibration whatever its map: values, texts, uncertainty and residuals through the same calls.
TEST(Calibration, EveryMapAnswersTheSameQuestions)
{
    const QLocale c = QLocale::c();
    // A time axis by dates typed, fitted over three references.
    AxesFitInput in;
    std::vector<TimeStamp> stamps;
    for (const char *d : { "2023-12-30", "2024-01-01", "2024-01-04" })
        stamps.push_back(*parseAxisValue(QString::fromLatin1(d))->time);
    for (int i = 0; i < 3; ++i)
        in.x.push_back(
            { QPointF(100 + (stamps[i].seconds - stamps[0].seconds) / 86400 * 100, 400), stamps[i].seconds });
    in.y = { { QPointF(100, 400), parseAxisValue(QStringLiteral("0"))->value }, { QPointF(100, 100), 30 } };
    const std::optional<Calibration> dates = Calibration::fromAxes(in, { timeAxisFormat(stamps), std::nullopt });
    ASSERT_TRUE(dates);
    const ChartValue at = *dates->valueAt(QPointF(350, 250));
    EXPECT_EQ(
        dates->valueText(0, at.x, dates->perPixelAt(QPointF(350, 250)).x, c), QStringLiteral("2024-01-01T12:00Z"));
    EXPECT_EQ(dates->valueText(1, at.y, dates->perPixelAt(QPointF(350, 250)).y, c), QStringLiteral("15.0"));
    for (double r : dates->residuals())
        EXPECT_LT(r, 1e-6);
    EXPECT_EQ(dates->referencePixels().size(), 5u);
    // A click's half pixel: 0.5 / 100 of a day, and 0.5 / 10 in y, plus the references'.
    const ChartValue s = *dates->sigmaAt(QPointF(350, 250));
    EXPECT_GT(s.x, 0.005 * 86400);
    EXPECT_LT(s.x, 0.02 * 86400);
    EXPECT_TRUE(dates->valueWithSigmaText(QPointF(350, 250), PlacementSigma(), c)
                    .startsWith(QStringLiteral("2024-01-01T12:00Z \u00b1 ")))
        << dates->valueWithSigmaText(QPointF(350, 250), PlacementSigma(), c).toStdString();
    // A time axis cannot be logarithmic.
    AxesFitInput logTime = in;
    logTime.logX = true;
    QString reason;
    EXPECT_FALSE(Calibration::fromAxes(logTime, { timeAxisFormat(stamps), std::nullopt }, &reason));
    EXPECT_FALSE(reason.isEmpty());
    // A wrong value shows in the residuals; the reason for a refusal is the user's text.
    AxesFitInput wrong = in;
    wrong.x[1].value += 86400;
    EXPECT_GT(Calibration::fromAxes(wrong)->residuals()[1], kResidualWarningPixels);
    AxesFitInput one = in;
    one.y.pop_back();
    EXPECT_FALSE(Calibration::fromAxes(one, {}, &reason));
    EXPECT_EQ(reason, axesFitRefusalText(AxesFitRefusal::TooFewPoints, ChartAxesRefusal::None));

    // Polar: the angle's resolution wraps round the zero ray.
    PolarReference polar;
    polar.centre = QPointF(200, 200);
    polar.radiusPoint = QPointF(300, 200);
    polar.anglePoint = QPointF(200, 100);
    polar.radius = 10;
    const std::optional<Calibration> round = Calibration::fromPolar(polar);
    ASSERT_TRUE(round);
    const ChartValue perPixel = round->perPixelAt(QPointF(300, 200));
    EXPECT_NEAR(perPixel.x, 180 / kPi / 100, 1e-3);
    EXPECT_NEAR(perPixel.y, 0.1, 1e-4);
    EXPECT_NEAR(round->valueAt(QPointF(200, 300))->x, 270, 1e-9);
    EXPECT_EQ(round->residuals().size(), 3u);
    EXPECT_FALSE(calibrationGrid(round->gridMap(), QRectF(0, 0, 400, 400)).empty());

    // Perspective: refused with the reason naming the points.
    PerspectiveReference flat;
    flat.pixels = { QPointF(0, 0), QPointF(100, 0), QPointF(200, 0), QPointF(0, 100) };
    flat.values = { ChartValue { 0, 0 }, ChartValue { 1, 0 }, ChartValue { 1, 1 }, ChartValue { 0, 1 } };
    EXPECT_FALSE(Calibration::fromPerspective(flat, { 0.5, 0.5, 0.5, 0.5 }, {}, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("1, 2 and 3")));

    // Typed values: numbers in the user's locale or C, dates, and nothing else.
    EXPECT_DOUBLE_EQ(parseAxisValue(QStringLiteral("1,5"), QLocale(QLocale::German))->value, 1.5);
    EXPECT_FALSE(parseAxisValue(QStringLiteral("1.5"), QLocale::c())->time);
    EXPECT_TRUE(parseAxisValue(QStringLiteral("14:30"))->time);
    EXPECT_FALSE(parseAxisValue(QStringLiteral("abc")));
}

// The exported columns: x_err and y_err after the values, from each point's own placement (a click's
// half pixel, a snapped centre's standard error) and the four references' half pixel, against the
// closed form (X 0 .. 10 over 300 pixels, Y 0 .. 100 over 200, both points at the chart's middle:
// var = k^2 (s^2 + 0.125 + 0.125) each way).
TEST(Uncertainty, ExportedColumnsCarryEachPointsOwn)
{
    Document doc;
    doc.setBlankPageSize(QSize(400, 300));
    doc.startBlank();
    doc.recordPoint(QPoint(200, 150), 1, 255);
    doc.recordPoint(PointPosition { QPointF(200, 150), 0.01, QPointF(0.05, 0.05) }, 1, 255);
    AxesFitInput in;
    in.x = { { QPointF(50, 250), 0 }, { QPointF(350, 250), 10 } };
    in.y = { { QPointF(50, 250), 0 }, { QPointF(50, 50), 100 } };
    const std::optional<Calibration> c = Calibration::fromAxes(in);
    ASSERT_TRUE(c && c->axesUncertainty());
    const ChartAxes &axes = *c->axes();
    const double kx = 10.0 / 300, ky = 100.0 / 200;
    auto text = [](double v) { return uncertaintyText(v, QLocale::c()).toStdString(); };
    const std::string click = text(kx * std::sqrt(0.25 + 0.25)) + "," + text(ky * std::sqrt(0.25 + 0.25));
    const std::string snapped = text(kx * std::sqrt(0.0025 + 0.25)) + "," + text(ky * std::sqrt(0.0025 + 0.25));
    EXPECT_EQ(click, "0.024,0.35");
    EXPECT_EQ(snapped, "0.017,0.25");
    EXPECT_EQ(chartValueFileBytes(axes, *doc.points(), ChartValueFormat::Csv, QLocale::c(), c->axesUncertainty())
                  .toStdString(),
        "x,y,x_err,y_err\n5.00,50.0," + click + "\n5.0000,50.000," + snapped + "\n");
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(
        chartValueFileBytes(axes, *doc.points(), ChartValueFormat::Tab, german, c->axesUncertainty()).toStdString(),
        "x\ty\tx_err\ty_err\n5,00\t50,0\t0,024\t0,35\n5,0000\t50,000\t0,017\t0,25\n");
    EXPECT_EQ(copyListText(*doc.points(), &axes, german, c->axesUncertainty()).toStdString(),
        "X\tY\tx\ty\tx_err\ty_err\n201\t150\t5,00\t50,0\t0,024\t0,35\n201\t150\t5,0000\t50,000\t0,017\t0,25\n");
    // Without it the files are as they were.
    EXPECT_EQ(chartValueFileBytes(axes, *doc.points(), ChartValueFormat::Csv, QLocale::c()).toStdString().substr(0, 4),
        "x,y\n");
}

namespace {

QJsonObject throughText(const QJsonObject &o)
{
    return QJsonDocument::fromJson(QJsonDocument(o).toJson(QJsonDocument::Compact)).object();
}

} // namespace

// A calibration written as JSON and read back is the same to the last bit: every reference, value,
// placement and option, and so every value, uncertainty, text and residual it gives.
TEST(CalibrationJson, EveryKindComesBackWhole)
{
    for (const fixtures::NamedCalibration &named : fixtures::calibrationsOfEveryKind()) {
        SCOPED_TRACE(named.name);
        const Calibration &c = named.calibration;
        const std::optional<Calibration> back = calibrationFromJson(throughText(calibrationJson(c)));
        ASSERT_TRUE(back);
        EXPECT_FALSE(c.isFourPointAxes());
        EXPECT_EQ(fixtures::calibrationText(&*back), fixtures::calibrationText(&c));
        EXPECT_EQ(back->kind(), c.kind());
        EXPECT_EQ(back->residuals(), c.residuals());
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(bool(back->timeAxis(i)), bool(c.timeAxis(i)));
        for (const QPointF p : { QPointF(10.25, 40), QPointF(60, 12.5), QPointF(33, 33) }) {
            EXPECT_EQ(back->valueAt(p)->x, c.valueAt(p)->x);
            EXPECT_EQ(back->valueAt(p)->y, c.valueAt(p)->y);
            EXPECT_EQ(back->sigmaAt(p)->x, c.sigmaAt(p)->x);
            EXPECT_EQ(back->sigmaAt(p)->y, c.sigmaAt(p)->y);
            EXPECT_EQ(back->pointTexts(p, 0.25, QLocale::c()), c.pointTexts(p, 0.25, QLocale::c()));
        }
    }
    // The wrong tick's residual is kept, not fitted away.
    const Calibration fit = fixtures::calibrationsOfEveryKind().front().calibration;
    EXPECT_GT(calibrationFromJson(calibrationJson(fit))->residuals()[2], kResidualWarningPixels);
}

// Anything the writer cannot have written is refused, not half used: kinds, counts, types and ranges,
// and maps the dialog would not apply.
TEST(CalibrationJson, RefusesWhatItCannotHaveWritten)
{
    const std::vector<fixtures::NamedCalibration> all = fixtures::calibrationsOfEveryKind();
    const QJsonObject fit = calibrationJson(all[0].calibration), dates = calibrationJson(all[1].calibration),
                      photo = calibrationJson(all[2].calibration), polar = calibrationJson(all[3].calibration);
    ASSERT_TRUE(calibrationFromJson(fit) && calibrationFromJson(dates) && calibrationFromJson(photo)
        && calibrationFromJson(polar));
    using Edit = std::function<void(QJsonObject &)>;
    // Sets one key of the first reference on the axis (or point) list key.
    const auto firstRef = [](const char *list, const char *key, QJsonValue v) {
        return Edit([=](QJsonObject &o) {
            QJsonArray refs = o.value(QLatin1String(list)).toArray();
            QJsonObject r = refs[0].toObject();
            if (v.isUndefined())
                r.remove(QLatin1String(key));
            else
                r[QLatin1String(key)] = v;
            refs[0] = r;
            o[QLatin1String(list)] = refs;
        });
    };
    const auto key = [](const char *k, QJsonValue v) { return Edit([=](QJsonObject &o) { o[QLatin1String(k)] = v; }); };
    const auto without = [](const char *k) { return Edit([=](QJsonObject &o) { o.remove(QLatin1String(k)); }); };
    const struct
    {
        const char *what;
        const QJsonObject &base;
        Edit edit;
    } rows[] = {
        { "no kind", fit, without("kind") },
        { "an unknown kind", fit, key("kind", QStringLiteral("spline")) },
        { "one reference on X", fit,
            [](QJsonObject &o) { o[QStringLiteral("x")] = QJsonArray { o.value(QStringLiteral("x")).toArray()[0] }; } },
        { "eleven references on Y", fit,
            [](QJsonObject &o) {
                QJsonArray refs;
                for (int i = 0; i < 11; ++i)
                    refs.append(QJsonObject { { QStringLiteral("pixel"), QJsonArray { 2, 55 - 5 * i } },
                        { QStringLiteral("value"), i }, { QStringLiteral("sigma"), 0.5 } });
                o[QStringLiteral("y")] = refs;
            } },
        { "a reference that is no object", fit,
            [](QJsonObject &o) {
                QJsonArray refs = o.value(QStringLiteral("x")).toArray();
                refs[1] = 5;
                o[QStringLiteral("x")] = refs;
            } },
        { "a pixel as text", fit, firstRef("x", "pixel", QStringLiteral("2, 55")) },
        { "a pixel of three", fit, firstRef("x", "pixel", QJsonArray { 2, 55, 0 }) },
        { "a pixel beyond any picture", fit, firstRef("y", "pixel", QJsonArray { 2, 2e9 }) },
        { "a value as text", fit, firstRef("x", "value", QStringLiteral("5")) },
        { "a negative sigma", fit, firstRef("x", "sigma", -0.1) },
        { "no sigma", fit, firstRef("x", "sigma", QJsonValue(QJsonValue::Undefined)) },
        { "no log flag", fit, without("logX") },
        { "a log flag as a number", fit, key("logY", 1) },
        { "a log Y axis through 0", fit, firstRef("y", "value", 0) },
        { "no time key", fit, without("timeY") },
        { "a time axis as text", dates, key("timeX", QStringLiteral("UTC")) },
        { "a zone beyond 18 hours", dates,
            key("timeX",
                QJsonObject { { QStringLiteral("dates"), true }, { QStringLiteral("zoneTyped"), true },
                    { QStringLiteral("offsetSeconds"), 19 * 3600 } }) },
        { "a zone of a fraction of a second", dates,
            key("timeX",
                QJsonObject { { QStringLiteral("dates"), true }, { QStringLiteral("zoneTyped"), true },
                    { QStringLiteral("offsetSeconds"), 3600.5 } }) },
        { "a logarithmic time axis", dates, key("logX", true) },
        { "three corners", photo,
            [](QJsonObject &o) {
                QJsonArray points = o.value(QStringLiteral("points")).toArray();
                points.removeLast();
                o[QStringLiteral("points")] = points;
            } },
        { "corners in a line", photo, firstRef("points", "pixel", QJsonArray { 72.5, 31 }) },
        { "a corner without its y", photo, firstRef("points", "y", QJsonValue(QJsonValue::Undefined)) },
        { "the zero ray at the centre", polar,
            [](QJsonObject &o) {
                QJsonObject ray = o.value(QStringLiteral("zeroRay")).toObject();
                ray[QStringLiteral("pixel")] = QJsonArray { 40, 30 };
                o[QStringLiteral("zeroRay")] = ray;
            } },
        { "no angle point", polar, without("anglePoint") },
        { "no direction", polar, without("clockwise") },
    };
    for (const auto &row : rows) {
        QJsonObject o = row.base;
        row.edit(o);
        EXPECT_FALSE(calibrationFromJson(throughText(o))) << row.what;
    }
}
