#include "Bench.h"
#include "BenchWindow.h"
#include "StallMeter.h"

#include "AppWindows.h"
#include "TForm1Access.h"
#include "unit1.h"

#include "Document.h"
#include "codecs/PictureLoader.h"
#include "codecs/PngEncoder.h"
#include "project/Project.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

// A project of 100,000 points on a 12000 x 12000 picture file: opening it (read, hash and load the
// picture, replay the points) against its reference, loading the picture and replaying the points
// alone; saving it with the picture named and with it embedded, against the picture's own PNG
// encoding; and the window's longest stall in File Save Project, against what taking the whole save's
// content on the GUI thread costs.
QLN_BENCH("project open and save")
{
    QTemporaryDir dir;
    const QString picturePath = dir.filePath(QStringLiteral("chart.png"));
    {
        QImage page(12000, 12000, QImage::Format_RGB888);
        page.fill(Qt::white);
        for (int y = 0; y < page.height(); y += 40)
            std::fill(page.scanLine(y), page.scanLine(y) + page.bytesPerLine(), uchar(0));
        qln::PngResult png = qln::encodePngFast(page);
        QFile f(picturePath);
        if (!f.open(QIODevice::WriteOnly) || f.write(png.bytes) != png.bytes.size()) {
            std::printf("  could not write the picture\n");
            return;
        }
    }
    const QString projectPath = dir.filePath(QStringLiteral("chart.qlnproj"));
    std::vector<double> saveMs, embeddedMs, unmarkMs, pngMs, openMs, referenceMs;
    qsizetype jsonBytes = 0, embeddedBytes = 0;
    {
        qln::Document doc;
        qln::LoadResult loaded = qln::loadPictureFile(picturePath);
        doc.start(std::move(loaded.image), qln::PictureSource { qln::PictureSource::Kind::File, picturePath, 0, 0 });
        for (int i = 0; i < 100000; ++i)
            doc.recordPoint(QPoint(3 + (i * 7) % 11990, 3 + (i * 13) % 11990), i % 8, 0x0000FF + i);
        for (int round = 0; round < 3; ++round) {
            const double t0 = bench::nowMs();
            QString why;
            const QString error = qln::saveProject(qln::captureProject(doc, {}, projectPath, false, &why), projectPath);
            saveMs.push_back(bench::nowMs() - t0);
            if (!error.isEmpty())
                std::printf("  save failed: %s\n", qPrintable(error));
        }
        QString why;
        jsonBytes = qln::projectJson(qln::captureProject(doc, {}, projectPath, false, &why)).size();
        // Embedded: the same, the picture without its markers going in as PNG; its encoding alone beside.
        const QString embeddedPath = dir.filePath(QStringLiteral("embedded.qlnproj"));
        for (int round = 0; round < 3; ++round) {
            // As the window saves: the markers are taken off the picture as its rows are encoded.
            double t0 = bench::nowMs();
            const QString error = qln::saveProject(
                qln::finishProjectCapture(qln::beginProjectCapture(doc, {}, embeddedPath, true)), embeddedPath);
            embeddedMs.push_back(bench::nowMs() - t0);
            if (!error.isEmpty())
                std::printf("  embedded save failed: %s\n", qPrintable(error));
            // The picture without its markers copied whole, as the save made it before.
            t0 = bench::nowMs();
            const QImage base = qln::captureProject(doc, {}, embeddedPath, true, &why).embeddedPicture;
            unmarkMs.push_back(bench::nowMs() - t0);
            t0 = bench::nowMs();
            const qln::PngResult png = qln::encodePngFast(base);
            pngMs.push_back(bench::nowMs() - t0);
            if (!png.ok())
                std::printf("  PNG failed\n");
        }
        embeddedBytes = QFileInfo(embeddedPath).size();
        {
            // What was written is the picture without its markers, pixel for pixel.
            const std::optional<qln::ProjectData> back = qln::readProjectFile(embeddedPath, &why);
            const QImage whole = qln::captureProject(doc, {}, embeddedPath, true, &why).embeddedPicture;
            if (!back || !(back->embeddedPicture.convertToFormat(QImage::Format_RGB888) == whole))
                std::printf("  the embedded picture differs from the picture without its markers\n");
        }
    }
    for (int round = 0; round < 3; ++round) {
        double t0 = bench::nowMs();
        {
            QString why;
            const std::optional<qln::ProjectData> d = qln::readProjectFile(projectPath, &why);
            const qln::ProjectPicture picture = qln::findProjectPicture(*d, projectPath);
            qln::Document opened;
            qln::restoreProject(opened, picture.image, *d, picture.path);
            openMs.push_back(bench::nowMs() - t0);
        }
        t0 = bench::nowMs();
        {
            qln::Document doc;
            qln::LoadResult loaded = qln::loadPictureFile(picturePath);
            doc.start(
                std::move(loaded.image), qln::PictureSource { qln::PictureSource::Kind::File, picturePath, 0, 0 });
            for (int i = 0; i < 100000; ++i) {
                qln::TPointData t;
                t.X = 3 + (i * 7) % 11990;
                t.Y = 3 + (i * 13) % 11990;
                t.xText = t.X + 1;
                t.yText = 12000 - t.Y;
                t.style = i % 8;
                t.color = 0x0000FF + i;
                doc.replayPoint(t);
            }
            referenceMs.push_back(bench::nowMs() - t0);
        }
    }
    // The same project through File Open in the window: read and picture on the pool, the points replayed
    // with the list and status line following.
    std::vector<double> windowMs;
    // File Save Project in the window: the longest the window could not answer, named and embedded,
    // beside what the save's content costs taken all on the GUI thread (the hash, the copy without markers).
    double stall[2] = {}, onGui[2] = {};
    {
        struct OpenThis : bench::LetPointsGo
        {
            QString path;
            QString savePath;
            bool embed = false;
            QString openPicture(QWidget *, const QString &, const QStringList &) override { return path; }
            QString saveProject(QWidget *, const QString &, const QString &, bool *embedIt) override
            {
                *embedIt = embed;
                return savePath;
            }
        } dialogs;
        dialogs.path = projectPath;
        const bench::DialogsInstalled installed(dialogs);
        qln::AppWindows windows;
        TForm1 &f = *windows.form;
        f.resize(1200, 800);
        f.show();
        (void)QTest::qWaitFor([&] { return !ui(f).FirstPaint; }, 5000);
        for (int round = 0; round < 3; ++round) {
            ui(f).FileNew1->trigger();
            const double t0 = bench::nowMs();
            ui(f).FileOpen1->trigger();
            bench::waitIdle(f);
            windowMs.push_back(bench::nowMs() - t0);
            if (f.document().pointCount() != 100000)
                std::printf("  the window opened %d points\n", f.document().pointCount());
        }
        for (int embed = 0; embed < 2; ++embed) {
            dialogs.embed = embed != 0;
            dialogs.savePath = dir.filePath(embed ? QStringLiteral("w-embedded.qlnproj") : QStringLiteral("w.qlnproj"));
            std::vector<double> stalls, gui;
            for (int round = 0; round < 3; ++round) {
                bench::StallMeter meter;
                meter.start();
                ui(f).FileSaveProject1->trigger();
                bench::waitIdle(f);
                stalls.push_back(meter.stop());
                if (!QFileInfo::exists(dialogs.savePath))
                    std::printf("  the window wrote no project\n");
                QFile::remove(dialogs.savePath);
                const double t0 = bench::nowMs();
                QString why;
                const qln::ProjectData whole
                    = qln::captureProject(f.document(), {}, dialogs.savePath, dialogs.embed, &why);
                gui.push_back(bench::nowMs() - t0);
            }
            stall[embed] = bench::median(stalls);
            onGui[embed] = bench::median(gui);
        }
    }
    const double open = bench::median(openMs), reference = bench::median(referenceMs);
    std::printf("  in the window (File Open to the list shown): %.0f ms (%.2f x picture + replay)\n",
        bench::median(windowMs), bench::median(windowMs) / reference);
    std::printf("  12000 x 12000 picture file, 100000 points: open %.0f ms, picture + replay alone %.0f ms "
                "(%.2f x); save %.1f ms (project.json %lld bytes)\n",
        open, reference, open / reference, bench::median(saveMs), static_cast<long long>(jsonBytes));
    const double embedded = bench::median(embeddedMs), unmark = bench::median(unmarkMs), png = bench::median(pngMs);
    std::printf("  save with the picture embedded %.0f ms, its PNG alone %.0f ms: %.0f ms beyond the embedding "
                "(%lld bytes); a copy of the picture without its markers, as made before, costs %.0f ms more\n",
        embedded, png, embedded - png, static_cast<long long>(embeddedBytes), unmark);
    std::printf("  File Save Project, longest stall in the window: picture named %.1f ms (all on the GUI thread "
                "%.1f ms), embedded %.1f ms (all on the GUI thread %.1f ms); picture file %lld bytes\n",
        stall[0], onGui[0], stall[1], onGui[1], static_cast<long long>(QFileInfo(picturePath).size()));
}
