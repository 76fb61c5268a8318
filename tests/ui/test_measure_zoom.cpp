#include "FormHarness.h"
#include "PictureView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

class ZoomTest : public ::testing::Test
{
protected:
    FormHarness h;
    TForm1 &f = h.form();

    void openPicture(int w, int h_)
    {
        const QString path = writeBmp(patternPicture(w, h_), h.dir.path(), QStringLiteral("z%1x%2.bmp").arg(w).arg(h_));
        ASSERT_TRUE(h.open(path));
        f.activateWindow();
        QApplication::setActiveWindow(&f);
    }
    void choose(int index)
    {
        ui(f).ComboBox1->setCurrentIndex(index);
        emit ui(f).ComboBox1->activated(index); // what a choice in the open list sends
    }
    // The state the three controls and the view must agree on.
    void expectShowing(double percent)
    {
        EXPECT_EQ(f.ZoomPercent(), percent);
        EXPECT_EQ(ui(f).ComboBox1->currentText(), QString::number(percent) + QLatin1Char('%'));
        EXPECT_EQ(ui(f).Image1->zoom(), qRound(percent * 10));
        EXPECT_EQ(ui(f).ViewZoomIn1->isEnabled(), percent < 1600) << percent;
        EXPECT_EQ(ui(f).ViewZoomOut1->isEnabled(), percent > 10) << percent;
    }
};

TEST_F(ZoomTest, TheListHoldsTheTenLevelsThenTheOnesBeyond)
{
    QStringList items;
    for (int i = 0; i < ui(f).ComboBox1->count(); ++i)
        items << ui(f).ComboBox1->itemText(i);
    EXPECT_EQ(items.join(QLatin1Char(' ')),
        QStringLiteral("25% 50% 75% 100% 125% 150% 200% 250% 300% 400% 10% 12.5% 800% 1600%"));
    EXPECT_FALSE(ui(f).ComboBox1->isEditable());
    EXPECT_EQ(ui(f).ComboBox1->maxVisibleItems(), 14);
    EXPECT_EQ(ui(f).ComboBox1->currentIndex(), 3);
    // The desktop's usual zoom keys; the keys themselves are tried in the desktop key tests.
    EXPECT_EQ(ui(f).ViewZoomIn1->shortcuts(),
        (QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+=")) }));
    EXPECT_EQ(ui(f).ViewZoomOut1->shortcuts(), QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+-")) });
}

TEST_F(ZoomTest, StepsInAndOutWithTheirEnabledStates)
{
    // 96 rows: every level gives whole rows, so the sizes below need no rounding rule.
    openPicture(200, 96);
    // The wheel goes past the actions' enabled states.
    const auto wheel = [&](int delta) {
        const QPointF at(20, 20);
        QWheelEvent ev(at, ui(f).Image1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
            Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&ev);
        qApp->notify(ui(f).Image1, &ev);
    };
    for (int percent : { 125, 150, 200, 250, 300, 400, 800, 1600 }) {
        ui(f).ViewZoomIn1->trigger();
        expectShowing(percent);
    }
    wheel(120); // at the top nothing happens, even from the wheel
    expectShowing(1600);
    for (double percent : { 800.0, 400.0, 300.0, 250.0, 200.0, 150.0, 125.0, 100.0, 75.0, 50.0, 25.0, 12.5, 10.0 }) {
        ui(f).ViewZoomOut1->trigger();
        expectShowing(percent);
        EXPECT_EQ(ui(f).Image1->size(), QSize(qRound(200 * percent / 100.0), qRound(96 * percent / 100.0)));
    }
    EXPECT_EQ(ui(f).Image1->size(), QSize(20, 10)) << "9.6 rows round to 10";
    wheel(-120);
    expectShowing(10);
    ui(f).ViewZoomIn1->trigger();
    expectShowing(12.5);
    EXPECT_EQ(ui(f).Image1->size(), QSize(25, 12));
    ui(f).ViewZoomIn1->trigger();
    expectShowing(25);

    // A new picture always starts at 100% with both commands on.
    ui(f).ViewZoomIn1->trigger();
    ui(f).ViewZoomIn1->trigger();
    ui(f).ViewZoomIn1->trigger();
    openPicture(60, 40);
    EXPECT_EQ(f.ZoomPercent(), 100);
    EXPECT_EQ(ui(f).ComboBox1->currentText(), QStringLiteral("100%"));
    EXPECT_TRUE(ui(f).ViewZoomIn1->isEnabled());
    EXPECT_TRUE(ui(f).ViewZoomOut1->isEnabled());
    EXPECT_EQ(ui(f).Image1->size(), QSize(60, 40));
}

TEST_F(ZoomTest, ChoosingFromTheListAndTheFocusRule)
{
    openPicture(200, 100);
    ui(f).ComboBox1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ui(f).ComboBox1);
    choose(3); // the level already shown
    EXPECT_EQ(f.ZoomPercent(), 100);
    EXPECT_EQ(QApplication::focusWidget(), ui(f).ComboBox1) << "nothing changed, the focus stays";
    choose(6);
    expectShowing(200);
    EXPECT_EQ(QApplication::focusWidget(), ui(f).StringGrid1);
    ui(f).ViewZoomIn1->trigger();
    expectShowing(250);

    // The keyboard on the list is a choice too.
    ui(f).ComboBox1->setFocus();
    QTest::keyClick(ui(f).ComboBox1, Qt::Key_Up);
    expectShowing(200);
    EXPECT_EQ(QApplication::focusWidget(), ui(f).StringGrid1);

    // No selection leaves the zoom alone.
    ui(f).ComboBox1->setCurrentIndex(-1);
    emit ui(f).ComboBox1->activated(-1);
    EXPECT_EQ(f.ZoomPercent(), 200);
}

// A choice made with the mouse in the list's popup takes the list's hint away with the popup.
TEST_F(ZoomTest, TheListsHintGoesWithItsPopup)
{
    openPicture(200, 100);
    QStatusTipEvent tip(ui(f).ComboBox1->statusTip());
    QApplication::sendEvent(ui(f).ComboBox1, &tip);
    ASSERT_EQ(f.panelText(StatusPanel::Hint), QStringLiteral("Change scale of view"));
    QCursor::setPos(ui(f).Image1->mapToGlobal(QPoint(50, 50))); // where the chosen entry was, say
    ui(f).ComboBox1->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui(f).ComboBox1->view()->isVisible(); }, 2000));
    choose(6);
    ui(f).ComboBox1->hidePopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.panelText(StatusPanel::Hint).isEmpty(); }, 2000))
        << f.panelText(StatusPanel::Hint).toStdString();
    expectShowing(200);
}

TEST_F(ZoomTest, ViewSizesRoundHalvesToEven)
{
    openPicture(101, 75);
    struct Row
    {
        int index;
        QSize size;
    };
    // 50.5 -> 50 and 37.5 -> 38; 151.5 -> 152 and 112.5 -> 112; 25.25 -> 25 and 18.75 -> 19.
    for (const Row r :
        { Row { 1, { 50, 38 } }, Row { 5, { 152, 112 } }, Row { 0, { 25, 19 } }, Row { 9, { 404, 300 } } }) {
        choose(r.index);
        EXPECT_EQ(ui(f).Image1->size(), r.size) << r.index;
    }
}

TEST_F(ZoomTest, TheMiddleOfThePaneStaysInPlace)
{
    openPicture(1000, 300);
    // A pane 552 pixels wide overall, as in the worked example.
    const int total = ui(f).Splitter1->width() - ui(f).Splitter1->handleWidth();
    ui(f).Splitter1->setSizes({ total - 552, 552 });
    QApplication::processEvents();
    ASSERT_EQ(ui(f).ScrollBox1->width(), 552);
    QScrollBar *bar = ui(f).ScrollBox1->horizontalScrollBar();
    ASSERT_EQ(bar->value(), 0);

    ui(f).ViewZoomIn1->trigger(); // 100% -> 125%: round(1250 / 1000 * (0 + 276) - 276)
    EXPECT_EQ(bar->value(), 69);

    // Scrolled fully left, zooming out gives a negative position: the bar stays at 0.
    bar->setValue(0);
    ui(f).ViewZoomOut1->trigger();
    ui(f).ViewZoomOut1->trigger(); // 125% -> 100% -> 75%: round(750 / 1000 * 276 - 276) = -69
    EXPECT_EQ(bar->value(), 0);
    expectShowing(75);

    // From the middle of a scrolled view: at 100%, scrolled to 300, the middle column is 576; at 200% it is
    // 1152, so the new position is 1152 - 276.
    choose(3);
    bar->setValue(300);
    choose(6);
    EXPECT_EQ(bar->value(), 876);
}

TEST_F(ZoomTest, ClicksRecordPicturePixelsWithTheTextsOf100Percent)
{
    openPicture(640, 480);
    struct Row
    {
        int index; // list level
        QPoint view; // where the click lands on the view
        QPoint picture; // the pixel it falls on
    };
    const Row rows[] = {
        { 6, { 101, 51 }, { 50, 25 } }, // 200%
        { 0, { 10, 20 }, { 40, 80 } }, // 25%
        { 0, { 159, 119 }, { 636, 476 } }, { 4, { 126, 63 }, { 100, 50 } }, // 125%
        { 2, { 77, 301 }, { 102, 401 } }, // 75%
    };
    for (const Row &r : rows) {
        choose(r.index);
        h.click(r.view.x(), r.view.y());
        const int row = f.document().pointCount() - 1;
        ASSERT_EQ(f.document().points()->at(row).X, r.picture.x()) << r.index;
        ASSERT_EQ(f.document().points()->at(row).Y, r.picture.y()) << r.index;
        const QString xText = h.gridText(row, 0), yText = h.gridText(row, 1);
        h.move(r.view.x(), r.view.y());
        EXPECT_EQ(f.panelText(StatusPanel::Cursor), QStringLiteral("%1, %2  ").arg(xText, yText));
        choose(3);
        h.click(r.picture.x(), r.picture.y());
        EXPECT_EQ(h.gridText(row + 1, 0), xText) << r.index;
        EXPECT_EQ(h.gridText(row + 1, 1), yText) << r.index;
    }
    EXPECT_EQ(h.gridText(0, 0), QStringLiteral("51"));
    EXPECT_EQ(h.gridText(0, 1), QStringLiteral("455"));
}

// Ctrl + wheel keeps the picture point under the pointer where it is, zooming in and out; the menu's
// Zoom In afterwards still keeps the middle of the pane.
TEST_F(ZoomTest, ControlWheelZoomsAboutThePointer)
{
    openPicture(3000, 2400);
    QScrollBar *hbar = ui(f).ScrollBox1->horizontalScrollBar();
    QScrollBar *vbar = ui(f).ScrollBox1->verticalScrollBar();
    hbar->setValue(400);
    vbar->setValue(300);
    ASSERT_EQ(hbar->value(), 400);
    const QPoint pointer(230, 170); // in the pane
    const auto pixelUnderPointer = [&] {
        return QPointF((hbar->value() + pointer.x()) * 100.0 / f.ZoomPercent(),
            (vbar->value() + pointer.y()) * 100.0 / f.ZoomPercent());
    };
    const QPointF start = pixelUnderPointer();
    ASSERT_EQ(start, QPointF(630, 470));
    const auto wheel = [&](int delta) {
        const QPointF at = QPointF(pointer) + QPointF(hbar->value(), vbar->value()); // on the picture view
        QWheelEvent ev(at, ui(f).Image1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
            Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&ev);
        qApp->notify(ui(f).Image1, &ev);
    };
    for (const int delta : { 120, 120, 120, 120, -120, -120, -120, -120, -120, -120, 120 }) {
        wheel(delta);
        const QPointF now = pixelUnderPointer();
        EXPECT_NEAR(now.x(), start.x(), 1.0) << "at " << f.ZoomPercent() << "%";
        EXPECT_NEAR(now.y(), start.y(), 1.0) << "at " << f.ZoomPercent() << "%";
    }
    expectShowing(75);

    // The menu zooms about the middle of the pane: the picture point there stays there.
    const int sx = hbar->value();
    const int vw = ui(f).Image1->width();
    const int half = ui(f).ScrollBox1->width() / 2;
    ui(f).ViewZoomIn1->trigger();
    const double want = 3000 * 1.0 / vw * (sx + half) - half;
    EXPECT_NEAR(hbar->value(), want, 0.5);
}

// After a zoom from the keys and after a scroll, the X/Y panel shows the pixel now under a pointer that
// did not move: what Space would record, not what was under it before.
TEST_F(ZoomTest, ReadoutsFollowThePixelUnderAStillPointerAfterZoomAndScroll)
{
    openPicture(3000, 2400);
    PictureView *view = ui(f).Image1;
    const QPoint inPane(230, 170);
    QCursor::setPos(ui(f).ScrollBox1->viewport()->mapToGlobal(inPane));
    const auto expectPanelShowsPointer = [&](const char *after) {
        const QPoint pixel = view->pictureAt(view->mapFromGlobal(QCursor::pos()));
        const QString wanted = QStringLiteral("%1, %2  ").arg(pixel.x() + 1).arg(f.document().height() - pixel.y());
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.panelText(StatusPanel::Cursor) == wanted; }, 2000))
            << after << ": " << f.panelText(StatusPanel::Cursor).toStdString() << " instead of "
            << wanted.toStdString();
    };
    QMouseEvent move(QEvent::MouseMove, QPointF(view->mapFromGlobal(QCursor::pos())), QPointF(QCursor::pos()),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    expectPanelShowsPointer("the first move");
    const QString before = f.panelText(StatusPanel::Cursor);
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(f.ZoomPercent(), 125);
    expectPanelShowsPointer("Ctrl++");
    EXPECT_NE(f.panelText(StatusPanel::Cursor), before);
    ui(f).ViewZoomOut1->trigger();
    ui(f).ViewZoomOut1->trigger();
    expectPanelShowsPointer("Zoom Out");
    ui(f).ScrollBox1->verticalScrollBar()->setValue(ui(f).ScrollBox1->verticalScrollBar()->value() + 200);
    expectPanelShowsPointer("a scroll");
}

// Fit to Window shows the whole picture as large as the pane allows, and the list shows that zoom.
TEST_F(ZoomTest, FitToWindowShowsTheWholePictureAsLargeAsItFits)
{
    EXPECT_EQ(ui(f).ViewFitToWindow1->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    EXPECT_TRUE(ui(f).ViewMenu->actions().contains(ui(f).ViewFitToWindow1));
    for (const QSize picture : { QSize(4000, 500), QSize(1200, 2400), QSize(40, 30) }) {
        openPicture(picture.width(), picture.height());
        QTest::keyClick(&f, Qt::Key_0, Qt::ControlModifier);
        const QSize pane = ui(f).ScrollBox1->maximumViewportSize();
        const QSize shown = ui(f).Image1->size();
        EXPECT_LE(shown.width(), pane.width()) << picture.width();
        EXPECT_LE(shown.height(), pane.height()) << picture.width();
        // One percent more would not fit (or the ladder's top is reached).
        const double p = f.ZoomPercent();
        EXPECT_TRUE(p == 1600 || qRound(picture.width() * (p + 1) / 100.0) > pane.width()
            || qRound(picture.height() * (p + 1) / 100.0) > pane.height())
            << p << "% for " << picture.width() << " x " << picture.height();
        EXPECT_EQ(ui(f).ScrollBox1->horizontalScrollBar()->maximum(), 0) << "nothing left to scroll to";
        EXPECT_EQ(ui(f).ScrollBox1->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(ui(f).ComboBox1->currentText().isEmpty() ? ui(f).ComboBox1->placeholderText()
                                                           : ui(f).ComboBox1->currentText(),
            QString::number(p) + QLatin1Char('%'));
    }
    // Eight times the pane's width: 12.5% fits exactly, where 12% would waste a twenty-fifth of it.
    {
        const QSize pane = ui(f).ScrollBox1->maximumViewportSize();
        openPicture(pane.width() * 8, 80);
        ui(f).ViewFitToWindow1->trigger();
        EXPECT_EQ(f.ZoomPercent(), 12.5);
        EXPECT_EQ(ui(f).Image1->width(), pane.width());
        EXPECT_EQ(ui(f).ComboBox1->currentText(), QStringLiteral("12.5%"));
    }
    // From a fitted zoom, Zoom In goes on to the next level of the ladder.
    openPicture(4000, 500);
    ui(f).ViewFitToWindow1->trigger();
    const double fitted = f.ZoomPercent();
    ui(f).ViewZoomIn1->trigger();
    EXPECT_GT(f.ZoomPercent(), fitted);
    EXPECT_GE(ui(f).ComboBox1->currentIndex(), 0);
}

// The middle button drags the picture in its pane and records nothing.
TEST_F(ZoomTest, MiddleButtonDragPansThePicture)
{
    openPicture(3000, 2400);
    PictureView *view = ui(f).Image1;
    QScrollBar *hbar = ui(f).ScrollBox1->horizontalScrollBar();
    QScrollBar *vbar = ui(f).ScrollBox1->verticalScrollBar();
    hbar->setValue(500);
    vbar->setValue(400);
    const QPoint at(700, 600); // on the view
    const auto send = [&](QEvent::Type type, QPoint viewPos, Qt::MouseButtons buttons) {
        QMouseEvent ev(
            type, QPointF(viewPos), QPointF(view->mapToGlobal(viewPos)), Qt::MiddleButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &ev);
    };
    send(QEvent::MouseButtonPress, at, Qt::MiddleButton);
    // The view moves under the pointer as it scrolls: each move is given where the pointer is now.
    send(QEvent::MouseMove, view->mapFromGlobal(view->mapToGlobal(at) - QPoint(120, 80)), Qt::MiddleButton);
    EXPECT_EQ(hbar->value(), 620);
    EXPECT_EQ(vbar->value(), 480);
    send(QEvent::MouseMove, view->mapFromGlobal(view->mapToGlobal(view->mapFromGlobal(QPoint())) + QPoint()),
        Qt::MiddleButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(f.document().pointCount(), 0) << "the middle button records nothing";
    const int h = hbar->value();
    send(QEvent::MouseMove, at + QPoint(50, 50), Qt::NoButton);
    EXPECT_EQ(hbar->value(), h) << "released: moving no longer pans";
}

TEST_F(ZoomTest, ControlWheelZoomsAndThePlainWheelScrolls)
{
    openPicture(3000, 3000);
    auto wheel = [this](int delta, Qt::KeyboardModifiers mods) {
        const QPointF at(40, 40);
        QWheelEvent ev(at, ui(f).Image1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
            Qt::NoScrollPhase, false);
        // As from the window system: only such events travel on to the pane when the view ignores them.
        QSpontaneKeyEvent::setSpontaneous(&ev);
        qApp->notify(ui(f).Image1, &ev);
    };
    wheel(120, Qt::ControlModifier);
    expectShowing(125);
    wheel(240, Qt::ControlModifier);
    expectShowing(200);
    wheel(60, Qt::ControlModifier); // half a notch waits for the other half
    expectShowing(200);
    wheel(60, Qt::ControlModifier);
    expectShowing(250);
    wheel(-120, Qt::ControlModifier);
    expectShowing(200);
    const int before = ui(f).ScrollBox1->verticalScrollBar()->value();
    wheel(-120, Qt::NoModifier);
    expectShowing(200);
    EXPECT_GT(ui(f).ScrollBox1->verticalScrollBar()->value(), before) << "the plain wheel still scrolls";
}

} // namespace
