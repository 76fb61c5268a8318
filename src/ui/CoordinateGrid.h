#pragma once
// The coordinate list's view: whole rows only (the newest one at the bottom once it has scrolled), and
// columns that are never narrower than the widest text they can hold, sharing any further width evenly.
// After rows are added Qt lays out and repaints every visible row; recording adds one row at a time, so
// with a long list each click repainted the whole list (twice as much of it with the chart value
// columns). Here rows added at the end repaint only themselves (the scroll to them moves the others as
// pixels); every other change goes Qt's usual way.
#include <QTableView>

#include <vector>

class CoordinateGrid : public QTableView
{
    Q_OBJECT
public:
    explicit CoordinateGrid(QWidget *parent = nullptr);
    void setModel(QAbstractItemModel *model) override;
    // The least width of a column; 0 for the designed width.
    void setColumnLeast(int column, int width);
    int columnLeast(int column) const;
    // The width the list needs to show every column at its least width, with its scroll bar and frame.
    int neededWidth() const;
    static constexpr int kDesignedColumnWidth = 38;
    void doItemsLayout() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void updateGeometries() override;

private:
    void fitColumns();
    void fitRows();
    void needFullLayout() { m_fullLayout = true; }

    std::vector<int> m_least;
    bool m_fullLayout = true; // something other than rows added at the end since the last layout
    int m_firstAdded = -1;
    int m_lastAdded = -1;
};
