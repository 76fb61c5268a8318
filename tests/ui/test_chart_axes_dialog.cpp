#include "ChartAxesDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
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
    std::optional<qln::Calibration> applied;
    int appliedCount = 0, removed = 0;
    std::vector<int> referenceRows; // the rows the last OK took out of the data

    const qln::ChartAxes *axes() const { return applied ? applied->axes() : nullptr; }
    int pointCount() const override { return int(points.size()); }
    const qln::TPointData &pointAt(int index) const override { return points[size_t(index)]; }
    const qln::Calibration *calibration() const override { return applied ? &*applied : nullptr; }
    void applyCalibration(const qln::Calibration &c, const std::vector<int> &rows) override
    {
        applied = c;
        referenceRows = rows;
        ++appliedCount;
    }
    void removeChartAxes() override
    {
        applied.reset();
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
    template <typename T> T *child(const char *name)
    {
        T *w = d.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void typeInto(const char *name, const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QString residual(const char *name) { return child<QLabel>(name)->text(); }
    bool marked(const char *name) { return child<QLabel>(name)->styleSheet().contains(QStringLiteral("c00000")); }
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
    ASSERT_EQ(host.appliedCount, 1);
    EXPECT_FALSE(d.isVisible());
    const qln::ChartAxesReference &r = host.axes()->reference();
    EXPECT_EQ(r.pixels[0], QPointF(50, 350));
    EXPECT_EQ(r.pixels[3], QPointF(50, 50));
    EXPECT_FALSE(r.logX);
    EXPECT_TRUE(r.logY);
    EXPECT_DOUBLE_EQ(host.axes()->valueAt({ 250, 200 }).x, 5.0);
    EXPECT_NEAR(host.axes()->valueAt({ 250, 200 }).y, std::sqrt(1000.0), 1e-9);
    // Reopened, it shows the applied values and offers Remove.
    d.ValueEdits[1]->setText(QStringLiteral("99"));
    d.showDialog();
    EXPECT_EQ(d.ValueEdits[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(d.ValueEdits[3]->text(), QStringLiteral("1000"));
    EXPECT_TRUE(d.LogYCheck->isChecked());
    EXPECT_TRUE(d.RemoveButton->isEnabled());
    QTest::mouseClick(d.RemoveButton, Qt::LeftButton);
    EXPECT_EQ(host.removed, 1);
    EXPECT_FALSE(host.applied);
    EXPECT_FALSE(d.isVisible());
}

// Typed values end with Enter, as in any dialog: OK when it is enabled, nothing before four points; Escape
// is Cancel.
// Tab goes through the four values as they are read off the chart, then the two axis kinds, then the
// buttons, the four Pick buttons last, then the kind and the count at the top, and round to X1 again.
TEST_F(ChartAxesDialogTest, TabGoesThroughTheValuesThenTheAxisKindsThenTheButtons)
{
    recordAxes();
    d.showDialog();
    type({ QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("100") });
    ok();
    d.showDialog(); // with axes applied, so Remove takes part too
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitFor([this] { return d.ValueEdits[0]->hasFocus(); }, 2000));
    const std::vector<QWidget *> expected
        = { d.ValueEdits[1], d.ValueEdits[2], d.ValueEdits[3], d.LogXCheck, d.LogYCheck, d.OKButton, d.CancelButton,
              d.RemoveButton, d.PickButtons[0], d.PickButtons[1], d.PickButtons[2], d.PickButtons[3], d.FindAxesButton,
              child<QWidget>("KindBox"), child<QWidget>("PointsPerAxis"), d.ValueEdits[0] };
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
    EXPECT_EQ(host.appliedCount, 0);
    host.points.clear();
    recordAxes();
    d.refresh();
    type({ QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("100") });
    QTest::keyClick(d.ValueEdits[3], Qt::Key_Return);
    EXPECT_EQ(host.appliedCount, 1);
    EXPECT_FALSE(d.isVisible());
    d.showDialog();
    d.ValueEdits[1]->clear();
    QTest::keyClicks(d.ValueEdits[1], QStringLiteral("20"));
    QTest::keyClick(d.ValueEdits[1], Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(host.appliedCount, 1);
    EXPECT_DOUBLE_EQ(host.axes()->valueAt({ 450, 350 }).x, 10.0);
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
        EXPECT_EQ(host.appliedCount, 0) << row.reason;
    }
}

TEST_F(ChartAxesDialogTest, CancelChangesNothing)
{
    recordAxes();
    d.showDialog();
    type({ QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("100") });
    ok();
    ASSERT_EQ(host.appliedCount, 1);
    const qln::ChartAxesReference before = host.axes()->reference();
    d.showDialog();
    type({ QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8") });
    QTest::mouseClick(d.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(host.appliedCount, 1);
    EXPECT_EQ(host.removed, 0);
    EXPECT_TRUE(host.axes()->reference() == before);
}

// Points on each axis: the last 2N points, N on X then N on Y, fitted by least squares. Each reference's
// residual shows as the values are typed; one wrong tick value stands out over a pixel, and OK still
// applies.
TEST_F(ChartAxesDialogTest, PointsOnEachAxisShowResidualsAndMarkAWrongValue)
{
    d.showDialog();
    QSpinBox *count = child<QSpinBox>("PointsPerAxis");
    EXPECT_EQ(count->value(), 2);
    EXPECT_EQ(count->minimum(), 2);
    EXPECT_EQ(count->maximum(), 10);
    count->setValue(3);
    EXPECT_TRUE(child<QLineEdit>("X3Value")->isVisible());
    EXPECT_FALSE(child<QLineEdit>("X4Value")->isVisible());
    EXPECT_TRUE(d.InstructionLabel->text().startsWith(
        QStringLiteral("Record 6 more points first: 3 on the X axis (X1 to X3), then 3 on the Y axis (Y1 to Y3)")))
        << d.InstructionLabel->text().toStdString();
    for (const QPoint p :
        { QPoint(50, 350), QPoint(250, 350), QPoint(450, 350), QPoint(50, 350), QPoint(50, 200), QPoint(50, 50) })
        host.record(p.x(), p.y());
    d.refresh();
    EXPECT_TRUE(d.OKButton->isEnabled());
    const std::vector<std::pair<const char *, const char *>> values = { { "X1Value", "0" }, { "X2Value", "6" },
        { "X3Value", "10" }, { "Y1Value", "0" }, { "Y2Value", "50" }, { "Y3Value", "100" } };
    for (const auto &[name, value] : values)
        typeInto(name, QString::fromLatin1(value));
    // X2 is typed 6 where its tick says 5: it is far off its fitted axis; the others on X less so, Y not.
    const double x2 = QLocale().toDouble(residual("X2Residual").section(QLatin1Char(' '), 0, 0));
    EXPECT_GT(x2, 20.0) << residual("X2Residual").toStdString();
    EXPECT_TRUE(marked("X2Residual"));
    for (const char *exact : { "Y1Residual", "Y2Residual", "Y3Residual" }) {
        EXPECT_EQ(residual(exact), QStringLiteral("0.00 px")) << exact;
        EXPECT_FALSE(marked(exact)) << exact;
    }
    typeInto("X2Value", QStringLiteral("5"));
    EXPECT_EQ(residual("X2Residual"), QStringLiteral("0.00 px"));
    EXPECT_FALSE(marked("X2Residual"));
    typeInto("X2Value", QStringLiteral("6"));
    ok();
    ASSERT_EQ(host.appliedCount, 1);
    EXPECT_EQ(host.applied->axesInput()->x.size(), 3u);
    EXPECT_EQ(host.applied->axesInput()->y.size(), 3u);
    EXPECT_EQ(host.referenceRows, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    // Reopened: three per axis, the values as typed, the references as picked positions.
    d.showDialog();
    EXPECT_EQ(count->value(), 3);
    EXPECT_EQ(child<QLineEdit>("X2Value")->text(), QStringLiteral("6"));
    EXPECT_TRUE(d.InstructionLabel->text().startsWith(QStringLiteral("The references were picked")));
    d.close();
}

// The three kinds from recorded points: four corners in perspective with eight values (three in a line
// refused), polar with the centre, the zero ray and an angle in either direction, and dates typed on an
// axis making it a time axis.
TEST_F(ChartAxesDialogTest, PerspectivePolarAndTimeAxesFromTheDialog)
{
    QComboBox *kind = child<QComboBox>("KindBox");
    EXPECT_EQ(kind->itemText(1), QStringLiteral("Four corners (perspective)"));
    EXPECT_EQ(kind->itemText(2), QStringLiteral("Polar"));
    d.showDialog();
    kind->setCurrentIndex(1);
    EXPECT_FALSE(child<QSpinBox>("PointsPerAxis")->isVisible());
    EXPECT_TRUE(d.InstructionLabel->text().startsWith(QStringLiteral("Record 4 more points first: four points")));
    const std::vector<QPoint> corners = { { 100, 300 }, { 400, 320 }, { 380, 60 }, { 120, 80 } };
    for (const QPoint p : corners)
        host.record(p.x(), p.y());
    d.refresh();
    const QStringList xs = { "0", "10", "10", "0" }, ys = { "0", "0", "100", "100" };
    for (int i = 0; i < 4; ++i) {
        typeInto(QStringLiteral("P%1Value").arg(i + 1).toLatin1().constData(), xs[i]);
        typeInto(QStringLiteral("P%1Value2").arg(i + 1).toLatin1().constData(), ys[i]);
    }
    ok();
    ASSERT_EQ(host.appliedCount, 1) << d.ReasonLabel->text().toStdString();
    ASSERT_EQ(host.applied->kind(), qln::Calibration::Kind::Perspective);
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<qln::ChartValue> v = host.applied->valueAt(QPointF(corners[i]));
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->x, xs[qsizetype(i)].toDouble(), 1e-9);
        EXPECT_NEAR(v->y, ys[qsizetype(i)].toDouble(), 1e-9);
    }
    // Three in a line: refused with the reason, nothing applied.
    host.points.clear();
    for (const QPoint p : { QPoint(100, 300), QPoint(200, 300), QPoint(300, 300), QPoint(120, 80) })
        host.record(p.x(), p.y());
    d.showDialog();
    d.RemoveButtonClick();
    d.showDialog();
    kind->setCurrentIndex(1);
    ok();
    EXPECT_TRUE(d.ReasonLabel->text().contains(QStringLiteral("lie on one line")))
        << d.ReasonLabel->text().toStdString();
    EXPECT_EQ(host.appliedCount, 1);

    // Polar: centre, a point on the zero ray at radius 10, a point at 90 degrees.
    kind->setCurrentIndex(2);
    host.points.clear();
    for (const QPoint p : { QPoint(200, 200), QPoint(300, 200), QPoint(200, 100) })
        host.record(p.x(), p.y());
    d.refresh();
    EXPECT_TRUE(d.InstructionLabel->text().startsWith(QStringLiteral("The last three points recorded are the centre")));
    typeInto("ZeroRayValue", QStringLiteral("10"));
    typeInto("AnglePointValue", QStringLiteral("60"));
    EXPECT_TRUE(marked("AnglePointResidual")) << "a wrong angle shows before OK";
    typeInto("AnglePointValue", QStringLiteral("90"));
    EXPECT_EQ(residual("AnglePointResidual"), QStringLiteral("0.00 px"));
    ok();
    ASSERT_EQ(host.appliedCount, 2) << d.ReasonLabel->text().toStdString();
    ASSERT_EQ(host.applied->kind(), qln::Calibration::Kind::Polar);
    EXPECT_NEAR(host.applied->valueAt({ 200, 150 })->x, 90.0, 1e-9);
    EXPECT_NEAR(host.applied->valueAt({ 200, 150 })->y, 5.0, 1e-9);
    // Clockwise in radians: the point below the centre is at a quarter turn.
    d.showDialog();
    child<QComboBox>("AngleUnit")->setCurrentIndex(1);
    child<QComboBox>("Direction")->setCurrentIndex(1);
    typeInto("AnglePointValue", QStringLiteral("1.5707963267949"));
    ok();
    ASSERT_EQ(host.appliedCount, 3) << d.ReasonLabel->text().toStdString();
    EXPECT_NEAR(host.applied->valueAt({ 200, 250 })->x, M_PI / 2, 1e-9);
    EXPECT_TRUE(host.applied->polar()->reference().clockwise);

    // Dates on X across a year boundary and a leap day; numbers on Y.
    host.points.clear();
    recordAxes();
    d.showDialog();
    kind->setCurrentIndex(0);
    type({ QStringLiteral("2023-12-31"), QStringLiteral("2024-03-01"), QStringLiteral("0"), QStringLiteral("100") });
    ok();
    ASSERT_EQ(host.appliedCount, 4) << d.ReasonLabel->text().toStdString();
    ASSERT_TRUE(host.applied->timeAxis(0));
    EXPECT_FALSE(host.applied->timeAxis(1));
    // 61 days from 2023-12-31 to 2024-03-01 (29 in February) over 400 pixels: 2024-02-29 at 60/61.
    const double leap = 50 + 400.0 * 60 / 61;
    // A pixel is some 3.7 hours here, so the minutes show.
    EXPECT_EQ(host.applied->pointTexts({ leap, 350 }, 1.0, QLocale::c())[0].toStdString(), "2024-02-29T00:00Z");
    d.showDialog();
    EXPECT_EQ(d.ValueEdits[0]->text(), QStringLiteral("2023-12-31"));
    d.ValueEdits[1]->setText(QStringLiteral("7"));
    ok();
    EXPECT_TRUE(d.ReasonLabel->text().contains(QStringLiteral("Type every value of the X axis as a date or time")))
        << d.ReasonLabel->text().toStdString();
    EXPECT_EQ(host.appliedCount, 4);
    d.close();
}

// What a finder of axes hands over: references with their values and placement, any count from 2 to 10
// per axis, picked; no recorded point is taken, and each reference's own sigma goes into the fit.
TEST_F(ChartAxesDialogTest, AxisReferencesHandedOverWhole)
{
    host.record(5, 5); // data, not a reference
    d.showDialog();
    d.setKind(ChartAxesDialog::Kind::Polar);
    using R = ChartAxesDialog::Reference;
    d.setAxisReferences({ R { { 50, 350 }, QStringLiteral("0"), { 0.05, 0.05 } },
                            R { { 250, 350 }, QStringLiteral("5"), {} }, R { { 450, 350 }, QStringLiteral("10"), {} } },
        { R { { 50, 350 }, QStringLiteral("0"), {} }, R { { 50, 250 }, QStringLiteral("25"), {} },
            R { { 50, 150 }, QStringLiteral("50"), {} }, R { { 50, 50 }, QStringLiteral("75"), {} } });
    EXPECT_EQ(d.kind(), ChartAxesDialog::Kind::Axes);
    EXPECT_EQ(d.pointsPerAxis(), 4);
    EXPECT_FALSE(child<QLineEdit>("X4Value")->isVisible());
    EXPECT_TRUE(child<QLineEdit>("Y4Value")->isVisible());
    EXPECT_EQ(child<QLineEdit>("Y4Value")->text(), QStringLiteral("75"));
    EXPECT_TRUE(d.OKButton->isEnabled());
    ok();
    ASSERT_EQ(host.appliedCount, 1) << d.ReasonLabel->text().toStdString();
    EXPECT_TRUE(host.referenceRows.empty());
    const qln::AxesFitInput &in = *host.applied->axesInput();
    ASSERT_EQ(in.x.size(), 3u);
    ASSERT_EQ(in.y.size(), 4u);
    EXPECT_NEAR(in.x[0].sigma, 0.05, 1e-12);
    EXPECT_NEAR(in.x[1].sigma, 0.5, 1e-12);
    EXPECT_NEAR(host.applied->valueAt({ 150, 200 })->y, 37.5, 1e-9);
    // A picked reference keeps the placement it came with.
    d.showDialog();
    d.PickButtonClick(1);
    EXPECT_EQ(host.picks.back(), 1);
    d.setPickedReference(1, { 251, 350 }, { 0.02, 0.04 });
    ok();
    EXPECT_NEAR(host.applied->axesInput()->x[1].sigma, std::sqrt((0.02 * 0.02 + 0.04 * 0.04) / 2), 1e-12);
    EXPECT_EQ(host.applied->axesInput()->x[1].pixel, QPointF(251, 350));
}

} // namespace
