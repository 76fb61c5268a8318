// Points recorded by a window that was never closed come back at the next start, offered first.
#include "FormHarness.h"
#include "project/Project.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryKeeper.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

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
    h.dialogs.colors.push_back(QColor(0, 0xC0, 0));
    ui(h.form()).OptionsColor1->trigger();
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
    qln::test::waitIdle(a.form());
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

// A question closed without an answer (a termination signal ends every event loop, the box's too)
// decides nothing: the file stays for the next start.
TEST(RecoveryWindow, NoAnswerKeepsTheFile)
{
    QTemporaryDir state;
    endedWithPoints(state.path());
    const QStringList before = recoveryFiles(state.path());
    {
        FormHarness b(kIni, {}, state.path(), [](ScriptedDialogs &d) { d.answers = { QMessageBox::NoButton }; });
        EXPECT_EQ(b.dialogs.asked.size(), 1);
        EXPECT_EQ(recoveryFiles(state.path()), before);
    }
    FormHarness c(kIni, {}, state.path(), [](ScriptedDialogs &d) { d.answers = { QMessageBox::No }; });
    EXPECT_EQ(c.dialogs.asked.size(), 1) << "offered again";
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
    qln::test::waitIdle(b.form());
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
        qln::test::waitIdle(a.form());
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

namespace {

QString recoveryFolder(const QString &stateHome)
{
    return stateHome + QStringLiteral("/quillon");
}

QString onlyRecoveryFile(const QString &stateHome)
{
    const QStringList files = recoveryFiles(stateHome);
    EXPECT_EQ(files.size(), 1);
    return files.isEmpty() ? QString() : QDir(recoveryFolder(stateHome)).filePath(files[0]);
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void replaceContent(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString startNotice(const QString &path)
{
    return QLocale().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
}

} // namespace

// A file that cannot be decoded is moved into the damaged folder and said so at start; one cut among
// its points still gives the whole points before the cut.
TEST(RecoveryWindow, DamagedFilesAreMovedAsideAndSaidSo)
{
    const struct
    {
        const char *what;
        std::function<QByteArray(const QByteArray &)> damage;
        int pointsLeft;
    } rows[] = {
        { "empty", [](const QByteArray &) { return QByteArray(); }, 0 },
        { "cut in the header", [](const QByteArray &b) { return b.left(30); }, 0 },
        { "not a recovery file", [](const QByteArray &b) { return QByteArray("X") + b.mid(1); }, 0 },
        // Two whole points and half of the third: "END" (with its length) and one and a half points off.
        { "cut in the points",
            [](const QByteArray &b) {
                qln::RecoveryData d = *qln::decodeRecovery(b);
                d.points.pop_back();
                const qsizetype point = b.size() - qln::encodeRecovery(d).size();
                return b.left(b.size() - 7 - point - point / 2);
            },
            2 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir state;
        const Ended ended = endedWithPoints(state.path());
        const QString file = onlyRecoveryFile(state.path());
        replaceContent(file, row.damage(contentOf(file)));
        const QByteArray damaged = contentOf(file);
        const QString date = startNotice(file);
        const QString moved = QDir::toNativeSeparators(
            recoveryFolder(state.path()) + QStringLiteral("/damaged/") + QFileInfo(file).fileName());
        {
            FormHarness b(kIni, {}, state.path(), [&](ScriptedDialogs &d) {
                if (row.pointsLeft > 0)
                    d.answers = { QMessageBox::Yes };
            });
            ASSERT_EQ(b.dialogs.informed.size(), 1) << "one message at start";
            if (row.pointsLeft == 0) {
                EXPECT_EQ(b.dialogs.informed[0],
                    QStringLiteral("A recovery file from %1 could not be read, so its points cannot be restored. It "
                                   "was moved to %2.")
                        .arg(date, moved));
                EXPECT_TRUE(b.dialogs.asked.isEmpty());
                EXPECT_EQ(b.form().document().pointCount(), 0);
            } else {
                EXPECT_EQ(b.dialogs.informed[0],
                    QStringLiteral("A recovery file from %1 is damaged: only 2 points could be read, and they are "
                                   "offered next. It was moved to %2.")
                        .arg(date, moved));
                ASSERT_EQ(b.dialogs.asked.size(), 1);
                EXPECT_EQ(b.dialogs.asked[0],
                    QStringLiteral("Restore the 2 points recorded on the pasted picture when Quillon was ended?"));
                ASSERT_EQ(b.form().document().pointCount(), 2);
                for (int r = 0; r < 2; ++r)
                    EXPECT_EQ(b.gridText(r, 0) + QLatin1Char(' ') + b.gridText(r, 1), ended.texts[r]);
            }
            EXPECT_EQ(contentOf(moved), damaged) << "moved whole, never deleted";
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_TRUE(QFile::exists(QDir(recoveryFolder(state.path()) + QStringLiteral("/damaged"))
                                          .filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".qlnpixels"))))
                << "its pixels go with it";
            // The restored points live in this window's own file now; the damaged one stays aside.
            b.form().recovery().pointsDiscarded();
        }
        FormHarness c(kIni, {}, state.path());
        EXPECT_TRUE(c.dialogs.informed.isEmpty()) << "said once: a moved file is not reported again";
        EXPECT_TRUE(c.dialogs.asked.isEmpty());
        EXPECT_TRUE(QFile::exists(moved));
    }
}

// The question counts only the points that can go back, and a picture that is no file now says what it is.
TEST(RecoveryWindow, QuestionsNameWhatCanBePutBackAndWhy)
{
    QTemporaryDir state;
    endedWithPoints(state.path());
    const QString file = onlyRecoveryFile(state.path());
    std::optional<qln::RecoveryData> d = qln::decodeRecovery(contentOf(file));
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(d->points.size(), 4u);
    d->points[0].x = 60; // one past the right edge
    d->points[1].y = -1;
    d->points[3].x = 1000000;
    replaceContent(file, qln::encodeRecovery(*d));
    {
        FormHarness b(kIni, {}, state.path(), [](ScriptedDialogs &s) { s.answers = { QMessageBox::Yes }; });
        ASSERT_EQ(b.dialogs.asked.size(), 1);
        EXPECT_EQ(b.dialogs.asked[0],
            QStringLiteral("Restore the 1 point recorded on the pasted picture when Quillon was ended? 3 more points "
                           "lie outside the picture and cannot be put back."));
        EXPECT_EQ(b.form().document().pointCount(), 1);
        b.form().recovery().pointsDiscarded();
    }

    QTemporaryDir pictures;
    const QString bmp
        = qln::test::writeBmp(qln::test::patternPicture(50, 30), pictures.path(), QStringLiteral("chart.bmp"));
    {
        FormHarness a(kIni, {}, state.path());
        ASSERT_TRUE(a.open(bmp));
        a.click(4, 4);
        a.form().recovery().writeNow();
    }
    ASSERT_TRUE(QFile::remove(bmp));
    ASSERT_EQ(::mkfifo(QFile::encodeName(bmp).constData(), 0600), 0);
    FormHarness b(kIni, {}, state.path(), [](ScriptedDialogs &s) {
        s.answers = { QMessageBox::Yes, QMessageBox::No };
    });
    ASSERT_EQ(b.dialogs.asked.size(), 2);
    EXPECT_EQ(b.dialogs.asked[1],
        bmp
            + QStringLiteral(" is a named pipe now, not the picture, so the points cannot be put back on it. Do you "
                             "want to save the 1 point as a coordinate file?"));
}

// A kept picture larger than the memory budget is not decompressed: the points can be saved as a
// coordinate file, and the recovery file stays for a start with more memory free.
TEST(RecoveryWindow, APictureOverTheBudgetKeepsItsFile)
{
    QTemporaryDir ended;
    endedWithPoints(ended.path());
    const QString file = onlyRecoveryFile(ended.path());
    QTemporaryDir state;
    FormHarness b(kIni, {}, state.path());
    ASSERT_TRUE(QDir().mkpath(recoveryFolder(state.path())));
    for (const QString &name : QDir(recoveryFolder(ended.path())).entryList({ QStringLiteral("recovery-*") }))
        ASSERT_TRUE(QFile::copy(
            QDir(recoveryFolder(ended.path())).filePath(name), QDir(recoveryFolder(state.path())).filePath(name)));
    const QString copied = QDir(recoveryFolder(state.path())).filePath(QFileInfo(file).fileName());

    qln::PictureLimits tight = qln::systemPictureLimits();
    tight.maxBytes = 60 * 40 * 3 - 1;
    ui(b.form()).RecoveryLimits = tight;
    const QString saved = b.dir.filePath(QStringLiteral("kept.txt"));
    b.dialogs.answers = { QMessageBox::Yes, QMessageBox::Yes };
    b.dialogs.savePaths = { saved };
    b.form().OfferRecovery();
    b.waitIdle();
    ASSERT_EQ(b.dialogs.asked.size(), 2);
    EXPECT_EQ(b.dialogs.asked[1],
        QStringLiteral("The picture kept with the points is 60 x 40 pixels and needs about 1 MB of memory, more than "
                       "the 1 MB this computer can spare now, so the points cannot be put back on it now. Their "
                       "recovery file is kept and offered again at the next start. Do you want to save the 4 points "
                       "as a coordinate file meanwhile?"));
    EXPECT_EQ(contentOf(saved).count('\n'), 4);
    EXPECT_EQ(b.form().document().pointCount(), 0);
    EXPECT_TRUE(QFile::exists(copied)) << "kept, though the points were saved";

    // With the memory there, the same file restores.
    ui(b.form()).RecoveryLimits.reset();
    b.dialogs.asked.clear();
    b.dialogs.answers = { QMessageBox::Yes };
    b.form().OfferRecovery();
    // The kept pixels decode on the pool: the answer returns at once, the blank page stays until then.
    EXPECT_TRUE(b.form().busy());
    EXPECT_EQ(b.form().document().pointCount(), 0);
    b.waitIdle();
    EXPECT_EQ(b.dialogs.asked.size(), 1);
    EXPECT_EQ(b.form().document().pointCount(), 4);
    EXPECT_FALSE(QFile::exists(copied));
}

// A window ended with no unsaved point, only a calibration, a renamed series and notes: the next start
// offers them by name and brings them back on the same picture.
TEST(RecoveryWindow, ChangesWithoutPointsComeBack)
{
    QTemporaryDir state;
    QImage picture;
    {
        FormHarness a(kIni, {}, state.path());
        QGuiApplication::clipboard()->setImage(qln::test::patternPicture(60, 40));
        ui(a.form()).EditPaste1->trigger();
        qln::test::waitIdle(a.form());
        a.form().document().setScale({ 0.5L, QStringLiteral("mm") });
        a.form().document().renameSeries(0, QStringLiteral("Treated"));
        a.form().document().setNotes({ QStringLiteral("Nature 501"), QString(), QStringLiteral("2a"), QString() });
        ASSERT_TRUE(QTest::qWaitFor([&] { return recoveryFiles(state.path()).size() == 1; }, 1500));
        picture = a.form().document().picture();
    }
    FormHarness b(kIni, {}, state.path(), [](ScriptedDialogs &d) { d.answers = { QMessageBox::Yes }; });
    ASSERT_EQ(b.dialogs.asked.size(), 1);
    EXPECT_EQ(b.dialogs.asked[0],
        QStringLiteral("Quillon was ended with unsaved changes on the pasted picture (the scale, the series Treated, "
                       "the notes). Restore them?"));
    const qln::Document &doc = b.form().document();
    EXPECT_EQ(doc.picture(), picture);
    EXPECT_EQ(doc.scale().factor, 0.5L);
    EXPECT_EQ(doc.series()[0].name, QStringLiteral("Treated"));
    EXPECT_EQ(doc.notes().figure, QStringLiteral("2a"));
    EXPECT_TRUE(doc.isModified()) << "still unsaved: the save question comes at the close";
    EXPECT_EQ(recoveryFiles(state.path()).size(), 1) << "this window's own file holds them now";
}

// A project's session ended with only its notes changed: restored, it is the project again, and Ctrl+S
// writes the notes into it in place.
TEST(RecoveryWindow, AProjectComesBackAsTheProjectAndCtrlSSavesItInPlace)
{
    QTemporaryDir state;
    QTemporaryDir pictures;
    const QString bmp
        = qln::test::writeBmp(qln::test::patternPicture(50, 30), pictures.path(), QStringLiteral("chart.bmp"));
    const QString project = pictures.filePath(QStringLiteral("chart.qlnproj"));
    {
        FormHarness a(kIni, {}, state.path());
        ASSERT_TRUE(a.open(bmp));
        a.click(4, 4);
        a.click(20, 9);
        a.dialogs.savePaths.push_back(project);
        a.dialogs.embedAnswers.push_back(false);
        ui(a.form()).FileSaveProject1->trigger();
        a.waitIdle();
        ASSERT_FALSE(a.form().document().isModified());
        ASSERT_TRUE(recoveryFiles(state.path()).isEmpty());
        a.form().document().setNotes({ QString(), QStringLiteral("Smith (2019)"), QString(), QStringLiteral("4") });
        ASSERT_TRUE(QTest::qWaitFor([&] { return recoveryFiles(state.path()).size() == 1; }, 1500));
    }
    FormHarness b(kIni, {}, state.path(), [](ScriptedDialogs &d) { d.answers = { QMessageBox::Yes }; });
    ASSERT_EQ(b.dialogs.asked.size(), 1);
    EXPECT_EQ(b.dialogs.asked[0], QStringLiteral("Restore the 2 points recorded on chart.bmp when Quillon was ended?"));
    EXPECT_EQ(b.form().document().projectFileName(), project);
    EXPECT_EQ(b.form().windowTitle(), QStringLiteral("QLN -  %1   50 x 30").arg(project));
    const int titles = b.dialogs.saveTitles.size();
    QTest::keyClick(&b.form(), Qt::Key_S, Qt::ControlModifier);
    b.waitIdle();
    EXPECT_EQ(b.dialogs.saveTitles.size(), titles) << "no dialog: the project is written where it is";
    QString why;
    const std::optional<qln::ProjectData> back = qln::readProjectFile(project, &why);
    ASSERT_TRUE(back.has_value()) << qPrintable(why);
    EXPECT_EQ(back->notes.citation, QStringLiteral("Smith (2019)"));
    EXPECT_EQ(back->notes.page, QStringLiteral("4"));
    EXPECT_EQ(back->points.size(), 2u);
    EXPECT_TRUE(recoveryFiles(state.path()).isEmpty());
}
