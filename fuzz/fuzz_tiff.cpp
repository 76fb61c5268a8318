// Arbitrary bytes through Qt's TIFF reader, as a file opened under All Files or pasted is read.
#include "DecoderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzDecoder(
        [](const QByteArray &bytes, const qln::ProgressFn &progress, const qln::PictureLimits &limits) {
            return qln::decodeQtPictureBytes(bytes, qln::QtPictureKind::Tiff, progress, limits);
        },
        data, size, 24 << 20);
}
