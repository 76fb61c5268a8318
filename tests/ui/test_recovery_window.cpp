// Points recorded by a window that was never closed come back at the next start, offered first.
#include "FormHarness.h"
#include "recovery/RecoveryKeeper.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

using qln::test::FormHarness;
using qln::test::ScriptedDialogs;

namespace {

const QString kIni = QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\n");

QStringList recoveryFiles(const QString &stateHome)
{
    return QDir(stateHome + QStringLiteral("/quillon")).entryList({ QStringLiteral("*.qlnrecovery") }, QDir::Files);
}

// Points in three styles and two colours, so a restore that loses either shows in the pixels.
void recordMixed(FormHarness &h)
{
    ui(h.form()).OptionsPoint[2]->trigger();
    h.click(10, 10);
    h.form().UpdatePointColor(0x00C000);
    h.click(12, 11);
    ui(h.form()).OptionsPoint[6]->trigger();
    h.click(30, 20);
    h.click(31, 22);
}

struct Ended
{
    QImage picture;
    QStringList texts;
};

// A window that records on a pasted picture and is then ended without being closed.
Ended endedWithPoints(const QString &stateHome)
{
    Ended e;
    FormHarness a(kIni, {}, stateHome);
    QGuiApplication::clipboard()->setImage(qln::test::patternPicture(60, 40));
    ui(a.form()).EditPaste1->trigger();
    recordMixed(a);
    a.form().document().setScale({ 0.25L, QStringLiteral("Inches") });
    EXPECT_TRUE(QTest::qWaitFor([&] { return recoveryFiles(stateHome).size() == 1; }, 1500))
        << "the recovery file follows within a second";
    e.picture = a.form().document().picture();
    for (int row = 0; row < 4; ++row)
        e.texts << a.gridText(row, 0) + QLatin1Char(' ') + a.gridText(row, 1);
    return e;
}

} // namespace

TEST(RecoveryWindow, YesRebuildsTheDocumentExactly)
{
    QTemporaryDir state;
    const Ended ended = endedWithPoints(state.path());
    const QString old = recoveryFiles(state.path()).value(0);
    ASSERT_FALSE(old.isEmpty());

    FormHarness b(kIni, {}, state.path(), [](ScriptedDialogs &d) { d.answers = { QMessageBox::Yes }; });
    ASSERT_EQ(b.dialogs.asked.size(), 1);
    EXPECT_EQ(b.dialogs.asked[0],
        QStringLiteral("Restore the 4 points recorded on the pasted picture when Quillon was ended?"));
    EXPECT_EQ(b.form().document().picture(), ended.picture) << "pixel for pixel, markers in their styles and colours";
    ASSERT_EQ(b.form().document().pointCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(b.gridText(row, 0) + QLatin1Char(' ') + b.gridText(row, 1), ended.texts[row]);
    EXPECT_EQ(b.form().document().scale().factor, 0.25L);
    EXPECT_EQ(b.form().document().scale().unit, QStringLiteral("Inches"));
    EXPECT_EQ(b.form().windowTitle(), QStringLiteral("QLN -  60 x 40"));
    EXPECT_TRUE(ui(b.form()).EditUndo1->isEnabled());
    // This window's own file holds the points now; the ended one's is gone.
    const QStringList files = recoveryFiles(state.path());
    ASSERT_EQ(files.size(), 1);
    EXPECT_NE(files[0], old);

    // Undo after the restore gives back the pasted picture's own pixels.
    for (int i = 0; i < 4; ++i)
        ui(b.form()).EditUndo1->trigger();
    EXPECT_EQ(b.form().document().picture(), qln::test::patternPicture(60, 40).convertToFormat(QImage::Format_RGB888));
}

TEST(RecoveryWindow, NoRemovesTheFileForGood)
{
    QTemporaryDir state;
    endedWithPoints(state.path());
    {
        FormHarness b(kIni, {}, state.path(), [](ScriptedDialogs &d) { d.answers = { QMessageBox::No }; });
        EXPECT_EQ(b.dialogs.asked.size(), 1);
        EXPECT_EQ(b.form().document().pointCount(), 0);
        EXPECT_TRUE(recoveryFiles(state.path()).isEmpty());
    }
    FormHarness c(kIni, {}, state.path());
    EXPECT_TRUE(c.dialogs.asked.isEmpty()) << "nothing left to offer";
}

TEST(RecoveryWindow, ClosingOrSavingLeavesNoRecoveryFile)
{
    QTemporaryDir state;
    {
        FormHarness a(kIni, {}, state.path());
        a.click(5, 5);
        a.form().recovery().writeNow();
        ASSERT_EQ(recoveryFiles(state.path()).size(), 1u);
        a.dialogs.answers = { QMessageBox::No };
        EXPECT_TRUE(a.form().close());
        EXPECT_TRUE(recoveryFiles(state.path()).isEmpty()) << "the user let the points go";
    }
    FormHarness b(kIni, {}, state.path());
    b.click(5, 5);
    b.form().recovery().writeNow();
    ASSERT_EQ(recoveryFiles(state.path()).size(), 1u);
    b.dialogs.savePaths = { b.dir.filePath(QStringLiteral("pts.txt")) };
    ui(b.form()).FileSave1->trigger();
    EXPECT_TRUE(recoveryFiles(state.path()).isEmpty()) << "the points are in a file now";
    QTest::qWait(qln::RecoveryKeeper::kDelayMs + 300);
    EXPECT_TRUE(recoveryFiles(state.path()).isEmpty());
}

TEST(RecoveryWindow, PictureGoneOffersTheCoordinateFileInstead)
{
    QTemporaryDir state;
    QTemporaryDir pictures;
    const QString bmp
        = qln::test::writeBmp(qln::test::patternPicture(50, 30), pictures.path(), QStringLiteral("chart.bmp"));
    QStringList texts;
    {
        FormHarness a(kIni, {}, state.path());
        a.dialogs.openPaths = { bmp };
        ui(a.form()).FileOpen1->trigger();
        a.click(4, 4);
        a.click(20, 9);
        a.form().recovery().writeNow();
        texts << a.gridText(0, 0) + QLatin1Char(' ') + a.gridText(0, 1) + QStringLiteral(" 0")
              << a.gridText(1, 0) + QLatin1Char(' ') + a.gridText(1, 1) + QStringLiteral(" 0");
    }
    ASSERT_TRUE(QFile::remove(bmp));
    const QString saved = pictures.filePath(QStringLiteral("kept.txt"));
    FormHarness b(kIni, {}, state.path(), [&](ScriptedDialogs &d) {
        d.answers = { QMessageBox::Yes, QMessageBox::Yes };
        d.savePaths = { saved };
    });
    ASSERT_EQ(b.dialogs.asked.size(), 2);
    EXPECT_EQ(b.dialogs.asked[0], QStringLiteral("Restore the 2 points recorded on chart.bmp when Quillon was ended?"));
    EXPECT_EQ(b.dialogs.asked[1],
        bmp
            + QStringLiteral(" is gone, so the points cannot be put back on it. Do you want to save the 2 points as a "
                             "coordinate file?"));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), texts.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_TRUE(recoveryFiles(state.path()).isEmpty());
    EXPECT_EQ(b.form().document().pointCount(), 0) << "the document is the blank page";
    EXPECT_EQ(b.form().document().coordinateFileName(), QStringLiteral("untitled"));
}
