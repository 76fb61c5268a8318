#pragma once
// Perspective axes, for photographs of printed charts: four points anywhere on the chart, each with its
// known x and y value, define a projective map (a homography) from picture pixels to the chart's axes.
// It keeps straight lines straight, as the camera did, where the four-point affine map would bend every
// value.
#include "ChartAxes.h"

#include <QPointF>
#include <QString>

#include <array>
#include <optional>

namespace qln {

struct PerspectiveReference
{
    std::array<QPointF, 4> pixels {};
    std::array<ChartValue, 4> values {};
    bool logX = false;
    bool logY = false;
};

enum class PerspectiveRefusal {
    None,
    CollinearPixels, // three of the points lie on one line in the picture
    CollinearValues, // three of the values lie on one line of the chart
    Folded, // the values do not belong to the points' places (the chart would be folded over)
    ValueOutOfRange,
    LogXNotPositive,
    LogYNotPositive,
};

// A point closer than this to the line through two others is taken as on it: the map would turn a
// pixel's clicking error into an unbounded error of value.
constexpr double kCollinearPixels = 1.0;

class PerspectiveMap
{
public:
    // The map, or nothing with the reason; collinear names the first three of the points (indexes) that
    // lie on one line.
    static std::optional<PerspectiveMap> make(const PerspectiveReference &reference,
        PerspectiveRefusal *refusal = nullptr, std::array<int, 3> *collinear = nullptr);

    const PerspectiveReference &reference() const { return m_reference; }

    // Axis coordinates (x or log10 x, y or log10 y) at a pixel; nothing beyond the photograph's horizon.
    std::optional<QPointF> axisAt(QPointF pixel) const;
    std::optional<ChartValue> valueAt(QPointF pixel) const;
    std::optional<QPointF> pixelAtAxis(QPointF axis) const;
    std::optional<QPointF> pixelAt(ChartValue value) const;

private:
    PerspectiveReference m_reference;
    // Row-major 3 x 3, pixels to axis coordinates, and its inverse; coordinates measured from the first
    // reference so that large pixel or value offsets keep their digits.
    std::array<double, 9> m_h {}, m_inverse {};
    QPointF m_pixelOrigin, m_axisOrigin;
};

QString perspectiveRefusalText(PerspectiveRefusal refusal, const std::array<int, 3> &collinear = { 0, 1, 2 });

} // namespace qln
