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
    if (button != Qt::LeftButton)
        return;
    const int z = ZoomPercent();
    const int px = int(qint64(x) * 100 / z);
    const int py = int(qint64(y) * 100 / z);
    if (px < 0 || py < 0 || px >= PictureWidth || py >= PictureHeight)
        return; // outside the picture (the view can be larger than the zoomed picture for a moment)
    qln::TPointData point = qln::savePointPixels(picture(), px, py);
    point.xText = px + 1;
    // Lower-left based from the picture's own height, so every zoom records the same Y for a pixel.
    point.yText = PictureHeight - py;
    Points->append(std::move(point));
    PointCount = Points->count();
    scrollGridToLastRow();
    DrawPoint(px, py, PointStyle, PointColor);
    if (OptionsSound1->isChecked())
        qln::PlayClickSound();
    UpdateStatusBar();
    EditUndo1->setEnabled(true);
    FileSave1->setEnabled(true);
    FileSaveAs1->setEnabled(true);
    FilePrint1->setEnabled(true);
}

void TForm1::Image1MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    const int z = ZoomPercent();
    const int px = int(qint64(x) * 100 / z);
    const int py = int(qint64(y) * 100 / z);
    setPanelText(4, QStringLiteral("%1, %2  ").arg(px + 1).arg(PictureHeight - py));
}

void TForm1::EditUndo1Execute()
{
    if (PointCount <= 0)
        return;
    const qln::TPointData last = Points->takeLast();
    PointCount = Points->count();
    qln::restorePointPixels(picture(), last);
    pictureChanged(QRect(last.X - 2, last.Y - 2, 5, 5));
    if (PointCount == 0)
        ClearStringGrid1();
    scrollGridToLastRow();
    UpdateStatusBar();
}

void TForm1::ClearStringGrid1()
{
    if (EditUndo1)
        EditUndo1->setEnabled(false);
    if (Points && Points->count() > 0)
        Points->clear();
    PointCount = 0;
}

void TForm1::scrollGridToLastRow()
{
    // With more rows than fit, the newest row is the bottom visible one.
    const int rowHeight = 18;
    const int visible = std::max(1, StringGrid1->viewport()->height() / rowHeight);
    const int rows = Points->rowCount();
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
