#include "FormHarness.h"
#include "OutputFileFaults.h"
#include "RecentPictures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace qln::test;

namespace {

// One run of the program against a settings file (or none): start, look, close, read what was written.
class SettingsRun
{
public:
    explicit SettingsRun(const std::optional<QByteArray> &ini, const QString &path = QString())
        : m_path(path.isEmpty() ? m_dir.filePath(QStringLiteral("qln.INI")) : path)
    {
        if (ini) {
            QFile file(m_path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*ini);
        }
        TForm1::setIniFileName(m_path);
        qln::setUserDialogs(&dialogs);
        // The tips window opens modally when the file leaves the tips on; close it as a user would.
        m_closer.setInterval(20);
        QObject::connect(&m_closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_closer.start();
        windows = std::make_unique<qln::AppWindows>();
        form().show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !ui(form()).FirstPaint; }, 5000));
    }
    ~SettingsRun()
    {
        windows.reset();
        qln::setUserDialogs(nullptr);
        TForm1::setIniFileName(QString());
    }

    TForm1 &form() { return *windows->form; }
    QDir dir() const { return QDir(m_dir.path()); }

    // Closes the main window as the user does; returns the file's text afterwards.
    QByteArray closeAndRead()
    {
        EXPECT_TRUE(form().close()) << "the window must close";
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<qln::AppWindows> windows;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QTimer m_closer;
};

// Points the documents folder somewhere the desktop's default would never be, for the length of a test.
class DocumentsFolder
{
public:
    DocumentsFolder()
        : m_old(qgetenv("XDG_CONFIG_HOME"))
    {
        QFile dirs(m_config.filePath(QStringLiteral("user-dirs.dirs")));
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers For Quillon\"\n");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    ~DocumentsFolder() { qputenv("XDG_CONFIG_HOME", m_old); }
    static QString path() { return QDir::homePath() + QStringLiteral("/Papers For Quillon"); }

private:
    QTemporaryDir m_config;
    QByteArray m_old;
};

bool isMaximized(TForm1 &f)
{
    return f.windowState().testFlag(Qt::WindowMaximized);
}

TEST(Settings, WithoutAFileTheDefaultsApplyAndAllTwelveKeysAreWritten)
{
    DocumentsFolder documents;
    SettingsRun run(std::nullopt);
    TForm1 &f = run.form();
    EXPECT_TRUE(isMaximized(f));
    EXPECT_EQ(ui(f).LastDirectory, DocumentsFolder::path());
    EXPECT_EQ(ui(f).CursorStyle, 8);
    EXPECT_TRUE(ui(f).OptionsCursor[8]->isChecked());
    EXPECT_EQ(ui(f).PointStyle, 1);
    EXPECT_EQ(ui(f).PointColor, 255);
    EXPECT_TRUE(ui(f).OptionsSound1->isChecked());
    EXPECT_TRUE(ui(f).ShowTips);

    const QRect bounds = f.frameGeometry();
    const QString expected = QStringLiteral("[SETTINGS]\nMAXIMIZED=1\nWINDOW TOP=%1\nWINDOW LEFT=%2\nWINDOW WIDTH=%3\n"
                                            "WINDOW HEIGHT=%4\nDIRECTORY=%5\nCURSOR=8\nPOINT STYLE=1\nPOINT COLOR=255\n"
                                            "SOUND=1\nSTARTUP TIPS=1\nTIP NUMBER=%6\n")
                                 .arg(bounds.top())
                                 .arg(bounds.left())
                                 .arg(bounds.width())
                                 .arg(bounds.height())
                                 .arg(DocumentsFolder::path())
                                 .arg(ui(f).TipNumber);
    EXPECT_EQ(QString::fromUtf8(run.closeAndRead()).toStdString(), expected.toStdString());
    EXPECT_TRUE(run.dialogs.informed.isEmpty());
}

struct StartCase
{
    const char *name;
    QByteArray ini;
    std::function<void(TForm1 &)> atStart;
    QStringList written; // lines the closed program must have left in the file
};

class SettingsStart : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(SettingsStart, ReadsAppliesAndWritesBack)
{
    const StartCase &c = GetParam();
    SettingsRun run(c.ini);
    c.atStart(run.form());
    const QStringList lines = QString::fromUtf8(run.closeAndRead()).split(QLatin1Char('\n'));
    for (const QString &line : c.written)
        EXPECT_TRUE(lines.contains(line)) << "missing line " << line.toStdString() << " in\n"
                                          << lines.join(QLatin1Char('\n')).toStdString();
}

QString L(const char *s)
{
    return QString::fromUtf8(s);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStart,
    ::testing::Values(
        StartCase { "MaximizedSevenIsYesAndIgnoresTheBounds",
            "[SETTINGS]\nMAXIMIZED=7\nWINDOW TOP=33\nWINDOW LEFT=44\nWINDOW WIDTH=300\nWINDOW HEIGHT=200\n"
            "STARTUP TIPS=0\n",
            [](TForm1 &f) {
                EXPECT_TRUE(isMaximized(f));
                EXPECT_NE(f.frameGeometry(), QRect(44, 33, 300, 200));
            },
            { L("MAXIMIZED=1") } },
        StartCase { "NormalAppliesTheBounds",
            "[SETTINGS]\nMAXIMIZED=0\nWINDOW TOP=30\nWINDOW LEFT=40\nWINDOW WIDTH=610\nWINDOW HEIGHT=500\n"
            "STARTUP TIPS=0\n",
            [](TForm1 &f) {
                EXPECT_FALSE(isMaximized(f));
                EXPECT_EQ(f.frameGeometry(), QRect(40, 30, 610, 500));
            },
            { L("MAXIMIZED=0"), L("WINDOW TOP=30"), L("WINDOW LEFT=40"), L("WINDOW WIDTH=610"),
                L("WINDOW HEIGHT=500") } },
        StartCase { "PointStyleKeepsTheLowByte", "[SETTINGS]\nPOINT STYLE=257\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_EQ(ui(f).PointStyle, 1); }, { L("POINT STYLE=1") } },
        StartCase { "PointStyleLowByteInRange", "[SETTINGS]\npoint style=$103\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_EQ(ui(f).PointStyle, 3); }, { L("point style=3") } },
        StartCase { "PointStyleOutOfRangeIsSmallPlus", "[SETTINGS]\nPOINT STYLE=9\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_EQ(ui(f).PointStyle, 1); }, { L("POINT STYLE=1") } },
        StartCase { "PointColorMinusOneAsRead", "[SETTINGS]\nPOINT COLOR=-1\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_EQ(ui(f).PointColor, -1); }, { L("POINT COLOR=-1") } },
        StartCase { "PointColorInHex", "[SETTINGS]\nPOINT COLOR=0xFF0000\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_EQ(ui(f).PointColor, 0xFF0000); }, { L("POINT COLOR=16711680") } },
        StartCase { "CursorOutOfRangeIsCrosshair2", "[SETTINGS]\nCURSOR=99\nSTARTUP TIPS=0\n",
            [](TForm1 &f) {
                EXPECT_EQ(ui(f).CursorStyle, 8);
                EXPECT_TRUE(ui(f).OptionsCursor[8]->isChecked());
            },
            { L("CURSOR=8") } },
        StartCase { "NegativeCursorIsCrosshair2", "[SETTINGS]\nCURSOR=-1\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_EQ(ui(f).CursorStyle, 8); }, { L("CURSOR=8") } },
        StartCase { "LowerCaseCursorKey", "[settings]\ncursor=3\nstartup tips=0\n",
            [](TForm1 &f) {
                EXPECT_EQ(ui(f).CursorStyle, 3);
                EXPECT_TRUE(ui(f).OptionsCursor[3]->isChecked());
            },
            { L("cursor=3") } },
        StartCase { "SoundAsAWordIsOn", "[SETTINGS]\nSOUND=off\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_TRUE(ui(f).OptionsSound1->isChecked()); }, { L("SOUND=1") } },
        StartCase { "SoundOff", "[SETTINGS]\nSOUND=0\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_FALSE(ui(f).OptionsSound1->isChecked()); }, { L("SOUND=0") } },
        StartCase { "TipsOffAndTipNumberAsRead", "[SETTINGS]\nSTARTUP TIPS=0\nTIP NUMBER=0\n",
            [](TForm1 &f) {
                EXPECT_FALSE(ui(f).ShowTips);
                EXPECT_FALSE(ui(f).OptionsStartupTips->isChecked());
                EXPECT_EQ(ui(f).TipNumber, 0);
            },
            { L("STARTUP TIPS=0"), L("TIP NUMBER=0") } },
        StartCase { "EmptyDirectoryStaysEmpty", "[SETTINGS]\nDIRECTORY=\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_EQ(ui(f).LastDirectory, QString()); }, { L("DIRECTORY=") } },
        StartCase { "MissingFolderIsUsedUnchanged", "[SETTINGS]\nDIRECTORY=/no/such/folder\nSTARTUP TIPS=0\n",
            [](TForm1 &f) { EXPECT_EQ(ui(f).LastDirectory, L("/no/such/folder")); },
            { L("DIRECTORY=/no/such/folder") } },
        StartCase { "HandEditedLinesSurvive",
            "; my own note\n[Mine]\nCURSOR=2\n\n[SETTINGS]\nSTARTUP TIPS=0\nEXTRA=x\n",
            [](TForm1 &f) { EXPECT_EQ(ui(f).CursorStyle, 8) << "a foreign section's key is not ours"; },
            { L("; my own note"), L("[Mine]"), L("CURSOR=2"), L("EXTRA=x"), L("CURSOR=8") } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Settings, NormalWindowWithoutWidthKeepsItsWidth)
{
    int outerWidth = 0;
    {
        SettingsRun first(QByteArray("[SETTINGS]\nMAXIMIZED=0\nSTARTUP TIPS=0\n"));
        QTest::qWait(200);
        outerWidth = first.form().frameGeometry().width();
    }
    ASSERT_GT(outerWidth, 0);
    SettingsRun run(
        QByteArray("[SETTINGS]\nMAXIMIZED=0\nWINDOW TOP=30\nWINDOW LEFT=40\nWINDOW HEIGHT=500\nSTARTUP TIPS=0\n"));
    TForm1 &f = run.form();
    QTest::qWait(200);
    // The width it starts with, fitted to the screen as every saved bound is.
    const QRect area = f.screen()->availableGeometry();
    const int width = std::min(outerWidth, area.width());
    EXPECT_EQ(f.frameGeometry(), QRect(std::clamp(40, area.left(), area.right() + 1 - width), 30, width, 500));
    EXPECT_TRUE(run.closeAndRead().contains(QStringLiteral("\nWINDOW WIDTH=%1\n").arg(width).toUtf8()));
}

QByteArray boundsLines(const QRect &outer)
{
    return QStringLiteral("\nWINDOW TOP=%1\nWINDOW LEFT=%2\nWINDOW WIDTH=%3\nWINDOW HEIGHT=%4\n")
        .arg(outer.top())
        .arg(outer.left())
        .arg(outer.width())
        .arg(outer.height())
        .toUtf8();
}

// A maximised window writes the bounds it goes back to when restored, never the maximised ones: those the
// file holds when it was never restored, else the last normal window's.
TEST(Settings, MaximizedWindowWritesItsNormalBounds)
{
    const QByteArray stored("[SETTINGS]\nMAXIMIZED=1\nWINDOW TOP=33\nWINDOW LEFT=44\nWINDOW WIDTH=300\n"
                            "WINDOW HEIGHT=200\nSTARTUP TIPS=0\n");
    {
        SettingsRun run(stored);
        ASSERT_TRUE(isMaximized(run.form()));
        ASSERT_NE(run.form().frameGeometry(), QRect(44, 33, 300, 200));
        const QByteArray written = run.closeAndRead();
        EXPECT_TRUE(written.contains("\nMAXIMIZED=1\n")) << written.toStdString();
        EXPECT_TRUE(written.contains(boundsLines(QRect(44, 33, 300, 200)))) << written.toStdString();
    }
    {
        SettingsRun run(stored);
        TForm1 &f = run.form();
        ASSERT_TRUE(isMaximized(f));
        const QRect maximised = f.frameGeometry();
        // Restored and made small, as the user does, then maximised again.
        f.showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isMaximized(f) && f.frameGeometry() != maximised; }, 3000));
        f.resize(599, 261);
        f.move(120, 90);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.geometry().size() == QSize(599, 261); }, 3000));
        QTest::qWait(300);
        const QRect normal = f.frameGeometry();
        f.showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return isMaximized(f) && f.frameGeometry().size() != normal.size(); }, 3000));
        QTest::qWait(300);
        const QByteArray written = run.closeAndRead();
        EXPECT_TRUE(written.contains("\nMAXIMIZED=1\n")) << written.toStdString();
        EXPECT_TRUE(written.contains(boundsLines(normal)))
            << written.toStdString() << " normal " << normal.x() << "," << normal.y() << " " << normal.width() << " x "
            << normal.height();
    }
}

TEST(Settings, UnwritableFolderShowsTheMessageAndTheWindowStillCloses)
{
    QTemporaryDir dir;
    // A plain file where the folder should be: creating anything inside fails for every user.
    const QString blocker = dir.filePath(QStringLiteral("folder"));
    QFile plain(blocker);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = blocker + QStringLiteral("/qln.INI");
    SettingsRun run(std::nullopt, path);
    run.closeAndRead();
    EXPECT_FALSE(run.form().isVisible());
    ASSERT_EQ(run.dialogs.informed.size(), 1);
    const QString shown = run.dialogs.informed[0];
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Unable to write to ") + path + QStringLiteral("\n\n")))
        << shown.toStdString();
    EXPECT_EQ(shown.mid(shown.indexOf(QStringLiteral("\n\n")) + 2), QStringLiteral("Not a directory"))
        << "the system's own reason follows the file name";
}

// Quitting with the settings file on a full disk: the file stays byte for byte and the reason is shown.
TEST(Settings, FullDiskLeavesTheFileAsItWasAndSaysWhy)
{
    qln::test::FullFileSystem disk;
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << "no full file system to test on: " << disk.unavailable().toStdString();
    const QString path = disk.filePath(QStringLiteral("qln.INI"));
    const QByteArray before("; mine\n[SETTINGS]\nCURSOR=5\nSTARTUP TIPS=0\n");
    SettingsRun run(before, path);
    disk.fill(0);
    ui(run.form()).OptionsCursor[2]->trigger();
    EXPECT_EQ(run.closeAndRead(), before);
    ASSERT_EQ(run.dialogs.informed.size(), 1);
    EXPECT_EQ(run.dialogs.informed[0], QStringLiteral("Unable to write to %1\n\nNo space left on device").arg(path));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList { QStringLiteral("filler"), QStringLiteral("qln.INI") }));
}

TEST(Settings, ReadOnlyFileIsNeitherReplacedNorLost)
{
    SettingsRun run(QByteArray("; keep\n[SETTINGS]\nCURSOR=5\nSTARTUP TIPS=0\n"));
    const QString path = run.dir().filePath(QStringLiteral("qln.INI"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    ui(run.form()).OptionsCursor[2]->trigger();
    EXPECT_EQ(run.closeAndRead(), QByteArray("; keep\n[SETTINGS]\nCURSOR=5\nSTARTUP TIPS=0\n"));
    EXPECT_EQ(run.dialogs.informed.size(), 1);
}

TEST(Settings, FileNameIsTheExecutablesWithTheIniExtension)
{
    TForm1::setIniFileName(QString());
    EXPECT_EQ(TForm1::iniFileName(), QCoreApplication::applicationDirPath() + QStringLiteral("/ui_test_settings.INI"));
}

} // namespace

// ---- Settings files that must not be read whole, or at all

// A pipe or a device under the settings file's name: start-up goes on at once with the defaults, says
// so, and leaves the pipe or link where it was.
TEST(Settings, PipeOrDeviceInsteadOfTheFileIsNeitherWaitedOnNorReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe/qln.INI"));
    const QString zero = dir.filePath(QStringLiteral("zero/qln.INI"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pipe")) && QDir(dir.path()).mkpath(QStringLiteral("zero")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const struct
    {
        QString path;
        const char *because;
    } cases[] = { { fifo, "named pipe" }, { zero, "device" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.because);
        SettingsRun run(std::nullopt, c.path);
        EXPECT_EQ(ui(run.form()).CursorStyle, 8);
        ui(run.form()).OptionsCursor[3]->trigger();
        EXPECT_TRUE(run.form().close()); // not closeAndRead: reading the pipe or device would never end
        ASSERT_EQ(run.dialogs.informed.size(), 1) << run.dialogs.informed.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(run.dialogs.informed[0].contains(QLatin1String(c.because)));
        EXPECT_TRUE(run.dialogs.informed[0].contains(QLatin1String("will not write this file")));
        const QFileInfo after(c.path);
        EXPECT_FALSE(after.isFile()) << "the pipe or link was replaced by a file";
    }
    EXPECT_TRUE(QFileInfo(zero).isSymLink());
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QStringLiteral("/dev/zero"));
}

// A file past 1 MB is read in its first megabyte and then left exactly as it was.
TEST(Settings, HugeFileIsReadInItsFirstMegabyteAndNotRewritten)
{
    QByteArray ini("[SETTINGS]\nCURSOR=3\nSTARTUP TIPS=0\n");
    const QByteArray filler("; a line a user or a program left here, many times over\n");
    while (ini.size() < (qint64(1) << 20) + 4096)
        ini += filler;
    ini += "POINT STYLE=4\n";
    SettingsRun run(ini);
    EXPECT_EQ(ui(run.form()).CursorStyle, 3) << "what the first megabyte says is used";
    EXPECT_EQ(ui(run.form()).PointStyle, 1) << "what comes after it is not read";
    ui(run.form()).OptionsCursor[5]->trigger();
    EXPECT_EQ(run.closeAndRead(), ini);
    ASSERT_EQ(run.dialogs.informed.size(), 1);
    EXPECT_TRUE(run.dialogs.informed[0].contains(QLatin1String("larger than 1 MB")))
        << run.dialogs.informed[0].toStdString();
}

// Bounds a hand-edited file may hold: the window is shown within the screen with its title bar on it,
// what was shown is written back, and the next start shows the same again.
struct BoundsCase
{
    const char *name;
    const char *bounds;
};

class SettingsBounds : public ::testing::TestWithParam<BoundsCase>
{
};

TEST_P(SettingsBounds, WindowStaysOnTheScreenAndWritesBackWhatWasShown)
{
    const QByteArray ini = QByteArray("[SETTINGS]\nMAXIMIZED=0\n") + GetParam().bounds + "STARTUP TIPS=0\n";
    QByteArray written;
    QRect shown;
    {
        SettingsRun run(ini);
        shown = run.form().frameGeometry();
        const QRect screen = run.form().screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(shown))
            << "shown at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        written = run.closeAndRead();
    }
    const QStringList lines = QString::fromUtf8(written).split(QLatin1Char('\n'));
    for (const QString &line : { QStringLiteral("WINDOW TOP=%1").arg(shown.top()),
             QStringLiteral("WINDOW LEFT=%1").arg(shown.left()), QStringLiteral("WINDOW WIDTH=%1").arg(shown.width()),
             QStringLiteral("WINDOW HEIGHT=%1").arg(shown.height()) })
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " missing in\n" << written.toStdString();
    SettingsRun again(written);
    EXPECT_EQ(again.form().frameGeometry(), shown);
    EXPECT_EQ(again.closeAndRead(), written);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsBounds,
    ::testing::Values(BoundsCase { "LargestSize", "WINDOW WIDTH=32767\nWINDOW HEIGHT=32767\n" },
        BoundsCase { "LowestTop", "WINDOW TOP=-2147483648\nWINDOW LEFT=20\nWINDOW WIDTH=500\nWINDOW HEIGHT=300\n" },
        BoundsCase { "AboveAndLeft", "WINDOW TOP=-500\nWINDOW LEFT=-3000\nWINDOW WIDTH=500\nWINDOW HEIGHT=300\n" },
        BoundsCase {
            "FarBelowAndRight", "WINDOW TOP=2147483647\nWINDOW LEFT=100000\nWINDOW WIDTH=500\nWINDOW HEIGHT=300\n" }),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// Open Recent is written when it changes, alone: a Quillon ended without closing its window still
// lists what it opened and starts the open dialog in its folder, and every other byte of the file is
// as it was on disk.
TEST(RecentPictures, WrittenAloneWhenTheListChangesAndReadAfterAKill)
{
    QTemporaryDir pictures;
    const QString folder = pictures.filePath(QStringLiteral("charts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString picture = writeBmp(patternPicture(20, 10), folder, QStringLiteral("a.bmp"));
    const QByteArray before = "; mine\r\n[SETTINGS]\r\nSTARTUP TIPS=0\r\nCURSOR=3\r\nDIRECTORY=/nowhere/old\r\n"
                              "[Other]\r\nk=v\r\n";
    QByteArray written;
    {
        FormHarness h(QString::fromUtf8(before));
        ASSERT_TRUE(h.open(picture));
        QFile ini(h.iniPath());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        written = ini.readAll();
        QByteArray expected = before + "[RECENT PICTURES]\r\nFILE1=" + picture.toUtf8() + "\r\n";
        for (int i = 2; i <= 8; ++i)
            expected += "FILE" + QByteArray::number(i) + "=\r\n";
        expected += "DIRECTORY=" + folder.toUtf8() + "\r\n";
        EXPECT_EQ(written.toStdString(), expected.toStdString());
        // Opened again while on top: the list is the same and the file is not written again.
        ASSERT_TRUE(QFile::remove(h.iniPath()));
        h.open(picture);
        ASSERT_TRUE(h.dialogs.openPaths.empty());
        EXPECT_FALSE(QFile::exists(h.iniPath()));
    }

    // The next start reads the file as the ended copy left it.
    FormHarness again(QString::fromUtf8(written));
    EXPECT_EQ(ui(again.form()).RecentPictures1->paths(), QStringList { picture });
    ui(again.form()).FileOpen1->trigger(); // cancelled: no path queued
    EXPECT_EQ(again.dialogs.lastOpenDir, folder);
    // Closed properly, the main section holds the folder again and the newer one goes.
    ASSERT_TRUE(again.form().close());
    QFile ini(again.iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(
        text.contains(QStringLiteral("[SETTINGS]\r\nSTARTUP TIPS=0\r\nCURSOR=3\r\nDIRECTORY=%1\r\n").arg(folder)))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("DIRECTORY=")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[RECENT PICTURES]\r\nFILE1=") + picture)) << text.toStdString();
}

} // namespace
