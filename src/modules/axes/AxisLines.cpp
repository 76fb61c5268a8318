// The module that finds a chart's axis lines, their tick marks and the glyphs beyond them, on OpenCV's
// imgproc. The axes are the longest straight dark lines that meet near a corner; the search runs on a
// copy at most kSearchSide pixels across (ink spread first, so thin lines survive the shrinking) and
// every line is then fitted again on the full picture.
#include "axesfind/AxesFindEngine.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace qln::axesfind;

constexpr int kSearchSide = 1600;
// Axes this far from horizontal or vertical are not looked for (a scan is seldom off by more).
constexpr double kMaxTiltDegrees = 6.0;

cv::Mat grayOf(const QImage &picture)
{
    if (picture.format() == QImage::Format_Grayscale8) {
        return cv::Mat(picture.height(), picture.width(), CV_8UC1, const_cast<uchar *>(picture.constBits()),
            size_t(picture.bytesPerLine()))
            .clone();
    }
    const QImage rgb
        = picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    const cv::Mat src(
        rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()), size_t(rgb.bytesPerLine()));
    cv::Mat gray;
    cv::cvtColor(src, gray, cv::COLOR_RGB2GRAY);
    return gray;
}

// Bilinear grey level; paper (255) outside the picture.
double sample(const cv::Mat &g, double x, double y)
{
    if (x < 0 || y < 0 || x > g.cols - 1 || y > g.rows - 1)
        return 255;
    const int x0 = std::min(int(x), g.cols - 2 < 0 ? 0 : g.cols - 2);
    const int y0 = std::min(int(y), g.rows - 2 < 0 ? 0 : g.rows - 2);
    const double fx = x - x0, fy = y - y0;
    const int x1 = std::min(x0 + 1, g.cols - 1), y1 = std::min(y0 + 1, g.rows - 1);
    const double a = g.at<uchar>(y0, x0), b = g.at<uchar>(y0, x1), c = g.at<uchar>(y1, x0), d = g.at<uchar>(y1, x1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// A line candidate: a point on it, its unit direction, its extent along the direction.
struct Line
{
    QPointF p; // the start
    QPointF u; // unit direction
    double length = 0;
    double covered = 0; // how much of it is ink
    bool horizontal = false;
    QPointF end() const { return p + u * length; }
};

double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}
double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// Segments from the probabilistic Hough transform, gathered into lines: one per axis, even when the
// transform broke it into pieces or saw both edges of a thick line.
std::vector<Line> longLines(const cv::Mat &mask, double minLength)
{
    std::vector<cv::Vec4i> segments;
    cv::HoughLinesP(mask, segments, 1, CV_PI / 720, std::max(20, int(minLength / 3)), minLength / 2, 3);
    struct Piece
    {
        double a, b0, b1, offset, angle;
    };
    std::vector<Piece> pieces[2];
    const double maxTilt = std::tan(kMaxTiltDegrees * CV_PI / 180);
    for (const cv::Vec4i &s : segments) {
        const double dx = s[2] - s[0], dy = s[3] - s[1];
        if (std::abs(dy) <= std::abs(dx) * maxTilt) { // horizontal: y as a function of x
            const double slope = dy / dx;
            const double x0 = std::min(s[0], s[2]), x1 = std::max(s[0], s[2]);
            pieces[0].push_back({ 0, x0, x1, s[1] - slope * s[0], slope });
        } else if (std::abs(dx) <= std::abs(dy) * maxTilt) {
            const double slope = dx / dy;
            const double y0 = std::min(s[1], s[3]), y1 = std::max(s[1], s[3]);
            pieces[1].push_back({ 0, y0, y1, s[0] - slope * s[1], slope });
        }
    }
    std::vector<Line> lines;
    for (int h = 0; h < 2; ++h) {
        std::vector<Piece> &ps = pieces[h];
        std::sort(ps.begin(), ps.end(), [](const Piece &l, const Piece &r) { return (l.b1 - l.b0) > (r.b1 - r.b0); });
        std::vector<bool> taken(ps.size(), false);

        for (size_t i = 0; i < ps.size(); ++i) {
            if (taken[i])
                continue;
            const Piece &lead = ps[i];
            double lo = lead.b0, hi = lead.b1;
            std::vector<std::pair<double, double>> spans { { lead.b0, lead.b1 } };
            // Pieces join in order of length, so passes repeat until none is added: a short piece beyond a
            // gap joins once the pieces between have.
            for (bool grew = true; grew;) {
                grew = false;
                for (size_t j = i + 1; j < ps.size(); ++j) {
                    if (taken[j])
                        continue;
                    const Piece &o = ps[j];
                    // A thin tilted line comes as a staircase of pieces whose own angles differ: a piece belongs
                    // to the line when its middle lies on it.
                    const double reach = std::max({ 0.0, lo - o.b1, o.b0 - hi });
                    const double slack = 4.0 + 0.01 * reach;
                    const double mid = (o.b0 + o.b1) / 2;
                    if (std::abs(o.offset + o.angle * mid - (lead.offset + lead.angle * mid)) > slack
                        || std::abs(o.angle - lead.angle) > 0.06)
                        continue;
                    if (o.b0 > hi + minLength / 2 || o.b1 < lo - minLength / 2)
                        continue;
                    taken[j] = true;
                    grew = true;
                    lo = std::min(lo, o.b0);
                    hi = std::max(hi, o.b1);
                    spans.push_back({ o.b0, o.b1 });
                }
            }
            std::sort(spans.begin(), spans.end());
            double covered = 0, reach = -1e300;
            for (const auto &s : spans) {
                const double from = std::max(s.first, reach);
                if (s.second > from)
                    covered += s.second - from;
                reach = std::max(reach, s.second);
            }
            Line l;
            l.horizontal = h == 0;
            const double norm = std::hypot(1.0, lead.angle);
            if (l.horizontal) {
                l.p = QPointF(lo, lead.offset + lead.angle * lo);
                l.u = QPointF(1 / norm, lead.angle / norm);
            } else {
                l.p = QPointF(lead.offset + lead.angle * lo, lo);
                l.u = QPointF(lead.angle / norm, 1 / norm);
            }
            l.length = (hi - lo) * norm;
            l.covered = covered * norm;
            if (l.covered >= minLength)
                lines.push_back(l);
        }
    }
    return lines;
}

// Fits the line again on the full picture: the ink's centre across it at many places, a straight line
// through those (twice, the second time without the places that strayed), and the run of ink along it.
bool refine(const cv::Mat &g, double ink, Line &l, double *thickness)
{
    const QPointF n(-l.u.y(), l.u.x());
    const int reach = 6;
    std::vector<double> ts, cs, ws;
    const int steps = std::max(20, std::min(600, int(l.length)));
    for (int i = 0; i <= steps; ++i) {
        const double t = l.length * i / steps;
        const QPointF c = l.p + l.u * t;
        double best = 0;
        int bestK = 0;
        double d[2 * reach + 1];
        for (int k = -reach; k <= reach; ++k) {
            const QPointF q = c + n * k;
            d[k + reach] = std::max(0.0, 255 - sample(g, q.x(), q.y()));
            if (d[k + reach] > best) {
                best = d[k + reach];
                bestK = k;
            }
        }
        if (best < 255 - ink)
            continue;
        double sum = 0, moment = 0;
        int k0 = bestK, k1 = bestK;
        while (k0 > -reach && d[k0 - 1 + reach] > best * 0.25)
            --k0;
        while (k1 < reach && d[k1 + 1 + reach] > best * 0.25)
            ++k1;
        if (k0 == -reach || k1 == reach)
            continue; // ink across the whole window: a filled area or a crossing, not the line's edge
        for (int k = k0; k <= k1; ++k) {
            sum += d[k + reach];
            moment += d[k + reach] * k;
        }
        ts.push_back(t);
        cs.push_back(moment / sum);
        ws.push_back(sum / 255.0);
    }
    if (ts.size() < 10)
        return false;
    std::vector<bool> use(ts.size(), true);
    double a = 0, b = 0;
    for (int pass = 0; pass < 3; ++pass) {
        double s = 0, st = 0, sc = 0, stt = 0, stc = 0;
        for (size_t i = 0; i < ts.size(); ++i) {
            if (!use[i])
                continue;
            s += 1;
            st += ts[i];
            sc += cs[i];
            stt += ts[i] * ts[i];
            stc += ts[i] * cs[i];
        }
        const double det = s * stt - st * st;
        if (s < 5 || std::abs(det) < 1e-9)
            return false;
        b = (s * stc - st * sc) / det;
        a = (sc - b * st) / s;
        std::vector<double> res;
        for (size_t i = 0; i < ts.size(); ++i)
            res.push_back(std::abs(cs[i] - a - b * ts[i]));
        std::vector<double> sorted = res;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const double limit = std::max(0.5, 3 * sorted[sorted.size() / 2]);
        for (size_t i = 0; i < ts.size(); ++i)
            use[i] = res[i] <= limit;
    }
    std::vector<double> thick;
    for (size_t i = 0; i < ts.size(); ++i) {
        if (use[i])
            thick.push_back(ws[i]);
    }
    std::nth_element(thick.begin(), thick.begin() + thick.size() / 2, thick.end());
    *thickness = std::max(1.0, thick[thick.size() / 2]);
    const QPointF p0 = l.p + n * a;
    const QPointF dir = l.u + n * b;
    const double len = std::hypot(dir.x(), dir.y());
    l.u = dir / len;
    l.p = p0;
    // The run of ink along the fitted line through its middle, gaps of a few pixels bridged.
    const QPointF nn(-l.u.y(), l.u.x());
    const auto inked = [&](double t) {
        const QPointF c = l.p + l.u * t;
        for (double k = -1; k <= 1; k += 0.5) {
            if (sample(g, c.x() + nn.x() * k, c.y() + nn.y() * k) < ink)
                return true;
        }
        return false;
    };
    const double mid = l.length / 2;
    double lo = mid, hi = mid;
    const double margin = l.length * 0.1 + 10;
    for (double t = mid, gap = 0; t > -margin; t -= 0.5) {
        if (inked(t)) {
            lo = t;
            gap = 0;
        } else if ((gap += 0.5) > 4) {
            break;
        }
    }
    for (double t = mid, gap = 0; t < l.length + margin; t += 0.5) {
        if (inked(t)) {
            hi = t;
            gap = 0;
        } else if ((gap += 0.5) > 4) {
            break;
        }
    }
    l.p = l.p + l.u * lo;
    l.length = hi - lo;
    return l.length > 0;
}

// Tick marks: short runs of ink standing off the axis on either side, each placed at the centre of its
// ink across it. Runs as long as the search reaches are lines (the other axis, grid lines, curves).
std::vector<TickMark> ticksAlong(const cv::Mat &g, double ink, const AxisGeometry &axis, double otherThickness)
{
    const QPointF u = (axis.line.p2() - axis.line.p1()) / axis.line.length();
    const double len = axis.line.length();
    const double start = axis.thickness / 2 + 1.0;
    const int maxRun = int(std::max(12.0, 0.05 * len));
    std::vector<TickMark> ticks;
    for (int side = 0; side < 2; ++side) {
        const QPointF out = side == 0 ? axis.outward : -axis.outward;
        std::vector<int> run;
        std::vector<double> mass;
        const double step = 0.5;
        for (double s = 0; s <= len; s += step) {
            const QPointF base = axis.line.p1() + u * s;
            int r = 0;
            double m = 0;
            for (; r <= maxRun; ++r) {
                const QPointF q = base + out * (start + r);
                const double v = sample(g, q.x(), q.y());
                if (v >= ink)
                    break;
                m += 255 - v;
            }
            run.push_back(r);
            mass.push_back(m);
        }
        const double maxWidth = std::max(4.0, 3 * axis.thickness + 2);
        for (size_t i = 0; i < run.size();) {
            if (run[i] < 2) {
                ++i;
                continue;
            }
            size_t j = i;
            int longest = 0;
            double sum = 0, moment = 0;
            while (j < run.size() && run[j] >= 2) {
                longest = std::max(longest, run[j]);
                sum += mass[j];
                moment += mass[j] * (j * step);
                ++j;
            }
            const double width = (j - i) * step;
            const double at = moment / sum;
            const bool nearCorner = at < otherThickness + 2;
            if (longest <= maxRun && width <= maxWidth && !(side == 1 && nearCorner)) {
                TickMark t;
                t.along = at;
                t.at = axis.line.p1() + u * at;
                t.length = longest;
                ticks.push_back(t);
            }
            i = j;
        }
    }
    std::sort(ticks.begin(), ticks.end(), [](const TickMark &a, const TickMark &b) { return a.along < b.along; });
    // A tick crossing the axis shows on both sides: one mark.
    std::vector<TickMark> merged;
    for (const TickMark &t : ticks) {
        if (!merged.empty() && t.along - merged.back().along < 1.5) {
            merged.back().length = std::max(merged.back().length, t.length);
            continue;
        }
        merged.push_back(t);
    }
    return merged;
}

// The blobs of ink in the band beyond the axis where its labels stand.
std::vector<Glyph> glyphsBeyond(const cv::Mat &mask, const AxisGeometry &axis, double tickLength)
{
    const QPointF a = axis.line.p1(), b = axis.line.p2();
    const double len = axis.line.length();
    const QPointF u = (b - a) / len;
    const double near = axis.thickness / 2 + 1 + tickLength;
    const double far = near + std::max(60.0, 0.35 * len);
    const QPointF corners[4] = { a - u * (0.1 * len) + axis.outward * near, b + u * (0.1 * len) + axis.outward * near,
        a - u * (0.1 * len) + axis.outward * far, b + u * (0.1 * len) + axis.outward * far };
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const QPointF &c : corners) {
        x0 = std::min(x0, c.x());
        y0 = std::min(y0, c.y());
        x1 = std::max(x1, c.x());
        y1 = std::max(y1, c.y());
    }
    const cv::Rect roi
        = cv::Rect(int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1 - x0)) + 1, int(std::ceil(y1 - y0)) + 1)
        & cv::Rect(0, 0, mask.cols, mask.rows);
    std::vector<Glyph> glyphs;
    if (roi.area() <= 0)
        return glyphs;
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask(roi), labels, stats, centroids, 8, CV_32S);
    for (int i = 1; i < n; ++i) {
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const int x = stats.at<int>(i, cv::CC_STAT_LEFT) + roi.x, y = stats.at<int>(i, cv::CC_STAT_TOP) + roi.y;
        if (w > 0.3 * len || h > 0.3 * len)
            continue; // a line or a frame, not a glyph
        // Blobs cut by the band's near edge are the axis' own ink (ticks).
        const QPointF centre(x + w / 2.0, y + h / 2.0);
        if (dot(centre - a, axis.outward) < near)
            continue;
        Glyph gl;
        gl.box = QRectF(x - 0.5, y - 0.5, w, h);
        glyphs.push_back(gl);
    }
    return glyphs;
}

class CvGeometryEngine final : public GeometryEngine
{
public:
    ChartGeometry findAxes(const QImage &picture, QPointF near, const Control &control) const override
    {
        try {
            return find(picture, near, control);
        } catch (const cv::Exception &) {
        } catch (const std::bad_alloc &) {
        }
        return {};
    }

private:
    static ChartGeometry find(const QImage &picture, QPointF near, const Control &control)
    {
        ChartGeometry result;
        if (picture.isNull() || picture.width() < 16 || picture.height() < 16)
            return result;
        const cv::Mat gray = grayOf(picture);
        control.report(10);
        // Ink: darker than halfway between paper and the darkest ink, as Otsu splits them, within sane bounds.
        cv::Mat mask;
        const double otsu = cv::threshold(gray, mask, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
        const double ink = std::clamp(otsu, 100.0, 200.0);
        cv::threshold(gray, mask, ink, 255, cv::THRESH_BINARY_INV);
        if (control.cancelled())
            return result;

        const double scale = std::min(1.0, double(kSearchSide) / std::max(gray.cols, gray.rows));
        cv::Mat small;
        if (scale < 1) {
            const int k = int(std::ceil(1 / scale));
            cv::Mat spread;
            cv::dilate(mask, spread, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k)));
            cv::resize(spread, small, cv::Size(), scale, scale, cv::INTER_AREA);
            cv::threshold(small, small, 100, 255, cv::THRESH_BINARY);
        } else {
            small = mask;
        }
        const double minLength = 0.15 * std::min(small.cols, small.rows);
        std::vector<Line> lines = longLines(small, std::max(20.0, minLength));
        control.report(40);
        if (control.cancelled())
            return result;
        for (Line &l : lines) {
            l.p /= scale;
            l.length /= scale;
            l.covered /= scale;
        }

        // Pairs of a horizontal and a vertical line that meet near an end of each: the corner of a plot.
        struct Pair
        {
            const Line *h, *v;
            QPointF corner;
            double score;
            QPointF centre;
        };
        std::vector<Pair> pairs;
        const double tolerance = 0.03 * std::max(gray.cols, gray.rows) + 3;
        for (const Line &h : lines) {
            if (!h.horizontal)
                continue;
            for (const Line &v : lines) {
                if (v.horizontal)
                    continue;
                const double den = cross(h.u, v.u);
                if (std::abs(den) < 0.5)
                    continue;
                const double th = cross(v.p - h.p, v.u) / den;
                const QPointF c = h.p + h.u * th;
                const double tv = dot(c - v.p, v.u);
                const double dh = std::min(std::abs(th), std::abs(th - h.length));
                const double dv = std::min(std::abs(tv), std::abs(tv - v.length));
                // The search copy may lose a line's last stretch to the staircase of a slight tilt.
                const double meet = std::max(tolerance, 0.3 * std::min(h.length, v.length));
                if (dh > meet || dv > meet)
                    continue;
                if (std::min(h.covered, v.covered) < 0.25 * std::max(h.covered, v.covered))
                    continue;
                Pair p { &h, &v, c, h.covered + v.covered, {} };
                const bool left = std::abs(th) < std::abs(th - h.length);
                const bool bottom = std::abs(tv) > std::abs(tv - v.length);
                const QPointF alongH = h.u * (left ? 1.0 : -1.0) * h.length;
                const QPointF alongV = v.u * (bottom ? -1.0 : 1.0) * v.length;
                p.centre = c + (alongH + alongV) / 2;
                pairs.push_back(p);
            }
        }
        if (pairs.empty())
            return result;
        double best = 0;
        for (const Pair &p : pairs)
            best = std::max(best, p.score);
        if (!std::isfinite(near.x()) || !std::isfinite(near.y()))
            near = QPointF(gray.cols / 2.0, gray.rows / 2.0);
        // Charts: the strong pairs with distinct plots; the one whose plot is nearest the point is taken.
        std::vector<const Pair *> strong;
        for (const Pair &p : pairs) {
            if (p.score >= 0.5 * best)
                strong.push_back(&p);
        }
        std::vector<QPointF> centres;
        const Pair *nearest = nullptr;
        double nearestDistance = 1e300;
        for (const Pair *p : strong) {
            bool seen = false;
            for (const QPointF &c : centres)
                seen = seen || std::hypot(c.x() - p->centre.x(), c.y() - p->centre.y()) < 0.2 * p->h->length;
            if (!seen)
                centres.push_back(p->centre);
            const double d = std::hypot(p->centre.x() - near.x(), p->centre.y() - near.y());
            if (d < nearestDistance) {
                nearest = p;
                nearestDistance = d;
            }
        }
        // Of that plot's corners (a framed plot has four), the lowest left one carries the labels.
        const Pair *chosen = nearest;
        for (const Pair *p : strong) {
            const bool samePlot = std::hypot(p->centre.x() - nearest->centre.x(), p->centre.y() - nearest->centre.y())
                < 0.2 * nearest->h->length;
            if (samePlot && p->corner.y() - p->corner.x() > chosen->corner.y() - chosen->corner.x())
                chosen = p;
        }
        result.charts = int(centres.size());

        Line h = *chosen->h, v = *chosen->v;
        double hThick = 1, vThick = 1;
        const bool hOk = refine(gray, ink, h, &hThick);
        const bool vOk = refine(gray, ink, v, &vThick);
        control.report(60);
        if (control.cancelled())
            return {};
        // Lines again meeting at the refined corner; each axis runs from it outwards.
        const double den = cross(h.u, v.u);
        const QPointF corner = h.p + h.u * (cross(v.p - h.p, v.u) / den);
        const auto fromCorner = [&](const Line &l) {
            const double t0 = dot(l.p - corner, l.u), t1 = t0 + l.length;
            const QPointF dir = std::abs(t1) > std::abs(t0) ? l.u * (t1 > 0 ? 1 : -1) : l.u * (t0 > 0 ? 1 : -1);
            const double reach = std::max(std::abs(t0), std::abs(t1));
            return QLineF(corner, corner + dir * reach);
        };
        result.x.line = fromCorner(h);
        result.y.line = fromCorner(v);
        result.x.thickness = hThick;
        result.y.thickness = vThick;
        result.x.found = hOk;
        result.y.found = vOk;
        const QPointF ux = (result.x.line.p2() - result.x.line.p1()) / result.x.line.length();
        const QPointF uy = (result.y.line.p2() - result.y.line.p1()) / result.y.line.length();
        result.x.outward = -uy;
        result.y.outward = -ux;
        for (AxisGeometry *axis : { &result.x, &result.y }) {
            if (!axis->found)
                continue;
            axis->ticks = ticksAlong(gray, ink, *axis, axis == &result.x ? vThick : hThick);
            double tickOut = 0;
            for (const TickMark &t : axis->ticks)
                tickOut = std::max(tickOut, t.length);
            axis->glyphs = glyphsBeyond(mask, *axis, tickOut + 1);
            if (control.cancelled())
                return {};
        }
        control.report(80);
        return result;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const qln::axesfind::GeometryEngine *qln_axes_geometry()
{
    static const CvGeometryEngine engine;
    return &engine;
}
