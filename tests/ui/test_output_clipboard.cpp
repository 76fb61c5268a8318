#include "OutputTestSupport.h"
#include "PictureView.h"
#include "codecs/PictureLoader.h"
#include "progress.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

using qln::test::colourOf;
using qln::test::OutputHarness;

namespace {

constexpr qln::ColorValue kRed = 0x0000FF;

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture that is not the pattern of the harness: left half red, right half blue.
QImage halves(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(Qt::blue);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

QByteArray svgBytes()
{
    return QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80'>"
                             "<rect x='0' y='0' width='60' height='80' fill='#ff0000'/></svg>");
}

// GIF bytes from an independent encoder; Qt has no GIF writer.
QByteArray gifBytes(const QImage &image)
{
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"), { QStringLiteral("bmp:-"), QStringLiteral("gif:-") });
    convert.waitForStarted();
    convert.write(encoded(image, "BMP"));
    convert.closeWriteChannel();
    convert.waitForFinished(30000);
    return convert.readAllStandardOutput();
}

enum class Offer {
    Png,
    Bmp,
    Svg,
    GifOnly,
    GifImageName,
    UnreadableThenSvg,
    Text,
    Files,
    UnreadablePng,
    HugeSvg,
    WidePng
};
enum class Says { Nothing, Invalid, TooLarge };

struct PasteCase
{
    const char *name;
    Offer offer;
    QSize pastedSize; // empty: the document stays
    Says says;
};

class Paste : public ::testing::TestWithParam<PasteCase>
{
};

TEST_P(Paste, TakesTheFirstReadablePictureAsANewDocument)
{
    const PasteCase &c = GetParam();
    OutputHarness h;
    auto *mime = new QMimeData;
    switch (c.offer) {
    case Offer::Png:
        mime->setData(QStringLiteral("image/png"), encoded(halves(640, 480), "PNG"));
        break;
    case Offer::Bmp:
        mime->setData(QStringLiteral("image/bmp"), encoded(halves(640, 480), "BMP"));
        break;
    case Offer::Svg:
        mime->setData(QStringLiteral("image/svg+xml"), svgBytes());
        break;
    case Offer::GifOnly:
        mime->setData(QStringLiteral("image/gif"), gifBytes(halves(64, 40)));
        break;
    case Offer::GifImageName:
        mime->setData(QStringLiteral("GIF Image"), gifBytes(halves(64, 40)));
        break;
    case Offer::UnreadableThenSvg:
        mime->setData(QStringLiteral("image/png"), QByteArrayLiteral("not a picture at all"));
        mime->setData(QStringLiteral("image/svg+xml"), svgBytes());
        break;
    case Offer::Text:
        mime->setText(QStringLiteral("250 1043 0"));
        break;
    case Offer::Files:
        mime->setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/some.bmp")) });
        break;
    case Offer::UnreadablePng:
        mime->setData(QStringLiteral("image/png"), QByteArrayLiteral("not a picture at all"));
        break;
    case Offer::HugeSvg:
        mime->setData(QStringLiteral("image/svg+xml"),
            QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='40000' height='40000'/>"));
        break;
    case Offer::WidePng:
        mime->setData(QStringLiteral("image/png"), encoded(halves(30001, 2), "PNG"));
        break;
    }
    QGuiApplication::clipboard()->setMimeData(mime);

    const QImage before = h.form().document().picture();
    const QString captionBefore = h.form().windowTitle();
    ui(h.form()).EditPaste1->trigger();
    qln::test::waitIdle(h.form());

    EXPECT_TRUE(h.rec.askCalls.empty()) << "no points, no question";
    switch (c.says) {
    case Says::Nothing:
        EXPECT_EQ(h.rec.informed, QStringList {});
        break;
    case Says::Invalid:
        EXPECT_EQ(h.rec.informed, QStringList { QStringLiteral("Invalid clipboard format") });
        break;
    case Says::TooLarge: {
        // The reason the picture was refused, not a bare "invalid".
        const QSize size = c.offer == Offer::HugeSvg ? QSize(40000, 40000) : QSize(30001, 2);
        const QString why = qln::checkPictureSize(size.width(), size.height(), 3, 0, qln::systemPictureLimits());
        ASSERT_FALSE(why.isEmpty());
        EXPECT_EQ(h.rec.informed, QStringList { why });
        break;
    }
    }
    if (c.pastedSize.isEmpty()) {
        EXPECT_EQ(h.form().document().picture(), before);
        EXPECT_EQ(h.form().windowTitle(), captionBefore);
        EXPECT_FALSE(h.form().document().pictureLoaded());
        return;
    }
    const QImage &pic = h.form().document().picture();
    ASSERT_EQ(pic.size(), c.pastedSize);
    EXPECT_EQ(pic.format(), QImage::Format_RGB888);
    EXPECT_EQ(
        h.form().windowTitle(), QStringLiteral("QLN -  %1 x %2").arg(c.pastedSize.width()).arg(c.pastedSize.height()));
    EXPECT_EQ(colourOf(pic, 1, 1), kRed);
    // Right half: blue in the rasters, the white of an empty background in the drawing.
    const qln::ColorValue right = c.offer == Offer::Svg || c.offer == Offer::UnreadableThenSvg ? 0xFFFFFF : 0xFF0000;
    EXPECT_EQ(colourOf(pic, pic.width() - 2, pic.height() - 2), right);
    EXPECT_TRUE(h.form().document().pictureLoaded());
    EXPECT_EQ(h.form().document().width(), c.pastedSize.width());
    EXPECT_EQ(ui(h.form()).Image1->size(), c.pastedSize);
    EXPECT_TRUE(ui(h.form()).FilePrint1->isEnabled());
    EXPECT_EQ(h.form().panelText(StatusPanel::Points), QStringLiteral("Points: "));
}

std::string pasteName(const ::testing::TestParamInfo<PasteCase> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Offers, Paste,
    ::testing::Values(PasteCase { "Png", Offer::Png, { 640, 480 }, Says::Nothing },
        PasteCase { "Bmp", Offer::Bmp, { 640, 480 }, Says::Nothing },
        PasteCase { "Svg", Offer::Svg, { 120, 80 }, Says::Nothing },
        PasteCase { "UnreadableThenSvg", Offer::UnreadableThenSvg, { 120, 80 }, Says::Nothing },
        PasteCase { "Text", Offer::Text, {}, Says::Nothing }, PasteCase { "Files", Offer::Files, {}, Says::Nothing },
        PasteCase { "UnreadablePng", Offer::UnreadablePng, {}, Says::Invalid },
        PasteCase { "HugeSvg", Offer::HugeSvg, {}, Says::TooLarge },
        PasteCase { "WidePng", Offer::WidePng, {}, Says::TooLarge }),
    pasteName);

INSTANTIATE_TEST_SUITE_P(GifOffers, Paste,
    ::testing::Values(PasteCase { "GifOnly", Offer::GifOnly, { 64, 40 }, Says::Nothing },
        PasteCase { "GifImageName", Offer::GifImageName, { 64, 40 }, Says::Nothing }),
    pasteName);

TEST(Paste, WithPointsAsksFirstAndCancelKeepsEverything)
{
    OutputHarness h;
    h.recordMarked(30, 30, kRed);
    QGuiApplication::clipboard()->setImage(halves(50, 50));
    const QImage before = h.form().document().picture();
    h.rec.answers = { QMessageBox::Cancel };
    ui(h.form()).EditPaste1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_EQ(h.rec.askCalls.size(), 1u);
    EXPECT_EQ(h.form().document().picture(), before);
    EXPECT_EQ(h.form().document().pointCount(), 1);
}

class CopyOrCut : public ::testing::TestWithParam<bool>
{
};

// Copy and Cut hand over the picture at its own size with its markers, whatever the zoom, and change
// nothing in the document.
TEST_P(CopyOrCut, PutsThePictureWithMarkersAtItsOwnSize)
{
    OutputHarness h;
    const QString bmp = qln::test::writeBmp(qln::test::patternPicture(200, 150), h.dir.path(), QStringLiteral("p.bmp"));
    ASSERT_TRUE(h.open(bmp));
    const QPoint p = h.recordMarked(50, 60, kRed);
    const QImage before = h.form().document().picture().copy(); // a copy of its own, so sharing shows
    for (int i = 0; i < 8 && h.form().ZoomPercent() < 400; ++i)
        ui(h.form()).ViewZoomIn1->trigger();
    ASSERT_EQ(h.form().ZoomPercent(), 400);
    ASSERT_EQ(ui(h.form()).Image1->size(), QSize(800, 600));
    const QString x = h.gridText(0, 0), y = h.gridText(0, 1);

    (GetParam() ? ui(h.form()).EditCut1 : ui(h.form()).EditCopy1)->trigger();
    h.waitIdle();

    // PNG bytes and nothing that holds the picture's pixels: the document keeps the only copy, so the next
    // click draws in place.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->formats(), QStringList { QStringLiteral("image/png") });
    EXPECT_TRUE(h.form().document().picture().isDetached());
    const QImage copied = QImage::fromData(mime->data(QStringLiteral("image/png")), "PNG");
    ASSERT_EQ(copied.size(), QSize(200, 150));
    EXPECT_EQ(colourOf(copied, p.x(), p.y()), kRed);
    EXPECT_EQ(colourOf(copied, p.x() + 3, p.y()), colourOf(before, p.x() + 3, p.y()));
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB888), before);
    EXPECT_EQ(h.form().document().picture(), before);
    EXPECT_EQ(h.form().document().pointCount(), 1);
    EXPECT_EQ(h.gridText(0, 0), x);
    EXPECT_EQ(h.gridText(0, 1), y);
}

// Our own PNG comes back through Paste like any other program's: the picture as it was at Copy.
TEST(CopyThenPaste, GivesBackThePictureAsCopied)
{
    OutputHarness h;
    const QString bmp = qln::test::writeBmp(qln::test::patternPicture(220, 130), h.dir.path(), QStringLiteral("p.bmp"));
    ASSERT_TRUE(h.open(bmp));
    h.recordMarked(40, 50, kRed);
    const QImage copied = h.form().document().picture().copy();
    ui(h.form()).EditCopy1->trigger();
    qln::test::waitIdle(h.form());
    h.recordMarked(100, 90, kRed);
    ASSERT_NE(h.form().document().picture(), copied);

    h.rec.answers = { QMessageBox::No };
    ui(h.form()).EditPaste1->trigger();
    qln::test::waitIdle(h.form());
    EXPECT_TRUE(h.rec.informed.isEmpty()) << h.rec.informed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(h.form().document().picture(), copied);
    EXPECT_EQ(h.form().document().pointCount(), 0);
}

// Seen while a big picture is copied: the progress window as opening shows it, under its own title, and
// the opening title back afterwards.
class ShowWatcher : public QObject
{
public:
    QStringList shownTitles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            shownTitles << static_cast<QWidget *>(watched)->windowTitle();
        return false;
    }
};

TEST(CopyProgress, BigPictureShowsTheProgressWindowWhileItIsEncoded)
{
    OutputHarness h;
    TForm1 &f = h.form();
    ASSERT_NE(ui(f).ProgressForm, nullptr);
    ShowWatcher watcher;
    ui(f).ProgressForm->installEventFilter(&watcher);

    ui(f).EditCopy1->trigger(); // the blank page: quick, no window
    qln::test::waitIdle(f);
    EXPECT_TRUE(watcher.shownTitles.isEmpty());

    QImage big(4000, 3000, QImage::Format_RGB888);
    big.fill(Qt::white);
    ASSERT_TRUE(h.paste(big));
    // However quick this machine encodes it, the window is looked at as if the work went on.
    TForm1::setProgressWindowDelay(0);
    ui(f).EditCopy1->trigger();
    EXPECT_TRUE(f.busy()) << "the encoding runs on after the handler";
    qln::test::waitIdle(f);
    EXPECT_EQ(watcher.shownTitles, QStringList { QStringLiteral("Copying Image") });
    EXPECT_FALSE(ui(f).ProgressForm->isVisible());
    EXPECT_EQ(ui(f).ProgressForm->windowTitle(), QStringLiteral("Loading Image"));
    EXPECT_EQ(QImage::fromData(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png"))).size(),
        QSize(4000, 3000));
    TForm1::setProgressWindowDelay(300);
}

INSTANTIATE_TEST_SUITE_P(Actions, CopyOrCut, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Cut" : "Copy"; });

} // namespace
