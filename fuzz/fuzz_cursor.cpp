// Arbitrary bytes as a cursor file: the reader must refuse or read them without reading past the end,
// and whatever it reads must come back unchanged through the writer.
#include "cursors/CursorFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<qln::PointerShape> shape = qln::parseCursorFile(bytes);
    if (!shape)
        return 0;
    const std::optional<qln::PointerShape> again = qln::parseCursorFile(qln::encodeCursorFile(*shape));
    if (!again || !(*again == *shape))
        std::abort();
    return 0;
}
