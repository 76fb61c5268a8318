#pragma once
#include <QAbstractTableModel>
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qln {

class ChartAxes;

// A colour as the program stores it: red in the lowest byte, then green, then blue.
using ColorValue = int32_t;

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

    bool hasSaved(int i, int j) const { return savedMask & (1u << ((i - 1) * 5 + (j - 1))); }
    ColorValue saved(int i, int j) const { return SavedPixels[(i - 1) * 5 + (j - 1)]; }
};

// Reads the block around (x, y) from a 24-bit picture; positions outside it stay empty.
TPointData savePointPixels(const QImage &picture, int32_t x, int32_t y);
// Writes the saved block back, skipping the empty entries.
void restorePointPixels(QImage &picture, const TPointData &point);

// The coordinate list's data: one row per point, two columns (X text, Y text). With no points it still
// shows one empty row, as the list always has at least one.
class PointListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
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

    void append(TPointData point);
    TPointData takeLast();
    // Rewrites rows from..count()-1 in place: edit gets the records and must leave newCount of them,
    // the first from untouched. The view gets the fewest row signals it needs.
    void rewriteTail(int from, int newCount, const std::function<void(std::vector<TPointData> &)> &edit);
    void clear();
    void reserve(size_t n) { m_points.reserve(n); }

    // With chart axes the list has two more columns, each point's x and y value, worked out when a row
    // is shown; nullptr takes them away. The axes must outlive their use here.
    void setChartAxes(const ChartAxes *axes);
    const ChartAxes *chartAxes() const { return m_axes; }

private:
    int lastColumn() const { return m_axes ? 3 : 1; }

    std::vector<TPointData> m_points;
    const ChartAxes *m_axes = nullptr;
};

} // namespace qln
