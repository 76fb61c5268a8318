#pragma once
#include "series/Series.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QPointF>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qln {

class ChartAxes;
class Calibration;

inline ColorValue colorAt(const QImage &img, int x, int y)
{
    const uchar *p = img.constScanLine(y) + 3 * x;
    return ColorValue(p[0]) | (ColorValue(p[1]) << 8) | (ColorValue(p[2]) << 16);
}
inline void setColorAt(QImage &img, int x, int y, ColorValue c)
{
    uchar *p = img.scanLine(y) + 3 * x;
    p[0] = uchar(c & 0xFF);
    p[1] = uchar((c >> 8) & 0xFF);
    p[2] = uchar((c >> 16) & 0xFF);
}

// One recorded point and the 5 x 5 picture pixels its marker may cover, saved before drawing.
struct TPointData
{
    int32_t X = 0;
    int32_t Y = 0;
    // Entry (i, j), i and j 1..5, is index (i - 1) * 5 + (j - 1): column X + i - 3, row Y + j - 3.
    std::array<ColorValue, 25> SavedPixels {};
    uint32_t savedMask = 0; // bit k set when SavedPixels[k] holds a colour (the pixel lies inside the picture)
    // The coordinate texts as recorded, lower-left based; printing and saving use them.
    int32_t xText = 0;
    int32_t yText = 0;
    // The marker it was drawn with, so that it can be drawn again exactly (redo, deleting an earlier
    // point, a recovered document).
    int style = 1;
    ColorValue color = 255;
    // Where the point really lies, as an offset from (X, Y), in the frame of clicks: a click on a pixel
    // stands for that pixel's centre, which is (X, Y) itself with no offset; the pixel's left edge is
    // offset -0.5. X and Y are the nearest whole pixel, where the marker is drawn; the offsets stay
    // within half a pixel.
    double offsetX = 0.0;
    double offsetY = 0.0;
    // The smallest step the position resolves, in pixels: 1 for a click, finer for a position that
    // snapping, extraction or a drawing measured. Chart values show the digits it needs.
    double precision = 1.0;
    SeriesId series = 0; // 0: the document's first series
    // How far off the position may be, in pixels, per direction, where it was measured (a snapped
    // centre's standard error); below 0: half its precision, a click's half pixel.
    float sigmaX = -1.0f;
    float sigmaY = -1.0f;

    QPointF fine() const { return QPointF(X + offsetX, Y + offsetY); }
    bool isFine() const { return offsetX != 0.0 || offsetY != 0.0 || precision != 1.0; }
    bool hasSaved(int i, int j) const { return savedMask & (1u << ((i - 1) * 5 + (j - 1))); }
    ColorValue saved(int i, int j) const { return SavedPixels[(i - 1) * 5 + (j - 1)]; }
};

// Reads the block around (x, y) from a 24-bit picture; positions outside it stay empty.
TPointData savePointPixels(const QImage &picture, int32_t x, int32_t y);
// Writes the saved block back, skipping the empty entries.
void restorePointPixels(QImage &picture, const TPointData &point);

// A position where a point may lie: whole pixels for a click, finer for what snapping, extraction or a
// drawing measured. at is in the frame of clicks (a click on pixel (x, y) is (x, y), that pixel's
// centre; picture pixels, origin top-left, Y down); precision as TPointData's.
struct PointPosition
{
    QPointF at;
    double precision = 1.0;
    QPointF sigma { -1.0, -1.0 }; // as TPointData's sigmaX and sigmaY
};

// The nearest whole pixel to a position in the frame of clicks, where its marker is drawn.
QPoint nearestPixel(QPointF at);

// The coordinate list's data: one row per point, the X and Y texts, the chart values while axes are
// applied, and the series' name once there is more than one. With no points it still shows one empty
// row, as the list always has at least one.
class PointListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Column { X, Y, ValueX, ValueY, Series };

    explicit PointListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int count() const { return int(m_points.size()); }
    const TPointData &at(int i) const { return m_points[size_t(i)]; }
    const TPointData &last() const { return m_points.back(); }
    QString cellText(int row, int column) const;
    // What a column shows, and the column showing it (-1 while it is not shown).
    Column columnKind(int column) const;
    int columnOf(Column kind) const;
    // The list names its columns in a header row once it has more than the two pixel columns.
    bool showsHeader() const { return m_calibration || m_series.size() > 1; }

    void append(TPointData point);
    TPointData takeLast();
    // Rewrites rows from..count()-1 in place: edit gets the records and must leave newCount of them,
    // the first from untouched. The view gets the fewest row signals it needs.
    void rewriteTail(int from, int newCount, const std::function<void(std::vector<TPointData> &)> &edit);
    // Changes one record where it stands (a move): edit may change anything but its place in the list.
    void editRow(int row, const std::function<void(TPointData &)> &edit);
    void clear();
    void reserve(size_t n) { m_points.reserve(n); }

    // With chart axes the list has two more columns, each point's x and y value, worked out when a row
    // is shown; nullptr takes them away. The axes must outlive their use here.
    void setCalibration(const Calibration *calibration);
    const Calibration *calibration() const { return m_calibration; }
    // The same for four-point axes, kept by the list itself.
    void setChartAxes(const ChartAxes *axes);

    // The series, in their order; the document keeps them here so that every reader of the points
    // (the list, the writers, printing) sees the same names.
    const std::vector<Series> &series() const { return m_series; }
    void setSeries(std::vector<Series> series);
    // The index of the series with id in series(), or -1.
    int seriesIndex(SeriesId id) const;
    // The name of the series point row belongs to; empty for a series that is gone.
    QString seriesName(int row) const;
    // The rows in the order the files list them: grouped by series in the order of the series, each
    // series' points in recording order. Points of no known series come last.
    std::vector<int> rowsBySeries() const;

private:
    int lastColumn() const { return columnCount() - 1; }

    std::vector<TPointData> m_points;
    const Calibration *m_calibration = nullptr;
    std::shared_ptr<const Calibration> m_ownCalibration;
    std::vector<Series> m_series;
};

} // namespace qln
