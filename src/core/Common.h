#pragma once
// Shared routines of the measurements, the markers and the scale dialog.
#include "Points.h"

#include <QLocale>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QImage;

namespace qln {

// The one number formatter for distances, radii and scales. Extended precision throughout: radii of
// nearly collinear points and the collinear sentinel lie beyond the range of a double. The decimal
// separator is the locale's; the empty text when the value cannot be formatted (infinite or not a number).
QString FormatMeasurement(long double x, const QLocale &locale = QLocale());

// Parses a number as the scale dialog accepts it: optional sign, digits with at most one locale decimal
// separator, optional exponent (E or e, optional sign, digits), spaces before and after, nothing else.
// Values beyond the extended range are refused as well.
std::optional<long double> ParseScaleNumber(const QString &text, const QLocale &locale = QLocale());

// A slope standing for a vertical chord, and the radius reported for collinear points. Both are
// compared exactly, so they must be spelled the same everywhere.
constexpr long double kVerticalSlope = 1.7E308L;
constexpr long double kCollinearRadius = 1.1E4932L;

struct TCircle
{
    long double CenterX = 0.0L;
    long double CenterY = 0.0L;
    long double Radius = 0.0L;
};

// The circle through P1, P2 and P3 by the perpendicular bisectors of P1P2 and P2P3. Radius 0 when two
// points coincide, kCollinearRadius (centre left at the origin) when the three lie on one line.
TCircle CircleThroughPoints(
    long double x1, long double y1, long double x2, long double y2, long double x3, long double y3);
long double RadiusThroughPoints(
    long double x1, long double y1, long double x2, long double y2, long double x3, long double y3);

// The marker styles, in the order of the style actions. Every pattern lies within the 5 x 5 block
// around the clicked pixel, which is what a point saves for undo.
struct MarkerStyle
{
    const char *caption;
    const char *hint;
    int image; // image-list slot of the style's icon
    uint32_t mask; // bit (dy + 2) * 5 + (dx + 2) set for each pixel (dx, dy) of the pattern
    bool covers(int dx, int dy) const
    {
        return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2 && (mask >> ((dy + 2) * 5 + (dx + 2)) & 1u);
    }
    int count() const;
};
constexpr int kMarkerStyleCount = 8;
// Style 0..7; anything else gets an empty pattern.
const MarkerStyle &markerStyle(int style);

// Resolves a stored colour value to RGB (red lowest): a value whose top byte is 0xFF names a system
// colour by its low byte, looked up in the application palette at the moment of asking.
ColorValue resolveColorValue(ColorValue color);

// Sets the pattern of style at (x, y) in a 24-bit picture, skipping pixels outside it; a style outside
// 0..7 draws nothing. Returns the picture rectangle that was touched (empty when nothing was drawn).
QRect DrawPoint(QImage &picture, int32_t x, int32_t y, int style, ColorValue color);

// The style's icon: its pattern in black, each pixel twice as large, centred on a transparent square.
QImage markerStyleIcon(int style, int size = 16);

// The singular of a unit name as the scale dialog's second result line uses it.
QString SingularUnit(const QString &unit);

} // namespace qln
