#include "FormHarness.h"

#include <QAction>
#include <gtest/gtest.h>

#include <vector>

using namespace qln::test;

namespace {

// Measurements do not depend on where the points are; shifting them off the corner keeps every click
// away from view position (0, 0), which the test library reads as "the middle of the widget".
void clickShifted(FormHarness &h, QPoint p)
{
    h.click(p.x() + 5, p.y() + 5);
}

struct StatusRow
{
    const char *what;
    std::vector<QPoint> points; // picture pixels
    const char *radius;
    const char *distance;
    const char *count;
};

void PrintTo(const StatusRow &r, std::ostream *os)
{
    *os << r.what;
}

class StatusLineTest : public ::testing::TestWithParam<StatusRow>
{
};

TEST_P(StatusLineTest, PanelsAfterRecording)
{
    const StatusRow r = GetParam();
    FormHarness h;
    TForm1 &f = h.form();
    for (const QPoint &p : r.points)
        clickShifted(h, p);
    EXPECT_EQ(f.panelText(StatusPanel::Radius).toStdString(), r.radius);
    EXPECT_EQ(f.panelText(StatusPanel::Distance).toStdString(), r.distance);
    EXPECT_EQ(f.panelText(StatusPanel::Points).toStdString(), r.count);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusLineTest,
    ::testing::Values(StatusRow { "one point", { { 10, 10 } }, "Radius: ", "Distance: ", "Points: 1" },
        StatusRow { "diagonal pair", { { 10, 10 }, { 110, 110 } }, "Radius: ", "Distance: 141.42 Pixels", "Points: 2" },
        StatusRow { "corner of a square", { { 0, 0 }, { 10, 0 }, { 10, 10 } }, "Radius: 7.0711 Pixels",
            "Distance: 10.000 Pixels", "Points: 3" },
        StatusRow { "the last three count", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 20, 20 } }, "Radius: 15.811 Pixels",
            "Distance: 14.142 Pixels", "Points: 4" },
        StatusRow {
            "diagonal line", { { 0, 0 }, { 5, 5 }, { 10, 10 } }, "Radius: ", "Distance: 7.0711 Pixels", "Points: 3" },
        StatusRow {
            "vertical line", { { 5, 0 }, { 5, 3 }, { 5, 9 } }, "Radius: ", "Distance: 6.0000 Pixels", "Points: 3" },
        StatusRow { "same spot twice", { { 30, 40 }, { 30, 40 } }, "Radius: ", "Distance: 0 Pixels", "Points: 2" },
        StatusRow { "coincident among three", { { 1, 1 }, { 7, 7 }, { 1, 1 } }, "Radius: ", "Distance: 8.4853 Pixels",
            "Points: 3" }));

TEST(StatusLine, UndoFromThreePointsToTwoAndOne)
{
    FormHarness h;
    TForm1 &f = h.form();
    for (const QPoint p : { QPoint(0, 0), QPoint(60, 0), QPoint(60, 80) })
        clickShifted(h, p);
    EXPECT_EQ(f.panelText(StatusPanel::Radius), QStringLiteral("Radius: 50.000 Pixels"));
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.panelText(StatusPanel::Radius), QStringLiteral("Radius: "));
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: 60.000 Pixels"));
    EXPECT_EQ(f.panelText(StatusPanel::Points), QStringLiteral("Points: 2"));
    EXPECT_EQ(f.document().lastDistance(), 60.0L);
    EXPECT_EQ(f.CalculateDistance(), 60.0L);
    // Below two points the distance panel empties but the last distance is kept for the scale dialog.
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: "));
    EXPECT_EQ(f.panelText(StatusPanel::Points), QStringLiteral("Points: 1"));
    EXPECT_EQ(f.document().lastDistance(), 60.0L);
    EXPECT_EQ(f.CalculateDistance(), 0.0L);
    EXPECT_EQ(f.GetRadiusString(), QString());
    ui(f).EditUndo1->trigger();
    EXPECT_EQ(f.panelText(StatusPanel::Points), QStringLiteral("Points: 0"));
}

TEST(StatusLine, CalibratedFactorAndUnit)
{
    struct Row
    {
        long double factor;
        const char *unit;
        const char *distance;
        const char *radius;
    };
    // Points 100 pixels apart, then a third on the circle of radius 50 through them.
    const Row rows[] = {
        { 0.008L, "Inches", "Distance: 0.80000 Inches", "Radius: 0.40000 Inches" },
        { 25000.0L, "Pixels", "Distance: 2.5000E+6 Pixels", "Radius: 1.2500E+6 Pixels" },
        { -1.0L, "Feet", "Distance: -1.0000E+2 Feet", "Radius: -5.0000E+1 Feet" },
    };
    for (const Row &r : rows) {
        FormHarness h;
        TForm1 &f = h.form();
        f.document().setScale({ r.factor, QString::fromLatin1(r.unit) });
        h.click(10, 60);
        h.click(110, 60);
        EXPECT_EQ(f.panelText(StatusPanel::Distance).toStdString(), r.distance);
        EXPECT_EQ(f.document().lastDistance(), 100.0L) << "the unscaled distance is kept";
        h.click(60, 10);
        EXPECT_EQ(f.panelText(StatusPanel::Radius).toStdString(), r.radius);
    }
}

TEST(StatusLine, LastDistanceOutlivesTheDocument)
{
    FormHarness h;
    TForm1 &f = h.form();
    EXPECT_EQ(f.document().lastDistance(), 1.0L);
    clickShifted(h, { 0, 0 });
    clickShifted(h, { 3, 4 });
    h.dialogs.answers.push_back(QMessageBox::No);
    ui(f).FileNew1->trigger();
    EXPECT_EQ(f.document().pointCount(), 0);
    EXPECT_EQ(f.document().lastDistance(), 5.0L);
    EXPECT_EQ(f.panelText(StatusPanel::Distance), QStringLiteral("Distance: "));
}

} // namespace
