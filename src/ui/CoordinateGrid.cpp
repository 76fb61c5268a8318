#include "CoordinateGrid.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

CoordinateGrid::CoordinateGrid(QWidget *parent)
    : QTableView(parent)
{
}

void CoordinateGrid::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    needFullLayout();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CoordinateGrid::needFullLayout);
    connect(model, &QAbstractItemModel::columnsInserted, this, &CoordinateGrid::needFullLayout);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &CoordinateGrid::needFullLayout);
    connect(model, &QAbstractItemModel::rowsMoved, this, &CoordinateGrid::needFullLayout);
    connect(model, &QAbstractItemModel::modelReset, this, &CoordinateGrid::needFullLayout);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CoordinateGrid::needFullLayout);
    // Columns come and go with the chart axes.
    const auto refit = [this] {
        setMinimumWidth(neededWidth());
        fitColumns();
    };
    connect(model, &QAbstractItemModel::columnsInserted, this, refit);
    connect(model, &QAbstractItemModel::columnsRemoved, this, refit);
    connect(model, &QAbstractItemModel::modelReset, this, refit);
    connect(model, &QAbstractItemModel::layoutChanged, this, refit);
    refit();
}

void CoordinateGrid::setColumnLeast(int column, int width)
{
    if (column < 0)
        return;
    if (size_t(column) >= m_least.size())
        m_least.resize(size_t(column) + 1, 0);
    m_least[size_t(column)] = width;
    setMinimumWidth(neededWidth());
    fitColumns();
}

int CoordinateGrid::columnLeast(int column) const
{
    const int set = size_t(column) < m_least.size() ? m_least[size_t(column)] : 0;
    return std::max(kDesignedColumnWidth, set);
}

int CoordinateGrid::neededWidth() const
{
    const int columns = model() ? model()->columnCount() : 2;
    int w = 0;
    for (int c = 0; c < columns; ++c)
        if (!isColumnHidden(c))
            w += columnLeast(c);
    return w + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

void CoordinateGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitRows();
    fitColumns();
}

void CoordinateGrid::fitColumns()
{
    if (!model())
        return;
    const int columns = model()->columnCount();
    std::vector<int> shown;
    int least = 0;
    for (int c = 0; c < columns; ++c)
        if (!isColumnHidden(c)) {
            shown.push_back(c);
            least += columnLeast(c);
        }
    if (shown.empty())
        return;
    // A list widened with the splitter widens its columns alike; there is no horizontal scroll bar.
    const int extra = std::max(0, viewport()->width() - least);
    const int each = extra / int(shown.size());
    int left = extra - each * int(shown.size());
    for (int c : shown) {
        int w = columnLeast(c) + each;
        if (left > 0) {
            ++w;
            --left;
        }
        if (horizontalHeader()->sectionSize(c) != w)
            horizontalHeader()->resizeSection(c, w);
    }
}

void CoordinateGrid::fitRows()
{
    // The list shows only whole rows: what is left below the last of them stays empty, so with ScrollPerItem
    // the top row is never cut in half once the newest row sits at the bottom.
    const int row = std::max(1, verticalHeader()->defaultSectionSize());
    // The header row, where the list names its columns, keeps its strip above the rows.
    const int top = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int inside = height() - 2 * frameWidth() - top;
    const int spare = inside > row ? inside % row : 0;
    if (viewportMargins() != QMargins(0, top, 0, spare))
        setViewportMargins(0, top, 0, spare);
}

void CoordinateGrid::updateGeometries()
{
    // The table sets the margins for its headers; the strip below the last whole row goes back on.
    QTableView::updateGeometries();
    fitRows();
}

void CoordinateGrid::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    if (parent.isValid() || end < model()->rowCount() - 1) {
        needFullLayout(); // rows inserted before others move those
        return;
    }
    m_firstAdded = m_firstAdded < 0 ? start : std::min(m_firstAdded, start);
    m_lastAdded = std::max(m_lastAdded, end);
}

void CoordinateGrid::doItemsLayout()
{
    if (m_fullLayout) {
        m_fullLayout = false;
        m_firstAdded = m_lastAdded = -1;
        QTableView::doItemsLayout();
        return;
    }
    // Rows added at the end change only the vertical bar: set it as the table's layout would for rows of
    // one height. (The layout itself also sets the viewport margins for the hidden headers, which takes
    // away the strip fitRows keeps below the last whole row; putting it back resized the viewport twice
    // for every row added, each time repainting it whole.) Then repaint the added rows only: the scroll
    // to them has already moved the others as pixels.
    const int offsetBefore = verticalHeader()->offset();
    const int row = std::max(1, verticalHeader()->defaultSectionSize());
    const int visible = std::max(1, viewport()->height() / row);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setRange(0, std::max(0, model()->rowCount() - visible));
    if (verticalHeader()->offset() != offsetBefore) {
        viewport()->update();
    } else if (m_firstAdded >= 0) {
        const int top = rowViewportPosition(m_firstAdded);
        const int bottom = rowViewportPosition(m_lastAdded) + rowHeight(m_lastAdded);
        viewport()->update(QRect(0, top, viewport()->width(), bottom - top + 1));
    }
    m_firstAdded = m_lastAdded = -1;
}
