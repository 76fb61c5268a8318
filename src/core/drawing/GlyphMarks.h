#pragma once
// Tells the paths that draw characters of text (a Type 3 font's glyphs arrive as paths) by the boxes of
// the page's characters. Header only, so the PDF module (which links nothing of ours) can use it.
#include "PageDrawing.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace qln::drawing {

// charBoxes in picture pixels. A filled path with an area that lies in a character's box (to a pixel)
// is that character's glyph; the boxes join the drawing's text boxes.
inline void markGlyphs(PageDrawing &d, const std::vector<QRectF> &charBoxes)
{
    constexpr double kCell = 32.0;
    // Unsigned: cells left of or above the page have negative numbers.
    const auto key = [](qint64 cx, qint64 cy) { return qint64((quint64(cy) << 32) ^ (quint64(cx) & 0xffffffffu)); };
    std::unordered_multimap<qint64, size_t> cells;
    for (size_t i = 0; i < charBoxes.size(); ++i) {
        const QRectF &b = charBoxes[i];
        // Larger than any marker: its glyph is no marker-like shape, and it would fill many cells.
        if (!b.isValid() || std::max(b.width(), b.height()) > 16 * kCell || std::abs(b.left()) > 1e12
            || std::abs(b.top()) > 1e12)
            continue;
        for (qint64 cy = qint64(std::floor(b.top() / kCell)); cy <= qint64(std::floor(b.bottom() / kCell)); ++cy)
            for (qint64 cx = qint64(std::floor(b.left() / kCell)); cx <= qint64(std::floor(b.right() / kCell)); ++cx)
                cells.emplace(key(cx, cy), i);
    }
    for (DrawnPath &p : d.paths) {
        // A glyph encloses an area: a tick's zero-width line under a label's box is none.
        if (!p.filled || p.glyph || p.bounds.width() <= 0 || p.bounds.height() <= 0)
            continue;
        const QPointF c = p.bounds.center();
        if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || std::abs(c.x()) > 1e12 || std::abs(c.y()) > 1e12)
            continue;
        for (auto [it, end]
             = cells.equal_range(key(qint64(std::floor(c.x() / kCell)), qint64(std::floor(c.y() / kCell))));
             it != end; ++it) {
            const QRectF &b = charBoxes[it->second];
            if (b.adjusted(-1, -1, 1, 1).contains(p.bounds)) {
                p.glyph = true;
                break;
            }
        }
    }
    d.textBoxes.insert(d.textBoxes.end(), charBoxes.begin(), charBoxes.end());
}

} // namespace qln::drawing
