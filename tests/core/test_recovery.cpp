// The recovery file: a document rebuilt from it is the same pixel for pixel, with every point's style
// and colour, the scale and the axes; damaged files are refused; a running copy's file is never offered.
#include "Document.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace qln;

namespace {

QImage numbered(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setColorAt(img, x, y, ColorValue(x * 7 + 1000 * y));
    return img;
}

// Overlapping markers in several styles and colours, a scale and axes.
void work(Document &doc)
{
    const struct
    {
        int x, y, style;
        ColorValue color;
    } points[] = { { 5, 5, 1, 0x0000FF }, { 6, 6, 3, 0x00FF00 }, { 0, 0, 7, 0x123456 }, { 39, 29, 5, 0xFFFFFF },
        { 7, 5, 0, 0x000000 }, { 20, 10, 2, 0xABCDEF } };
    for (const auto &p : points)
        doc.recordPoint(QPoint(p.x, p.y), p.style, p.color);
    doc.setScale({ 1.0L / 3.0L, QStringLiteral("Millimeters") });
    doc.setScaleSet(true);
    ChartAxesReference ref;
    ref.pixels = { QPointF(2, 28), QPointF(38, 28), QPointF(2, 28), QPointF(2, 1) };
    ref.values = { 1, 1000, 0.5, 2.5 };
    ref.logX = true;
    doc.setChartAxes(*ChartAxes::make(ref));
    doc.setPictureFileName(QStringLiteral("/pictures/chart.bmp"));
    doc.setCoordinateFileName(QStringLiteral("/pictures/chart.txt"));
}

void expectSame(const Document &a, const Document &b)
{
    EXPECT_EQ(a.picture(), b.picture()) << "the picture must be rebuilt pixel for pixel";
    ASSERT_EQ(a.pointCount(), b.pointCount());
    for (int i = 0; i < a.pointCount(); ++i) {
        const TPointData &p = a.point(i), &q = b.point(i);
        EXPECT_EQ(std::tie(p.X, p.Y, p.xText, p.yText, p.style, p.color, p.savedMask),
            std::tie(q.X, q.Y, q.xText, q.yText, q.style, q.color, q.savedMask))
            << "point " << i;
        EXPECT_EQ(p.SavedPixels, q.SavedPixels) << "undo after the restore must give back the same pixels";
    }
    EXPECT_EQ(std::memcmp(&a.scale().factor, &b.scale().factor, 10), 0) << "the scale to the last bit";
    EXPECT_EQ(a.scale().unit, b.scale().unit);
    EXPECT_EQ(a.scaleSet(), b.scaleSet());
    ASSERT_EQ(bool(a.chartAxes()), bool(b.chartAxes()));
    if (a.chartAxes())
        EXPECT_EQ(a.chartAxes()->reference(), b.chartAxes()->reference());
    EXPECT_EQ(a.source(), b.source());
    EXPECT_EQ(a.pictureFileName(), b.pictureFileName());
    EXPECT_EQ(a.coordinateFileName(), b.coordinateFileName());
}

std::unique_ptr<Document> rebuilt(const QByteArray &bytes, const QByteArray &pixels, QString *whyNot = nullptr)
{
    auto made = std::make_unique<Document>();
    Document &doc = *made;
    QString why;
    const std::optional<RecoveryData> d = decodeRecovery(bytes, pixels, &why);
    EXPECT_TRUE(d.has_value()) << why.toStdString();
    if (!d)
        return made;
    QImage picture = recoveredPicture(*d, &why);
    if (whyNot)
        *whyNot = why;
    if (!picture.isNull())
        restoreDocument(doc, std::move(picture), *d);
    return made;
}

// Runs the event loop until pred holds or ms have passed.
template <typename Pred> bool waitFor(Pred pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace

TEST(Recovery, PastedPictureAndBlankPageComeBackPixelForPixel)
{
    for (const PictureSource::Kind kind : { PictureSource::Kind::Clipboard, PictureSource::Kind::Blank }) {
        Document doc;
        PictureSource source;
        source.kind = kind;
        doc.start(kind == PictureSource::Kind::Blank ? QImage() : numbered(40, 30), source);
        if (kind == PictureSource::Kind::Blank) {
            doc.setBlankPageSize(QSize(40, 30));
            doc.startBlank();
        }
        work(doc);
        RecoveryPixels cache;
        const RecoveryData captured = captureRecovery(doc, cache);
        const QByteArray bytes = encodeRecovery(captured);
        EXPECT_LT(bytes.size(), 1000) << "the pixels go to a file of their own, written once";
        expectSame(doc, *rebuilt(bytes, encodeRecoveryPixels(captured)));
        EXPECT_EQ(decodeRecovery(bytes)->pictureName(),
            kind == PictureSource::Kind::Blank ? QStringLiteral("the blank page")
                                               : QStringLiteral("the pasted picture"));
    }
}

TEST(Recovery, PictureFileIsUsedOnlyWhileItIsTheSameFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.bmp"));
    ASSERT_TRUE(numbered(40, 30).save(path, "BMP"));
    Document doc;
    PictureSource source;
    source.kind = PictureSource::Kind::File;
    source.path = path;
    doc.start(QImage(path).convertToFormat(QImage::Format_RGB888), source);
    work(doc);
    RecoveryPixels cache;
    const QByteArray bytes = encodeRecovery(captureRecovery(doc, cache));
    EXPECT_TRUE(cache.compressed.isEmpty()) << "a picture file is named, not copied";
    EXPECT_EQ(decodeRecovery(bytes)->pictureName(), QStringLiteral("chart.bmp"));
    expectSame(doc, *rebuilt(bytes, QByteArray()));

    // Changed (a later modification time), then gone: the reason names the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    QString why;
    EXPECT_EQ(rebuilt(bytes, QByteArray(), &why)->pointCount(), 0);
    EXPECT_EQ(why, path + QStringLiteral(" has changed since"));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(rebuilt(bytes, QByteArray(), &why)->pointCount(), 0);
    EXPECT_EQ(why, path + QStringLiteral(" is gone"));
}

TEST(Recovery, DamagedFilesAreRefused)
{
    Document doc;
    PictureSource source;
    source.kind = PictureSource::Kind::Clipboard;
    doc.start(numbered(40, 30), source);
    work(doc);
    RecoveryPixels cache;
    const RecoveryData captured = captureRecovery(doc, cache);
    const QByteArray bytes = encodeRecovery(captured);
    const QByteArray pixels = encodeRecoveryPixels(captured);
    // Cut anywhere, the file is no recovery file: a power cut mid-write must never restore half.
    for (qsizetype n = 0; n < bytes.size(); n += 7)
        EXPECT_FALSE(decodeRecovery(bytes.left(n)).has_value()) << "cut at " << n;
    QByteArray wrongMagic = bytes;
    wrongMagic[0] = 'X';
    EXPECT_FALSE(decodeRecovery(wrongMagic).has_value());
    // Pixels that do not make the named size are refused before anything is made from them.
    EXPECT_TRUE(decompressPixels(cache.compressed, 41, 30).isNull());
    EXPECT_TRUE(decompressPixels(cache.compressed.left(cache.compressed.size() - 3), 40, 30).isNull());
    EXPECT_EQ(decompressPixels(cache.compressed, 40, 30), numbered(40, 30));
    // A pixels file that is missing, cut or of another document still gives the points, and says the
    // picture cannot be had.
    for (const QByteArray &bad : { QByteArray(), pixels.left(pixels.size() - 1), pixels + "x" }) {
        QString why;
        const std::optional<RecoveryData> d = decodeRecovery(bytes, bad);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->points.size(), 6u);
        EXPECT_TRUE(recoveredPicture(*d, &why).isNull());
        EXPECT_EQ(why, QStringLiteral("The picture kept with the points is missing or damaged"));
    }
}

TEST(RecoveryStore, OffersOnlyTheFilesOfCopiesThatAreGone)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("quillon"));
    auto running = std::make_unique<RecoveryStore>(folder);
    auto ended = std::make_unique<RecoveryStore>(folder);
    ASSERT_EQ(running->write("running", "its pixels"), QString());
    ASSERT_EQ(ended->write("ended", "pixels"), QString());
    EXPECT_EQ(QFile::permissions(folder) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0)
        << "points are the user's own: the folder is private";
    const QString endedPath = ended->path();
    ended.reset(); // its lock goes with it, as with a copy that was killed
    RecoveryStore starting(folder);
    {
        std::vector<RecoveryStore::Orphan> found = starting.orphans();
        ASSERT_EQ(found.size(), 1u) << "a running copy's file is never offered";
        EXPECT_EQ(found[0].path, endedPath);
        EXPECT_EQ(found[0].bytes, QByteArray("ended"));
        EXPECT_EQ(found[0].pixels, QByteArray("pixels"));
        // While this start holds it, no other start is offered it.
        RecoveryStore other(folder);
        EXPECT_TRUE(other.orphans().empty());
        found[0].discard();
    }
    EXPECT_FALSE(QFile::exists(endedPath));
    EXPECT_TRUE(QDir(folder).entryList({ QStringLiteral("*.qlnpixels") }, QDir::Files).size() == 1)
        << "only the running copy's pixels are left";
    EXPECT_TRUE(starting.orphans().empty());
    running->remove();
    EXPECT_FALSE(QFile::exists(running->path()));
    EXPECT_FALSE(QFile::exists(running->pixelsPath()));
}

TEST(RecoveryStore, FolderFollowsXdgStateHome)
{
    const QByteArray old = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/somewhere/state");
    EXPECT_EQ(RecoveryStore::defaultFolder(), QStringLiteral("/somewhere/state/quillon"));
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(RecoveryStore::defaultFolder(), QDir::homePath() + QStringLiteral("/.local/state/quillon"));
    qputenv("XDG_STATE_HOME", "relative/is/ignored");
    EXPECT_EQ(RecoveryStore::defaultFolder(), QDir::homePath() + QStringLiteral("/.local/state/quillon"));
    if (old.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", old);
}

// The keeper writes within a second of a change while points are unsaved, and removes the file when
// they are saved, all undone, or the document starts again.
TEST(RecoveryKeeper, FollowsThePointsAndGoesWhenTheyAreSafe)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = { name };
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    RecoveryStore store(dir.path());
    Document doc;
    RecoveryKeeper keeper(doc, store);
    PictureSource source;
    source.kind = PictureSource::Kind::Clipboard;
    doc.start(numbered(40, 30), source);
    const auto pointsInFile = [&store]() -> int {
        QFile f(store.path());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const std::optional<RecoveryData> d = decodeRecovery(f.readAll());
        return d ? int(d->points.size()) : -2;
    };
    doc.recordPoint(QPoint(3, 3), 1, 0xFF);
    EXPECT_EQ(pointsInFile(), -1) << "written after a moment, not at every click";
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 1; }, 1500));
    doc.recordPoint(QPoint(4, 4), 2, 0xFF00);
    doc.recordPoint(QPoint(9, 4), 2, 0xFF00);
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 3; }, 1500));
    doc.undo();
    keeper.writeNow();
    EXPECT_EQ(pointsInFile(), 2) << "writeNow, as a termination signal asks, is at once";
    doc.markSaved();
    EXPECT_FALSE(store.exists()) << "saved points need no recovery";
    doc.setScale({ 2.0L, QStringLiteral("Inches") });
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 2; }, 1500))
        << "a new scale is a change a later save would keep";
    doc.markSaved();
    EXPECT_FALSE(store.exists());
    doc.undo();
    EXPECT_TRUE(waitFor([&] { return pointsInFile() == 1; }, 1500)) << "an undo is a change";
    doc.undo();
    EXPECT_FALSE(store.exists()) << "no points, nothing to recover";
    doc.recordPoint(QPoint(3, 3), 1, 0xFF);
    keeper.writeNow();
    EXPECT_TRUE(store.exists());
    doc.start(numbered(10, 10), source);
    EXPECT_FALSE(store.exists()) << "a new document: the old points were saved or let go";
}
