#include "unit1.h"

#include "ImageList.h"
#include "PictureView.h"
#include "Sound.h"

#include <QAction>
#include <QScrollBar>
#include <QTableView>

void TForm1::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button == Qt::RightButton) {
        if (EditUndo1->isEnabled())
            EditUndo1->trigger();
        return;
    }
    // Outside the picture the view can be larger than the zoomed picture for a moment.
    if (button != Qt::LeftButton || !m_document->contains(QPoint(x, y)))
        return;
    m_document->recordPoint(QPoint(x, y), PointStyle, PointColor);
    if (OptionsSound1->isChecked())
        qln::PlayClickSound();
    EditUndo1->setEnabled(true);
    FileSave1->setEnabled(true);
    FileSaveAs1->setEnabled(true);
    FilePrint1->setEnabled(true);
}

void TForm1::Image1MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    setPanelText(4, QStringLiteral("%1, %2  ").arg(x + 1).arg(m_document->height() - y));
    showChartValues(QPoint(x, y));
}

void TForm1::EditUndo1Execute()
{
    if (m_document->pointCount() <= 0)
        return;
    m_document->undo();
    if (m_document->pointCount() == 0)
        ClearStringGrid1();
}

void TForm1::documentPointsChanged()
{
    scrollGridToLastRow();
    UpdateStatusBar();
}

void TForm1::ClearStringGrid1()
{
    if (EditUndo1)
        EditUndo1->setEnabled(false);
    m_document->clearPoints();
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
