#include "PrintBitmap.h"

#include <QPainter>

namespace qln {

void PrintBitmap(QPainter &device, uint16_t x, uint16_t y, uint16_t width, uint16_t height, const QImage &bitmap)
{
    device.save();
    // A plain copy of the source pixels: one-pixel markers must not be smoothed into their background.
    device.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Without this Qt's PDF output stores the picture as JPEG, and a red marker pixel prints pinkish grey.
    device.setRenderHint(QPainter::LosslessImageRendering, true);
    device.drawImage(QRect(x, y, width, height), bitmap, bitmap.rect());
    device.restore();
}

} // namespace qln
