// Arbitrary bytes as a project file someone handed over. The reader must give a project within its
// ranges or a reason, never more than the limits allow; what it gives must write back and read again
// to the same points.
#include "Common.h"
#include "DecoderHarness.h"
#include "project/Project.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qln::PictureLimits limits;
    limits.maxSide = 4096;
    limits.maxBytes = 24 << 20;
    QString why;
    const std::optional<qln::ProjectData> d = qln::decodeProject(bytes, &why, limits);
    if (!d) {
        if (why.isEmpty())
            std::abort();
        return 0;
    }
    if (d->width < 1 || d->height < 1 || d->width > qln::kMaxPictureSide || d->height > qln::kMaxPictureSide)
        std::abort();
    if (d->series.empty() || d->points.size() > size_t(qln::kMaxProjectPoints))
        std::abort();
    if (!std::isfinite(double(d->scale.factor)) || d->scale.factor <= 0)
        std::abort();
    for (const qln::ProjectPoint &p : d->points)
        if (p.x < 0 || p.y < 0 || p.x >= d->width || p.y >= d->height || std::fabs(p.dx) > 0.5 || std::fabs(p.dy) > 0.5
            || p.style < 0 || p.style >= qln::kMarkerStyleCount)
            std::abort();
    if (d->embedded) {
        qln::LoadResult asLoad;
        asLoad.image = d->embeddedPicture;
        checkWithinLimits(asLoad, limits);
    }
    QString error;
    const QByteArray again = qln::encodeProject(*d, &error);
    const std::optional<qln::ProjectData> back = qln::decodeProject(again, &why, limits);
    if (!back || back->points.size() != d->points.size() || back->series.size() != d->series.size()
        || !(back->scale.factor == d->scale.factor) || back->notes != d->notes)
        std::abort();
    return 0;
}
