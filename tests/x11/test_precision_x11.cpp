#include "FormHarness.h"
#include "Magnifier.h"
#include "PictureView.h"
#include "PixelMagnifier.h"
#include "PrecisionAids.h"
#include "ViewPixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

using namespace qln::test;

void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace {

struct CloseDisplay
{
    void operator()(Display *d) const { XCloseDisplay(d); }
};

// Where the X server has the pointer, in root coordinates.
QPoint serverPointer(Display *display)
{
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return QPoint(rx, ry);
}

QPoint viewOf(QPoint p, int zoom)
{
    return QPoint(qln::viewFromPicture(p.x(), zoom), qln::viewFromPicture(p.y(), zoom));
}

class PrecisionOnX11 : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        display.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(display) << "needs an X display";
        h = std::make_unique<FormHarness>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&h->form()));
        ASSERT_TRUE(h->open(writeBmp(patternPicture(400, 300), h->dir.path(), QStringLiteral("p.bmp"))));
        TForm1 &f = h->form();
        h->pickZoom(GetParam() / 10.0);
        ui(f).ScrollBox1->horizontalScrollBar()->setValue(0);
        ui(f).ScrollBox1->verticalScrollBar()->setValue(0);
        QTest::qWait(50);
    }
    void TearDown() override { h.reset(); }

    // Puts the real pointer on a view position, as the user's hand would, and waits until the window saw it.
    bool userMovesTo(QPoint view)
    {
        TForm1 &f = h->form();
        const int z = ui(f).Image1->zoom();
        const QPoint want(qln::pictureFromView(view.x(), z), qln::pictureFromView(view.y(), z));
        QCursor::setPos(ui(f).Image1->mapToGlobal(view));
        return QTest::qWaitFor(
            [&] { return ui(f).Precision->pointerOnPicture() && ui(f).Precision->pointerPixel() == want; }, 3000);
    }

    std::unique_ptr<Display, CloseDisplay> display;
    std::unique_ptr<FormHarness> h;
};

} // namespace

TEST_P(PrecisionOnX11, ArrowKeysMoveTheRealPointerAndTheMovesItCausesDoNotUndoTheSteps)
{
    TForm1 &f = h->form();
    const int z = GetParam();
    const QPoint start(40, 28);
    ASSERT_TRUE(userMovesTo(viewOf(start, z)));

    // Three steps in a row, faster than the server reports the pointer's moves back.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(ui(f).StringGrid1, Qt::Key_Right);
    QTest::keyClick(ui(f).StringGrid1, Qt::Key_Down);
    QTest::qWait(300);
    const QPoint want = start + QPoint(3, 1);
    EXPECT_EQ(ui(f).Precision->pointerPixel(), want);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return serverPointer(display.get()) == ui(f).Image1->mapToGlobal(viewOf(want, z)); }, 3000))
        << "server pointer at " << serverPointer(display.get()).x() << "," << serverPointer(display.get()).y();

    QTest::keyClick(ui(f).StringGrid1, Qt::Key_Space);
    ASSERT_EQ(f.document().pointCount(), 1);
    EXPECT_EQ(QPoint(f.document().points()->last().X, f.document().points()->last().Y), want);

    // The hand moves the mouse again: the pointer's own position counts from then on.
    ASSERT_TRUE(userMovesTo(viewOf({ 100, 60 }, z)));
}

TEST_P(PrecisionOnX11, TheMagnifierIsOnTheScreenBesideThePointerShowingThePicturesPixels)
{
    TForm1 &f = h->form();
    const int z = GetParam();
    ASSERT_TRUE(userMovesTo(viewOf({ 60, 48 }, z)));
    // Shift stays down after the step (a key click would let go of it).
    QTest::keyPress(ui(f).StringGrid1, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyRelease(ui(f).StringGrid1, Qt::Key_Right);
    const QPoint pixel(70, 48);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ui(f).Magnifier1->isVisible() && ui(f).Magnifier1->pixel() == pixel; }, 3000));

    const QRect content(ui(f).Magnifier1->mapToGlobal(ui(f).Magnifier1->contentRect().topLeft()),
        ui(f).Magnifier1->contentRect().size());
    const QPoint pointer = serverPointer(display.get());
    EXPECT_FALSE(content.intersects(qln::pointerBox(pointer)));
    const QImage expected = qln::magnifiedPixels(f.document().picture(), pixel);
    QImage shot;
    const bool same = QTest::qWaitFor(
        [&] {
            shot = QGuiApplication::primaryScreen()
                       ->grabWindow(0, content.x(), content.y(), content.width(), content.height())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
            return shot == expected;
        },
        3000);
    EXPECT_TRUE(same) << "the screen shows something else where the magnifier is";
    QTest::keyRelease(ui(f).StringGrid1, Qt::Key_Shift);
    EXPECT_FALSE(ui(f).Magnifier1->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Zooms, PrecisionOnX11, ::testing::Values(250, 1000, 4000)); // tenths of a percent
