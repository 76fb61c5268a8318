// Copy of a big picture and another program's paste of it, next to the same program (xclip) serving the
// same PNG bytes. Needs a real X display: QT_QPA_PLATFORM=xcb under X (scripts/with-services.sh gives one).
#include "Bench.h"
#include "BenchWindow.h"

#include "AppWindows.h"
#include "PictureView.h"
#include "TForm1Access.h"
#include "unit1.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A scanned chart: white paper, a grid, a little speckle and a few dark curves.
QImage chart(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    unsigned seed = 3;
    for (int y = 0; y < h; ++y) {
        uchar *r = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            int v = (x % 250 == 0 || y % 250 == 0) ? 180 : 255;
            seed = seed * 1664525u + 1013904223u;
            if ((seed >> 24) < 3)
                v -= int((seed >> 16) & 63);
            r[3 * x] = r[3 * x + 1] = r[3 * x + 2] = uchar(v);
        }
        for (int k = 0; k < 5; ++k) {
            const int cx = int(w / 2 + w / 3 * std::sin(y * 0.001 * (k + 1) + k));
            for (int x = std::max(0, cx - 2); x <= std::min(w - 1, cx + 2); ++x) {
                r[3 * x] = uchar(k * 40);
                r[3 * x + 1] = 0;
                r[3 * x + 2] = 200;
            }
        }
    }
    return img;
}

// Runs the event loop until p ends, timing the longest gap between turns of a 2 ms timer: how long this
// program's window would have stood still.
struct Served
{
    double ms = 0;
    double longestStallMs = 0;
};
Served serveUntilDone(QProcess &p)
{
    Served s;
    QElapsedTimer clock;
    clock.start();
    double last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double t = clock.nsecsElapsed() / 1e6;
        s.longestStallMs = std::max(s.longestStallMs, t - last);
        last = t;
    });
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    tick.start();
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    s.ms = clock.nsecsElapsed() / 1e6;
    s.longestStallMs = std::max(s.longestStallMs, s.ms - last);
    return s;
}

QStringList readArgs()
{
    return { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
        QStringLiteral("image/png") };
}

// One click and its undo, timed, with the memory it grew by.
struct Click
{
    double ms = 0;
    double growthMb = 0;
};
Click clickOnce(TForm1 &f)
{
    bench::resetPeakRss();
    const long long before = bench::currentRssBytes();
    const double t0 = bench::nowMs();
    bench::clickPixel(f, 40, 40);
    Click c { bench::nowMs() - t0, (bench::peakRssBytes() - before) / 1048576.0 };
    ui(f).EditUndo1->trigger();
    return c;
}

void copyAndPaste(const char *label, QImage content, const QTemporaryDir &dir)
{
    qln::AppWindows windows;
    TForm1 &f = *windows.form;
    f.resize(1200, 800);
    f.show();
    if (!QTest::qWaitFor([&] { return !ui(f).FirstPaint; }, 5000))
        std::printf("the first paint never ran\n");
    ui(f).OptionsSound1->setChecked(false);
    const QSize size = content.size();
    const double pixels = double(size.width()) * size.height();
    // Pasted in, so the document holds the only copy, as after opening a file.
    bench::pastePicture(f, content);
    content = QImage();
    const Click plain = clickOnce(f);

    bench::resetPeakRss();
    const long long before = bench::currentRssBytes();
    double t0 = bench::nowMs();
    ui(f).EditCopy1->trigger();
    // The encoding runs beside the window; Copy is done when the clipboard holds the bytes.
    (void)QTest::qWaitFor([&] { return !f.busy(); }, 120000);
    const double copyMs = bench::nowMs() - t0;
    const double copyGrowth = (bench::peakRssBytes() - before) / 1048576.0;
    const double heldMb = (bench::currentRssBytes() - before) / 1048576.0;
    QCoreApplication::processEvents();

    // Another program pastes, three times; the bytes it gets are the anchor's bytes.
    const QString got = dir.filePath(QStringLiteral("pasted.png"));
    std::vector<double> pastes;
    double longestStall = 0;
    for (int i = 0; i < 3; ++i) {
        QProcess reader;
        reader.setStandardOutputFile(got);
        reader.start(QStringLiteral("xclip"), readArgs());
        const Served ours = serveUntilDone(reader);
        pastes.push_back(ours.ms);
        longestStall = std::max(longestStall, ours.longestStallMs);
    }
    const double oursMs = bench::median(pastes);
    const qint64 bytes = QFileInfo(got).size();
    const Click after = clickOnce(f);

    std::printf("  %s %d x %d: Copy %.0f ms, memory growth during Copy %.0f MB (%.2f B/px), held after %.0f MB\n",
        label, size.width(), size.height(), copyMs, copyGrowth, copyGrowth * 1048576.0 / pixels, heldMb);
    std::printf("                xclip pastes %.1f MB of PNG from Quillon in %.0f ms (median of 3); longest stall of "
                "the window %.0f ms (target <= 100)\n",
        bytes / 1e6, oursMs, longestStall);
    std::printf("                click before Copy %.2f ms (+%.1f MB), click after Copy %.2f ms (+%.1f MB)\n", plain.ms,
        plain.growthMb, after.ms, after.growthMb);
    if (bytes <= 0)
        return;

    // The anchor: xclip itself offering the same bytes, read the same way.
    QProcess server;
    server.start(QStringLiteral("xclip"),
        { QStringLiteral("-quiet"), QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), QStringLiteral("image/png"), got });
    server.waitForStarted();
    if (!QTest::qWaitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 10000))
        std::printf("xclip did not take the clipboard within 10 s\n");
    QTest::qWait(200);
    std::vector<double> anchor;
    const QString again = dir.filePath(QStringLiteral("again.png"));
    for (int i = 0; i < 3; ++i) {
        QProcess r;
        r.setStandardOutputFile(again);
        t0 = bench::nowMs();
        r.start(QStringLiteral("xclip"), readArgs());
        r.waitForFinished(-1);
        anchor.push_back(bench::nowMs() - t0);
    }
    server.kill();
    server.waitForFinished();
    const double a = bench::median(anchor);
    std::printf(
        "                xclip serving the same bytes: %.0f ms (median of 3; %s); ratio %.2f (target <= 1.50)\n", a,
        QFileInfo(again).size() == bytes ? "same size" : "SIZE DIFFERS", oursMs / a);
    bench::closeLettingPointsGo(f);
}

} // namespace

QLN_BENCH("clipboard: copy big pictures and paste them into another program")
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("  needs an X display: QT_QPA_PLATFORM=xcb with DISPLAY set (bash scripts/with-services.sh ...)\n");
        return;
    }
    QProcess probe;
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(QStringLiteral("xclip"), { QStringLiteral("-version") });
    if (!probe.waitForFinished() || probe.exitCode() != 0) {
        std::printf("  xclip is not installed\n");
        return;
    }
    QTemporaryDir dir;
    std::vector<int> sides { 5000, 12000 };
    if (qEnvironmentVariableIsSet("QLN_BENCH_HUGE"))
        sides.push_back(30000);
    for (int side : sides) {
        copyAndPaste("photograph", bench::photograph(side, side), dir);
        copyAndPaste("scanned chart", chart(side, side), dir);
    }
}
