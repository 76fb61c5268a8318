#include "calibration/Calibration.h"

#include "Common.h"

#include <QCoreApplication>

#include <cmath>

namespace qln {

namespace {

QString timeAxisLogText()
{
    return QCoreApplication::translate("qln::Calibration", "A date or time axis cannot be logarithmic.");
}

} // namespace

std::optional<AxisValue> parseAxisValue(const QString &text, const QLocale &locale)
{
    if (const std::optional<TimeStamp> t = parseTimeStamp(text))
        return AxisValue { t->seconds, t };
    // Numbers as the scale dialog reads them.
    const std::optional<long double> number = ParseScaleNumber(text, locale);
    if (!number || !std::isfinite(double(*number)))
        return std::nullopt;
    const double v = double(*number);
    return AxisValue { v, std::nullopt };
}

std::optional<Calibration> Calibration::fromAxes(
    const AxesFitInput &input, const std::array<std::optional<TimeAxisFormat>, 2> &time, QString *reason)
{
    if ((time[0] && input.logX) || (time[1] && input.logY)) {
        if (reason)
            *reason = timeAxisLogText();
        return std::nullopt;
    }
    AxesFitRefusal why = AxesFitRefusal::None;
    ChartAxesRefusal axesWhy = ChartAxesRefusal::None;
    std::optional<AxesFit> fit = fitChartAxes(input, &why, &axesWhy);
    if (!fit) {
        if (reason)
            *reason = axesFitRefusalText(why, axesWhy);
        return std::nullopt;
    }
    Calibration c;
    c.m_kind = Kind::Axes;
    c.m_input = input;
    c.m_fit = std::move(fit);
    c.m_axesSigma = AxesUncertainty::make(input);
    c.m_time = time;
    return c;
}

std::optional<Calibration> Calibration::fromPerspective(const PerspectiveReference &reference,
    const std::array<double, 4> &sigmas, const std::array<std::optional<TimeAxisFormat>, 2> &time, QString *reason)
{
    if ((time[0] && reference.logX) || (time[1] && reference.logY)) {
        if (reason)
            *reason = timeAxisLogText();
        return std::nullopt;
    }
    PerspectiveRefusal why = PerspectiveRefusal::None;
    std::array<int, 3> which {};
    std::optional<PerspectiveMap> map = PerspectiveMap::make(reference, &why, &which);
    if (!map) {
        if (reason)
            *reason = perspectiveRefusalText(why, which);
        return std::nullopt;
    }
    Calibration c;
    c.m_kind = Kind::Perspective;
    c.m_perspective = std::move(map);
    c.m_perspectiveSigmas = sigmas;
    c.m_time = time;
    return c;
}

std::optional<Calibration> Calibration::fromPolar(
    const PolarReference &reference, const std::array<double, 3> &sigmas, QString *reason)
{
    PolarRefusal why = PolarRefusal::None;
    std::optional<PolarMap> map = PolarMap::make(reference, &why);
    if (!map) {
        if (reason)
            *reason = polarRefusalText(why);
        return std::nullopt;
    }
    Calibration c;
    c.m_kind = Kind::Polar;
    c.m_polar = std::move(map);
    c.m_polarSigmas = sigmas;
    return c;
}

std::optional<Calibration> Calibration::fromChartAxes(const ChartAxes &axes)
{
    const ChartAxesReference &r = axes.reference();
    AxesFitInput input;
    input.x = { { r.pixels[ChartAxesReference::X1], r.values[ChartAxesReference::X1] },
        { r.pixels[ChartAxesReference::X2], r.values[ChartAxesReference::X2] } };
    input.y = { { r.pixels[ChartAxesReference::Y1], r.values[ChartAxesReference::Y1] },
        { r.pixels[ChartAxesReference::Y2], r.values[ChartAxesReference::Y2] } };
    input.logX = r.logX;
    input.logY = r.logY;
    return fromAxes(input);
}

bool Calibration::isFourPointAxes() const
{
    if (m_kind != Kind::Axes || m_time[0] || m_time[1] || m_input.x.size() != 2 || m_input.y.size() != 2)
        return false;
    for (const auto *list : { &m_input.x, &m_input.y })
        for (const AxisReference &r : *list)
            if (r.sigma != 0.5)
                return false;
    return true;
}

std::array<QString, 2> Calibration::pointTexts(
    QPointF pixel, double precision, const QLocale &locale, int maxDigits) const
{
    if (m_kind == Kind::Axes) {
        const ChartAxes &a = m_fit->axes;
        const ChartValue v = a.valueAt(pixel);
        return { m_time[0] ? formatTimeValue(v.x, a.xPerPixel(v.x) * precision, *m_time[0])
                           : a.xText(v.x, locale, maxDigits, precision),
            m_time[1] ? formatTimeValue(v.y, a.yPerPixel(v.y) * precision, *m_time[1])
                      : a.yText(v.y, locale, maxDigits, precision) };
    }
    const std::optional<ChartValue> v = valueAt(pixel);
    if (!v)
        return {};
    const ChartValue step = perPixelAt(pixel);
    return { valueText(0, v->x, step.x * precision, locale, maxDigits),
        valueText(1, v->y, step.y * precision, locale, maxDigits) };
}

std::optional<ChartValue> Calibration::valueAt(QPointF pixel) const
{
    switch (m_kind) {
    case Kind::Axes:
        return m_fit->axes.valueAt(pixel);
    case Kind::Perspective:
        return m_perspective->valueAt(pixel);
    case Kind::Polar:
        return m_polar->valueAt(pixel);
    }
    return std::nullopt;
}

std::optional<QPointF> Calibration::pixelAt(ChartValue value) const
{
    switch (m_kind) {
    case Kind::Axes:
        return m_fit->axes.pixelAt(value);
    case Kind::Perspective:
        return m_perspective->pixelAt(value);
    case Kind::Polar:
        return m_polar->pixelAt(value);
    }
    return std::nullopt;
}

ChartValue Calibration::perPixelAt(QPointF pixel) const
{
    if (m_kind == Kind::Axes) {
        const ChartValue v = m_fit->axes.valueAt(pixel);
        return { m_fit->axes.xPerPixel(v.x), m_fit->axes.yPerPixel(v.y) };
    }
    // The gradient's length, from a pixel's step each way.
    const std::optional<ChartValue> here = valueAt(pixel), right = valueAt(pixel + QPointF(1, 0)),
                                    down = valueAt(pixel + QPointF(0, 1));
    if (!here || !right || !down)
        return { 0, 0 };
    double dax = right->x - here->x, day = down->x - here->x;
    if (m_kind == Kind::Polar) {
        // Across the zero ray the angle wraps round.
        const double turn = m_polar->fullTurn();
        dax = std::remainder(dax, turn);
        day = std::remainder(day, turn);
    }
    return { std::hypot(dax, day), std::hypot(right->y - here->y, down->y - here->y) };
}

std::optional<ChartValue> Calibration::sigmaAt(QPointF pixel, PlacementSigma placement) const
{
    switch (m_kind) {
    case Kind::Axes:
        if (!m_axesSigma)
            return std::nullopt;
        return m_axesSigma->valueSigma(pixel, placement);
    case Kind::Perspective:
        return perspectiveValueSigma(*m_perspective, m_perspectiveSigmas, pixel, placement);
    case Kind::Polar:
        return polarValueSigma(*m_polar, m_polarSigmas, pixel, placement);
    }
    return std::nullopt;
}

QString Calibration::valueText(int axis, double value, double perPixel, const QLocale &locale, int maxDigits) const
{
    if (const std::optional<TimeAxisFormat> &t = m_time[size_t(axis & 1)])
        return formatTimeValue(value, perPixel, *t);
    return formatChartValue(value, perPixel, maxDigits, locale);
}

QString Calibration::sigmaText(int axis, double sigma, const QLocale &locale) const
{
    if (m_time[size_t(axis & 1)])
        return formatDuration(sigma);
    return uncertaintyText(sigma, locale);
}

QString Calibration::valueWithSigmaText(QPointF pixel, PlacementSigma placement, const QLocale &locale) const
{
    const std::optional<ChartValue> v = valueAt(pixel);
    const std::optional<ChartValue> s = sigmaAt(pixel, placement);
    if (!v || !s)
        return QString();
    auto one = [&](int axis, double value, double sigma) {
        // The value to the uncertainty's last digit; a time to its unit.
        const QString text = m_time[size_t(axis)] ? valueText(axis, value, sigma, locale)
                                                  : formatWithUncertainty(value, sigma, locale);
        return m_time[size_t(axis)] ? text + QStringLiteral(" \u00b1 ") + sigmaText(axis, sigma, locale) : text;
    };
    return one(0, v->x, s->x) + QStringLiteral(", ") + one(1, v->y, s->y);
}

std::vector<QPointF> Calibration::referencePixels() const
{
    std::vector<QPointF> out;
    switch (m_kind) {
    case Kind::Axes:
        for (const auto *list : { &m_input.x, &m_input.y })
            for (const AxisReference &r : *list)
                out.push_back(r.pixel);
        break;
    case Kind::Perspective:
        out.assign(m_perspective->reference().pixels.begin(), m_perspective->reference().pixels.end());
        break;
    case Kind::Polar:
        out = { m_polar->reference().centre, m_polar->reference().radiusPoint, m_polar->reference().anglePoint };
        break;
    }
    return out;
}

std::vector<double> Calibration::residuals() const
{
    switch (m_kind) {
    case Kind::Axes: {
        std::vector<double> out = m_fit->xResiduals;
        out.insert(out.end(), m_fit->yResiduals.begin(), m_fit->yResiduals.end());
        return out;
    }
    case Kind::Perspective:
        // Four points, eight values: the map goes through all of them.
        return std::vector<double>(4, 0.0);
    case Kind::Polar:
        return { 0.0, 0.0, m_polar->angleResidual() };
    }
    return {};
}

GridMap Calibration::gridMap() const
{
    GridMap g;
    switch (m_kind) {
    case Kind::Axes:
        g = gridMapOf(m_fit->axes);
        // Through every reference, not only the four the map keeps.
        g.references[0].clear();
        g.references[1].clear();
        for (const AxisReference &r : m_input.x)
            g.references[0].push_back(r.value);
        for (const AxisReference &r : m_input.y)
            g.references[1].push_back(r.value);
        break;
    case Kind::Perspective:
        g = gridMapOf(*m_perspective);
        break;
    case Kind::Polar:
        g = gridMapOf(*m_polar);
        break;
    }
    g.time[0] = m_time[0];
    g.time[1] = m_time[1];
    return g;
}

} // namespace qln
