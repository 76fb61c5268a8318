#include "Document.h"
#include "FormHarness.h"
#include "PictureView.h"

#include "Magnifier.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace qln::test;

namespace {

bool magenta(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 120 && qBlue(c) > 200;
}

// The grid lines the view shows: magenta view pixels along a row or a column.
int magentaAlongColumn(const QImage &view, int x)
{
    int n = 0;
    for (int y = 0; y < view.height(); ++y)
        n += magenta(view.pixel(x, y));
    return n;
}

int magentaAnywhere(const QImage &view)
{
    int n = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            n += magenta(view.pixel(x, y));
    return n;
}

class ExactValuesWindow : public ::testing::Test
{
protected:
    FormHarness h;
    TForm1 &f = h.form();

    void SetUp() override
    {
        QImage white(400, 300, QImage::Format_RGB888);
        white.fill(Qt::white);
        ASSERT_TRUE(h.open(writeBmp(white, h.dir.path(), QStringLiteral("white.bmp"))));
        f.resize(900, 700);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // X 0 .. 10 over pixels 50 .. 350, Y 0 .. 100 over rows 250 .. 50 (top-left based).
    void applyAxes()
    {
        qln::ChartAxesReference r;
        r.pixels = { QPointF(50, 250), QPointF(350, 250), QPointF(50, 250), QPointF(50, 50) };
        r.values = { 0, 10, 0, 100 };
        f.document().setChartAxes(*qln::ChartAxes::make(r));
    }
    QImage view() { return ui(f).Image1->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace

// View, Calibration Grid: round values and the references drawn over the picture at the zoom, never
// into its pixels; off, without axes or after Remove, nothing.
TEST_F(ExactValuesWindow, CalibrationGridIsDrawnOverThePictureOnly)
{
    QAction *grid = ui(f).ViewCalibrationGrid;
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(ui(f).ViewMenu->actions().contains(grid));
    EXPECT_TRUE(grid->isCheckable());
    EXPECT_FALSE(grid->isEnabled());
    applyAxes();
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(magentaAnywhere(view()), 0);
    const QImage pixelsBefore = f.document().picture().copy();
    grid->trigger();
    ASSERT_TRUE(grid->isChecked());
    QImage shown = view();
    // Round values every 2 (of about 13 across the picture): x = 0, 2, 4 ... 10 on columns 50, 110,
    // 170 ... 350; x = 1 between them has none, only the horizontal lines crossing.
    for (int x : { 50, 110, 170, 350 })
        EXPECT_GT(magentaAlongColumn(shown, x), 250) << "column " << x;
    EXPECT_LT(magentaAlongColumn(shown, 80), 40);
    EXPECT_EQ(f.document().picture(), pixelsBefore);
    // At 200 % the lines follow the zoom: x = 2 on picture column 110 is view columns 220 and 221.
    h.pickZoom(200);
    QCoreApplication::processEvents();
    shown = view();
    EXPECT_GT(std::max(magentaAlongColumn(shown, 220), magentaAlongColumn(shown, 221)), 250);
    EXPECT_LT(magentaAlongColumn(shown, 160), 60);
    h.pickZoom(100);
    grid->trigger();
    EXPECT_EQ(magentaAnywhere(view()), 0);
    grid->trigger();
    f.document().removeChartAxes();
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(magentaAnywhere(view()), 0);
    EXPECT_EQ(f.document().picture(), pixelsBefore);
}

// Options, Uncertainty in Values: the magnifier shows "x ± dx, y ± dy" (a click's half pixel and the
// references' carried through the axes), and the settings file keeps the option once it was on.
TEST_F(ExactValuesWindow, MagnifierShowsTheUncertaintyWhileTheOptionIsOn)
{
    QAction *option = ui(f).OptionsUncertainty;
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(ui(f).OptionsMenu->actions().contains(option));
    applyAxes();
    auto shiftMove = [&](QPoint view) {
        QMouseEvent move(QEvent::MouseMove, QPointF(view), ui(f).Image1->mapToGlobal(QPointF(view)), Qt::NoButton,
            Qt::NoButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(ui(f).Image1, &move);
    };
    shiftMove(QPoint(200, 150));
    ASSERT_TRUE(ui(f).Magnifier1->isVisible());
    EXPECT_EQ(ui(f).Magnifier1->valueLine(), QStringLiteral("x: 5.00  y: 50.0"));
    option->trigger();
    // x: 10 over 300 pixels, a click and four references of half a pixel at the chart's middle give
    // sqrt(0.5) x 0.5 pixels' worth each way (worked out in the core's tests).
    EXPECT_EQ(ui(f).Magnifier1->valueLine(), QStringLiteral("5.000 \u00b1 0.024, 50.00 \u00b1 0.35"));
    // Copy List gets the two columns after the values.
    h.click(200, 150);
    ui(f).EditCopyList1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QStringLiteral("X\tY\tx\ty\tx_err\ty_err\n201\t150\t5.00\t50.0\t0.024\t0.35\n"));
    h.dialogs.answers.push_back(QMessageBox::No); // the point is not saved
    option->trigger();
    EXPECT_EQ(ui(f).Magnifier1->valueLine(), QStringLiteral("x: 5.00  y: 50.0"));
    option->trigger();
    f.close();
    QFile ini(h.iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("UNCERTAINTY=1"));
}

TEST(ExactValuesSettings, OptionsNeverTurnedOnLeaveTheSettingsFileAsItWas)
{
    FormHarness h;
    h.form().close();
    QFile ini(h.iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("UNCERTAINTY"));
}

// Options, Snap to Centre (Ctrl+Shift+K): a click 3 pixels off a marker records its centre to a
// hundredth of a pixel, drawn on the nearest pixel; the magnifier marks where a click would land; off,
// or away from anything, the pixel as clicked.
TEST(SnapToCentreWindow, ClicksNearAMarkerRecordItsCentre)
{
    FormHarness h;
    TForm1 &f = h.form();
    QImage chart(300, 200, QImage::Format_RGB888);
    chart.fill(Qt::white);
    {
        QPainter p(&chart);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 60, 200));
        // Centre (120.3, 80.6) in the frame of clicks; the painter's pixel (x, y) spans x .. x + 1.
        p.drawEllipse(QPointF(120.8, 81.1), 4.0, 4.0);
    }
    ASSERT_TRUE(h.open(writeBmp(chart, h.dir.path(), QStringLiteral("marker.bmp"))));
    QAction *snap = ui(f).OptionsSnapToCentre;
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(ui(f).OptionsMenu->actions().contains(snap));
    EXPECT_EQ(snap->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    EXPECT_FALSE(snap->isChecked());

    h.click(123, 78);
    ASSERT_EQ(f.document().pointCount(), 1);
    EXPECT_EQ(f.document().point(0).fine(), QPointF(123, 78));
    EXPECT_EQ(f.document().point(0).precision, 1.0);
    ui(f).EditUndo1->trigger();

    snap->trigger();
    QMouseEvent move(QEvent::MouseMove, QPointF(123, 78), ui(f).Image1->mapToGlobal(QPointF(123, 78)), Qt::NoButton,
        Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(ui(f).Image1, &move);
    ASSERT_TRUE(ui(f).Magnifier1->isVisible());
    ASSERT_TRUE(ui(f).Magnifier1->refined());
    EXPECT_LT(QLineF(*ui(f).Magnifier1->refined(), QPointF(120.3, 80.6)).length(), 0.1);

    h.click(123, 78);
    ASSERT_EQ(f.document().pointCount(), 1);
    const qln::TPointData &p = f.document().point(0);
    EXPECT_LT(QLineF(p.fine(), QPointF(120.3, 80.6)).length(), 0.1);
    EXPECT_EQ(p.precision, 0.01);
    EXPECT_EQ(QPoint(p.X, p.Y), QPoint(120, 81)); // the marker on the nearest pixel
    // Away from the marker nothing moves.
    h.click(250, 150);
    EXPECT_EQ(f.document().point(1).fine(), QPointF(250, 150));
    h.dialogs.answers.push_back(QMessageBox::No); // the points are not saved
    f.close();
    QFile ini(h.iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("SNAP TO CENTRE=1"));
}
