// Arbitrary bytes through the GIF decoder.
#include "DecoderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzDecoder(qln::decodeGifBytes, data, size, 24 << 20);
}
