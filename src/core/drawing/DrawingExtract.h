#pragma once
// Trace Line, Find Markers and Bars on a page's own drawing: the clicked path's style picks the paths of
// the series, and the points are the drawing's exact coordinates. Snapping to the drawing too.
// Positions are in the frame of clicks (PageDrawing.h).
#include "PageDrawing.h"

#include <QRgb>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qln::drawing {

// The smallest step a position from the drawing resolves, in pixels: far finer than any file stores a
// position (a hundredth of a point is 0.04 px at 300 dpi), so the values keep what the drawing gives.
constexpr double kDrawingPrecision = 1e-6;

enum class Failure {
    None,
    NothingAtClick, // no path of the drawing near the click
    NoLine, // what was clicked is no stroked line
    NoMarker, // what was clicked is no small closed shape
    NoBars, // what was clicked is no filled rectangle
    NothingInRegion, // the paths that match lie outside the region
    TextMarkers, // what was clicked is a character of text: the drawing gives no exact point for it
};

struct Proposal
{
    std::vector<QPointF> points;
    int matchedPaths = 0;
    int clippedPaths = 0; // matching, but cut by a clip: left out
    QRgb colour = 0; // the clicked path's colour (its fill, else its stroke)
    Failure failure = Failure::None;
    bool ok() const { return failure == Failure::None && !points.empty(); }
};

struct LineOptions
{
    // 0: every vertex of the line; else points at this spacing in pixels along it.
    double spacing = 0;
    // With xValue set and xStep > 0, a point wherever the line crosses a multiple of xStep instead.
    std::function<double(QPointF)> xValue;
    double xStep = 0;
};

struct MarkerOptions
{
    double minSize = 0; // the larger side of a marker's box; 0: any
    double maxSize = 0;
};

// How near (pixels) the click must be to a path to pick it.
constexpr double kPickRadius = 8.0;

Proposal traceLine(const PageDrawing &d, QPointF click, const QRectF &region, const LineOptions &options = {});
Proposal findMarkers(const PageDrawing &d, QPointF click, const QRectF &region, const MarkerOptions &options = {});
Proposal findBars(const PageDrawing &d, QPointF click, const QRectF &region);

// The centre of a marker path: where its own origin lands when it was drawn as one shape moved into
// place, else for a triangle of gnuplot's the point it was drawn around, else the centroid of its
// outline's area, else the middle of its box.
QPointF markerCentre(const PageDrawing &d, const DrawnPath &p);

// The marker centres and line vertices of a drawing, for snapping; built once per drawing.
class SnapIndex
{
public:
    explicit SnapIndex(const PageDrawing &d);
    // The nearest within radius of click.
    std::optional<QPointF> nearest(QPointF click, double radius) const;
    size_t size() const { return m_points.size(); }

private:
    static constexpr double kCell = 16.0;
    std::vector<QPointF> m_points; // sorted by cell
    std::vector<std::pair<qint64, quint32>> m_cells; // cell key, first index
    // cy in the high half, cx in the low: a product, as shifting a negative cy left is undefined.
    qint64 key(int cx, int cy) const { return qint64(cy) * (qint64(1) << 32) + quint32(cx); }
};

} // namespace qln::drawing
