#include "FormHarness.h"
#include "PictureView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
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
    void expectShowing(int percent)
    {
        EXPECT_EQ(f.ZoomPercent(), percent);
        EXPECT_EQ(ui(f).ComboBox1->currentText(), QStringLiteral("%1%").arg(percent));
        EXPECT_EQ(ui(f).Image1->zoomPercent(), percent);
        EXPECT_EQ(ui(f).ViewZoomIn1->isEnabled(), percent < 400) << percent;
        EXPECT_EQ(ui(f).ViewZoomOut1->isEnabled(), percent > 25) << percent;
    }
};

TEST_F(ZoomTest, TheListHoldsTheTenLevels)
{
    QStringList items;
    for (int i = 0; i < ui(f).ComboBox1->count(); ++i)
        items << ui(f).ComboBox1->itemText(i);
    EXPECT_EQ(items.join(QLatin1Char(' ')), QStringLiteral("25% 50% 75% 100% 125% 150% 200% 250% 300% 400%"));
    EXPECT_FALSE(ui(f).ComboBox1->isEditable());
    EXPECT_EQ(ui(f).ComboBox1->maxVisibleItems(), 10);
    EXPECT_EQ(ui(f).ComboBox1->currentIndex(), 3);
    // The desktop's usual zoom keys; the keys themselves are tried in the desktop key tests.
    EXPECT_EQ(ui(f).ViewZoomIn1->shortcuts(),
        (QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+=")) }));
    EXPECT_EQ(ui(f).ViewZoomOut1->shortcuts(), QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+-")) });
}

TEST_F(ZoomTest, StepsInAndOutWithTheirEnabledStates)
{
    openPicture(200, 100);
    for (int percent : { 125, 150, 200, 250, 300, 400 }) {
        ui(f).ViewZoomIn1->trigger();
        expectShowing(percent);
    }
    f.ViewZoomIn1Execute(); // at the top nothing happens, even called directly
    expectShowing(400);
    for (int percent : { 300, 250, 200, 150, 125, 100, 75, 50, 25 }) {
        ui(f).ViewZoomOut1->trigger();
        expectShowing(percent);
        EXPECT_EQ(ui(f).Image1->size(), QSize(qRound(200 * percent / 100.0), qRound(100 * percent / 100.0)));
    }
    f.ViewZoomOut1Execute();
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

    // The menu keeps the specified arithmetic about the middle of the pane.
    const int sx = hbar->value();
    const int vw = ui(f).Image1->width();
    const int half = ui(f).ScrollBox1->width() / 2;
    ui(f).ViewZoomIn1->trigger();
    const double want = 3000 * 1.0 / vw * (sx + half) - half;
    EXPECT_NEAR(hbar->value(), want, 0.5);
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
