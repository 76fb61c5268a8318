#include "ColourSelect.h"

#include <opencv2/core.hpp>

#include <cstring>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace qln::extract {

namespace {

struct Linear
{
    std::array<double, 256> v;
    Linear()
    {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            v[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
    }
};

// One row after OpenCV's box test marked the candidates in m: each candidate is looked up in the table
// and cleared when its colour lies outside the tolerance. The paper and most else never reach the table.
qint64 refineRow(const uchar *p, uchar *m, int w, const uint64_t *words)
{
    qint64 count = 0;
    int x = 0;
    while (x < w) {
        // Eight bytes of no candidates at a time.
        if (x + 8 <= w) {
            uint64_t eight;
            std::memcpy(&eight, m + x, 8);
            if (eight == 0) {
                x += 8;
                continue;
            }
        }
        const int end = std::min(w, x + 8);
        for (; x < end; ++x) {
            if (!m[x])
                continue;
            const uchar *c = p + 3 * x;
            const uint32_t r = c[0], g = c[1], b = c[2];
            const uint32_t cell = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
            const uint32_t bit = ((r & 3) << 4) | ((g & 3) << 2) | (b & 3);
            const uint32_t v = uint32_t(words[cell] >> bit) & 1u;
            m[x] = uchar(0u - v);
            count += v;
        }
    }
    return count;
}

double labF(double t)
{
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

} // namespace

Lab toLab(int r, int g, int b)
{
    static const Linear lin;
    const double R = lin.v[r], G = lin.v[g], B = lin.v[b];
    const double X = (0.4124564 * R + 0.3575761 * G + 0.1804375 * B) / 0.95047;
    const double Y = 0.2126729 * R + 0.7151522 * G + 0.0721750 * B;
    const double Z = (0.0193339 * R + 0.1191920 * G + 0.9503041 * B) / 1.08883;
    const double fx = labF(X), fy = labF(Y), fz = labF(Z);
    return { 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz) };
}

ColourTable::ColourTable(QRgb colour, double tolerance)
    : m_words(size_t(1) << 18, 0)
    , m_colour(colour)
    , m_tolerance(tolerance)
{
    const Lab target = toLab(qRed(colour), qGreen(colour), qBlue(colour));
    const double t = std::max(0.0, tolerance);
    const double t2 = t * t;
    // The Lab of every cell corner; a cell lies wholly inside (or outside) when its centre is far enough
    // from the boundary given how much Lab moves across the cell. Only the cells the boundary passes
    // through are computed colour by colour.
    constexpr int n = 65;
    std::vector<Lab> corner(size_t(n) * n * n);
    auto cornerValue = [](int k) { return std::min(255, 4 * k); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                corner[(size_t(i) * n + j) * n + k] = toLab(cornerValue(i), cornerValue(j), cornerValue(k));
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            for (int k = 0; k < 64; ++k) {
                Lab c[8];
                Lab mean { 0, 0, 0 };
                for (int q = 0; q < 8; ++q) {
                    c[q] = corner[(size_t(i + (q & 1)) * n + j + ((q >> 1) & 1)) * n + k + (q >> 2)];
                    mean.L += c[q].L / 8;
                    mean.a += c[q].a / 8;
                    mean.b += c[q].b / 8;
                }
                double spread = 0;
                for (const Lab &q : c)
                    spread = std::max(spread, std::sqrt(deltaE2(q, mean)));
                const double margin = spread * 1.25 + 0.5;
                const double d = std::sqrt(deltaE2(mean, target));
                uint64_t &word = m_words[(size_t(i) << 12) | (size_t(j) << 6) | size_t(k)];
                auto include = [&](int r, int g, int b) {
                    const int c[3] = { r, g, b };
                    for (int q = 0; q < 3; ++q) {
                        m_low[size_t(q)] = std::min(m_low[size_t(q)], c[q]);
                        m_high[size_t(q)] = std::max(m_high[size_t(q)], c[q]);
                    }
                };
                if (d + margin <= t) {
                    word = ~uint64_t(0);
                    include(4 * i, 4 * j, 4 * k);
                    include(4 * i + 3, 4 * j + 3, 4 * k + 3);
                } else if (d - margin > t) {
                    word = 0;
                } else {
                    for (int bit = 0; bit < 64; ++bit) {
                        const int r = 4 * i + (bit >> 4), g = 4 * j + ((bit >> 2) & 3), b = 4 * k + (bit & 3);
                        if (deltaE2(toLab(r, g, b), target) <= t2) {
                            word |= uint64_t(1) << bit;
                            include(r, g, b);
                        }
                    }
                }
            }
        }
    }
}

std::shared_ptr<const ColourTable> colourTable(QRgb colour, double tolerance)
{
    // The last table is kept: moving a parameter other than the colour or the tolerance reuses it.
    static std::mutex lock;
    static std::shared_ptr<const ColourTable> last;
    std::lock_guard<std::mutex> guard(lock);
    colour |= 0xff000000u;
    if (!last || last->colour() != colour || last->tolerance() != tolerance)
        last = std::make_shared<const ColourTable>(colour, tolerance);
    return last;
}

ColourMask selectColourIn(
    const QImage &picture, const QRect &wanted, QRgb colour, double tolerance, const Control &control)
{
    ColourMask mask;
    mask.colour = colour | 0xff000000u;
    mask.tolerance = tolerance;
    mask.region = wanted.intersected(picture.rect());
    if (picture.isNull() || mask.region.isEmpty() || picture.format() != QImage::Format_RGB888) {
        mask.failure = Failure::NoPicture;
        return mask;
    }
    mask.bits = QImage(mask.region.size(), QImage::Format_Grayscale8);
    if (mask.bits.isNull()) {
        mask.failure = Failure::OutOfMemory;
        return mask;
    }
    const std::shared_ptr<const ColourTable> table = colourTable(colour, tolerance);
    const int w = mask.region.width(), h = mask.region.height(), x0 = mask.region.left(), y0 = mask.region.top();
    uchar *out = mask.bits.bits(); // detached once here, before the workers share it
    const qsizetype outStride = mask.bits.bytesPerLine();
    const uchar *in = picture.constBits();
    const qsizetype inStride = picture.bytesPerLine();

    // Stripes of rows on OpenCV's pool; each counts its own matches. Progress comes from the stripes
    // finished so far, reported by whichever worker finishes one (the callback must be thread-safe).
    // Every matching colour lies in this box; a colour matching nothing gets a box nothing falls in.
    const std::array<int, 3> lo = table->low(), hi = table->high();
    const cv::Scalar box[2] = { lo[0] <= hi[0] ? cv::Scalar(lo[0], lo[1], lo[2]) : cv::Scalar(1, 1, 1),
        lo[0] <= hi[0] ? cv::Scalar(hi[0], hi[1], hi[2]) : cv::Scalar(0, 0, 0) };
    // Short stripes: the mask a stripe's box test wrote is still in the cache when its candidates are
    // looked up (64 rows cost 5 to 10 % more on one thread).
    constexpr int stripeRows = 16;
    const int stripes = (h + stripeRows - 1) / stripeRows;
    std::atomic<qint64> matched { 0 };
    std::atomic<int> done { 0 };
    std::atomic<int> lastPercent { -1 };
    std::mutex progressLock;
    cv::parallel_for_(cv::Range(0, stripes), [&](const cv::Range &range) {
        for (int s = range.start; s < range.end; ++s) {
            if (control.cancelled())
                return;
            qint64 count = 0;
            const uint64_t *const words = table->words();
            const int yBegin = s * stripeRows, yEnd = std::min(h, (s + 1) * stripeRows);
            const uchar *first = in + qsizetype(yBegin + y0) * inStride + qsizetype(x0) * 3;
            const cv::Mat source(yEnd - yBegin, w, CV_8UC3, const_cast<uchar *>(first), size_t(inStride));
            cv::Mat target(yEnd - yBegin, w, CV_8UC1, out + qsizetype(yBegin) * outStride, size_t(outStride));
            cv::inRange(source, box[0], box[1], target);
            for (int y = yBegin; y < yEnd; ++y)
                count += refineRow(
                    in + qsizetype(y + y0) * inStride + qsizetype(x0) * 3, out + qsizetype(y) * outStride, w, words);
            matched.fetch_add(count, std::memory_order_relaxed);
            const int percent = int(qint64(done.fetch_add(1) + 1) * 100 / stripes);
            if (control.progress && percent > lastPercent.load()) {
                std::lock_guard<std::mutex> guard(progressLock);
                if (percent > lastPercent.load()) {
                    lastPercent.store(percent);
                    control.progress(percent);
                }
            }
        }
    });
    if (control.cancelled()) {
        mask.bits = QImage();
        mask.failure = Failure::Cancelled;
        return mask;
    }
    mask.matchedPixels = matched.load();
    if (mask.matchedPixels == 0)
        mask.failure = Failure::NoPixels;
    else if (mask.matchedPixels * 100 >= qint64(w) * h * 95 && qint64(w) * h > 16)
        mask.failure = Failure::ColourEverywhere;
    return mask;
}

namespace {

QRgb colourAt(const QImage &picture, int x, int y)
{
    const uchar *p = picture.constScanLine(y) + 3 * x;
    return qRgb(p[0], p[1], p[2]);
}

// The surroundings' colour: the per-channel median of a wider window (the paper, mostly).
Lab groundAround(const QImage &picture, QPoint click)
{
    auto at = [&](int x, int y) { return colourAt(picture, x, y); };
    const QRect wide = QRect(click - QPoint(10, 10), QSize(21, 21)).intersected(picture.rect());
    std::vector<int> rs, gs, bs;
    for (int y = wide.top(); y <= wide.bottom(); ++y)
        for (int x = wide.left(); x <= wide.right(); ++x) {
            const QRgb c = at(x, y);
            rs.push_back(qRed(c));
            gs.push_back(qGreen(c));
            bs.push_back(qBlue(c));
        }
    auto median = [](std::vector<int> &v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return toLab(median(rs), median(gs), median(bs));
}

} // namespace

double suggestToleranceAt(const QImage &picture, QPoint click, QRgb colour)
{
    if (picture.isNull() || !picture.rect().contains(click) || picture.format() != QImage::Format_RGB888)
        return defaultTolerance;
    const double contrast
        = std::sqrt(deltaE2(groundAround(picture, click), toLab(qRed(colour), qGreen(colour), qBlue(colour))));
    // Inside a bar the paper around is the bar itself: then the most.
    if (contrast < 10)
        return defaultTolerance;
    return std::clamp(0.45 * contrast, 6.0, defaultTolerance);
}

QRgb pickColourAt(const QImage &picture, QPoint click)
{
    if (picture.isNull() || !picture.rect().contains(click) || picture.format() != QImage::Format_RGB888)
        return qRgb(0, 0, 0);
    auto at = [&](int x, int y) { return colourAt(picture, x, y); };
    const Lab ground = groundAround(picture, click);
    const QRect near = QRect(click - QPoint(2, 2), QSize(5, 5)).intersected(picture.rect());
    QRgb best = at(click.x(), click.y());
    double bestDistance = -1;
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x) {
            const QRgb c = at(x, y);
            const double d = deltaE2(toLab(qRed(c), qGreen(c), qBlue(c)), ground);
            if (d > bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
    // A click inside a uniform area (a bar) stands out from nothing: its own colour is the one.
    if (bestDistance < 10 * 10)
        best = at(click.x(), click.y());
    const Lab core = toLab(qRed(best), qGreen(best), qBlue(best));
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x) {
            const QRgb c = at(x, y);
            if (deltaE2(toLab(qRed(c), qGreen(c), qBlue(c)), core) <= 12 * 12) {
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
                ++n;
            }
        }
    return qRgb(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(b / n)));
}

std::optional<QPoint> nearestSet(const ColourMask &mask, QPoint p, int radius)
{
    std::optional<QPoint> best;
    int bestD = radius * radius + 1;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int d = dx * dx + dy * dy;
            if (d < bestD && mask.isSet(p + QPoint(dx, dy))) {
                bestD = d;
                best = p + QPoint(dx, dy);
            }
        }
    return best;
}

} // namespace qln::extract
