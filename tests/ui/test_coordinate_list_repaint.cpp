#include "Document.h"
#include "FormHarness.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qln::test;

namespace {

// What the screen shows of the list (the window's backing store) against the list drawn afresh: rows
// added at the end repaint only themselves, so any row left stale would show here.
void expectListOnScreenIsCurrent(TForm1 &f, const char *when)
{
    QCoreApplication::processEvents();
    QWidget *viewport = ui(f).StringGrid1->viewport();
    const QPoint at = viewport->mapTo(&f, QPoint(0, 0));
    const QImage shown = f.screen()
                             ->grabWindow(f.winId(), at.x(), at.y(), viewport->width(), viewport->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size()) << when;
    EXPECT_TRUE(shown == fresh) << when << ": the list on screen differs from the list drawn afresh";
}

TEST(CoordinateListRepaint, RowsAddedOneByOneLookAsIfTheListWereDrawnWhole)
{
    FormHarness h;
    TForm1 &f = h.form();
    ASSERT_TRUE(h.open(writeBmp(patternPicture(400, 300), h.dir.path(), QStringLiteral("p.bmp"))));
    const int visibleRows = ui(f).StringGrid1->viewport()->height() / 18;
    for (int i = 0; i < visibleRows + 15; ++i) {
        h.click(5 + (i * 37) % 390, 5 + (i * 23) % 290);
        QCoreApplication::processEvents();
        if (i == 3 || i >= visibleRows - 2)
            expectListOnScreenIsCurrent(f, "recording");
    }
    ASSERT_GT(ui(f).StringGrid1->verticalScrollBar()->value(), 0) << "the list must have scrolled";
    expectListOnScreenIsCurrent(f, "after scrolling");
    // With the value columns, undo, and recording again after an undo.
    qln::ChartAxesReference r;
    r.pixels = { QPointF(0, 299), QPointF(399, 299), QPointF(0, 299), QPointF(0, 0) };
    r.values = { 0, 1, 0, 1 };
    f.document().setChartAxes(*qln::ChartAxes::make(r));
    expectListOnScreenIsCurrent(f, "axes applied");
    for (int i = 0; i < 5; ++i)
        ui(f).EditUndo1->trigger();
    expectListOnScreenIsCurrent(f, "undo");
    for (int i = 0; i < 8; ++i) {
        h.click(7 + i * 11, 9 + i * 7);
        expectListOnScreenIsCurrent(f, "recording with values");
    }
    // Redo puts undone rows back at the end the same way.
    ui(f).EditUndo1->trigger();
    ui(f).EditUndo1->trigger();
    for (int i = 0; i < 2; ++i) {
        ui(f).EditRedo1->trigger();
        expectListOnScreenIsCurrent(f, "redo");
    }
    // Back to an empty list.
    f.document().removeChartAxes();
    while (ui(f).EditUndo1->isEnabled())
        ui(f).EditUndo1->trigger();
    expectListOnScreenIsCurrent(f, "all undone");
}

} // namespace
