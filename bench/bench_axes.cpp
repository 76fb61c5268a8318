// Find Axes on one core: a matplotlib chart as a PDF page at 300 dpi (labels from the page's text) next
// to drawing that page, and as a 4000 x 3000 scan (labels by OCR) next to decoding its PNG. Prints
// figures only.
#include "Bench.h"
#include "axesfind/AxesFinder.h"
#include "codecs/PdfPages.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sched.h>

#include <cstdio>

namespace {

const char *kChart = R"PY(import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
out, w, h = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
fig = plt.figure(figsize=(w, h))
ax = fig.add_axes([0.12, 0.1, 0.83, 0.85])
xs = [i * 0.1 for i in range(101)]
ax.plot(xs, [x * x - 20 for x in xs], "o-", markersize=3)
ax.plot(xs, [60 - 5 * x for x in xs], "s--", markersize=3)
ax.set_xlim(0, 10); ax.set_ylim(-30, 90)
ax.set_xlabel("time (s)"); ax.set_ylabel("signal")
fig.savefig(out)
)PY";

bool draw(const QString &pdf, double w, double h)
{
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
               { QStringLiteral("-c"), QString::fromUtf8(kChart), pdf, QString::number(w), QString::number(h) })
        == 0;
}

struct Timed
{
    double first = 0; // the first run, with the modules' loading and Tesseract's start
    double median = 0;
    qln::AxesFindResult result;
};

Timed timeFind(const qln::AxesFindInput &in, int runs)
{
    Timed t;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const double start = bench::nowMs();
        t.result = qln::findAxes(in);
        const double took = bench::nowMs() - start;
        if (i == 0)
            t.first = took;
        else
            ms.push_back(took);
    }
    t.median = bench::median(ms);
    return t;
}

void report(const char *what, const Timed &t)
{
    std::printf("  %-34s first %8.1f ms, then median %8.1f ms; x %d of %d read, y %d of %d, confidence %.2f\n", what,
        t.first, t.median, t.result.x.read, t.result.x.labels, t.result.y.read, t.result.y.labels,
        t.result.confidence());
}

} // namespace

QLN_BENCH("find axes: a 300 dpi PDF page and a 4000 x 3000 scan, one core")
{
    // This program links OpenCV, and with it OpenMP, from the start, so the thread limit the finder sets
    // before loading its modules comes too late here: the figures are taken in a run of its own with
    // the limit set from the start, as the program has it.
    if (!qEnvironmentVariableIsSet("OMP_THREAD_LIMIT")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("find axes") });
        child.waitForFinished(-1);
        return;
    }
    // One core, as the target asks: OpenCV's threads, made after this, inherit it.
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &before)) {
            CPU_SET(c, &one);
            break;
        }
    }
    sched_setaffinity(0, sizeof one, &one);

    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.pdf"));
    const QString scanPdf = dir.filePath(QStringLiteral("scan.pdf"));
    if (!draw(page, 6.4, 4.8) || !draw(scanPdf, 4000 / 300.0, 3000 / 300.0)) {
        std::printf("axes: python3-matplotlib could not draw the charts\n");
        sched_setaffinity(0, sizeof before, &before);
        return;
    }
    std::printf("Find Axes, one core (median of the runs after the first)\n");

    QString error;
    const std::unique_ptr<qln::PdfFile> pdf = qln::PdfFile::open(page, &error);
    std::vector<double> renderMs;
    QImage picture;
    for (int i = 0; i < 5; ++i) {
        const double start = bench::nowMs();
        picture = pdf->render(1, 300).image;
        renderMs.push_back(bench::nowMs() - start);
    }
    std::vector<double> textMs;
    std::vector<qln::PdfTextChar> chars;
    for (int i = 0; i < 5; ++i) {
        const double start = bench::nowMs();
        chars = pdf->characters(1, 300);
        textMs.push_back(bench::nowMs() - start);
    }
    qln::AxesFindInput pageIn;
    pageIn.picture = picture;
    std::vector<qln::axesfind::Glyph> text;
    for (const qln::PdfTextChar &c : chars)
        text.push_back({ c.box, c.text });
    pageIn.pageText = text;
    const Timed onPage = timeFind(pageIn, 6);
    std::printf("  PDF page at 300 dpi (%d x %d):\n", picture.width(), picture.height());
    std::printf("  %-34s %8.1f ms (reference)\n", "drawing the page", bench::median(renderMs));
    std::printf("  %-34s %8.1f ms\n", "the page's text with its boxes", bench::median(textMs));
    report("Find Axes from the page's text", onPage);
    std::printf("  %-34s %8.2f x drawing the page (text and finding, after the first)\n", "",
        (onPage.median + bench::median(textMs)) / bench::median(renderMs));
    // The ticks from the page's own drawing: what the window has collected anyway, or the finder
    // collects when it has not.
    std::vector<double> collectMs;
    std::shared_ptr<const qln::PageDrawing> drawing;
    for (int i = 0; i < 5; ++i) {
        const double start = bench::nowMs();
        drawing = std::make_shared<const qln::PageDrawing>(pdf->drawing(1, 300));
        collectMs.push_back(bench::nowMs() - start);
    }
    pageIn.pageDrawing = drawing;
    const Timed onDrawing = timeFind(pageIn, 6);
    std::printf(
        "  %-34s %8.1f ms (%zu paths)\n", "the page's drawing", bench::median(collectMs), drawing->paths.size());
    report("Find Axes, ticks from the drawing", onDrawing);
    std::printf("  %-34s %8.2f x drawing the page (text, drawing and finding, after the first)\n", "",
        (onDrawing.median + bench::median(textMs) + bench::median(collectMs)) / bench::median(renderMs));

    // The scan: the same kind of chart as a 4000 x 3000 picture, read by OCR.
    QProcess::execute(QStringLiteral("pdftocairo"),
        { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"), scanPdf,
            dir.filePath(QStringLiteral("scan")) });
    const QString png = dir.filePath(QStringLiteral("scan.png"));
    std::vector<double> decodeMs;
    QImage scan;
    for (int i = 0; i < 3; ++i) {
        const double start = bench::nowMs();
        scan = QImage(png).convertToFormat(QImage::Format_RGB888);
        decodeMs.push_back(bench::nowMs() - start);
    }
    qln::AxesFindInput scanIn;
    scanIn.picture = scan;
    const Timed onScan = timeFind(scanIn, 4);
    std::printf("  Scan (%d x %d, PNG of %lld KB):\n", scan.width(), scan.height(), QFile(png).size() / 1024);
    std::printf("  %-34s %8.1f ms (reference)\n", "decoding its PNG", bench::median(decodeMs));
    report("Find Axes by OCR", onScan);
    std::printf("  %-34s %8.2f x decoding the PNG (after the first)\n", "", onScan.median / bench::median(decodeMs));

    sched_setaffinity(0, sizeof before, &before);
}
