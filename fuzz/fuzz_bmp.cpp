// Arbitrary bytes through the BMP decoder.
#include "DecoderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzDecoder(qln::decodeBmpBytes, data, size, 24 << 20);
}
