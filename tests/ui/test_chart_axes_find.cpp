// The Chart Axes dialog's Find Axes on a chart drawn here: it fills the references and values off the
// GUI thread, records nothing, says what it did, and applies nothing before OK.
#include "ChartAxesDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A chart with whole-pixel axes and ticks: X from 0 at (80, 340) to 100 at (560, 340), Y from 0 there
// to 50 at (80, 40).
QImage drawnChart()
{
    QImage picture(640, 420, QImage::Format_RGB888);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(80, 340, 560, 340);
    p.drawLine(80, 40, 80, 340);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int k = 0; k <= 5; ++k) {
        const int x = 80 + 96 * k, y = 340 - 60 * k;
        p.drawLine(x, 341, x, 346);
        p.drawLine(74, y, 79, y);
        p.drawText(QRect(x - 40, 350, 80, 24), Qt::AlignHCenter | Qt::AlignTop, QString::number(20 * k));
        p.drawText(QRect(0, y - 12, 68, 24), Qt::AlignRight | Qt::AlignVCenter, QString::number(10 * k));
    }
    p.setPen(QColor(30, 90, 200));
    p.drawLine(100, 320, 540, 90);
    return picture;
}

class FindHost : public ChartAxesHost
{
public:
    QImage picture;
    quint64 serial = 0; // counts the pictures shown, as the window does
    std::optional<qln::Calibration> axes;
    std::vector<int> referenceRows;
    int applied = 0;
    int pointCount() const override { return 0; }
    const qln::TPointData &pointAt(int) const override { return none; }
    const qln::Calibration *calibration() const override { return axes ? &*axes : nullptr; }
    void applyCalibration(const qln::Calibration &a, const std::vector<int> &rows) override
    {
        axes = a;
        referenceRows = rows;
        ++applied;
    }
    int pictureHeight() const override { return picture.height(); }
    void pickReference(int) override { }
    void removeChartAxes() override { axes.reset(); }
    qln::AxesFindRequest axesFindRequest() const override
    {
        qln::AxesFindRequest r;
        r.picture = picture;
        r.pictureSerial = serial;
        return r;
    }
    qln::TPointData none;
};

class ChartAxesFindTest : public ::testing::Test
{
protected:
    FindHost host;
    ChartAxesDialog d { host };
    bool finish()
    {
        return QTest::qWaitFor([this] { return !d.findingAxes(); }, 60000);
    }
};

TEST_F(ChartAxesFindTest, FillsTheReferencesForOkToApply)
{
    host.picture = drawnChart();
    d.showDialog();
    QTest::mouseClick(d.FindAxesButton, Qt::LeftButton);
    EXPECT_TRUE(d.findingAxes());
    ASSERT_TRUE(finish());
    EXPECT_EQ(host.applied, 0) << "nothing applies before OK";
    const QStringList values
        = { d.ValueEdits[0]->text(), d.ValueEdits[1]->text(), d.ValueEdits[2]->text(), d.ValueEdits[3]->text() };
    EXPECT_EQ(
        values, QStringList({ QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("50") }))
        << d.FindLabel->text().toStdString();
    EXPECT_FALSE(d.LogXCheck->isChecked());
    EXPECT_FALSE(d.LogYCheck->isChecked());
    EXPECT_TRUE(d.FindLabel->text().contains(QStringLiteral("X axis linear, 6 of 6")))
        << d.FindLabel->text().toStdString();
    EXPECT_TRUE(d.FindLabel->text().contains(QStringLiteral("OCR"))) << d.FindLabel->text().toStdString();
    EXPECT_TRUE(d.OKButton->isEnabled());

    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    ASSERT_EQ(host.applied, 1) << d.ReasonLabel->text().toStdString();
    EXPECT_TRUE(host.referenceRows.empty()) << "found references are the calibration's, never recorded points";
    const qln::ChartValue mid = *host.axes->valueAt(QPointF(320, 190));
    EXPECT_NEAR(mid.x, 50, 0.1);
    EXPECT_NEAR(mid.y, 25, 0.1);
}

// With more than two points on each axis, every tick read becomes a reference (six per axis here), each
// with its residual, and OK fits them all.
TEST_F(ChartAxesFindTest, MorePointsOnEachAxisTakeEveryTickRead)
{
    host.picture = drawnChart();
    d.showDialog();
    d.setPointsPerAxis(3);
    QTest::mouseClick(d.FindAxesButton, Qt::LeftButton);
    ASSERT_TRUE(finish());
    EXPECT_EQ(d.pointsPerAxis(), 6) << d.FindLabel->text().toStdString();
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("%1Value");
        const QLineEdit *x = d.findChild<QLineEdit *>(name.arg(QStringLiteral("X%1").arg(i + 1)));
        const QLineEdit *y = d.findChild<QLineEdit *>(name.arg(QStringLiteral("Y%1").arg(i + 1)));
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->text(), QString::number(20 * i));
        EXPECT_EQ(y->text(), QString::number(10 * i));
        const QLabel *residual = d.findChild<QLabel *>(QStringLiteral("X%1Residual").arg(i + 1));
        ASSERT_TRUE(residual);
        EXPECT_TRUE(residual->text().endsWith(QStringLiteral(" px"))) << residual->text().toStdString();
    }
    QTest::mouseClick(d.OKButton, Qt::LeftButton);
    ASSERT_EQ(host.applied, 1) << d.ReasonLabel->text().toStdString();
    EXPECT_EQ(host.axes->axesInput()->x.size(), 6u);
    EXPECT_EQ(host.axes->axesInput()->y.size(), 6u);
    for (double r : host.axes->residuals())
        EXPECT_LT(r, 1.0);
    const qln::ChartValue mid = *host.axes->valueAt(QPointF(320, 190));
    EXPECT_NEAR(mid.x, 50, 0.1);
    EXPECT_NEAR(mid.y, 25, 0.1);
}

// Nothing found leaves what the user typed; a second click stops a run, which then fills nothing.
TEST_F(ChartAxesFindTest, SaysWhatItCouldNotFindAndCanBeStopped)
{
    host.picture = QImage(400, 300, QImage::Format_RGB888);
    host.picture.fill(Qt::white);
    d.showDialog();
    d.ValueEdits[1]->setText(QStringLiteral("7"));
    QTest::mouseClick(d.FindAxesButton, Qt::LeftButton);
    ASSERT_TRUE(finish());
    EXPECT_EQ(d.FindLabel->text(), QStringLiteral("Found no axes; the fields are left for you."));
    EXPECT_EQ(d.ValueEdits[1]->text(), QStringLiteral("7"));

    host.picture = drawnChart();
    QTest::mouseClick(d.FindAxesButton, Qt::LeftButton);
    ASSERT_TRUE(d.findingAxes());
    QTest::mouseClick(d.FindAxesButton, Qt::LeftButton);
    EXPECT_FALSE(d.findingAxes());
    EXPECT_EQ(d.FindLabel->text(), QStringLiteral("Find Axes was stopped."));
    QTest::qWait(1500);
    EXPECT_EQ(d.ValueEdits[1]->text(), QStringLiteral("7"));
    EXPECT_EQ(d.FindLabel->text(), QStringLiteral("Find Axes was stopped."));
}

// A new picture opened while the finder ran: what it found on the old one fills nothing.
TEST_F(ChartAxesFindTest, ResultForAPictureNoLongerShownIsDropped)
{
    host.picture = drawnChart();
    d.showDialog();
    d.ValueEdits[1]->setText(QStringLiteral("7"));
    QTest::mouseClick(d.FindAxesButton, Qt::LeftButton);
    ASSERT_TRUE(d.findingAxes());
    // The run's answer comes through this thread's events, so it cannot arrive before the switch.
    host.picture = QImage(400, 300, QImage::Format_RGB888);
    host.picture.fill(Qt::white);
    ++host.serial;
    ASSERT_TRUE(finish());
    EXPECT_EQ(
        d.FindLabel->text(), QStringLiteral("Another picture was opened while Find Axes ran; nothing was filled."));
    EXPECT_EQ(d.ValueEdits[0]->text(), QString());
    EXPECT_EQ(d.ValueEdits[1]->text(), QStringLiteral("7"));
    EXPECT_FALSE(d.PixelLabels[0]->text().contains(QLatin1Char(',')));
    EXPECT_EQ(host.applied, 0);

    // On the picture shown now it runs as ever: the same chart again fills its values.
    host.picture = drawnChart();
    ++host.serial;
    QTest::mouseClick(d.FindAxesButton, Qt::LeftButton);
    ASSERT_TRUE(finish());
    EXPECT_EQ(d.ValueEdits[1]->text(), QStringLiteral("100")) << d.FindLabel->text().toStdString();
}

TEST_F(ChartAxesFindTest, NoPicture)
{
    d.showDialog();
    QTest::mouseClick(d.FindAxesButton, Qt::LeftButton);
    EXPECT_FALSE(d.findingAxes());
    EXPECT_EQ(d.FindLabel->text(), QStringLiteral("There is no picture to find axes on."));
}

} // namespace
