#include "Points.h"

#include "ChartAxes.h"

#include <QLocale>

#include <algorithm>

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
    return parent.isValid() ? 0 : lastColumn() + 1;
}

QString PointListModel::cellText(int row, int column) const
{
    if (row < 0 || row >= count())
        return QString();
    const TPointData &p = m_points[size_t(row)];
    if (column < 2 || !m_axes)
        return QString::number(column == 0 ? p.xText : p.yText);
    const ChartValue v = m_axes->valueAt(QPointF(p.X, p.Y));
    return column == 2 ? m_axes->xText(v.x, QLocale()) : m_axes->yText(v.y, QLocale());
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
    // The headers are hidden on screen; screen readers name the columns by them.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && (section == 0 || section == 1))
        return section == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    return QAbstractTableModel::headerData(section, orientation, role);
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

void PointListModel::setChartAxes(const ChartAxes *axes)
{
    if (!axes && !m_axes)
        return;
    if (axes && m_axes) {
        // Other axes, same columns: every value changes.
        m_axes = axes;
        emit dataChanged(index(0, 2), index(rowCount() - 1, 3));
        return;
    }
    if (axes) {
        beginInsertColumns(QModelIndex(), 2, 3);
        m_axes = axes;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), 2, 3);
        m_axes = nullptr;
        endRemoveColumns();
    }
}

void PointListModel::clear()
{
    beginResetModel();
    m_points.clear();
    m_points.shrink_to_fit();
    endResetModel();
}

} // namespace qln
