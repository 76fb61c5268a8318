#include "calibration/Perspective.h"

#include <QCoreApplication>

#include <cmath>

namespace qln {

namespace {

double lineDistance(QPointF a, QPointF b, QPointF p)
{
    const QPointF u = b - a, w = p - a;
    const double len = std::hypot(u.x(), u.y());
    if (len == 0.0)
        return std::hypot(w.x(), w.y());
    return std::fabs(u.x() * w.y() - u.y() * w.x()) / len;
}

// The first three of four points (in index order) within tolerance of one line.
std::optional<std::array<int, 3>> collinearTriple(const std::array<QPointF, 4> &p, double tolerance)
{
    static const int triples[4][3] = { { 0, 1, 2 }, { 0, 1, 3 }, { 0, 2, 3 }, { 1, 2, 3 } };
    for (const auto &t : triples) {
        // Each point against the line through the other two: the weakest of the three decides.
        const double d = std::min({ lineDistance(p[t[0]], p[t[1]], p[t[2]]), lineDistance(p[t[0]], p[t[2]], p[t[1]]),
            lineDistance(p[t[1]], p[t[2]], p[t[0]]) });
        if (d < tolerance)
            return std::array<int, 3> { t[0], t[1], t[2] };
    }
    return std::nullopt;
}

// Solves the 8 x 8 system with partial pivoting; false when singular.
bool solve8(double m[8][9])
{
    for (int col = 0; col < 8; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 8; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                pivot = r;
        if (!(std::fabs(m[pivot][col]) > 1e-300))
            return false;
        if (pivot != col)
            for (int k = 0; k < 9; ++k)
                std::swap(m[pivot][k], m[col][k]);
        for (int r = 0; r < 8; ++r) {
            if (r == col)
                continue;
            const double f = m[r][col] / m[col][col];
            for (int k = col; k < 9; ++k)
                m[r][k] -= f * m[col][k];
        }
    }
    for (int r = 0; r < 8; ++r)
        m[r][8] /= m[r][r];
    return true;
}

// The homography taking the four from-points to the four to-points. Both sides are scaled to about one
// first, so that pixels in the thousands and values of any size solve as well as small ones.
bool homography(const std::array<QPointF, 4> &from, const std::array<QPointF, 4> &to, std::array<double, 9> &h)
{
    double sf = 0, st = 0;
    for (int i = 0; i < 4; ++i) {
        sf = std::max({ sf, std::fabs(from[i].x()), std::fabs(from[i].y()) });
        st = std::max({ st, std::fabs(to[i].x()), std::fabs(to[i].y()) });
    }
    if (!(sf > 0.0) || !(st > 0.0))
        return false;
    double m[8][9];
    for (int i = 0; i < 4; ++i) {
        const double x = from[i].x() / sf, y = from[i].y() / sf, u = to[i].x() / st, v = to[i].y() / st;
        const double a[9] = { x, y, 1, 0, 0, 0, -u * x, -u * y, u };
        const double b[9] = { 0, 0, 0, x, y, 1, -v * x, -v * y, v };
        std::copy(a, a + 9, m[2 * i]);
        std::copy(b, b + 9, m[2 * i + 1]);
    }
    if (!solve8(m))
        return false;
    // Undo the scaling: H = diag(st, st, 1) * Hn * diag(1 / sf, 1 / sf, 1).
    const double n[9] = { m[0][8], m[1][8], m[2][8], m[3][8], m[4][8], m[5][8], m[6][8], m[7][8], 1.0 };
    h = { n[0] * st / sf, n[1] * st / sf, n[2] * st, n[3] * st / sf, n[4] * st / sf, n[5] * st, n[6] / sf, n[7] / sf,
        n[8] };
    for (double e : h)
        if (!std::isfinite(e))
            return false;
    return true;
}

std::optional<QPointF> project(const std::array<double, 9> &h, QPointF p)
{
    const double w = h[6] * p.x() + h[7] * p.y() + h[8];
    // Points at or behind the horizon have no value.
    if (!(w > 0.0))
        return std::nullopt;
    return QPointF((h[0] * p.x() + h[1] * p.y() + h[2]) / w, (h[3] * p.x() + h[4] * p.y() + h[5]) / w);
}

} // namespace

std::optional<PerspectiveMap> PerspectiveMap::make(
    const PerspectiveReference &r, PerspectiveRefusal *refusal, std::array<int, 3> *collinear)
{
    auto refuse = [refusal](PerspectiveRefusal why) -> std::optional<PerspectiveMap> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(r.values[i].x) || !std::isfinite(r.values[i].y) || !std::isfinite(r.pixels[i].x())
            || !std::isfinite(r.pixels[i].y()))
            return refuse(PerspectiveRefusal::ValueOutOfRange);
    for (int i = 0; i < 4; ++i) {
        if (r.logX && !(r.values[i].x > 0.0))
            return refuse(PerspectiveRefusal::LogXNotPositive);
        if (r.logY && !(r.values[i].y > 0.0))
            return refuse(PerspectiveRefusal::LogYNotPositive);
    }
    PerspectiveMap map;
    map.m_reference = r;
    map.m_pixelOrigin = r.pixels[0];
    std::array<QPointF, 4> pixels, axes;
    for (int i = 0; i < 4; ++i) {
        const QPointF a(
            r.logX ? std::log10(r.values[i].x) : r.values[i].x, r.logY ? std::log10(r.values[i].y) : r.values[i].y);
        if (i == 0)
            map.m_axisOrigin = a;
        axes[i] = a - map.m_axisOrigin;
        pixels[i] = r.pixels[i] - map.m_pixelOrigin;
    }
    if (const auto t = collinearTriple(pixels, kCollinearPixels)) {
        if (collinear)
            *collinear = *t;
        return refuse(PerspectiveRefusal::CollinearPixels);
    }
    // In value space the tolerance follows the values' own spread.
    double spanX = 0, spanY = 0;
    for (const QPointF &a : axes) {
        spanX = std::max(spanX, std::fabs(a.x()));
        spanY = std::max(spanY, std::fabs(a.y()));
    }
    if (!(spanX > 0.0) || !(spanY > 0.0) || !std::isfinite(spanX) || !std::isfinite(spanY)) {
        if (collinear)
            *collinear = { 0, 1, 2 };
        return refuse(PerspectiveRefusal::CollinearValues);
    }
    std::array<QPointF, 4> unit;
    for (int i = 0; i < 4; ++i)
        unit[i] = QPointF(axes[i].x() / spanX, axes[i].y() / spanY);
    if (const auto t = collinearTriple(unit, 1e-6)) {
        if (collinear)
            *collinear = *t;
        return refuse(PerspectiveRefusal::CollinearValues);
    }
    if (!homography(pixels, axes, map.m_h) || !homography(axes, pixels, map.m_inverse))
        return refuse(PerspectiveRefusal::CollinearPixels);
    // All four on the photograph's side of the horizon (w > 0, as at the first, where w is 1): values that
    // do not belong to their points fold the chart over, which no camera does.
    for (int i = 1; i < 4; ++i)
        if (!project(map.m_h, pixels[i]) || !project(map.m_inverse, axes[i]))
            return refuse(PerspectiveRefusal::Folded);
    if (refusal)
        *refusal = PerspectiveRefusal::None;
    return map;
}

std::optional<QPointF> PerspectiveMap::axisAt(QPointF pixel) const
{
    const std::optional<QPointF> a = project(m_h, pixel - m_pixelOrigin);
    if (!a)
        return std::nullopt;
    return *a + m_axisOrigin;
}

std::optional<ChartValue> PerspectiveMap::valueAt(QPointF pixel) const
{
    const std::optional<QPointF> a = axisAt(pixel);
    if (!a)
        return std::nullopt;
    return ChartValue { m_reference.logX ? std::pow(10.0, a->x()) : a->x(),
        m_reference.logY ? std::pow(10.0, a->y()) : a->y() };
}

std::optional<QPointF> PerspectiveMap::pixelAtAxis(QPointF axis) const
{
    const std::optional<QPointF> p = project(m_inverse, axis - m_axisOrigin);
    if (!p)
        return std::nullopt;
    return *p + m_pixelOrigin;
}

std::optional<QPointF> PerspectiveMap::pixelAt(ChartValue value) const
{
    if ((m_reference.logX && !(value.x > 0.0)) || (m_reference.logY && !(value.y > 0.0)))
        return std::nullopt;
    return pixelAtAxis(
        QPointF(m_reference.logX ? std::log10(value.x) : value.x, m_reference.logY ? std::log10(value.y) : value.y));
}

QString perspectiveRefusalText(PerspectiveRefusal refusal, const std::array<int, 3> &c)
{
    switch (refusal) {
    case PerspectiveRefusal::None:
        return QString();
    case PerspectiveRefusal::CollinearPixels:
        return QCoreApplication::translate("qln::Perspective",
            "Points %1, %2 and %3 lie on one line: record four points of which no three are in a line, such as "
            "the corners of the plot.")
            .arg(c[0] + 1)
            .arg(c[1] + 1)
            .arg(c[2] + 1);
    case PerspectiveRefusal::CollinearValues:
        return QCoreApplication::translate("qln::Perspective",
            "The values of points %1, %2 and %3 lie on one line of the chart: give four points of which no three "
            "are in a line.")
            .arg(c[0] + 1)
            .arg(c[1] + 1)
            .arg(c[2] + 1);
    case PerspectiveRefusal::Folded:
        return QCoreApplication::translate("qln::Perspective",
            "The values do not fit the points' places on the picture: check that each point has its own x and y "
            "values.");
    case PerspectiveRefusal::ValueOutOfRange:
        return QCoreApplication::translate("qln::Perspective", "A value is too large to calculate with.");
    case PerspectiveRefusal::LogXNotPositive:
        return QCoreApplication::translate("qln::Perspective", "A logarithmic X axis needs x values above 0.");
    case PerspectiveRefusal::LogYNotPositive:
        return QCoreApplication::translate("qln::Perspective", "A logarithmic Y axis needs y values above 0.");
    }
    return QString();
}

} // namespace qln
