#include "calibration/Polar.h"

#include <QCoreApplication>

#include <cmath>

namespace qln {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The screen angle of d, counter-clockwise as the eye sees it (the picture's Y grows downwards).
double screenAngle(QPointF d)
{
    return std::atan2(-d.y(), d.x());
}

double wrap(double radians)
{
    double a = std::fmod(radians, 2 * kPi);
    if (a < 0)
        a += 2 * kPi;
    return a;
}

} // namespace

std::optional<PolarMap> PolarMap::make(const PolarReference &r, PolarRefusal *refusal)
{
    auto refuse = [refusal](PolarRefusal why) -> std::optional<PolarMap> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    for (double v : { r.centreRadius, r.radius, r.angle, r.centre.x(), r.centre.y(), r.radiusPoint.x(),
             r.radiusPoint.y(), r.anglePoint.x(), r.anglePoint.y() })
        if (!std::isfinite(v))
            return refuse(PolarRefusal::ValueOutOfRange);
    const QPointF dr = r.radiusPoint - r.centre, da = r.anglePoint - r.centre;
    const double lr = std::hypot(dr.x(), dr.y()), la = std::hypot(da.x(), da.y());
    if (!(lr > 0.0))
        return refuse(PolarRefusal::SameRadiusPoint);
    if (!(la > 0.0))
        return refuse(PolarRefusal::SameAnglePoint);
    if (r.logRadius && (!(r.centreRadius > 0.0) || !(r.radius > 0.0)))
        return refuse(PolarRefusal::LogRadiusNotPositive);
    if (r.centreRadius == r.radius)
        return refuse(PolarRefusal::EqualRadii);
    PolarMap map;
    map.m_reference = r;
    map.m_zeroAngle = screenAngle(dr);
    const double r0 = r.logRadius ? std::log10(r.centreRadius) : r.centreRadius;
    const double r1 = r.logRadius ? std::log10(r.radius) : r.radius;
    map.m_radiusAxis0 = r0;
    map.m_radiusPerPixel = (r1 - r0) / lr;
    // An angle point on the zero ray says nothing about the direction; with a non-zero angle it is a
    // contradiction.
    const double full = map.fullTurn();
    const double typed = std::fmod(std::fabs(r.angle), full);
    const double sine = std::fabs(dr.x() * da.y() - dr.y() * da.x()) / (lr * la);
    const bool onZeroRay = sine < 1e-3 && dr.x() * da.x() + dr.y() * da.y() > 0;
    if (onZeroRay && typed > 1e-9 * full && full - typed > 1e-9 * full)
        return refuse(PolarRefusal::AngleOnZeroRay);
    if (refusal)
        *refusal = PolarRefusal::None;
    return map;
}

double PolarMap::fullTurn() const
{
    return m_reference.radians ? 2 * kPi : 360.0;
}

QPointF PolarMap::axisAt(QPointF pixel) const
{
    const QPointF d = pixel - m_reference.centre;
    const double turn = screenAngle(d) - m_zeroAngle;
    const double geometric = wrap(m_reference.clockwise ? -turn : turn);
    const double angle = m_reference.radians ? geometric : geometric * 180.0 / kPi;
    return QPointF(angle, m_radiusAxis0 + m_radiusPerPixel * std::hypot(d.x(), d.y()));
}

ChartValue PolarMap::valueAt(QPointF pixel) const
{
    const QPointF a = axisAt(pixel);
    return { a.x(), m_reference.logRadius ? std::pow(10.0, a.y()) : a.y() };
}

std::optional<QPointF> PolarMap::pixelAtAxis(QPointF axis) const
{
    const double distance = (axis.y() - m_radiusAxis0) / m_radiusPerPixel;
    if (!(distance >= 0.0) || !std::isfinite(distance))
        return std::nullopt;
    const double geometric = m_reference.radians ? axis.x() : axis.x() * kPi / 180.0;
    const double screen = m_zeroAngle + (m_reference.clockwise ? -geometric : geometric);
    return m_reference.centre + QPointF(std::cos(screen), -std::sin(screen)) * distance;
}

std::optional<QPointF> PolarMap::pixelAt(ChartValue value) const
{
    if (m_reference.logRadius && !(value.y > 0.0))
        return std::nullopt;
    return pixelAtAxis(QPointF(value.x, m_reference.logRadius ? std::log10(value.y) : value.y));
}

double PolarMap::angleResidual() const
{
    const QPointF d = m_reference.anglePoint - m_reference.centre;
    const double distance = std::hypot(d.x(), d.y());
    const double got = axisAt(m_reference.anglePoint).x();
    double diff = std::fmod(std::fabs(got - m_reference.angle), fullTurn());
    diff = std::min(diff, fullTurn() - diff);
    const double radians = m_reference.radians ? diff : diff * kPi / 180.0;
    // The chord between the point and where its angle falls on its circle.
    return 2.0 * distance * std::sin(radians / 2.0);
}

QString polarRefusalText(PolarRefusal refusal)
{
    switch (refusal) {
    case PolarRefusal::None:
        return QString();
    case PolarRefusal::SameRadiusPoint:
        return QCoreApplication::translate(
            "qln::Polar", "The point at a known radius is the centre: record it away from the centre.");
    case PolarRefusal::SameAnglePoint:
        return QCoreApplication::translate(
            "qln::Polar", "The point at a known angle is the centre: record it away from the centre.");
    case PolarRefusal::AngleOnZeroRay:
        return QCoreApplication::translate(
            "qln::Polar", "The point at a known angle lies on the zero-angle ray, yet its angle is not zero.");
    case PolarRefusal::EqualRadii:
        return QCoreApplication::translate(
            "qln::Polar", "The centre and the point at a known radius have the same radius.");
    case PolarRefusal::LogRadiusNotPositive:
        return QCoreApplication::translate(
            "qln::Polar", "A logarithmic radius needs radii above 0, at the centre too.");
    case PolarRefusal::ValueOutOfRange:
        return QCoreApplication::translate("qln::Polar", "A value is too large to calculate with.");
    }
    return QString();
}

} // namespace qln
