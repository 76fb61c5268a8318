// Long work runs beside the event loop: Cancel in the progress window gives it up and the document
// stays exactly as it was; a termination signal that comes meanwhile saves the document that is shown.
#include "FormHarness.h"
#include "PdfFixtures.h"
#include "PdfPageDialog.h"
#include "RecentPictures.h"
#include "TerminationSignals.h"
#include "progress.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryKeeper.h"
#include "recovery/RecoveryStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

using namespace qln::test;

namespace {

// The window as the user left it: a picture with two unsaved points.
struct Before
{
    QImage picture;
    QString title;
    QStringList rows;
    QString path;
};

Before twoPoints(FormHarness &h)
{
    Before b;
    b.path = writeBmp(patternPicture(120, 90), h.dir.path(), QStringLiteral("before.bmp"));
    EXPECT_TRUE(h.open(b.path));
    h.click(10, 10);
    h.click(30, 40);
    b.picture = h.form().document().picture().copy();
    b.title = h.form().windowTitle();
    for (int row = 0; row < 2; ++row)
        b.rows << h.gridText(row, 0) + QLatin1Char(',') + h.gridText(row, 1);
    return b;
}

void expectUnchanged(FormHarness &h, const Before &b)
{
    EXPECT_EQ(h.form().document().picture(), b.picture) << "pixel for pixel";
    EXPECT_EQ(h.form().windowTitle(), b.title);
    ASSERT_EQ(h.form().document().pointCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(h.gridText(row, 0) + QLatin1Char(',') + h.gridText(row, 1), b.rows[row]);
    EXPECT_TRUE(h.form().document().hasUnsavedPoints());
    EXPECT_EQ(h.form().panelText(StatusPanel::Points), QStringLiteral("Points: 2"));
}

// A JPEG that takes a while to decode.
QString bigJpeg(const QString &dir)
{
    QImage img = patternPicture(6000, 4500);
    const QString path = dir + QStringLiteral("/big.jpg");
    EXPECT_TRUE(img.save(path, "JPEG", 95));
    return path;
}

// The user presses Cancel as soon as the progress window is up.
void cancelWhenShown(TForm1 &f)
{
    TProgressForm *progress = ui(f).ProgressForm;
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 5000)) << "no progress window";
    EXPECT_TRUE(progress->isModal());
    EXPECT_TRUE(f.busy());
    auto *cancel = progress->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(f.busy()) << "the window is free at once";
}

class BackgroundWork : public ::testing::Test
{
protected:
    void SetUp() override { TForm1::setProgressWindowDelay(0); }
    void TearDown() override
    {
        TForm1::setProgressWindowDelay(300);
        QThreadPool::globalInstance()->waitForDone();
    }
};

TEST_F(BackgroundWork, CancelOfALongOpenKeepsTheOldDocument)
{
    FormHarness h;
    const Before b = twoPoints(h);
    const QString big = bigJpeg(h.dir.path());
    h.dialogs.answers.push_back(QMessageBox::No); // the user lets the points go, then thinks better of it
    h.dialogs.openPaths.push_back(big);
    ui(h.form()).FileOpen1->trigger();
    cancelWhenShown(h.form());
    expectUnchanged(h, b);
    // The decoder runs to its end on the pool; what it made never reaches the document.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);
    expectUnchanged(h, b);
    EXPECT_FALSE(ui(h.form()).RecentPictures1->paths().contains(big));
    EXPECT_TRUE(h.dialogs.informed.isEmpty());

    // The same file opens whole when nobody cancels.
    h.dialogs.answers.push_back(QMessageBox::No);
    ASSERT_TRUE(h.open(big));
    EXPECT_EQ(h.form().document().picture().size(), QSize(6000, 4500));
}

TEST_F(BackgroundWork, CancelOfAPdfRenderKeepsTheOldDocument)
{
    FormHarness h;
    const Before b = twoPoints(h);
    const QString pdf
        = fixtures::writePdf(h.dir.filePath(QStringLiteral("page.pdf")), { { QSizeF(612, 792), QPointF(72, 72) } });
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        auto *d = qobject_cast<PdfPageDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        answer.stop();
        d->dpiBox()->setCurrentText(QStringLiteral("600"));
        d->accept();
    });
    answer.start(5);
    h.dialogs.answers.push_back(QMessageBox::No);
    h.dialogs.openPaths.push_back(pdf);
    ui(h.form()).FileOpen1->trigger();
    cancelWhenShown(h.form());
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);
    expectUnchanged(h, b);
}

// Cancel of a long picture save stops the encoder: the file chosen keeps what it held, nothing is left
// beside it, and nothing is said, since the user asked for it.
TEST_F(BackgroundWork, CancelOfAPictureSaveLeavesTheFileAsItWas)
{
    FormHarness h;
    const QString big = bigJpeg(h.dir.path());
    ASSERT_TRUE(h.open(big));
    h.click(10, 10);
    const QString target = h.dir.filePath(QStringLiteral("marked.gif"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the marked picture of yesterday");
    }
    const QStringList before = QDir(h.dir.path()).entryList(QDir::Files | QDir::Hidden);
    h.dialogs.savePaths = { QString(), target }; // no coordinate file; the picture over the old one
    h.dialogs.answers.push_back(QMessageBox::Yes); // replace it
    ui(h.form()).FileSaveAs1->trigger();
    cancelWhenShown(h.form());
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the marked picture of yesterday"));
    EXPECT_EQ(QDir(h.dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_TRUE(h.dialogs.informed.isEmpty());
    EXPECT_EQ(h.form().document().pointCount(), 1);
}

// What the program does on SIGTERM (main.cpp): the recovery file is brought up to date at once.
TEST_F(BackgroundWork, TerminationSignalDuringALongOpenKeepsTheOldDocument)
{
    FormHarness h;
    const Before b = twoPoints(h);
    int signalled = 0;
    qln::onTerminationSignal([&](int) {
        ++signalled;
        h.form().recovery().writeNow();
    });
    h.dialogs.answers.push_back(QMessageBox::No);
    h.dialogs.openPaths.push_back(bigJpeg(h.dir.path()));
    ui(h.form()).FileOpen1->trigger();
    ASSERT_TRUE(h.form().busy());
    std::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return signalled == 1; }, 5000)) << "the signal waited for the open";
    EXPECT_TRUE(h.form().busy()) << "the signal came during the open";

    QFile file(h.form().recoveryStore().path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<qln::RecoveryData> d = qln::decodeRecovery(file.readAll());
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->source.kind, qln::PictureSource::Kind::File);
    EXPECT_EQ(d->source.path, b.path);
    ASSERT_EQ(d->points.size(), 2u);
    EXPECT_EQ(QStringLiteral("%1,%2").arg(d->points[1].xText).arg(d->points[1].yText), b.rows[1]);
    h.waitIdle();
}

} // namespace
