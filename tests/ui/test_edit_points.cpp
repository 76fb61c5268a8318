// Redo and Delete Points in the real window: menu, keys, the list's selection and the actions' states.
#include "FormHarness.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

const QPoint kSpots[] = { { 40, 40 }, { 41, 41 }, { 42, 40 }, { 80, 30 }, { 40, 42 }, { 10, 60 } };

// A picture with a point on every spot, the sound off.
struct Marked
{
    Marked()
    {
        const QString path = writeBmp(patternPicture(120, 90), h.dir.path(), QStringLiteral("p.bmp"));
        EXPECT_TRUE(h.open(path));
        ui(h.form()).OptionsSound1->setChecked(false);
        clean = h.form().document().picture().copy();
        for (const QPoint p : kSpots)
            h.click(p.x(), p.y());
        full = h.form().document().picture().copy();
        h.form().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&h.form()));
    }
    TForm1 &f() { return h.form(); }
    // Clicks the row's first cell in the list, with modifiers for Shift and Ctrl.
    void clickRow(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTableView *grid = ui(f()).StringGrid1;
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cell.center());
    }
    QList<int> selectedRows()
    {
        QList<int> rows;
        for (const QModelIndex &i : ui(h.form()).StringGrid1->selectionModel()->selectedRows())
            rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    FormHarness h;
    QImage clean;
    QImage full;
};

// The picture that recording only the given spots, in order, would have given.
QImage recordedAlone(const QImage &clean, const std::vector<QPoint> &spots)
{
    qln::Document doc;
    doc.start(clean, qln::PictureSource());
    for (const QPoint p : spots)
        doc.recordPoint(p, 1, 255);
    return doc.picture();
}

} // namespace

TEST(EditPoints, RedoAndDeleteSitInTheEditMenuAfterUndoWithTheirKeysAndNoButtons)
{
    FormHarness h;
    TForm1 &f = h.form();
    const QList<QAction *> edit = ui(f).EditMenu->actions();
    ASSERT_GE(edit.size(), 2);
    EXPECT_EQ(edit[0], ui(f).EditUndo1);
    EXPECT_EQ(edit[1], ui(f).EditRedo1);
    EXPECT_TRUE(edit.contains(ui(f).EditDelete1));
    EXPECT_EQ(ui(f).EditRedo1->text(), QStringLiteral("&Redo"));
    EXPECT_EQ(ui(f).EditRedo1->toolTip(), QStringLiteral("Redo"));
    EXPECT_EQ(ui(f).EditRedo1->statusTip(), QStringLiteral("Record again the point last undone"));
    EXPECT_EQ(ui(f).EditRedo1->shortcuts(),
        (QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z")) }));
    EXPECT_EQ(ui(f).EditDelete1->text(), QStringLiteral("&Delete Points"));
    EXPECT_EQ(ui(f).EditDelete1->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_FALSE(ui(f).ToolBar1->actions().contains(ui(f).EditRedo1));
    EXPECT_FALSE(ui(f).ToolBar1->actions().contains(ui(f).EditDelete1));
    EXPECT_FALSE(ui(f).EditRedo1->isEnabled());
    EXPECT_FALSE(ui(f).EditDelete1->isEnabled());
}

TEST(EditPoints, RedoFromTheMenuAndBothKeysRecordsTheUndonePointsAgain)
{
    Marked m;
    TForm1 &f = m.f();
    const QString lastY = m.h.gridText(5, 1);
    for (int i = 0; i < 3; ++i)
        ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().pointCount(), 3);
    ASSERT_TRUE(ui(f).EditRedo1->isEnabled());
    ui(f).EditRedo1->trigger();
    QTest::keyClick(ui(f).StringGrid1, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(ui(f).StringGrid1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.document().pointCount(), 6);
    EXPECT_EQ(f.document().picture(), m.full);
    EXPECT_EQ(m.h.gridText(5, 1), lastY);
    EXPECT_EQ(f.panelText(StatusPanel::Points), QStringLiteral("Points: 6"));
    EXPECT_FALSE(ui(f).EditRedo1->isEnabled());

    // Undoing every point disables Undo, not Redo; a new point ends Redo.
    while (ui(f).EditUndo1->isEnabled())
        ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().picture(), m.clean);
    EXPECT_TRUE(ui(f).EditRedo1->isEnabled());
    ui(f).EditRedo1->trigger();
    EXPECT_TRUE(ui(f).EditUndo1->isEnabled());
    m.h.click(5, 5);
    EXPECT_FALSE(ui(f).EditRedo1->isEnabled());
    QTest::keyClick(ui(f).StringGrid1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.document().pointCount(), 2);

    // File New ends it too.
    ui(f).EditUndo1->trigger();
    ASSERT_TRUE(ui(f).EditRedo1->isEnabled());
    m.h.dialogs.answers.push_back(QMessageBox::No);
    ui(f).FileNew1->trigger();
    EXPECT_FALSE(ui(f).EditRedo1->isEnabled());
}

TEST(EditPoints, DeleteKeyAndMenuDeleteTheRowsPickedByClickShiftAndCtrl)
{
    Marked m;
    TForm1 &f = m.f();
    EXPECT_FALSE(ui(f).EditDelete1->isEnabled()) << "nothing picked yet";
    m.clickRow(1);
    m.clickRow(3, Qt::ShiftModifier);
    m.clickRow(5, Qt::ControlModifier);
    EXPECT_EQ(m.selectedRows(), (QList<int> { 1, 2, 3, 5 }));
    EXPECT_TRUE(ui(f).EditDelete1->isEnabled());
    const QString keptX = m.h.gridText(4, 0);

    QTest::keyClick(ui(f).StringGrid1, Qt::Key_Delete);
    EXPECT_EQ(f.document().pointCount(), 2);
    EXPECT_EQ(f.document().picture(), recordedAlone(m.clean, { kSpots[0], kSpots[4] }));
    EXPECT_EQ(m.h.gridText(1, 0), keptX);
    EXPECT_EQ(f.panelText(StatusPanel::Points), QStringLiteral("Points: 2"));
    EXPECT_TRUE(m.selectedRows().isEmpty());
    EXPECT_FALSE(ui(f).EditDelete1->isEnabled());

    // Undo puts them back, pixel for pixel; then it undoes the last point as always.
    ASSERT_TRUE(ui(f).EditUndo1->isEnabled());
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().pointCount(), 6);
    EXPECT_EQ(f.document().picture(), m.full);
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().pointCount(), 5);
    EXPECT_EQ(
        f.document().picture(), recordedAlone(m.clean, std::vector<QPoint>(std::begin(kSpots), std::end(kSpots) - 1)));

    // The menu command, on every point: the list empties and Undo still brings them back.
    ui(f).StringGrid1->selectAll();
    ASSERT_TRUE(ui(f).EditDelete1->isEnabled());
    ui(f).EditDelete1->trigger();
    EXPECT_EQ(f.document().pointCount(), 0);
    EXPECT_EQ(f.document().picture(), m.clean);
    EXPECT_EQ(f.document().points()->rowCount(), 1);
    EXPECT_TRUE(ui(f).EditUndo1->isEnabled());
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().pointCount(), 5);
}

TEST(EditPoints, PickedRowsLookPickedAndTheEmptyRowCannotBePicked)
{
    Marked m;
    TForm1 &f = m.f();
    QTableView *grid = ui(f).StringGrid1;
    m.clickRow(2);
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const auto inside = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        return shot.pixelColor(cell.right() - 2, cell.center().y());
    };
    EXPECT_NE(inside(2), inside(1)) << "a picked row shows as picked";
    EXPECT_EQ(inside(1), inside(3)) << "the others look alike";

    while (ui(f).EditUndo1->isEnabled())
        ui(f).EditUndo1->trigger();
    m.clickRow(0);
    EXPECT_TRUE(m.selectedRows().isEmpty()) << "the one empty row holds no point";
    EXPECT_FALSE(ui(f).EditDelete1->isEnabled());
}
