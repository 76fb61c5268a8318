#include "Bench.h"

#include "Document.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void recordMany(qln::Document &doc, int n)
{
    for (int i = 0; i < n; ++i)
        doc.recordPoint(
            QPoint(3 + (i * 7) % (doc.width() - 6), 3 + (i * 13) % (doc.height() - 6)), i % 8, 0x0000FF + i);
}

} // namespace

// What keeping the recovery file costs: one write (capture, encode, safe write with fsync) while points
// are unsaved, at most about once a second; and the first write of a document whose picture has no
// file, which compresses the picture's own pixels once. The keeper does both on the pool; the window
// waits only for the capture of the points ("window waits").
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

// What restoring a pasted picture's kept pixels costs in memory beyond the picture itself, against the
// way it went before in the same run: the pixels' file read whole, uncompressed into a buffer of its
// own, then copied into the picture (the digest checked in both).
QLN_BENCH("recovery restore memory")
{
    QTemporaryDir dir;
    for (const QSize size : { QSize(4000, 3000), QSize(8000, 8000) }) {
        qln::RecoveryData d;
        d.source.kind = qln::PictureSource::Kind::Clipboard;
        d.width = size.width();
        d.height = size.height();
        QString pixelsPath = dir.filePath(QStringLiteral("pixels"));
        {
            const QImage picture = bench::photograph(size.width(), size.height());
            const qln::RecoveryPixels kept = qln::makeRecoveryPixels(picture);
            d.compressedPixels = kept.compressed;
            d.pixelsDigest = kept.digest;
            QFile f(pixelsPath);
            if (!f.open(QIODevice::WriteOnly) || f.write(qln::encodeRecoveryPixels(d)) <= 0)
                return;
            d.compressedPixels.clear();
        }
        const double pictureMb = double(size.width()) * size.height() * 3 / 1048576.0;

        bench::resetPeakRss();
        long long before = bench::currentRssBytes();
        double t0 = bench::nowMs();
        {
            QFile f(pixelsPath);
            f.open(QIODevice::ReadOnly);
            const QByteArray whole = f.readAll().mid(11);
            if (QCryptographicHash::hash(whole, QCryptographicHash::Sha256) != d.pixelsDigest)
                return;
            const QByteArray raw = qUncompress(whole);
            QImage img(d.width, d.height, QImage::Format_RGB888);
            const qsizetype row = qsizetype(d.width) * 3;
            for (int y = 0; y < d.height && raw.size() == row * d.height; ++y)
                std::memcpy(img.scanLine(y), raw.constData() + y * row, size_t(row));
        }
        const double oldMs = bench::nowMs() - t0;
        const double oldMb = (bench::peakRssBytes() - before) / 1048576.0;

        bench::resetPeakRss();
        before = bench::currentRssBytes();
        t0 = bench::nowMs();
        double newMb = 0;
        bool ok = false;
        {
            const qln::RecoveredPicture r = qln::recoverPicture(d, pixelsPath);
            ok = !r.image.isNull();
            newMb = (bench::peakRssBytes() - before) / 1048576.0;
        }
        const double newMs = bench::nowMs() - t0;
        std::printf("  pasted %5d x %5d (%6.0f MB of pixels, file %6.1f MB): peak growth %6.0f MB in %6.0f ms%s; "
                    "before: %6.0f MB in %6.0f ms\n",
            size.width(), size.height(), pictureMb, QFileInfo(pixelsPath).size() / 1048576.0, newMb, newMs,
            ok ? "" : " (FAILED)", oldMb, oldMs);
    }
}
