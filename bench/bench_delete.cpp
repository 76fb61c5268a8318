#include "Bench.h"
#include "BenchWindow.h"

#include "AppWindows.h"
#include "Document.h"
#include "TForm1Access.h"
#include "unit1.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include <vector>

namespace {

constexpr int kTotal = 100000;
constexpr int kMiddle = kTotal / 2;

QPoint spot(int i, int w, int h)
{
    return QPoint(3 + (i * 7) % (w - 6), 3 + (i * 13) % (h - 6));
}

void recordMany(qln::Document &doc, int from, int to)
{
    for (int i = from; i < to; ++i)
        doc.recordPoint(spot(i, doc.width(), doc.height()), i % 8, 0x0000FF + i);
}

} // namespace

// Deleting a point in the middle puts back the pixels of every later point and records those points
// again; it must cost no more than doing that by hand (undo them, record them again).
QLN_BENCH("delete one point in the middle of 100000")
{
    std::vector<double> deletes, undos, byHand;
    bool same = true;
    bool restored = true;
    // Median of five rounds, each on a freshly marked picture: the machine is shared.
    for (int round = 0; round < 5; ++round) {
        qln::Document doc;
        doc.setBlankPageSize(QSize(1800, 1000));
        doc.startBlank();
        recordMany(doc, 0, kTotal);
        const QImage marked = doc.picture();

        double t0 = bench::nowMs();
        doc.deletePoints({ kMiddle });
        deletes.push_back(bench::nowMs() - t0);
        const QImage afterDelete = doc.picture();

        t0 = bench::nowMs();
        doc.undo();
        undos.push_back(bench::nowMs() - t0);
        restored = restored && doc.picture() == marked;

        t0 = bench::nowMs();
        while (doc.pointCount() > kMiddle)
            doc.undo();
        recordMany(doc, kMiddle + 1, kTotal);
        byHand.push_back(bench::nowMs() - t0);
        same = same && doc.picture() == afterDelete;
    }
    // Moving the middle point costs no more than deleting it: only the two places and the markers over
    // them are drawn again. Checked against recording the moved point afresh.
    std::vector<double> moves, moveUndos;
    bool movedSame = true;
    for (int round = 0; round < 5; ++round) {
        qln::Document doc;
        doc.setBlankPageSize(QSize(1800, 1000));
        doc.startBlank();
        recordMany(doc, 0, kTotal);
        const QImage marked = doc.picture();
        const QPoint to = spot(kMiddle, doc.width(), doc.height()) + QPoint(1, 2);
        double t0 = bench::nowMs();
        doc.movePoint(kMiddle, { QPointF(to), 1.0 });
        moves.push_back(bench::nowMs() - t0);
        if (round == 0) {
            qln::Document fresh;
            fresh.setBlankPageSize(QSize(1800, 1000));
            fresh.startBlank();
            recordMany(fresh, 0, kMiddle);
            fresh.recordPoint(to, kMiddle % 8, 0x0000FF + kMiddle);
            recordMany(fresh, kMiddle + 1, kTotal);
            movedSame = fresh.picture() == doc.picture();
        }
        t0 = bench::nowMs();
        doc.undo();
        moveUndos.push_back(bench::nowMs() - t0);
        movedSame = movedSame && doc.picture() == marked;
    }
    const double deleteMs = bench::median(deletes);
    const double byHandMs = bench::median(byHand);
    std::printf("core, %d points, row %d deleted: %.1f ms (median of 5)\n", kTotal, kMiddle, deleteMs);
    std::printf(
        "core, undoing the last %d and recording all but the first again: %.1f ms\n", kTotal - kMiddle, byHandMs);
    std::printf(
        "ratio delete / by hand: %.2f (target <= 1.0)%s\n", deleteMs / byHandMs, same ? "" : "  (pictures differ!)");
    std::printf(
        "core, undo of the deletion: %.1f ms%s\n", bench::median(undos), restored ? "" : "  (picture not restored!)");
    const double moveMs = bench::median(moves);
    std::printf("core, row %d moved by (1, 2): %.3f ms (median of 5), its undo %.3f ms%s\n", kMiddle, moveMs,
        bench::median(moveUndos), movedSame ? "" : "  (pictures differ!)");
    std::printf("ratio move / delete: %.4f (target <= 1.0)\n", moveMs / deleteMs);

    // Through the window: the row picked in the list and Delete Points, with the repaint that follows.
    qln::AppWindows windows;
    TForm1 &f = *windows.form;
    f.resize(1200, 800);
    f.show();
    if (!QTest::qWaitFor([&] { return !ui(f).FirstPaint; }, 5000))
        std::printf("the first paint never ran\n");
    qln::Document &wdoc = f.document();
    recordMany(wdoc, 0, kTotal);
    QCoreApplication::processEvents();
    ui(f).StringGrid1->selectionModel()->select(
        wdoc.points()->index(kMiddle, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const double t0 = bench::nowMs();
    ui(f).EditDelete1->trigger();
    QCoreApplication::processEvents();
    std::printf(
        "window, Delete Points on row %d of %d, repaint included: %.1f ms\n", kMiddle, kTotal, bench::nowMs() - t0);
    bench::closeLettingPointsGo(f);
}
