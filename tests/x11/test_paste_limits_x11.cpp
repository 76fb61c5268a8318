// Pictures another program offers on the clipboard, through a real X display with xclip as the other
// side: whatever Qt lists beside them, nothing past the limits reaches the document, and Qt's own decoded
// form of another program's offer, which has no size check, is never taken.
#include "../support/HostilePictures.h"
#include "FormHarness.h"
#include "codecs/PictureLoader.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace qln::test;

namespace {

// A complete GIF of w x 1 pixels of colour 0, its codes kept 3 bits wide by a clear code after every
// second pixel (ImageMagick's policy here refuses pictures this wide).
QByteArray wideGif(int w)
{
    QByteArray gif("GIF89a");
    const auto put16 = [&gif](int v) { gif += char(v & 0xFF), gif += char(v >> 8); };
    put16(w);
    put16(1);
    gif += QByteArray::fromHex("800000000000FFFFFF"); // two-colour global table: black, white
    gif += ',';
    put16(0);
    put16(0);
    put16(w);
    put16(1);
    gif += char(0);
    gif += char(2); // minimum code size: clear is 4, end is 5
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto code = [&](int c) {
        bits |= quint32(c) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xFF);
    };
    for (int x = 0; x < w; ++x) {
        if (x % 2 == 0)
            code(4);
        code(0);
    }
    code(5);
    if (count > 0)
        data += char(bits & 0xFF);
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += ';';
    return gif;
}

QByteArray smallPpm()
{
    QImage picture(3, 2, QImage::Format_RGB888);
    picture.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PPM");
    return bytes;
}

struct OfferCase
{
    const char *name;
    const char *target;
    std::function<QByteArray()> bytes;
    bool qtListsItsOwnForm; // Qt offers its own decoded form beside it, a fallback that would take anything
    bool tooLarge; // false: the offer is of a kind Paste does not read, and nothing happens
};

class X11PasteLimits : public ::testing::TestWithParam<OfferCase>
{
};

TEST_P(X11PasteLimits, NothingPastTheLimitsAndNoUncheckedFallback)
{
    const OfferCase &c = GetParam();
    FormHarness h;
    const QImage before = h.form().document().picture();
    const QByteArray bytes = c.bytes();
    ASSERT_FALSE(bytes.isEmpty());
    const QString file = h.dir.filePath(QStringLiteral("offer"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
            QString::fromLatin1(c.target), QStringLiteral("-i"), file });
    ASSERT_TRUE(xclip.waitForStarted());
    const bool offered = QTest::qWaitFor(
        [&] {
            const QMimeData *m = QGuiApplication::clipboard()->mimeData();
            return m && m->formats().contains(QLatin1String(c.target));
        },
        10000);
    ASSERT_TRUE(offered) << "the clipboard never offered " << c.target;
    if (c.qtListsItsOwnForm) {
        EXPECT_TRUE(
            QGuiApplication::clipboard()->mimeData()->formats().contains(QLatin1String("application/x-qt-image")));
    }

    ui(h.form()).EditPaste1->trigger();
    qln::test::waitIdle(h.form());
    xclip.kill();
    xclip.waitForFinished();

    if (c.tooLarge) {
        ASSERT_EQ(h.dialogs.informed.size(), 1);
        EXPECT_TRUE(h.dialogs.informed[0].contains(QLocale().toString(qln::kMaxPictureSide)))
            << h.dialogs.informed[0].toStdString();
    } else {
        EXPECT_TRUE(h.dialogs.informed.isEmpty()) << h.dialogs.informed.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(h.form().document().picture(), before);
}

INSTANTIATE_TEST_SUITE_P(Offers, X11PasteLimits,
    ::testing::Values(
        OfferCase { "WideGif", "image/gif", [] { return wideGif(qln::kMaxPictureSide + 1); }, true, true },
        // 194 KB as a file, 200 MB decoded, 4.8 GB at 24 bits.
        OfferCase { "MonoPng40000", "image/png", [] { return monoPng(40000, 40000); }, true, true },
        OfferCase { "IconWithWideBitmap", "image/vnd.microsoft.icon",
            [] { return iconHolding(iconBitmapEntry(qln::kMaxPictureSide + 1, 100)); }, false, true },
        OfferCase { "KindPasteDoesNotRead", "image/x-portable-pixmap", smallPpm, false, false }),
    [](const ::testing::TestParamInfo<OfferCase> &info) { return std::string(info.param.name); });

} // namespace
