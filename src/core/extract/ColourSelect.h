#pragma once
#include "ExtractInternal.h"

#include <memory>

namespace qln::extract {

std::shared_ptr<const ColourTable> colourTable(QRgb colour, double tolerance);
ColourMask selectColourIn(
    const QImage &picture, const QRect &region, QRgb colour, double tolerance, const Control &control);
QRgb pickColourAt(const QImage &picture, QPoint click);
double suggestToleranceAt(const QImage &picture, QPoint click, QRgb colour);

} // namespace qln::extract
