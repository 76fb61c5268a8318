#pragma once
// Exact area and centroid of a drawn path's outline, Bézier curves included: Green's theorem integrated
// by five-point Gauss-Legendre quadrature, which is exact for the polynomials a cubic gives. Header
// only, so the PDF module (which links nothing of ours) and the core share one formula.
#include "PageDrawing.h"

#include <array>
#include <cmath>

namespace qln::drawing {

struct AreaMoments
{
    double area = 0; // signed
    double mx = 0; // integral of x over the area (signed like area)
    double my = 0;
};

namespace detail {

// Adds the boundary integrals of one cubic segment p0..p3 (a line has its control points on it).
inline void addCubic(AreaMoments &m, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    static constexpr std::array<double, 5> t { 0.0469100770306680, 0.2307653449471585, 0.5, 0.7692346550528415,
        0.9530899229693320 };
    static constexpr std::array<double, 5> w { 0.1184634425280945, 0.2393143352496832, 0.2844444444444444,
        0.2393143352496832, 0.1184634425280945 };
    for (size_t i = 0; i < t.size(); ++i) {
        const double s = t[i], r = 1 - s;
        const double b0 = r * r * r, b1 = 3 * r * r * s, b2 = 3 * r * s * s, b3 = s * s * s;
        const double d0 = -3 * r * r, d1 = 3 * r * r - 6 * r * s, d2 = 6 * r * s - 3 * s * s, d3 = 3 * s * s;
        const double x = b0 * p0.x() + b1 * p1.x() + b2 * p2.x() + b3 * p3.x();
        const double y = b0 * p0.y() + b1 * p1.y() + b2 * p2.y() + b3 * p3.y();
        const double dx = d0 * p0.x() + d1 * p1.x() + d2 * p2.x() + d3 * p3.x();
        const double dy = d0 * p0.y() + d1 * p1.y() + d2 * p2.y() + d3 * p3.y();
        m.area += w[i] * 0.5 * (x * dy - y * dx);
        m.mx += w[i] * 0.5 * x * x * dy;
        m.my -= w[i] * 0.5 * y * y * dx;
    }
}

inline void addLine(AreaMoments &m, QPointF a, QPointF b)
{
    // Exact closed forms for a straight edge.
    m.area += 0.5 * (a.x() * b.y() - b.x() * a.y());
    const double dy = b.y() - a.y(), dx = b.x() - a.x();
    m.mx += dy * (a.x() * a.x() + a.x() * b.x() + b.x() * b.x()) / 6.0;
    m.my -= dx * (a.y() * a.y() + a.y() * b.y() + b.y() * b.y()) / 6.0;
}

} // namespace detail

// Over every subpath, each closed back to its start as a fill closes it.
inline AreaMoments areaMoments(const std::vector<QPointF> &pts, const std::vector<quint8> &kinds, quint32 first,
    quint32 count, QPointF origin = QPointF())
{
    AreaMoments m;
    QPointF start, last;
    bool open = false;
    for (quint32 i = first; i < first + count; ++i) {
        const QPointF p = pts[i] - origin;
        switch (kinds[i]) {
        case PageDrawing::MoveTo:
            if (open && last != start)
                detail::addLine(m, last, start);
            start = last = p;
            open = true;
            break;
        case PageDrawing::LineTo:
            detail::addLine(m, last, p);
            last = p;
            break;
        case PageDrawing::CurveTo:
            if (i + 2 < first + count) {
                const QPointF c2 = pts[i + 1] - origin, e = pts[i + 2] - origin;
                detail::addCubic(m, last, p, c2, e);
                last = e;
                i += 2;
            }
            break;
        default:
            break;
        }
    }
    if (open && last != start)
        detail::addLine(m, last, start);
    return m;
}

} // namespace qln::drawing
