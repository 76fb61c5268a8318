// Arbitrary bytes through the JPEG decoder.
#include "DecoderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // libjpeg fills a picture of any declared size from a few bytes; small pictures keep inputs fast.
    return fuzzDecoder(qln::decodeJpegBytes, data, size, 6 << 20);
}
