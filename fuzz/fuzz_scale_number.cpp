// Feeds arbitrary text to the scale dialog's number parser, in a dot and a comma locale. Whatever the
// parser accepts must be finite, and what the formatter makes of it must parse again.
#include "Common.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QLocale locales[] = { QLocale::c(), QLocale(QLocale::German, QLocale::Germany) };
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QLocale &locale : locales) {
        const std::optional<long double> value = qln::ParseScaleNumber(text, locale);
        if (!value)
            continue;
        if (!std::isfinite(*value))
            std::abort();
        const QString shown = qln::FormatMeasurement(*value, locale);
        if (shown.isEmpty() || !qln::ParseScaleNumber(shown, locale))
            std::abort();
    }
    return 0;
}
