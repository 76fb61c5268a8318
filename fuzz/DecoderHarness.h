#pragma once
// One body for the picture decoder harnesses: any bytes must give either a 24-bit picture or a
// message, never a crash, leak, hang or a progress figure outside 0..100.
#include "codecs/PictureLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// No decoded picture may pass the side limit or the memory budget it was decoded under.
inline void checkWithinLimits(const qln::LoadResult &r, const qln::PictureLimits &limits)
{
    if (!r.ok())
        return;
    const qint64 w = r.image.width(), h = r.image.height();
    if (w > limits.maxSide || h > limits.maxSide || w * h * 3 > limits.maxBytes)
        std::abort();
}

template <typename Decode> int fuzzDecoder(Decode decode, const uint8_t *data, size_t size, qint64 maxBytes)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    qln::PictureLimits limits;
    limits.maxSide = 8192;
    limits.maxBytes = maxBytes;
    const qln::LoadResult r = decode(
        bytes,
        [](qln::ProgressStage, int percent, const QString &) {
            if (percent < 0 || percent > 100)
                std::abort();
        },
        limits);
    if (r.ok() && (r.image.format() != QImage::Format_RGB888 || r.image.width() <= 0))
        std::abort();
    checkWithinLimits(r, limits);
    if (!r.ok() && (r.error.isEmpty() || !r.image.isNull()))
        std::abort();
    return 0;
}
