// Axes found on charts drawn by real plotting programs at test time (matplotlib and gnuplot), the truth
// from the programs' own layout: the calibration the finder proposes must give the plot's corners their
// axis limits within half a pixel's worth.
#include "axesfind/AxesFinder.h"
#include "codecs/PdfPages.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace qln;

namespace {

// Each chart: its scales, the picture's kind and resolution, the label font size and style. The plot's
// corners are written in the picture's pixel frame (pixel centres at whole numbers), with the limits.
const char *kCharts = R"PY(import sys, json, math, subprocess
import matplotlib
matplotlib.use("Agg")
# Lines snapped to whole pixels would move the frame by up to half a pixel from the layout's truth.
matplotlib.rcParams["path.snap"] = False
import matplotlib.pyplot as plt
from matplotlib.ticker import FuncFormatter
from PIL import Image, ImageFilter
out = sys.argv[1]
specs = json.loads(sys.argv[2])
truth = {}
for s in specs:
    name = s["name"]
    plt.rcParams["font.size"] = s.get("font", 10)
    d, k = s["dpi"], s.get("k", 1)
    fig = plt.figure(figsize=(5 * k, 3.6 * k), dpi=d)
    ax = fig.add_axes([0.157, 0.143, 0.781, 0.797])
    lx, ly = s.get("logx", False), s.get("logy", False)
    xl, yl = s["xlim"], s["ylim"]
    xs = [xl[0] + (xl[1] - xl[0]) * i / 20 for i in range(21)]
    if lx:
        xs = [10 ** (math.log10(xl[0]) + (math.log10(xl[1]) - math.log10(xl[0])) * i / 20) for i in range(21)]
    ys = [yl[0] + (yl[1] - yl[0]) * (0.2 + 0.6 * i / 20) for i in range(21)]
    if ly:
        ys = [10 ** (math.log10(yl[0]) + (math.log10(yl[1]) - math.log10(yl[0])) * (0.2 + 0.6 * i / 20)) for i in range(21)]
    ax.plot(xs, ys, "o-", color="tab:blue", markersize=3)
    if lx: ax.set_xscale("log")
    if ly: ax.set_yscale("log")
    ax.set_xlim(*xl); ax.set_ylim(*yl)
    if s.get("comma"):
        ax.xaxis.set_major_formatter(FuncFormatter(lambda v, p: ("%.1f" % v).replace(".", ",").replace("-", "\u2212")))
        ax.yaxis.set_major_formatter(FuncFormatter(lambda v, p: ("%.1f" % v).replace(".", ",").replace("-", "\u2212")))
    if s.get("spaces"):
        ax.yaxis.set_major_formatter(FuncFormatter(lambda v, p: "{:,.0f}".format(v).replace(",", " ")))
    if s.get("nolabels"):
        ax.set_xticklabels([]); ax.set_yticklabels([])
    ax.set_xlabel("time"); ax.set_ylabel("signal")
    w, h = fig.get_size_inches() * s["dpi"]
    b = ax.get_position()
    def px(fx, fy):
        return [fx * w - 0.5, (1 - fy) * h - 0.5]
    corners = [px(b.x0, b.y0), px(b.x1, b.y0), px(b.x0, b.y1), px(b.x1, b.y1)]
    # Where the major ticks are: x along the X axis, y along the Y axis, in the same frame.
    def inside(v, l):
        e = 1e-9 * (max(l) - min(l))
        return min(l) - e <= v <= max(l) + e
    xt = [float(v) for v in ax.get_xticks() if inside(v, xl)]
    yt = [float(v) for v in ax.get_yticks() if inside(v, yl)]
    xticks = [float(ax.transData.transform((v, yl[0]))[0]) - 0.5 for v in xt]
    yticks = [h - float(ax.transData.transform((xl[0], v))[1]) - 0.5 for v in yt]
    kind = s["kind"]
    if kind == "pdf":
        fig.savefig(out + "/" + name + ".pdf")
    else:
        # The raster is drawn from the program's own vector output by Cairo: matplotlib's raster back end puts
        # tick marks on whole pixels, up to a pixel from where its layout says they are.
        fig.savefig(out + "/" + name + "-vector.pdf")
        subprocess.run(["pdftocairo", "-r", str(s["dpi"]), "-png", "-singlefile", out + "/" + name + "-vector.pdf",
                        out + "/" + name], check=True)
        if kind == "jpg":
            im = Image.open(out + "/" + name + ".png").convert("RGB")
            a = s.get("rotate", 0)
            im = im.rotate(a, resample=Image.BICUBIC, fillcolor="white").filter(ImageFilter.GaussianBlur(0.7))
            im.save(out + "/" + name + ".jpg", quality=75)
            cx, cy = im.size[0] / 2, im.size[1] / 2
            t = math.radians(a)
            def turn(p):
                x, y = p[0] + 0.5 - cx, p[1] + 0.5 - cy
                return [cx + x * math.cos(t) + y * math.sin(t) - 0.5, cy - x * math.sin(t) + y * math.cos(t) - 0.5]
            corners = [turn(c) for c in corners]
    plt.close(fig)
    truth[name] = {"corners": corners, "xlim": xl, "ylim": yl, "logx": lx, "logy": ly, "dpi": s["dpi"],
                   "xticks": xticks, "yticks": yticks}
json.dump(truth, open(out + "/truth.json", "w"))
)PY";

struct Chart
{
    QString name;
    QImage picture;
    std::optional<std::vector<axesfind::Glyph>> pageText;
    std::shared_ptr<const PageDrawing> pageDrawing;
    QJsonObject truth;
};

std::vector<Chart> drawCharts(const QTemporaryDir &dir, const QJsonArray &specs)
{
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromUtf8(kCharts), dir.path(),
            QString::fromUtf8(QJsonDocument(specs).toJson(QJsonDocument::Compact)) });
    const bool ran = py.waitForFinished(240000) && py.exitStatus() == QProcess::NormalExit && py.exitCode() == 0;
    EXPECT_TRUE(ran) << "matplotlib (python3-matplotlib) could not draw the charts: "
                     << py.readAllStandardError().toStdString();
    QFile json(dir.filePath(QStringLiteral("truth.json")));
    if (!ran || !json.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject truth = QJsonDocument::fromJson(json.readAll()).object();
    std::vector<Chart> charts;
    for (const QJsonValue &v : specs) {
        const QJsonObject s = v.toObject();
        Chart c;
        c.name = s[QStringLiteral("name")].toString();
        c.truth = truth[c.name].toObject();
        const QString kind = s[QStringLiteral("kind")].toString();
        if (kind == QLatin1String("pdf")) {
            QString error;
            const std::unique_ptr<PdfFile> pdf = PdfFile::open(dir.filePath(c.name + QStringLiteral(".pdf")), &error);
            EXPECT_TRUE(pdf) << error.toStdString();
            if (!pdf)
                continue;
            const int dpi = s[QStringLiteral("dpi")].toInt();
            c.picture = pdf->render(1, dpi).image;
            std::vector<axesfind::Glyph> text;
            for (const PdfTextChar &ch : pdf->characters(1, dpi))
                text.push_back({ ch.box, ch.text });
            c.pageText = std::move(text);
            c.pageDrawing = std::make_shared<const PageDrawing>(pdf->drawing(1, dpi));
        } else {
            c.picture = QImage(dir.filePath(c.name + QLatin1Char('.') + kind)).convertToFormat(QImage::Format_RGB888);
        }
        charts.push_back(std::move(c));
    }
    return charts;
}

QPointF pointOf(const QJsonValue &v)
{
    return QPointF(v.toArray().at(0).toDouble(), v.toArray().at(1).toDouble());
}

// How far, in pixels' worth, the worst of the four plot corners reads from its axis limits; infinite
// when no calibration was proposed.
double cornerError(const Chart &c, const AxesFindResult &found, std::string *why)
{
    if (!found.x.found() || !found.y.found()) {
        *why = "axes not found: x refs " + std::to_string(found.x.references.size()) + " y refs "
            + std::to_string(found.y.references.size()) + " unread x '"
            + found.x.unread.join(QLatin1Char('|')).toStdString() + "' y '"
            + found.y.unread.join(QLatin1Char('|')).toStdString() + "'";
        return INFINITY;
    }
    AxesFitInput in;
    in.x = found.x.references;
    in.y = found.y.references;
    in.logX = found.x.log;
    in.logY = found.y.log;
    const std::optional<AxesFit> fit = fitChartAxes(in);
    if (!fit) {
        *why = "no fit";
        return INFINITY;
    }
    const QJsonObject &t = c.truth;
    const bool lx = t[QStringLiteral("logx")].toBool(), ly = t[QStringLiteral("logy")].toBool();
    if (lx != found.x.log || ly != found.y.log) {
        *why = "wrong scale";
        return INFINITY;
    }
    const QJsonArray corners = t[QStringLiteral("corners")].toArray();
    const QJsonArray xl = t[QStringLiteral("xlim")].toArray(), yl = t[QStringLiteral("ylim")].toArray();
    const auto f = [](double v, bool log) { return log ? std::log10(v) : v; };
    const double x0 = f(xl[0].toDouble(), lx), x1 = f(xl[1].toDouble(), lx);
    const double y0 = f(yl[0].toDouble(), ly), y1 = f(yl[1].toDouble(), ly);
    const double width = QLineF(pointOf(corners[0]), pointOf(corners[1])).length();
    const double height = QLineF(pointOf(corners[0]), pointOf(corners[2])).length();
    double worst = 0;
    const double xs[4] = { x0, x1, x0, x1 }, ys[4] = { y0, y0, y1, y1 };
    for (int i = 0; i < 4; ++i) {
        const ChartValue v = fit->axes.valueAt(pointOf(corners[i]));
        worst = std::max(worst, std::abs(f(v.x, lx) - xs[i]) / ((x1 - x0) / width));
        worst = std::max(worst, std::abs(f(v.y, ly) - ys[i]) / ((y1 - y0) / height));
    }
    *why = "worst corner " + std::to_string(worst) + " px";
    if (qEnvironmentVariableIsSet("QLN_AXES_DEBUG")) {
        for (const AxisReference &r : in.x)
            std::cout << "  x ref " << r.pixel.x() << "," << r.pixel.y() << " = " << r.value << std::endl;
        for (const AxisReference &r : in.y)
            std::cout << "  y ref " << r.pixel.x() << "," << r.pixel.y() << " = " << r.value << std::endl;
        for (int i = 0; i < 4; ++i)
            std::cout << "  corner " << pointOf(corners[i]).x() << "," << pointOf(corners[i]).y() << std::endl;
    }
    return worst;
}

QJsonObject plan(const char *name, const char *kind, int dpi, int font, std::initializer_list<double> xlim,
    std::initializer_list<double> ylim, bool logx = false, bool logy = false)
{
    QJsonObject s;
    s[QStringLiteral("name")] = QString::fromLatin1(name);
    s[QStringLiteral("kind")] = QString::fromLatin1(kind);
    s[QStringLiteral("dpi")] = dpi;
    s[QStringLiteral("font")] = font;
    s[QStringLiteral("xlim")] = QJsonArray { *xlim.begin(), *(xlim.begin() + 1) };
    s[QStringLiteral("ylim")] = QJsonArray { *ylim.begin(), *(ylim.begin() + 1) };
    s[QStringLiteral("logx")] = logx;
    s[QStringLiteral("logy")] = logy;
    return s;
}

QJsonObject with(QJsonObject s, const char *key, const QJsonValue &v)
{
    s[QString::fromLatin1(key)] = v;
    return s;
}

// The ten raster charts: linear (negative values with matplotlib's Unicode minus), log x, log y,
// log-log, decimal commas, "10 000" labels, at several resolutions and font sizes.
QJsonArray rasterSpecs(const char *kind, double rotate)
{
    QJsonArray specs {
        plan("linear", kind, 100, 10, { 0, 10 }, { -5, 35 }),
        with(plan("linearBig", kind, 100, 12, { -40, 60 }, { 0, 1 }), "k", 1.6),
        plan("logx", kind, 100, 11, { 1, 1000 }, { 0, 50 }, true),
        plan("logy", kind, 150, 9, { 0, 6 }, { 0.01, 100 }, false, true),
        plan("loglog", kind, 120, 10, { 0.1, 100 }, { 1, 100000 }, true, true),
        with(plan("comma", kind, 100, 10, { 0, 2.5 }, { -1.5, 1.5 }), "comma", true),
        with(plan("spaces", kind, 110, 10, { 0, 5 }, { 0, 50000 }), "spaces", true),
        plan("small", kind, 72, 8, { 0, 100 }, { 0, 1000 }),
        with(plan("large", kind, 150, 14, { 2000, 2020 }, { -100, 100 }), "k", 1.4),
        plan("tall", kind, 100, 10, { -1, 1 }, { 0.001, 1 }, false, true),
    };
    if (rotate != 0) {
        for (qsizetype i = 0; i < specs.size(); ++i)
            specs[i] = with(specs[i].toObject(), "rotate", rotate);
    }
    return specs;
}

void expectCharts(const std::vector<Chart> &charts, size_t mustPass, bool leastSquares)
{
    size_t passed = 0;
    for (const Chart &c : charts) {
        AxesFindInput in;
        in.picture = c.picture;
        in.pageText = c.pageText;
        in.pageDrawing = c.pageDrawing;
        in.leastSquares = leastSquares;
        in.locale = QLocale::c();
        const AxesFindResult found = findAxes(in);
        std::string why;
        const double error = cornerError(c, found, &why);
        const bool ok = error <= 0.5;
        passed += ok ? 1 : 0;
        std::cout << c.name.toStdString() << ": " << why << " (x read " << found.x.read << "/" << found.x.labels
                  << " of " << found.x.ticks << " ticks, y read " << found.y.read << "/" << found.y.labels << " of "
                  << found.y.ticks << ", confidence " << found.confidence() << ")" << std::endl;
    }
    EXPECT_GE(passed, mustPass);
}

} // namespace

TEST(AxesFind, TickLabelsAsPlottingProgramsWriteThem)
{
    struct Row
    {
        const char *main, *raised;
        bool comma;
        double value;
        bool power;
    };
    const Row rows[] = {
        { "35", "", false, 35, false },
        { "\u22125", "", false, -5, false },
        { "-0.25", "", false, -0.25, false },
        { "2,5", "", true, 2.5, false },
        { "\u22121,5", "", true, -1.5, false },
        { "10 000", "", false, 10000, false },
        { "1,000", "", false, 1000, false },
        { "1e3", "", false, 1000, true },
        { "1E-02", "", false, 0.01, true },
        { "2.5e+04", "", false, 25000, false },
        { "10", "3", false, 1000, true },
        { "10", "\u22122", false, 0.01, true },
        { "10^{-1}", "", false, 0.1, true },
        { "10\u00b3", "", false, 1000, true },
        { "2\u00d710", "4", false, 20000, true },
    };
    for (const Row &r : rows) {
        bool power = false;
        const std::optional<double> v
            = tickLabelValue(QString::fromUtf8(r.main), QString::fromUtf8(r.raised), r.comma, &power);
        ASSERT_TRUE(v) << r.main;
        EXPECT_NEAR(*v, r.value, std::abs(r.value) * 1e-12) << r.main;
        EXPECT_EQ(power, r.power) << r.main;
    }
    for (const char *bad : { "", "abc", "1.2.3", "--5", "10^x", "e5" })
        EXPECT_FALSE(tickLabelValue(QString::fromUtf8(bad), QString(), false)) << bad;
    EXPECT_FALSE(tickLabelValue(QStringLiteral("10"), QStringLiteral("a"), false));
}

TEST(AxesFind, PngChartsReadByOcr)
{
    QTemporaryDir dir;
    const std::vector<Chart> charts = drawCharts(dir, rasterSpecs("png", 0));
    ASSERT_EQ(charts.size(), 10u);
    expectCharts(charts, 9, true);
}

TEST(AxesFind, RotatedBlurredJpegChartsReadByOcr)
{
    QTemporaryDir dir;
    const std::vector<Chart> charts = drawCharts(dir, rasterSpecs("jpg", 2));
    ASSERT_EQ(charts.size(), 10u);
    expectCharts(charts, 8, true);
}

TEST(AxesFind, PdfChartsReadFromThePageText)
{
    QTemporaryDir dir;
    const QJsonArray specs {
        plan("pdfLinear", "pdf", 150, 10, { 0, 10 }, { -5, 35 }),
        plan("pdfLogLog", "pdf", 300, 10, { 0.1, 100 }, { 1, 100000 }, true, true),
        with(plan("pdfComma", "pdf", 100, 12, { 0, 2.5 }, { -1.5, 1.5 }), "comma", true),
    };
    const std::vector<Chart> charts = drawCharts(dir, specs);
    ASSERT_EQ(charts.size(), 3u);
    expectCharts(charts, 3, true);
    // The two farthest ticks alone do it too.
    expectCharts(charts, 3, false);
}

namespace {

// The farthest any reference on the axis lies from the nearest true tick, along the axis; infinite
// when the axis was not found.
double tickError(const FoundAxis &axis, const QJsonArray &truth, bool yAxis)
{
    if (!axis.found() || truth.isEmpty())
        return INFINITY;
    double worst = 0;
    for (const AxisReference &r : axis.references) {
        const double at = yAxis ? r.pixel.y() : r.pixel.x();
        double nearest = INFINITY;
        for (const QJsonValue &t : truth)
            nearest = std::min(nearest, std::abs(t.toDouble() - at));
        worst = std::max(worst, nearest);
    }
    return worst;
}

} // namespace

// On a PDF page the tick marks come from the page's drawing: every reference sits on a true tick to
// far less than a pixel, where the picture alone places it only to a fraction of one.
TEST(AxesFind, PdfTicksFromThePageDrawing)
{
    QTemporaryDir dir;
    const QJsonArray specs {
        plan("drawnLinear", "pdf", 150, 10, { 0, 10 }, { -5, 35 }),
        plan("drawnLogLog", "pdf", 300, 10, { 0.1, 100 }, { 1, 100000 }, true, true),
        with(plan("drawnSmall", "pdf", 72, 8, { 0, 100 }, { 0, 1000 }), "k", 1.3),
        plan("drawnLogY", "pdf", 97, 9, { 0, 6 }, { 0.01, 100 }, false, true),
    };
    const std::vector<Chart> charts = drawCharts(dir, specs);
    ASSERT_EQ(charts.size(), 4u);
    double before = 0, after = 0;
    for (const Chart &c : charts) {
        ASSERT_TRUE(c.pageDrawing && c.pageDrawing->read)
            << c.name.toStdString() << ": " << (c.pageDrawing ? c.pageDrawing->reason.toStdString() : "");
        AxesFindInput in;
        in.picture = c.picture;
        in.pageText = c.pageText;
        in.leastSquares = true; // every tick read is a reference, where its tick was found
        in.locale = QLocale::c();
        const AxesFindResult seen = findAxes(in);
        in.pageDrawing = c.pageDrawing;
        const AxesFindResult drawn = findAxes(in);
        const QJsonArray xt = c.truth[QStringLiteral("xticks")].toArray();
        const QJsonArray yt = c.truth[QStringLiteral("yticks")].toArray();
        const double b = std::max(tickError(seen.x, xt, false), tickError(seen.y, yt, true));
        const double a = std::max(tickError(drawn.x, xt, false), tickError(drawn.y, yt, true));
        std::cout << c.name.toStdString() << ": worst tick " << b << " px from the picture, " << a
                  << " px from the drawing (" << drawn.x.drawnTicks << " of " << drawn.x.ticks << " x ticks, "
                  << drawn.y.drawnTicks << " of " << drawn.y.ticks << " y ticks drawn)" << std::endl;
        EXPECT_FALSE(seen.fromPageDrawing);
        EXPECT_TRUE(drawn.fromPageDrawing) << c.name.toStdString();
        // Every labelled tick is drawn as a line (a stub of the frame seen as a tick need not be).
        EXPECT_GE(drawn.x.drawnTicks, drawn.x.labels) << c.name.toStdString();
        EXPECT_GE(drawn.y.drawnTicks, drawn.y.labels) << c.name.toStdString();
        EXPECT_LT(a, 0.01) << c.name.toStdString();
        EXPECT_GE(drawn.x.read, 3);
        EXPECT_GE(drawn.y.read, 3);
        before = std::max(before, b);
        after = std::max(after, a);
    }
    std::cout << "worst tick over the charts: " << before << " px from the picture, " << after << " px from the drawing"
              << std::endl;
    EXPECT_LT(after, before);
}

// Dates along X and times of day up Y, as matplotlib writes them ("2024-03-01", "08:00"): read from
// the page's text, each a time axis whose references are the labels' instants, the plot's corners
// within half a pixel's worth of the limits (seconds since 1970 for dates, since midnight for times).
TEST(AxesFind, PdfDateAndTimeAxes)
{
    QTemporaryDir dir;
    const char *script = R"PY(import sys, json, datetime as dt
import matplotlib
matplotlib.use("Agg")
matplotlib.rcParams["path.snap"] = False
import matplotlib.pyplot as plt
import matplotlib.dates as md
out = sys.argv[1]
plt.rcParams["font.size"] = 8
fig = plt.figure(figsize=(5, 3.6), dpi=120)
ax = fig.add_axes([0.157, 0.143, 0.781, 0.797])
day = dt.datetime(2024, 1, 1)
x0, x1 = dt.datetime(2024, 3, 1), dt.datetime(2024, 3, 5)
y0, y1 = day.replace(hour=8), day.replace(hour=12)
ax.plot([x0 + dt.timedelta(hours=6), x1 - dt.timedelta(hours=6)], [y0 + dt.timedelta(minutes=30), y1], "o-")
ax.set_xlim(x0, x1); ax.set_ylim(y0, y1)
ax.xaxis.set_major_locator(md.DayLocator()); ax.xaxis.set_major_formatter(md.DateFormatter("%Y-%m-%d"))
ax.yaxis.set_major_locator(md.HourLocator()); ax.yaxis.set_major_formatter(md.DateFormatter("%H:%M"))
w, h = fig.get_size_inches() * 120
b = ax.get_position()
px = lambda fx, fy: [fx * w - 0.5, (1 - fy) * h - 0.5]
epoch = dt.datetime(1970, 1, 1)
json.dump({"corners": [px(b.x0, b.y0), px(b.x1, b.y0), px(b.x0, b.y1), px(b.x1, b.y1)],
           "xlim": [(x0 - epoch).total_seconds(), (x1 - epoch).total_seconds()],
           "ylim": [(y0 - day).total_seconds(), (y1 - day).total_seconds()]}, open(out + "/truth.json", "w"))
fig.savefig(out + "/dates.pdf")
)PY";
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(script), dir.path() });
    ASSERT_TRUE(py.waitForFinished(120000) && py.exitCode() == 0) << py.readAllStandardError().toStdString();
    QFile json(dir.filePath(QStringLiteral("truth.json")));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    Chart c;
    c.name = QStringLiteral("dates");
    c.truth = QJsonDocument::fromJson(json.readAll()).object();
    c.truth[QStringLiteral("logx")] = false;
    c.truth[QStringLiteral("logy")] = false;
    QString error;
    const std::unique_ptr<PdfFile> pdf = PdfFile::open(dir.filePath(QStringLiteral("dates.pdf")), &error);
    ASSERT_TRUE(pdf) << error.toStdString();
    AxesFindInput in;
    in.picture = pdf->render(1, 120).image;
    std::vector<axesfind::Glyph> text;
    for (const PdfTextChar &ch : pdf->characters(1, 120))
        text.push_back({ ch.box, ch.text });
    in.pageText = std::move(text);
    in.pageDrawing = std::make_shared<const PageDrawing>(pdf->drawing(1, 120));
    in.locale = QLocale::c();
    for (const bool leastSquares : { false, true }) {
        in.leastSquares = leastSquares;
        const AxesFindResult found = findAxes(in);
        ASSERT_TRUE(found.x.time && found.y.time) << found.x.unread.join(QLatin1Char('|')).toStdString() << " / "
                                                  << found.y.unread.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(found.x.time->dates);
        EXPECT_FALSE(found.y.time->dates);
        // Five ticks each; the corner's labels, which crowd each other, may be left out.
        EXPECT_GE(found.x.read, 4);
        EXPECT_GE(found.y.read, 4);
        ASSERT_EQ(found.x.timeTexts.size(), qsizetype(found.x.references.size()));
        ASSERT_EQ(found.y.timeTexts.size(), qsizetype(found.y.references.size()));
        EXPECT_EQ(found.x.timeTexts.back(), QStringLiteral("2024-03-05"));
        EXPECT_EQ(found.y.timeTexts.back(), QStringLiteral("12:00"));
        // Each reference's value is its text's instant.
        for (size_t i = 0; i < found.x.references.size(); ++i)
            EXPECT_EQ(found.x.references[i].value, parseTimeStamp(found.x.timeTexts[qsizetype(i)])->seconds);
        for (size_t i = 0; i < found.y.references.size(); ++i)
            EXPECT_EQ(found.y.references[i].value, parseTimeStamp(found.y.timeTexts[qsizetype(i)])->seconds);
        std::string why;
        EXPECT_LE(cornerError(c, found, &why), 0.5) << why;
        std::cout << "dates and times (least squares " << leastSquares << "): " << why << ", x read " << found.x.read
                  << " of " << found.x.labels << ", y " << found.y.read << " of " << found.y.labels << std::endl;
    }
}

namespace {

// gnuplot's own look: a full border, ticks inside and mirrored, powers of ten as 10 with a raised
// exponent. The plot's corners are set in page fractions, so the truth is exact.
Chart drawGnuplot(const QTemporaryDir &dir, const QString &name, bool raster, int dpi)
{
    const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
    const QString script
        = QStringLiteral("set terminal pdfcairo size 5in,3.6in font 'Sans,11'\n"
                         "set output '%1'\n"
                         "set lmargin at screen 0.15\nset rmargin at screen 0.95\nset bmargin at screen 0.15\nset "
                         "tmargin at screen 0.95\n"
                         "set xrange [-4:6]\nset yrange [1:10000]\nset logscale y\nset format y '10^{%L}'\n"
                         "plot (x + 5)**3 title 'data'\n"
                         "set print '%2'\n"
                         "print GPVAL_TERM_XMIN, GPVAL_TERM_XMAX, GPVAL_TERM_YMIN, GPVAL_TERM_YMAX, GPVAL_TERM_YSIZE / "
                         "GPVAL_TERM_SCALE\n")
              .arg(pdf, dir.filePath(name + QStringLiteral(".txt")));
    QProcess gp;
    gp.start(QStringLiteral("gnuplot"), {});
    gp.write(script.toUtf8());
    gp.closeWriteChannel();
    const bool ran = gp.waitForFinished(60000) && gp.exitStatus() == QProcess::NormalExit && gp.exitCode() == 0;
    EXPECT_TRUE(ran) << "gnuplot could not draw the chart: " << gp.readAllStandardError().toStdString();
    Chart c;
    c.name = name;
    // gnuplot says where it drew the plot, in its terminal's units: points, Y up from a height of its
    // own, lines half a unit in (as the drawn border shows).
    QFile bounds(dir.filePath(name + QStringLiteral(".txt")));
    EXPECT_TRUE(bounds.open(QIODevice::ReadOnly));
    const QList<QByteArray> b = bounds.readAll().simplified().split(' ');
    EXPECT_EQ(b.size(), 5);
    if (b.size() != 5)
        return c;
    const double x0 = b[0].toDouble(), x1 = b[1].toDouble(), y0 = b[2].toDouble(), y1 = b[3].toDouble();
    const double top = b[4].toDouble();
    const auto px = [dpi, top](double x, double y) {
        return QJsonArray { (x + 0.5) * dpi / 72 - 0.5, (top - y + 0.5) * dpi / 72 - 0.5 };
    };
    c.truth[QStringLiteral("corners")] = QJsonArray { px(x0, y0), px(x1, y0), px(x0, y1), px(x1, y1) };
    c.truth[QStringLiteral("xlim")] = QJsonArray { -4, 6 };
    c.truth[QStringLiteral("ylim")] = QJsonArray { 1, 10000 };
    c.truth[QStringLiteral("logx")] = false;
    c.truth[QStringLiteral("logy")] = true;
    if (!ran)
        return c;
    if (raster) {
        QProcess::execute(QStringLiteral("pdftocairo"),
            { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                dir.filePath(name) });
        c.picture = QImage(dir.filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB888);
        return c;
    }
    QString error;
    const std::unique_ptr<PdfFile> file = PdfFile::open(pdf, &error);
    EXPECT_TRUE(file) << error.toStdString();
    if (!file)
        return c;
    c.picture = file->render(1, dpi).image;
    std::vector<axesfind::Glyph> text;
    for (const PdfTextChar &ch : file->characters(1, dpi))
        text.push_back({ ch.box, ch.text });
    c.pageText = std::move(text);
    c.pageDrawing = std::make_shared<const PageDrawing>(file->drawing(1, dpi));
    return c;
}

} // namespace

TEST(AxesFind, GnuplotChartsFromItsPdfAndAsAPicture)
{
    QTemporaryDir dir;
    const std::vector<Chart> charts = { drawGnuplot(dir, QStringLiteral("gnuplotPage"), false, 150),
        drawGnuplot(dir, QStringLiteral("gnuplotPng"), true, 120) };
    ASSERT_FALSE(charts[0].picture.isNull());
    ASSERT_FALSE(charts[1].picture.isNull());
    expectCharts(charts, 2, true);
}

// Nothing to read: a blank page, a photograph-like picture, and a chart whose ticks carry no numbers.
// None may come back with references; the unlabelled chart still says it saw its axis lines.
TEST(AxesFind, SaysWhatItCouldNotFind)
{
    QImage blank(800, 600, QImage::Format_RGB888);
    blank.fill(Qt::white);
    QImage photo(800, 600, QImage::Format_RGB888);
    quint32 seed = 12345;
    for (int y = 0; y < photo.height(); ++y) {
        uchar *line = photo.scanLine(y);
        for (int x = 0; x < photo.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28);
            line[3 * x] = uchar(std::clamp(90 + int(80 * std::sin(x / 37.0) * std::cos(y / 23.0)) + noise, 0, 255));
            line[3 * x + 1] = uchar(std::clamp(120 + int(60 * std::sin((x + y) / 51.0)) + noise, 0, 255));
            line[3 * x + 2] = uchar(std::clamp(70 + (x * y) % 97 + noise, 0, 255));
        }
    }
    for (const QImage *picture : { &blank, &photo }) {
        AxesFindInput in;
        in.picture = *picture;
        const AxesFindResult found = findAxes(in);
        EXPECT_EQ(found.failure, AxesFindFailure::None);
        EXPECT_FALSE(found.x.found());
        EXPECT_FALSE(found.y.found());
        EXPECT_EQ(found.confidence(), 0.0);
    }

    QTemporaryDir dir;
    const std::vector<Chart> charts
        = drawCharts(dir, { with(plan("bare", "png", 100, 10, { 0, 10 }, { 0, 5 }), "nolabels", true) });
    ASSERT_EQ(charts.size(), 1u);
    AxesFindInput in;
    in.picture = charts[0].picture;
    const AxesFindResult found = findAxes(in);
    EXPECT_TRUE(found.x.lineFound);
    EXPECT_TRUE(found.y.lineFound);
    EXPECT_GT(found.x.ticks, 2);
    EXPECT_FALSE(found.x.found());
    EXPECT_FALSE(found.y.found());

    AxesFindInput none;
    EXPECT_EQ(findAxes(none).failure, AxesFindFailure::NoPicture);
}

// A cancel asked for before the work starts ends it with nothing proposed.
TEST(AxesFind, Cancelled)
{
    QImage blank(400, 300, QImage::Format_RGB888);
    blank.fill(Qt::white);
    const std::atomic<bool> cancel { true };
    axesfind::Control control;
    control.cancel = &cancel;
    AxesFindInput in;
    in.picture = blank;
    const AxesFindResult found = findAxes(in, control);
    EXPECT_EQ(found.failure, AxesFindFailure::Cancelled);
    EXPECT_FALSE(found.x.found());
}

// A PDF page's drawing is read through Qt's font database, which needs a GUI application.
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
