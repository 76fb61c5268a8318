#pragma once
// Polar charts: the centre, a point at a known radius on the ray where the angle is zero, and a point
// at a known angle. Values are (angle, radius).
#include "ChartAxes.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace qln {

struct PolarReference
{
    QPointF centre;
    QPointF radiusPoint; // on the zero-angle ray
    QPointF anglePoint;
    double centreRadius = 0.0; // the radius the centre stands for (above 0 on a log radius)
    double radius = 1.0; // at radiusPoint
    double angle = 90.0; // at anglePoint, in the chosen unit
    bool radians = false;
    bool clockwise = false; // angles grow clockwise on the picture
    bool logRadius = false;
};

enum class PolarRefusal {
    None,
    SameRadiusPoint, // the radius point is the centre
    SameAnglePoint, // the angle point is the centre
    AngleOnZeroRay, // the point at a known angle lies on the zero-angle ray, yet its angle is not zero
    EqualRadii, // the centre and the radius point stand for the same radius
    LogRadiusNotPositive,
    ValueOutOfRange,
};

class PolarMap
{
public:
    static std::optional<PolarMap> make(const PolarReference &reference, PolarRefusal *refusal = nullptr);

    const PolarReference &reference() const { return m_reference; }

    // (angle, radius or log10 radius): the angle in [0, full turn), measured from the zero ray in the
    // chosen direction.
    QPointF axisAt(QPointF pixel) const;
    // (angle, radius) as ChartValue { x = angle, y = radius }.
    ChartValue valueAt(QPointF pixel) const;
    std::optional<QPointF> pixelAtAxis(QPointF axis) const;
    std::optional<QPointF> pixelAt(ChartValue value) const;

    double fullTurn() const;
    // How far the angle point lies from where its typed angle falls at its distance from the centre, in
    // pixels: a wrong angle or direction shows here.
    double angleResidual() const;

private:
    PolarReference m_reference;
    double m_zeroAngle = 0; // the zero ray's direction, radians, counter-clockwise on the screen
    double m_radiusAxis0 = 0; // radius (or log10) at the centre
    double m_radiusPerPixel = 0;
};

QString polarRefusalText(PolarRefusal refusal);

} // namespace qln
