#include "ChartAxesDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The document side of the dialog: points and the applied axes.
class FakeHost : public ChartAxesHost
{
public:
    std::vector<qln::TPointData> points;
    std::optional<qln::ChartAxes> axes;
    int applied = 0, removed = 0;
    std::vector<int> referenceRows; // the rows the last OK took out of the data

    int pointCount() const override { return int(points.size()); }
    const qln::TPointData &pointAt(int index) const override { return points[size_t(index)]; }
    const qln::ChartAxes *chartAxes() const override { return axes ? &*axes : nullptr; }
    void applyChartAxes(const qln::ChartAxes &a, const std::vector<int> &rows) override
    {
        axes = a;
        referenceRows = rows;
        ++applied;
    }
    void removeChartAxes() override
    {
        axes.reset();
        ++removed;
    }
    int pictureHeight() const override { return 400; }
    std::vector<int> picks; // every pickReference asked, -1 for no longer
    void pickReference(int which) override { picks.push_back(which); }
    void record(int x, int y)
    {
        qln::TPointData p;
        p.X = x;
        p.Y = y;
        p.xText = x + 1;
        p.yText = 400 - y;
        points.push_back(p);
    }
};

class ChartAxesDialogTest : public ::testing::Test
{
protected:
    FakeHost host;
    ChartAxesDialog d { host };

    void recordAxes()
    {
        host.record(50, 350); // X1
        host.record(450, 350); // X2
        host.record(50, 350); // Y1
        host.record(50, 50); // Y2
    }
    void type(const QStringList &values)
    {
        for (int i = 0; i < 4; ++i) {
            d.ValueEdits[size_t(i)]->clear();
            QTest::keyClicks(d.ValueEdits[size_t(i)], values[i]);
        }
    }
    void ok() { QTest::mouseClick(d.OKButton, Qt::LeftButton); }
};

TEST_F(ChartAxesDialogTest, IsModelessAndSaysWhatToRecordFirst)
{
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Chart Axes"));
    host.record(10, 10);
    d.showDialog();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.isModal());
    EXPECT_TRUE(d.InstructionLabel->text().startsWith(QStringLiteral("Record 3 more points first")));
    EXPECT_FALSE(d.OKButton->isEnabled());
    EXPECT_FALSE(d.RemoveButton->isEnabled());
    EXPECT_EQ(d.PixelLabels[0]->text(), QStringLiteral("-"));
    host.record(20, 20);
    host.record(30, 30);
    d.refresh();
    EXPECT_TRUE(d.InstructionLabel->text().startsWith(QStringLiteral("Record 1 more point first")));
    // The points follow recording while the dialog is open: the last four, in order.
    host.record(40, 40);
    host.record(55, 66);
    d.refresh();
    EXPECT_TRUE(d.OKButton->isEnabled());
    EXPECT_EQ(d.PixelLabels[0]->text(), QStringLiteral("21, 380"));
    EXPECT_EQ(d.PixelLabels[3]->text(), QStringLiteral("56, 334"));
    EXPECT_EQ(d.LogXCheck->text(), QStringLiteral("Logarithmic"));
    EXPECT_EQ(d.LogYCheck->text(), QStringLiteral("Logarithmic"));
}

TEST_F(ChartAxesDialogTest, OkAppliesFromThePicturePixels)
{
    recordAxes();
    d.showDialog();
    type({ QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("1000") });
    d.LogYCheck->setChecked(true);
    ok();
    ASSERT_EQ(host.applied, 1);
    EXPECT_FALSE(d.isVisible());
    const qln::ChartAxesReference &r = host.axes->reference();
    EXPECT_EQ(r.pixels[0], QPointF(50, 350));
    EXPECT_EQ(r.pixels[3], QPointF(50, 50));
    EXPECT_FALSE(r.logX);
    EXPECT_TRUE(r.logY);
    EXPECT_DOUBLE_EQ(host.axes->valueAt({ 250, 200 }).x, 5.0);
    EXPECT_NEAR(host.axes->valueAt({ 250, 200 }).y, std::sqrt(1000.0), 1e-9);
    // Reopened, it shows the applied values and offers Remove.
    d.ValueEdits[1]->setText(QStringLiteral("99"));
    d.showDialog();
    EXPECT_EQ(d.ValueEdits[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(d.ValueEdits[3]->text(), QStringLiteral("1000"));
    EXPECT_TRUE(d.LogYCheck->isChecked());
    EXPECT_TRUE(d.RemoveButton->isEnabled());
    QTest::mouseClick(d.RemoveButton, Qt::LeftButton);
    EXPECT_EQ(host.removed, 1);
    EXPECT_FALSE(host.axes);
    EXPECT_FALSE(d.isVisible());
}

// Typed values end with Enter, as in any dialog: OK when it is enabled, nothing before four points; Escape
// is Cancel.
// Tab goes through the four values as they are read off the chart, then the two axis kinds, then the
// buttons, the four Pick buttons last, and round to X1 again.
TEST_F(ChartAxesDialogTest, TabGoesThroughTheValuesThenTheAxisKindsThenTheButtons)
{
    recordAxes();
    d.showDialog();
    type({ QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("100") });
    ok();
    d.showDialog(); // with axes applied, so Remove takes part too
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitFor([this] { return d.ValueEdits[0]->hasFocus(); }, 2000));
    const std::vector<QWidget *> expected = { d.ValueEdits[1], d.ValueEdits[2], d.ValueEdits[3], d.LogXCheck,
        d.LogYCheck, d.OKButton, d.CancelButton, d.RemoveButton, d.PickButtons[0], d.PickButtons[1], d.PickButtons[2],
        d.PickButtons[3], d.FindAxesButton, d.ValueEdits[0] };
    std::vector<QWidget *> visited;
    for (size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
    d.close();
}

TEST_F(ChartAxesDialogTest, EnterIsOkAndEscapeIsCancel)
{
    host.record(10, 10);
    d.showDialog();
    QTest::keyClick(d.ValueEdits[0], Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "nothing to apply yet";
    EXPECT_EQ(host.applied, 0);
    host.points.clear();
    recordAxes();
    d.refresh();
    type({ QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("100") });
    QTest::keyClick(d.ValueEdits[3], Qt::Key_Return);
    EXPECT_EQ(host.applied, 1);
    EXPECT_FALSE(d.isVisible());
    d.showDialog();
    d.ValueEdits[1]->clear();
    QTest::keyClicks(d.ValueEdits[1], QStringLiteral("20"));
    QTest::keyClick(d.ValueEdits[1], Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(host.applied, 1);
    EXPECT_DOUBLE_EQ(host.axes->valueAt({ 450, 350 }).x, 10.0);
}

TEST_F(ChartAxesDialogTest, RefusalsShowTheReasonAndKeepTheDialogOpen)
{
    struct Row
    {
        std::vector<QPoint> points;
        QStringList values;
        bool logX;
        const char *reason;
    };
    const std::vector<Row> rows = {
        { { { 50, 350 }, { 50, 350 }, { 50, 350 }, { 50, 50 } }, { "0", "10", "0", "100" }, false,
            "X1 and X2 are the same point" },
        { { { 50, 350 }, { 450, 350 }, { 50, 50 }, { 50, 50 } }, { "0", "10", "0", "100" }, false,
            "Y1 and Y2 are the same point" },
        { { { 50, 350 }, { 450, 350 }, { 50, 300 }, { 450, 300 } }, { "0", "10", "0", "100" }, false, "are parallel" },
        { { { 50, 350 }, { 450, 350 }, { 50, 350 }, { 50, 50 } }, { "3", "3", "0", "100" }, false,
            "X1 and X2 have the same value" },
        { { { 50, 350 }, { 450, 350 }, { 50, 350 }, { 50, 50 } }, { "0", "10", "5", "5" }, false,
            "Y1 and Y2 have the same value" },
        { { { 50, 350 }, { 450, 350 }, { 50, 350 }, { 50, 50 } }, { "0", "10", "0", "100" }, true,
            "logarithmic X axis needs" },
        { { { 50, 350 }, { 450, 350 }, { 50, 350 }, { 50, 50 } }, { "0", "ten", "0", "100" }, false,
            "Type a number as the value of X2" },
        { { { 50, 350 }, { 450, 350 }, { 50, 350 }, { 50, 50 } }, { "0", "10", "0", "" }, false,
            "Type a number as the value of Y2" },
    };
    for (const Row &row : rows) {
        host.points.clear();
        for (const QPoint p : row.points)
            host.record(p.x(), p.y());
        d.showDialog();
        type(row.values);
        d.LogXCheck->setChecked(row.logX);
        ok();
        EXPECT_TRUE(d.ReasonLabel->text().contains(QString::fromLatin1(row.reason)))
            << row.reason << ": " << d.ReasonLabel->text().toStdString();
        EXPECT_TRUE(d.isVisible()) << row.reason;
        EXPECT_EQ(host.applied, 0) << row.reason;
    }
}

TEST_F(ChartAxesDialogTest, CancelChangesNothing)
{
    recordAxes();
    d.showDialog();
    type({ QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("100") });
    ok();
    ASSERT_EQ(host.applied, 1);
    const qln::ChartAxesReference before = host.axes->reference();
    d.showDialog();
    type({ QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8") });
    QTest::mouseClick(d.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(host.applied, 1);
    EXPECT_EQ(host.removed, 0);
    EXPECT_TRUE(host.axes->reference() == before);
}

} // namespace
