#include "Bench.h"
#include "BenchWindow.h"

#include "AppWindows.h"
#include "Document.h"
#include "TForm1Access.h"
#include "unit1.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <ctime>

namespace {

// The GUI thread's own processor time: what the user waits for, and less disturbed by other work on
// a shared machine than the wall clock.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Cost
{
    double wall = 0, cpu = 0; // ms per point
};

enum class Mode { Plain, Axes, SeriesAndAxes };

// Records total points the way a user does (pointer move, click, repaint).
Cost recordPoints(TForm1 &f, int total, Mode mode)
{
    bench::newDocument(f);
    const bool withAxes = mode != Mode::Plain;
    const bool withSeries = mode == Mode::SeriesAndAxes;
    if (withSeries) {
        // Three series, the list with its Series column, the current one changing every 1000 points.
        f.document().addSeries(QStringLiteral("Second"));
        f.document().addSeries(QStringLiteral("Third, with a comma"));
    }
    if (withAxes) {
        // Tilted, skewed and logarithmic: the most work a value can take.
        qln::ChartAxesReference r;
        r.pixels = { QPointF(20, 500), QPointF(700, 460), QPointF(20, 500), QPointF(60, 20) };
        r.values = { 0.001, 1000, -3, 12 };
        r.logX = true;
        f.document().setChartAxes(*qln::ChartAxes::make(r));
    }
    const int w = f.document().width() - 6;
    const int h = f.document().height() - 6;
    const double start = bench::nowMs(), startCpu = threadCpuMs();
    for (int i = 0; i < total; ++i) {
        const int x = 3 + (i * 7) % w, y = 3 + (i * 13) % h;
        if (withSeries && i % 1000 == 0)
            f.document().setCurrentSeries((i / 1000) % 3);
        bench::movePointer(f, x, y);
        bench::clickPixel(f, x, y);
        QCoreApplication::processEvents();
    }
    return { (bench::nowMs() - start) / total, (threadCpuMs() - startCpu) / total };
}

} // namespace

// Showing the values and the series must cost nothing noticeable: 100,000 points with axes, and with
// three series and axes, against without, in alternating rounds so that all see the same machine.
QLN_BENCH("record 100000 points with chart axes applied")
{
    qln::AppWindows windows;
    TForm1 &f = *windows.form;
    f.resize(1200, 800);
    f.show();
    if (!QTest::qWaitFor([&] { return !ui(f).FirstPaint; }, 5000))
        std::printf("the first paint never ran\n");
    ui(f).OptionsSound1->setChecked(false);
    // QLN_BENCH_POINTS gives fewer for a quick look; the figure that counts is the full 100,000.
    const int total
        = qEnvironmentVariableIsSet("QLN_BENCH_POINTS") ? qEnvironmentVariableIntValue("QLN_BENCH_POINTS") : 100000;
    std::vector<double> wallWithout, wallWith, wallSeries, cpuWithout, cpuWith, cpuSeries;
    int columnsWithAxes = 0;
    for (int round = 0; round < 3; ++round) {
        const Cost a = recordPoints(f, total, Mode::Plain);
        const Cost b = recordPoints(f, total, Mode::Axes);
        columnsWithAxes = f.document().points()->columnCount();
        const Cost c = recordPoints(f, total, Mode::SeriesAndAxes);
        wallWithout.push_back(a.wall);
        wallWith.push_back(b.wall);
        wallSeries.push_back(c.wall);
        cpuWithout.push_back(a.cpu);
        cpuWith.push_back(b.cpu);
        cpuSeries.push_back(c.cpu);
        std::printf("round %d: without axes %.4f ms per point (%.4f processor), with axes %.4f (%.4f), three series "
                    "and axes %.4f (%.4f)\n",
            round + 1, a.wall, a.cpu, b.wall, b.cpu, c.wall, c.cpu);
        std::fflush(stdout);
    }
    std::printf("points per run: %d, list columns with axes: %d, with series and axes: %d\n", total, columnsWithAxes,
        f.document().points()->columnCount());
    const double wa = bench::median(wallWithout), wb = bench::median(wallWith), wc = bench::median(wallSeries);
    const double ca = bench::median(cpuWithout), cb = bench::median(cpuWith), cc = bench::median(cpuSeries);
    std::printf("median without axes: %.4f ms per point, %.4f ms processor\n", wa, ca);
    std::printf("median with axes:    %.4f ms per point, %.4f ms processor\n", wb, cb);
    std::printf("median with series and axes: %.4f ms per point, %.4f ms processor\n", wc, cc);
    std::printf("ratio with/without: %.3f wall, %.3f processor (target <= 1.2)\n", wb / wa, cb / ca);
    std::printf("ratio series and axes/without: %.3f wall, %.3f processor (target <= 1.2)\n", wc / wa, cc / ca);
    bench::closeLettingPointsGo(f);
}
