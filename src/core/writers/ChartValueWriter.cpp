#include "ChartValueWriter.h"

#include "io/SafeSaveFile.h"

#include "calibration/Calibration.h"

#include <QBuffer>
#include <QCoreApplication>

#include <vector>

namespace qln {

namespace {

// The map and, where asked for, each value's uncertainty; fixed: an uncertainty worked out elsewhere for
// the same axes.
struct Values
{
    const Calibration &calibration;
    bool uncertainty = false;
    const AxesUncertainty *fixed = nullptr;

    std::optional<ChartValue> sigma(const TPointData &p) const
    {
        if (fixed)
            return fixed->valueSigma(p.fine(), placementOf(p));
        return calibration.sigmaAt(p.fine(), placementOf(p));
    }
    QString sigmaTexts(const TPointData &p, QChar separator, const QLocale &locale) const
    {
        const std::optional<ChartValue> e = sigma(p);
        if (!e)
            return separator + QString() + separator;
        return separator + calibration.sigmaText(0, e->x, locale) + separator + calibration.sigmaText(1, e->y, locale);
    }
};

// Four-point axes as a calibration; the callers that still hand those over keep their files.
Calibration calibrationOf(const ChartAxes &axes)
{
    return *Calibration::fromChartAxes(axes);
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

bool writeValues(
    QIODevice &device, const Values &values, const Layout &layout, ChartValueFormat format, const QLocale &locale)
{
    const bool uncertainty = values.uncertainty;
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
        const std::array<QString, 2> v = values.calibration.pointTexts(p.fine(), p.precision, numbers, fileDigits(p));
        block += v[0];
        block += separator;
        block += v[1];
        if (uncertainty)
            block += values.sigmaTexts(p, separator, numbers);
        block += QLatin1Char('\n');
        if (block.size() >= (1 << 16) && !flush())
            return false;
    }
    return flush();
}

QString listText(const Layout &layout, const Values *axes, const QLocale &locale)
{
    const bool uncertainty = axes && axes->uncertainty;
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
            const std::array<QString, 2> v = axes->calibration.pointTexts(p.fine(), p.precision, locale);
            text += tab;
            text += v[0];
            text += tab;
            text += v[1];
            if (uncertainty)
                text += axes->sigmaTexts(p, tab, locale);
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
    return writeValues(device, Values { calibrationOf(axes) }, plainLayout(count, point), format, locale);
}

bool writeChartValues(QIODevice &device, const ChartAxes &axes, const PointListModel &points, ChartValueFormat format,
    const QLocale &locale, const AxesUncertainty *uncertainty)
{
    const Calibration c = calibrationOf(axes);
    return writeValues(device, Values { c, uncertainty != nullptr, uncertainty }, layoutOf(points), format, locale);
}

bool writeChartValues(QIODevice &device, const Calibration &calibration, const PointListModel &points,
    ChartValueFormat format, const QLocale &locale, bool uncertainty)
{
    return writeValues(device, Values { calibration, uncertainty }, layoutOf(points), format, locale);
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

QByteArray chartValueFileBytes(const Calibration &calibration, const PointListModel &points, ChartValueFormat format,
    const QLocale &locale, bool uncertainty)
{
    return bytesOf([&](QIODevice &d) { writeChartValues(d, calibration, points, format, locale, uncertainty); });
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

QString saveChartValueFile(const Calibration &calibration, const PointListModel &points, const QString &path,
    ChartValueFormat format, const QLocale &locale, bool uncertainty)
{
    return saveThrough(
        path, [&](QIODevice &d) { writeChartValues(d, calibration, points, format, locale, uncertainty); });
}

QString copyListText(int count, const PointSource &point, const ChartAxes *axes, const QLocale &locale)
{
    if (!axes)
        return listText(plainLayout(count, point), nullptr, locale);
    const Values values { calibrationOf(*axes) };
    return listText(plainLayout(count, point), &values, locale);
}

QString copyListText(
    const PointListModel &points, const ChartAxes *axes, const QLocale &locale, const AxesUncertainty *uncertainty)
{
    if (!axes)
        return listText(layoutOf(points), nullptr, locale);
    const Calibration c = calibrationOf(*axes);
    const Values values { c, uncertainty != nullptr, uncertainty };
    return listText(layoutOf(points), &values, locale);
}

QString copyListText(
    const PointListModel &points, const Calibration *calibration, const QLocale &locale, bool uncertainty)
{
    if (!calibration)
        return listText(layoutOf(points), nullptr, locale);
    const Values values { *calibration, uncertainty };
    return listText(layoutOf(points), &values, locale);
}

} // namespace qln
