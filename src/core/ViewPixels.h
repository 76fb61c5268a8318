#pragma once
// Which picture pixel a view position shows at a zoom percentage, and back. The picture view, the
// keyboard placement and the magnifier all go through these two, so what is seen under the pointer is
// what a click records.
#include <QtGlobal>

namespace qln {

// View position v shows picture position v * 100 / percent, truncated.
inline int pictureFromView(int v, int percent)
{
    return int(qint64(v) * 100 / percent);
}

// A view position showing picture position p: the middle of the run of view pixels that show it, or,
// where none does (below 100%), the last one before it.
int viewFromPicture(int p, int percent);

} // namespace qln
