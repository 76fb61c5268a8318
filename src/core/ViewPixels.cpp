#include "ViewPixels.h"

namespace qln {

int viewFromPicture(int p, int zoom)
{
    const int first = firstViewAt(p, zoom);
    const int last = firstViewAt(p + 1, zoom) - 1;
    if (first <= last)
        return (first + last) / 2;
    return int(qint64(p) * zoom / 1000);
}

} // namespace qln
