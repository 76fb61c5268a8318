#include "Bench.h"
#include "BenchWindow.h"
#include "StallMeter.h"

#include "AppWindows.h"
#include "ClipboardPicture.h"
#include "TForm1Access.h"
#include "UserDialogs.h"
#include "codecs/PictureLoader.h"
#include "codecs/PictureWriter.h"
#include "codecs/PngEncoder.h"
#include "recovery/RecoveryStore.h"
#include "unit1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {

using bench::StallMeter;

// File Open: one path; File Save: no coordinate file, the marked picture as GIF to one path; closing lets
// the points go.
class SaveAsGif : public bench::LetPointsGo
{
public:
    QString jpeg;
    QString gif;
    QString openPicture(QWidget *, const QString &, const QStringList &) override { return jpeg; }
    QString saveFile(QWidget *, const QString &title, const QString &, const QStringList &filters,
        QString *selectedFilter, const QString &) override
    {
        if (!title.contains(QLatin1String("Image")))
            return QString();
        for (const QString &f : filters)
            if (f.contains(QLatin1String("gif"), Qt::CaseInsensitive) && selectedFilter)
                *selectedFilter = f;
        return gif;
    }
};

// Runs start() and lets the event loop turn until the window's work is done.
double runToEnd(TForm1 &f, StallMeter &meter, const std::function<void()> &start, double *stall)
{
    meter.start();
    const double t0 = bench::nowMs();
    start();
    (void)QTest::qWaitFor([&] { return !f.busy(); }, 300000);
    const double ms = bench::nowMs() - t0;
    *stall = meter.stop();
    return ms;
}

} // namespace

QLN_BENCH("event loop: the longest stall while a 12000 x 12000 JPEG opens or pastes, or a GIF is saved")
{
    QTemporaryDir dir;
    const int side = 12000;
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    {
        const QImage photo = bench::photograph(side, side);
        if (!photo.save(jpeg, "JPEG", 90)) {
            std::printf("  could not write the JPEG\n");
            return;
        }
    }
    SaveAsGif dialogs;
    dialogs.gif = dir.filePath(QStringLiteral("marked.gif"));
    dialogs.jpeg = jpeg;
    qln::setUserDialogs(&dialogs);
    {
        qln::AppWindows windows;
        TForm1 &f = *windows.form;
        f.resize(1200, 800);
        f.show();
        (void)QTest::qWaitFor([&] { return !ui(f).FirstPaint; }, 5000);
        StallMeter meter;
        double stall = 0;

        // The reference: the same work done on the GUI thread, as the window did it before.
        double t0 = bench::nowMs();
        qln::LoadResult onThread = qln::loadPictureFile(jpeg);
        const double decodeMs = bench::nowMs() - t0;
        onThread = {};
        const double openMs = runToEnd(
            f, meter, [&] { ui(f).FileOpen1->trigger(); }, &stall);
        std::printf("  open %d x %d JPEG: %.0f ms to the document; longest stall %.0f ms (target <= 100); "
                    "decoding it on the GUI thread stalls %.0f ms\n",
            side, side, openMs, stall, decodeMs);

        {
            const qln::PngResult png = qln::encodePngFast(f.document().picture());
            auto *mime = new QMimeData;
            mime->setData(QStringLiteral("image/png"), png.bytes);
            QGuiApplication::clipboard()->setMimeData(mime);
        }
        QCoreApplication::processEvents();
        const QMimeData *offered = QGuiApplication::clipboard()->mimeData();
        t0 = bench::nowMs();
        qln::PastedPicture pastedOnThread = qln::readClipboardPicture(*offered, true);
        const double readMs = bench::nowMs() - t0;
        pastedOnThread = {};
        const double pasteMs = runToEnd(
            f, meter, [&] { ui(f).EditPaste1->trigger(); }, &stall);
        std::printf("  paste %d x %d PNG: %.0f ms to the document; longest stall %.0f ms (target <= 100); "
                    "reading it on the GUI thread stalls %.0f ms\n",
            side, side, pasteMs, stall, readMs);
        QGuiApplication::clipboard()->clear();

        // The same JPEG's bytes on the clipboard, as a browser offers a photograph.
        {
            QFile file(jpeg);
            auto *mime = new QMimeData;
            if (file.open(QIODevice::ReadOnly))
                mime->setData(QStringLiteral("image/jpeg"), file.readAll());
            QGuiApplication::clipboard()->setMimeData(mime);
        }
        QCoreApplication::processEvents();
        const double pasteJpegMs = runToEnd(
            f, meter, [&] { ui(f).EditPaste1->trigger(); }, &stall);
        std::printf("  paste %d x %d JPEG: %.0f ms to the document; longest stall %.0f ms (target <= 100)\n", side,
            side, pasteJpegMs, stall);
        QGuiApplication::clipboard()->clear();

        // A point on the pasted picture: the recovery file keeps the picture's own pixels beside it, once.
        {
            const qln::RecoveryStore &store = f.recoveryStore();
            const QString pixelsFile = store.pixelsPath();
            meter.start();
            t0 = bench::nowMs();
            bench::clickPixel(f, 40, 40);
            fprintf(stderr, "TIMING click %.0f\n", bench::nowMs() - t0);
            const bool kept = QTest::qWaitFor([&] { return store.exists() && QFileInfo::exists(pixelsFile); }, 300000);
            const double keepMs = bench::nowMs() - t0;
            stall = meter.stop();
            QFile file(pixelsFile);
            const QByteArray pixels = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            qln::RecoveryStore reference(dir.filePath(QStringLiteral("reference")));
            t0 = bench::nowMs();
            reference.write(QByteArray("points"), pixels);
            const double writeOnThread = bench::nowMs() - t0;
            reference.remove();
            std::printf("  record a point on it: %.0f ms to the recovery file (%s, %.0f MB of pixels); longest stall "
                        "%.0f ms (target <= 100); writing those pixels on the GUI thread stalls %.0f ms\n",
                keepMs, kept ? "written" : "NOT WRITTEN", double(pixels.size()) / 1e6, stall, writeOnThread);
        }

        t0 = bench::nowMs();
        const QString error = qln::savePicture(
            f.document().picture(), dir.filePath(QStringLiteral("reference.gif")), qln::PictureFormat::Gif);
        const double saveOnThread = bench::nowMs() - t0;
        const double saveMs = runToEnd(
            f, meter, [&] { ui(f).FileSave1->trigger(); }, &stall);
        std::printf("  save %d x %d as GIF: %.0f ms to the file (%s); longest stall %.0f ms (target <= 100); "
                    "saving it on the GUI thread stalls %.0f ms%s\n",
            side, side, saveMs, QFileInfo(dialogs.gif).size() > 0 ? "written" : "NOT WRITTEN", stall, saveOnThread,
            error.isEmpty() ? "" : " (the reference save failed)");
        ui(f).EditUndo1->trigger();
        f.close();
    }
    qln::setUserDialogs(nullptr);
}
