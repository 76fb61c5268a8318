#pragma once
// Collects a page's vector drawing: Poppler's QPainter back-end draws the page onto a paint device of
// ours whose engine keeps every path with its pen, brush, transform and clip, and draws nothing.
#include "drawing/PageDrawing.h"

#include <QPaintDevice>
#include <QSize>

namespace Poppler {
class Page;
}

namespace qln::pdf {

// The document must be set to Poppler's QPainter back-end while this runs.
PageDrawing recordDrawing(const Poppler::Page &page, double dpi, const DrawingLimits &limits);

// What a paint device that draws nothing reports of itself: a page of size points at 72 dpi, 32 bits deep,
// so Poppler lays the page out in points.
int pagePointsMetric(QPaintDevice::PaintDeviceMetric metric, QSize size);

} // namespace qln::pdf
