#include "unit1.h"

#include "ExtractPanel.h"
#include "ImageList.h"
#include "PictureView.h"
#include "Sound.h"

#include <QAction>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

void TForm1::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // Picking for extraction, drawing its region or editing its proposal records nothing.
    if (ExtractPanel1 && ExtractPanel1->pictureClicked(button, QPoint(x, y)))
        return;
    if (button == Qt::RightButton) {
        if (EditUndo1->isEnabled())
            EditUndo1->trigger();
        return;
    }
    // Outside the picture the view can be larger than the zoomed picture for a moment.
    if (button != Qt::LeftButton || !m_document->contains(QPoint(x, y)))
        return;
    if (m_pickingReference >= 0) {
        // The Chart Axes dialog's Pick: the click places a reference (snapped as a point would be),
        // never a point.
        pickedReference(clickPosition(QPoint(x, y)));
        return;
    }
    // While points move, a click (or Space) away from the markers records nothing.
    if (movingPoints())
        return;
    const qln::PointPosition at = clickPosition(QPoint(x, y));
    if (at.precision < 1.0)
        m_document->recordPoint(at, PointStyle, PointColor);
    else
        m_document->recordPoint(QPoint(x, y), PointStyle, PointColor);
    if (OptionsSound1->isChecked())
        qln::PlayClickSound();
}

void TForm1::Image1MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    setPanelText(StatusPanel::Cursor, QStringLiteral("%1, %2  ").arg(x + 1).arg(m_document->height() - y));
    showChartValues(QPoint(x, y));
}

void TForm1::EditUndo1Execute()
{
    if (!m_document->canUndo())
        return;
    // Undoing a deletion puts rows back among the picked ones, which would then pick other points.
    if (StringGrid1->selectionModel()->hasSelection())
        StringGrid1->clearSelection();
    m_document->undo();
    if (m_document->pointCount() == 0)
        ClearStringGrid1();
}

void TForm1::EditRedo1Execute()
{
    if (m_document->canRedo())
        m_document->redo();
}

void TForm1::EditDelete1Execute()
{
    std::vector<int> rows;
    for (const QModelIndex &index : StringGrid1->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The rows below move up; the selection would not follow them.
    StringGrid1->clearSelection();
    QScrollBar *bar = StringGrid1->verticalScrollBar();
    const int scrolled = bar->value();
    m_deletingPoints = true;
    m_document->deletePoints(std::move(rows));
    m_deletingPoints = false;
    // The list stays where the user was looking.
    bar->setValue(std::min(scrolled, bar->maximum()));
}

void TForm1::documentPointsChanged()
{
    // Rows added or taken at the end bring the end into sight; a move or a deletion leaves the list
    // where the user was looking.
    const int count = m_document->pointCount();
    if (!m_deletingPoints && count != m_shownPointCount)
        scrollGridToLastRow();
    m_shownPointCount = count;
    UpdateStatusBar();
    updateActions();
}

void TForm1::ClearStringGrid1()
{
    m_document->clearPoints();
    if (EditUndo1)
        updateActions();
}

void TForm1::scrollGridToLastRow()
{
    // With more rows than fit, the newest row is the bottom visible one.
    const int rowHeight = 18;
    const int visible = std::max(1, StringGrid1->viewport()->height() / rowHeight);
    const int rows = m_document->points()->rowCount();
    QScrollBar *bar = StringGrid1->verticalScrollBar();
    // The view lays out new rows later; set the range it will compute so the value sticks now.
    bar->setRange(0, std::max(0, rows - visible));
    if (visible < rows)
        bar->setValue(rows - visible);
    else
        bar->setValue(0);
}

void TForm1::OptionsSound1Execute()
{
    if (OptionsSound1->isChecked())
        qln::PlayClickSound();
    UpdateSound(OptionsSound1->isChecked());
}

void TForm1::UpdateSound(bool on)
{
    OptionsSound1->setChecked(on);
    OptionsSound1->setIcon(qln::imageListIcon(on ? 16 : 17));
}
