#pragma once
// Snapping a click to the centre of what was clicked: the intensity-weighted centroid of a marker against
// its local background, or the centre across a line's width at the clicked place. It reads a small
// window around the click only, so the picture's size costs nothing.
#include <QImage>
#include <QPointF>

#include <optional>

namespace qln {

// How far from the click a feature is looked for, and the most a snap moves a point, in pixels.
constexpr double kSnapRadius = 6.0;

struct SnapResult
{
    enum class Kind { Marker, Line };
    Kind kind = Kind::Marker;
    // In the frame of clicks: pixel (x, y) stands for its centre, (x, y).
    QPointF position;
    // The position's standard error per direction, in pixels (across a line its centre's; along it the
    // click's own half pixel).
    QPointF sigma;
};

// The centre of the marker or line within radius of click, or nothing where there is none or the
// centre lies further away than radius. picture is 24 or 32 bits per pixel.
std::optional<SnapResult> snapToCentre(const QImage &picture, QPointF click, double radius = kSnapRadius);

} // namespace qln
