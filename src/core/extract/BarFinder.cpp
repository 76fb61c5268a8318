#include "BarFinder.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace qln::extract {

namespace {

// Bars stand on a common baseline: one of four sides of every bar's box.
enum class Side { Bottom, Top, Left, Right };

struct Layout
{
    Side baseSide = Side::Bottom; // the side of the clicked bar on the baseline
    int baseline = 0; // its row (Bottom, Top) or column (Left, Right) at the clicked bar, region pixels
    // A scan put in a little askew tilts the baseline: it moves this much per pixel along it, from the
    // clicked bar's middle.
    double slope = 0;
    double middle = 0;
    int thickness = 0; // the clicked bar's width across its length
    int rho = 1; // half the opening that takes thinner things (error bars, grid lines, text) away
    std::vector<cv::Rect> boxes; // every bar group's box, region pixels
    cv::Rect clicked;
};

bool vertical(Side s)
{
    return s == Side::Bottom || s == Side::Top;
}

// Where the baseline lies at a box's middle, and how far the box's nearer end is from it.
double baselineAt(const Layout &l, const cv::Rect &b)
{
    const double along = vertical(l.baseSide) ? b.x + b.width / 2.0 : b.y + b.height / 2.0;
    return l.baseline + l.slope * (along - l.middle);
}
double offBaseline(const Layout &l, const cv::Rect &b)
{
    const bool v = vertical(l.baseSide);
    const double line = baselineAt(l, b);
    const int lo = v ? b.y : b.x, hi = v ? b.br().y : b.br().x;
    return std::min(std::abs(lo - line), std::abs(hi - line));
}

// The clicked bar's extent along the row and the column through the click.
cv::Rect runsThrough(const ColourMask &mask, QPoint at)
{
    int l = at.x(), r = at.x(), t = at.y(), b = at.y();
    while (mask.isSet(QPoint(l - 1, at.y())))
        --l;
    while (mask.isSet(QPoint(r + 1, at.y())))
        ++r;
    while (mask.isSet(QPoint(at.x(), t - 1)))
        --t;
    while (mask.isSet(QPoint(at.x(), b + 1)))
        ++b;
    return cv::Rect(l - mask.region.left(), t - mask.region.top(), r - l + 1, b - t + 1);
}

std::optional<Layout> analyse(const ColourMask &mask, QPoint click, const Control &control, Failure &why)
{
    why = Failure::NoBars;
    const std::optional<QPoint> on = onColour(mask, click, why);
    if (!on)
        return std::nullopt;
    const cv::Rect runs = runsThrough(mask, *on);
    const int thin = std::min(runs.width, runs.height);
    if (thin < 3)
        return std::nullopt;
    Layout layout;
    layout.rho = std::clamp(thin / 4, 1, 8);
    // The bars' boxes come from a copy scaled to fit the working budget; each bar is measured again at
    // full size afterwards.
    const double pixels = double(mask.region.width()) * mask.region.height();
    const double budgetPixels = double(workingBudgetBytes) / 6;
    const double scale = pixels > budgetPixels ? std::sqrt(budgetPixels / pixels) : 1.0;
    cv::Mat small;
    if (scale < 1) {
        cv::resize(maskMat(mask), small, cv::Size(), scale, scale, cv::INTER_AREA);
        cv::threshold(small, small, 127, 255, cv::THRESH_BINARY);
    } else {
        small = maskMat(mask);
    }
    if (control.cancelled()) {
        why = Failure::Cancelled;
        return std::nullopt;
    }
    const int rhoSmall = std::max(1, int(std::lround(layout.rho * scale)));
    cv::Mat opened, labels, stats, centroids;
    cv::morphologyEx(small, opened, cv::MORPH_OPEN,
        cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * rhoSmall + 1, 2 * rhoSmall + 1)));
    const int n = cv::connectedComponentsWithStats(opened, labels, stats, centroids, 8, CV_32S);
    const cv::Point at(int((on->x() - mask.region.left()) * scale), int((on->y() - mask.region.top()) * scale));
    int clickedId = 0;
    for (int r = 0; r <= 3 && clickedId == 0; ++r)
        for (int dy = -r; dy <= r && clickedId == 0; ++dy)
            for (int dx = -r; dx <= r && clickedId == 0; ++dx) {
                const cv::Point p = at + cv::Point(dx, dy);
                if (p.x >= 0 && p.y >= 0 && p.x < labels.cols && p.y < labels.rows)
                    clickedId = labels.at<int>(p);
            }
    if (clickedId == 0)
        return std::nullopt;
    std::vector<cv::Rect> boxes;
    for (int i = 1; i < n; ++i) {
        const cv::Rect s = boxOf(stats, i);
        const cv::Rect full(int(std::floor(s.x / scale)), int(std::floor(s.y / scale)), int(std::ceil(s.width / scale)),
            int(std::ceil(s.height / scale)));
        boxes.push_back(full);
        if (i == clickedId)
            layout.clicked = full;
    }
    // A box as large as the region is the colour filling the chart, not bars on it.
    if (layout.clicked.width >= mask.region.width() - 1 && layout.clicked.height >= mask.region.height() - 1)
        return std::nullopt;
    const int tolerance = int(std::ceil(2 / scale)) + 1;
    const cv::Rect &c = layout.clicked;
    struct Candidate
    {
        Side side;
        int line;
        int count = 0;
        double slope = 0;
    };
    std::vector<Candidate> candidates { { Side::Bottom, c.br().y }, { Side::Top, c.y }, { Side::Left, c.x },
        { Side::Right, c.br().x } };
    for (Candidate &k : candidates) {
        const bool v = vertical(k.side);
        const int across = v ? c.width : c.height;
        Layout line;
        line.baseSide = k.side;
        line.baseline = k.line;
        line.middle = v ? c.x + c.width / 2.0 : c.y + c.height / 2.0;
        // The tilt, up to 6 degrees either way, that lines up the most bars; upright when it makes no odds.
        for (int step = 0; step <= 2 * 48; ++step) {
            const int eighths = (step + 1) / 2; // of a degree: 0, then 1 and -1, 2 and -2, ...
            line.slope = (step % 2 ? 1 : -1) * std::tan(eighths * 0.125 * M_PI / 180);
            int count = 0;
            for (const cv::Rect &b : boxes) {
                const int bAcross = v ? b.width : b.height;
                if (bAcross >= 0.6 * across && bAcross <= 1.6 * across && offBaseline(line, b) <= tolerance)
                    ++count;
            }
            if (count > k.count) {
                k.count = count;
                k.slope = line.slope;
            }
        }
    }
    // The most bars on one line wins; with as many, a tall clicked bar stands on its bottom, a wide one on
    // its left.
    const bool tall = c.height >= c.width;
    auto rank = [&](const Candidate &k) {
        const int preferred = tall ? (k.side == Side::Bottom ? 3
                                      : k.side == Side::Top  ? 2
                                                             : 0)
                                   : (k.side == Side::Left         ? 3
                                           : k.side == Side::Right ? 2
                                                                   : 0);
        return k.count * 4 + preferred;
    };
    const Candidate best = *std::max_element(candidates.begin(), candidates.end(),
        [&](const Candidate &a, const Candidate &b) { return rank(a) < rank(b); });
    layout.baseSide = best.side;
    layout.baseline = best.line;
    layout.slope = best.slope;
    layout.middle = vertical(best.side) ? c.x + c.width / 2.0 : c.y + c.height / 2.0;
    layout.thickness = vertical(best.side) ? c.width : c.height;
    for (const cv::Rect &b : boxes) {
        const int bAcross = vertical(best.side) ? b.width : b.height;
        if (bAcross >= 0.6 * layout.thickness && offBaseline(layout, b) <= tolerance)
            layout.boxes.push_back(b);
    }
    // Touching bars (a histogram) make one box much wider than a bar: kept, and split below by their ends.
    for (const cv::Rect &b : boxes) {
        const int bAcross = vertical(best.side) ? b.width : b.height;
        if (bAcross > 1.6 * layout.thickness && offBaseline(layout, b) <= tolerance
            && std::find(layout.boxes.begin(), layout.boxes.end(), b) == layout.boxes.end())
            layout.boxes.push_back(b);
    }
    return layout;
}

// The ends of the bars in one box, measured at full size: the far side from the baseline, column by
// column (row by row for horizontal bars), split where the end jumps. Picture pixels.
std::vector<QPointF> barEnds(const ColourMask &mask, const Layout &layout, cv::Rect box)
{
    std::vector<QPointF> out;
    // Grown along the bar only, so a neighbour's edge never counts as a bar of its own.
    const int grow = layout.rho + 3;
    box = vertical(layout.baseSide) ? cv::Rect(box.x, box.y - grow, box.width, box.height + 2 * grow)
                                    : cv::Rect(box.x - grow, box.y, box.width + 2 * grow, box.height);
    box &= cv::Rect(0, 0, mask.region.width(), mask.region.height());
    if (box.area() == 0)
        return out;
    cv::Mat opened;
    cv::morphologyEx(maskMat(mask)(box), opened, cv::MORPH_OPEN,
        cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * layout.rho + 1, 2 * layout.rho + 1)));
    const bool v = vertical(layout.baseSide);
    // For an upward bar the end is its top row: the first matched row from above in each column.
    const int lines = v ? opened.cols : opened.rows;
    const int depth = v ? opened.rows : opened.cols;
    const double base = baselineAt(layout, box) - (v ? box.y : box.x);
    std::vector<double> ends(size_t(lines), std::nan(""));
    for (int i = 0; i < lines; ++i) {
        auto set = [&](int j) { return v ? opened.at<uchar>(j, i) != 0 : opened.at<uchar>(i, j) != 0; };
        // Which way the bar runs from the baseline decides which of its ends is the far one.
        int first = -1, last = -1;
        for (int j = 0; j < depth; ++j)
            if (set(j)) {
                if (first < 0)
                    first = j;
                last = j;
            }
        if (first < 0)
            continue;
        const bool towardsLow = std::abs(last + 1 - base) <= std::abs(first - base);
        ends[size_t(i)] = towardsLow ? first - 0.5 : last + 0.5;
    }
    const int minRun = std::max(3, layout.thickness / 4);
    int i = 0;
    while (i < lines) {
        if (std::isnan(ends[size_t(i)])) {
            ++i;
            continue;
        }
        int j = i;
        while (
            j + 1 < lines && !std::isnan(ends[size_t(j + 1)]) && std::abs(ends[size_t(j + 1)] - ends[size_t(j)]) <= 1.5)
            ++j;
        if (j - i + 1 >= minRun) {
            std::vector<double> run(ends.begin() + i, ends.begin() + j + 1);
            std::nth_element(run.begin(), run.begin() + run.size() / 2, run.end());
            const double end = run[run.size() / 2];
            const double middle = (i + j) / 2.0;
            const QPointF local = v ? QPointF(middle, end) : QPointF(end, middle);
            out.push_back(local + QPointF(box.x + mask.region.left(), box.y + mask.region.top()));
        }
        i = j + 1;
    }
    return out;
}

} // namespace

Proposal findBarsIn(const ColourMask &mask, QPoint click, const BarParams &, const Control &control)
{
    Proposal result = proposalFrom(mask, startFailure(mask, click));
    if (result.failure != Failure::None)
        return result;
    Failure why = Failure::NoBars;
    std::optional<Layout> layout;
    try {
        layout = analyse(mask, click, control, why);
        if (!layout)
            return proposalFrom(mask, why);
        for (size_t i = 0; i < layout->boxes.size(); ++i) {
            if (control.cancelled())
                return proposalFrom(mask, Failure::Cancelled);
            for (const QPointF &p : barEnds(mask, *layout, layout->boxes[i]))
                result.points.push_back(p);
            if (control.progress)
                control.progress(int((i + 1) * 100 / layout->boxes.size()));
        }
    } catch (const cv::Exception &) {
        result.failure = Failure::OutOfMemory;
        return result;
    }
    // Boxes grown for measuring may overlap a neighbour: one point per bar.
    sortLeftToRight(result.points);
    std::vector<QPointF> unique;
    for (const QPointF &p : result.points)
        if (unique.empty() || std::hypot(unique.back().x() - p.x(), unique.back().y() - p.y()) > 1.0)
            unique.push_back(p);
    result.points = std::move(unique);
    if (result.points.empty())
        result.failure = Failure::NoBars;
    return result;
}

Proposal barEndIn(const ColourMask &mask, QPoint templateClick, QPoint click)
{
    Proposal result = proposalFrom(mask);
    Failure why = Failure::NoBars;
    const std::optional<Layout> layout = analyse(mask, templateClick, Control {}, why);
    const std::optional<QPoint> on = nearestSet(mask, click, clickReach);
    if (!layout || !on)
        return proposalFrom(mask, layout ? Failure::ClickNotOnColour : why);
    const cv::Point at(on->x() - mask.region.left(), on->y() - mask.region.top());
    cv::Rect box = runsThrough(mask, *on);
    for (const cv::Rect &b : layout->boxes)
        if (b.contains(at))
            box = b;
    const std::vector<QPointF> ends = barEnds(mask, *layout, box);
    const bool v = vertical(layout->baseSide);
    const QPointF *best = nullptr;
    for (const QPointF &p : ends)
        if (!best
            || std::abs(v ? p.x() - click.x() : p.y() - click.y())
                < std::abs(v ? best->x() - click.x() : best->y() - click.y()))
            best = &p;
    if (!best)
        return proposalFrom(mask, Failure::NoBars);
    result.points.push_back(*best);
    return result;
}

} // namespace qln::extract
