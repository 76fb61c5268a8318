#include "ChartValueWriter.h"

#include "io/SafeSaveFile.h"

#include <QBuffer>
#include <QCoreApplication>

#include <vector>

namespace qln {

namespace {

ChartValue valueOf(const ChartAxes &axes, const TPointData &p)
{
    return axes.valueAt(p.fine());
}

// A click's value needs no more digits than one pixel resolves; a finer position up to the screen's.
int fileDigits(const TPointData &p)
{
    return p.precision < 1.0 ? ChartAxes::kScreenDigits : ChartAxes::kFileDigits;
}

// The lines to write: the rows in order, and with several series the name each line starts with.
struct Layout
{
    int count = 0;
    PointSource point;
    const PointListModel *model = nullptr; // several series: rows go by series, names first
    std::vector<int> rows;
};

Layout layoutOf(const PointListModel &points)
{
    Layout layout;
    layout.count = points.count();
    layout.point = pointsOf(points);
    if (points.series().size() > 1) {
        layout.model = &points;
        layout.rows = points.rowsBySeries();
    }
    return layout;
}

bool writeValues(QIODevice &device, const ChartAxes &axes, const Layout &layout, ChartValueFormat format,
    const QLocale &locale, const AxesUncertainty *uncertainty = nullptr)
{
    const bool csv = format == ChartValueFormat::Csv;
    const QLocale numbers = csv ? QLocale::c() : locale;
    const QChar separator = csv ? QLatin1Char(',') : QLatin1Char('\t');
    QString block;
    block.reserve(1 << 16);
    if (layout.model)
        block += QStringLiteral("series") + separator;
    block += QLatin1Char('x') + separator + QLatin1Char('y');
    if (uncertainty)
        block += separator + QStringLiteral("x_err") + separator + QStringLiteral("y_err");
    block += QLatin1Char('\n');
    // Encoded and written in blocks: 100,000 points stay one pass without one huge string.
    auto flush = [&device, &block]() {
        const QByteArray bytes = block.toUtf8();
        block.clear();
        return device.write(bytes) == bytes.size();
    };
    // Each series' name quoted once, not once per line.
    std::vector<QString> names;
    if (layout.model)
        for (const Series &s : layout.model->series())
            names.push_back(quotedField(s.name, separator) + separator);
    for (int i = 0; i < layout.count; ++i) {
        const int row = layout.model ? layout.rows[size_t(i)] : i;
        const TPointData &p = layout.point(row);
        if (layout.model) {
            const int s = layout.model->seriesIndex(p.series);
            block += s < 0 ? QString(separator) : names[size_t(s)];
        }
        const ChartValue v = valueOf(axes, p);
        block += axes.xText(v.x, numbers, fileDigits(p), p.precision);
        block += separator;
        block += axes.yText(v.y, numbers, fileDigits(p), p.precision);
        if (uncertainty) {
            const ChartValue e = uncertainty->valueSigma(p.fine(), placementOf(p));
            block += separator + uncertaintyText(e.x, numbers) + separator + uncertaintyText(e.y, numbers);
        }
        block += QLatin1Char('\n');
        if (block.size() >= (1 << 16) && !flush())
            return false;
    }
    return flush();
}

QString listText(
    const Layout &layout, const ChartAxes *axes, const QLocale &locale, const AxesUncertainty *uncertainty = nullptr)
{
    if (!axes)
        uncertainty = nullptr;
    const QChar tab = QLatin1Char('\t');
    QString text = layout.model ? QCoreApplication::translate("qln::PointListModel", "Series") + tab : QString();
    text += axes ? (uncertainty ? QStringLiteral("X\tY\tx\ty\tx_err\ty_err\n") : QStringLiteral("X\tY\tx\ty\n"))
                 : QStringLiteral("X\tY\n");
    text.reserve(text.size() + qsizetype(layout.count) * (axes ? 32 : 12));
    std::vector<QString> names;
    if (layout.model)
        for (const Series &s : layout.model->series())
            names.push_back(quotedField(s.name, tab) + tab);
    for (int i = 0; i < layout.count; ++i) {
        const int row = layout.model ? layout.rows[size_t(i)] : i;
        const TPointData &p = layout.point(row);
        if (layout.model) {
            const int s = layout.model->seriesIndex(p.series);
            text += s < 0 ? QString(tab) : names[size_t(s)];
        }
        text += QString::number(p.xText);
        text += tab;
        text += QString::number(p.yText);
        if (axes) {
            const ChartValue v = valueOf(*axes, p);
            text += tab;
            text += axes->xText(v.x, locale, ChartAxes::kScreenDigits, p.precision);
            text += tab;
            text += axes->yText(v.y, locale, ChartAxes::kScreenDigits, p.precision);
            if (uncertainty) {
                const ChartValue e = uncertainty->valueSigma(p.fine(), placementOf(p));
                text += tab + uncertaintyText(e.x, locale) + tab + uncertaintyText(e.y, locale);
            }
        }
        text += QLatin1Char('\n');
    }
    return text;
}

Layout plainLayout(int count, const PointSource &point)
{
    Layout layout;
    layout.count = count;
    layout.point = point;
    return layout;
}

template <typename Write> QByteArray bytesOf(const Write &write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

template <typename Write> QString saveThrough(const QString &path, const Write &write)
{
    SafeSaveFile file(path);
    if (!file.open())
        return file.error();
    write(file);
    // A failed write is remembered by the file, which then refuses to replace the old one.
    if (!file.commit())
        return file.error();
    return QString();
}

} // namespace

bool writeChartValues(QIODevice &device, const ChartAxes &axes, int count, const PointSource &point,
    ChartValueFormat format, const QLocale &locale)
{
    return writeValues(device, axes, plainLayout(count, point), format, locale);
}

bool writeChartValues(QIODevice &device, const ChartAxes &axes, const PointListModel &points, ChartValueFormat format,
    const QLocale &locale, const AxesUncertainty *uncertainty)
{
    return writeValues(device, axes, layoutOf(points), format, locale, uncertainty);
}

QByteArray chartValueFileBytes(
    const ChartAxes &axes, int count, const PointSource &point, ChartValueFormat format, const QLocale &locale)
{
    return bytesOf([&](QIODevice &d) { writeChartValues(d, axes, count, point, format, locale); });
}

QByteArray chartValueFileBytes(const ChartAxes &axes, const PointListModel &points, ChartValueFormat format,
    const QLocale &locale, const AxesUncertainty *uncertainty)
{
    return bytesOf([&](QIODevice &d) { writeChartValues(d, axes, points, format, locale, uncertainty); });
}

QString saveChartValueFile(const ChartAxes &axes, int count, const PointSource &point, const QString &path,
    ChartValueFormat format, const QLocale &locale)
{
    return saveThrough(path, [&](QIODevice &d) { writeChartValues(d, axes, count, point, format, locale); });
}

QString saveChartValueFile(const ChartAxes &axes, const PointListModel &points, const QString &path,
    ChartValueFormat format, const QLocale &locale, const AxesUncertainty *uncertainty)
{
    return saveThrough(path, [&](QIODevice &d) { writeChartValues(d, axes, points, format, locale, uncertainty); });
}

QString copyListText(int count, const PointSource &point, const ChartAxes *axes, const QLocale &locale)
{
    return listText(plainLayout(count, point), axes, locale);
}

QString copyListText(
    const PointListModel &points, const ChartAxes *axes, const QLocale &locale, const AxesUncertainty *uncertainty)
{
    return listText(layoutOf(points), axes, locale, uncertainty);
}

} // namespace qln
