#pragma once
// The chart values of the recorded points, as files and as the list's clipboard text.
#include "ChartAxes.h"
#include "Points.h"
#include "calibration/Calibration.h"
#include "calibration/Uncertainty.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <functional>

class QIODevice;

namespace qln {

// The two chart value files, in the order the save dialog lists them after the pixel formats.
enum class ChartValueFormat {
    Csv, // header "x,y", comma separated, dot decimal: for any program that reads CSV
    Tab, // header "x<TAB>y", tab separated, the locale's decimal separator: for the user's spreadsheet
};

// Hands out the record of point i (0 .. count - 1) in recording order.
using PointSource = std::function<const TPointData &(int)>;

// One line per point with its x and y values, digits by one pixel's resolution (or the finer precision
// of its position), at most ChartAxes::kFileDigits significant (kScreenDigits for a fine position). Returns false when
// the device refused a write.
bool writeChartValues(QIODevice &device, const ChartAxes &axes, int count, const PointSource &point,
    ChartValueFormat format, const QLocale &locale = QLocale());
QByteArray chartValueFileBytes(const ChartAxes &axes, int count, const PointSource &point, ChartValueFormat format,
    const QLocale &locale = QLocale());
// Writes through a temporary file renamed over path once complete; the empty text on success, else the
// reason.
QString saveChartValueFile(const ChartAxes &axes, int count, const PointSource &point, const QString &path,
    ChartValueFormat format, const QLocale &locale = QLocale());

// The list as a spreadsheet takes it: a header line, then per point the X and Y texts of the list and,
// with axes, the x and y values as the list shows them, tab separated, one point per line.
QString copyListText(int count, const PointSource &point, const ChartAxes *axes, const QLocale &locale = QLocale());

// The same for the document's list. With one series the files and the text are as above; with more,
// each line starts with its series' name (quoted as RFC 4180 asks where it holds the separator, a quote
// or a line end), the header names it ("series,x,y"; "Series" before the list's columns), and the lines
// go series by series in the order of the series, each series' points in recording order.
// With uncertainty, x_err and y_err follow the values (the header says "x,y,x_err,y_err"): each value's
// standard uncertainty from its point's placement and the references', two significant digits.
bool writeChartValues(QIODevice &device, const ChartAxes &axes, const PointListModel &points, ChartValueFormat format,
    const QLocale &locale = QLocale(), const AxesUncertainty *uncertainty = nullptr);
QByteArray chartValueFileBytes(const ChartAxes &axes, const PointListModel &points, ChartValueFormat format,
    const QLocale &locale = QLocale(), const AxesUncertainty *uncertainty = nullptr);
QString saveChartValueFile(const ChartAxes &axes, const PointListModel &points, const QString &path,
    ChartValueFormat format, const QLocale &locale = QLocale(), const AxesUncertainty *uncertainty = nullptr);
QString copyListText(const PointListModel &points, const ChartAxes *axes, const QLocale &locale = QLocale(),
    const AxesUncertainty *uncertainty = nullptr);

// The same for any calibration: a time axis' values in ISO 8601, a polar chart's angle and radius;
// uncertainty from each point's placement and the calibration's references.
bool writeChartValues(QIODevice &device, const Calibration &calibration, const PointListModel &points,
    ChartValueFormat format, const QLocale &locale = QLocale(), bool uncertainty = false);
QByteArray chartValueFileBytes(const Calibration &calibration, const PointListModel &points, ChartValueFormat format,
    const QLocale &locale = QLocale(), bool uncertainty = false);
QString saveChartValueFile(const Calibration &calibration, const PointListModel &points, const QString &path,
    ChartValueFormat format, const QLocale &locale = QLocale(), bool uncertainty = false);
QString copyListText(const PointListModel &points, const Calibration *calibration, const QLocale &locale = QLocale(),
    bool uncertainty = false);

// A list model as a PointSource.
inline PointSource pointsOf(const PointListModel &points)
{
    return [&points](int i) -> const TPointData & { return points.at(i); };
}

} // namespace qln
