#include "Bench.h"
#include "BenchWindow.h"

#include "AppWindows.h"
#include "Magnifier.h"
#include "PictureView.h"
#include "TForm1Access.h"
#include "unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

void shiftMove(TForm1 &f, QPoint view)
{
    QMouseEvent ev(QEvent::MouseMove, QPointF(view), ui(f).Image1->mapToGlobal(QPointF(view)), Qt::NoButton,
        Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(ui(f).Image1, &ev);
}

// Adds up what the picture view paints, to show the magnifier costs none of it.
class PaintCounter : public QObject
{
public:
    long long pixels = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Each move with the magnifier up costs its own small window, whatever the picture's size or zoom.
QLN_BENCH("magnifier following the pointer over a 12000 x 12000 picture")
{
    qln::AppWindows windows;
    TForm1 &f = *windows.form;
    f.resize(1200, 800);
    f.show();
    if (!QTest::qWaitFor([&] { return !ui(f).FirstPaint; }, 5000))
        std::printf("the first paint never ran\n");
    {
        QImage big(12000, 12000, QImage::Format_RGB888);
        big.fill(Qt::white);
        bench::pastePicture(f, big);
    }
    QCoreApplication::processEvents();
    QWidget *viewport = ui(f).ScrollBox1->viewport();
    const int w = std::min(viewport->width(), ui(f).Image1->width()) - 2;
    const int h = std::min(viewport->height(), ui(f).Image1->height()) - 2;

    for (int percent : { 100, 400, 25 }) {
        const int index = ui(f).ComboBox1->findText(QStringLiteral("%1%").arg(percent));
        ui(f).ComboBox1->setCurrentIndex(index);
        emit ui(f).ComboBox1->activated(index);
        QCoreApplication::processEvents();
        const QPoint origin = ui(f).Image1->mapFrom(viewport, QPoint(1, 1));
        shiftMove(f, origin);
        QCoreApplication::processEvents();
        const int moves = 3000;
        std::vector<double> each;
        each.reserve(moves);
        PaintCounter counter;
        ui(f).Image1->installEventFilter(&counter);
        for (int i = 0; i < moves; ++i) {
            // A sweep over the whole pane, so the magnifier meets every edge of the screen too.
            const QPoint at = origin + QPoint((i * 7) % w, (i * 3 + (i / 200) * 37) % h);
            const double t0 = bench::nowMs();
            shiftMove(f, at);
            QCoreApplication::processEvents(); // the repaints the move asked for
            each.push_back(bench::nowMs() - t0);
        }
        ui(f).Image1->removeEventFilter(&counter);
        const double mean = std::accumulate(each.begin(), each.end(), 0.0) / moves;
        std::sort(each.begin(), each.end());
        std::printf("%d%%: %s, %d moves, mean %.4f ms, median %.4f ms, 99th percentile %.4f ms per move "
                    "(target <= 2 ms)\n",
            percent, ui(f).Magnifier1->isVisible() ? "magnifier shown" : "MAGNIFIER NOT SHOWN", moves, mean,
            each[each.size() / 2], each[each.size() * 99 / 100]);
        std::printf("      picture view meanwhile: %d paints, %.1f view pixels per move\n", counter.paints,
            double(counter.pixels) / moves);
    }

    // Arrow keys: the pointer is moved, the status line and the magnifier follow.
    const QPoint start = ui(f).Image1->mapFrom(viewport, QPoint(viewport->width() / 2, viewport->height() / 2));
    shiftMove(f, start);
    QCoreApplication::processEvents();
    const int steps = 1000;
    const double t0 = bench::nowMs();
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(ui(f).StringGrid1, (i / 50) % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
        QCoreApplication::processEvents();
    }
    std::printf("25%%: Shift+arrow step with the magnifier: %.4f ms per step\n", (bench::nowMs() - t0) / steps);
    bench::closeLettingPointsGo(f);
}
