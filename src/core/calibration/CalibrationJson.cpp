#include "calibration/CalibrationJson.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cfloat>
#include <cmath>

namespace qln {

namespace {

// Time zones as ISO 8601 allows them: within 18 hours of UTC.
constexpr int kMaxZoneSeconds = 18 * 3600;

QJsonArray pairOf(QPointF p)
{
    return QJsonArray { p.x(), p.y() };
}

QJsonValue timeJson(const std::optional<TimeAxisFormat> &t)
{
    if (!t)
        return QJsonValue(QJsonValue::Null);
    return QJsonObject { { QStringLiteral("dates"), t->dates }, { QStringLiteral("zoneTyped"), t->zoneTyped },
        { QStringLiteral("offsetSeconds"), t->offsetSeconds } };
}

// Reads values one by one; the first that is missing or out of range spoils the whole.
class Reader
{
public:
    bool ok = true;

    double number(const QJsonValue &v, double lo = -DBL_MAX, double hi = DBL_MAX)
    {
        const double x = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(x) || x < lo || x > hi)
            ok = false;
        return ok ? x : lo;
    }
    bool flag(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isBool())
            ok = false;
        return v.toBool();
    }
    QPointF pixel(const QJsonValue &v)
    {
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() != 2) {
            ok = false;
            return {};
        }
        return QPointF(number(a[0], -kMaxCalibrationPixel, kMaxCalibrationPixel),
            number(a[1], -kMaxCalibrationPixel, kMaxCalibrationPixel));
    }
    double sigma(const QJsonObject &o) { return number(o.value(QStringLiteral("sigma")), 0.0, kMaxReferenceSigma); }
    std::optional<TimeAxisFormat> time(const QJsonObject &o, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isNull())
            return std::nullopt;
        if (!v.isObject()) {
            ok = false;
            return std::nullopt;
        }
        const QJsonObject t = v.toObject();
        TimeAxisFormat f;
        f.dates = flag(t, "dates");
        f.zoneTyped = flag(t, "zoneTyped");
        const double offset = number(t.value(QStringLiteral("offsetSeconds")), -kMaxZoneSeconds, kMaxZoneSeconds);
        if (offset != std::floor(offset))
            ok = false;
        f.offsetSeconds = int(offset);
        return f;
    }
    QJsonArray array(const QJsonObject &o, const char *key, qsizetype least, qsizetype most)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() < least || a.size() > most) {
            ok = false;
            return {};
        }
        return a;
    }
};

} // namespace

QJsonObject calibrationJson(const Calibration &c)
{
    QJsonObject o;
    switch (c.kind()) {
    case Calibration::Kind::Axes: {
        const AxesFitInput &in = *c.axesInput();
        o[QStringLiteral("kind")] = QStringLiteral("axes");
        for (int axis = 0; axis < 2; ++axis) {
            QJsonArray refs;
            for (const AxisReference &r : axis == 0 ? in.x : in.y)
                refs.append(QJsonObject { { QStringLiteral("pixel"), pairOf(r.pixel) },
                    { QStringLiteral("value"), r.value }, { QStringLiteral("sigma"), r.sigma } });
            o[axis == 0 ? QStringLiteral("x") : QStringLiteral("y")] = refs;
        }
        o[QStringLiteral("logX")] = in.logX;
        o[QStringLiteral("logY")] = in.logY;
        break;
    }
    case Calibration::Kind::Perspective: {
        const PerspectiveReference &r = c.perspective()->reference();
        o[QStringLiteral("kind")] = QStringLiteral("perspective");
        QJsonArray points;
        for (size_t i = 0; i < 4; ++i)
            points.append(
                QJsonObject { { QStringLiteral("pixel"), pairOf(r.pixels[i]) }, { QStringLiteral("x"), r.values[i].x },
                    { QStringLiteral("y"), r.values[i].y }, { QStringLiteral("sigma"), c.perspectiveSigmas()[i] } });
        o[QStringLiteral("points")] = points;
        o[QStringLiteral("logX")] = r.logX;
        o[QStringLiteral("logY")] = r.logY;
        break;
    }
    case Calibration::Kind::Polar: {
        const PolarReference &r = c.polar()->reference();
        o[QStringLiteral("kind")] = QStringLiteral("polar");
        const auto point = [&](QPointF at, const char *key, double value, size_t i) {
            return QJsonObject { { QStringLiteral("pixel"), pairOf(at) }, { QLatin1String(key), value },
                { QStringLiteral("sigma"), c.polarSigmas()[i] } };
        };
        o[QStringLiteral("centre")] = point(r.centre, "radius", r.centreRadius, 0);
        o[QStringLiteral("zeroRay")] = point(r.radiusPoint, "radius", r.radius, 1);
        o[QStringLiteral("anglePoint")] = point(r.anglePoint, "angle", r.angle, 2);
        o[QStringLiteral("radians")] = r.radians;
        o[QStringLiteral("clockwise")] = r.clockwise;
        o[QStringLiteral("logRadius")] = r.logRadius;
        return o; // a polar chart has no time axis
    }
    }
    o[QStringLiteral("timeX")] = timeJson(c.timeAxis(0));
    o[QStringLiteral("timeY")] = timeJson(c.timeAxis(1));
    return o;
}

std::optional<Calibration> calibrationFromJson(const QJsonObject &o)
{
    Reader r;
    const QString kind = o.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("axes")) {
        AxesFitInput in;
        for (int axis = 0; axis < 2; ++axis) {
            const QJsonArray refs = r.array(o, axis == 0 ? "x" : "y", 2, kMaxAxisReferences);
            for (const QJsonValue &v : refs) {
                const QJsonObject ref = v.toObject();
                if (!v.isObject())
                    r.ok = false;
                (axis == 0 ? in.x : in.y)
                    .push_back({ r.pixel(ref.value(QStringLiteral("pixel"))),
                        r.number(ref.value(QStringLiteral("value"))), r.sigma(ref) });
            }
        }
        in.logX = r.flag(o, "logX");
        in.logY = r.flag(o, "logY");
        const std::array<std::optional<TimeAxisFormat>, 2> time { r.time(o, "timeX"), r.time(o, "timeY") };
        if (!r.ok)
            return std::nullopt;
        return Calibration::fromAxes(in, time);
    }
    if (kind == QLatin1String("perspective")) {
        PerspectiveReference ref;
        std::array<double, 4> sigmas {};
        const QJsonArray points = r.array(o, "points", 4, 4);
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QJsonObject p = points[i].toObject();
            if (!points[i].isObject())
                r.ok = false;
            ref.pixels[size_t(i)] = r.pixel(p.value(QStringLiteral("pixel")));
            ref.values[size_t(i)] = { r.number(p.value(QStringLiteral("x"))), r.number(p.value(QStringLiteral("y"))) };
            sigmas[size_t(i)] = r.sigma(p);
        }
        ref.logX = r.flag(o, "logX");
        ref.logY = r.flag(o, "logY");
        const std::array<std::optional<TimeAxisFormat>, 2> time { r.time(o, "timeX"), r.time(o, "timeY") };
        if (!r.ok)
            return std::nullopt;
        return Calibration::fromPerspective(ref, sigmas, time);
    }
    if (kind == QLatin1String("polar")) {
        PolarReference ref;
        std::array<double, 3> sigmas {};
        const auto point = [&](const char *name, const char *key, QPointF *at, double *value, size_t i) {
            const QJsonValue v = o.value(QLatin1String(name));
            if (!v.isObject())
                r.ok = false;
            const QJsonObject p = v.toObject();
            *at = r.pixel(p.value(QStringLiteral("pixel")));
            *value = r.number(p.value(QLatin1String(key)));
            sigmas[i] = r.sigma(p);
        };
        point("centre", "radius", &ref.centre, &ref.centreRadius, 0);
        point("zeroRay", "radius", &ref.radiusPoint, &ref.radius, 1);
        point("anglePoint", "angle", &ref.anglePoint, &ref.angle, 2);
        ref.radians = r.flag(o, "radians");
        ref.clockwise = r.flag(o, "clockwise");
        ref.logRadius = r.flag(o, "logRadius");
        if (!r.ok)
            return std::nullopt;
        return Calibration::fromPolar(ref, sigmas);
    }
    return std::nullopt;
}

} // namespace qln
