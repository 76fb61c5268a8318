// The Extract menu and panel in the real window: picking records nothing, the proposal stays out of the
// picture's pixels until Accept, Accept is one step of the history, Escape gives up, clicks edit the
// proposal, and a click on nothing says why.
#include "ExtractPanel.h"
#include "FormHarness.h"
#include "PictureView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace qln::test;

namespace {

// White paper with one blue curve across, antialiased as a plotting program draws it.
QImage chart()
{
    QImage img(320, 200, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(31, 119, 180), 2));
    QPainterPath path;
    for (int x = 20; x <= 300; ++x) {
        const double y = 100 + 60 * std::sin((x - 20) / 45.0);
        x == 20 ? path.moveTo(x, y) : path.lineTo(x, y);
    }
    p.drawPath(path);
    return img;
}

// The curve's centre in picture pixels (a pixel's centre is its whole position; the painter's pixel
// centres lie half a pixel in).
double curveY(double x)
{
    return 100 + 60 * std::sin((x + 0.5 - 20) / 45.0) - 0.5;
}
QPoint onCurve(int x)
{
    return QPoint(x, int(std::lround(curveY(x))));
}

struct Window
{
    Window()
    {
        EXPECT_TRUE(h.open(writeBmp(chart(), h.dir.path(), QStringLiteral("chart.bmp"))));
        ui(h.form()).OptionsSound1->setChecked(false);
        panel = h.form().findChild<ExtractPanel *>();
        clean = h.form().document().picture().copy();
        // Enter and Escape are shortcuts of the active window.
        h.form().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&h.form()));
        h.form().pictureView()->setFocus();
    }
    void traceAt(QPoint p)
    {
        panel->TraceLine1->trigger();
        h.click(p.x(), p.y());
        panel->waitForWork();
    }
    FormHarness h;
    ExtractPanel *panel = nullptr;
    QImage clean;
};

TEST(ExtractWindow, MenuSitsAfterOptionsWithItsThreeCommands)
{
    FormHarness h;
    QStringList menus;
    for (QAction *a : h.form().menuBar()->actions())
        menus << a->text();
    const qsizetype options = menus.indexOf(QStringLiteral("&Options"));
    ASSERT_GE(options, 0);
    EXPECT_EQ(menus.value(options + 1), QStringLiteral("E&xtract"));
    auto *panel = h.form().findChild<ExtractPanel *>();
    ASSERT_NE(panel, nullptr);
    QStringList items;
    for (QAction *a : panel->ExtractMenu->actions())
        items << a->text();
    EXPECT_EQ(items,
        QStringList({ QStringLiteral("Trace &Line"), QStringLiteral("Find &Markers"), QStringLiteral("&Bars") }));
}

// Pick, see the proposal (not in the pixels), accept it as one batch, undo it at once pixel for pixel.
TEST(ExtractWindow, AcceptRecordsTheProposalAsOneStep)
{
    Window w;
    w.traceAt(onCurve(100));
    EXPECT_EQ(w.h.form().document().pointCount(), 0);
    const std::vector<QPointF> proposed = w.panel->proposal();
    ASSERT_GT(proposed.size(), 20u) << w.panel->message().toStdString();
    EXPECT_EQ(w.h.form().document().picture(), w.clean);
    EXPECT_NEAR(proposed.front().x(), 20, 2);
    EXPECT_NEAR(proposed.back().x(), 300, 2);
    for (const QPointF &p : proposed)
        EXPECT_NEAR(p.y(), curveY(p.x()), 1.0);

    QTest::mouseClick(w.panel->acceptButton(), Qt::LeftButton);
    EXPECT_EQ(w.h.form().document().pointCount(), int(proposed.size()));
    EXPECT_NE(w.h.form().document().picture(), w.clean);
    EXPECT_TRUE(w.panel->proposal().empty());
    ui(w.h.form()).EditUndo1->trigger();
    EXPECT_EQ(w.h.form().document().pointCount(), 0);
    EXPECT_EQ(w.h.form().document().picture(), w.clean);
}

// Escape gives up picking and the proposal; the next click records a point as ever.
TEST(ExtractWindow, EscapeGivesUpAndClicksRecordAgain)
{
    Window w;
    w.panel->TraceLine1->trigger();
    EXPECT_TRUE(w.panel->picking());
    QTest::keyClick(w.h.form().pictureView(), Qt::Key_Escape);
    EXPECT_FALSE(w.panel->picking());
    w.traceAt(onCurve(100));
    ASSERT_FALSE(w.panel->proposal().empty());
    QTest::keyClick(w.h.form().pictureView(), Qt::Key_Escape);
    EXPECT_TRUE(w.panel->proposal().empty());
    EXPECT_EQ(w.h.form().document().picture(), w.clean);
    w.h.click(10, 10);
    EXPECT_EQ(w.h.form().document().pointCount(), 1);
}

// On a proposed point a click takes it out; elsewhere on the curve it adds the centre found there; Enter
// on the picture accepts.
TEST(ExtractWindow, ClicksEditTheProposalAndEnterAccepts)
{
    Window w;
    w.traceAt(onCurve(100));
    const size_t before = w.panel->proposal().size();
    ASSERT_GT(before, 3u);
    const QPointF second = w.panel->proposal()[1];
    w.h.click(int(std::lround(second.x())), int(std::lround(second.y())));
    EXPECT_EQ(w.panel->proposal().size(), before - 1);
    const QPoint between = onCurve(int(std::lround(second.x())) + 1);
    w.h.click(between.x(), between.y() + 1);
    ASSERT_EQ(w.panel->proposal().size(), before);
    EXPECT_NEAR(w.panel->proposal().back().y(), curveY(w.panel->proposal().back().x()), 1.0);
    EXPECT_EQ(w.h.form().document().pointCount(), 0);
    QTest::keyClick(w.h.form().pictureView(), Qt::Key_Return);
    EXPECT_EQ(w.h.form().document().pointCount(), int(before));
}

// A click on the paper finds nothing to tell apart, says so and records nothing.
TEST(ExtractWindow, NothingFoundSaysWhy)
{
    Window w;
    w.panel->FindMarkers1->trigger();
    w.h.click(5, 5);
    w.panel->waitForWork();
    EXPECT_TRUE(w.panel->proposal().empty());
    EXPECT_EQ(w.panel->message(),
        QStringLiteral(
            "Nearly every pixel of the region has this colour: lower the tolerance or pick another colour."));
    EXPECT_EQ(w.h.form().document().pointCount(), 0);
    EXPECT_FALSE(w.panel->acceptButton()->isEnabled());
}

} // namespace
