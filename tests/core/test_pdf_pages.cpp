// PDF pages as pictures, on files made here: a page drawn by Qt's PDF writer with a square, lines and
// text at known places, a three-page file, files written by hand (no pages, damaged), and qpdf's
// encryption for the passwords.
#include "../support/PdfFixtures.h"
#include "codecs/PdfPages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

using qln::LoadResult;
using qln::PdfFile;
using namespace fixtures;

namespace {

QTemporaryDir *g_dir = nullptr;

QString tempPath(const QString &name)
{
    return g_dir->filePath(name);
}

QString writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = tempPath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

std::unique_ptr<PdfFile> openOrFail(const QString &path)
{
    QString error;
    auto f = PdfFile::open(path, &error);
    EXPECT_TRUE(f) << error.toStdString();
    return f;
}

// Rows and columns of the picture fully black: the square's extent.
QRect blackArea(const QImage &img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(0, 0, 0))
                r |= QRect(x, y, 1, 1);
    return r;
}

int greyLevelsIn(const QImage &img, const QRect &area)
{
    QSet<int> levels;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) > 0 && qRed(p) < 255)
                levels.insert(qRed(p));
        }
    return int(levels.size());
}

TEST(PdfPages, SquareLinesAndTextWhereTheyBelongAt72And300Dpi)
{
    auto f = openOrFail(writePdf(tempPath(QStringLiteral("chart.pdf")), kLetter));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pageCount(), 1);
    EXPECT_EQ(f->pageSize(1), QSizeF(612, 792));
    struct Case
    {
        int dpi;
        QSize size;
        QRect square;
        int ruleTop, ruleBottom; // rows fully red
    };
    for (const Case &c : { Case { 72, QSize(612, 792), QRect(72, 72, 72, 72), 299, 300 },
             Case { 300, QSize(2550, 3300), QRect(300, 300, 300, 300), 1246, 1253 } }) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(f->pixelSize(1, c.dpi), c.size);
        const LoadResult r = f->render(1, c.dpi);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.image.format(), QImage::Format_RGB888);
        EXPECT_EQ(r.image.size(), c.size);
        // Above the text, the square is all there is in black.
        const double k = c.dpi / 72.0;
        EXPECT_EQ(blackArea(r.image.copy(0, 0, c.size.width(), int(190 * k))), c.square);
        // White paper around it, and the rule's rows red from edge to edge.
        EXPECT_EQ(r.image.pixel(c.square.left() - 2, c.square.center().y()), qRgb(255, 255, 255));
        EXPECT_EQ(r.image.pixel(c.square.right() + 2, c.square.center().y()), qRgb(255, 255, 255));
        EXPECT_EQ(r.image.pixel(c.square.center().x(), c.square.bottom() + 2), qRgb(255, 255, 255));
        for (int y : { c.ruleTop - 2, c.ruleTop, c.ruleBottom, c.ruleBottom + 2 })
            for (int x : { 0, c.size.width() / 2, c.size.width() - 1 })
                EXPECT_EQ(
                    r.image.pixel(x, y), y >= c.ruleTop && y <= c.ruleBottom ? qRgb(255, 0, 0) : qRgb(255, 255, 255))
                    << x << "," << y;
        // Antialiased: the text's and the diagonal's edges hold many shades, not just black and white.
        EXPECT_GT(
            greyLevelsIn(r.image, QRect(QPoint(int(40 * k), int(215 * k)), QPoint(int(200 * k), int(255 * k)))), 20);
        int blueShades = 0;
        for (int x = int(20 * k); x < int(190 * k); ++x) {
            const int centre = int((350 + (x / k - 10) * 70 / 190) * k);
            for (int y = centre - int(3 * k); y <= centre + int(3 * k); ++y) {
                const QRgb p = r.image.pixel(x, y);
                blueShades += qBlue(p) == 255 && qRed(p) > 0 && qRed(p) < 255;
            }
        }
        EXPECT_GT(blueShades, int(100 * k));
    }
}

TEST(PdfPages, BandsGiveTheSameBytesAsOnePieceAndAsPopplersOwnTool)
{
    const QString path = writePdf(tempPath(QStringLiteral("bands.pdf")), kLetter);
    auto f = openOrFail(path);
    ASSERT_TRUE(f);
    // 97 dpi leaves the page 824.5 points wide: the last column is only half covered.
    for (int dpi : { 72, 97, 300 }) {
        SCOPED_TRACE(dpi);
        const LoadResult whole = f->render(1, dpi);
        ASSERT_TRUE(whole.ok());
        const int w = whole.image.width();
        for (int rows : { 1, 7, 64, 1000 }) {
            const LoadResult banded = f->render(1, dpi, {}, qln::systemPictureLimits(), qint64(rows) * w * 5);
            ASSERT_TRUE(banded.ok());
            EXPECT_TRUE(banded.image == whole.image) << rows << " rows";
        }
        if (dpi == 97)
            continue; // pdftoppm rounds a partial pixel up and draws past the page's edge into it
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        ASSERT_FALSE(exe.isEmpty()) << "pdftoppm (poppler-utils) is needed";
        const QString out = tempPath(QStringLiteral("ref%1").arg(dpi));
        ASSERT_EQ(QProcess::execute(
                      exe, { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"), path, out }),
            0);
        QImage ref(out + QStringLiteral(".ppm"));
        ref.convertTo(QImage::Format_RGB888);
        EXPECT_TRUE(ref == whole.image);
    }
}

// A 200 x 400 picture over a page of 200 x 400 points, in colours that show every pixel's place;
// with a rule drawn over it, when asked, so the page is more than a scan.
QString writeScanPage(const QString &path, bool withRule)
{
    QImage scan(200, 400, QImage::Format_RGB888);
    for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < scan.width(); ++x)
            scan.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
    QPdfWriter w(path);
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setPageSize(QPageSize(QSizeF(200, 400), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter p(&w);
    p.setRenderHint(QPainter::LosslessImageRendering);
    p.drawImage(QRectF(0, 0, 200, 400), scan);
    if (withRule)
        p.fillRect(QRectF(0, 390, 200, 2), Qt::black);
    return path;
}

// A small picture stretched over a tall page with a rule on it: Poppler scales it to full size for every
// band, which makes the loader grow its bands after the first; the bytes stay those of fixed bands.
TEST(PdfPages, BandsThatGrowMidPageGiveTheSameBytes)
{
    const QString path = writeScanPage(tempPath(QStringLiteral("scan.pdf")), true);
    auto f = openOrFail(path);
    ASSERT_TRUE(f);
    const LoadResult adaptive = f->render(1, 1200); // 3,333 x 6,667 in bands of 48 MB at first
    ASSERT_TRUE(adaptive.ok()) << adaptive.error.toStdString();
    const LoadResult fixed = f->render(1, 1200, {}, qln::systemPictureLimits(), qint64(1500) * 3333 * 5);
    ASSERT_TRUE(fixed.ok());
    EXPECT_TRUE(adaptive.image == fixed.image);
}

// A page that is only a scan is drawn whole by Qt's painter straight into the picture: the same pixels
// where Poppler's own renderer puts them (each picture pixel a 4 x 4 block at 288 dpi), the same colours.
TEST(PdfPages, AScannedPageIsDrawnWholeWithThePixelsWhereTheBandsPutThem)
{
    auto f = openOrFail(writeScanPage(tempPath(QStringLiteral("scan-only.pdf")), false));
    ASSERT_TRUE(f);
    const LoadResult whole = f->render(1, 288);
    ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
    ASSERT_EQ(whole.image.size(), QSize(800, 1600));
    EXPECT_EQ(whole.image.format(), QImage::Format_RGB888);
    for (const QPoint src : { QPoint(0, 0), QPoint(17, 33), QPoint(100, 200), QPoint(199, 399) }) {
        const QRgb want = qRgb((src.x() * 7) % 256, (src.y() * 5) % 256, ((src.x() + src.y()) * 3) % 256);
        for (const QPoint d : { QPoint(0, 0), QPoint(3, 3), QPoint(1, 2) }) {
            const QRgb got = whole.image.pixel(src.x() * 4 + d.x(), src.y() * 4 + d.y());
            EXPECT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want))
                    + std::abs(qBlue(got) - qBlue(want)),
                6)
                << src.x() << "," << src.y();
        }
    }
    // Fixed bands take Poppler's own road: the two agree but for the rounding of a few colours.
    const LoadResult banded = f->render(1, 288, {}, qln::systemPictureLimits(), qint64(300) * 800 * 5);
    ASSERT_TRUE(banded.ok());
    qint64 off = 0;
    for (int y = 0; y < 1600; ++y)
        for (int x = 0; x < 800 * 3; ++x)
            off += std::abs(int(whole.image.constScanLine(y)[x]) - int(banded.image.constScanLine(y)[x])) > 6;
    EXPECT_LT(off, 800 * 1600 * 3 / 100);
}

namespace {
long long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}
} // namespace

// A picture far larger than the page it is drawn on (30,000 pixels square, 900 million pixels, in a file
// of a few kilobytes) is never decoded whole: it goes Poppler's own road, band by band.
TEST(PdfPages, AHugePictureOnASmallPageIsNotDecodedWhole)
{
    const QString path = tempPath(QStringLiteral("huge.pdf"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(hugeImagePage(30000));
    }
    auto f = openOrFail(path);
    ASSERT_TRUE(f);
    const long long before = peakRssKb();
    const LoadResult r = f->render(1, 36);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.pixel(150, 200) & 0xffffff, 0u); // the picture is black
    // Decoded whole it would take 3.6 GB.
    EXPECT_LT(peakRssKb() - before, 512 * 1024);
}

TEST(PdfPages, ProgressRunsBandByBandFromStartToEnd)
{
    auto f = openOrFail(writePdf(tempPath(QStringLiteral("progress.pdf")), kLetter, false));
    ASSERT_TRUE(f);
    QList<qln::ProgressStage> stages;
    QList<int> percents;
    const LoadResult r = f->render(
        1, 150,
        [&](qln::ProgressStage s, int pct, const QString &) {
            stages << s;
            percents << pct;
        },
        qln::systemPictureLimits(), qint64(1275) * 5 * 400);
    ASSERT_TRUE(r.ok());
    // 1650 rows in bands of 400: five bands, each moving the bar.
    ASSERT_EQ(stages.size(), 7);
    EXPECT_EQ(stages.first(), qln::ProgressStage::Starting);
    EXPECT_EQ(stages.last(), qln::ProgressStage::Ending);
    EXPECT_EQ(percents.mid(1, 5), QList<int>({ 24, 48, 72, 96, 100 }));
}

TEST(PdfPages, PageChoiceInAThreePageFile)
{
    const QList<PageSpec> pages = { { QSizeF(612, 792), QPointF(72, 72) }, { QSizeF(792, 612), QPointF(500, 400) },
        { QSizeF(300, 200), QPointF(10, 100) } };
    auto f = openOrFail(writePdf(tempPath(QStringLiteral("three.pdf")), pages, false));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(f->pageSize(i + 1), pages[i].points);
        const LoadResult r = f->render(i + 1, 144);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.image.size(), (pages[i].points * 2).toSize());
        EXPECT_EQ(blackArea(r.image), QRect((pages[i].square * 2).toPoint(), QSize(144, 144)));
        const QImage thumb = f->thumbnail(i + 1, 100);
        EXPECT_EQ(std::max(thumb.width(), thumb.height()), 100);
    }
    for (int bad : { 0, 4, -1 }) {
        EXPECT_FALSE(f->render(bad, 72).ok());
        EXPECT_TRUE(f->pageSize(bad).isEmpty());
        EXPECT_TRUE(f->thumbnail(bad, 50).isNull());
    }
}

TEST(PdfPages, SizeAndMemoryLimitsRefuseBeforeRenderingAndNameTheLargestResolution)
{
    auto f = openOrFail(writePdf(tempPath(QStringLiteral("limits.pdf")), kLetter, false));
    ASSERT_TRUE(f);
    const QLocale loc;
    qln::PictureLimits side;
    side.maxSide = 1000;
    side.maxBytes = qint64(1) << 40;
    // 792 points at 91 dpi is 1001 rows; at 90 it is 990.
    EXPECT_EQ(f->largestFittingDpi(1, side), 90);
    QString why = f->checkPage(1, 300, side);
    EXPECT_TRUE(why.contains(QStringLiteral("%1 x %2").arg(loc.toString(2550), loc.toString(3300))))
        << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("90 dpi"))) << why.toStdString();
    EXPECT_TRUE(f->checkPage(1, 90, side).isEmpty());
    EXPECT_FALSE(f->checkPage(1, 91, side).isEmpty());

    qln::PictureLimits memory;
    memory.maxBytes = qint64(10) << 20;
    const int best = f->largestFittingDpi(1, memory);
    ASSERT_GT(best, 36);
    EXPECT_LE(f->memoryNeeded(1, best), memory.maxBytes);
    EXPECT_GT(f->memoryNeeded(1, best + 1), memory.maxBytes);
    const LoadResult r = f->render(1, 300, {}, memory);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.image.isNull());
    EXPECT_TRUE(r.error.contains(QStringLiteral("MB"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("%1 dpi").arg(loc.toString(best)))) << r.error.toStdString();
    // At the largest resolution that fits, the bands share what the picture leaves of the budget.
    const LoadResult fits = f->render(1, best, {}, memory);
    ASSERT_TRUE(fits.ok()) << fits.error.toStdString();
    EXPECT_EQ(fits.image.size(), f->pixelSize(1, best));
    EXPECT_TRUE(fits.image == f->render(1, best).image);

    // The same page at 30,000 pixels a side and one more.
    EXPECT_TRUE(f->checkPage(1, 2727).isEmpty() || f->checkPage(1, 2727).contains(QStringLiteral("MB")));
    EXPECT_TRUE(f->checkPage(1, 2728).contains(loc.toString(30000)));
}

// Damaged and empty files are refused with a reason; Poppler's own complaints never reach stderr.
TEST(PdfPages, DamagedAndEmptyFilesAreRefusedWithAReason)
{
    const QByteArray good = readAll(writePdf(tempPath(QStringLiteral("whole.pdf")), kLetter, false));
    const QByteArray noPages = handPdf({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>" });
    QDir(g_dir->path()).mkdir(QStringLiteral("folder.pdf"));
    struct Case
    {
        const char *name;
        QByteArray bytes; // empty: the file is not written here
        const char *says;
    };
    const Case cases[] = {
        { "nopages.pdf", noPages, "has no pages" },
        { "cut.pdf", good.left(good.size() / 3), "damaged" },
        { "garbage.pdf", QByteArray("%PDF-1.7\n") + QByteArray(4000, '\x9c'), "damaged" },
        { "picture.pdf", QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(100, 'x'), "is not one" },
        { "empty.pdf", QByteArray(), "is empty" },
        { "missing.pdf", QByteArray(), "does not exist" },
        { "folder.pdf", QByteArray(), "folder" },
    };
    const QString errLog = tempPath(QStringLiteral("stderr.txt"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(QString::fromLatin1(c.name));
        if (!c.bytes.isEmpty() || QByteArray(c.name) == "empty.pdf")
            writeBytes(QString::fromLatin1(c.name), c.bytes);
        std::fflush(stderr);
        const int saved = dup(2);
        std::FILE *log = std::fopen(QFile::encodeName(errLog).constData(), "w");
        dup2(fileno(log), 2);
        QString error;
        const auto f = PdfFile::open(path, &error);
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        std::fclose(log);
        EXPECT_FALSE(f);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << error.toStdString();
        EXPECT_EQ(readAll(errLog).toStdString(), "");
        QString dataError;
        if (!c.bytes.isEmpty()) {
            EXPECT_FALSE(PdfFile::fromData(c.bytes, &dataError));
        }
    }
}

// qpdf encrypts a copy: user password "open sesame", owner password "owner".
QString encrypted(
    const QString &name, const QString &user, const QString &owner, const QString &bits = QStringLiteral("256"))
{
    const QString plain = writePdf(tempPath(name + QStringLiteral(".plain.pdf")), kLetter, false);
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    EXPECT_FALSE(exe.isEmpty()) << "qpdf is needed";
    const QString out = tempPath(name);
    QStringList args = { QStringLiteral("--encrypt"), user, owner, bits, QStringLiteral("--"), plain, out };
    if (bits != QLatin1String("256"))
        args.prepend(QStringLiteral("--allow-weak-crypto"));
    EXPECT_EQ(QProcess::execute(exe, args), 0);
    return out;
}

TEST(PdfPages, PasswordsOpenOnlyWhenTheDocumentReallyUnlocks)
{
    const QString path
        = encrypted(QStringLiteral("locked.pdf"), QStringLiteral("open sesame"), QStringLiteral("owner"));
    {
        auto f = openOrFail(path);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isLocked());
        EXPECT_EQ(f->pageCount(), 0);
        EXPECT_FALSE(f->render(1, 72).ok());
        QString error;
        for (const char *wrong : { "", "open", "Open Sesame", "open sesame " }) {
            EXPECT_FALSE(f->unlock(QString::fromLatin1(wrong), &error)) << wrong;
            EXPECT_TRUE(f->isLocked());
            EXPECT_FALSE(error.isEmpty());
        }
        EXPECT_TRUE(f->unlock(QStringLiteral("open sesame"), &error)) << error.toStdString();
        EXPECT_FALSE(f->isLocked());
        EXPECT_EQ(f->pageCount(), 1);
        const LoadResult r = f->render(1, 72);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(blackArea(r.image.copy(0, 0, 612, 280)), QRect(72, 72, 72, 72));
    }
    {
        // The owner's password opens it too.
        auto f = openOrFail(path);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->unlock(QStringLiteral("owner")));
    }
    {
        // 256-bit encryption takes the password as UTF-8, the older kinds as Latin-1.
        for (const char *bits : { "256", "128" }) {
            auto f = openOrFail(encrypted(QStringLiteral("accents%1.pdf").arg(QLatin1String(bits)),
                QStringLiteral("caf\u00e9 cr\u00e8me"), QStringLiteral("owner"), QString::fromLatin1(bits)));
            ASSERT_TRUE(f);
            EXPECT_FALSE(f->unlock(QStringLiteral("cafe creme"))) << bits;
            EXPECT_TRUE(f->unlock(QStringLiteral("caf\u00e9 cr\u00e8me"))) << bits;
        }
    }
    {
        // Only an owner password: it opens as any other file.
        auto f = openOrFail(encrypted(QStringLiteral("owneronly.pdf"), QString(), QStringLiteral("owner")));
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->isLocked());
        EXPECT_TRUE(f->render(1, 72).ok());
    }
}

TEST(PdfPages, PixelSizeFollowsPopplersRounding)
{
    EXPECT_EQ(qln::pdfPixelSize(QSizeF(612, 792), 97), QSize(825, 1067)); // 824.5 rounds up
    EXPECT_EQ(qln::pdfPixelSize(QSizeF(612, 792), 299), QSize(2542, 3289));
    EXPECT_EQ(qln::pdfPixelSize(QSizeF(0.01, 0.01), 36), QSize(1, 1));
    auto f
        = openOrFail(writePdf(tempPath(QStringLiteral("odd.pdf")), { { QSizeF(100.3, 50.7), QPointF(0, 0) } }, false));
    ASSERT_TRUE(f);
    for (int dpi : { 36, 97, 150, 299, 601 }) {
        const LoadResult r = f->render(1, dpi);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.image.size(), f->pixelSize(1, dpi)) << dpi;
    }
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Qt's PDF writer needs fonts, and so an application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    return RUN_ALL_TESTS();
}
