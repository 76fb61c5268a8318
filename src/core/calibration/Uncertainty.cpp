#include "calibration/Uncertainty.h"

#include <cmath>

namespace qln {

namespace {

// Steps small against any feature of the maps, large against rounding of pixels in the tens of
// thousands.
constexpr double kStep = 1e-3;

double wrapped(double d, double period)
{
    if (period > 0.0) {
        d = std::fmod(d, period);
        if (d > period / 2)
            d -= period;
        else if (d < -period / 2)
            d += period;
    }
    return d;
}

std::optional<QPointF> difference(
    const std::optional<QPointF> &plus, const std::optional<QPointF> &minus, QPointF period)
{
    if (!plus || !minus)
        return std::nullopt;
    return QPointF(wrapped(plus->x() - minus->x(), period.x()) / (2 * kStep),
        wrapped(plus->y() - minus->y(), period.y()) / (2 * kStep));
}

std::optional<QPointF> axisOfFit(const AxesFitInput &input, const std::vector<QPointF> &refs, QPointF pixel)
{
    AxesFitInput moved = input;
    size_t k = 0;
    for (AxisReference &r : moved.x)
        r.pixel = refs[k++];
    for (AxisReference &r : moved.y)
        r.pixel = refs[k++];
    const std::optional<AxesFit> fit = fitChartAxes(moved);
    if (!fit)
        return std::nullopt;
    const ChartValue v = fit->axes.valueAt(pixel);
    return QPointF(input.logX ? std::log10(v.x) : v.x, input.logY ? std::log10(v.y) : v.y);
}

} // namespace

std::optional<QPointF> axisUncertainty(const AxisOfReferences &axisAt, const std::vector<QPointF> &refs,
    const std::vector<double> &sigmas, QPointF pixel, PlacementSigma sigma, QPointF period)
{
    double va = 0, vb = 0;
    const std::optional<QPointF> dx
        = difference(axisAt(refs, pixel + QPointF(kStep, 0)), axisAt(refs, pixel - QPointF(kStep, 0)), period);
    const std::optional<QPointF> dy
        = difference(axisAt(refs, pixel + QPointF(0, kStep)), axisAt(refs, pixel - QPointF(0, kStep)), period);
    if (!dx || !dy)
        return std::nullopt;
    va += dx->x() * dx->x() * sigma.x * sigma.x + dy->x() * dy->x() * sigma.y * sigma.y;
    vb += dx->y() * dx->y() * sigma.x * sigma.x + dy->y() * dy->y() * sigma.y * sigma.y;
    std::vector<QPointF> moved = refs;
    for (size_t k = 0; k < refs.size(); ++k) {
        const double s = k < sigmas.size() ? sigmas[k] : 0.5;
        for (int axis = 0; axis < 2; ++axis) {
            const QPointF step = axis == 0 ? QPointF(kStep, 0) : QPointF(0, kStep);
            moved[k] = refs[k] + step;
            const std::optional<QPointF> plus = axisAt(moved, pixel);
            moved[k] = refs[k] - step;
            const std::optional<QPointF> minus = axisAt(moved, pixel);
            moved[k] = refs[k];
            const std::optional<QPointF> d = difference(plus, minus, period);
            if (!d)
                return std::nullopt;
            va += d->x() * d->x() * s * s;
            vb += d->y() * d->y() * s * s;
        }
    }
    return QPointF(std::sqrt(va), std::sqrt(vb));
}

std::optional<AxesUncertainty> AxesUncertainty::make(const AxesFitInput &input)
{
    const std::optional<AxesFit> fit = fitChartAxes(input);
    if (!fit)
        return std::nullopt;
    AxesUncertainty u;
    u.m_axes = fit->axes;
    std::vector<QPointF> refs;
    std::vector<double> sigmas;
    for (const auto *list : { &input.x, &input.y })
        for (const AxisReference &r : *list) {
            refs.push_back(r.pixel);
            sigmas.push_back(r.sigma);
        }
    u.m_origin = refs.front();
    // The map's own gradient, and each reference coordinate's derivative at three corners of a unit
    // frame: both are affine in the pixel, so three samples give them everywhere.
    const QPointF o = u.m_origin, ex(100, 0), ey(0, 100);
    auto at = [&](const std::vector<QPointF> &r, QPointF p) { return axisOfFit(input, r, p); };
    const std::optional<QPointF> a0 = at(refs, o), ax = at(refs, o + ex), ay = at(refs, o + ey);
    if (!a0 || !ax || !ay)
        return std::nullopt;
    u.m_gradA = QPointF((ax->x() - a0->x()) / 100.0, (ay->x() - a0->x()) / 100.0);
    u.m_gradB = QPointF((ax->y() - a0->y()) / 100.0, (ay->y() - a0->y()) / 100.0);
    std::vector<QPointF> moved = refs;
    for (size_t k = 0; k < refs.size(); ++k)
        for (int axis = 0; axis < 2; ++axis) {
            const QPointF step = axis == 0 ? QPointF(kStep, 0) : QPointF(0, kStep);
            QPointF d[3];
            const QPointF samples[3] = { o, o + ex, o + ey };
            for (int i = 0; i < 3; ++i) {
                moved[k] = refs[k] + step;
                const std::optional<QPointF> plus = at(moved, samples[i]);
                moved[k] = refs[k] - step;
                const std::optional<QPointF> minus = at(moved, samples[i]);
                moved[k] = refs[k];
                const std::optional<QPointF> diff = difference(plus, minus, QPointF());
                if (!diff)
                    return std::nullopt;
                d[i] = *diff;
            }
            u.m_terms.push_back({ d[0], (d[1] - d[0]) / 100.0, (d[2] - d[0]) / 100.0, sigmas[k] });
        }
    return u;
}

QPointF AxesUncertainty::axisSigma(QPointF p, PlacementSigma sigma) const
{
    const double gx = sigma.x * sigma.x, gy = sigma.y * sigma.y;
    double va = m_gradA.x() * m_gradA.x() * gx + m_gradA.y() * m_gradA.y() * gy;
    double vb = m_gradB.x() * m_gradB.x() * gx + m_gradB.y() * m_gradB.y() * gy;
    const double dx = p.x() - m_origin.x(), dy = p.y() - m_origin.y();
    for (const Term &t : m_terms) {
        const QPointF d = t.c0 + t.cx * dx + t.cy * dy;
        const double s2 = t.sigma * t.sigma;
        va += d.x() * d.x() * s2;
        vb += d.y() * d.y() * s2;
    }
    return QPointF(std::sqrt(va), std::sqrt(vb));
}

ChartValue AxesUncertainty::valueSigma(QPointF pixel, PlacementSigma sigma) const
{
    const QPointF s = axisSigma(pixel, sigma);
    const ChartValue v = m_axes.valueAt(pixel);
    return { valueSigmaOf(v.x, s.x(), m_axes.reference().logX), valueSigmaOf(v.y, s.y(), m_axes.reference().logY) };
}

std::optional<ChartValue> perspectiveValueSigma(
    const PerspectiveMap &map, const std::array<double, 4> &sigmas, QPointF pixel, PlacementSigma sigma)
{
    const PerspectiveReference base = map.reference();
    const std::vector<QPointF> refs(base.pixels.begin(), base.pixels.end());
    const AxisOfReferences at = [&base](const std::vector<QPointF> &r, QPointF p) -> std::optional<QPointF> {
        PerspectiveReference moved = base;
        std::copy(r.begin(), r.end(), moved.pixels.begin());
        const std::optional<PerspectiveMap> m = PerspectiveMap::make(moved);
        return m ? m->axisAt(p) : std::nullopt;
    };
    const std::optional<QPointF> s
        = axisUncertainty(at, refs, std::vector<double>(sigmas.begin(), sigmas.end()), pixel, sigma);
    const std::optional<ChartValue> v = map.valueAt(pixel);
    if (!s || !v)
        return std::nullopt;
    return ChartValue { valueSigmaOf(v->x, s->x(), base.logX), valueSigmaOf(v->y, s->y(), base.logY) };
}

std::optional<ChartValue> polarValueSigma(
    const PolarMap &map, const std::array<double, 3> &sigmas, QPointF pixel, PlacementSigma sigma)
{
    const PolarReference base = map.reference();
    const std::vector<QPointF> refs { base.centre, base.radiusPoint, base.anglePoint };
    const AxisOfReferences at = [&base](const std::vector<QPointF> &r, QPointF p) -> std::optional<QPointF> {
        PolarReference moved = base;
        moved.centre = r[0];
        moved.radiusPoint = r[1];
        moved.anglePoint = r[2];
        const std::optional<PolarMap> m = PolarMap::make(moved);
        return m ? std::optional<QPointF>(m->axisAt(p)) : std::nullopt;
    };
    const std::optional<QPointF> s = axisUncertainty(
        at, refs, std::vector<double>(sigmas.begin(), sigmas.end()), pixel, sigma, QPointF(map.fullTurn(), 0));
    if (!s)
        return std::nullopt;
    const ChartValue v = map.valueAt(pixel);
    return ChartValue { s->x(), valueSigmaOf(v.y, s->y(), base.logRadius) };
}

PlacementSigma placementOf(const TPointData &p)
{
    if (p.sigmaX >= 0 && p.sigmaY >= 0)
        return { p.sigmaX, p.sigmaY };
    return { 0.5 * p.precision, 0.5 * p.precision };
}

double valueSigmaOf(double value, double axisSigma, bool log)
{
    return log ? std::fabs(value) * std::log(10.0) * axisSigma : axisSigma;
}

QString uncertaintyText(double sigma, const QLocale &locale)
{
    if (!std::isfinite(sigma))
        return QString();
    // Two significant digits: the second says how far the first may be trusted.
    return formatChartValue(sigma, sigma > 0 ? sigma / 10.0 : 0.0, 2, locale);
}

QString formatWithUncertainty(double value, double sigma, const QLocale &locale)
{
    if (!std::isfinite(value))
        return QString();
    // The value to the uncertainty's last digit.
    const QString v = formatChartValue(value, sigma > 0 ? sigma / 10.0 : 0.0, ChartAxes::kScreenDigits, locale);
    return v + QStringLiteral(" \u00b1 ") + uncertaintyText(sigma, locale);
}

} // namespace qln
