#pragma once
// The grid a calibration implies, as lines in picture pixels for a view to draw over the picture: at
// round values of each axis, at the decades of a log axis, and through the reference points. A wrong
// tick value or a crooked click shows as a grid line off the chart's own.
#include "ChartAxes.h"
#include "calibration/Perspective.h"
#include "calibration/Polar.h"
#include "calibration/TimeAxis.h"

#include <QPolygonF>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace qln {

struct GridLine
{
    enum class Kind { Round, Decade, Reference };
    Kind kind = Kind::Round;
    int axis = 0; // 0: x (or angle), 1: y (or radius); the line is where that axis has value
    double value = 0;
    QPolygonF path; // inside the picture
};

// A calibration as the grid sees it, in axis coordinates (x or log10 x, y or log10 y; angle and radius
// or log10 radius).
struct GridMap
{
    std::function<std::optional<QPointF>(QPointF pixel)> axisAt;
    std::function<std::optional<QPointF>(QPointF axis)> pixelAt;
    bool log[2] = { false, false };
    bool straight = true; // lines of constant value are straight (two samples would do)
    double period[2] = { 0, 0 }; // the angle's full turn on a polar map
    std::optional<QPointF> centre; // a polar map's centre, in pixels
    std::optional<TimeAxisFormat> time[2];
    std::vector<double> references[2]; // the reference points' values on each axis (chart units)
};

GridMap gridMapOf(const ChartAxes &axes);
GridMap gridMapOf(const PerspectiveMap &map);
GridMap gridMapOf(const PolarMap &map);

// The grid over picture (in pixels, for example QRectF(0, 0, width, height)), about lines round lines
// per axis besides the decades and the references.
std::vector<GridLine> calibrationGrid(const GridMap &map, const QRectF &picture, int lines = 8);

// 1, 2 or 5 times a power of ten, at or above step.
double roundStep(double step);

} // namespace qln
