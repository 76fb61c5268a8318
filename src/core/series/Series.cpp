#include "series/Series.h"

#include <QCoreApplication>

#include <algorithm>

namespace qln {

const std::vector<ColorValue> &seriesPalette()
{
    // Red lowest: 0x00BBGGRR. Picked to stay apart for the common kinds of colour blindness too.
    static const std::vector<ColorValue> palette = {
        0x0000FF, // red
        0xB26B00, // blue
        0x009E00, // green
        0x008CFF, // orange
        0xA0009E, // purple
        0x9E9E00, // teal
        0x2A2AA5, // brown
        0xFF00FF, // magenta
    };
    return palette;
}

QString proposedSeriesName(const std::vector<Series> &series)
{
    for (size_t n = series.size() + 1;; ++n) {
        const QString name = QCoreApplication::translate("qln::Series", "Series %1").arg(n);
        if (std::none_of(series.begin(), series.end(), [&](const Series &s) { return s.name == name; }))
            return name;
    }
}

QString acceptableSeriesName(const std::vector<Series> &series, const QString &name, SeriesId except)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QString();
    for (const Series &s : series)
        if (s.id != except && s.name == trimmed)
            return QString();
    return trimmed;
}

QString quotedField(const QString &field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace qln
