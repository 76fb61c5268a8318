#include "FormHarness.h"
#include "Magnifier.h"
#include "PictureView.h"
#include "PixelMagnifier.h"
#include "PrecisionAids.h"
#include "ViewPixels.h"
#include "ZoomLadder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace qln::test;

void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace {

void openPattern(FormHarness &h, int w, int ht)
{
    const QString path = writeBmp(patternPicture(w, ht), h.dir.path(), QStringLiteral("pattern.bmp"));
    ASSERT_TRUE(h.open(path));
}

// zoom in tenths of a percent, as the view keeps it.
void setZoom(FormHarness &h, int zoom)
{
    TForm1 &f = h.form();
    h.pickZoom(zoom / 10.0);
    ASSERT_EQ(ui(f).Image1->zoom(), zoom);
    // Zoom keeps the middle of the pane; the tests work from the picture's top-left corner.
    ui(f).ScrollBox1->horizontalScrollBar()->setValue(0);
    ui(f).ScrollBox1->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
}

void moveTo(TForm1 &f, QPoint view, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent ev(QEvent::MouseMove, QPointF(view), ui(f).Image1->mapToGlobal(QPointF(view)), Qt::NoButton,
        Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(ui(f).Image1, &ev);
}

void leavePicture(TForm1 &f)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(ui(f).Image1, &leave);
}

// Keys go to the coordinate list, which has the focus after start-up; the aids must take them from there.
void key(TForm1 &f, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(ui(f).StringGrid1, k, modifiers);
    QCoreApplication::processEvents();
}

// View position showing picture pixel p when one does; below 100% the nearest before it.
QPoint viewOf(QPoint p, int zoom)
{
    return QPoint(qln::viewFromPicture(p.x(), zoom), qln::viewFromPicture(p.y(), zoom));
}

QString statusOf(const TForm1 &f, QPoint pixel)
{
    return QStringLiteral("%1, %2  ").arg(pixel.x() + 1).arg(f.document().height() - pixel.y());
}

// The colour a magnifier window shows for the cell (i, j), sampled inside the cell clear of any ring.
QRgb cellColour(const QImage &shot, const QRect &content, int i, int j)
{
    return shot.pixel(content.left() + i * qln::kMagnifierZoom + qln::kMagnifierZoom / 2,
        content.top() + j * qln::kMagnifierZoom + qln::kMagnifierZoom / 2 - 1);
}

// Compares every cell the magnifier shows with the picture's own pixels round centre.
void expectCellsShowPicture(Magnifier &m, const QImage &picture, QPoint centre)
{
    const QImage shot = m.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int j = 0; j < qln::kMagnifierCells; ++j) {
        for (int i = 0; i < qln::kMagnifierCells; ++i) {
            const QPoint p = centre + QPoint(i - qln::kMagnifierReach, j - qln::kMagnifierReach);
            if (!picture.rect().contains(p))
                continue;
            ASSERT_EQ(cellColour(shot, m.contentRect(), i, j), picture.pixel(p) | 0xFF000000u)
                << "cell " << i << "," << j;
        }
    }
}

class MagnifierAtZoom : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(MagnifierAtZoom, ShowsThePicturesOwnPixelsOutlinedWithTheTextsAClickRecords)
{
    FormHarness h;
    TForm1 &f = h.form();
    openPattern(h, 300, 200);
    const int z = GetParam();
    setZoom(h, z);
    // A pixel that 12.5% shows too (every eighth).
    const QPoint pixel(40, 24);
    moveTo(f, viewOf(pixel, z), Qt::ShiftModifier);

    ASSERT_TRUE(ui(f).Magnifier1->isVisible());
    EXPECT_EQ(ui(f).Magnifier1->pixel(), pixel);
    EXPECT_EQ(ui(f).Magnifier1->caption(), QStringLiteral("X: 41  Y: 176"));
    EXPECT_EQ(f.panelText(StatusPanel::Cursor), QStringLiteral("41, 176  "));
    expectCellsShowPicture(*ui(f).Magnifier1, f.document().picture(), pixel);
    const QImage shot = ui(f).Magnifier1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint centreCell = ui(f).Magnifier1->contentRect().topLeft()
        + QPoint(qln::kMagnifierReach, qln::kMagnifierReach) * qln::kMagnifierZoom;
    EXPECT_EQ(shot.pixel(centreCell), qln::kMagnifierRingInner);
    EXPECT_EQ(shot.pixel(centreCell - QPoint(1, 1)), qln::kMagnifierRingOuter);

    // A Shift-click records as ever, and the new marker shows in the magnifier.
    const QImage before = shot;
    h.click(viewOf(pixel, z).x(), viewOf(pixel, z).y(), Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.document().pointCount(), 1);
    ASSERT_TRUE(ui(f).Magnifier1->isVisible());
    expectCellsShowPicture(*ui(f).Magnifier1, f.document().picture(), pixel);
    EXPECT_NE(ui(f).Magnifier1->grab().toImage().convertToFormat(QImage::Format_RGB32), before);
}

INSTANTIATE_TEST_SUITE_P(Zooms, MagnifierAtZoom, ::testing::Values(1000, 4000, 250, 125));

TEST(Magnifier, ComesWithShiftOverThePictureAndGoesWithShiftOrThePointer)
{
    FormHarness h;
    TForm1 &f = h.form();
    openPattern(h, 300, 200);
    moveTo(f, { 50, 50 });
    EXPECT_FALSE(ui(f).Magnifier1->isVisible());
    QTest::keyPress(ui(f).StringGrid1, Qt::Key_Shift);
    EXPECT_TRUE(ui(f).Magnifier1->isVisible());
    QTest::keyRelease(ui(f).StringGrid1, Qt::Key_Shift);
    EXPECT_FALSE(ui(f).Magnifier1->isVisible());

    QTest::keyPress(ui(f).StringGrid1, Qt::Key_Shift);
    ASSERT_TRUE(ui(f).Magnifier1->isVisible());
    leavePicture(f);
    EXPECT_FALSE(ui(f).Magnifier1->isVisible());
    QTest::keyRelease(ui(f).StringGrid1, Qt::Key_Shift);
    QTest::keyPress(ui(f).StringGrid1, Qt::Key_Shift);
    EXPECT_FALSE(ui(f).Magnifier1->isVisible()) << "Shift away from the picture";
    QTest::keyRelease(ui(f).StringGrid1, Qt::Key_Shift);

    // Moving with Shift held shows it; a move without Shift (released elsewhere) hides it.
    moveTo(f, { 60, 60 }, Qt::ShiftModifier);
    EXPECT_TRUE(ui(f).Magnifier1->isVisible());
    moveTo(f, { 61, 60 });
    EXPECT_FALSE(ui(f).Magnifier1->isVisible());
    // Beyond the picture's right edge inside a wider pane there is nothing to magnify.
    ASSERT_GT(ui(f).ScrollBox1->viewport()->width(), 310);
    ui(f).Image1->resize(320, 200);
    moveTo(f, { 310, 60 }, Qt::ShiftModifier);
    EXPECT_FALSE(ui(f).Magnifier1->isVisible());
}

TEST(Magnifier, StaysOnTheScreenBesideThePointerNearTheRightAndBottomEdges)
{
    FormHarness h;
    TForm1 &f = h.form();
    openPattern(h, 3000, 2000);
    const QRect screen = f.screen()->availableGeometry();
    QWidget *viewport = ui(f).ScrollBox1->viewport();
    const QSize size = ui(f).Magnifier1->size();

    struct Row
    {
        QPoint inViewport; // from the viewport's corner: positive from top-left, negative from bottom-right
        bool flippedX, flippedY;
    };
    const std::vector<Row> rows = {
        { { 20, 20 }, false, false },
        { { -3, 20 }, true, false },
        { { 20, -3 }, false, true },
        { { -3, -3 }, true, true },
    };
    for (const Row &r : rows) {
        const QPoint inVp((r.inViewport.x() < 0 ? viewport->width() : 0) + r.inViewport.x(),
            (r.inViewport.y() < 0 ? viewport->height() : 0) + r.inViewport.y());
        const QPoint view = ui(f).Image1->mapFrom(viewport, inVp);
        const QPoint pointer = ui(f).Image1->mapToGlobal(view);
        // Only meaningful where the window reaches the screen's edges, as a maximised one does.
        ASSERT_EQ(r.flippedX, screen.right() - pointer.x() < size.width() + qln::kPointerReach + 4);
        ASSERT_EQ(r.flippedY, screen.bottom() - pointer.y() < size.height() + qln::kPointerReach + 4);
        moveTo(f, view, Qt::ShiftModifier);
        ASSERT_TRUE(ui(f).Magnifier1->isVisible());
        const QRect g = ui(f).Magnifier1->frameGeometry();
        EXPECT_TRUE(screen.contains(g)) << inVp.x() << "," << inVp.y();
        EXPECT_FALSE(g.intersects(qln::pointerBox(pointer))) << inVp.x() << "," << inVp.y();
        EXPECT_EQ(g.right() < pointer.x(), r.flippedX);
        EXPECT_EQ(g.bottom() < pointer.y(), r.flippedY);
    }
}

class ArrowKeysAtZoom : public ::testing::TestWithParam<int>
{
};

TEST_P(ArrowKeysAtZoom, StepToTheNeighbouringPicturePixelAndSpaceRecordsThere)
{
    FormHarness h;
    TForm1 &f = h.form();
    openPattern(h, 300, 200);
    const int z = GetParam();
    setZoom(h, z);
    struct Row
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int presses;
        QPoint delta;
    };
    const std::vector<Row> rows = {
        { Qt::Key_Right, Qt::NoModifier, 1, { 1, 0 } },
        { Qt::Key_Left, Qt::NoModifier, 1, { -1, 0 } },
        { Qt::Key_Down, Qt::NoModifier, 1, { 0, 1 } },
        { Qt::Key_Up, Qt::NoModifier, 1, { 0, -1 } },
        { Qt::Key_Right, Qt::NoModifier, 3, { 3, 0 } },
        { Qt::Key_Right, Qt::ShiftModifier, 1, { 10, 0 } },
        { Qt::Key_Up, Qt::ShiftModifier, 2, { 0, -20 } },
        { Qt::Key_Left, Qt::KeypadModifier, 1, { -1, 0 } },
    };
    const QPoint start(40, 24);
    int points = 0;
    for (const Row &r : rows) {
        moveTo(f, viewOf(start, z));
        ASSERT_EQ(ui(f).Precision->pointerPixel(), start);
        for (int i = 0; i < r.presses; ++i)
            key(f, r.key, r.mods);
        const QPoint want = start + r.delta;
        EXPECT_EQ(ui(f).Precision->pointerPixel(), want) << r.key << " x" << r.presses;
        EXPECT_EQ(f.panelText(StatusPanel::Cursor), statusOf(f, want));
        const QPoint v = ui(f).Precision->pointerViewPos();
        if (z >= qln::kZoomWhole) {
            EXPECT_EQ(QPoint(qln::pictureFromView(v.x(), z), qln::pictureFromView(v.y(), z)), want);
        }
        key(f, Qt::Key_Space);
        ASSERT_EQ(f.document().pointCount(), ++points);
        EXPECT_EQ(f.document().points()->last().X, want.x());
        EXPECT_EQ(f.document().points()->last().Y, want.y());
        EXPECT_EQ(h.gridText(points - 1, 0), QString::number(want.x() + 1));
        EXPECT_EQ(h.gridText(points - 1, 1), QString::number(f.document().height() - want.y()));
    }
    // The edge of the picture stops the pointer.
    moveTo(f, viewOf({ 2, 1 }, z));
    key(f, Qt::Key_Left, Qt::ShiftModifier);
    key(f, Qt::Key_Up);
    key(f, Qt::Key_Up);
    EXPECT_EQ(ui(f).Precision->pointerPixel(), QPoint(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Zooms, ArrowKeysAtZoom, ::testing::Values(250, 1000, 4000, 125));

class SpaceAtZoom : public ::testing::TestWithParam<int>
{
};

TEST_P(SpaceAtZoom, RecordsTheSameRowPixelsAndStatusAsAClickOnThatPixel)
{
    FormHarness h;
    TForm1 &f = h.form();
    openPattern(h, 300, 200);
    const int z = GetParam();
    setZoom(h, z);
    const QPoint first = viewOf({ 20, 150 }, z);
    const QPoint second = viewOf({ 57, 33 }, z);
    h.click(first.x(), first.y());

    auto snapshot = [&] {
        QStringList s;
        s << h.gridText(1, 0) << h.gridText(1, 1) << QString::number(f.document().pointCount());
        for (StatusPanel panel : { StatusPanel::Radius, StatusPanel::Distance, StatusPanel::Points })
            s << f.panelText(panel);
        s << QString::number(f.document().points()->last().X) << QString::number(f.document().points()->last().Y);
        return s;
    };
    h.click(second.x(), second.y());
    const QStringList byClick = snapshot();
    const QImage pictureByClick = f.document().picture().copy();
    ui(f).EditUndo1->trigger();
    ASSERT_EQ(f.document().pointCount(), 1);

    moveTo(f, second);
    key(f, Qt::Key_Space);
    EXPECT_EQ(snapshot(), byClick);
    EXPECT_EQ(f.document().picture(), pictureByClick);
    EXPECT_TRUE(ui(f).EditUndo1->isEnabled());
    // Undo takes a keyboard point away like any other.
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.document().pointCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Zooms, SpaceAtZoom, ::testing::Values(1000, 4000, 125));

TEST(PrecisionKeys, DoWhatTheyDidWhileThePointerIsAwayFromThePicture)
{
    FormHarness h;
    TForm1 &f = h.form();
    openPattern(h, 300, 200);
    h.click(10, 10);
    h.click(20, 20);
    h.click(30, 30);
    ui(f).StringGrid1->setFocus();
    ui(f).StringGrid1->setCurrentIndex(f.document().points()->index(0, 0));

    leavePicture(f);
    key(f, Qt::Key_Down);
    EXPECT_EQ(ui(f).StringGrid1->currentIndex().row(), 1) << "the list should have had the key";
    key(f, Qt::Key_Space);
    EXPECT_EQ(f.document().pointCount(), 3);

    moveTo(f, { 100, 100 });
    key(f, Qt::Key_Down);
    EXPECT_EQ(ui(f).StringGrid1->currentIndex().row(), 1) << "over the picture the key moves the pointer";
    EXPECT_EQ(ui(f).Precision->pointerPixel(), QPoint(100, 101));
    // With Ctrl the arrows are not ours.
    key(f, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(ui(f).Precision->pointerPixel(), QPoint(100, 101));
}

TEST(PrecisionKeys, ScrollThePaneWhenThePointerWouldLeaveItsVisiblePart)
{
    FormHarness h;
    TForm1 &f = h.form();
    openPattern(h, 2000, 1500);
    setZoom(h, 4000);
    QWidget *viewport = ui(f).ScrollBox1->viewport();
    QScrollBar *hbar = ui(f).ScrollBox1->horizontalScrollBar();
    QScrollBar *vbar = ui(f).ScrollBox1->verticalScrollBar();
    hbar->setValue(0);
    vbar->setValue(0);
    const QPoint start = ui(f).Image1->mapFrom(viewport, QPoint(viewport->width() - 3, viewport->height() - 3));
    moveTo(f, start);
    const QPoint pixel = ui(f).Precision->pointerPixel();
    for (int i = 0; i < 5; ++i) {
        key(f, Qt::Key_Right);
        key(f, Qt::Key_Down);
    }
    EXPECT_EQ(ui(f).Precision->pointerPixel(), pixel + QPoint(5, 5));
    EXPECT_GT(hbar->value(), 0);
    EXPECT_GT(vbar->value(), 0);
    const QPoint seen = ui(f).Image1->mapTo(viewport, ui(f).Precision->pointerViewPos());
    EXPECT_TRUE(viewport->rect().contains(seen)) << seen.x() << "," << seen.y();

    // Moving inside the part in sight does not scroll.
    const int h0 = hbar->value();
    key(f, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(hbar->value(), h0);
}
