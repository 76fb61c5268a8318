// Every way a picture comes in keeps to the limits, through the real window: File Open, a drop and
// Paste from this program's own copy.
#include "../support/HostilePictures.h"
#include "FormHarness.h"
#include "PictureView.h"
#include "codecs/PictureLoader.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qln::test;

namespace {

void drop(TForm1 &f, const QString &path)
{
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &enter);
    QDropEvent event(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &event);
}

// A pipe, a device, a folder or an oversized icon, by the dialog or dropped: a message names the reason,
// nothing waits, and the document stays as it was.
TEST(OpenLimits, RefusedFilesLeaveTheDocumentAndSayWhy)
{
    FormHarness h;
    TForm1 &f = h.form();
    const QString picture = writeBmp(patternPicture(60, 40), h.dir.path(), QStringLiteral("first.bmp"));
    ASSERT_TRUE(h.open(picture));
    const QString caption = f.windowTitle();

    const QString fifoJpg = h.dir.filePath(QStringLiteral("pipe.jpg"));
    const QString fifoPng = h.dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoJpg).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoPng).constData(), 0600), 0);
    const QString zero = h.dir.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = h.dir.filePath(QStringLiteral("dir.png"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString icon = h.dir.filePath(QStringLiteral("huge.ico"));
    {
        QFile file(icon);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(iconHolding(monoPng(40000, 40000, false)));
    }
    const struct
    {
        QString path;
        bool dropped;
        const char *because;
    } cases[] = { { fifoJpg, false, "named pipe" }, { fifoPng, true, "named pipe" }, { zero, false, "device" },
        { folder, true, "folder" }, { icon, false, "30" }, { icon, true, "30" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.dropped ? " dropped" : " opened"));
        h.dialogs.informed.clear();
        if (c.dropped) {
            drop(f, c.path);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !h.dialogs.informed.isEmpty(); }, 3000));
        } else {
            EXPECT_FALSE(h.open(c.path));
        }
        ASSERT_EQ(h.dialogs.informed.size(), 1);
        EXPECT_TRUE(h.dialogs.informed[0].contains(QLatin1String(c.because))) << h.dialogs.informed[0].toStdString();
        EXPECT_EQ(f.windowTitle(), caption);
        EXPECT_EQ(f.document().picture(), patternPicture(60, 40));
    }
}

// A file named on the command line takes the same road: a pipe there must not hold the start either.
TEST(OpenLimits, PipeOnTheCommandLineDoesNotHoldTheStart)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FormHarness h(QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\n"), { fifo });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.dialogs.informed.isEmpty(); }, 3000));
    ASSERT_EQ(h.dialogs.informed.size(), 1);
    EXPECT_TRUE(h.dialogs.informed[0].contains(QLatin1String("named pipe"))) << h.dialogs.informed[0].toStdString();
    EXPECT_FALSE(h.form().document().pictureLoaded());
}

// This program's own copy is already decoded; a picture past the side limit is refused there too.
TEST(OpenLimits, PasteOfAnOwnPicturePastTheSideLimitIsRefused)
{
    FormHarness h;
    TForm1 &f = h.form();
    const QImage before = f.document().picture();
    QImage wide(qln::kMaxPictureSide + 1, 1, QImage::Format_Mono);
    wide.fill(1);
    QGuiApplication::clipboard()->setImage(wide);
    ui(f).EditPaste1->trigger();
    qln::test::waitIdle(f);
    ASSERT_EQ(h.dialogs.informed.size(), 1);
    EXPECT_TRUE(h.dialogs.informed[0].contains(QLocale().toString(qln::kMaxPictureSide)))
        << h.dialogs.informed[0].toStdString();
    EXPECT_EQ(f.document().picture(), before);

    QImage fits(qln::kMaxPictureSide, 1, QImage::Format_Mono);
    fits.fill(0);
    QGuiApplication::clipboard()->setImage(fits);
    ui(f).EditPaste1->trigger();
    qln::test::waitIdle(f);
    EXPECT_EQ(f.document().picture().size(), QSize(qln::kMaxPictureSide, 1));
}

} // namespace
