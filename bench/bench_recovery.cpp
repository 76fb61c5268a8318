#include "Bench.h"

#include "Document.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

void recordMany(qln::Document &doc, int n)
{
    for (int i = 0; i < n; ++i)
        doc.recordPoint(
            QPoint(3 + (i * 7) % (doc.width() - 6), 3 + (i * 13) % (doc.height() - 6)), i % 8, 0x0000FF + i);
}

} // namespace

// What keeping the recovery file costs the GUI thread: one write (capture, encode, safe write with fsync)
// while points are unsaved, at most about once a second; and the first write of a document whose
// picture has no file, which compresses the picture's own pixels once.
QLN_BENCH("recovery file writes")
{
    QTemporaryDir dir;
    qln::RecoveryStore store(dir.path());
    for (const int points : { 1000, 100000 }) {
        qln::Document doc;
        qln::PictureSource file;
        file.kind = qln::PictureSource::Kind::File;
        file.path = dir.filePath(QStringLiteral("none.bmp"));
        doc.start(bench::photograph(4000, 3000), file);
        recordMany(doc, points);
        std::vector<double> ms;
        qsizetype bytes = 0;
        for (int round = 0; round < 5; ++round) {
            qln::RecoveryPixels cache;
            const double t0 = bench::nowMs();
            const QByteArray encoded = qln::encodeRecovery(qln::captureRecovery(doc, cache));
            store.write(encoded);
            ms.push_back(bench::nowMs() - t0);
            bytes = encoded.size();
        }
        std::printf("  picture file, %6d points: %7.1f ms a write, %8lld bytes\n", points, bench::median(ms),
            static_cast<long long>(bytes));
    }
    for (const QSize size : { QSize(1920, 1080), QSize(4000, 3000), QSize(12000, 12000) }) {
        qln::Document doc;
        qln::PictureSource pasted;
        pasted.kind = qln::PictureSource::Kind::Clipboard;
        doc.start(
            size.width() > 4000 ? QImage(size, QImage::Format_RGB888) : bench::photograph(size.width(), size.height()),
            pasted);
        if (size.width() > 4000)
            doc.picturePixels().fill(Qt::white); // a huge blank-like page
        recordMany(doc, 100);
        qln::RecoveryPixels cache;
        double t0 = bench::nowMs();
        const qln::RecoveryData d = qln::captureRecovery(doc, cache);
        store.write(qln::encodeRecovery(d), qln::encodeRecoveryPixels(d));
        const double first = bench::nowMs() - t0;
        t0 = bench::nowMs();
        store.write(qln::encodeRecovery(qln::captureRecovery(doc, cache)));
        const double later = bench::nowMs() - t0;
        // The window's own share of a first write: the keeper compresses on a thread of its own.
        qln::RecoveryStore keeperStore(dir.filePath(QStringLiteral("keeper")));
        qln::RecoveryKeeper keeper(doc, keeperStore);
        doc.recordPoint(QPoint(1, 1), 1, 0xFF);
        t0 = bench::nowMs();
        keeper.writeSoon();
        const double gui = bench::nowMs() - t0;
        keeper.writeNow(); // waits for the compression
        keeperStore.remove();
        std::printf("  pasted %5d x %5d%s: window waits %6.1f ms; a write in one piece %7.1f ms (%lld bytes kept), "
                    "later %6.1f ms\n",
            size.width(), size.height(), size.width() > 4000 ? " white" : " photo", gui, first,
            static_cast<long long>(cache.compressed.size()), later);
    }
    store.remove();
}
