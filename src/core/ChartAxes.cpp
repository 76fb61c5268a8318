#include "ChartAxes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include <QCoreApplication>

namespace qln {

namespace {

constexpr double kPi = 3.14159265358979323846;

double cross(QPointF u, QPointF v)
{
    return u.x() * v.y() - u.y() * v.x();
}

double length(QPointF u)
{
    return std::hypot(u.x(), u.y());
}

// Locale-free text (to_chars never looks at any locale), and fast: the list formats every row it
// paints. The separator is swapped in after.
std::string classic(double value, bool scientific, int decimals)
{
    char buffer[400];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value,
        scientific ? std::chars_format::scientific : std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return std::string();
    std::string s(buffer, r.ptr);
    if (scientific) {
        // "1.25e-05" -> "1.25E-5"
        const size_t e = s.find('e');
        if (e != std::string::npos && e + 2 < s.size()) {
            s[e] = 'E';
            size_t first = e + 2;
            while (first + 1 < s.size() && s[first] == '0')
                ++first;
            s.erase(e + 2, first - (e + 2));
        }
    }
    return s;
}

} // namespace

QString chartAxesRefusalText(ChartAxesRefusal refusal)
{
    switch (refusal) {
    case ChartAxesRefusal::None:
        return QString();
    case ChartAxesRefusal::SameXPoints:
        return QCoreApplication::translate(
            "qln::ChartAxes", "X1 and X2 are the same point: record two different points on the X axis.");
    case ChartAxesRefusal::SameYPoints:
        return QCoreApplication::translate(
            "qln::ChartAxes", "Y1 and Y2 are the same point: record two different points on the Y axis.");
    case ChartAxesRefusal::ParallelAxes:
        return QCoreApplication::translate(
            "qln::ChartAxes", "The X axis (X1 to X2) and the Y axis (Y1 to Y2) are parallel: they must cross.");
    case ChartAxesRefusal::ValueOutOfRange:
        return QCoreApplication::translate("qln::ChartAxes", "A value is too large to calculate with.");
    case ChartAxesRefusal::LogXNotPositive:
        return QCoreApplication::translate("qln::ChartAxes", "A logarithmic X axis needs X1 and X2 values above 0.");
    case ChartAxesRefusal::LogYNotPositive:
        return QCoreApplication::translate("qln::ChartAxes", "A logarithmic Y axis needs Y1 and Y2 values above 0.");
    case ChartAxesRefusal::EqualXValues:
        return QCoreApplication::translate(
            "qln::ChartAxes", "X1 and X2 have the same value: give them different values.");
    case ChartAxesRefusal::EqualYValues:
        return QCoreApplication::translate(
            "qln::ChartAxes", "Y1 and Y2 have the same value: give them different values.");
    }
    return QString();
}

ChartAxesRefusal ChartAxes::check(const ChartAxesReference &reference)
{
    ChartAxesRefusal refusal = ChartAxesRefusal::None;
    make(reference, &refusal);
    return refusal;
}

std::optional<ChartAxes> ChartAxes::make(const ChartAxesReference &r, ChartAxesRefusal *refusal)
{
    auto refuse = [refusal](ChartAxesRefusal why) -> std::optional<ChartAxes> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    using P = ChartAxesReference;
    const QPointF u = r.pixels[P::X2] - r.pixels[P::X1];
    const QPointF v = r.pixels[P::Y2] - r.pixels[P::Y1];
    if (u.x() == 0.0 && u.y() == 0.0)
        return refuse(ChartAxesRefusal::SameXPoints);
    if (v.x() == 0.0 && v.y() == 0.0)
        return refuse(ChartAxesRefusal::SameYPoints);
    const double c = cross(u, v);
    if (!(std::fabs(c) >= std::sin(kMinAxisAngleDegrees * kPi / 180.0) * length(u) * length(v)))
        return refuse(ChartAxesRefusal::ParallelAxes);
    for (double value : r.values)
        if (!std::isfinite(value))
            return refuse(ChartAxesRefusal::ValueOutOfRange);
    if (r.logX && (r.values[P::X1] <= 0.0 || r.values[P::X2] <= 0.0))
        return refuse(ChartAxesRefusal::LogXNotPositive);
    if (r.logY && (r.values[P::Y1] <= 0.0 || r.values[P::Y2] <= 0.0))
        return refuse(ChartAxesRefusal::LogYNotPositive);
    if (r.values[P::X1] == r.values[P::X2])
        return refuse(ChartAxesRefusal::EqualXValues);
    if (r.values[P::Y1] == r.values[P::Y2])
        return refuse(ChartAxesRefusal::EqualYValues);

    auto axisValue = [](double value, bool log) { return log ? std::log10(value) : value; };
    const double a1 = axisValue(r.values[P::X1], r.logX), a2 = axisValue(r.values[P::X2], r.logX);
    const double b1 = axisValue(r.values[P::Y1], r.logY), b2 = axisValue(r.values[P::Y2], r.logY);

    ChartAxes axes;
    axes.m_reference = r;
    // a's gradient is perpendicular to the Y axis (a constant along it): alpha * (-v.y, v.x), scaled so
    // that a rises from a1 to a2 over X1 to X2. b likewise with the X axis.
    const double alpha = (a2 - a1) / -c;
    axes.m_a0 = a1;
    axes.m_ax = -alpha * v.y();
    axes.m_bx = alpha * v.x();
    const double beta = (b2 - b1) / c;
    axes.m_b0 = b1;
    axes.m_ay = -beta * u.y();
    axes.m_by = beta * u.x();
    axes.m_gradX = std::hypot(axes.m_ax, axes.m_bx);
    axes.m_gradY = std::hypot(axes.m_ay, axes.m_by);
    // Values near the end of the double range: the difference of the two overflows.
    if (!std::isfinite(axes.m_gradX) || !std::isfinite(axes.m_gradY) || axes.m_gradX == 0.0 || axes.m_gradY == 0.0)
        return refuse(ChartAxesRefusal::ValueOutOfRange);
    if (refusal)
        *refusal = ChartAxesRefusal::None;
    return axes;
}

std::optional<QPointF> ChartAxes::pixelAt(ChartValue value) const
{
    if ((m_reference.logX && !(value.x > 0.0)) || (m_reference.logY && !(value.y > 0.0)))
        return std::nullopt;
    const double a = (m_reference.logX ? std::log10(value.x) : value.x) - m_a0;
    const double b = (m_reference.logY ? std::log10(value.y) : value.y) - m_b0;
    // Solve for d = pixel - X1: m_ax dx + m_bx dy = a, m_ay dx + m_by dy = b + (offset of Y1 from X1).
    const QPointF x1 = m_reference.pixels[ChartAxesReference::X1];
    const QPointF y1 = m_reference.pixels[ChartAxesReference::Y1];
    const double bAtX1 = b + m_ay * (y1.x() - x1.x()) + m_by * (y1.y() - x1.y());
    const double det = m_ax * m_by - m_bx * m_ay;
    const double dx = (a * m_by - m_bx * bAtX1) / det;
    const double dy = (m_ax * bAtX1 - a * m_ay) / det;
    return QPointF(x1.x() + dx, x1.y() + dy);
}

double ChartAxes::perPixel(double value, bool log, double gradient)
{
    // On a log axis a pixel is a fixed ratio: the step grows with the value.
    return log ? std::fabs(value) * std::log(10.0) * gradient : gradient;
}

QString ChartAxes::xText(double x, const QLocale &locale, int maxDigits, double pixels) const
{
    return formatChartValue(x, xPerPixel(x) * pixels, maxDigits, locale);
}

QString ChartAxes::yText(double y, const QLocale &locale, int maxDigits, double pixels) const
{
    return formatChartValue(y, yPerPixel(y) * pixels, maxDigits, locale);
}

QString formatChartValue(double value, double perPixel, int maxDigits, const QLocale &locale)
{
    if (!std::isfinite(value))
        return QString();
    if (maxDigits < 1)
        maxDigits = 1;
    const double magnitude = std::fabs(value);
    int top = magnitude > 0.0 ? int(std::floor(std::log10(magnitude))) : 0;
    // The exponent of the last digit shown: the power of ten at or below one pixel's worth.
    int last
        = (perPixel > 0.0 && std::isfinite(perPixel)) ? int(std::floor(std::log10(perPixel))) : top - maxDigits + 1;
    if (magnitude > 0.0 && top - last + 1 > maxDigits)
        last = top - maxDigits + 1;
    // Rounding may carry into a new leading digit (9.996 to 10.00): one digit fewer after the point then.
    if (magnitude > 0.0 && std::round(magnitude / std::pow(10.0, last)) >= std::pow(10.0, top - last + 1)) {
        ++top;
        if (top - last + 1 > maxDigits)
            ++last;
    }

    const bool scientific = last < -15 || top >= 15;
    std::string text;
    if (scientific) {
        const int digits = std::max(1, top - last + 1);
        text = classic(value, true, digits - 1);
    } else {
        double rounded = value;
        if (last > 0) {
            const double unit = std::pow(10.0, last);
            rounded = std::round(value / unit) * unit;
        }
        text = classic(rounded, false, std::max(0, -last));
    }
    // A value that rounds to zero shows no sign.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    QString out = QString::fromLatin1(text.data(), qsizetype(text.size()));
    const qsizetype dot = out.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        out.replace(dot, 1, locale.decimalPoint());
    return out;
}

} // namespace qln
