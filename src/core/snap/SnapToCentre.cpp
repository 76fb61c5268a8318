#include "snap/SnapToCentre.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace qln {

namespace {

// Room around the search radius for the whole of a marker up to about 36 pixels across; a feature
// reaching the window's edge is taken as a line.
constexpr int kMargin = 18;
// Colour distance (of 441 in RGB) below which nothing stands out from the background.
constexpr double kMinContrast = 40.0;

struct Window
{
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<std::array<float, 3>> rgb;
    const std::array<float, 3> &at(int x, int y) const { return rgb[size_t(y) * size_t(w) + size_t(x)]; }
};

Window readWindow(const QImage &picture, const QRect &rect)
{
    Window win;
    win.x0 = rect.x();
    win.y0 = rect.y();
    win.w = rect.width();
    win.h = rect.height();
    win.rgb.resize(size_t(win.w) * size_t(win.h));
    const bool packed = picture.format() == QImage::Format_RGB888;
    const bool argb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    for (int y = 0; y < win.h; ++y) {
        const uchar *line = picture.constScanLine(win.y0 + y);
        for (int x = 0; x < win.w; ++x) {
            std::array<float, 3> &p = win.rgb[size_t(y) * size_t(win.w) + size_t(x)];
            const int px = win.x0 + x;
            if (packed) {
                const uchar *s = line + 3 * px;
                p = { float(s[0]), float(s[1]), float(s[2]) };
            } else if (argb) {
                const QRgb c = reinterpret_cast<const QRgb *>(line)[px];
                p = { float(qRed(c)), float(qGreen(c)), float(qBlue(c)) };
            } else {
                const QRgb c = picture.pixel(px, win.y0 + y);
                p = { float(qRed(c)), float(qGreen(c)), float(qBlue(c)) };
            }
        }
    }
    return win;
}

float median(std::vector<float> v)
{
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double dot(const std::array<float, 3> &a, const std::array<double, 3> &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

std::optional<SnapResult> snapToCentre(const QImage &picture, QPointF click, double radius)
{
    if (picture.isNull() || !(radius > 0) || !std::isfinite(click.x()) || !std::isfinite(click.y()))
        return std::nullopt;
    const int reach = int(std::ceil(radius)) + kMargin;
    const QPoint centre(int(std::lround(click.x())), int(std::lround(click.y())));
    const QRect rect = QRect(centre - QPoint(reach, reach), centre + QPoint(reach, reach)) & picture.rect();
    if (rect.width() < 3 || rect.height() < 3)
        return std::nullopt;
    const Window win = readWindow(picture, rect);
    const int w = win.w, h = win.h;
    auto index = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    auto onBorder = [w, h](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; };

    // The local background: what most of the window shows (a marker, a line crossing it or the grid lines
    // of a chart cover less).
    std::array<double, 3> background {};
    {
        std::vector<float> channel(win.rgb.size());
        for (int c = 0; c < 3; ++c) {
            for (size_t i = 0; i < win.rgb.size(); ++i)
                channel[i] = win.rgb[i][size_t(c)];
            background[size_t(c)] = median(channel);
        }
    }
    auto contrast = [&](int x, int y) {
        const auto &p = win.at(x, y);
        return std::hypot(p[0] - background[0], p[1] - background[1], p[2] - background[2]);
    };
    const double qx = click.x() - win.x0, qy = click.y() - win.y0; // the click in window coordinates
    auto withinRadius = [&](int x, int y) { return std::hypot(x - qx, y - qy) <= radius; };

    // The feature's colour: the strongest pixel near the click, then (once its extent is known) the
    // strongest of the whole feature.
    int bestX = -1, bestY = -1;
    double best = kMinContrast;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (withinRadius(x, y) && contrast(x, y) >= best) {
                best = contrast(x, y);
                bestX = x;
                bestY = y;
            }
    if (bestX < 0)
        return std::nullopt;

    std::vector<float> t(size_t(w) * size_t(h));
    double colourSpan2 = 0;
    // Coverage by the feature: the pixel's colour as a mix of background and feature colour.
    // Rows and columns of another colour running through the window (the grid lines of a chart) are
    // background where they run: each row's and column's median colour.
    std::vector<std::array<float, 3>> rowColour(static_cast<size_t>(h)), columnColour(static_cast<size_t>(w));
    {
        std::vector<float> channel;
        for (int c = 0; c < 3; ++c) {
            for (int y = 0; y < h; ++y) {
                channel.clear();
                for (int x = 0; x < w; ++x)
                    channel.push_back(win.at(x, y)[c]);
                rowColour[size_t(y)][size_t(c)] = median(channel);
            }
            for (int x = 0; x < w; ++x) {
                channel.clear();
                for (int y = 0; y < h; ++y)
                    channel.push_back(win.at(x, y)[c]);
                columnColour[size_t(x)][size_t(c)] = median(channel);
            }
        }
    }
    auto distance = [](const std::array<float, 3> &a, const std::array<double, 3> &b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };
    // Coverage by the feature: the pixel's colour as a mix of its background and the feature's colour.
    auto coverage = [&](const std::array<float, 3> &feature) {
        std::array<double, 3> f;
        for (int c = 0; c < 3; ++c)
            f[c] = feature[c] - background[c];
        colourSpan2 = f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
        const double span = std::sqrt(colourSpan2);
        // A row or column is a grid line when it differs from the background and is not the feature
        // itself (a straight data line along a row).
        auto gridLine = [&](const std::array<float, 3> &median) {
            return distance(median, background) > 20.0
                && distance(median, { feature[0], feature[1], feature[2] }) > 0.5 * span;
        };
        // A data line's partly covered edge looks like a fainter line beside it: a row or column next to
        // one of the feature's colour is its edge, not a grid line.
        auto featureLike = [&](const std::array<float, 3> &median) {
            return distance(median, { feature[0], feature[1], feature[2] }) <= 0.5 * span;
        };
        auto grid = [&](const std::vector<std::array<float, 3>> &medians) {
            std::vector<unsigned char> out(medians.size());
            for (size_t i = 0; i < medians.size(); ++i)
                out[i] = gridLine(medians[i]) && !(i > 0 && featureLike(medians[i - 1]))
                    && !(i + 1 < medians.size() && featureLike(medians[i + 1]));
            return out;
        };
        const std::vector<unsigned char> gridRow = grid(rowColour), gridColumn = grid(columnColour);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::array<double, 3> b = background;
                const std::array<float, 3> *local = gridRow[size_t(y)] ? &rowColour[size_t(y)]
                    : gridColumn[size_t(x)]                            ? &columnColour[size_t(x)]
                                                                       : nullptr;
                if (local)
                    b = { (*local)[0], (*local)[1], (*local)[2] };
                std::array<double, 3> fl;
                for (int c = 0; c < 3; ++c)
                    fl[c] = feature[c] - b[c];
                const double span2 = fl[0] * fl[0] + fl[1] * fl[1] + fl[2] * fl[2];
                const auto &p = win.at(x, y);
                const std::array<float, 3> d { float(p[0] - b[0]), float(p[1] - b[1]), float(p[2] - b[2]) };
                const double k = span2 > 0 ? dot(d, fl) / span2 : 0.0;
                const double off = std::hypot(d[0] - k * fl[0], d[1] - k * fl[1], d[2] - k * fl[2]);
                // Another colour is another feature.
                t[index(x, y)] = off > 0.5 * span ? 0.0f : float(std::clamp(k, 0.0, 1.0));
            }
    };
    // The feature itself: pixels covered at least half, connected to the one nearest the click.
    std::vector<unsigned char> member(size_t(w) * size_t(h));
    bool touchesEdge = false;
    auto grow = [&]() -> bool {
        int seedX = -1, seedY = -1;
        double nearest = INFINITY;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (t[index(x, y)] >= 0.5f && withinRadius(x, y)) {
                    const double d = std::hypot(x - qx, y - qy);
                    if (d < nearest) {
                        nearest = d;
                        seedX = x;
                        seedY = y;
                    }
                }
        if (seedX < 0)
            return false;
        std::fill(member.begin(), member.end(), 0);
        touchesEdge = false;
        std::vector<std::pair<int, int>> stack { { seedX, seedY } };
        member[index(seedX, seedY)] = 1;
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            touchesEdge = touchesEdge || onBorder(x, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || member[index(nx, ny)] || t[index(nx, ny)] < 0.5f)
                        continue;
                    member[index(nx, ny)] = 1;
                    stack.push_back({ nx, ny });
                }
        }
        return true;
    };
    coverage(win.at(bestX, bestY));
    if (!grow())
        return std::nullopt;
    {
        int fx = bestX, fy = bestY;
        double strongest = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (member[index(x, y)] && contrast(x, y) > strongest) {
                    strongest = contrast(x, y);
                    fx = x;
                    fy = y;
                }
        coverage(win.at(fx, fy));
        if (!grow())
            return std::nullopt;
    }

    // The noise of the coverage: its spread over the background, at least 8-bit rounding's.
    double noise = 1.0 / (std::sqrt(12.0) * std::sqrt(colourSpan2));
    {
        double sum = 0, sum2 = 0;
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (onBorder(x, y) && t[index(x, y)] < 0.5f) {
                    sum += t[index(x, y)];
                    sum2 += double(t[index(x, y)]) * t[index(x, y)];
                    ++n;
                }
        if (n > 1)
            noise = std::max(noise, std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n))));
    }

    // The feature's partly covered edge: pixels next to it that fade outwards, away from the feature
    // pixels they touch. One that stays as strong further out belongs to something else crossing it (a
    // grid line).
    std::vector<float> weight(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = index(x, y);
            if (member[i]) {
                weight[i] = t[i];
                continue;
            }
            if (t[i] <= 0.0f)
                continue;
            int touching = 0;
            double ox = 0, oy = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && member[index(nx, ny)]) {
                        ++touching;
                        ox -= dx;
                        oy -= dy;
                    }
                }
            if (touching == 0)
                continue;
            const double len = std::hypot(ox, oy);
            const int sx = len > 0 ? int(std::lround(ox / len)) : 0;
            const int sy = len > 0 ? int(std::lround(oy / len)) : 0;
            const int nx = x + sx, ny = y + sy;
            const float outer = (len > 0 && nx >= 0 && ny >= 0 && nx < w && ny < h) ? t[index(nx, ny)] : 0.0f;
            if (outer > 0.1f && outer > 0.5f * t[i])
                continue;
            weight[i] = t[i];
        }

    SnapResult result;
    if (!touchesEdge) {
        result.kind = SnapResult::Kind::Marker;
        double sx = 0, sy = 0, sw = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double wt = weight[index(x, y)];
                sx += wt * x;
                sy += wt * y;
                sw += wt;
            }
        const double cx = sx / sw, cy = sy / sw;
        double vx = 0, vy = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (weight[index(x, y)] > 0) {
                    vx += (x - cx) * (x - cx);
                    vy += (y - cy) * (y - cy);
                }
        result.position = QPointF(win.x0 + cx, win.y0 + cy);
        result.sigma = QPointF(noise * std::sqrt(vx) / sw, noise * std::sqrt(vy) / sw);
    } else {
        result.kind = SnapResult::Kind::Line;
        // The line's direction near the click: the principal axis of its pixels there.
        double cx = 0, cy = 0, cw = 0;
        const double near = radius + 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (member[index(x, y)] && std::hypot(x - qx, y - qy) <= near) {
                    cx += t[index(x, y)] * x;
                    cy += t[index(x, y)] * y;
                    cw += t[index(x, y)];
                }
        if (!(cw > 0))
            return std::nullopt;
        cx /= cw;
        cy /= cw;
        double sxx = 0, sxy = 0, syy = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (member[index(x, y)] && std::hypot(x - qx, y - qy) <= near) {
                    const double wt = t[index(x, y)];
                    sxx += wt * (x - cx) * (x - cx);
                    sxy += wt * (x - cx) * (y - cy);
                    syy += wt * (y - cy) * (y - cy);
                }
        const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
        const double dx = std::cos(angle), dy = std::sin(angle); // along
        const double nx = -dy, ny = dx; // across
        // The centre across the line in a short band through the click, square to the line so that the
        // band holds both sides of it equally; tapered along, so pixels leave the band gradually.
        const double band = 5.0;
        double px = qx, py = qy, sigmaAcross = 0;
        for (int pass = 0; pass < 3; ++pass) {
            double so = 0, sw = 0, var = 0;
            std::vector<std::pair<double, double>> taken; // (offset, weight)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double wt = weight[index(x, y)];
                    if (wt <= 0)
                        continue;
                    const double along = dx * (x - px) + dy * (y - py);
                    const double across = nx * (x - px) + ny * (y - py);
                    if (std::fabs(along) >= band + 1 || std::fabs(across) > reach)
                        continue;
                    const double taper = 1.0 - std::fabs(along) / (band + 1);
                    so += wt * taper * across;
                    sw += wt * taper;
                    taken.push_back({ across, taper });
                }
            if (!(sw > 0))
                return std::nullopt;
            const double offset = so / sw;
            for (const auto &[across, taper] : taken)
                var += taper * taper * (across - offset) * (across - offset);
            sigmaAcross = noise * std::sqrt(var) / sw;
            px += offset * nx;
            py += offset * ny;
        }
        result.position = QPointF(win.x0 + px, win.y0 + py);
        const double along = 0.5; // the click's own, along the line
        result.sigma = QPointF(std::hypot(nx * sigmaAcross, dx * along), std::hypot(ny * sigmaAcross, dy * along));
    }
    if (std::hypot(result.position.x() - click.x(), result.position.y() - click.y()) > radius)
        return std::nullopt;
    return result;
}

} // namespace qln
