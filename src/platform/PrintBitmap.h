#pragma once
#include <QImage>

#include <cstdint>

class QPainter;

namespace qln {

// Draws bitmap stretched into the rectangle (x, y, width, height) of device in one transfer, at its
// full resolution: the printer scales it, nothing is tiled or resampled here. bitmap is not changed.
void PrintBitmap(QPainter &device, uint16_t x, uint16_t y, uint16_t width, uint16_t height, const QImage &bitmap);

} // namespace qln
