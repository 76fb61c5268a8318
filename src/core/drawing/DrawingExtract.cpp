#include "DrawingExtract.h"

#include "PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace qln::drawing {

namespace {

// Bigger than this (the larger side, pixels) a closed shape is a frame or a patch, not a marker.
constexpr double kMaxMarkerSide = 120.0;
constexpr quint32 kMaxMarkerElements = 256;

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * d;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

QPointF cubicAt(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    const double r = 1 - t;
    return r * r * r * p0 + 3 * r * r * t * p1 + 3 * r * t * t * p2 + t * t * t * p3;
}

// One subpath as points along it, flagged where they are the drawing's own vertices (curves come
// flattened in between, so distances and spacing follow them).
struct Piece
{
    std::vector<QPointF> points;
    std::vector<bool> vertex;
    size_t path = 0;
    QPointF front() const { return points.front(); }
    QPointF back() const { return points.back(); }
};

std::vector<Piece> piecesOf(const PageDrawing &d, size_t index, bool closeFilled)
{
    const DrawnPath &p = d.paths[index];
    std::vector<Piece> out;
    QPointF last;
    for (quint32 i = p.first; i < p.first + p.count; ++i) {
        const QPointF pt = d.points[i];
        switch (d.kinds[i]) {
        case PageDrawing::MoveTo:
            out.push_back(Piece { { pt }, { true }, index });
            break;
        case PageDrawing::LineTo:
            if (out.empty())
                out.push_back(Piece { { last }, { true }, index });
            out.back().points.push_back(pt);
            out.back().vertex.push_back(true);
            break;
        case PageDrawing::CurveTo:
            if (i + 2 < p.first + p.count) {
                if (out.empty())
                    out.push_back(Piece { { last }, { true }, index });
                const QPointF c1 = pt, c2 = d.points[i + 1], e = d.points[i + 2];
                for (int k = 1; k <= 16; ++k) {
                    out.back().points.push_back(cubicAt(last, c1, c2, e, k / 16.0));
                    out.back().vertex.push_back(k == 16);
                }
                i += 2;
                last = e;
                continue;
            }
            break;
        default:
            break;
        }
        last = d.points[i];
    }
    if (closeFilled)
        for (Piece &piece : out)
            if (piece.front() != piece.back()) {
                piece.points.push_back(piece.front());
                piece.vertex.push_back(false);
            }
    return out;
}

double distanceToPath(const PageDrawing &d, size_t index, QPointF click)
{
    double best = 1e300;
    for (const Piece &piece : piecesOf(d, index, d.paths[index].filled)) {
        if (piece.points.size() == 1)
            best = std::min(best, std::hypot(click.x() - piece.front().x(), click.y() - piece.front().y()));
        for (size_t k = 1; k < piece.points.size(); ++k)
            best = std::min(best, distanceToSegment(click, piece.points[k - 1], piece.points[k]));
    }
    return best;
}

bool sameWidth(float a, float b)
{
    return std::abs(a - b) <= 1e-3f * std::max(1.0f, std::max(a, b));
}

bool sameStroke(const DrawnPath &a, const DrawnPath &b)
{
    if (a.stroked != b.stroked)
        return false;
    return !a.stroked || (a.stroke == b.stroke && sameWidth(a.strokeWidth, b.strokeWidth) && a.dashed == b.dashed);
}

bool sameFill(const DrawnPath &a, const DrawnPath &b)
{
    return a.filled == b.filled && (!a.filled || a.fill == b.fill);
}

bool isLine(const DrawnPath &p)
{
    return p.stroked && !p.filled;
}

int subpaths(const PageDrawing &d, const DrawnPath &p)
{
    int n = 0;
    for (quint32 i = p.first; i < p.first + p.count; ++i)
        n += d.kinds[i] == PageDrawing::MoveTo;
    return n;
}

bool isClosed(const PageDrawing &d, const DrawnPath &p)
{
    return p.count > 2 && d.points[p.first] == d.points[p.first + p.count - 1];
}

// A small shape: filled, closed, or drawn in several strokes (a plus, a cross); a single stroke (a tick)
// is not one.
bool isMarkerLike(const PageDrawing &d, const DrawnPath &p)
{
    if (p.count > kMaxMarkerElements || std::max(p.bounds.width(), p.bounds.height()) > kMaxMarkerSide)
        return false;
    if (p.bounds.width() <= 0 && p.bounds.height() <= 0)
        return false;
    return p.filled || isClosed(d, p) || subpaths(d, p) > 1;
}

bool sameShape(const DrawnPath &a, const DrawnPath &b)
{
    const auto near = [](double x, double y) { return std::abs(x - y) <= 0.02 * std::max(x, y) + 0.05; };
    return a.count == b.count && a.kindsHash == b.kindsHash && near(a.bounds.width(), b.bounds.width())
        && near(a.bounds.height(), b.bounds.height()) && std::abs(a.fillRatio - b.fillRatio) <= 0.03f;
}

// The path nearest to click within the pick radius among those accepted, or -1; distance gets how near
// (0 or less inside a shape).
long nearestPath(const PageDrawing &d, QPointF click, const std::function<bool(const DrawnPath &)> &accept,
    double *distance = nullptr)
{
    long best = -1;
    double bestDistance = kPickRadius;
    const QRectF near(click - QPointF(kPickRadius, kPickRadius), QSizeF(2 * kPickRadius, 2 * kPickRadius));
    for (size_t i = 0; i < d.paths.size(); ++i) {
        const DrawnPath &p = d.paths[i];
        const double slack = p.strokeWidth / 2;
        if (!p.bounds.adjusted(-slack, -slack, slack, slack).intersects(near) || !accept(p))
            continue;
        // Inside a filled shape, or inside a marker's outline (an open square), counts as on it; later
        // paths lie on top.
        double dist = distanceToPath(d, i, click) - slack;
        const bool shape
            = p.filled || (isClosed(d, p) && std::max(p.bounds.width(), p.bounds.height()) <= kMaxMarkerSide);
        if (shape && p.bounds.contains(click))
            dist = std::min(dist, 0.0);
        if (dist <= bestDistance) {
            bestDistance = dist;
            best = long(i);
        }
    }
    if (distance)
        *distance = bestDistance;
    return best;
}

// How near the click is to text drawn on the page (0 inside a character), or more than the pick radius.
double distanceToText(const PageDrawing &d, QPointF click)
{
    double best = kPickRadius + 1;
    for (const QRectF &b : d.textBoxes) {
        const double dx = std::max({ b.left() - click.x(), 0.0, click.x() - b.right() });
        const double dy = std::max({ b.top() - click.y(), 0.0, click.y() - b.bottom() });
        best = std::min(best, std::hypot(dx, dy));
    }
    return best;
}

QRgb colourOf(const DrawnPath &p)
{
    return p.filled ? p.fill : p.stroke;
}

bool inside(const QRectF &r, QPointF p)
{
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

void sortLeftToRight(std::vector<QPointF> &points)
{
    std::sort(points.begin(), points.end(),
        [](QPointF a, QPointF b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
}

// Pieces of one line chained end to end: a curve drawn in several strokes is one line again.
std::vector<Piece> chainFrom(std::vector<Piece> pieces, size_t start)
{
    constexpr double kJoin = 0.01; // pixels
    const auto cell = [](QPointF p) {
        // Unsigned: shifting a negative x left is undefined.
        return qint64(
            (quint64(std::llround(p.x() / kJoin)) << 32) ^ (quint64(std::llround(p.y() / kJoin)) & 0xffffffffu));
    };
    std::unordered_multimap<qint64, size_t> ends;
    for (size_t i = 0; i < pieces.size(); ++i) {
        ends.emplace(cell(pieces[i].front()), i);
        ends.emplace(cell(pieces[i].back()), i);
    }
    std::vector<bool> used(pieces.size(), false);
    used[start] = true;
    const auto joining = [&](QPointF at) -> long {
        for (auto [it, end] = ends.equal_range(cell(at)); it != end; ++it)
            if (!used[it->second])
                return long(it->second);
        return -1;
    };
    std::vector<Piece> chain { pieces[start] };
    for (int side = 0; side < 2; ++side) {
        for (;;) {
            const QPointF at = side == 0 ? chain.back().back() : chain.front().front();
            const long next = joining(at);
            if (next < 0)
                break;
            used[size_t(next)] = true;
            Piece piece = pieces[size_t(next)];
            const bool startsHere = cell(piece.front()) == cell(at);
            if ((side == 0) != startsHere) {
                std::reverse(piece.points.begin(), piece.points.end());
                std::reverse(piece.vertex.begin(), piece.vertex.end());
            }
            if (side == 0)
                chain.push_back(std::move(piece));
            else
                chain.insert(chain.begin(), std::move(piece));
        }
    }
    return chain;
}

QPointF crossing(const std::function<double(QPointF)> &value, QPointF a, QPointF b, double target)
{
    double lo = 0, hi = 1;
    const double va = value(a);
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        const double v = value(a + mid * (b - a));
        if ((v - target) * (va - target) > 0)
            lo = mid;
        else
            hi = mid;
    }
    return a + (lo + hi) / 2 * (b - a);
}

// gnuplot's cairo terminals draw a triangle in the square of its point size with the base lifted one unit
// (a point) off the square's edge, so the apex lies half the base's width from the data point, and
// the outline's centroid a third of a unit short of it per unit of size. Such a triangle (isosceles, one
// unit less tall than wide in its own units) has its point there; any other triangle is left to the
// centroid.
std::optional<QPointF> liftedTriangleCentre(const PageDrawing &d, const DrawnPath &p)
{
    std::vector<QPointF> corners;
    for (quint32 i = p.first; i < p.first + p.count; ++i) {
        const quint8 kind = d.kinds[i];
        if (kind != PageDrawing::MoveTo && kind != PageDrawing::LineTo)
            return std::nullopt;
        const QPointF q = d.points[i];
        // The closing line and a move back to the start add no corner.
        if (std::none_of(corners.begin(), corners.end(), [q](QPointF c) { return c == q; }))
            corners.push_back(q);
        if (corners.size() > 3)
            return std::nullopt;
    }
    if (corners.size() != 3 || subpaths(d, p) > 2 || p.unit <= 0)
        return std::nullopt;
    // gnuplot rounds each corner to its own grid, up to about 0.006 pt off, before it writes them.
    const double unit = p.unit, tolerance = 0.012 * unit;
    const auto length = [](QPointF v) { return std::hypot(v.x(), v.y()); };
    for (size_t a = 0; a < 3; ++a) {
        const QPointF apex = corners[a], b = corners[(a + 1) % 3], c = corners[(a + 2) % 3];
        if (std::abs(length(b - apex) - length(c - apex)) > tolerance)
            continue;
        const QPointF middle = (b + c) / 2, axis = middle - apex;
        const double width = length(c - b), height = length(axis);
        if (height <= 0 || std::abs(height - (width - unit)) > tolerance)
            continue;
        return apex + axis * (width / 2 / height);
    }
    return std::nullopt;
}

} // namespace

QPointF markerCentre(const PageDrawing &d, const DrawnPath &p)
{
    if (p.anchored)
        return p.anchor;
    if (const std::optional<QPointF> lifted = liftedTriangleCentre(d, p))
        return *lifted;
    const AreaMoments m = areaMoments(d.points, d.kinds, p.first, p.count, p.bounds.center());
    if (std::abs(m.area) > 1e-6 * p.bounds.width() * p.bounds.height() && m.area != 0)
        return p.bounds.center() + QPointF(m.mx / m.area, m.my / m.area);
    return p.bounds.center();
}

Proposal traceLine(const PageDrawing &d, QPointF click, const QRectF &region, const LineOptions &options)
{
    Proposal out;
    const long hit = nearestPath(d, click, [](const DrawnPath &) { return true; });
    if (hit < 0) {
        out.failure = Failure::NothingAtClick;
        return out;
    }
    const DrawnPath &style = d.paths[size_t(hit)];
    if (!isLine(style)) {
        out.failure = Failure::NoLine;
        out.colour = colourOf(style);
        return out;
    }
    out.colour = style.stroke;
    // Every subpath of every path in the clicked line's style, then the ones joined to the clicked one.
    std::vector<Piece> pieces;
    size_t start = 0;
    double nearest = 1e300;
    for (size_t i = 0; i < d.paths.size(); ++i) {
        const DrawnPath &p = d.paths[i];
        if (!isLine(p) || !sameStroke(p, style))
            continue;
        for (Piece &piece : piecesOf(d, i, false)) {
            if (i == size_t(hit)) {
                for (size_t k = 1; k < piece.points.size(); ++k) {
                    const double dist = distanceToSegment(click, piece.points[k - 1], piece.points[k]);
                    if (dist < nearest) {
                        nearest = dist;
                        start = pieces.size();
                    }
                }
                if (piece.points.size() == 1 && nearest == 1e300)
                    start = pieces.size();
            }
            pieces.push_back(std::move(piece));
        }
    }
    if (pieces.empty()) {
        out.failure = Failure::NoLine;
        return out;
    }
    const std::vector<Piece> chain = chainFrom(std::move(pieces), start);
    std::vector<size_t> paths;
    // The line as one run of points, each joint once; points cut away by a clip or outside the region
    // are not proposed.
    std::vector<QPointF> along;
    std::vector<bool> isVertex;
    for (const Piece &piece : chain) {
        paths.push_back(piece.path);
        for (size_t k = 0; k < piece.points.size(); ++k) {
            if (!along.empty() && k == 0 && piece.points[0] == along.back())
                continue;
            along.push_back(piece.points[k]);
            isVertex.push_back(piece.vertex[k]);
        }
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    out.matchedPaths = int(paths.size());
    const auto keep = [&](QPointF p, size_t pathIndex) {
        const DrawnPath &path = d.paths[pathIndex];
        return inside(region, p) && (!path.clipped || inside(path.clip, p));
    };
    // Which path each point of along came from, for its clip.
    std::vector<size_t> from;
    for (const Piece &piece : chain)
        for (size_t k = 0; k < piece.points.size(); ++k)
            if (!(from.size() > 0 && k == 0 && piece.points[0] == along[from.size() - 1]))
                from.push_back(piece.path);
    if (options.xValue && options.xStep > 0) {
        // In units of the step; a value within a millionth of a step of a multiple is on it.
        const auto steps = [&](QPointF q) {
            const double v = options.xValue(q) / options.xStep;
            return std::abs(v - std::round(v)) < 1e-6 ? std::round(v) : v;
        };
        double va = steps(along.front());
        if (std::isfinite(va) && va == std::floor(va) && keep(along.front(), from.front()))
            out.points.push_back(along.front());
        for (size_t k = 1; k < along.size(); ++k) {
            const double vb = steps(along[k]);
            if (std::isfinite(va) && std::isfinite(vb) && va != vb) {
                // Each multiple once: where the segment reaches it, its start belonging to the one before.
                const bool up = vb > va;
                const double m0 = up ? std::floor(va) + 1 : std::ceil(va) - 1;
                for (double m = m0; up ? m <= vb : m >= vb; m += up ? 1 : -1) {
                    const QPointF p
                        = m == vb ? along[k] : crossing(options.xValue, along[k - 1], along[k], m * options.xStep);
                    if (keep(p, from[k]))
                        out.points.push_back(p);
                }
            }
            va = vb;
        }
    } else if (options.spacing > 0) {
        double carried = 0; // length since the last point
        if (keep(along.front(), from.front()))
            out.points.push_back(along.front());
        for (size_t k = 1; k < along.size(); ++k) {
            const QPointF a = along[k - 1], b = along[k];
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            double at = options.spacing - carried;
            while (at <= len) {
                const QPointF p = a + (at / len) * (b - a);
                if (keep(p, from[k]))
                    out.points.push_back(p);
                at += options.spacing;
            }
            carried = len - (at - options.spacing);
        }
    } else {
        for (size_t k = 0; k < along.size(); ++k)
            if (isVertex[k] && keep(along[k], from[k]))
                out.points.push_back(along[k]);
    }
    for (size_t i : paths)
        out.clippedPaths += d.paths[i].clipped;
    if (out.points.empty())
        out.failure = Failure::NothingInRegion;
    return out;
}

Proposal findMarkers(const PageDrawing &d, QPointF click, const QRectF &region, const MarkerOptions &options)
{
    Proposal out;
    double hitDistance = 0;
    const long hit = nearestPath(
        d, click, [&d](const DrawnPath &p) { return isMarkerLike(d, p); }, &hitDistance);
    // Markers drawn as characters of text (a glyph from a font, or a Type 3 glyph's path): a program places
    // a character by its own layout of the text, so no point of the glyph is the data point.
    const double textDistance = distanceToText(d, click);
    if ((hit >= 0 && d.paths[size_t(hit)].glyph)
        || (textDistance <= kPickRadius && (hit < 0 || textDistance < hitDistance))) {
        out.failure = Failure::TextMarkers;
        return out;
    }
    if (hit < 0) {
        out.failure = nearestPath(d, click, [](const DrawnPath &) { return true; }) < 0 ? Failure::NothingAtClick
                                                                                        : Failure::NoMarker;
        return out;
    }
    const DrawnPath &style = d.paths[size_t(hit)];
    out.colour = colourOf(style);
    for (const DrawnPath &p : d.paths) {
        if (p.glyph || !sameFill(p, style) || !sameStroke(p, style) || !sameShape(p, style))
            continue;
        const double side = std::max(p.bounds.width(), p.bounds.height());
        if ((options.minSize > 0 && side < options.minSize) || (options.maxSize > 0 && side > options.maxSize))
            continue;
        const QPointF c = markerCentre(d, p);
        if (!inside(region, c))
            continue;
        ++out.matchedPaths;
        // Half cut away by the clip (at the axes' edge): its centre is not to be trusted as seen.
        if (p.clipped) {
            ++out.clippedPaths;
            continue;
        }
        out.points.push_back(c);
    }
    sortLeftToRight(out.points);
    // The same marker drawn twice (a fill and an outline apart) is one.
    out.points.erase(std::unique(out.points.begin(), out.points.end(),
                         [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-6; }),
        out.points.end());
    if (out.points.empty())
        out.failure = Failure::NothingInRegion;
    return out;
}

namespace {

bool isRectangle(const PageDrawing &d, const DrawnPath &p)
{
    if (!p.filled || p.glyph || p.count < 4 || p.count > 6 || p.bounds.width() <= 0 || p.bounds.height() <= 0)
        return false;
    const double eps = 1e-6 * std::max({ 1.0, std::abs(p.bounds.right()), std::abs(p.bounds.bottom()) });
    for (quint32 i = p.first; i < p.first + p.count; ++i) {
        if (d.kinds[i] != PageDrawing::MoveTo && d.kinds[i] != PageDrawing::LineTo)
            return false;
        const QPointF q = d.points[i];
        const bool onX = std::abs(q.x() - p.bounds.left()) <= eps || std::abs(q.x() - p.bounds.right()) <= eps;
        const bool onY = std::abs(q.y() - p.bounds.top()) <= eps || std::abs(q.y() - p.bounds.bottom()) <= eps;
        if (!onX || !onY)
            return false;
    }
    return true;
}

// The edge value most bars share, and how many share it.
std::pair<double, int> commonEdge(const std::vector<std::pair<double, double>> &edges)
{
    std::map<qint64, int> counts;
    for (const auto &[a, b] : edges) {
        ++counts[std::llround(a * 1000)];
        if (std::llround(b * 1000) != std::llround(a * 1000))
            ++counts[std::llround(b * 1000)];
    }
    std::pair<double, int> best { 0, 0 };
    for (const auto &[k, n] : counts)
        if (n > best.second)
            best = { k / 1000.0, n };
    return best;
}

} // namespace

Proposal findBars(const PageDrawing &d, QPointF click, const QRectF &region)
{
    Proposal out;
    // The bar is what lies on top at the click; only where nothing filled does, the nearest bar.
    long hit = -1;
    for (size_t i = d.paths.size(); i-- > 0;)
        if (d.paths[i].filled && d.paths[i].bounds.contains(click)) {
            hit = long(i);
            break;
        }
    if (hit >= 0 && !isRectangle(d, d.paths[size_t(hit)])) {
        out.failure = Failure::NoBars;
        return out;
    }
    if (hit < 0)
        hit = nearestPath(d, click, [&d](const DrawnPath &p) { return isRectangle(d, p); });
    if (hit < 0) {
        out.failure = nearestPath(d, click, [](const DrawnPath &) { return true; }) < 0 ? Failure::NothingAtClick
                                                                                        : Failure::NoBars;
        return out;
    }
    const DrawnPath &style = d.paths[size_t(hit)];
    out.colour = style.fill;
    std::vector<const DrawnPath *> bars;
    for (const DrawnPath &p : d.paths)
        if (isRectangle(d, p) && sameFill(p, style) && sameStroke(p, style))
            bars.push_back(&p);
    std::vector<std::pair<double, double>> vertical, horizontal;
    for (const DrawnPath *b : bars) {
        vertical.emplace_back(b->bounds.top(), b->bounds.bottom());
        horizontal.emplace_back(b->bounds.left(), b->bounds.right());
    }
    const auto [baseY, countY] = commonEdge(vertical);
    const auto [baseX, countX] = commonEdge(horizontal);
    bool upright = style.bounds.height() >= style.bounds.width();
    if (std::max(countX, countY) > 1)
        upright = countY >= countX;
    for (const DrawnPath *b : bars) {
        const QRectF r = b->bounds;
        QPointF end;
        if (upright) {
            // The end is the edge away from the baseline: the top of a bar standing on it.
            const bool onTop = countY > 1 && std::abs(r.top() - baseY) < 1e-3;
            end = QPointF(r.center().x(), onTop ? r.bottom() : r.top());
        } else {
            const bool onRight = countX > 1 && std::abs(r.right() - baseX) < 1e-3;
            end = QPointF(onRight ? r.left() : r.right(), r.center().y());
        }
        if (!inside(region, end))
            continue;
        ++out.matchedPaths;
        if (b->clipped) {
            ++out.clippedPaths;
            continue;
        }
        out.points.push_back(end);
    }
    if (upright)
        sortLeftToRight(out.points);
    else
        std::sort(out.points.begin(), out.points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    if (out.points.empty())
        out.failure = Failure::NothingInRegion;
    return out;
}

SnapIndex::SnapIndex(const PageDrawing &d)
{
    std::vector<QPointF> points;
    for (const DrawnPath &p : d.paths) {
        if (p.glyph)
            continue; // a character of text: no point of it is exact
        if (isMarkerLike(d, p)) {
            const QPointF c = markerCentre(d, p);
            if (!p.clipped || inside(p.clip, c))
                points.push_back(c);
        } else if (isLine(p)) {
            for (quint32 i = p.first; i < p.first + p.count; ++i) {
                // A curve's control points are no vertices; its end (the last of its data) is.
                const bool control = d.kinds[i] == PageDrawing::CurveTo
                    || (d.kinds[i] == PageDrawing::CurveToData && i + 1 < p.first + p.count
                        && d.kinds[i + 1] == PageDrawing::CurveToData);
                if (control)
                    continue;
                if (!p.clipped || inside(p.clip, d.points[i]))
                    points.push_back(d.points[i]);
            }
        }
    }
    std::vector<std::pair<qint64, QPointF>> keyed;
    keyed.reserve(points.size());
    for (QPointF p : points)
        keyed.emplace_back(key(int(std::floor(p.x() / kCell)), int(std::floor(p.y() / kCell))), p);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (m_cells.empty() || m_cells.back().first != keyed[i].first)
            m_cells.emplace_back(keyed[i].first, quint32(i));
        m_points.push_back(keyed[i].second);
    }
}

std::optional<QPointF> SnapIndex::nearest(QPointF click, double radius) const
{
    std::optional<QPointF> best;
    double bestDistance = radius;
    const int cx0 = int(std::floor((click.x() - radius) / kCell)), cx1 = int(std::floor((click.x() + radius) / kCell));
    const int cy0 = int(std::floor((click.y() - radius) / kCell)), cy1 = int(std::floor((click.y() + radius) / kCell));
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const qint64 k = key(cx, cy);
            const auto it = std::lower_bound(
                m_cells.begin(), m_cells.end(), k, [](const auto &cell, qint64 v) { return cell.first < v; });
            if (it == m_cells.end() || it->first != k)
                continue;
            const size_t end = it + 1 == m_cells.end() ? m_points.size() : (it + 1)->second;
            for (size_t i = it->second; i < end; ++i) {
                const double dist = std::hypot(m_points[i].x() - click.x(), m_points[i].y() - click.y());
                if (dist <= bestDistance) {
                    bestDistance = dist;
                    best = m_points[i];
                }
            }
        }
    return best;
}

} // namespace qln::drawing
