#pragma once
// Chart axes: turns picture pixels into the values of a chart's own axes, calibrated from four reference
// points (two on the X axis, two on the Y axis) with known values.
#include <QLocale>
#include <QPointF>
#include <QString>

#include <array>
#include <cmath>
#include <optional>

namespace qln {

// What the user gives: the reference points in picture pixels (any consistent origin and direction; the
// program passes the records' top-left based X and Y) and the values they stand for.
struct ChartAxesReference
{
    enum Point { X1, X2, Y1, Y2 };
    std::array<QPointF, 4> pixels {}; // in the order of Point
    std::array<double, 4> values {}; // X1 and X2 carry x values, Y1 and Y2 y values
    bool logX = false;
    bool logY = false;

    bool operator==(const ChartAxesReference &other) const
    {
        return pixels == other.pixels && values == other.values && logX == other.logX && logY == other.logY;
    }
};

// Why four reference points cannot define the axes; None when they can.
enum class ChartAxesRefusal {
    None,
    SameXPoints, // X1 = X2
    SameYPoints, // Y1 = Y2
    ParallelAxes, // the two axes less than kMinAxisAngleDegrees apart
    ValueOutOfRange, // a value that is not a finite number
    LogXNotPositive, // a value of 0 or below on a logarithmic X axis
    LogYNotPositive,
    EqualXValues, // X1 and X2 carry the same value
    EqualYValues,
};

// Axes closer than this to parallel would turn one pixel of clicking error into a large error of value
// along the other axis; such references are refused as parallel.
constexpr double kMinAxisAngleDegrees = 1.0;

// The reason as the user reads it.
QString chartAxesRefusalText(ChartAxesRefusal refusal);

// A value of a chart point.
struct ChartValue
{
    double x = 0.0;
    double y = 0.0;
};

// The affine map from picture pixels to (x or log10 x, y or log10 y): X1 and X2 take their x values, Y1
// and Y2 their y values, x stays constant along the Y axis' direction and y along the X axis' direction.
// For perpendicular axes, tilted or not, this is the projection onto each axis.
class ChartAxes
{
public:
    static ChartAxesRefusal check(const ChartAxesReference &reference);
    // The calibrated axes, or nothing with the reason in refusal.
    static std::optional<ChartAxes> make(const ChartAxesReference &reference, ChartAxesRefusal *refusal = nullptr);

    const ChartAxesReference &reference() const { return m_reference; }

    // Inline: the list and the status line ask it for every row they paint and every pointer move.
    ChartValue valueAt(QPointF pixel) const
    {
        const QPointF &x1 = m_reference.pixels[ChartAxesReference::X1];
        const QPointF &y1 = m_reference.pixels[ChartAxesReference::Y1];
        // Measured from the reference points, so values far from zero keep their digits.
        const double a = m_a0 + m_ax * (pixel.x() - x1.x()) + m_bx * (pixel.y() - x1.y());
        const double b = m_b0 + m_ay * (pixel.x() - y1.x()) + m_by * (pixel.y() - y1.y());
        return { m_reference.logX ? std::pow(10.0, a) : a, m_reference.logY ? std::pow(10.0, b) : b };
    }
    // The picture pixel showing a value; the inverse of valueAt (nothing for a value a log axis cannot
    // take).
    std::optional<QPointF> pixelAt(ChartValue value) const;

    // How much x (or y) changes at most for one pixel's move anywhere near a point of that value: the
    // resolution a shown value needs.
    double xPerPixel(double x) const { return perPixel(x, m_reference.logX, m_gradX); }
    double yPerPixel(double y) const { return perPixel(y, m_reference.logY, m_gradY); }

    // The value texts with enough digits to resolve one pixel, at most maxDigits significant. A position
    // measured finer than a pixel gives its precision in pixels, and the digits that resolve it.
    QString xText(double x, const QLocale &locale, int maxDigits = kScreenDigits, double pixels = 1.0) const;
    QString yText(double y, const QLocale &locale, int maxDigits = kScreenDigits, double pixels = 1.0) const;

    static constexpr int kScreenDigits = 15;
    static constexpr int kFileDigits = 10;

private:
    static double perPixel(double value, bool log, double gradient);

    ChartAxesReference m_reference;
    // a (x or log10 x) at X1 and its gradient, b likewise at Y1; the gradients' lengths are the change
    // per pixel.
    double m_a0 = 0, m_ax = 0, m_bx = 0;
    double m_b0 = 0, m_ay = 0, m_by = 0;
    double m_gradX = 0, m_gradY = 0;
};

// A value rounded to the power of ten at or just below perPixel (the last digit shown is worth no more
// than one pixel), with at most maxDigits significant digits; the locale gives only the decimal
// separator (never a thousands separator). Fixed notation unless the number would need more than 15
// decimals or 15 whole digits, scientific ("1.25E-20") then. The empty text for a value that is not
// finite.
QString formatChartValue(double value, double perPixel, int maxDigits, const QLocale &locale);

} // namespace qln
