// A PDF chart opened in the real window: Find Markers works on the page's own drawing and records the
// exact positions, which the values file and the project keep; Snap to Centre lands on the drawing's
// marker centres; a scanned page falls back to its picture and says so.
#include "ExtractPanel.h"
#include "FormHarness.h"
#include "PdfPageDialog.h"
#include "drawing/DrawingKeeper.h"
#include "project/Project.h"
#include "writers/ChartValueWriter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

using namespace qln::test;

namespace {

constexpr int kDpi = 100;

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

struct PdfWindow
{
    explicit PdfWindow(const QString &pdf)
    {
        ui(h.form()).OptionsSound1->setChecked(false);
        h.dialogs.openPaths.push_back(pdf);
        PageAnswer answer;
        ui(h.form()).FileOpen1->trigger();
        waitIdle(h.form());
        panel = h.form().findChild<ExtractPanel *>();
        keeper = h.form().findChild<qln::DrawingKeeper *>();
        EXPECT_TRUE(keeper && QTest::qWaitFor([this] { return keeper->drawing() != nullptr; }, 30000));
    }
    void click(QPointF at) { h.click(int(std::lround(at.x())), int(std::lround(at.y()))); }
    FormHarness h;
    ExtractPanel *panel = nullptr;
    qln::DrawingKeeper *keeper = nullptr;
};

struct Chart
{
    QTemporaryDir dir;
    QJsonObject markers;
    QJsonObject textMarkers; // a figure of the same page size
    Chart()
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral(QLN_TEST_DATA_DIR "/drawing/make_pdf_charts.py"), dir.path() });
        python.waitForFinished(120000);
        QFile f(dir.filePath(QStringLiteral("manifest.json")));
        if (f.open(QIODevice::ReadOnly)) {
            const QJsonObject all = QJsonDocument::fromJson(f.readAll()).object();
            markers = all.value(QLatin1String("markers")).toObject();
            textMarkers = all.value(QLatin1String("text_markers")).toObject();
        }
    }
    QString pdf() const { return dir.filePath(QStringLiteral("markers.pdf")); }
    QPointF toPixels(const QJsonValue &v) const
    {
        const double k = kDpi / 72.0, height = markers.value(QLatin1String("page")).toArray().at(1).toDouble();
        return QPointF(v.toArray().at(0).toDouble() * k - 0.5, (height - v.toArray().at(1).toDouble()) * k - 0.5);
    }
    QJsonObject series(const char *name, const QJsonObject &of) const
    {
        return of.value(QLatin1String("series")).toObject().value(QLatin1String(name)).toObject();
    }
    QJsonObject series(const char *name) const { return series(name, markers); }
    std::vector<QPointF> truth(const char *name, const QJsonObject &of) const
    {
        std::vector<QPointF> out;
        for (const QJsonValue &v : series(name, of).value(QLatin1String("truth")).toArray())
            out.push_back(toPixels(v));
        return out;
    }
    std::vector<QPointF> truth(const char *name) const { return truth(name, markers); }
    qln::ChartAxes axes() const
    {
        const QJsonObject refs = markers.value(QLatin1String("refs")).toObject();
        qln::ChartAxesReference r;
        for (int i = 0; i < 2; ++i) {
            const QJsonArray x = refs.value(QLatin1String("x")).toArray().at(i).toArray();
            const QJsonArray y = refs.value(QLatin1String("y")).toArray().at(i).toArray();
            r.pixels[size_t(i)] = toPixels(x.at(1));
            r.values[size_t(i)] = x.at(0).toDouble();
            r.pixels[size_t(2 + i)] = toPixels(y.at(1));
            r.values[size_t(2 + i)] = y.at(0).toDouble();
        }
        r.logY = true;
        return *qln::ChartAxes::make(r);
    }
};

const Chart &chart()
{
    static Chart c;
    return c;
}

TEST(DrawingWindow, FindMarkersRecordsTheDrawingsExactCentres)
{
    ASSERT_FALSE(chart().markers.isEmpty());
    PdfWindow w(chart().pdf());
    ASSERT_TRUE(w.keeper->drawing()->drawing.hasPaths());
    const std::vector<QPointF> truth = chart().truth("circles");
    w.panel->FindMarkers1->trigger();
    w.click(truth[4]);
    w.panel->waitForWork();
    ASSERT_TRUE(w.panel->fromDrawing());
    EXPECT_TRUE(w.panel->message().startsWith(QStringLiteral("From the drawing: 25 paths matched, 25 points")))
        << w.panel->message().toStdString();
    ASSERT_EQ(w.panel->proposal().size(), truth.size());
    // A click on a proposed marker takes it out; a click near it again brings back its exact centre.
    w.click(truth[10]);
    ASSERT_EQ(w.panel->proposal().size(), truth.size() - 1);
    w.click(truth[10] + QPointF(1.0, 0));
    w.panel->waitForWork();
    ASSERT_EQ(w.panel->proposal().size(), truth.size());
    const QPointF added = w.panel->proposal().back();
    EXPECT_LT(std::hypot(added.x() - truth[10].x(), added.y() - truth[10].y()), 1e-6);
    QTest::mouseClick(w.panel->acceptButton(), Qt::LeftButton);
    // Recorded in the proposal's order: the one added back comes last.
    std::vector<size_t> order;
    for (size_t i = 0; i < truth.size(); ++i)
        if (i != 10)
            order.push_back(i);
    order.push_back(10);
    qln::Document &doc = w.h.form().document();
    ASSERT_EQ(doc.pointCount(), int(truth.size()));
    for (int i = 0; i < doc.pointCount(); ++i) {
        const QPointF at = doc.points()->at(i).fine();
        const QPointF t = truth[order[size_t(i)]];
        EXPECT_LT(std::hypot(at.x() - t.x(), at.y() - t.y()), 1e-6);
        // The marker at the nearest whole pixel, as every point's.
        EXPECT_EQ(doc.points()->at(i).X, int(std::lround(t.x())));
    }

    // The values file gives the data back to a millionth of the axes' range.
    const qln::ChartAxes axes = chart().axes();
    doc.setChartAxes(axes);
    const QStringList lines
        = QString::fromUtf8(qln::chartValueFileBytes(axes, *doc.points(), qln::ChartValueFormat::Csv, QLocale::c()))
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QJsonArray data = chart().series("circles").value(QLatin1String("data")).toArray();
    ASSERT_EQ(lines.size(), data.size() + 1);
    const double xRange = axes.reference().values[1] - axes.reference().values[0];
    const double decades = std::log10(axes.reference().values[3] / axes.reference().values[2]);
    for (int i = 0; i < data.size(); ++i) {
        const QStringList v = lines[i + 1].split(QLatin1Char(','));
        const QJsonArray d = data[int(order[size_t(i)])].toArray();
        EXPECT_LT(std::abs(v[0].toDouble() - d.at(0).toDouble()) / xRange, 1e-6) << lines[i + 1].toStdString();
        EXPECT_LT(std::abs(std::log10(v[1].toDouble() / d.at(1).toDouble())) / decades, 1e-6)
            << lines[i + 1].toStdString();
    }

    // The project keeps each position to the last bit the drawing gave, through its file.
    QString error;
    const qln::ProjectData project
        = qln::captureProject(doc, {}, w.h.dir.filePath(QStringLiteral("p.qlnproj")), false, &error);
    const QByteArray archive = qln::encodeProject(project, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    const std::optional<qln::ProjectData> back = qln::decodeProject(archive, &error);
    ASSERT_TRUE(back) << error.toStdString();
    ASSERT_EQ(back->points.size(), truth.size());
    for (size_t i = 0; i < truth.size(); ++i) {
        const qln::ProjectPoint &p = back->points[i];
        EXPECT_EQ(p.x + p.dx, doc.points()->at(int(i)).fine().x());
        EXPECT_EQ(p.y + p.dy, doc.points()->at(int(i)).fine().y());
        EXPECT_LT(p.precision, 1e-4);
    }
}

TEST(DrawingWindow, SnapToCentreLandsOnTheDrawingsMarkerCentre)
{
    ASSERT_FALSE(chart().markers.isEmpty());
    PdfWindow w(chart().pdf());
    ui(w.h.form()).OptionsSnapToCentre->setChecked(true);
    const std::vector<QPointF> triangles = chart().truth("triangles");
    for (size_t i = 0; i < 3; ++i)
        w.click(triangles[i] + QPointF(2.2, -1.6));
    qln::Document &doc = w.h.form().document();
    ASSERT_EQ(doc.pointCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QPointF at = doc.points()->at(i).fine();
        EXPECT_LT(std::hypot(at.x() - triangles[size_t(i)].x(), at.y() - triangles[size_t(i)].y()), 1e-6);
    }
}

// Markers drawn as letters of text give no exact point in the drawing: Find Markers searches the picture
// instead and says why (the picture's marker finder takes no thin letter for a marker either); markers
// drawn from the letter's outline on the same page still come from the drawing.
TEST(DrawingWindow, TextMarkersFallBackToThePictureAndSaySo)
{
    ASSERT_FALSE(chart().textMarkers.isEmpty());
    PdfWindow w(chart().dir.filePath(QStringLiteral("text_markers.pdf")));
    const std::vector<QPointF> letters = chart().truth("letters", chart().textMarkers);
    w.panel->FindMarkers1->trigger();
    w.click(letters[4]);
    w.panel->waitForWork();
    EXPECT_FALSE(w.panel->fromDrawing());
    EXPECT_TRUE(w.panel->message().startsWith(QStringLiteral("The markers clicked are characters of text")))
        << w.panel->message().toStdString();
    w.panel->FindMarkers1->trigger();
    const std::vector<QPointF> outlines = chart().truth("outlines", chart().textMarkers);
    w.click(outlines[3]);
    w.panel->waitForWork();
    EXPECT_TRUE(w.panel->fromDrawing()) << w.panel->message().toStdString();
    EXPECT_EQ(w.panel->proposal().size(), outlines.size()) << w.panel->message().toStdString();
}

TEST(DrawingWindow, AScannedPageFallsBackToItsPictureAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(288, 216), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QImage scan(800, 600, QImage::Format_RGB32);
        scan.fill(Qt::white);
        QPainter sp(&scan);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.setPen(QPen(QColor(31, 119, 180), 6));
        sp.drawLine(40, 560, 760, 40);
        sp.end();
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.drawImage(QRectF(0, 0, 288, 216), scan);
    }
    PdfWindow w(path);
    EXPECT_FALSE(w.keeper->drawing()->drawing.hasPaths());
    w.panel->TraceLine1->trigger();
    // The line's middle: (400, 300) of the scan, a pixel of 100 dpi at 25/18 of its point.
    w.click(QPointF(400 * 0.36 * kDpi / 72.0, 300 * 0.36 * kDpi / 72.0));
    w.panel->waitForWork();
    EXPECT_FALSE(w.panel->fromDrawing());
    EXPECT_TRUE(w.panel->message().startsWith(QStringLiteral("This page holds no vector paths")))
        << w.panel->message().toStdString();
    EXPECT_GT(w.panel->proposal().size(), 10u) << w.panel->message().toStdString();
}

} // namespace
