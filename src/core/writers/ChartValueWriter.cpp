#include "ChartValueWriter.h"

#include "io/SafeSaveFile.h"

#include <QBuffer>

namespace qln {

namespace {

ChartValue valueOf(const ChartAxes &axes, const TPointData &p)
{
    return axes.valueAt(QPointF(p.X, p.Y));
}

} // namespace

bool writeChartValues(QIODevice &device, const ChartAxes &axes, int count, const PointSource &point,
    ChartValueFormat format, const QLocale &locale)
{
    const bool csv = format == ChartValueFormat::Csv;
    const QLocale numbers = csv ? QLocale::c() : locale;
    const QChar separator = csv ? QLatin1Char(',') : QLatin1Char('\t');
    QString block;
    block.reserve(1 << 16);
    block += QLatin1Char('x') + separator + QLatin1Char('y') + QLatin1Char('\n');
    // Encoded and written in blocks: 100,000 points stay one pass without one huge string.
    auto flush = [&device, &block]() {
        const QByteArray bytes = block.toUtf8();
        block.clear();
        return device.write(bytes) == bytes.size();
    };
    for (int i = 0; i < count; ++i) {
        const ChartValue v = valueOf(axes, point(i));
        block += axes.xText(v.x, numbers, ChartAxes::kFileDigits);
        block += separator;
        block += axes.yText(v.y, numbers, ChartAxes::kFileDigits);
        block += QLatin1Char('\n');
        if (block.size() >= (1 << 16) && !flush())
            return false;
    }
    return flush();
}

QByteArray chartValueFileBytes(
    const ChartAxes &axes, int count, const PointSource &point, ChartValueFormat format, const QLocale &locale)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeChartValues(buffer, axes, count, point, format, locale);
    return bytes;
}

QString saveChartValueFile(const ChartAxes &axes, int count, const PointSource &point, const QString &path,
    ChartValueFormat format, const QLocale &locale)
{
    SafeSaveFile file(path);
    if (!file.open())
        return file.error();
    writeChartValues(file, axes, count, point, format, locale);
    // A failed write is remembered by the file, which then refuses to replace the old one.
    if (!file.commit())
        return file.error();
    return QString();
}

QString copyListText(int count, const PointSource &point, const ChartAxes *axes, const QLocale &locale)
{
    const QChar tab = QLatin1Char('\t');
    QString text = axes ? QStringLiteral("X\tY\tx\ty\n") : QStringLiteral("X\tY\n");
    text.reserve(text.size() + qsizetype(count) * (axes ? 32 : 12));
    for (int i = 0; i < count; ++i) {
        const TPointData &p = point(i);
        text += QString::number(p.xText);
        text += tab;
        text += QString::number(p.yText);
        if (axes) {
            const ChartValue v = valueOf(*axes, p);
            text += tab;
            text += axes->xText(v.x, locale);
            text += tab;
            text += axes->yText(v.y, locale);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace qln
