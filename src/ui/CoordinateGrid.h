#pragma once
// The coordinate list's view: whole rows only (the newest one at the bottom once it has scrolled), and
// columns that are never narrower than the widest text they can hold, sharing any further width evenly.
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();
    void fitRows();
    std::vector<int> m_least;
};
