#include "Document.h"
#include "OutputTestSupport.h"
#include "PictureView.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using qln::test::colourOf;
using qln::test::OutputHarness;

// Another program on the same X display, xclip, is the other side of the clipboard.
namespace {

constexpr qln::ColorValue kRed = 0x0000FF;

// Another program pastes the clipboard's PNG while this program's event loop keeps serving it. Its output goes
// to a file: a pipe read between the test's waits would be the slowest part of the transfer.
QByteArray pastedElsewhere(const QString &file)
{
    QProcess xclip;
    xclip.setStandardOutputFile(file);
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), QStringLiteral("image/png"),
            QStringLiteral("-o") });
    if (xclip.state() != QProcess::NotRunning)
        loop.exec();
    EXPECT_EQ(xclip.state(), QProcess::NotRunning) << "xclip did not finish";
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(X11Clipboard, CopyAfterZoomGivesThePictureAtItsOwnSizeWithMarkers)
{
    OutputHarness h;
    const QString bmp = qln::test::writeBmp(qln::test::patternPicture(300, 200), h.dir.path(), QStringLiteral("p.bmp"));
    ASSERT_TRUE(h.open(bmp));
    const QPoint p = h.recordMarked(120, 80, kRed);
    for (int i = 0; i < 8 && h.form().ZoomPercent() < 400; ++i)
        ui(h.form()).ViewZoomIn1->trigger();
    ASSERT_EQ(h.form().ZoomPercent(), 400);
    ASSERT_EQ(ui(h.form()).Image1->width(), 1200);
    const QImage before = h.form().document().picture();
    ui(h.form()).EditCopy1->trigger();
    qln::test::waitIdle(h.form());

    const QImage got = QImage::fromData(pastedElsewhere(h.dir.filePath(QStringLiteral("got.png"))), "PNG");
    ASSERT_EQ(got.size(), QSize(300, 200));
    EXPECT_EQ(colourOf(got, p.x(), p.y()), kRed);
    EXPECT_EQ(got.convertToFormat(QImage::Format_RGB888), before);
}

// Photograph-like: smooth colour, a fine periodic texture and a little noise. Deflate at the slow levels spends
// long on such content, which is what made the window stand still for seconds.
QImage photograph(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    quint32 seed = 4242;
    for (int y = 0; y < h; ++y) {
        uchar *p = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 29) - 4;
            const double t = 0.5 + 0.5 * std::sin(x * 0.35) * std::sin(y * 0.27);
            p[3 * x] = uchar(std::clamp(int(60 + 120.0 * x / w + 60 * t) + n, 0, 255));
            p[3 * x + 1] = uchar(std::clamp(int(90 + 100.0 * y / h + 50 * t) + n, 0, 255));
            p[3 * x + 2] = uchar(std::clamp(int(150 + 60 * t) + n, 0, 255));
        }
    }
    return img;
}

// A picture of many stripes of the encoder, with a marker, goes to another program pixel for pixel, and
// while that program reads it this window's event loop keeps turning: the bytes were made at Copy, not when
// asked. (Encoding them when asked took seconds for this size, all of it on this thread.)
TEST(X11Clipboard, BigPictureReachesAnotherProgramExactlyWhileTheWindowKeepsTurning)
{
    OutputHarness h;
    ASSERT_TRUE(h.open(qln::test::writeBmp(photograph(4000, 3000), h.dir.path(), QStringLiteral("photo.bmp"))));
    const QPoint p = h.recordMarked(300, 200, kRed);
    const QImage before = h.form().document().picture().copy();
    ui(h.form()).EditCopy1->trigger();
    qln::test::waitIdle(h.form());

    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    int turns = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
        ++turns;
    });
    clock.start();
    tick.start();
    const QByteArray bytes = pastedElsewhere(h.dir.filePath(QStringLiteral("got.png")));
    tick.stop();
    longest = std::max(longest, clock.elapsed() - last);

    EXPECT_GE(turns, 2) << "the event loop stood still during the paste";
#ifndef __SANITIZE_ADDRESS__
    // Generous: a loaded machine may pause us briefly; encoding the picture when asked stood still for 3 s.
    // Under AddressSanitizer every copy of the served bytes is checked, and the gaps say nothing of the code.
    EXPECT_LT(longest, 1000) << "the window stood still " << longest << " ms";
#endif
    const QImage got = QImage::fromData(bytes, "PNG");
    ASSERT_EQ(got.size(), QSize(4000, 3000));
    EXPECT_EQ(colourOf(got, p.x(), p.y()), kRed);
    EXPECT_EQ(got.convertToFormat(QImage::Format_RGB888), before);
    QGuiApplication::clipboard()->clear();
}

// Copy List offers the list as plain text, which a spreadsheet (here xclip) reads as tab-separated columns.
TEST(X11Clipboard, CopyListGivesTheListAsTextToOtherPrograms)
{
    OutputHarness h;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString bmp = qln::test::writeBmp(qln::test::patternPicture(300, 200), h.dir.path(), QStringLiteral("c.bmp"));
    ASSERT_TRUE(h.open(bmp));
    for (const QPoint p : { QPoint(10, 190), QPoint(260, 190), QPoint(10, 190), QPoint(10, 40), QPoint(135, 115) })
        h.click(p.x(), p.y());
    auto readText = [] {
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"),
            { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                QStringLiteral("text/plain"), QStringLiteral("-o") });
        // The event loop keeps turning, so this program can serve the text meanwhile.
        EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 20000));
        return QString::fromUtf8(xclip.readAllStandardOutput());
    };
    ui(h.form()).EditCopyList1->trigger();
    EXPECT_EQ(readText(), QStringLiteral("X\tY\n11\t10\n261\t10\n11\t10\n11\t160\n136\t85\n"));

    qln::ChartAxesReference r;
    r.pixels = { QPointF(10, 190), QPointF(260, 190), QPointF(10, 190), QPointF(10, 40) };
    r.values = { 0, 5, 1, 1000 };
    r.logY = true;
    h.form().document().setChartAxes(*qln::ChartAxes::make(r));
    ui(h.form()).EditCopyList1->trigger();
    // x: 0.02 per pixel, two decimals; y: a decade per 50 pixels, so near 32 a pixel is worth 1.5.
    EXPECT_EQ(readText(),
        QStringLiteral("X\tY\tx\ty\n11\t10\t0,00\t1,00\n261\t10\t5,00\t1,00\n11\t10\t0,00\t1,00\n"
                       "11\t160\t0,00\t1000\n136\t85\t2,50\t32\n"));
    QLocale::setDefault(QLocale::c());
}

struct OfferCase
{
    const char *name;
    const char *target;
    QSize pasted; // empty: nothing happens
};

class X11Paste : public ::testing::TestWithParam<OfferCase>
{
};

QByteArray offeredBytes(const OfferCase &c)
{
    const QByteArray target(c.target);
    QImage picture(c.pasted.isEmpty() ? QSize(10, 10) : c.pasted, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() / 2; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    if (target == "image/svg+xml") {
        return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>"
                              "<rect width='%3' height='%2' fill='#ff0000'/><rect x='%3' width='%3' height='%2' "
                              "fill='#0000ff'/></svg>")
            .arg(picture.width())
            .arg(picture.height())
            .arg(picture.width() / 2)
            .toUtf8();
    }
    if (target == "image/gif") {
        QProcess convert;
        convert.start(QStringLiteral("/usr/bin/convert"), { QStringLiteral("png:-"), QStringLiteral("gif:-") });
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        convert.write(png);
        convert.closeWriteChannel();
        convert.waitForFinished(30000);
        return convert.readAllStandardOutput();
    }
    if (target.startsWith("image/")) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, target.mid(6).toUpper().constData());
        return bytes;
    }
    return QByteArrayLiteral("250 1043 0\n");
}

TEST_P(X11Paste, TakesWhatAnotherProgramOffers)
{
    const OfferCase &c = GetParam();
    OutputHarness h;
    h.recordMarked(30, 30, kRed);
    const QImage before = h.form().document().picture();

    const QString file = h.dir.filePath(QStringLiteral("offer"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(offeredBytes(c));
    }
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
            QString::fromLatin1(c.target), QStringLiteral("-i"), file });
    ASSERT_TRUE(xclip.waitForStarted());
    const QString wanted = QString::fromLatin1(c.target) == QStringLiteral("UTF8_STRING")
        ? QStringLiteral("text/plain")
        : QString::fromLatin1(c.target);
    const bool offered = QTest::qWaitFor(
        [&] {
            const QMimeData *m = QGuiApplication::clipboard()->mimeData();
            return !QGuiApplication::clipboard()->ownsClipboard() && m && m->formats().contains(wanted);
        },
        10000);
    ASSERT_TRUE(offered) << "the clipboard never offered " << c.target;

    if (!c.pasted.isEmpty())
        h.rec.answers = { QMessageBox::No };
    ui(h.form()).EditPaste1->trigger();
    qln::test::waitIdle(h.form());
    xclip.kill();
    xclip.waitForFinished();

    EXPECT_TRUE(h.rec.informed.isEmpty()) << h.rec.informed.join(QLatin1Char('\n')).toStdString();
    if (c.pasted.isEmpty()) {
        EXPECT_TRUE(h.rec.askCalls.empty()) << "nothing to paste, nothing to ask";
        EXPECT_EQ(h.form().document().picture(), before);
        EXPECT_EQ(h.form().document().pointCount(), 1);
        return;
    }
    const QImage &pic = h.form().document().picture();
    ASSERT_EQ(pic.size(), c.pasted);
    EXPECT_EQ(colourOf(pic, 2, 2), kRed);
    EXPECT_EQ(colourOf(pic, pic.width() - 3, pic.height() - 3), 0xFF0000);
    EXPECT_EQ(h.form().windowTitle(), QStringLiteral("QLN -  %1 x %2").arg(c.pasted.width()).arg(c.pasted.height()));
    EXPECT_EQ(h.form().document().pointCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Offers, X11Paste,
    ::testing::Values(OfferCase { "Png", "image/png", { 640, 480 } }, OfferCase { "Bmp", "image/bmp", { 64, 48 } },
        OfferCase { "Svg", "image/svg+xml", { 120, 80 } }, OfferCase { "GifOnly", "image/gif", { 90, 60 } },
        OfferCase { "Text", "UTF8_STRING", {} }),
    [](const ::testing::TestParamInfo<OfferCase> &info) { return std::string(info.param.name); });

// An owner that offers pictures and never sends them: after the toolkit's one wait the paste says so,
// without waiting again for each format, and the document stays as it was.
TEST(X11Paste, OwnerThatNeverSendsIsNamedAfterOneWait)
{
    OutputHarness h;
    const QImage before = h.form().document().picture();
    const QString caption = h.form().windowTitle();
    QProcess owner;
    owner.start(QStringLiteral(QLN_MUTE_CLIPBOARD_OWNER), { QStringLiteral("image/png"), QStringLiteral("image/bmp") });
    ASSERT_TRUE(owner.waitForReadyRead(10000)) << owner.readAllStandardError().toStdString();
    const bool offered = QTest::qWaitFor(
        [&] {
            const QMimeData *m = QGuiApplication::clipboard()->mimeData();
            return !QGuiApplication::clipboard()->ownsClipboard() && m
                && m->formats().contains(QStringLiteral("image/bmp"));
        },
        10000);
    ASSERT_TRUE(offered) << "the clipboard never offered the mute owner's formats";

    QElapsedTimer took;
    took.start();
    ui(h.form()).EditPaste1->trigger();
    const qint64 ms = took.elapsed();
    owner.kill();
    owner.waitForFinished();

    EXPECT_EQ(h.rec.informed, QStringList { QStringLiteral("The program offering the picture did not send it.") });
    EXPECT_LT(ms, 9000) << "waited for every format the owner offered";
    EXPECT_EQ(h.form().document().picture(), before);
    EXPECT_EQ(h.form().windowTitle(), caption);
}

} // namespace
