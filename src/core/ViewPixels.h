#pragma once
// Which picture pixel a view position shows at a zoom (tenths of a percent, ZoomLadder.h), and back.
// The picture view, the keyboard placement and the magnifier all go through these two, so what is
// seen under the pointer is what a click records.
#include <QtGlobal>

namespace qln {

// View position v shows picture position v * 1000 / zoom, truncated.
inline int pictureFromView(int v, int zoom)
{
    return int(qint64(v) * 1000 / zoom);
}

// The first view position that shows picture position p or one after it.
inline int firstViewAt(int p, int zoom)
{
    return int((qint64(p) * zoom + 999) / 1000);
}

// A view position showing picture position p: the middle of the run of view pixels that show it, or,
// where none does (below 100%), the last one before it.
int viewFromPicture(int p, int zoom);

} // namespace qln
