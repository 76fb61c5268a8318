#include "Bench.h"
#include "BenchWindow.h"

#include "AppWindows.h"
#include "PictureView.h"
#include "TForm1Access.h"
#include "unit1.h"

#include <QAction>
#include <QApplication>
#include <QTest>

// Recording cost must not grow with the list: the last thousand of 100,000 points against the first.
QLN_BENCH("record 100000 points by clicks on the picture view")
{
    qln::AppWindows windows;
    TForm1 &f = *windows.form;
    f.resize(1200, 800);
    f.show();
    if (!QTest::qWaitFor([&] { return !ui(f).FirstPaint; }, 5000))
        std::printf("the first paint never ran\n");
    ui(f).OptionsSound1->setChecked(false);
    const int total = 100000;
    std::vector<double> perThousand;
    double start = bench::nowMs();
    const int w = f.document().width() - 6;
    const int h = f.document().height() - 6;
    for (int i = 0; i < total; ++i) {
        bench::clickPixel(f, 3 + (i * 7) % w, 3 + (i * 13) % h);
        // Each click is followed by the repaint of the list and the picture, as it is for a user.
        QCoreApplication::processEvents();
        if ((i + 1) % 1000 == 0) {
            const double t = bench::nowMs();
            perThousand.push_back(t - start);
            if (getenv("QLN_BENCH_TRACE") && (i + 1) % 10000 == 0)
                std::printf("  at %6d: %.4f ms per point\n", i + 1, (t - start) / 1000.0);
            start = t;
        }
    }
    const double first = perThousand.front() / 1000.0;
    const double last = perThousand.back() / 1000.0;
    std::printf("points recorded: %d\n", f.document().pointCount());
    std::printf("first thousand: %.4f ms per point\n", first);
    std::printf("last thousand:  %.4f ms per point\n", last);
    std::printf("ratio last/first: %.2f (target <= 1.5)\n", last / first);
    double undoStart = bench::nowMs();
    for (int i = 0; i < 1000; ++i)
        ui(f).EditUndo1->trigger();
    std::printf("undo of the last thousand: %.4f ms per point\n", (bench::nowMs() - undoStart) / 1000.0);
    bench::closeLettingPointsGo(f);
}
