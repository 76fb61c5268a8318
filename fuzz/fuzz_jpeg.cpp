// Arbitrary bytes through the JPEG decoder: it must answer with a picture or a message, never crash,
// leak or hang. The limits keep each input to pictures the fuzzer can get through quickly.
#include "codecs/PictureLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    qln::PictureLimits limits;
    limits.maxSide = 8192;
    // libjpeg fills a picture of any declared size from a few bytes; small pictures keep inputs fast.
    limits.maxBytes = 6 << 20;
    const qln::LoadResult r = qln::decodeJpegBytes(
        bytes,
        [](qln::ProgressStage, int percent, const QString &) {
            if (percent < 0 || percent > 100)
                std::abort();
        },
        limits);
    if (r.ok() && (r.image.format() != QImage::Format_RGB888 || r.image.width() <= 0))
        std::abort();
    if (!r.ok() && (r.error.isEmpty() || !r.image.isNull()))
        std::abort();
    return 0;
}
