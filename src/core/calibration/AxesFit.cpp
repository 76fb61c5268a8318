#include "calibration/AxesFit.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace qln {

namespace {

double axisValue(double value, bool log)
{
    return log ? std::log10(value) : value;
}

// The straight line that best fits the points (least squares of the distances across it): its centroid
// and unit direction. Two points give the line through them.
struct Line
{
    QPointF centre;
    QPointF direction;
};

std::optional<Line> fitLine(const std::vector<AxisReference> &refs)
{
    QPointF c(0, 0);
    for (const AxisReference &r : refs)
        c += r.pixel;
    c /= double(refs.size());
    double sxx = 0, sxy = 0, syy = 0;
    for (const AxisReference &r : refs) {
        const QPointF d = r.pixel - c;
        sxx += d.x() * d.x();
        sxy += d.x() * d.y();
        syy += d.y() * d.y();
    }
    if (sxx + syy == 0.0)
        return std::nullopt;
    // The principal axis of the scatter.
    const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    QPointF dir(std::cos(angle), std::sin(angle));
    // Keep the direction from the first reference towards the last, as the four-point map reads it.
    const QPointF span = refs.back().pixel - refs.front().pixel;
    if (dir.x() * span.x() + dir.y() * span.y() < 0)
        dir = -dir;
    return Line { c, dir };
}

// Fits one axis: the positions along its line as a straight function of the values (clicking is where
// the error is; tick values are taken as exact), then four-point form: the two places on the fitted line
// where the lowest and highest values fall. residuals get each reference's distance from its place.
struct AxisPlaces
{
    QPointF low, high;
    double lowValue = 0, highValue = 0;
};

std::optional<AxisPlaces> fitAxis(const std::vector<AxisReference> &refs, bool log, const Line &line,
    QPointF otherDirection, std::vector<double> &residuals)
{
    // Positions are measured across the other axis (a value is constant along it), in pixels along
    // this axis' line.
    const QPointF normal(-otherDirection.y(), otherDirection.x());
    const double scale = normal.x() * line.direction.x() + normal.y() * line.direction.y();
    const size_t n = refs.size();
    std::vector<double> s(n), a(n);
    double sMean = 0, aMean = 0;
    for (size_t i = 0; i < n; ++i) {
        const QPointF d = refs[i].pixel - line.centre;
        s[i] = (normal.x() * d.x() + normal.y() * d.y()) / scale;
        a[i] = axisValue(refs[i].value, log);
        sMean += s[i];
        aMean += a[i];
    }
    sMean /= double(n);
    aMean /= double(n);
    double saa = 0, sas = 0;
    for (size_t i = 0; i < n; ++i) {
        saa += (a[i] - aMean) * (a[i] - aMean);
        sas += (a[i] - aMean) * (s[i] - sMean);
    }
    if (!(saa > 0.0))
        return std::nullopt;
    const double slope = sas / saa; // pixels per axis unit
    if (!(slope != 0.0) || !std::isfinite(slope))
        return std::nullopt;
    auto place = [&](double axis) { return line.centre + (sMean + slope * (axis - aMean)) * line.direction; };
    residuals.resize(n);
    size_t lo = 0, hi = 0;
    for (size_t i = 0; i < n; ++i) {
        const QPointF off = refs[i].pixel - place(a[i]);
        residuals[i] = std::hypot(off.x(), off.y());
        if (a[i] < a[lo])
            lo = i;
        if (a[i] > a[hi])
            hi = i;
    }
    // The first reference's end first, as the user gave them.
    if (hi < lo)
        std::swap(lo, hi);
    return AxisPlaces { place(a[lo]), place(a[hi]), refs[lo].value, refs[hi].value };
}

} // namespace

std::optional<AxesFit> fitChartAxes(const AxesFitInput &in, AxesFitRefusal *refusal, ChartAxesRefusal *axesRefusal)
{
    auto refuse = [&](AxesFitRefusal why, ChartAxesRefusal axesWhy) -> std::optional<AxesFit> {
        if (refusal)
            *refusal = why;
        if (axesRefusal)
            *axesRefusal = axesWhy;
        return std::nullopt;
    };
    if (in.x.size() < 2 || in.y.size() < 2)
        return refuse(AxesFitRefusal::TooFewPoints, ChartAxesRefusal::None);
    if (in.x.size() > size_t(kMaxAxisReferences) || in.y.size() > size_t(kMaxAxisReferences))
        return refuse(AxesFitRefusal::TooManyPoints, ChartAxesRefusal::None);

    AxesFit fit;
    ChartAxesReference four;
    four.logX = in.logX;
    four.logY = in.logY;
    if (in.x.size() == 2 && in.y.size() == 2) {
        // Two per axis: the four-point map itself, nothing to fit, nothing left over.
        four.pixels = { in.x[0].pixel, in.x[1].pixel, in.y[0].pixel, in.y[1].pixel };
        four.values = { in.x[0].value, in.x[1].value, in.y[0].value, in.y[1].value };
        fit.xResiduals.assign(2, 0.0);
        fit.yResiduals.assign(2, 0.0);
    } else {
        // The four-point map's own checks give the reasons for what a fit cannot use either.
        for (const auto *refs : { &in.x, &in.y })
            for (const AxisReference &r : *refs)
                if (!std::isfinite(r.value) || !std::isfinite(r.pixel.x()) || !std::isfinite(r.pixel.y()))
                    return refuse(AxesFitRefusal::Axes, ChartAxesRefusal::ValueOutOfRange);
        auto allPositive = [](const std::vector<AxisReference> &refs) {
            return std::all_of(refs.begin(), refs.end(), [](const AxisReference &r) { return r.value > 0.0; });
        };
        if (in.logX && !allPositive(in.x))
            return refuse(AxesFitRefusal::Axes, ChartAxesRefusal::LogXNotPositive);
        if (in.logY && !allPositive(in.y))
            return refuse(AxesFitRefusal::Axes, ChartAxesRefusal::LogYNotPositive);
        const std::optional<Line> xLine = fitLine(in.x);
        if (!xLine)
            return refuse(AxesFitRefusal::Axes, ChartAxesRefusal::SameXPoints);
        const std::optional<Line> yLine = fitLine(in.y);
        if (!yLine)
            return refuse(AxesFitRefusal::Axes, ChartAxesRefusal::SameYPoints);
        const double sine = xLine->direction.x() * yLine->direction.y() - xLine->direction.y() * yLine->direction.x();
        if (std::fabs(sine) < std::sin(kMinAxisAngleDegrees * 3.14159265358979323846 / 180.0))
            return refuse(AxesFitRefusal::Axes, ChartAxesRefusal::ParallelAxes);
        const std::optional<AxisPlaces> xs = fitAxis(in.x, in.logX, *xLine, yLine->direction, fit.xResiduals);
        if (!xs)
            return refuse(AxesFitRefusal::Axes, ChartAxesRefusal::EqualXValues);
        const std::optional<AxisPlaces> ys = fitAxis(in.y, in.logY, *yLine, xLine->direction, fit.yResiduals);
        if (!ys)
            return refuse(AxesFitRefusal::Axes, ChartAxesRefusal::EqualYValues);
        four.pixels = { xs->low, xs->high, ys->low, ys->high };
        four.values = { xs->lowValue, xs->highValue, ys->lowValue, ys->highValue };
    }
    ChartAxesRefusal why = ChartAxesRefusal::None;
    std::optional<ChartAxes> axes = ChartAxes::make(four, &why);
    if (!axes)
        return refuse(AxesFitRefusal::Axes, why);
    fit.axes = *axes;
    if (refusal)
        *refusal = AxesFitRefusal::None;
    if (axesRefusal)
        *axesRefusal = ChartAxesRefusal::None;
    return fit;
}

QString axesFitRefusalText(AxesFitRefusal refusal, ChartAxesRefusal axesRefusal)
{
    switch (refusal) {
    case AxesFitRefusal::None:
        return QString();
    case AxesFitRefusal::TooFewPoints:
        return QCoreApplication::translate("qln::AxesFit", "Each axis needs at least two reference points.");
    case AxesFitRefusal::TooManyPoints:
        return QCoreApplication::translate("qln::AxesFit", "Each axis takes at most %1 reference points.")
            .arg(kMaxAxisReferences);
    case AxesFitRefusal::Axes:
        return chartAxesRefusalText(axesRefusal);
    }
    return QString();
}

} // namespace qln
