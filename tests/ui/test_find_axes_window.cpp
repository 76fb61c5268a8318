// Find Axes as a user runs it in the real window: open a chart, Options > Chart Axes, Find Axes, OK;
// then a point recorded at a known place reads its known values. A picture is read by OCR; a PDF page
// from its own text and drawing.
#include "ChartAxesDialog.h"
#include "Document.h"
#include "FormHarness.h"
#include "PdfPageDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace qln::test;

namespace {

constexpr int kDpi = 100;

// The chart in painter units: X from 0 at (60, 300) to 100 at (420, 300), ticks every 20; Y from 0
// there to 50 at (60, 60), ticks every 10. Ticks stand outside, labels beyond them.
void paintChart(QPainter &p, double labelSize)
{
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QLineF(60, 300, 420, 300));
    p.drawLine(QLineF(60, 60, 60, 300));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(labelSize));
    p.setFont(font);
    for (int k = 0; k <= 5; ++k) {
        const double x = 60 + 72 * k, y = 300 - 48 * k;
        p.drawLine(QLineF(x, 300, x, 305));
        p.drawLine(QLineF(55, y, 60, y));
        p.drawText(QRectF(x - 30, 308, 60, 20), Qt::AlignHCenter | Qt::AlignTop, QString::number(20 * k));
        p.drawText(QRectF(0, y - 10, 51, 20), Qt::AlignRight | Qt::AlignVCenter, QString::number(10 * k));
    }
    p.setPen(QColor(30, 90, 200));
    p.drawLine(QLineF(80, 280, 400, 100));
}

// Answers the page dialog once it is up: page 1 at kDpi.
class PageAnswer
{
public:
    PageAnswer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *d = qobject_cast<PdfPageDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            timer_.stop();
            d->pageBox()->setValue(1);
            d->dpiBox()->setCurrentText(QString::number(kDpi));
            d->accept();
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

struct Case
{
    const char *name;
    bool pdf;
    // Painter units to picture pixels (the frame of clicks: a pixel's centre at its whole position).
    double scale, shift;
    double tolerance; // in the axes' values: half a pixel's worth on the picture, none on the page
    const char *says; // where the status says the numbers came from
};

class FindAxesWindow : public ::testing::TestWithParam<Case>
{
};

TEST_P(FindAxesWindow, OpenFindOkThenAKnownPointReadsRight)
{
    const Case &c = GetParam();
    FormHarness h;
    TForm1 &f = h.form();
    ui(f).OptionsSound1->setChecked(false);
    if (c.pdf) {
        const QString path = h.dir.filePath(QStringLiteral("chart.pdf"));
        {
            QPdfWriter w(path);
            w.setResolution(72);
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            w.setPageSize(QPageSize(QSizeF(480, 360), QPageSize::Point, QString(), QPageSize::ExactMatch));
            QPainter p(&w);
            paintChart(p, 10);
        }
        h.dialogs.openPaths.push_back(path);
        PageAnswer answer;
        ui(f).FileOpen1->trigger();
        waitIdle(f);
    } else {
        // Whole-pixel lines drawn with their left or top edge at the painter position: the pixel there.
        QImage picture(480, 360, QImage::Format_RGB888);
        picture.fill(Qt::white);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::TextAntialiasing);
            paintChart(p, 15);
        }
        const QString path = h.dir.filePath(QStringLiteral("chart.png"));
        ASSERT_TRUE(picture.save(path));
        ASSERT_TRUE(h.open(path));
    }
    ASSERT_FALSE(f.document().picture().isNull());
    ASSERT_EQ(f.document().calibration(), nullptr);

    ui(f).OptionsChartAxes->trigger();
    ChartAxesDialog *d = ui(f).ChartAxesForm;
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->FindAxesButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([d] { return !d->findingAxes(); }, 60000));
    const std::string said = d->FindLabel->text().toStdString();
    EXPECT_TRUE(d->FindLabel->text().contains(QString::fromUtf8(c.says))) << said;
    EXPECT_EQ(f.document().calibration(), nullptr) << "nothing applies before OK";
    ASSERT_TRUE(d->OKButton->isEnabled()) << said;
    QTest::mouseClick(d->OKButton, Qt::LeftButton);
    ASSERT_NE(f.document().calibration(), nullptr) << d->ReasonLabel->text().toStdString();
    EXPECT_EQ(f.document().pointCount(), 0) << "found references are never recorded points";

    // The curve's middle, (240, 190) in painter units, is at 50, 22.9166...; the chart's far corner at
    // 100, 50.
    const auto pixel = [&c](double x, double y) { return QPointF(x * c.scale + c.shift, y * c.scale + c.shift); };
    const std::optional<qln::ChartValue> mid = f.document().calibration()->valueAt(pixel(240, 190));
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->x, 50, c.tolerance) << said;
    EXPECT_NEAR(mid->y, 50 * 110.0 / 240, c.tolerance) << said;
    const std::optional<qln::ChartValue> corner = f.document().calibration()->valueAt(pixel(420, 60));
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->x, 100, c.tolerance) << said;
    EXPECT_NEAR(corner->y, 50, c.tolerance) << said;

    // A point recorded there shows those values in the list.
    const QPointF at = pixel(240, 190);
    h.click(int(std::lround(at.x())), int(std::lround(at.y())));
    ASSERT_EQ(f.document().pointCount(), 1);
    bool ok = false;
    const double listed = QLocale().toDouble(h.gridText(0, 2), &ok);
    ASSERT_TRUE(ok) << h.gridText(0, 2).toStdString();
    EXPECT_NEAR(listed, 50, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Charts, FindAxesWindow,
    ::testing::Values(Case { "Picture", false, 1.0, 0.0, 0.07, "OCR" },
        Case { "PdfPage", true, kDpi / 72.0, -0.5, 1e-6, "tick marks from its drawing" }),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
