#include "LineTracer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace qln::extract {

namespace {

QPointF unit(QPointF v)
{
    const double n = std::hypot(v.x(), v.y());
    return n > 0 ? v / n : QPointF(1, 0);
}
double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}
QPointF normalOf(QPointF d)
{
    return QPointF(-d.y(), d.x());
}
QPointF rotated(QPointF d, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return QPointF(c * d.x() - s * d.y(), s * d.x() + c * d.y());
}

// A short window across the line at one place: the matched pixels within half-length along the direction
// and half-width across it, grouped by their offset across; the group nearest the middle is the line.
struct Section
{
    bool found = false;
    double offset = 0; // the group's mean offset across (along the normal)
    double count = 0; // its pixels
    double extent = 0; // its width across, in pixels
    double low = 0, high = 0; // its edges across
};

class MaskReader
{
public:
    explicit MaskReader(const ColourMask &mask)
        : m_bits(mask.bits.constBits())
        , m_stride(mask.bits.bytesPerLine())
        , m_region(mask.region)
    {
    }
    bool at(int x, int y) const
    {
        return m_region.contains(x, y) && m_bits[qsizetype(y - m_region.top()) * m_stride + (x - m_region.left())] != 0;
    }
    const QRect &region() const { return m_region; }

    Section section(QPointF q, QPointF d, double halfLength, double halfWidth) const
    {
        const QPointF n = normalOf(d);
        constexpr double bin = 0.5;
        const int bins = int(std::ceil(2 * halfWidth / bin)) + 1;
        double counts[96] = {};
        double sums[96] = {};
        const int usedBins = std::min(bins, 96);
        const double reach = halfLength + halfWidth + 1;
        const int x0 = int(std::floor(q.x() - reach)), x1 = int(std::ceil(q.x() + reach));
        const int y0 = int(std::floor(q.y() - reach)), y1 = int(std::ceil(q.y() + reach));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double rx = x - q.x(), ry = y - q.y();
                const double a = rx * d.x() + ry * d.y();
                const double c = rx * n.x() + ry * n.y();
                if (std::abs(a) > halfLength + 0.5 || std::abs(c) > halfWidth || !at(x, y))
                    continue;
                const int b = std::clamp(int((c + halfWidth) / bin), 0, usedBins - 1);
                counts[b] += 1;
                sums[b] += c;
            }
        }
        // Groups of occupied bins, a single empty bin not breaking one.
        Section best;
        double bestDistance = 1e9;
        int b = 0;
        while (b < usedBins) {
            if (counts[b] == 0) {
                ++b;
                continue;
            }
            int first = b, last = b;
            double count = 0, sum = 0;
            while (b < usedBins && (counts[b] > 0 || (b + 1 < usedBins && counts[b + 1] > 0 && b > first))) {
                if (counts[b] > 0) {
                    last = b;
                    count += counts[b];
                    sum += sums[b];
                }
                ++b;
            }
            const double mean = sum / count;
            if (std::abs(mean) < bestDistance) {
                bestDistance = std::abs(mean);
                best.found = true;
                best.offset = mean;
                best.count = count;
                best.extent = (last - first + 1) * bin;
                best.low = first * bin - halfWidth;
                best.high = (last + 1) * bin - halfWidth;
            }
        }
        return best;
    }

private:
    const uchar *m_bits;
    qsizetype m_stride;
    QRect m_region;
};

struct Node
{
    QPointF p;
    QPointF d;
};

// The line's look where it was clicked: its direction, centre and width.
struct Start
{
    QPointF p, d;
    double extent = 0; // across
    double perLength = 0; // matched pixels per pixel of length
};

std::optional<Start> findStart(const MaskReader &mask, QPoint click)
{
    constexpr int directions = 36;
    constexpr double halfLength = 3, halfWidth = 12;
    std::optional<Start> best;
    for (int i = 0; i < directions; ++i) {
        const double angle = M_PI * i / directions;
        const QPointF d(std::cos(angle), std::sin(angle));
        const Section s = mask.section(click, d, halfLength, halfWidth);
        if (!s.found)
            continue;
        if (!best || s.extent < best->extent - 1e-9
            || (std::abs(s.extent - best->extent) < 1e-9 && s.count > best->perLength * (2 * halfLength + 1))) {
            best = Start { QPointF(click) + s.offset * normalOf(d), d, s.extent, s.count / (2 * halfLength + 1) };
        }
    }
    // Wider than the window across: an area of the colour, not a line.
    if (!best || best->extent >= 2 * halfWidth - 1 || best->perLength <= 0)
        return std::nullopt;
    // Centre it again across the chosen direction, so tracing starts on the middle of the line.
    const Section again = mask.section(best->p, best->d, halfLength, halfWidth);
    if (again.found)
        best->p += again.offset * normalOf(best->d);
    // The width and weight from a few places along the line (a click near the end of a dash sees less).
    std::vector<double> counts, extents;
    for (double t = -6; t <= 6; t += 2) {
        const Section s = mask.section(best->p + t * best->d, best->d, 2, halfWidth);
        if (s.found && std::abs(s.offset) <= 1.5) {
            counts.push_back(s.count / 5);
            extents.push_back(s.extent);
        }
    }
    if (!counts.empty()) {
        std::sort(counts.begin(), counts.end());
        std::sort(extents.begin(), extents.end());
        best->perLength = counts[counts.size() * 2 / 3];
        best->extent = extents[extents.size() / 2];
    }
    return best;
}

// Finds earlier points of the path near a place, to stop where the path would run over itself.
class PathIndex
{
public:
    void add(int index, QPointF p) { m_cells[key(p)].push_back(index); }
    template <typename F> bool anyNear(QPointF p, F &&accept) const
    {
        const int cx = int(std::floor(p.x() / cell)), cy = int(std::floor(p.y() / cell));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                auto it = m_cells.find(pack(cx + dx, cy + dy));
                if (it == m_cells.end())
                    continue;
                for (int i : it->second)
                    if (accept(i))
                        return true;
            }
        return false;
    }

private:
    static constexpr double cell = 2.0;
    static long long pack(int x, int y) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(y); }
    static long long key(QPointF p) { return pack(int(std::floor(p.x() / cell)), int(std::floor(p.y() / cell))); }
    std::unordered_map<long long, std::vector<int>> m_cells;
};

// Whether a picture pixel is ink of another colour than the line's: neither matched nor paper. The paper is
// the colour most of the unmatched pixels around the start have.
class InkReader
{
public:
    InkReader(const QImage *picture, const ColourMask &mask, QPointF around)
    {
        if (!picture || picture->format() != QImage::Format_RGB888 || !picture->rect().contains(mask.region))
            return;
        const QRect wide
            = QRect(QPoint(int(around.x()), int(around.y())) - QPoint(30, 30), QSize(61, 61)).intersected(mask.region);
        std::vector<int> rs, gs, bs;
        for (int y = wide.top(); y <= wide.bottom(); ++y)
            for (int x = wide.left(); x <= wide.right(); ++x) {
                if (mask.isSet(QPoint(x, y)))
                    continue;
                const uchar *c = picture->constScanLine(y) + 3 * x;
                rs.push_back(c[0]);
                gs.push_back(c[1]);
                bs.push_back(c[2]);
            }
        if (rs.size() < 100)
            return;
        auto median = [](std::vector<int> &v) {
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v[v.size() / 2];
        };
        m_paper = toLab(median(rs), median(gs), median(bs));
        m_picture = picture;
    }
    bool isInk(QPointF q, const MaskReader &mask) const
    {
        const int x = int(std::lround(q.x())), y = int(std::lround(q.y()));
        if (!m_picture || !mask.region().contains(x, y) || mask.at(x, y))
            return false;
        const uchar *c = m_picture->constScanLine(y) + 3 * x;
        // Well clear of the paper's noise and of a JPEG's ringing.
        constexpr double paperSpread = 15;
        return deltaE2(toLab(c[0], c[1], c[2]), m_paper) > paperSpread * paperSpread;
    }

private:
    const QImage *m_picture = nullptr;
    Lab m_paper {};
};

struct TraceState
{
    const MaskReader &mask;
    const Start &start;
    double maxGap;
    const InkReader &ink;
    const Control &control;
    std::vector<Node> nodes; // every node of both runs (for the self-overlap test)
    PathIndex index;
    long long steps = 0;
    long long maxSteps = 0;
};

enum class RunEnd { Edge, Lost, Closed, Overlap, Cancelled, Limit };

// The line leaving a marker drawn on it, entered at from and left straight on at to: of the ways out
// within 75 degrees of straight on that show the line plainly for a few pixels beyond the marker, the
// nearest to straight on (the middle of the range of ways that show it). Where the line goes on there.
// A way that goes on straight through the marker to the other side is a stroke across the line there (an
// error bar through the data point), not its way on, unless it is the way the line came in.
std::optional<Node> exitFrom(const TraceState &st, QPointF from, QPointF to, QPointF d, double expected)
{
    const QPointF middle = 0.5 * (from + to);
    const double coastRadius = std::hypot(to.x() - middle.x(), to.y() - middle.y());
    double radius = coastRadius;
    const double halfWidth = std::clamp(st.start.extent / 2 + 2.5, 3.0, 40.0);
    const double inThree = expected * 3 / 5; // the line's matched pixels over the 3 px each look takes
    auto shows = [&](QPointF centre, QPointF u, double from = 0) {
        for (double beyond : { 1.0, 3.0, 5.0, 7.0 }) {
            const Section s = st.mask.section(centre + (radius + from + beyond) * u, u, 1, halfWidth);
            if (!s.found || std::abs(s.offset) > 1.0 || s.extent > st.start.extent + 1.0 || s.count < 0.45 * inThree
                || s.count > 2.0 * inThree)
                return false;
        }
        return true;
    };
    constexpr double stepAngle = 2.5 * M_PI / 180, widest = 75 * M_PI / 180, straightOn = 20 * M_PI / 180;
    std::vector<std::pair<double, double>> across; // ranges of ways found to be strokes across
    auto isAcross = [&](double angle) {
        return std::any_of(across.begin(), across.end(),
            [&](const std::pair<double, double> &r) { return angle >= r.first - 1e-9 && angle <= r.second + 1e-9; });
    };
    // Where a cap touches the marker the line leaving beside it shows plainly only a little further out.
    for (double further : { 0.0, 3.0, 6.0 }) {
        radius = coastRadius + further;
        across.clear();
        for (double off = 0; off <= widest; off += stepAngle)
            for (double side : { 1.0, -1.0 }) {
                if ((off == 0 && side < 0) || isAcross(side * off))
                    continue;
                if (!shows(middle, rotated(d, side * off)))
                    continue;
                // The range of ways that show the line, to its middle.
                double lo = side * off, hi = side * off;
                while (hi + stepAngle <= widest && shows(middle, rotated(d, hi + stepAngle)))
                    hi += stepAngle;
                while (lo - stepAngle >= -widest && shows(middle, rotated(d, lo - stepAngle)))
                    lo -= stepAngle;
                // A way seen at one angle only is a slice across something, not a line leaving.
                if (hi - lo < 0.5 * stepAngle) {
                    across.emplace_back(lo, hi);
                    continue;
                }
                const double angle = 0.5 * (lo + hi);
                const QPointF u = rotated(d, angle);
                const QPointF at = middle + (radius + 3) * u;
                const Section s = st.mask.section(at, u, 1, halfWidth);
                if (!s.found)
                    return std::nullopt;
                if (std::abs(angle) > straightOn) {
                    // The stroke's own direction from its centres near and far, and back along it through the
                    // marker, following its centre where it shows: does it come out plainly on the far side?
                    // (The marker's middle is only known to the length of the coast through it.)
                    const Section nearBy = st.mask.section(middle + (radius + 1) * u, u, 1, halfWidth);
                    const Section far = st.mask.section(middle + (radius + 7) * u, u, 1, halfWidth);
                    const QPointF p1 = middle + (radius + 1) * u + nearBy.offset * normalOf(u);
                    const QPointF p7 = middle + (radius + 7) * u + far.offset * normalOf(u);
                    const QPointF along = -unit(p7 - p1);
                    bool through = false;
                    QPointF c = p1;
                    int plain = 0;
                    for (double t = 1; t <= 2 * radius + 14 && !through && nearBy.found && far.found; t += 1) {
                        c += along;
                        const Section b = st.mask.section(c, along, 1, halfWidth);
                        if (t > radius + 2 && b.found && std::abs(b.offset) <= 1.0 && b.extent <= st.start.extent + 1.0
                            && b.count >= 0.45 * inThree && b.count <= 2.0 * inThree) {
                            c += b.offset * normalOf(along);
                            through = ++plain >= 6;
                        } else {
                            plain = 0;
                        }
                    }
                    if (through) {
                        across.emplace_back(lo, hi);
                        continue;
                    }
                }
                return Node { at + s.offset * normalOf(u), u };
            }
    }
    return std::nullopt;
}

// Follows the line from the start along d0; returns the run's nodes, the start excluded.
std::vector<Node> run(TraceState &st, QPointF d0, RunEnd &end, bool detectClosure)
{
    constexpr double step = 1.0, halfLength = 2;
    const double halfWidth = std::clamp(st.start.extent / 2 + 2.5, 3.0, 40.0);
    const double expected = st.start.perLength * (2 * halfLength + 1);
    const double wideLimit = st.start.extent + 1.75;
    // A thick line seen narrower than this is cut (a thin one's width varies too much to tell).
    const double cutBelow = st.start.extent >= 5 ? st.start.extent - std::max(1.5, 0.2 * st.start.extent) : 0;
    std::vector<Node> out;
    QPointF p = st.start.p, d = d0;
    std::vector<QPointF> recentDirections { d0 };
    enum class Mode { Locked, Gap, Crossing } mode = Mode::Locked;
    int anchor = -1; // the last trusted node before coasting (-1: the start)
    double coasted = 0;
    double underInk = 0; // of the coasted length, how much lay under ink of another colour
    bool inBlob = false, exitSought = false; // this coast went through something wider than the line
    bool acrossBoth = false;
    double outOfBlob = -1; // how far the coast had gone when it left the marker with no way on found
    int relocks = 0;
    bool crossed = false;
    double travelled = 0;
    // The last place the line ran alongside another of its colour: the node, the side and how far across.
    int besideAt = -100;
    double besideOffset = 0;
    int hairpins = 0;
    int chordStart = -1; // directions are measured from nodes after this one (a hairpin starts afresh)
    auto nodeAt = [&](int i) { return i < 0 ? Node { st.start.p, d0 } : out[size_t(i)]; };

    auto bridge = [&](int from, int to) {
        // Hermite curve from the node before coasting to the node after, through the coasted stretch.
        const Node a = nodeAt(from), b = nodeAt(to);
        const double length = std::hypot(b.p.x() - a.p.x(), b.p.y() - a.p.y());
        for (int i = from + 1; i < to; ++i) {
            const double u = double(i - from) / (to - from);
            const double h00 = 2 * u * u * u - 3 * u * u + 1, h10 = u * u * u - 2 * u * u + u;
            const double h01 = -2 * u * u * u + 3 * u * u, h11 = u * u * u - u * u;
            out[size_t(i)].p = h00 * a.p + h10 * length * a.d + h01 * b.p + h11 * length * b.d;
        }
    };

    for (;;) {
        if ((++st.steps & 255) == 0 && st.control.cancelled()) {
            end = RunEnd::Cancelled;
            return out;
        }
        if (st.steps > st.maxSteps) {
            end = RunEnd::Limit;
            return out;
        }
        double turn = 0;
        if (recentDirections.size() >= 2) {
            const QPointF a = recentDirections.front(), b = recentDirections.back();
            turn = std::atan2(a.x() * b.y() - a.y() * b.x(), dot(a, b)) / double(recentDirections.size() - 1);
            turn = std::clamp(turn, -0.15, 0.15);
        }
        const QPointF dPredicted = mode == Mode::Locked ? d : unit(rotated(d, turn));
        const QPointF q = p + step * dPredicted;
        if (!st.mask.region().contains(QPoint(int(std::lround(q.x())), int(std::lround(q.y()))))) {
            if (mode != Mode::Locked)
                out.resize(size_t(anchor + 1));
            end = RunEnd::Edge;
            return out;
        }
        // Across a gap the line may have bent away from the straight guess: look wider the longer the gap.
        const double drift = mode == Mode::Gap ? std::min(6.0, 0.35 * coasted) : 0.0;
        const double across = halfWidth + drift;
        const Section s = st.mask.section(q, dPredicted, halfLength, across);
        const bool near = s.found && std::abs(s.offset) <= across - 1;
        const bool wide = near && (s.extent > wideLimit || s.count > 2.0 * expected);
        // Where the line runs alongside another of its colour (a crossing, the tip of a loop), the group is
        // wider than the line: its centre then lies the line's half width inside the edge that stays
        // where the line was going.
        std::optional<double> centre;
        bool clean = false, partial = false;
        if (near && s.extent <= st.start.extent + 1.0 && s.count <= 2.0 * expected) {
            if (s.count >= 0.45 * expected) {
                centre = s.offset;
                clean = true;
            } else if (s.count >= 0.25 * expected) {
                centre = s.offset;
                partial = true;
            }
        } else if (near && s.extent > st.start.extent + 1.0 && s.count >= 0.45 * expected) {
            const double fromLow = s.low + st.start.extent / 2, fromHigh = s.high - st.start.extent / 2;
            const double edge = std::abs(fromLow) < std::abs(fromHigh) ? fromLow : fromHigh;
            if (std::abs(edge) <= 0.75)
                centre = edge;
        }
        // Where something drawn on top covers part of a thick line (a line of another colour crossing at a
        // slant), the middle of what is left slides to one side: the edge that stays where the line's edge
        // was tells the centre. Across a narrower remnant with neither edge there the line is lost.
        if (centre && cutBelow > 0 && s.count < 0.9 * expected) {
            const double fromLow = s.low + st.start.extent / 2, fromHigh = s.high - st.start.extent / 2;
            const bool lowStays = std::abs(fromLow) <= 0.75, highStays = std::abs(fromHigh) <= 0.75;
            // Both edges as far apart as the line's: it is all there, only thinner in places.
            if (std::abs(fromLow - fromHigh) <= 1.0) {
                centre = 0.5 * (fromLow + fromHigh);
            } else if ((lowStays || highStays) && s.count >= 0.25 * expected) {
                centre = lowStays ? fromLow : fromHigh;
                clean = true;
                partial = false;
            } else if (s.extent < cutBelow) {
                centre.reset();
                clean = partial = false;
            }
        }
        const QPointF n = normalOf(dPredicted);
        auto follow = [&](double offset) {
            const QPointF c = q + offset * n;
            const int from = std::max(int(out.size()) - 5, chordStart);
            const QPointF chord = c - nodeAt(from).p;
            d = chord == QPointF() ? dPredicted : unit(0.5 * dPredicted + 0.5 * unit(chord));
            travelled += std::hypot(c.x() - p.x(), c.y() - p.y());
            out.push_back({ c, d });
            recentDirections.push_back(d);
            if (recentDirections.size() > 10)
                recentDirections.erase(recentDirections.begin());
        };

        if (mode == Mode::Locked) {
            if (centre && !partial) {
                crossed = crossed || !clean;
                follow(*centre);
                if (!clean) {
                    besideAt = int(out.size()) - 1;
                    besideOffset = std::abs(s.low) > std::abs(s.high) ? -1 : 1;
                }
            } else {
                mode = wide ? Mode::Crossing : Mode::Gap;
                crossed = crossed || wide;
                // Just before a crossing the other line already pulls the centre: trust a little less.
                anchor = int(out.size()) - 1 - (wide ? 2 : 0);
                anchor = std::max(anchor, -1);
                out.resize(size_t(anchor + 1));
                p = nodeAt(anchor).p;
                d = nodeAt(anchor).d;
                coasted = 0;
                underInk = 0;
                inBlob = exitSought = acrossBoth = false;
                outOfBlob = -1;
                relocks = 0;
                continue;
            }
        } else {
            coasted += step;
            if (st.ink.isInk(q, st.mask))
                underInk += step;
            if (wide) {
                mode = Mode::Crossing;
                crossed = true;
                inBlob = true;
                // Wider than the line on both sides: a marker or a line across, not the way back beside it.
                acrossBoth = acrossBoth || (s.low < -st.start.extent / 2 - 1 && s.high > st.start.extent / 2 + 1);
                // Back in the marker after a way out was sought for nothing: that was a hole in it (a
                // marker darker than the line's tolerance keeps only its rim); seek again past it.
                if (exitSought && outOfBlob >= 0) {
                    exitSought = false;
                    outOfBlob = -1;
                }
            }
            // Out of a marker drawn on the line, with no line straight ahead: the line bent at the marker
            // (its data point); it goes on from the marker's middle the way nearest to straight on.
            if (inBlob && !wide && !exitSought && !(centre && std::abs(*centre) <= 1.5)) {
                exitSought = true;
                if (const std::optional<Node> exit = exitFrom(st, nodeAt(anchor).p, q, dPredicted, expected)) {
                    const QPointF a = nodeAt(anchor).p, middle = 0.5 * (a + q);
                    out.resize(size_t(anchor + 1));
                    for (const auto &[from, to] : { std::pair { a, middle }, std::pair { middle, exit->p } }) {
                        const QPointF way = to - from;
                        const int steps = std::max(1, int(std::ceil(std::hypot(way.x(), way.y()) / step)));
                        for (int k = 1; k <= steps; ++k)
                            out.push_back({ from + way * (double(k) / steps), unit(way) });
                    }
                    out.back().d = exit->d;
                    p = exit->p;
                    d = exit->d;
                    mode = Mode::Locked;
                    recentDirections.assign(1, d);
                    continue;
                }
                outOfBlob = coasted;
            }
            // Past a gap as long as the longest bridged on paper the line goes on only where it is plainly
            // itself for a few steps, as after a crossing.
            const bool strict = mode == Mode::Crossing || coasted > st.maxGap;
            // Each step after the first goes on from the last one found: a line that only crosses the way at
            // a slant keeps sliding to one side. Strictly, only the line alone, not a wider group with one edge
            // in line (the rim of a marker where an error bar's cap touches it, which leads off the line).
            const bool relock
                = centre && std::abs(*centre) <= (strict && relocks > 0 ? 0.75 : 1.5 + drift) && (!strict || clean);
            if (relock) {
                ++relocks;
                out.push_back({ q + *centre * n, dPredicted });
                const int needed = strict ? 3 : 1;
                if (relocks >= needed) {
                    const int last = int(out.size()) - 1;
                    const QPointF chord = out[size_t(last)].p - nodeAt(std::max(anchor, last - 3)).p;
                    if (mode == Mode::Gap && strict) {
                        // After a long gap the few steps since finding the line again (the first of them
                        // maybe on the fringe of what covered it) bend the way: the way across the gap tells
                        // it better, turned on by as much as the line turned up to the middle of the gap
                        // (exact on a circular arc).
                        const QPointF across = unit(out[size_t(last)].p - nodeAt(anchor).p);
                        const QPointF before = nodeAt(anchor).d;
                        out[size_t(last)].d = unit(2 * dot(across, before) * across - before);
                    } else {
                        out[size_t(last)].d = unit(chord);
                    }
                    d = out[size_t(last)].d;
                    bridge(anchor, last);
                    mode = Mode::Locked;
                    recentDirections.assign(1, d);
                }
            } else {
                relocks = 0;
                out.push_back({ q, dPredicted });
                d = dPredicted;
            }
            // The stretch under ink of another colour is a line drawn on top, not a gap in this one: it is
            // bridged however long, within reason.
            const double inkAllowance = 4 * st.start.extent + 64;
            const double limit = st.maxGap + (crossed ? 6 * st.start.extent + 24 : 0);
            // Past a marker with no way on the line ended there, but for a gap after it.
            const bool ended = outOfBlob >= 0 && coasted - outOfBlob > st.maxGap;
            if (mode != Mode::Locked && (coasted - std::min(underInk, inkAllowance) > limit || ended)) {
                out.resize(size_t(anchor + 1));
                // The tip of a loop: the line ran alongside its own way back and then ended. It goes on
                // beside itself, the other way.
                if (anchor - besideAt <= 12 && hairpins < 64 && !acrossBoth) {
                    // A little way back from the end the two ways still show as one wide group: the way
                    // back runs the line's half width inside its far edge.
                    std::optional<Node> found;
                    const double side = besideOffset < 0 ? -1 : 1;
                    for (int from = anchor; from >= std::max(0, anchor - 8) && !found; --from) {
                        const Node a = nodeAt(from);
                        const Section b = st.mask.section(a.p, a.d, halfLength, halfWidth);
                        if (!b.found || b.extent < st.start.extent + 0.75)
                            continue;
                        const double other = side < 0 ? b.low + st.start.extent / 2 : b.high - st.start.extent / 2;
                        if (std::abs(other) < std::max(1.0, 0.75 * st.start.extent))
                            continue;
                        const QPointF there = a.p + other * normalOf(a.d);
                        // Not back onto the stretch just come along.
                        bool own = false;
                        for (int k = std::max(0, from - 40); k <= from && !own; ++k)
                            own = std::hypot(out[size_t(k)].p.x() - there.x(), out[size_t(k)].p.y() - there.y())
                                < std::max(1.0, 0.75 * st.start.extent);
                        if (own)
                            continue;
                        found = Node { there, -a.d };
                        out.resize(size_t(from + 1));
                    }
                    if (found) {
                        ++hairpins;
                        out.push_back(*found);
                        chordStart = int(out.size()) - 1;
                        p = found->p;
                        d = found->d;
                        mode = Mode::Locked;
                        recentDirections.assign(1, d);
                        besideAt = -100;
                        continue;
                    }
                }
                end = RunEnd::Lost;
                return out;
            }
            if (mode != Mode::Locked) {
                p = out.back().p;
                continue;
            }
        }
        p = out.back().p;
        // Round a loop back to where it started: the path is closed.
        if (detectClosure && travelled > 4 * st.start.extent + 15
            && std::hypot(p.x() - st.start.p.x(), p.y() - st.start.p.y()) < 1.5 && dot(d, d0) > 0.5) {
            end = RunEnd::Closed;
            return out;
        }
        // Onto a stretch traced already, going the same way or back: stop rather than go round again.
        const bool overlap = st.index.anyNear(p, [&](int i) {
            const Node &o = st.nodes[size_t(i)];
            return std::hypot(o.p.x() - p.x(), o.p.y() - p.y()) < 0.8 && std::abs(dot(o.d, d)) > 0.7;
        });
        if (overlap && travelled > 4 * st.start.extent + 15) {
            end = RunEnd::Overlap;
            return out;
        }
        // The run's own nodes join the index once they are well behind, so the line's own width never
        // counts as running over itself.
        const int lag = int(6 * st.start.extent + 20);
        if (int(out.size()) > lag) {
            st.nodes.push_back(out[out.size() - size_t(lag) - 1]);
            st.index.add(int(st.nodes.size()) - 1, st.nodes.back().p);
        }
    }
}

std::vector<QPointF> resample(const std::vector<QPointF> &path, double spacing)
{
    std::vector<QPointF> out;
    if (path.empty())
        return out;
    out.push_back(path.front());
    double carried = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const QPointF a = path[i - 1], b = path[i];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        double at = spacing - carried;
        while (at <= length) {
            out.push_back(a + (b - a) * (at / length));
            at += spacing;
        }
        carried = length - (at - spacing);
    }
    // The line's end is always a point; one just before it gives way rather than crowd it.
    const QPointF last = path.back();
    const double toLast = std::hypot(last.x() - out.back().x(), last.y() - out.back().y());
    if (toLast > 0.3 * spacing || out.size() == 1)
        out.push_back(last);
    else
        out.back() = last;
    return out;
}

std::vector<QPointF> atXSteps(
    const std::vector<QPointF> &path, const std::function<double(QPointF)> &xValue, double step)
{
    std::vector<QPointF> out;
    for (size_t i = 1; i < path.size(); ++i) {
        const double v0 = xValue(path[i - 1]) / step, v1 = xValue(path[i]) / step;
        if (!std::isfinite(v0) || !std::isfinite(v1) || v0 == v1)
            continue;
        const double lo = std::min(v0, v1), hi = std::max(v0, v1);
        // Each multiple once: a crossing exactly at a node belongs to the segment that starts there.
        for (double k = std::ceil(lo); k <= hi; k += 1) {
            if ((v1 > v0 ? k == v1 : k == v0) && i + 1 < path.size())
                continue;
            const double u = (k - v0) / (v1 - v0);
            out.push_back(path[i - 1] + (path[i] - path[i - 1]) * u);
        }
    }
    return out;
}

} // namespace

Proposal traceLineIn(const ColourMask &mask, QPoint click, const TraceParams &params, const Control &control)
{
    Proposal result = proposalFrom(mask, startFailure(mask, click));
    if (result.failure != Failure::None)
        return result;
    const std::optional<QPoint> onLine = nearestSet(mask, click, clickReach);
    if (!onLine)
        return proposalFrom(mask, Failure::ClickNotOnColour);
    const MaskReader reader(mask);
    const std::optional<Start> start = findStart(reader, *onLine);
    if (!start)
        return proposalFrom(mask, Failure::NoLine);
    const InkReader ink(params.picture, mask, start->p);
    TraceState st { reader, *start, std::max(0.0, params.maxGap), ink, control, {}, {}, 0, 0 };
    // A path may wind, but never longer than every matched pixel in a row, both ways, twice over.
    st.maxSteps = 4 * (mask.matchedPixels / std::max(1.0, start->extent) + mask.region.width() + mask.region.height());
    RunEnd forwardEnd = RunEnd::Lost, backwardEnd = RunEnd::Lost;
    const std::vector<Node> forward = run(st, start->d, forwardEnd, true);
    std::vector<Node> backward;
    if (forwardEnd != RunEnd::Closed && forwardEnd != RunEnd::Cancelled) {
        // The forward run's nodes count as traced for the way back.
        for (const Node &n : forward) {
            st.nodes.push_back(n);
            st.index.add(int(st.nodes.size()) - 1, n.p);
        }
        backward = run(st, -start->d, backwardEnd, false);
    }
    if (forwardEnd == RunEnd::Cancelled || backwardEnd == RunEnd::Cancelled)
        return proposalFrom(mask, Failure::Cancelled);
    std::vector<QPointF> path;
    for (auto it = backward.rbegin(); it != backward.rend(); ++it)
        path.push_back(it->p);
    path.push_back(start->p);
    for (const Node &n : forward)
        path.push_back(n.p);
    if (forwardEnd == RunEnd::Closed)
        path.push_back(start->p);
    double length = 0;
    for (size_t i = 1; i < path.size(); ++i)
        length += std::hypot(path[i].x() - path[i - 1].x(), path[i].y() - path[i - 1].y());
    if (length < 3)
        return proposalFrom(mask, Failure::NoLine);
    // An open line reads left to right; a loop starts where it was clicked.
    if (forwardEnd != RunEnd::Closed && path.front().x() > path.back().x())
        std::reverse(path.begin(), path.end());
    if (params.xValue && params.xStep > 0)
        result.points = atXSteps(path, params.xValue, params.xStep);
    else
        result.points = resample(path, std::max(0.5, params.spacing));
    if (result.points.empty())
        result.failure = Failure::NoLine;
    return result;
}

Proposal lineCentreIn(const ColourMask &mask, QPoint click)
{
    Proposal result = proposalFrom(mask);
    if (mask.failure != Failure::None && mask.failure != Failure::ColourEverywhere)
        return proposalFrom(mask, mask.failure);
    const std::optional<QPoint> onLine = nearestSet(mask, click, clickReach);
    if (!onLine)
        return proposalFrom(mask, Failure::ClickNotOnColour);
    const std::optional<Start> start = findStart(MaskReader(mask), *onLine);
    if (!start)
        return proposalFrom(mask, Failure::NoLine);
    result.points.push_back(start->p);
    return result;
}

} // namespace qln::extract
