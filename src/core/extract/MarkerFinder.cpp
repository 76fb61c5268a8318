#include "MarkerFinder.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace qln::extract {

namespace {

// Fills the holes of hollow shapes (areas of the background that the band's border cannot reach).
cv::Mat filledHoles(const cv::Mat &bits)
{
    cv::Mat padded;
    // Isolated: of a tile, OpenCV would take the border from the mask around it, and a line crossing
    // the tile's edge would then shut in the background as a hole.
    cv::copyMakeBorder(bits, padded, 1, 1, 1, 1, cv::BORDER_CONSTANT | cv::BORDER_ISOLATED, cv::Scalar(0));
    cv::Mat outside = padded == 0;
    cv::floodFill(outside, cv::Point(0, 0), cv::Scalar(0));
    cv::Mat result = padded | outside; // the holes are what the flood did not reach
    return result(cv::Rect(1, 1, bits.cols, bits.rows)).clone();
}

// Opening with a disk of radius rho: what a disk that fits inside covers. Large disks go through two
// distance transforms, whose cost does not grow with the disk.
void openDisk(const cv::Mat &bits, int rho, cv::Mat &out)
{
    if (rho <= 3) {
        cv::morphologyEx(bits, out, cv::MORPH_OPEN,
            cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * rho + 1, 2 * rho + 1)));
        return;
    }
    cv::Mat distance;
    cv::distanceTransform(bits, distance, cv::DIST_L2, cv::DIST_MASK_5, CV_32F);
    const cv::Mat outside = distance <= rho;
    cv::distanceTransform(outside, distance, cv::DIST_L2, cv::DIST_MASK_5, CV_32F);
    out = (distance <= rho) & bits;
}

struct Template
{
    cv::Mat shape; // 0/255, the marker's box
    cv::Point2d centre; // its centroid within shape
    double area = 0;
    int size = 0; // the larger side of the box
    bool fillHoles = false;
    int rho = 1; // the opening's radius: it takes lines and text away and leaves markers
};

std::optional<Template> makeTemplate(const ColourMask &mask, QPoint click, const MarkerParams &params, Failure &why)
{
    why = Failure::NoMarker;
    const std::optional<QPoint> on = onColour(mask, click, why);
    if (!on)
        return std::nullopt;
    const int half = params.maxSize > 0 ? int(std::ceil(params.maxSize)) + 4 : 48;
    const QRect window = QRect(*on - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1)).intersected(mask.region);
    const cv::Rect roi(
        window.left() - mask.region.left(), window.top() - mask.region.top(), window.width(), window.height());
    const cv::Point at(on->x() - window.left(), on->y() - window.top());
    // The shape at the click as it is, and with its holes filled; a click on a ring (a hollow marker,
    // drawn thick enough to hold a piece of itself) takes the filled one, which is much the larger.
    bool tooLarge = false;
    auto attempt = [&](bool fill) -> std::optional<Template> {
        cv::Mat local = maskMat(mask)(roi).clone();
        if (fill)
            local = filledHoles(local);
        cv::Mat distance;
        cv::distanceTransform(local, distance, cv::DIST_L2, 3);
        double inner = 0;
        cv::Point deepest = at;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const cv::Point p = at + cv::Point(dx, dy);
                if (p.x < 0 || p.y < 0 || p.x >= distance.cols || p.y >= distance.rows || dx * dx + dy * dy > 36)
                    continue;
                if (distance.at<float>(p) > inner) {
                    inner = distance.at<float>(p);
                    deepest = p;
                }
            }
        if (inner < 2)
            return std::nullopt;
        const int rho = std::max(1, int(inner * 0.6));
        Template t;
        t.fillHoles = fill;
        t.rho = rho;
        cv::Mat opened;
        openDisk(local, rho, opened);
        cv::Mat labels, stats, centroids;
        cv::connectedComponentsWithStats(opened, labels, stats, centroids, 8, CV_32S);
        const int id = labels.at<int>(deepest);
        if (id == 0)
            return std::nullopt;
        const cv::Rect box = boxOf(stats, id);
        // A shape that fills the window is no marker (a bar, an area); the region's own edge may clip one.
        const bool touches = (box.x == 0 && window.left() > mask.region.left())
            || (box.y == 0 && window.top() > mask.region.top())
            || (box.br().x == local.cols && window.right() < mask.region.right())
            || (box.br().y == local.rows && window.bottom() < mask.region.bottom());
        if (touches) {
            tooLarge = true;
            return std::nullopt;
        }
        t.shape = (labels(box) == id);
        t.area = stats.at<int>(id, cv::CC_STAT_AREA);
        t.centre = cv::Point2d(centroids.at<double>(id, 0) - box.x, centroids.at<double>(id, 1) - box.y);
        t.size = std::max(box.width, box.height);
        if (t.size < 3)
            return std::nullopt;
        return t;
    };
    std::optional<Template> solid = attempt(false);
    if (tooLarge)
        return std::nullopt;
    std::optional<Template> filled = attempt(true);
    if (filled && (!solid || filled->area >= 1.3 * solid->area))
        return filled;
    return solid;
}

// How much of the shape and the template cover each other with their centroids together (0..1).
double overlapWithTemplate(const cv::Mat &shape, cv::Point2d centre, const Template &t)
{
    const cv::Point shift(int(std::lround(centre.x - t.centre.x)), int(std::lround(centre.y - t.centre.y)));
    double both = 0, either = 0;
    const cv::Rect a(0, 0, shape.cols, shape.rows), b(shift.x, shift.y, t.shape.cols, t.shape.rows);
    const cv::Rect all = a | b;
    for (int y = all.y; y < all.br().y; ++y)
        for (int x = all.x; x < all.br().x; ++x) {
            const bool inA = a.contains({ x, y }) && shape.at<uchar>(y, x);
            const bool inB = b.contains({ x, y }) && t.shape.at<uchar>(y - shift.y, x - shift.x);
            both += inA && inB;
            either += inA || inB;
        }
    return either > 0 ? both / either : 0;
}

// The centres of k markers overlapping in one shape: each template placed where it covers most of the
// shape that the others leave, and least outside it.
std::vector<cv::Point2d> splitCluster(const cv::Mat &shape, const Template &t, int k, double &fit)
{
    std::vector<cv::Point2f> pixels;
    for (int y = 0; y < shape.rows; ++y)
        for (int x = 0; x < shape.cols; ++x)
            if (shape.at<uchar>(y, x))
                pixels.emplace_back(float(x), float(y));
    cv::Mat labels, centres;
    cv::kmeans(pixels, k, labels, cv::TermCriteria(cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 30, 0.05), 3,
        cv::KMEANS_PP_CENTERS, centres);
    std::vector<cv::Point2d> at(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j)
        at[size_t(j)] = cv::Point2d(centres.at<float>(j, 0), centres.at<float>(j, 1));

    // Work on a canvas with room for a template beyond every side of the shape.
    const int pad = t.shape.cols + t.shape.rows;
    cv::Mat inside;
    cv::copyMakeBorder(shape, inside, pad, pad, pad, pad, cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat templ;
    t.shape.convertTo(templ, CV_32F, 1.0 / 255);
    auto place = [&](cv::Mat &canvas, cv::Point2d centre) {
        const cv::Point tl(
            int(std::lround(centre.x - t.centre.x)) + pad, int(std::lround(centre.y - t.centre.y)) + pad);
        const cv::Rect r = cv::Rect(tl, t.shape.size()) & cv::Rect(0, 0, canvas.cols, canvas.rows);
        if (r.area() > 0)
            canvas(r).setTo(255, t.shape(cv::Rect(r.tl() - tl, r.size())));
    };
    for (int round = 0; round < 5; ++round) {
        for (int j = 0; j < k; ++j) {
            cv::Mat others = cv::Mat::zeros(inside.size(), CV_8U);
            for (int o = 0; o < k; ++o)
                if (o != j)
                    place(others, at[size_t(o)]);
            cv::Mat weight(inside.size(), CV_32F, cv::Scalar(-1));
            weight.setTo(1, inside);
            weight.setTo(0, others);
            // Search around the present guess only.
            const int reach = std::max(2, t.size / 2);
            const cv::Point tl(int(std::lround(at[size_t(j)].x - t.centre.x)) + pad - reach,
                int(std::lround(at[size_t(j)].y - t.centre.y)) + pad - reach);
            const cv::Rect area = cv::Rect(tl, cv::Size(t.shape.cols + 2 * reach, t.shape.rows + 2 * reach))
                & cv::Rect(0, 0, weight.cols, weight.rows);
            if (area.width < t.shape.cols || area.height < t.shape.rows)
                continue;
            cv::Mat score;
            cv::matchTemplate(weight(area), templ, score, cv::TM_CCORR);
            cv::Point best;
            cv::minMaxLoc(score, nullptr, nullptr, nullptr, &best);
            // Between pixels: a parabola through the peak and its neighbours.
            auto vertex = [](float l, float c, float r) {
                const float den = l - 2 * c + r;
                return den < 0 ? std::clamp(0.5f * (l - r) / den, -0.5f, 0.5f) : 0.0f;
            };
            double fx = best.x, fy = best.y;
            if (best.x > 0 && best.x + 1 < score.cols)
                fx += vertex(
                    score.at<float>(best.y, best.x - 1), score.at<float>(best), score.at<float>(best.y, best.x + 1));
            if (best.y > 0 && best.y + 1 < score.rows)
                fy += vertex(
                    score.at<float>(best.y - 1, best.x), score.at<float>(best), score.at<float>(best.y + 1, best.x));
            at[size_t(j)] = cv::Point2d(fx + area.x - pad + t.centre.x, fy + area.y - pad + t.centre.y);
        }
    }
    cv::Mat cover = cv::Mat::zeros(inside.size(), CV_8U);
    for (const cv::Point2d &c : at)
        place(cover, c);
    const double both = cv::countNonZero(cover & inside), either = cv::countNonZero(cover | inside);
    fit = either > 0 ? both / either : 0;
    return at;
}

struct Found
{
    QPointF centre;
    bool single;
};

// The centre of a marker's shape (at: its top-left in region pixels) weighed by how much of each pixel
// along its edge the marker covers, as the picture's colour between the paper's and the marker's tells:
// the mask alone moves a straight edge by whole pixels, which can put a square's centre a third of a pixel
// off. Inside the edge every pixel counts whole, a hollow marker's hole too.
std::optional<QPointF> coverCentre(const ColourMask &mask, const QImage &picture, const cv::Mat &shape, cv::Point at)
{
    const cv::Rect grown = cv::Rect(at.x - 2, at.y - 2, shape.cols + 4, shape.rows + 4)
        & cv::Rect(0, 0, mask.region.width(), mask.region.height());
    cv::Mat filled = cv::Mat::zeros(grown.size(), CV_8U);
    shape.copyTo(filled(cv::Rect(at - grown.tl(), shape.size())));
    cv::Mat inner, outer;
    cv::erode(filled, inner, cv::Mat());
    cv::dilate(filled, outer, cv::Mat());
    const cv::Mat matched = maskMat(mask)(grown);
    auto pixel = [&](int x, int y) {
        return picture.constScanLine(mask.region.top() + grown.y + y) + 3 * (mask.region.left() + grown.x + x);
    };
    // The paper: the median around the marker of what is not of its colour.
    std::array<std::vector<int>, 3> around;
    for (int y = 0; y < grown.height; ++y)
        for (int x = 0; x < grown.width; ++x)
            if (!outer.at<uchar>(y, x) && !matched.at<uchar>(y, x))
                for (int c = 0; c < 3; ++c)
                    around[size_t(c)].push_back(pixel(x, y)[c]);
    if (around[0].size() < 8)
        return std::nullopt;
    double paper[3], span[3], span2 = 0;
    const int colour[3] = { qRed(mask.colour), qGreen(mask.colour), qBlue(mask.colour) };
    for (int c = 0; c < 3; ++c) {
        std::vector<int> &v = around[size_t(c)];
        std::nth_element(v.begin(), v.begin() + qsizetype(v.size() / 2), v.end());
        paper[c] = v[v.size() / 2];
        span[c] = colour[c] - paper[c];
        span2 += span[c] * span[c];
    }
    if (span2 < 100)
        return std::nullopt;
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < grown.height; ++y)
        for (int x = 0; x < grown.width; ++x) {
            double w = 0;
            if (inner.at<uchar>(y, x)) {
                w = 1;
            } else if (outer.at<uchar>(y, x)) {
                const uchar *p = pixel(x, y);
                double along = 0;
                for (int c = 0; c < 3; ++c)
                    along += (p[c] - paper[c]) * span[c];
                w = std::clamp(along / span2, 0.0, 1.0);
            }
            sum += w;
            sx += w * x;
            sy += w * y;
        }
    if (sum <= 0)
        return std::nullopt;
    return QPointF(mask.region.left() + grown.x + sx / sum, mask.region.top() + grown.y + sy / sum);
}

// The markers within extent whose centres fall in core; both in region pixels.
bool findInTile(const ColourMask &mask, const Template &t, const MarkerParams &params, const cv::Rect &extent,
    const cv::Rect &core, std::vector<Found> &out)
{
    cv::Mat band = maskMat(mask)(extent);
    if (cv::countNonZero(band) < 0.55 * t.area)
        return true;
    if (t.fillHoles)
        band = filledHoles(band);
    cv::Mat opened, labels, stats, centroids;
    openDisk(band, t.rho, opened);
    const int n = cv::connectedComponentsWithStats(opened, labels, stats, centroids, 8, CV_32S);
    const double minSize = params.minSize > 0 ? params.minSize : 0.7 * t.size;
    const double maxSize = params.maxSize > 0 ? params.maxSize : 1.35 * t.size + 1;
    for (int i = 1; i < n; ++i) {
        const double cx = centroids.at<double>(i, 0) + extent.x, cy = centroids.at<double>(i, 1) + extent.y;
        if (cy < core.y || cy >= core.br().y || cx < core.x || cx >= core.br().x)
            continue;
        const double area = stats.at<int>(i, cv::CC_STAT_AREA);
        const cv::Rect box = boxOf(stats, i);
        if (area < 0.55 * t.area || area > 12 * t.area)
            continue;
        const int size = std::max(box.width, box.height);
        const cv::Mat shape = labels(box) == i;
        const QPointF origin(mask.region.left() + extent.x + box.x, mask.region.top() + extent.y + box.y);
        if (area <= 1.45 * t.area) {
            if (size < minSize || size > maxSize)
                continue;
            const cv::Point2d c(centroids.at<double>(i, 0) - box.x, centroids.at<double>(i, 1) - box.y);
            if (overlapWithTemplate(shape, c, t) < 0.6)
                continue;
            std::optional<QPointF> centre;
            if (params.picture && params.picture->format() == QImage::Format_RGB888
                && params.picture->rect().contains(mask.region))
                centre = coverCentre(mask, *params.picture, shape, extent.tl() + box.tl());
            out.push_back({ centre.value_or(origin + QPointF(c.x, c.y)), true });
        } else {
            if (size > 4 * maxSize)
                continue;
            const int k = std::max(2, int(std::lround(area / t.area)));
            double fit = 0;
            const std::vector<cv::Point2d> centres = splitCluster(shape, t, k, fit);
            if (fit < 0.7)
                continue;
            for (const cv::Point2d &c : centres)
                out.push_back({ origin + QPointF(c.x, c.y), false });
        }
    }
    return true;
}

} // namespace

Proposal findMarkersIn(const ColourMask &mask, QPoint click, const MarkerParams &params, const Control &control)
{
    Proposal result = proposalFrom(mask, startFailure(mask, click));
    if (result.failure != Failure::None)
        return result;
    Failure why = Failure::NoMarker;
    const std::optional<Template> t = makeTemplate(mask, click, params, why);
    if (!t)
        return proposalFrom(mask, why);
    const int h = mask.region.height(), w = mask.region.width();
    // Tiles, so empty paper costs a count and nothing more; each tile reaches far enough beyond its core
    // to hold whole any marker whose centre lies inside, and runs on OpenCV's pool.
    const int margin = 2 * t->size + (2 * t->rho + 1) + 4;
    const int side = std::max(256, 6 * margin);
    const int across = (w + side - 1) / side, down = (h + side - 1) / side;
    std::vector<Found> found;
    std::mutex lock;
    std::atomic<int> done { 0 };
    std::atomic<bool> failed { false };
    // As many tiles at once as the working budget holds (labels, distances, copies: 14 bytes a pixel).
    const qint64 tileBytes = 14ll * (side + 2 * margin) * (side + 2 * margin);
    const int tiles = across * down;
    const int lanes = int(std::clamp<qint64>(workingBudgetBytes / tileBytes, 1, std::max(1, cv::getNumThreads())));
    cv::parallel_for_(cv::Range(0, lanes), [&](const cv::Range &range) {
        for (int lane = range.start; lane < range.end; ++lane)
            for (int i = lane; i < tiles; i += lanes) {
                if (control.cancelled() || failed)
                    return;
                const cv::Rect core(side * (i % across), side * (i / across), side, side);
                const cv::Rect extent = cv::Rect(core.x - margin, core.y - margin, side + 2 * margin, side + 2 * margin)
                    & cv::Rect(0, 0, w, h);
                std::vector<Found> here;
                try {
                    findInTile(mask, *t, params, extent, core, here);
                } catch (const cv::Exception &) {
                    failed = true;
                } catch (const std::bad_alloc &) {
                    failed = true;
                }
                std::lock_guard<std::mutex> guard(lock);
                found.insert(found.end(), here.begin(), here.end());
                const int percent = (++done) * 100 / tiles;
                if (control.progress)
                    control.progress(percent);
            }
    });
    if (control.cancelled())
        return proposalFrom(mask, Failure::Cancelled);
    if (failed)
        return proposalFrom(mask, Failure::OutOfMemory);
    // Two centres closer than the least gap are one marker: a lone marker's centre is the surer one.
    const double gap = params.minGap > 0 ? params.minGap : t->size / 3.0;
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.single > b.single; });
    std::vector<QPointF> kept;
    for (const Found &f : found) {
        const bool near = std::any_of(kept.begin(), kept.end(),
            [&](QPointF k) { return std::hypot(k.x() - f.centre.x(), k.y() - f.centre.y()) < gap; });
        if (!near)
            kept.push_back(f.centre);
    }
    sortLeftToRight(kept);
    result.points = std::move(kept);
    if (result.points.empty())
        result.failure = Failure::NoMarker;
    return result;
}

Proposal markerCentreIn(const ColourMask &mask, QPoint templateClick, QPoint click, const MarkerParams &params)
{
    Proposal result = proposalFrom(mask);
    if (mask.failure != Failure::None && mask.failure != Failure::ColourEverywhere)
        return proposalFrom(mask, mask.failure);
    Failure why = Failure::NoMarker;
    const std::optional<Template> t = makeTemplate(mask, templateClick, params, why);
    if (!t)
        return proposalFrom(mask, why);
    const int reach = 3 * t->size + (2 * t->rho + 1);
    const QRect window
        = QRect(click - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)).intersected(mask.region);
    if (window.isEmpty())
        return proposalFrom(mask, Failure::ClickOutsideRegion);
    std::vector<Found> found;
    const cv::Rect extent(
        window.left() - mask.region.left(), window.top() - mask.region.top(), window.width(), window.height());
    findInTile(mask, *t, params, extent, extent, found);
    const Found *best = nullptr;
    double bestDistance = t->size;
    for (const Found &f : found) {
        const double d = std::hypot(f.centre.x() - click.x(), f.centre.y() - click.y());
        if (d < bestDistance) {
            bestDistance = d;
            best = &f;
        }
    }
    if (!best)
        return proposalFrom(mask, Failure::NoMarker);
    result.points.push_back(best->centre);
    return result;
}

} // namespace qln::extract
