#include "ViewPixels.h"

namespace qln {

int viewFromPicture(int p, int percent)
{
    const qint64 scaled = qint64(p) * percent;
    const qint64 first = (scaled + 99) / 100; // first view pixel at or after p
    const qint64 last = (scaled + percent + 99) / 100 - 1; // last one before p + 1
    if (first <= last)
        return int((first + last) / 2);
    return int(scaled / 100);
}

} // namespace qln
