#include "OutputTestSupport.h"
#include "PictureView.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using qln::test::colourOf;
using qln::test::OutputHarness;

// Another program on the same X display, xclip, is the other side of the clipboard.
namespace {

constexpr qln::ColorValue kRed = 0x0000FF;

// Runs to the end while this program's event loop keeps serving the clipboard.
QByteArray runServing(QProcess &p)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000));
    return p.readAllStandardOutput();
}

TEST(X11Clipboard, CopyAfterZoomGivesThePictureAtItsOwnSizeWithMarkers)
{
    OutputHarness h;
    const QString bmp = qln::test::writeBmp(qln::test::patternPicture(300, 200), h.dir.path(), QStringLiteral("p.bmp"));
    ASSERT_TRUE(h.open(bmp));
    const QPoint p = h.recordMarked(120, 80, kRed);
    for (int i = 0; i < 8 && h.form().ZoomPercent() < 400; ++i)
        h.form().ViewZoomIn1->trigger();
    ASSERT_EQ(h.form().ZoomPercent(), 400);
    ASSERT_EQ(h.form().Image1->width(), 1200);
    const QImage before = h.form().document().picture();
    h.form().EditCopy1->trigger();

    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), QStringLiteral("image/png"),
            QStringLiteral("-o") });
    const QImage got = QImage::fromData(runServing(xclip), "PNG");
    ASSERT_EQ(got.size(), QSize(300, 200));
    EXPECT_EQ(colourOf(got, p.x(), p.y()), kRed);
    EXPECT_EQ(got.convertToFormat(QImage::Format_RGB888), before);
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
            return m && m->formats().contains(wanted);
        },
        10000);
    ASSERT_TRUE(offered) << "the clipboard never offered " << c.target;

    if (!c.pasted.isEmpty())
        h.rec.answers = { QMessageBox::No };
    h.form().EditPaste1->trigger();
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

} // namespace
