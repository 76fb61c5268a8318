// The Extract menu and panel in the real window: picking records nothing, the proposal stays out of the
// picture's pixels until Accept, Accept is one step of the history, Escape gives up, clicks edit the
// proposal, and a click on nothing says why.
#include "ExtractPanel.h"
#include "FormHarness.h"
#include "PictureView.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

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

// Orange discs in a row above green bars standing on one baseline; two of the bars a lighter green.
const QColor markerOrange(255, 127, 14), barGreen(44, 160, 44), lighterGreen(70, 180, 70);
constexpr int barBase = 190, barWidth = 20;
QPointF markerCentre(int i)
{
    return QPointF(30 + 36 * i, 40);
}
int barLeft(int i)
{
    return 40 + 50 * i;
}
int barHeight(int i)
{
    return 40 + 17 * i;
}
bool lighter(int i)
{
    return i == 1 || i == 3;
}
// Where a bar's point belongs: the middle of its top edge (a pixel's centre at whole numbers).
QPointF barTop(int i)
{
    return QPointF(barLeft(i) + (barWidth - 1) / 2.0, barBase - barHeight(i) - 0.5);
}
QImage markersAndBars()
{
    QImage img(360, 220, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(markerOrange);
    // Drawn with the painter's pixel centres half a pixel in, so the true centre is a whole pixel.
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(markerCentre(i) + QPointF(0.5, 0.5), 5.5, 5.5);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(lighter(i) ? lighterGreen : barGreen);
        p.drawRect(QRect(barLeft(i), barBase - barHeight(i), barWidth, barHeight(i)));
    }
    return img;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}
// How far the nearest of set lies from p.
double nearest(const std::vector<QPointF> &set, QPointF p)
{
    double best = 1e9;
    for (const QPointF &q : set)
        best = std::min(best, distance(p, q));
    return best;
}

struct Window
{
    explicit Window(const QImage &picture = chart())
    {
        EXPECT_TRUE(h.open(writeBmp(picture, h.dir.path(), QStringLiteral("chart.bmp"))));
        ui(h.form()).OptionsSound1->setChecked(false);
        panel = h.form().findChild<ExtractPanel *>();
        clean = h.form().document().picture().copy();
        // Enter and Escape are shortcuts of the active window.
        h.form().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&h.form()));
        h.form().pictureView()->setFocus();
    }
    void traceAt(QPoint p) { pick(panel->TraceLine1, p); }
    void pick(QAction *method, QPoint p)
    {
        method->trigger();
        h.click(p.x(), p.y());
        panel->waitForWork();
    }
    void clickAt(QPointF p)
    {
        h.click(int(std::lround(p.x())), int(std::lround(p.y())));
        panel->waitForWork();
    }
    // Types a new value into one of the panel's boxes, as a user replaces what it shows.
    void type(const char *box, const QString &text)
    {
        auto *field = panel->findChild<QAbstractSpinBox *>(QLatin1String(box));
        ASSERT_NE(field, nullptr) << box;
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        panel->waitForWork();
    }
    // Accept, then one Undo; the recorded points are checked in between by the caller's check.
    void acceptThenUndo(const std::function<void()> &checkRecorded)
    {
        const size_t proposed = panel->proposal().size();
        QTest::mouseClick(panel->acceptButton(), Qt::LeftButton);
        EXPECT_EQ(h.form().document().pointCount(), int(proposed));
        EXPECT_TRUE(panel->proposal().empty());
        checkRecorded();
        ui(h.form()).EditUndo1->trigger();
        EXPECT_EQ(h.form().document().pointCount(), 0);
        EXPECT_EQ(h.form().document().picture(), clean);
    }
    std::vector<QPointF> recorded()
    {
        std::vector<QPointF> out;
        for (int i = 0; i < h.form().document().pointCount(); ++i)
            out.emplace_back(h.form().document().point(i).X, h.form().document().point(i).Y);
        return out;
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
    w.clickAt(QPointF(between.x(), between.y() + 1));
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

// One click on a marker proposes every marker at its centre; a larger least gap thins them out; a click
// on one left out adds it back at its centre; Accept records them, one Undo takes them all back.
TEST(ExtractWindow, FindMarkersFlow)
{
    Window w(markersAndBars());
    w.pick(w.panel->FindMarkers1, markerCentre(2).toPoint());
    std::vector<QPointF> all;
    for (int i = 0; i < 9; ++i)
        all.push_back(markerCentre(i));
    ASSERT_EQ(w.panel->proposal().size(), all.size()) << w.panel->message().toStdString();
    for (const QPointF &m : all)
        EXPECT_LE(nearest(w.panel->proposal(), m), 0.5) << m.x();
    EXPECT_EQ(w.h.form().document().picture(), w.clean);

    // Markers 36 px apart: a least gap of 50 keeps at most every other one.
    w.type("minGap", QStringLiteral("50"));
    const std::vector<QPointF> thinned = w.panel->proposal();
    EXPECT_GE(thinned.size(), 4u);
    EXPECT_LE(thinned.size(), 5u);
    for (size_t i = 1; i < thinned.size(); ++i)
        EXPECT_GE(distance(thinned[i], thinned[i - 1]), 50);
    const auto left = std::find_if(all.begin(), all.end(), [&](QPointF m) { return nearest(thinned, m) > 5; });
    ASSERT_NE(left, all.end());
    w.clickAt(*left + QPointF(2, -1));
    ASSERT_EQ(w.panel->proposal().size(), thinned.size() + 1);
    EXPECT_LE(distance(w.panel->proposal().back(), *left), 0.5);
    EXPECT_EQ(w.h.form().document().pointCount(), 0);

    const std::vector<QPointF> proposed = w.panel->proposal();
    w.acceptThenUndo([&] {
        for (const QPointF &p : w.recorded())
            EXPECT_LE(nearest(proposed, p), 1.0) << p.x() << ", " << p.y();
    });
}

// One click inside a bar proposes the top of every bar of its colour, within the tolerance typed; Accept
// and Undo as one step.
TEST(ExtractWindow, BarsFlow)
{
    Window w(markersAndBars());
    w.pick(w.panel->Bars1, QPoint(barLeft(2) + 5, barBase - 10));
    ASSERT_EQ(w.panel->proposal().size(), 6u) << w.panel->message().toStdString();
    for (int i = 0; i < 6; ++i)
        EXPECT_LE(nearest(w.panel->proposal(), barTop(i)), 1.0) << "bar " << i;

    // The two lighter bars lie a few units of colour away: a tolerance of 2 leaves them out.
    w.type("tolerance", QStringLiteral("2"));
    ASSERT_EQ(w.panel->proposal().size(), 4u) << w.panel->message().toStdString();
    for (const int i : { 0, 2, 4, 5 })
        EXPECT_LE(nearest(w.panel->proposal(), barTop(i)), 1.0) << "bar " << i;
    // A click on a proposed end takes it out.
    w.clickAt(barTop(4));
    EXPECT_EQ(w.panel->proposal().size(), 3u);
    EXPECT_GT(nearest(w.panel->proposal(), barTop(4)), 5);

    w.acceptThenUndo([&] {
        for (const int i : { 0, 2, 5 })
            EXPECT_LE(nearest(w.recorded(), barTop(i)), 1.0) << "bar " << i;
    });
}

// "Draw" as the region: two clicks on opposite corners (either way round) record nothing and narrow the
// proposal to the markers inside.
TEST(ExtractWindow, DrawnRegionNarrowsTheProposal)
{
    Window w(markersAndBars());
    w.pick(w.panel->FindMarkers1, markerCentre(3).toPoint());
    ASSERT_EQ(w.panel->proposal().size(), 9u) << w.panel->message().toStdString();
    auto *region = w.panel->findChild<QComboBox *>(QStringLiteral("region"));
    ASSERT_NE(region, nullptr);
    QTest::keyClicks(region, QStringLiteral("D"));
    ASSERT_EQ(region->currentText(), QStringLiteral("Draw"));
    EXPECT_EQ(w.panel->message(), QStringLiteral("Click two opposite corners of the region on the picture."));
    // From below right of marker 5 to above left of marker 2.
    w.clickAt(markerCentre(5) + QPointF(14, 20));
    EXPECT_EQ(w.panel->proposal().size(), 9u);
    w.clickAt(markerCentre(2) - QPointF(14, 20));
    EXPECT_EQ(w.h.form().document().pointCount(), 0);
    ASSERT_EQ(w.panel->proposal().size(), 4u) << w.panel->message().toStdString();
    for (int i = 2; i <= 5; ++i)
        EXPECT_LE(nearest(w.panel->proposal(), markerCentre(i)), 0.5) << "marker " << i;
    w.acceptThenUndo([] {});
}

} // namespace
