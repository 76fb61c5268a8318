#pragma once
// What the magnifier shows and where it goes, apart from any window: the picture pixels around one
// pixel, enlarged, with that pixel outlined; and a place beside the pointer that stays on the screen.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace qln {

constexpr int kMagnifierZoom = 8; // screen pixels per picture pixel, each way
constexpr int kMagnifierReach = 7; // picture pixels shown on each side of the centre one
constexpr int kMagnifierCells = 2 * kMagnifierReach + 1;
constexpr int kMagnifierSide = kMagnifierCells * kMagnifierZoom;

// Positions beyond the picture's edge are a fine checker of these two, which no solid cell can be.
constexpr QRgb kMagnifierOutsideLight = 0xFFC8C8C8u;
constexpr QRgb kMagnifierOutsideDark = 0xFF989898u;
// The centre pixel: a white ring on its own border inside a black ring just outside it, so that one of
// the two shows on any colour.
constexpr QRgb kMagnifierRingInner = 0xFFFFFFFFu;
constexpr QRgb kMagnifierRingOuter = 0xFF000000u;

// The pixels of picture around centre, (2 reach + 1) cells each way of zoom x zoom screen pixels,
// as an RGB32 image; the centre cell is outlined.
QImage magnifiedPixels(const QImage &picture, QPoint centre, int reach = kMagnifierReach, int zoom = kMagnifierZoom);

// The X and Y texts a click on pixel (top-left based) would record, as the magnifier shows them.
QString magnifierCaption(QPoint pixel, int pictureHeight);

// Every pointer shape is at most 32 x 32 with its hot spot inside it, so it lies within this box round
// the hot spot whichever way the shape points.
constexpr int kPointerReach = 32;
QRect pointerBox(QPoint hotSpot);

// Top-left for a magnifier of the given size: below and to the right of the pointer, flipped to the
// left or above where the screen ends, never overlapping pointerBox(pointer) while the screen has room.
QPoint magnifierTopLeft(QPoint pointer, QSize size, const QRect &screen);

} // namespace qln
