#include "unit1.h"

#include "Common.h"

#include <cmath>

void TForm1::UpdateStatusBar()
{
    setPanelText(3, QStringLiteral("Points: %1").arg(PointCount));
    if (PointCount > 1) {
        const long double d = CalculateDistance();
        LastDistance = d;
        setPanelText(
            2, QStringLiteral("Distance: ") + qln::FormatMeasurement(d * ScaleFactor) + QLatin1Char(' ') + UnitName);
    } else {
        setPanelText(2, QStringLiteral("Distance: "));
    }
    setPanelText(1, QStringLiteral("Radius: ") + (PointCount > 2 ? GetRadiusString() : QString()));
}

long double TForm1::CalculateDistance()
{
    if (PointCount <= 1)
        return 0.0L;
    const qln::TPointData &a = Points->at(PointCount - 2);
    const qln::TPointData &b = Points->at(PointCount - 1);
    if (a.X == b.X && a.Y == b.Y)
        return 0.0L;
    const long double dx = static_cast<long double>(b.X) - a.X;
    const long double dy = static_cast<long double>(b.Y) - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

QString TForm1::GetRadiusString()
{
    if (PointCount <= 2)
        return QString();
    const qln::TPointData &p1 = Points->at(PointCount - 3);
    const qln::TPointData &p2 = Points->at(PointCount - 2);
    const qln::TPointData &p3 = Points->at(PointCount - 1);
    const long double r = qln::RadiusThroughPoints(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);
    if (r == 0.0L || r == qln::kCollinearRadius)
        return QString();
    return qln::FormatMeasurement(r * ScaleFactor) + QLatin1Char(' ') + UnitName;
}
