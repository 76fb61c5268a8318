#include "ChartAxes.h"
#include "writers/ChartValueWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qln;
using P = ChartAxesReference;

namespace {

constexpr double kPi = 3.14159265358979323846;
const QLocale kGerman(QLocale::German, QLocale::Germany);

QPointF rotated(QPointF v, double degrees)
{
    const double r = degrees * kPi / 180.0;
    return { v.x() * std::cos(r) - v.y() * std::sin(r), v.x() * std::sin(r) + v.y() * std::cos(r) };
}

// A chart as drawn: the pixel of axis coordinates (a, b) (x or log10 x, y or log10 y) is
// origin + (a - a0) * u + (b - b0) * v. Moving along v changes only b and along u only a, which is the
// rule the calibration must find back from four points alone.
struct Chart
{
    QPointF origin;
    QPointF u, v; // pixels per axis unit
    double a0 = 0, b0 = 0;
    bool logX = false, logY = false;

    double axisX(double x) const { return logX ? std::log10(x) : x; }
    double axisY(double y) const { return logY ? std::log10(y) : y; }
    QPointF pixelOf(double x, double y) const { return origin + (axisX(x) - a0) * u + (axisY(y) - b0) * v; }
    // The axis coordinates' change per picture pixel, by inverting [u v] independently of the code.
    void gradients(double &dadx, double &dady, double &dbdx, double &dbdy) const
    {
        const double det = u.x() * v.y() - v.x() * u.y();
        dadx = v.y() / det;
        dady = -v.x() / det;
        dbdx = -u.y() / det;
        dbdy = u.x() / det;
    }
    ChartAxesReference reference(double x1, double x2, double y1, double y2, double xAtY, double yAtX) const
    {
        ChartAxesReference r;
        r.pixels = { pixelOf(x1, yAtX), pixelOf(x2, yAtX), pixelOf(xAtY, y1), pixelOf(xAtY, y2) };
        r.values = { x1, x2, y1, y2 };
        r.logX = logX;
        r.logY = logY;
        return r;
    }
};

struct MappingRow
{
    const char *name;
    double rotation; // degrees, of the whole chart
    double yAxisAngle; // degrees from the X axis to the Y axis (90 perpendicular)
    bool logX, logY;
    double x1, x2, y1, y2; // reference values
};
void PrintTo(const MappingRow &r, std::ostream *os)
{
    *os << r.name;
}

class ChartAxesMapping : public ::testing::TestWithParam<MappingRow>
{
};

// Values come back within 1e-9 relative for exact references, and pixelAt inverts valueAt.
TEST_P(ChartAxesMapping, ValuesComeBackFromExactReferences)
{
    const MappingRow r = GetParam();
    Chart c;
    c.logX = r.logX;
    c.logY = r.logY;
    c.origin = QPointF(120.0, 900.0);
    const double spanA = c.axisX(r.x2) - c.axisX(r.x1), spanB = c.axisY(r.y2) - c.axisY(r.y1);
    // Picture Y grows downwards: the Y axis points up the screen.
    c.u = rotated(QPointF(700.0 / spanA, 0.0), -r.rotation);
    c.v = rotated(QPointF(700.0 / spanB, 0.0), -r.rotation - r.yAxisAngle);
    c.a0 = c.axisX(r.x1);
    c.b0 = c.axisY(r.y1);
    const ChartAxesReference ref = c.reference(r.x1, r.x2, r.y1, r.y2, r.x1, r.y1);
    ChartAxesRefusal refusal = ChartAxesRefusal::ValueOutOfRange;
    const std::optional<ChartAxes> axes = ChartAxes::make(ref, &refusal);
    ASSERT_TRUE(axes) << chartAxesRefusalText(refusal).toStdString();
    EXPECT_EQ(refusal, ChartAxesRefusal::None);

    auto near = [](double got, double want, double scale) {
        return std::fabs(got - want) <= 1e-9 * std::max(std::fabs(want), scale);
    };
    for (int i = -2; i <= 12; ++i)
        for (int j = -2; j <= 12; ++j) {
            // Samples spread over the chart and beyond it, even spacing in axis coordinates.
            const double a = c.axisX(r.x1) + spanA * i / 10.0, b = c.axisY(r.y1) + spanB * j / 10.0;
            const double x = r.logX ? std::pow(10.0, a) : a, y = r.logY ? std::pow(10.0, b) : b;
            const QPointF pixel = c.pixelOf(x, y);
            const ChartValue v = axes->valueAt(pixel);
            EXPECT_PRED3(near, v.x, x, std::fabs(spanA)) << "x at " << i << "," << j;
            EXPECT_PRED3(near, v.y, y, std::fabs(spanB)) << "y at " << i << "," << j;
            const std::optional<QPointF> back = axes->pixelAt({ x, y });
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->x(), pixel.x(), 1e-6);
            EXPECT_NEAR(back->y(), pixel.y(), 1e-6);
        }
}

INSTANTIATE_TEST_SUITE_P(Rows, ChartAxesMapping,
    ::testing::Values(MappingRow { "linear", 0, 90, false, false, 0, 10, 0, 100 },
        MappingRow { "logX", 0, 90, true, false, 1, 1000, -5, 5 },
        MappingRow { "logY", 0, 90, false, true, -3, 3, 0.01, 100 },
        MappingRow { "logLog", 0, 90, true, true, 0.5, 5e6, 1e-3, 1e3 },
        MappingRow { "rotated3", 3, 90, false, false, 0, 10, 0, 100 },
        MappingRow { "rotatedMinus3LogLog", -3, 90, true, true, 1, 100, 1, 1e4 },
        MappingRow { "rotated30", 30, 90, false, false, 2, 12, 50, 60 },
        MappingRow { "rotated30LogX", 30, 90, true, false, 10, 1e5, -1, 1 },
        MappingRow { "skewed80", 0, 80, false, false, 0, 10, 0, 100 },
        MappingRow { "skewed105Rotated7LogY", 7, 105, false, true, 0, 1, 1, 1e6 },
        MappingRow { "reversedX", 0, 90, false, false, 10, 0, 0, 100 },
        MappingRow { "farFromZero", 3, 90, false, false, 1000000.5, 1000001.5, -2e9, -1e9 },
        MappingRow { "yAxisDown", 0, -90, false, false, 0, 10, 0, 100 }));

// Skewed axes: the X value is read parallel to the Y axis, not perpendicular to the X axis.
TEST(ChartAxes, SkewedAxesReadAlongTheOtherAxis)
{
    ChartAxesReference r;
    // X axis horizontal, Y axis leaning right at 45 degrees (picture Y down).
    r.pixels = { QPointF(0, 100), QPointF(100, 100), QPointF(0, 100), QPointF(100, 0) };
    r.values = { 0, 10, 0, 10 };
    const std::optional<ChartAxes> axes = ChartAxes::make(r);
    ASSERT_TRUE(axes);
    // Straight up the leaning Y axis: x stays 0.
    EXPECT_NEAR(axes->valueAt({ 50, 50 }).x, 0.0, 1e-12);
    EXPECT_NEAR(axes->valueAt({ 50, 50 }).y, 5.0, 1e-12);
    // Straight up from X = 5: y grows, x falls back along the Y axis' direction.
    EXPECT_NEAR(axes->valueAt({ 50, 0 }).x, -5.0, 1e-12);
    EXPECT_NEAR(axes->valueAt({ 50, 0 }).y, 10.0, 1e-12);
}

struct RefusalRow
{
    const char *name;
    std::array<QPointF, 4> pixels;
    std::array<double, 4> values;
    bool logX, logY;
    ChartAxesRefusal refusal;
};
void PrintTo(const RefusalRow &r, std::ostream *os)
{
    *os << r.name;
}

class ChartAxesRefusals : public ::testing::TestWithParam<RefusalRow>
{
};

TEST_P(ChartAxesRefusals, GiveTheReason)
{
    const RefusalRow r = GetParam();
    ChartAxesReference ref;
    ref.pixels = r.pixels;
    ref.values = r.values;
    ref.logX = r.logX;
    ref.logY = r.logY;
    ChartAxesRefusal refusal = ChartAxesRefusal::None;
    const std::optional<ChartAxes> axes = ChartAxes::make(ref, &refusal);
    EXPECT_EQ(axes.has_value(), r.refusal == ChartAxesRefusal::None);
    EXPECT_EQ(refusal, r.refusal);
    EXPECT_EQ(ChartAxes::check(ref), r.refusal);
    EXPECT_EQ(chartAxesRefusalText(refusal).isEmpty(), r.refusal == ChartAxesRefusal::None);
}

const std::array<QPointF, 4> kSquare = { QPointF(10, 200), QPointF(210, 200), QPointF(10, 200), QPointF(10, 0) };
const std::array<double, 4> kValues = { 0, 10, 0, 100 };
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Rows, ChartAxesRefusals,
    ::testing::Values(RefusalRow { "accepted", kSquare, kValues, false, false, ChartAxesRefusal::None },
        RefusalRow { "sameX", { QPointF(10, 200), QPointF(10, 200), QPointF(10, 200), QPointF(10, 0) }, kValues, false,
            false, ChartAxesRefusal::SameXPoints },
        RefusalRow { "sameY", { QPointF(10, 200), QPointF(210, 200), QPointF(10, 0), QPointF(10, 0) }, kValues, false,
            false, ChartAxesRefusal::SameYPoints },
        RefusalRow { "parallel", { QPointF(10, 200), QPointF(210, 200), QPointF(10, 100), QPointF(110, 100) }, kValues,
            false, false, ChartAxesRefusal::ParallelAxes },
        RefusalRow { "antiparallelOnOneLine",
            { QPointF(10, 200), QPointF(210, 200), QPointF(300, 200), QPointF(250, 200) }, kValues, false, false,
            ChartAxesRefusal::ParallelAxes },
        // Half a degree apart: one pixel of clicking would move the other value by far too much.
        RefusalRow { "nearlyParallel", { QPointF(0, 0), QPointF(1000, 0), QPointF(0, 0), QPointF(1000, 8) }, kValues,
            false, false, ChartAxesRefusal::ParallelAxes },
        RefusalRow { "twoDegreesApart", { QPointF(0, 0), QPointF(1000, 0), QPointF(0, 0), QPointF(1000, 35) }, kValues,
            false, false, ChartAxesRefusal::None },
        RefusalRow { "equalX", kSquare, { 5, 5, 0, 100 }, false, false, ChartAxesRefusal::EqualXValues },
        RefusalRow { "equalY", kSquare, { 0, 10, 7, 7 }, false, false, ChartAxesRefusal::EqualYValues },
        RefusalRow { "logXZero", kSquare, { 0, 10, 0, 100 }, true, false, ChartAxesRefusal::LogXNotPositive },
        RefusalRow { "logXNegative", kSquare, { 1, -10, 0, 100 }, true, false, ChartAxesRefusal::LogXNotPositive },
        RefusalRow { "logYNegative", kSquare, { 0, 10, -1, 100 }, false, true, ChartAxesRefusal::LogYNotPositive },
        RefusalRow { "logYZeroLinearXZero", kSquare, { 0, 10, 1, 0 }, false, true, ChartAxesRefusal::LogYNotPositive },
        RefusalRow { "logBothEqual", kSquare, { 3, 3, 1, 10 }, true, true, ChartAxesRefusal::EqualXValues },
        RefusalRow { "infinite", kSquare, { 0, kInf, 0, 100 }, false, false, ChartAxesRefusal::ValueOutOfRange },
        RefusalRow {
            "notANumber", kSquare, { 0, 10, std::nan(""), 100 }, false, false, ChartAxesRefusal::ValueOutOfRange },
        RefusalRow { "spanOverflows", kSquare, { -1.5e308, 1.5e308, 0, 100 }, false, false,
            ChartAxesRefusal::ValueOutOfRange }));

struct FormatRow
{
    double value, perPixel;
    int maxDigits;
    const char *text;
};
void PrintTo(const FormatRow &r, std::ostream *os)
{
    *os << r.text;
}

class ChartValueFormatting : public ::testing::TestWithParam<FormatRow>
{
};

TEST_P(ChartValueFormatting, ShowsDigitsDownToOnePixel)
{
    const FormatRow r = GetParam();
    EXPECT_EQ(formatChartValue(r.value, r.perPixel, r.maxDigits, QLocale::c()).toStdString(), r.text);
    QString comma = QString::fromLatin1(r.text);
    comma.replace(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_EQ(formatChartValue(r.value, r.perPixel, r.maxDigits, kGerman), comma);
}

INSTANTIATE_TEST_SUITE_P(Rows, ChartValueFormatting,
    ::testing::Values(FormatRow { 5.6257, 0.02, 15, "5.63" }, FormatRow { 5.6257, 0.01, 15, "5.63" },
        FormatRow { 5.6257, 0.0099, 15, "5.626" }, FormatRow { 0.0, 0.02, 15, "0.00" },
        FormatRow { -0.001, 0.02, 15, "0.00" }, FormatRow { -3.25, 0.5, 15, "-3.2" },
        FormatRow { 12345.0, 200.0, 15, "12300" }, FormatRow { 12345.678, 1.0, 15, "12346" },
        // no thousands separator, whatever the locale
        FormatRow { 1234567.891, 0.01, 15, "1234567.89" },
        // the digit limit of the files
        FormatRow { 1.23456789012345, 1e-14, 10, "1.234567890" },
        FormatRow { 123456.789012345, 1e-14, 10, "123456.7890" },
        // a carry into a new leading digit keeps the limit
        FormatRow { 9.99999999996, 1e-14, 10, "10.00000000" },
        // tiny and huge values go scientific
        FormatRow { 1.5e-20, 1e-22, 15, "1.50E-20" }, FormatRow { 2.5e17, 1e14, 15, "2.500E+17" },
        FormatRow { -4.0e20, 1e19, 15, "-4.0E+20" },
        // no resolution known: the digit limit alone
        FormatRow { 2.0 / 3.0, 0.0, 4, "0.6667" }));

TEST(ChartValueFormatting, UnformattableValuesGiveTheEmptyText)
{
    EXPECT_EQ(formatChartValue(kInf, 1.0, 10, QLocale::c()), QString());
    EXPECT_EQ(formatChartValue(std::nan(""), 1.0, 10, QLocale::c()), QString());
}

// Along the direction a value changes fastest, neighbouring pixels never show the same text, and one
// digit fewer would make some of them equal: the digits are worked out from the calibration.
TEST(ChartAxes, TextsResolveOnePixelAndNoFiner)
{
    struct Row
    {
        std::array<double, 4> values;
        bool logX, logY;
        double rotation;
    };
    for (const Row &row : { Row { { 0, 10, 0, 100 }, false, false, 0 }, Row { { 0, 0.3, -7, 7 }, false, false, 3 },
             Row { { 1, 1000, 1, 1e6 }, true, true, 0 }, Row { { 0.01, 10, 50, 51 }, true, false, 30 } }) {
        ChartAxesReference r;
        const QPointF u = rotated(QPointF(640, 0), -row.rotation), v = rotated(QPointF(0, -480), -row.rotation);
        const QPointF o(50, 600);
        r.pixels = { o, o + u, o, o + v };
        r.values = row.values;
        r.logX = row.logX;
        r.logY = row.logY;
        const std::optional<ChartAxes> axes = ChartAxes::make(r);
        ASSERT_TRUE(axes);
        const ChartAxes &ax = *axes;
        // Unit steps along each value's gradient: perpendicular to the other axis.
        const QPointF stepX = rotated(QPointF(1, 0), -row.rotation), stepY = rotated(QPointF(0, -1), -row.rotation);
        int sameWithOneDigitLess = 0;
        for (int k = 0; k < 600; k += 7) {
            const QPointF p = o + u * (k / 640.0) + v * (k / 800.0);
            const ChartValue a = ax.valueAt(p), bx = ax.valueAt(p + stepX), by = ax.valueAt(p + stepY);
            EXPECT_NE(ax.xText(a.x, QLocale::c()), ax.xText(bx.x, QLocale::c())) << k;
            EXPECT_NE(ax.yText(a.y, QLocale::c()), ax.yText(by.y, QLocale::c())) << k;
            // One digit fewer: the quantum times ten.
            const double q = std::pow(10.0, std::floor(std::log10(ax.xPerPixel(a.x))) + 1);
            if (std::round(a.x / q) == std::round(bx.x / q))
                ++sameWithOneDigitLess;
        }
        EXPECT_GT(sameWithOneDigitLess, 0);
    }
}

// Synthetic chart pictures: axes, ticks, a known function and markers, drawn pixel by pixel. The
// reference points sit on tick crossings at whole pixels; each marker is found in the picture and
// clicked at its centre.
struct ChartPicture
{
    const char *name;
    Chart chart;
    double x1, x2, y1, y2; // the reference ticks
    double (*f)(double);
    std::vector<double> xs; // the marked data points
};
void PrintTo(const ChartPicture &c, std::ostream *os)
{
    *os << c.name;
}

constexpr QRgb kAxisColour = 0xff000000, kCurveColour = 0xff0000ff, kMarkerColour = 0xffff0000;

void plot(QImage &img, QPointF p, QRgb colour)
{
    const int x = int(std::lround(p.x())), y = int(std::lround(p.y()));
    if (img.rect().contains(x, y))
        img.setPixel(x, y, colour);
}

void line(QImage &img, QPointF a, QPointF b, QRgb colour)
{
    const int steps = int(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) * 2)) + 1;
    for (int i = 0; i <= steps; ++i)
        plot(img, a + (b - a) * (double(i) / steps), colour);
}

QImage drawChart(const ChartPicture &c)
{
    QImage img(760, 720, QImage::Format_RGB32);
    img.fill(0xffffffff);
    const Chart &ch = c.chart;
    const QPointF o = ch.pixelOf(c.x1, c.y1);
    line(img, o, ch.pixelOf(c.x2, c.y1), kAxisColour);
    line(img, o, ch.pixelOf(c.x1, c.y2), kAxisColour);
    const QPointF tickX = ch.v / std::hypot(ch.v.x(), ch.v.y()) * 6.0;
    const QPointF tickY = ch.u / std::hypot(ch.u.x(), ch.u.y()) * 6.0;
    for (int i = 0; i <= 10; ++i) {
        const double a = ch.axisX(c.x1) + (ch.axisX(c.x2) - ch.axisX(c.x1)) * i / 10.0;
        const double b = ch.axisY(c.y1) + (ch.axisY(c.y2) - ch.axisY(c.y1)) * i / 10.0;
        const QPointF px = ch.origin + (a - ch.a0) * ch.u + (ch.axisY(c.y1) - ch.b0) * ch.v;
        const QPointF py = ch.origin + (ch.axisX(c.x1) - ch.a0) * ch.u + (b - ch.b0) * ch.v;
        line(img, px - tickX, px + tickX, kAxisColour);
        line(img, py - tickY, py + tickY, kAxisColour);
    }
    const double a1 = ch.axisX(c.x1), a2 = ch.axisX(c.x2);
    for (int i = 0; i < 4000; ++i) {
        const double a = a1 + (a2 - a1) * i / 4000.0;
        const double x = ch.logX ? std::pow(10.0, a) : a;
        plot(img, ch.pixelOf(x, c.f(x)), kCurveColour);
    }
    for (const double x : c.xs) {
        const QPointF centre = ch.pixelOf(x, c.f(x));
        const int cx = int(std::lround(centre.x())), cy = int(std::lround(centre.y()));
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (dx * dx + dy * dy <= 9)
                    img.setPixel(cx + dx, cy + dy, kMarkerColour);
    }
    return img;
}

// The markers' centres as a user clicks them: the centroid of each red blob, to the pixel.
std::vector<QPoint> findMarkers(const QImage &img)
{
    std::vector<QPoint> centres;
    std::vector<bool> seen(size_t(img.width() * img.height()), false);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (seen[size_t(y * img.width() + x)] || img.pixel(x, y) != kMarkerColour)
                continue;
            std::vector<QPoint> stack { QPoint(x, y) };
            seen[size_t(y * img.width() + x)] = true;
            double sx = 0, sy = 0;
            int n = 0;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                sx += p.x();
                sy += p.y();
                ++n;
                for (const QPoint d : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
                    const QPoint q = p + d;
                    if (img.rect().contains(q) && !seen[size_t(q.y() * img.width() + q.x())]
                        && img.pixel(q) == kMarkerColour) {
                        seen[size_t(q.y() * img.width() + q.x())] = true;
                        stack.push_back(q);
                    }
                }
            }
            centres.emplace_back(int(std::lround(sx / n)), int(std::lround(sy / n)));
        }
    return centres;
}

class ChartPictures : public ::testing::TestWithParam<ChartPicture>
{
};

TEST_P(ChartPictures, MarkersComeBackWithinHalfAPixelsWorth)
{
    const ChartPicture c = GetParam();
    const Chart &ch = c.chart;
    const QImage img = drawChart(c);
    ChartAxesReference ref = ch.reference(c.x1, c.x2, c.y1, c.y2, c.x1, c.y1);
    for (QPointF &p : ref.pixels) {
        // The reference ticks were laid on whole pixels; a click there hits the axis line.
        ASSERT_EQ(p, QPointF(p.toPoint())) << "reference off the pixel grid";
        ASSERT_EQ(img.pixel(p.toPoint()), kAxisColour);
    }
    const std::optional<ChartAxes> axes = ChartAxes::make(ref);
    ASSERT_TRUE(axes);

    std::vector<QPoint> clicks = findMarkers(img);
    ASSERT_EQ(clicks.size(), c.xs.size());
    // Found in reading order; match each to the nearest true marker.
    double dadx, dady, dbdx, dbdy;
    ch.gradients(dadx, dady, dbdx, dbdy);
    // A click lands within half a pixel of the centre along each picture direction.
    const double halfA = 0.5 * (std::fabs(dadx) + std::fabs(dady)) + 1e-12;
    const double halfB = 0.5 * (std::fabs(dbdx) + std::fabs(dbdy)) + 1e-12;
    for (const double x : c.xs) {
        const QPointF truth = ch.pixelOf(x, c.f(x));
        const QPoint *best = nullptr;
        for (const QPoint &q : clicks)
            if (!best || QLineF(q, truth).length() < QLineF(*best, truth).length())
                best = &q;
        ASSERT_LT(QLineF(*best, truth).length(), 1.0);
        const ChartValue v = axes->valueAt(QPointF(*best));
        EXPECT_LE(std::fabs(ch.axisX(v.x) - ch.axisX(x)), halfA) << c.name << " x " << x;
        EXPECT_LE(std::fabs(ch.axisY(v.y) - ch.axisY(c.f(x))), halfB) << c.name << " at x " << x;
    }
}

double wave(double x)
{
    return 60.0 + 40.0 * std::sin(x / 2.0);
}
double power(double x)
{
    return 3.0 * std::pow(x, 1.5);
}

// Pixel steps per axis unit chosen so that the reference ticks fall on whole pixels: (25, -1.3) per x
// unit turns the X axis by atan(1.3 / 25), 2.98 degrees, and the Y axis is turned with it.
Chart chartOf(QPointF origin, QPointF u, QPointF v, bool logX, bool logY, double a0, double b0)
{
    Chart c;
    c.origin = origin;
    c.u = u;
    c.v = v;
    c.logX = logX;
    c.logY = logY;
    c.a0 = a0;
    c.b0 = b0;
    return c;
}

INSTANTIATE_TEST_SUITE_P(Rows, ChartPictures,
    ::testing::Values(ChartPicture { "upright", chartOf({ 80, 620 }, { 25, 0 }, { 0, -4 }, false, false, 0, 0), 0, 20,
                          0, 125, wave, { 1.0, 2.7, 4.4, 7.9, 11.3, 13.05, 16.6, 19.2 } },
        ChartPicture { "rotated3", chartOf({ 80, 640 }, { 25, -1.3 }, { -0.208, -4.0 }, false, false, 0, 0), 0, 20, 0,
            125, wave, { 0.6, 2.2, 5.5, 8.1, 10.0, 12.75, 15.3, 18.8 } },
        ChartPicture { "logLog", chartOf({ 80, 640 }, { 200, 0 }, { 0, -125 }, true, true, 0, 0), 1, 1000, 1, 10000,
            power, { 1.7, 4.0, 13.3, 42.0, 99.0, 250.0, 777.0 } }));

// Fixture for the writers: a linear X axis of 0.02 per pixel and a log Y axis of a decade per 100
// pixels.
ChartAxes writerAxes()
{
    ChartAxesReference r;
    r.pixels = { QPointF(0, 500), QPointF(500, 500), QPointF(0, 500), QPointF(0, 200) };
    r.values = { 0, 10, 1, 1000 };
    r.logY = true;
    return *ChartAxes::make(r);
}

std::vector<TPointData> writerPoints()
{
    std::vector<TPointData> points;
    for (const QPoint p : { QPoint(0, 500), QPoint(125, 450), QPoint(333, 213), QPoint(499, 200) }) {
        TPointData d;
        d.X = p.x();
        d.Y = p.y();
        d.xText = p.x() + 1;
        d.yText = 601 - p.y();
        points.push_back(d);
    }
    return points;
}

TEST(ChartValueWriter, WritesBothFormatsWithTheirHeadersAndSeparators)
{
    const ChartAxes axes = writerAxes();
    const std::vector<TPointData> points = writerPoints();
    const PointSource source = [&points](int i) -> const TPointData & { return points[size_t(i)]; };
    // y = 10^((500 - Y) / 100); one pixel is 2.3 % of the value, so two or three significant digits.
    const QByteArray csv = chartValueFileBytes(axes, 4, source, ChartValueFormat::Csv, kGerman);
    EXPECT_EQ(csv.toStdString(), "x,y\n0.00,1.00\n2.50,3.16\n6.66,740\n9.98,1000\n");
    const QByteArray tab = chartValueFileBytes(axes, 4, source, ChartValueFormat::Tab, kGerman);
    EXPECT_EQ(tab.toStdString(), "x\ty\n0,00\t1,00\n2,50\t3,16\n6,66\t740\n9,98\t1000\n");
    EXPECT_EQ(chartValueFileBytes(axes, 0, source, ChartValueFormat::Csv).toStdString(), "x,y\n");
}

TEST(ChartValueWriter, SavedFileReadsBackWithinOnePixelsWorthAndTenDigits)
{
    // A calibration fine enough to ask for more than ten digits.
    ChartAxesReference r;
    r.pixels = { QPointF(0, 0), QPointF(1000, 0), QPointF(0, 0), QPointF(0, -1000) };
    r.values = { 1000000.0, 1000000.001, -1e-7, 1e-7 };
    const ChartAxes axes = *ChartAxes::make(r);
    std::vector<TPointData> points(300);
    for (int i = 0; i < 300; ++i) {
        points[size_t(i)].X = i * 3;
        points[size_t(i)].Y = -i * 2;
    }
    const PointSource source = [&points](int i) -> const TPointData & { return points[size_t(i)]; };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.csv"));
    ASSERT_EQ(saveChartValueFile(axes, 300, source, path, ChartValueFormat::Csv), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 301);
    EXPECT_EQ(lines[0], QStringLiteral("x,y"));
    for (int i = 0; i < 300; ++i) {
        const QStringList cells = lines[i + 1].split(QLatin1Char(','));
        ASSERT_EQ(cells.size(), 2) << i;
        bool okX = false, okY = false;
        const double x = QLocale::c().toDouble(cells[0], &okX), y = QLocale::c().toDouble(cells[1], &okY);
        ASSERT_TRUE(okX && okY) << lines[i + 1].toStdString();
        const ChartValue want = axes.valueAt(QPointF(points[size_t(i)].X, points[size_t(i)].Y));
        EXPECT_LE(std::fabs(y - want.y), axes.yPerPixel(want.y)) << i;
        // x would need 13 digits for one pixel: the file's limit of ten rounds it to thousandths.
        EXPECT_LE(std::fabs(x - want.x), 0.0005 + 1e-9) << i;
        EXPECT_EQ(cells[0].size(), 11) << cells[0].toStdString();
        for (const QString &cell : cells) {
            QString digits = cell;
            digits.remove(QRegularExpression(QStringLiteral("[^0-9]|E.*$")));
            digits.remove(QRegularExpression(QStringLiteral("^0+")));
            EXPECT_LE(digits.size(), 10) << cell.toStdString();
        }
    }
}

TEST(ChartValueWriter, FailedWriteIsReported)
{
    const ChartAxes axes = writerAxes();
    const std::vector<TPointData> points = writerPoints();
    const PointSource source = [&points](int i) -> const TPointData & { return points[size_t(i)]; };
    QBuffer closed;
    EXPECT_FALSE(writeChartValues(closed, axes, 4, source, ChartValueFormat::Csv));
    EXPECT_FALSE(saveChartValueFile(axes, 4, source, QStringLiteral("/nonexistent-folder/x.csv"), ChartValueFormat::Csv)
                     .isEmpty());
}

TEST(CopyListText, PixelsAloneOrWithValuesInTheLocale)
{
    const ChartAxes axes = writerAxes();
    const std::vector<TPointData> points = writerPoints();
    const PointSource source = [&points](int i) -> const TPointData & { return points[size_t(i)]; };
    EXPECT_EQ(copyListText(4, source, nullptr, kGerman).toStdString(), "X\tY\n1\t101\n126\t151\n334\t388\n500\t401\n");
    EXPECT_EQ(copyListText(4, source, &axes, kGerman).toStdString(),
        "X\tY\tx\ty\n1\t101\t0,00\t1,00\n126\t151\t2,50\t3,16\n334\t388\t6,66\t740\n500\t401\t9,98\t1000\n");
    EXPECT_EQ(copyListText(0, source, &axes, QLocale::c()).toStdString(), "X\tY\tx\ty\n");
    // Five-digit pixel texts carry no group separator.
    std::vector<TPointData> wide(1);
    wide[0].xText = 12345;
    wide[0].yText = 23456;
    const PointSource one = [&wide](int) -> const TPointData & { return wide[0]; };
    EXPECT_EQ(copyListText(1, one, nullptr, QLocale(QLocale::English)).toStdString(), "X\tY\n12345\t23456\n");
}

} // namespace
