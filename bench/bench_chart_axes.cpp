#include "Bench.h"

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

// Records total points the way a user does (pointer move, click, repaint).
Cost recordPoints(TForm1 &f, int total, bool withAxes)
{
    f.InitSettings();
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
        f.Image1MouseMove(Qt::NoModifier, x, y);
        f.Image1MouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        QCoreApplication::processEvents();
    }
    return { (bench::nowMs() - start) / total, (threadCpuMs() - startCpu) / total };
}

} // namespace

// Showing the values must cost nothing noticeable: 100,000 points with axes against without, in
// alternating rounds so that both see the same machine.
QLN_BENCH("record 100000 points with chart axes applied")
{
    qln::AppWindows windows;
    TForm1 &f = *windows.form;
    f.resize(1200, 800);
    f.show();
    QTest::qWaitFor([&] { return !ui(f).FirstPaint; }, 5000);
    ui(f).OptionsSound1->setChecked(false);
    // QLN_BENCH_POINTS gives fewer for a quick look; the figure that counts is the full 100,000.
    const int total
        = qEnvironmentVariableIsSet("QLN_BENCH_POINTS") ? qEnvironmentVariableIntValue("QLN_BENCH_POINTS") : 100000;
    std::vector<double> wallWithout, wallWith, cpuWithout, cpuWith;
    for (int round = 0; round < 3; ++round) {
        const Cost a = recordPoints(f, total, false);
        const Cost b = recordPoints(f, total, true);
        wallWithout.push_back(a.wall);
        wallWith.push_back(b.wall);
        cpuWithout.push_back(a.cpu);
        cpuWith.push_back(b.cpu);
        std::printf("round %d: without axes %.4f ms per point (%.4f processor), with axes %.4f (%.4f)\n", round + 1,
            a.wall, a.cpu, b.wall, b.cpu);
        std::fflush(stdout);
    }
    std::printf("points per run: %d, list columns with axes: %d\n", total, f.document().points()->columnCount());
    const double wa = bench::median(wallWithout), wb = bench::median(wallWith);
    const double ca = bench::median(cpuWithout), cb = bench::median(cpuWith);
    std::printf("median without axes: %.4f ms per point, %.4f ms processor\n", wa, ca);
    std::printf("median with axes:    %.4f ms per point, %.4f ms processor\n", wb, cb);
    std::printf("ratio with/without: %.3f wall, %.3f processor (target <= 1.2)\n", wb / wa, cb / ca);
    f.InitSettings();
    f.close();
}
