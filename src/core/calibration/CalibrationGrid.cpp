#include "calibration/CalibrationGrid.h"

#include <algorithm>
#include <cmath>

namespace qln {

namespace {

constexpr int kMaxLinesPerAxis = 400;

// Liang-Barsky: the part of segment a-b inside r, if any.
bool clip(QPointF &a, QPointF &b, const QRectF &r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF a0 = a;
    a = a0 + t0 * QPointF(dx, dy);
    b = a0 + t1 * QPointF(dx, dy);
    return true;
}

// Appends the line through the samples, cut to the picture, as one path per piece inside it.
void trace(const std::vector<std::optional<QPointF>> &samples, const QRectF &picture, GridLine line,
    std::vector<GridLine> &out)
{
    QPolygonF piece;
    auto flush = [&] {
        if (piece.size() >= 2) {
            line.path = piece;
            out.push_back(line);
        }
        piece.clear();
    };
    for (size_t i = 1; i < samples.size(); ++i) {
        if (!samples[i - 1] || !samples[i]) {
            flush();
            continue;
        }
        QPointF a = *samples[i - 1], b = *samples[i];
        if (!clip(a, b, picture)) {
            flush();
            continue;
        }
        if (!piece.isEmpty() && piece.back() != a)
            flush();
        if (piece.isEmpty())
            piece << a;
        piece << b;
    }
    flush();
}

struct Range
{
    double low = INFINITY, high = -INFINITY;
    bool valid() const { return low <= high && std::isfinite(low) && std::isfinite(high); }
};

} // namespace

double roundStep(double step)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return 0.0;
    const double p = std::pow(10.0, std::floor(std::log10(step)));
    for (double m : { 1.0, 2.0, 5.0, 10.0 })
        if (m * p >= step * (1 - 1e-12))
            return m * p;
    return 10 * p;
}

GridMap gridMapOf(const ChartAxes &axes)
{
    GridMap g;
    const ChartAxesReference &r = axes.reference();
    g.log[0] = r.logX;
    g.log[1] = r.logY;
    g.axisAt = [axes, r](QPointF p) -> std::optional<QPointF> {
        const ChartValue v = axes.valueAt(p);
        return QPointF(r.logX ? std::log10(v.x) : v.x, r.logY ? std::log10(v.y) : v.y);
    };
    g.pixelAt = [axes, r](QPointF a) {
        return axes.pixelAt({ r.logX ? std::pow(10.0, a.x()) : a.x(), r.logY ? std::pow(10.0, a.y()) : a.y() });
    };
    g.references[0] = { r.values[ChartAxesReference::X1], r.values[ChartAxesReference::X2] };
    g.references[1] = { r.values[ChartAxesReference::Y1], r.values[ChartAxesReference::Y2] };
    return g;
}

GridMap gridMapOf(const PerspectiveMap &map)
{
    GridMap g;
    const PerspectiveReference &r = map.reference();
    g.log[0] = r.logX;
    g.log[1] = r.logY;
    // Straight, but a photograph's horizon may cut a line: traced in steps that stop there.
    g.straight = false;
    g.axisAt = [map](QPointF p) { return map.axisAt(p); };
    g.pixelAt = [map](QPointF a) { return map.pixelAtAxis(a); };
    for (const ChartValue &v : r.values) {
        g.references[0].push_back(v.x);
        g.references[1].push_back(v.y);
    }
    return g;
}

GridMap gridMapOf(const PolarMap &map)
{
    GridMap g;
    const PolarReference &r = map.reference();
    g.log[1] = r.logRadius;
    g.straight = false;
    g.period[0] = map.fullTurn();
    g.centre = r.centre;
    g.axisAt = [map](QPointF p) -> std::optional<QPointF> { return map.axisAt(p); };
    g.pixelAt = [map](QPointF a) { return map.pixelAtAxis(a); };
    g.references[0] = { 0.0, r.angle };
    g.references[1] = { r.radius };
    if (!r.logRadius)
        g.references[1].push_back(r.centreRadius);
    return g;
}

std::vector<GridLine> calibrationGrid(const GridMap &map, const QRectF &picture, int lines)
{
    std::vector<GridLine> out;
    if (!map.axisAt || !map.pixelAt || picture.isEmpty() || lines < 1)
        return out;
    // What each axis spans over the picture, from its edges (the extremes of these maps lie there) and,
    // for a polar map, its centre.
    Range range[2];
    const int edge = 64;
    auto take = [&](QPointF p) {
        const std::optional<QPointF> a = map.axisAt(p);
        if (!a)
            return;
        for (int k = 0; k < 2; ++k) {
            const double v = k == 0 ? a->x() : a->y();
            if (std::isfinite(v)) {
                range[k].low = std::min(range[k].low, v);
                range[k].high = std::max(range[k].high, v);
            }
        }
    };
    for (int i = 0; i <= edge; ++i) {
        const double f = double(i) / edge;
        take(QPointF(picture.left() + f * picture.width(), picture.top()));
        take(QPointF(picture.left() + f * picture.width(), picture.bottom()));
        take(QPointF(picture.left(), picture.top() + f * picture.height()));
        take(QPointF(picture.right(), picture.top() + f * picture.height()));
    }
    if (map.period[0] > 0) {
        // The circles go all the way round; the smallest radius is the centre's when it is in the picture.
        if (map.centre && picture.contains(*map.centre))
            take(*map.centre);
        range[0] = { 0.0, map.period[0] };
    }
    for (int k = 0; k < 2; ++k)
        if (!range[k].valid())
            return out;

    auto valuesOf = [&](int k) {
        std::vector<std::pair<double, GridLine::Kind>> values; // in axis coordinates
        const double low = range[k].low, high = range[k].high;
        if (map.time[k]) {
            for (double t : roundTimes(low, high, lines, *map.time[k]))
                values.emplace_back(t, GridLine::Kind::Round);
        } else if (map.log[k]) {
            for (double e = std::ceil(low); e <= high && values.size() < kMaxLinesPerAxis; e += 1)
                values.emplace_back(e, GridLine::Kind::Decade);
            // Within a few decades, the 2 and 5 of each too.
            if (high - low < 3)
                for (double e = std::floor(low); e <= high; e += 1)
                    for (double m : { 2.0, 5.0 }) {
                        const double a = e + std::log10(m);
                        if (a >= low && a <= high)
                            values.emplace_back(a, GridLine::Kind::Round);
                    }
        } else {
            const double step = map.period[k] > 0 ? map.period[k] / 12 : roundStep((high - low) / lines);
            if (step > 0)
                for (double i = std::ceil(low / step); i * step <= high && values.size() < kMaxLinesPerAxis; i += 1)
                    values.emplace_back(i * step, GridLine::Kind::Round);
        }
        for (double v : map.references[k]) {
            if (map.log[k] && !(v > 0))
                continue;
            values.emplace_back(map.log[k] ? std::log10(v) : v, GridLine::Kind::Reference);
        }
        return values;
    };

    const int samples = map.straight ? 2 : 181;
    for (int k = 0; k < 2; ++k) {
        const int other = 1 - k;
        // A little beyond the other axis' range, so lines reach the picture's edges.
        const double margin = map.period[other] > 0 ? 0.0 : 0.01 * (range[other].high - range[other].low);
        const double from = range[other].low - margin, to = range[other].high + margin;
        for (const auto &[value, kind] : valuesOf(k)) {
            std::vector<std::optional<QPointF>> points;
            points.reserve(samples);
            for (int i = 0; i < samples; ++i) {
                const double t = from + (to - from) * i / (samples - 1);
                points.push_back(map.pixelAt(k == 0 ? QPointF(value, t) : QPointF(t, value)));
            }
            GridLine line;
            line.kind = kind;
            line.axis = k;
            line.value = map.log[k] ? std::pow(10.0, value) : value;
            trace(points, picture, line, out);
        }
    }
    return out;
}

} // namespace qln
