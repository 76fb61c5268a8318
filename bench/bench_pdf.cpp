// A chart page of a PDF file drawn at 300, 600 and 1200 dpi through the real loader, next to Poppler's own
// pdftoppm on the same page in the same run, and the memory the render adds. Prints figures only.
#include "Bench.h"
#include "codecs/PdfPages.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A dense line chart as papers print them: grid, axes with labels, six curves of 3,000 points each.
void writeVectorChart(const QString &path)
{
    QPdfWriter w(path);
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setPageSize(QPageSize(QPageSize::Letter));
    QPainter p(&w);
    const QRectF plot(72, 120, 468, 520);
    p.setPen(QPen(QColor(200, 200, 200), 0.5));
    for (int i = 0; i <= 20; ++i) {
        p.drawLine(QLineF(
            plot.left() + plot.width() * i / 20, plot.top(), plot.left() + plot.width() * i / 20, plot.bottom()));
        p.drawLine(QLineF(
            plot.left(), plot.top() + plot.height() * i / 20, plot.right(), plot.top() + plot.height() * i / 20));
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(plot);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    for (int i = 0; i <= 10; ++i) {
        p.drawText(QPointF(plot.left() + plot.width() * i / 10 - 6, plot.bottom() + 14), QString::number(i * 10));
        p.drawText(
            QPointF(plot.left() - 26, plot.bottom() - plot.height() * i / 10 + 3), QString::number(i * 0.5, 'f', 1));
    }
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    p.drawText(QPointF(200, 90), QStringLiteral("Figure 3. Response of six samples over time"));
    const QColor colours[] = { Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta, Qt::darkCyan, Qt::black };
    for (int c = 0; c < 6; ++c) {
        QPainterPath curve;
        for (int i = 0; i < 3000; ++i) {
            const double t = double(i) / 2999;
            const double v = 0.5 + 0.35 * std::sin(t * (6 + c) + c) * std::exp(-t * (c + 1) * 0.3)
                + 0.03 * std::sin(t * 400 + c * 7);
            const QPointF pt(plot.left() + plot.width() * t, plot.bottom() - plot.height() * v);
            if (i == 0)
                curve.moveTo(pt);
            else
                curve.lineTo(pt);
        }
        p.setPen(QPen(colours[c], 0.8));
        p.drawPath(curve);
    }
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 10));
    for (int line = 0; line < 8; ++line)
        p.drawText(QPointF(72, 680 + line * 13),
            QStringLiteral("The curves show the measured response; the grid is drawn every five units of time."));
}

// A scanned chart: one photograph-like picture over the whole page, as a scanner's PDF holds it.
void writeScannedChart(const QString &path)
{
    QImage scan(2550, 3300, QImage::Format_RGB888);
    for (int y = 0; y < scan.height(); ++y) {
        uchar *row = scan.scanLine(y);
        for (int x = 0; x < scan.width(); ++x) {
            const int paper = 235 + (x * 7 + y * 13) % 17;
            const bool ink = (x % 120 < 2) || (y % 120 < 2) || std::abs(y - 1600 - int(800 * std::sin(x / 300.0))) < 3;
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = uchar(ink ? 40 : paper);
        }
    }
    QPdfWriter w(path);
    w.setResolution(300);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setPageSize(QPageSize(QPageSize::Letter));
    QPainter p(&w);
    p.drawImage(QRectF(0, 0, 2550, 3300), scan);
}

double pdftoppmMs(const QString &exe, const QString &pdf, int dpi, const QString &out)
{
    const double t0 = bench::nowMs();
    QProcess::execute(exe,
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
            QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, out });
    return bench::nowMs() - t0;
}

void measure(const char *what, const QString &pdf, int dpi, const QString &exe, const QString &outDir)
{
    // Memory first, on a cold open: what the open and render add over what was in use before.
    const long long before = bench::currentRssBytes();
    bench::resetPeakRss();
    double firstMs = 0;
    long long pixels = 0;
    {
        const double t0 = bench::nowMs();
        QString error;
        const auto f = qln::PdfFile::open(pdf, &error);
        const qln::LoadResult r = f ? f->render(1, dpi) : qln::LoadResult();
        firstMs = bench::nowMs() - t0;
        if (!r.ok()) {
            std::printf("  %s: failed: %s\n", what, qPrintable(f ? r.error : error));
            return;
        }
        pixels = qint64(r.image.width()) * r.image.height();
    }
    const long long growth = bench::peakRssBytes() - before;
    const double allowed = 3.1 * double(pixels) + 60.0 * (1 << 20);

    std::vector<double> ours, theirs;
    for (int i = 0; i < 3; ++i) {
        const double t0 = bench::nowMs();
        QString error;
        const auto f = qln::PdfFile::open(pdf, &error);
        const qln::LoadResult r = f->render(1, dpi);
        ours.push_back(bench::nowMs() - t0);
        theirs.push_back(pdftoppmMs(exe, pdf, dpi, outDir + QStringLiteral("/ref")));
    }
    const double a = bench::median(ours), b = bench::median(theirs);
    std::printf("  %s at %d dpi (%.1f Mpx): %.0f ms (first %.0f ms), pdftoppm -r %d %.0f ms: %.3f x (target <= 1.1)\n",
        what, dpi, pixels / 1e6, a, firstMs, dpi, b, a / b);
    std::printf("    memory growth %.1f MB = %.2f B/px; allowed 3.1 B/px + 60 MB = %.1f MB: %s\n", growth / 1048576.0,
        double(growth) / double(pixels), allowed / 1048576.0, growth <= allowed ? "within" : "OVER");
}

} // namespace

QLN_BENCH("pdf: a chart page at 300, 600 and 1200 dpi next to pdftoppm")
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (exe.isEmpty()) {
        std::printf("  pdftoppm (poppler-utils) not found: nothing to compare with\n");
        return;
    }
    QTemporaryDir dir;
    const QString vector = dir.filePath(QStringLiteral("vector.pdf"));
    const QString scanned = dir.filePath(QStringLiteral("scanned.pdf"));
    writeVectorChart(vector);
    writeScannedChart(scanned);
    for (int dpi : { 300, 600, 1200 }) {
        measure("vector chart", vector, dpi, exe, dir.path());
        measure("scanned chart", scanned, dpi, exe, dir.path());
    }
}
