#pragma once
// Chart axes fitted to any number of reference points per axis: ticks clicked by hand or found by a
// detector. With two per axis the fit is exactly the four-point ChartAxes map; with more, each axis is
// the straight line that best fits its points, and the values along it the line that best fits the
// positions, so one wrong tick value or one crooked click shows as that reference's residual.
#include "ChartAxes.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace qln {

// A reference point: where it is in the picture and the value it stands for on its axis. sigma is how
// far off its placement may be, in pixels (half a pixel for a plain click).
struct AxisReference
{
    QPointF pixel;
    double value = 0.0;
    double sigma = 0.5;
};

struct AxesFitInput
{
    std::vector<AxisReference> x; // on the X axis, carrying x values
    std::vector<AxisReference> y; // on the Y axis, carrying y values
    bool logX = false;
    bool logY = false;
};

enum class AxesFitRefusal {
    None,
    TooFewPoints, // fewer than two on an axis
    TooManyPoints, // more than kMaxAxisReferences on an axis
    Axes, // the map itself refused, for the reason in axesRefusal
};

constexpr int kMaxAxisReferences = 10;

struct AxesFit
{
    // The fitted map; its reference() holds four points on the fitted axes carrying the extreme values.
    ChartAxes axes;
    // How far each reference lies from where its value falls on its fitted axis, in pixels, in the
    // order given.
    std::vector<double> xResiduals;
    std::vector<double> yResiduals;
};

// A residual above this is worth a look: a wrong value or a crooked click.
constexpr double kResidualWarningPixels = 1.0;

std::optional<AxesFit> fitChartAxes(
    const AxesFitInput &input, AxesFitRefusal *refusal = nullptr, ChartAxesRefusal *axesRefusal = nullptr);

QString axesFitRefusalText(AxesFitRefusal refusal, ChartAxesRefusal axesRefusal);

} // namespace qln
