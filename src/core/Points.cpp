#include "Points.h"

#include "ChartAxes.h"
#include "calibration/Calibration.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qln {

TPointData savePointPixels(const QImage &picture, int32_t x, int32_t y)
{
    TPointData p;
    p.X = x;
    p.Y = y;
    const int w = picture.width();
    const int h = picture.height();
    for (int i = 1; i <= 5; ++i) {
        const int px = x + i - 3;
        for (int j = 1; j <= 5; ++j) {
            const int py = y + j - 3;
            if (px < 0 || py < 0 || px >= w || py >= h)
                continue;
            const int k = (i - 1) * 5 + (j - 1);
            p.SavedPixels[size_t(k)] = colorAt(picture, px, py);
            p.savedMask |= 1u << k;
        }
    }
    return p;
}

void restorePointPixels(QImage &picture, const TPointData &point)
{
    const int w = picture.width();
    const int h = picture.height();
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) {
            if (!point.hasSaved(i, j))
                continue;
            const int px = point.X + i - 3;
            const int py = point.Y + j - 3;
            if (px < 0 || py < 0 || px >= w || py >= h)
                continue; // the picture changed size since: never write outside it
            setColorAt(picture, px, py, point.saved(i, j));
        }
    }
}

QPoint nearestPixel(QPointF at)
{
    // Halves go right and down, the same way on both sides of zero.
    return QPoint(int(std::floor(at.x() + 0.5)), int(std::floor(at.y() + 0.5)));
}

PointListModel::PointListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int PointListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(1, count());
}

int PointListModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return 2 + (m_calibration ? 2 : 0) + (m_series.size() > 1 ? 1 : 0);
}

PointListModel::Column PointListModel::columnKind(int column) const
{
    switch (column) {
    case 0:
        return Column::X;
    case 1:
        return Column::Y;
    case 2:
        return m_calibration ? Column::ValueX : Column::Series;
    case 3:
        return Column::ValueY;
    default:
        return Column::Series;
    }
}

int PointListModel::columnOf(Column kind) const
{
    switch (kind) {
    case Column::X:
        return 0;
    case Column::Y:
        return 1;
    case Column::ValueX:
        return m_calibration ? 2 : -1;
    case Column::ValueY:
        return m_calibration ? 3 : -1;
    case Column::Series:
        return m_series.size() > 1 ? (m_calibration ? 4 : 2) : -1;
    }
    return -1;
}

QString PointListModel::cellText(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0 || column >= columnCount())
        return QString();
    const TPointData &p = m_points[size_t(row)];
    switch (columnKind(column)) {
    case Column::X:
        return QString::number(p.xText);
    case Column::Y:
        return QString::number(p.yText);
    case Column::Series:
        return seriesName(row);
    case Column::ValueX:
    case Column::ValueY:
        break;
    }
    return m_calibration->pointTexts(p.fine(), p.precision, QLocale())[column == 2 ? 0 : 1];
}

QVariant PointListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return cellText(index.row(), index.column());
    return QVariant();
}

QVariant PointListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Shown once the list has more than the pixel columns; screen readers name the columns by them always.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (columnKind(section)) {
    case Column::X:
        return QStringLiteral("X");
    case Column::Y:
        return QStringLiteral("Y");
    case Column::ValueX:
        return QStringLiteral("x");
    case Column::ValueY:
        return QStringLiteral("y");
    case Column::Series:
        return QCoreApplication::translate("qln::PointListModel", "Series");
    }
    return QVariant();
}

Qt::ItemFlags PointListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The empty row of an empty list is no point to select.
    return index.row() < count() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::ItemIsEnabled;
}

void PointListModel::append(TPointData point)
{
    if (m_points.empty()) {
        // The empty placeholder row becomes the first point's row.
        m_points.push_back(std::move(point));
        emit dataChanged(index(0, 0), index(0, lastColumn()));
        return;
    }
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    m_points.push_back(std::move(point));
    endInsertRows();
}

TPointData PointListModel::takeLast()
{
    TPointData p = m_points.back();
    if (m_points.size() == 1) {
        m_points.pop_back();
        emit dataChanged(index(0, 0), index(0, lastColumn()));
        return p;
    }
    const int row = count() - 1;
    beginRemoveRows(QModelIndex(), row, row);
    m_points.pop_back();
    endRemoveRows();
    return p;
}

void PointListModel::rewriteTail(int from, int newCount, const std::function<void(std::vector<TPointData> &)> &edit)
{
    const int oldCount = count();
    // The one placeholder row of an empty list is a row for the view: never remove or insert it.
    const int shownOld = std::max(1, oldCount);
    const int shownNew = std::max(1, newCount);
    if (shownNew < shownOld)
        beginRemoveRows(QModelIndex(), shownNew, shownOld - 1);
    else if (shownNew > shownOld)
        beginInsertRows(QModelIndex(), shownOld, shownNew - 1);
    edit(m_points);
    Q_ASSERT(count() == newCount);
    if (shownNew < shownOld)
        endRemoveRows();
    else if (shownNew > shownOld)
        endInsertRows();
    const int lastKept = std::min(shownOld, shownNew) - 1;
    if (from <= lastKept)
        emit dataChanged(index(from, 0), index(lastKept, lastColumn()));
}

void PointListModel::editRow(int row, const std::function<void(TPointData &)> &edit)
{
    if (row < 0 || row >= count())
        return;
    edit(m_points[size_t(row)]);
    emit dataChanged(index(row, 0), index(row, lastColumn()));
}

void PointListModel::setChartAxes(const ChartAxes *axes)
{
    std::shared_ptr<const Calibration> own;
    if (axes)
        if (std::optional<Calibration> c = Calibration::fromChartAxes(*axes))
            own = std::make_shared<const Calibration>(std::move(*c));
    setCalibration(own.get());
    m_ownCalibration = std::move(own);
}

void PointListModel::setCalibration(const Calibration *axes)
{
    // One the list kept stays alive until the columns no longer show it.
    std::shared_ptr<const Calibration> previous;
    if (axes != m_ownCalibration.get())
        previous = std::move(m_ownCalibration);
    if (!axes && !m_calibration)
        return;
    if (axes && m_calibration) {
        // Other axes, same columns: every value changes.
        m_calibration = axes;
        emit dataChanged(index(0, 2), index(rowCount() - 1, 3));
        return;
    }
    if (axes) {
        beginInsertColumns(QModelIndex(), 2, 3);
        m_calibration = axes;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), 2, 3);
        m_calibration = nullptr;
        endRemoveColumns();
    }
    emit headerDataChanged(Qt::Horizontal, 0, lastColumn());
}

void PointListModel::setSeries(std::vector<Series> series)
{
    const bool hadColumn = m_series.size() > 1;
    const bool hasColumn = series.size() > 1;
    if (hadColumn && !hasColumn) {
        const int column = columnOf(Column::Series);
        beginRemoveColumns(QModelIndex(), column, column);
        m_series = std::move(series);
        endRemoveColumns();
    } else if (!hadColumn && hasColumn) {
        const int column = columnCount();
        beginInsertColumns(QModelIndex(), column, column);
        m_series = std::move(series);
        endInsertColumns();
    } else {
        m_series = std::move(series);
        if (hasColumn) {
            const int column = columnOf(Column::Series);
            emit dataChanged(index(0, column), index(rowCount() - 1, column));
        }
        return;
    }
    emit headerDataChanged(Qt::Horizontal, 0, lastColumn());
}

int PointListModel::seriesIndex(SeriesId id) const
{
    // A handful of series: a look along the list is quicker than any map.
    for (size_t i = 0; i < m_series.size(); ++i)
        if (m_series[i].id == id)
            return int(i);
    return -1;
}

QString PointListModel::seriesName(int row) const
{
    if (row < 0 || row >= count())
        return QString();
    const int s = seriesIndex(m_points[size_t(row)].series);
    return s < 0 ? QString() : m_series[size_t(s)].name;
}

std::vector<int> PointListModel::rowsBySeries() const
{
    // A counting sort: stable, so each series keeps its recording order, and one pass for 100,000 rows.
    const size_t groups = m_series.size() + 1;
    std::vector<int> group(m_points.size());
    std::vector<size_t> start(groups + 1, 0);
    for (size_t i = 0; i < m_points.size(); ++i) {
        const int s = seriesIndex(m_points[i].series);
        group[i] = s < 0 ? int(groups - 1) : s;
        ++start[size_t(group[i]) + 1];
    }
    for (size_t g = 1; g <= groups; ++g)
        start[g] += start[g - 1];
    std::vector<int> rows(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i)
        rows[start[size_t(group[i])]++] = int(i);
    return rows;
}

void PointListModel::clear()
{
    beginResetModel();
    m_points.clear();
    m_points.shrink_to_fit();
    endResetModel();
}

} // namespace qln
