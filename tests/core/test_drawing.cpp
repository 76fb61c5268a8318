// A PDF page's own drawing: collected through Poppler's painter back-end, and Trace Line, Find Markers,
// Bars and snapping on it, against the data that drew matplotlib's PDF charts; a scanned page has none.
#include "../support/PdfFixtures.h"
#include "ChartAxes.h"
#include "codecs/PdfPages.h"
#include "drawing/DrawingExtract.h"
#include "drawing/GlyphMarks.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace qln;

namespace {

struct Charts
{
    QTemporaryDir dir;
    QJsonObject manifest;
    QString error;
    Charts()
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral(QLN_TEST_DATA_DIR "/drawing/make_pdf_charts.py"), dir.path() });
        const bool made
            = python.waitForFinished(120000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
        error = QString::fromLocal8Bit(python.readAllStandardError());
        QFile f(dir.filePath(QStringLiteral("manifest.json")));
        if (made && f.open(QIODevice::ReadOnly))
            manifest = QJsonDocument::fromJson(f.readAll()).object();
    }
};

const Charts &charts()
{
    static Charts c;
    return c;
}

// One chart's page collected at dpi, with the map from the page's points to the frame of clicks.
struct Page
{
    QJsonObject chart;
    double dpi = 0;
    PageDrawing drawing;
    QPointF toPixels(const QJsonValue &v) const
    {
        const double k = dpi / 72.0, height = chart.value(QLatin1String("page")).toArray().at(1).toDouble();
        const QJsonArray a = v.toArray();
        return QPointF(a.at(0).toDouble() * k - 0.5, (height - a.at(1).toDouble()) * k - 0.5);
    }
    QJsonObject series(const char *name) const
    {
        return chart.value(QLatin1String("series")).toObject().value(QLatin1String(name)).toObject();
    }
    std::vector<QPointF> truth(const char *name) const
    {
        std::vector<QPointF> out;
        for (const QJsonValue &v : series(name).value(QLatin1String("truth")).toArray())
            out.push_back(toPixels(v));
        return out;
    }
    std::vector<QPointF> data(const char *name) const
    {
        std::vector<QPointF> out;
        for (const QJsonValue &v : series(name).value(QLatin1String("data")).toArray())
            out.emplace_back(v.toArray().at(0).toDouble(), v.toArray().at(1).toDouble());
        return out;
    }
    QPointF click(const char *name) const { return toPixels(series(name).value(QLatin1String("click"))); }
    QRectF everywhere() const { return QRectF(-1, -1, 1e6, 1e6); }
    // The axes calibrated from the exact reference points the chart gives, as a user picking the
    // plot's corners would.
    ChartAxes axes() const
    {
        const QJsonObject refs = chart.value(QLatin1String("refs")).toObject();
        ChartAxesReference r;
        for (int i = 0; i < 2; ++i) {
            const QJsonArray x = refs.value(QLatin1String("x")).toArray().at(i).toArray();
            const QJsonArray y = refs.value(QLatin1String("y")).toArray().at(i).toArray();
            r.pixels[size_t(ChartAxesReference::X1 + i)] = toPixels(x.at(1));
            r.values[size_t(ChartAxesReference::X1 + i)] = x.at(0).toDouble();
            r.pixels[size_t(ChartAxesReference::Y1 + i)] = toPixels(y.at(1));
            r.values[size_t(ChartAxesReference::Y1 + i)] = y.at(0).toDouble();
        }
        r.logY = chart.value(QLatin1String("log_y")).toBool();
        return *ChartAxes::make(r);
    }
};

Page page(const char *name, double dpi)
{
    Page p;
    p.chart = charts().manifest.value(QLatin1String(name)).toObject();
    p.dpi = dpi;
    QString error;
    const auto pdf = PdfFile::open(charts().dir.filePath(p.chart.value(QLatin1String("file")).toString()), &error);
    EXPECT_TRUE(pdf) << error.toStdString();
    if (pdf)
        p.drawing = pdf->drawing(1, dpi);
    return p;
}

// Every found point against the truth, matched in order: positions within 1e-3 px, and values within
// 1e-6 of each axis' range once mapped through the calibration.
void expectExact(const Page &p, const std::vector<QPointF> &found, const char *series)
{
    const std::vector<QPointF> truth = p.truth(series), data = p.data(series);
    ASSERT_EQ(found.size(), truth.size()) << series;
    const ChartAxes axes = p.axes();
    const auto &ref = axes.reference();
    const bool logY = ref.logY;
    const double xRange = std::abs(ref.values[1] - ref.values[0]);
    const double yRange
        = logY ? std::abs(std::log10(ref.values[3] / ref.values[2])) : std::abs(ref.values[3] - ref.values[2]);
    double worstPixel = 0, worstX = 0, worstY = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        worstPixel = std::max(worstPixel, std::hypot(found[i].x() - truth[i].x(), found[i].y() - truth[i].y()));
        const ChartValue v = axes.valueAt(found[i]);
        worstX = std::max(worstX, std::abs(v.x - data[i].x()) / xRange);
        worstY
            = std::max(worstY, (logY ? std::abs(std::log10(v.y / data[i].y())) : std::abs(v.y - data[i].y())) / yRange);
    }
    EXPECT_LT(worstPixel, 1e-3) << series << " at " << p.dpi << " dpi";
    EXPECT_LT(worstX, 1e-6) << series;
    EXPECT_LT(worstY, 1e-6) << series;
}

class AtResolution : public testing::TestWithParam<double>
{
protected:
    void SetUp() override { ASSERT_FALSE(charts().manifest.isEmpty()) << charts().error.toStdString(); }
};

TEST_P(AtResolution, TraceLineGivesEveryVertexInPathOrder)
{
    const Page p = page("lines", GetParam());
    ASSERT_TRUE(p.drawing.hasPaths());
    for (const char *name : { "blue", "red" }) {
        const drawing::Proposal line = drawing::traceLine(p.drawing, p.click(name), p.everywhere());
        ASSERT_TRUE(line.ok()) << name << int(line.failure);
        EXPECT_EQ(line.matchedPaths, 1) << name;
        expectExact(p, line.points, name);
    }
}

TEST_P(AtResolution, FindMarkersTellsTwoStylesApartOnALogAxis)
{
    const Page p = page("markers", GetParam());
    for (const char *name : { "circles", "triangles" }) {
        const drawing::Proposal m = drawing::findMarkers(p.drawing, p.click(name), p.everywhere());
        ASSERT_TRUE(m.ok()) << name << int(m.failure);
        expectExact(p, m.points, name);
    }
}

TEST_P(AtResolution, BarsGiveEachEndAboveAndBelowZero)
{
    const Page p = page("bars", GetParam());
    const drawing::Proposal bars = drawing::findBars(p.drawing, p.click("bars"), p.everywhere());
    ASSERT_TRUE(bars.ok()) << int(bars.failure);
    expectExact(p, bars.points, "bars");
}

// gnuplot's pdfcairo draws each marker as a path of its own in page coordinates, its triangles around a
// point that is not their centroid (half their width from the apex). It writes positions to a
// thousandth of a point, but rounds them to its own grid first: its markers and border lie up to about
// 0.006 pt from where the data put them, so the values hold to a hundredth of a point at each end. The
// axes come from the plot's border, whose corners are the ends of the ranges the chart was drawn with.
// A gnuplot chart's references: the corners of the plot's border (its largest stroked rectangle), and
// the ends of the ranges the chart was drawn with.
ChartAxesReference gnuplotReference(const Page &p)
{
    QRectF border;
    for (const DrawnPath &path : p.drawing.paths)
        if (path.stroked && !path.filled && path.count >= 4 && path.count <= 6
            && path.bounds.width() * path.bounds.height() > border.width() * border.height())
            border = path.bounds;
    const QJsonArray xr = p.chart.value(QLatin1String("xrange")).toArray();
    const QJsonArray yr = p.chart.value(QLatin1String("yrange")).toArray();
    ChartAxesReference r;
    r.pixels = { border.bottomLeft(), border.bottomRight(), border.bottomLeft(), border.topLeft() };
    r.values = { xr.at(0).toDouble(), xr.at(1).toDouble(), yr.at(0).toDouble(), yr.at(1).toDouble() };
    r.logY = p.chart.value(QLatin1String("log_y")).toBool();
    return r;
}

TEST_P(AtResolution, GnuplotMarkersOnLinearAndLogAxes)
{
    for (const char *name : { "gnuplot_linear", "gnuplot_log" }) {
        const Page p = page(name, GetParam());
        const ChartAxesReference r = gnuplotReference(p);
        const QRectF border(r.pixels[3], r.pixels[1]);
        ASSERT_GT(border.width(), 100) << name;
        const ChartAxes axes = *ChartAxes::make(r);
        const double pt = 72.0 / p.dpi;
        const double xTolerance = 0.012 / (border.width() * pt), yTolerance = 0.012 / (border.height() * pt);
        // Circles and squares, and triangles up and down, filled and open, at three sizes.
        const QStringList names = p.chart.value(QLatin1String("series")).toObject().keys();
        ASSERT_EQ(names.size(), 4) << name;
        for (const QString &key : names) {
            const QByteArray utf8 = key.toUtf8();
            const char *series = utf8.constData();
            const std::vector<QPointF> data = p.data(series);
            const std::optional<QPointF> click = axes.pixelAt({ data[3].x(), data[3].y() });
            ASSERT_TRUE(click);
            const drawing::Proposal m = drawing::findMarkers(p.drawing, *click, p.everywhere());
            ASSERT_EQ(m.points.size(), data.size()) << name << " " << series << " failure " << int(m.failure);
            double worstX = 0, worstY = 0;
            const double yRange = r.logY ? std::log10(r.values[3] / r.values[2]) : r.values[3] - r.values[2];
            for (size_t i = 0; i < data.size(); ++i) {
                const ChartValue v = axes.valueAt(m.points[i]);
                worstX = std::max(worstX, std::abs(v.x - data[i].x()) / (r.values[1] - r.values[0]));
                worstY = std::max(
                    worstY, (r.logY ? std::abs(std::log10(v.y / data[i].y())) : std::abs(v.y - data[i].y())) / yRange);
            }
            EXPECT_LT(worstX, xTolerance) << name << " " << series << " at " << p.dpi;
            EXPECT_LT(worstY, yTolerance) << name << " " << series << " at " << p.dpi;
        }
    }
}

// gnuplot's lines, solid and dashed, on linear and log axes: every vertex, in order, at its data point to
// gnuplot's grid, as its markers.
TEST_P(AtResolution, GnuplotLinesOnLinearAndLogAxes)
{
    for (const char *name : { "gnuplot_lines", "gnuplot_lines_log" }) {
        const Page p = page(name, GetParam());
        const ChartAxesReference r = gnuplotReference(p);
        const QRectF border(r.pixels[3], r.pixels[1]);
        ASSERT_GT(border.width(), 100) << name;
        const ChartAxes axes = *ChartAxes::make(r);
        const double pt = 72.0 / p.dpi;
        const double xTolerance = 0.012 / (border.width() * pt), yTolerance = 0.012 / (border.height() * pt);
        const double yRange = r.logY ? std::log10(r.values[3] / r.values[2]) : r.values[3] - r.values[2];
        for (const char *series : { "solid", "dashed" }) {
            const std::vector<QPointF> data = p.data(series);
            // Halfway between two vertices: on the line, away from both.
            const QPointF click
                = (*axes.pixelAt({ data[10].x(), data[10].y() }) + *axes.pixelAt({ data[11].x(), data[11].y() })) / 2;
            const drawing::Proposal line = drawing::traceLine(p.drawing, click, p.everywhere());
            ASSERT_EQ(line.points.size(), data.size()) << name << " " << series << " failure " << int(line.failure);
            EXPECT_EQ(line.matchedPaths, 1) << name << " " << series;
            double worstX = 0, worstY = 0;
            for (size_t i = 0; i < data.size(); ++i) {
                const ChartValue v = axes.valueAt(line.points[i]);
                worstX = std::max(worstX, std::abs(v.x - data[i].x()) / (r.values[1] - r.values[0]));
                worstY = std::max(
                    worstY, (r.logY ? std::abs(std::log10(v.y / data[i].y())) : std::abs(v.y - data[i].y())) / yRange);
            }
            EXPECT_LT(worstX, xTolerance) << name << " " << series << " at " << p.dpi;
            EXPECT_LT(worstY, yTolerance) << name << " " << series << " at " << p.dpi;
        }
    }
}

// Markers drawn as characters of text: a program centres a character on its point by its own layout of
// the text (gnuplot puts the baseline about 3/8 of the font size below the point, matplotlib centres the
// text's box), so no point of the glyph is the data point and the drawing offers none, nor snaps to one.
// Markers made from the same letter's outline are drawn as markers and read exactly, as are the circles
// beside the letters.
TEST_P(AtResolution, MarkersDrawnAsTextAreToldNotRead)
{
    {
        // matplotlib's text in its Type 3 font: the glyphs arrive as paths.
        const Page p = page("text_markers", GetParam());
        const drawing::SnapIndex snap(p.drawing);
        const std::vector<QPointF> letters = p.truth("letters");
        ASSERT_FALSE(letters.empty());
        for (QPointF at : letters) {
            EXPECT_EQ(drawing::findMarkers(p.drawing, at, p.everywhere()).failure, drawing::Failure::TextMarkers);
            EXPECT_FALSE(snap.nearest(at, 3.0 * p.dpi / 72.0));
        }
        const drawing::Proposal outlines = drawing::findMarkers(p.drawing, p.click("outlines"), p.everywhere());
        ASSERT_TRUE(outlines.ok()) << int(outlines.failure);
        expectExact(p, outlines.points, "outlines");
    }
    {
        // gnuplot's character as point type, drawn from a font.
        const Page p = page("gnuplot_letters", GetParam());
        const ChartAxes axes = *ChartAxes::make(gnuplotReference(p));
        for (const QPointF &v : p.data("letters")) {
            const std::optional<QPointF> at = axes.pixelAt({ v.x(), v.y() });
            ASSERT_TRUE(at);
            EXPECT_EQ(drawing::findMarkers(p.drawing, *at, p.everywhere()).failure, drawing::Failure::TextMarkers);
        }
        const std::vector<QPointF> circles = p.data("circles");
        const drawing::Proposal m
            = drawing::findMarkers(p.drawing, *axes.pixelAt({ circles[3].x(), circles[3].y() }), p.everywhere());
        EXPECT_EQ(m.points.size(), circles.size()) << int(m.failure);
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, AtResolution, testing::Values(72.0, 300.0));

TEST(Drawing, SpacingAndXStepFollowTheLine)
{
    ASSERT_FALSE(charts().manifest.isEmpty()) << charts().error.toStdString();
    const Page p = page("lines", 150);
    const std::vector<QPointF> truth = p.truth("red"); // a straight line: every point lies on it
    const QPointF a = truth.front(), b = truth.back();
    const auto offLine = [&](QPointF q) {
        const QPointF d = b - a;
        return std::abs((q.x() - a.x()) * d.y() - (q.y() - a.y()) * d.x()) / std::hypot(d.x(), d.y());
    };
    drawing::LineOptions spaced;
    spaced.spacing = 25;
    const drawing::Proposal s = drawing::traceLine(p.drawing, p.click("red"), p.everywhere(), spaced);
    ASSERT_GT(s.points.size(), 10u);
    for (size_t i = 1; i < s.points.size(); ++i) {
        const QPointF d = s.points[i] - s.points[i - 1];
        EXPECT_NEAR(std::hypot(d.x(), d.y()), 25.0, 1e-6);
        EXPECT_LT(offLine(s.points[i]), 1e-5);
    }
    drawing::LineOptions stepped;
    const ChartAxes axes = p.axes();
    stepped.xValue = [axes](QPointF q) { return axes.valueAt(q).x; };
    stepped.xStep = 0.5;
    const drawing::Proposal x = drawing::traceLine(p.drawing, p.click("red"), p.everywhere(), stepped);
    ASSERT_EQ(x.points.size(), 21u); // 0, 0.5, ..., 10
    for (size_t i = 0; i < x.points.size(); ++i)
        EXPECT_NEAR(axes.valueAt(x.points[i]).x, 0.5 * double(i), 1e-7);
}

// A page turned by its /Rotate entry: the page's own transform carries the paths round with it.
TEST(Drawing, ARotatedPageTurnsItsPathsWithIt)
{
    ASSERT_FALSE(charts().manifest.isEmpty()) << charts().error.toStdString();
    const QString turned = charts().dir.filePath(QStringLiteral("lines_turned.pdf"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"),
                  { QStringLiteral("--rotate=+90:1"), charts().dir.filePath(QStringLiteral("lines.pdf")), turned }),
        0);
    Page p = page("lines", 100);
    QString error;
    const auto pdf = PdfFile::open(turned, &error);
    ASSERT_TRUE(pdf) << error.toStdString();
    const PageDrawing d = pdf->drawing(1, 100);
    // Turned a quarter clockwise: a point x, y of the page (points, Y up) shows at y, x from the top-left.
    const double k = 100 / 72.0;
    std::vector<QPointF> truth;
    for (const QJsonValue &v : p.series("blue").value(QLatin1String("truth")).toArray())
        truth.emplace_back(v.toArray().at(1).toDouble() * k - 0.5, v.toArray().at(0).toDouble() * k - 0.5);
    const drawing::Proposal line = drawing::traceLine(d, truth[7], p.everywhere());
    ASSERT_EQ(line.points.size(), truth.size());
    for (size_t i = 0; i < truth.size(); ++i)
        EXPECT_LT(std::hypot(line.points[i].x() - truth[i].x(), line.points[i].y() - truth[i].y()), 1e-3);
}

// A figure placed in a page of its own as a scaled form (as a paper places a chart): qpdf shrinks the
// markers chart to fit a 270 x 220 pt page, by 0.625 and 8.75 pt up to centre it. Its line's vertices
// and its markers (each itself a form moved into place inside it) land where that placement puts them.
TEST(Drawing, AFigurePlacedScaledInAPageMapsExactly)
{
    ASSERT_FALSE(charts().manifest.isEmpty()) << charts().error.toStdString();
    const QString host = charts().dir.filePath(QStringLiteral("host.pdf"));
    const QString placed = charts().dir.filePath(QStringLiteral("markers_placed.pdf"));
    {
        QPdfWriter w(host);
        w.setResolution(72);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setPageSize(QPageSize(QSizeF(270, 220), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&w);
    }
    ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"),
                  { host, QStringLiteral("--overlay"), charts().dir.filePath(QStringLiteral("markers.pdf")),
                      QStringLiteral("--"), placed }),
        0);
    const QJsonObject chart = charts().manifest.value(QLatin1String("markers")).toObject();
    constexpr double kScale = 0.625, kRaise = 8.75, kHostHeight = 220;
    for (const double dpi : { 72.0, 300.0 }) {
        QString error;
        const auto pdf = PdfFile::open(placed, &error);
        ASSERT_TRUE(pdf) << error.toStdString();
        const PageDrawing d = pdf->drawing(1, dpi);
        const double k = dpi / 72.0;
        const auto truth = [&](const char *series) {
            std::vector<QPointF> out;
            const QJsonObject s
                = chart.value(QLatin1String("series")).toObject().value(QLatin1String(series)).toObject();
            for (const QJsonValue &v : s.value(QLatin1String("truth")).toArray()) {
                const double x = v.toArray().at(0).toDouble() * kScale,
                             y = v.toArray().at(1).toDouble() * kScale + kRaise;
                out.emplace_back(x * k - 0.5, (kHostHeight - y) * k - 0.5);
            }
            return out;
        };
        const QRectF everywhere(-1, -1, 1e6, 1e6);
        const auto expectAt = [&](const drawing::Proposal &found, const std::vector<QPointF> &at, const char *what) {
            ASSERT_EQ(found.points.size(), at.size()) << what << " at " << dpi << " failure " << int(found.failure);
            double worst = 0;
            for (size_t i = 0; i < at.size(); ++i)
                worst = std::max(worst, std::hypot(found.points[i].x() - at[i].x(), found.points[i].y() - at[i].y()));
            EXPECT_LT(worst, 1e-3) << what << " at " << dpi;
        };
        for (const char *name : { "circles", "triangles" }) {
            const std::vector<QPointF> at = truth(name);
            expectAt(drawing::findMarkers(d, at[3], everywhere), at, name);
        }
        // The line through the circles, clicked halfway between two of them.
        const std::vector<QPointF> circles = truth("circles");
        expectAt(drawing::traceLine(d, (circles[10] + circles[11]) / 2, everywhere), circles, "line");
    }
}

// What the plot's clip cuts away is not proposed: the line's vertices outside it, and markers cut by its
// edge (their centres could not be told as seen); both are counted.
TEST(Drawing, ClippedPathsGiveOnlyWhatIsSeen)
{
    ASSERT_FALSE(charts().manifest.isEmpty()) << charts().error.toStdString();
    const Page p = page("clipped", 150);
    const QJsonArray xlim = p.chart.value(QLatin1String("xlim")).toArray();
    const ChartAxes axes = p.axes();
    const auto shown = [&](const char *series, double halfWidth) {
        std::vector<QPointF> in;
        const std::vector<QPointF> truth = p.truth(series), data = p.data(series);
        for (size_t i = 0; i < truth.size(); ++i)
            if (data[i].x() - halfWidth >= xlim.at(0).toDouble() && data[i].x() + halfWidth <= xlim.at(1).toDouble())
                in.push_back(truth[i]);
        return in;
    };
    const drawing::Proposal line = drawing::traceLine(p.drawing, p.click("line"), p.everywhere());
    const std::vector<QPointF> vertices = shown("line", 0);
    ASSERT_EQ(line.points.size(), vertices.size());
    EXPECT_EQ(line.clippedPaths, 1);
    for (size_t i = 0; i < vertices.size(); ++i)
        EXPECT_LT(std::hypot(line.points[i].x() - vertices[i].x(), line.points[i].y() - vertices[i].y()), 1e-3);
    // A square 5 points wide is cut when its centre lies within 2.5 points of the edge.
    const double halfWidth = axes.valueAt(QPointF(2.5 * 150 / 72.0, 0)).x - axes.valueAt(QPointF(0, 0)).x;
    const drawing::Proposal squares = drawing::findMarkers(p.drawing, p.click("squares"), p.everywhere());
    const std::vector<QPointF> whole = shown("squares", halfWidth);
    ASSERT_EQ(squares.points.size(), whole.size());
    EXPECT_GE(squares.clippedPaths, 1);
    for (size_t i = 0; i < whole.size(); ++i)
        EXPECT_LT(std::hypot(squares.points[i].x() - whole[i].x(), squares.points[i].y() - whole[i].y()), 1e-3);
}

TEST(Drawing, RegionAndStyleKeepOtherPathsOut)
{
    ASSERT_FALSE(charts().manifest.isEmpty()) << charts().error.toStdString();
    const Page p = page("markers", 100);
    const std::vector<QPointF> circles = p.truth("circles");
    // The left half only: the circles there, and none of the triangles or the joining line.
    const QRectF left(-1, -1, (circles.front().x() + circles.back().x()) / 2 + 1, 1e6);
    const drawing::Proposal m = drawing::findMarkers(p.drawing, p.click("circles"), left);
    size_t inLeft = 0;
    for (QPointF c : circles)
        inLeft += left.contains(c);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.points.size(), inLeft);
    // Clicked on the line between markers: the line, not a marker.
    const QPointF between = (circles[10] + circles[11]) / 2;
    const drawing::Proposal line = drawing::traceLine(p.drawing, between, p.everywhere());
    ASSERT_TRUE(line.ok());
    expectExact(p, line.points, "circles");
    // Far from anything drawn: a reason, no points.
    EXPECT_EQ(
        drawing::findMarkers(p.drawing, QPointF(-50, -50), p.everywhere()).failure, drawing::Failure::NothingAtClick);
    EXPECT_EQ(drawing::findBars(p.drawing, p.click("circles"), p.everywhere()).failure, drawing::Failure::NoBars);
}

TEST(Drawing, SnapGoesToTheNearestMarkerCentreOrVertex)
{
    ASSERT_FALSE(charts().manifest.isEmpty()) << charts().error.toStdString();
    const Page p = page("markers", 300);
    const drawing::SnapIndex index(p.drawing);
    for (const char *name : { "circles", "triangles" }) {
        for (QPointF c : p.truth(name)) {
            for (QPointF off : { QPointF(3, -2), QPointF(-4.5, 1), QPointF(0.2, 0.3) }) {
                const std::optional<QPointF> s = index.nearest(c + off, 6.0);
                ASSERT_TRUE(s) << name;
                EXPECT_LT(std::hypot(s->x() - c.x(), s->y() - c.y()), 1e-3) << name;
            }
        }
    }
    EXPECT_FALSE(index.nearest(QPointF(-100, -100), 6.0));
}

TEST(Drawing, AScannedPageHasNoPathsButItsPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.pdf"));
    {
        QPdfWriter w(path);
        w.setResolution(72);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QImage scan(600, 400, QImage::Format_RGB32);
        scan.fill(Qt::white);
        QPainter sp(&scan);
        sp.setPen(QPen(Qt::blue, 3));
        sp.drawLine(20, 380, 580, 20);
        sp.end();
        QPainter painter(&w);
        painter.drawImage(QRectF(0, 0, 300, 200), scan);
    }
    QString error;
    const auto pdf = PdfFile::open(path, &error);
    ASSERT_TRUE(pdf) << error.toStdString();
    const PageDrawing d = pdf->drawing(1, 150);
    EXPECT_TRUE(d.read);
    EXPECT_FALSE(d.hasPaths());
    EXPECT_GE(d.images, 1);
}

// Poppler's painter back-end draws text in a font it could not load through a null pointer; such a page
// gives an unread drawing, never a crash, and its picture is still drawn.
TEST(Drawing, TextInAFontThatCannotBeLoadedLeavesTheDrawingUnread)
{
    const QByteArray content = "BT /F1 24 Tf 20 100 Td (12.5) Tj ET 10 10 m 200 150 l S";
    const QByteArray stream
        = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 5 "
                            "0 R >> >> /Contents 4 0 R >>";
    const struct
    {
        const char *name;
        QByteArray font;
    } cases[] = {
        { "no font name", "<< /Type /Font /Subtype /Type1 >>" },
        { "embedded font file that is not a stream",
            "<< /Type /Font /Subtype /TrueType /BaseFont /Broken /FirstChar 32 /LastChar 57 /FontDescriptor 6 0 R >>" },
        // Found by the fuzz harness from matplotlib's text: a Type 3 font whose glyph procedures are gone.
        { "Type 3 font without glyph procedures",
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] "
            "/Encoding << /Type /Encoding /Differences [46 /period 49 /one /two 53 /five] >> /FirstChar 46 "
            "/LastChar 53 /Widths [318 0 0 636 636 0 0 636] >>" },
        // The same behind more than the 50 messages kept: Poppler's complaint of the font comes last.
        { "Type 3 font without glyph procedures, after many other complaints",
            "<< /Type /Font /Subtype /Type3 " + QByteArray("7 ").repeated(120)
                + "/FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] /Encoding << /Type /Encoding "
                  "/Differences [46 /period 49 /one /two 53 /five] >> /FirstChar 46 /LastChar 53 /Widths [318 0 0 "
                  "636 636 0 0 636] >>" },
    };
    const QByteArray descriptor = "<< /Type /FontDescriptor /FontName /Broken /Flags 32 /FontBBox [0 0 500 700] "
                                  "/ItalicAngle 0 /Ascent 700 /Descent 0 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = fixtures::handPdf({ "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page, stream, c.font, descriptor, "42" });
        QString error;
        const auto pdf = PdfFile::fromData(bytes, &error);
        ASSERT_TRUE(pdf) << error.toStdString();
        const PageDrawing d = pdf->drawing(1, 72);
        EXPECT_FALSE(d.read);
        EXPECT_FALSE(d.hasPaths());
        const LoadResult r = pdf->render(1, 72);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.image.size(), QSize(300, 200));
    }
}

// Damaged files with Type 3 fonts the fuzz harness found that crashed Poppler's painter back-end (a font
// without glyph procedures, glyph procedures cut short): each is opened, its drawing left unread, never
// drawn through a null pointer, and its picture still drawn.
TEST(Drawing, DamagedType3FontsFoundByFuzzingLeaveTheDrawingUnread)
{
    for (const char *name : { "type3-no-charprocs.pdf", "type3-no-charprocs-noisy.pdf", "type3-damaged-glyphs.pdf" }) {
        SCOPED_TRACE(name);
        QString error;
        const auto pdf
            = PdfFile::open(QStringLiteral(QLN_TEST_DATA_DIR "/../fuzz-corpus/pdf/") + QLatin1String(name), &error);
        ASSERT_TRUE(pdf) << error.toStdString();
        const PageDrawing d = pdf->drawing(1, 36);
        EXPECT_FALSE(d.read);
        EXPECT_TRUE(pdf->render(1, 36).ok());
    }
    // An undamaged page of Type 3 text is read.
    ASSERT_FALSE(charts().manifest.isEmpty()) << charts().error.toStdString();
    QString error;
    const auto pdf = PdfFile::open(charts().dir.filePath(QStringLiteral("text_markers.pdf")), &error);
    ASSERT_TRUE(pdf) << error.toStdString();
    EXPECT_TRUE(pdf->drawing(1, 36).read);
}

// A character's glyph is told by the character's box wherever it lies, above and left of the page too
// (cells of negative number); a filled shape of its size outside every box is no glyph.
TEST(Drawing, GlyphsAreToldByTheirCharactersBoxes)
{
    PageDrawing d;
    const auto square = [&d](QRectF r) {
        DrawnPath p;
        p.first = quint32(d.points.size());
        for (QPointF q : { r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft() }) {
            d.points.push_back(q);
            d.kinds.push_back(d.points.size() == p.first + 1 ? PageDrawing::MoveTo : PageDrawing::LineTo);
        }
        p.count = 5;
        p.bounds = r;
        p.filled = true;
        d.paths.push_back(p);
    };
    const std::vector<QRectF> chars = { QRectF(-40.5, -70.25, 12, 18), QRectF(100, 50, 12, 18) };
    square(QRectF(-39, -66, 8, 9)); // in the first character's box
    square(QRectF(101, 53, 9, 9)); // in the second's
    square(QRectF(140, 53, 9, 9)); // beside it
    drawing::markGlyphs(d, chars);
    EXPECT_TRUE(d.paths[0].glyph);
    EXPECT_TRUE(d.paths[1].glyph);
    EXPECT_FALSE(d.paths[2].glyph);
    EXPECT_EQ(d.textBoxes.size(), 2u);
}

TEST(Drawing, ABusyPageIsCappedNotKeptWhole)
{
    ASSERT_FALSE(charts().manifest.isEmpty()) << charts().error.toStdString();
    QString error;
    const auto pdf = PdfFile::open(charts().dir.filePath(QStringLiteral("markers.pdf")), &error);
    ASSERT_TRUE(pdf);
    DrawingLimits tight;
    tight.maxPaths = 10;
    const PageDrawing d = pdf->drawing(1, 72, tight);
    EXPECT_TRUE(d.capped);
    EXPECT_EQ(d.paths.size(), 10u);
    EXPECT_GT(d.seenPaths, 40);
    // Text is kept as boxes up to its own cap, drawn from a font or as a Type 3 font's paths.
    DrawingLimits fewTexts;
    fewTexts.maxTextBoxes = 5;
    for (const char *name : { "gnuplot_letters.pdf", "text_markers.pdf" }) {
        const auto text = PdfFile::open(charts().dir.filePath(QLatin1String(name)), &error);
        ASSERT_TRUE(text) << error.toStdString();
        EXPECT_GT(text->drawing(1, 72).textBoxes.size(), 15u) << name;
        EXPECT_EQ(text->drawing(1, 72, fewTexts).textBoxes.size(), 5u) << name;
    }
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
