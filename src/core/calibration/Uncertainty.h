#pragma once
// How sure a value is: the standard uncertainty of a point's chart value from its own placement and
// from the placement of the calibration's reference points, carried through the map to first order.
// Log axes are worked in log10 space and turned into chart units at the value.
#include "ChartAxes.h"
#include "Points.h"
#include "calibration/AxesFit.h"
#include "calibration/Perspective.h"
#include "calibration/Polar.h"

#include <QLocale>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qln {

// The placement uncertainty of a point, in pixels, per direction: half a pixel for a plain click, the
// centroid's standard error for a snapped one.
struct PlacementSigma
{
    double x = 0.5;
    double y = 0.5;
};

// A recorded point's placement uncertainty: measured where it was, else half its precision.
PlacementSigma placementOf(const TPointData &point);

// Axis coordinates at pixel for a calibration whose reference points are at references.
using AxisOfReferences = std::function<std::optional<QPointF>(const std::vector<QPointF> &references, QPointF pixel)>;

// The standard uncertainty of the axis coordinates at pixel, both sources together (independent errors).
// period: an axis' period for angles (0 for none), so that a derivative across the zero ray is not a
// jump. Nothing where the map has no value.
std::optional<QPointF> axisUncertainty(const AxisOfReferences &axisAt, const std::vector<QPointF> &references,
    const std::vector<double> &referenceSigmas, QPointF pixel, PlacementSigma sigma, QPointF period = QPointF());

// The same for fitted chart axes, worked out once: the derivatives of an affine map by its references are
// affine in the pixel, so each value costs a few multiplications per reference.
class AxesUncertainty
{
public:
    static std::optional<AxesUncertainty> make(const AxesFitInput &input);

    QPointF axisSigma(QPointF pixel, PlacementSigma sigma) const;
    // In chart units at the point's value.
    ChartValue valueSigma(QPointF pixel, PlacementSigma sigma) const;

private:
    // d(a, b) / d(one reference coordinate) at p = c0 + cx * (p.x - origin.x) + cy * (p.y - origin.y).
    struct Term
    {
        QPointF c0, cx, cy;
        double sigma = 0;
    };
    std::vector<Term> m_terms;
    QPointF m_origin;
    QPointF m_gradA, m_gradB; // d a / d pixel and d b / d pixel
    ChartAxes m_axes;
};

// For perspective and polar maps, per point.
std::optional<ChartValue> perspectiveValueSigma(
    const PerspectiveMap &map, const std::array<double, 4> &referenceSigmas, QPointF pixel, PlacementSigma sigma);
std::optional<ChartValue> polarValueSigma(
    const PolarMap &map, const std::array<double, 3> &referenceSigmas, QPointF pixel, PlacementSigma sigma);

// Axis sigma to chart units: unchanged on a linear axis, value * ln 10 * sigma on a log one.
double valueSigmaOf(double value, double axisSigma, bool log);

// "value ± sigma": sigma to two significant digits, the value to the same last digit.
QString formatWithUncertainty(double value, double sigma, const QLocale &locale);
// The value's and the uncertainty's texts apart, digits as above.
QString uncertaintyText(double sigma, const QLocale &locale);

} // namespace qln
