// The program as a desktop knows it: the command line, the usual keys, Open Recent, and where the
// settings file lives.
#include "CommandLine.h"
#include "FormHarness.h"
#include "HelpUnit.h"
#include "RecentPictures.h"
#include "SetScaleAccess.h"
#include "SettingsLocation.h"
#include "StartupTipsUnit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qln::test;
using qln::CommandLine;

namespace {

struct ArgsRow
{
    QStringList args;
    CommandLine::Action action;
    const char *file;
};

TEST(CommandLineArgs, OptionsAndFiles)
{
    const ArgsRow rows[] = {
        { {}, CommandLine::Action::Run, "" },
        { { QStringLiteral("a.jpg") }, CommandLine::Action::Run, "a.jpg" },
        { { QStringLiteral("a.jpg"), QStringLiteral("b.gif") }, CommandLine::Action::Run, "a.jpg" },
        { { QStringLiteral("--help") }, CommandLine::Action::Help, "" },
        { { QStringLiteral("-h") }, CommandLine::Action::Help, "" },
        { { QStringLiteral("--version") }, CommandLine::Action::Version, "" },
        { { QStringLiteral("a.jpg"), QStringLiteral("-v") }, CommandLine::Action::Version, "a.jpg" },
        { { QStringLiteral("--frobnicate") }, CommandLine::Action::Error, "" },
        // After "--" everything is a file, even a name that looks like an option.
        { { QStringLiteral("--"), QStringLiteral("--help") }, CommandLine::Action::Run, "--help" },
        // A lone "-" is a file name, not an option.
        { { QStringLiteral("-") }, CommandLine::Action::Run, "-" },
        // Qt's own options and their values are no files and no unknown options: they are read first.
        { { QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("a.jpg") },
            CommandLine::Action::Run, "a.jpg" },
        { { QStringLiteral("--display"), QStringLiteral(":0"), QStringLiteral("-style=fusion"),
              QStringLiteral("-reverse"), QStringLiteral("b.gif") },
            CommandLine::Action::Run, "b.gif" },
        { { QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--bogus") }, CommandLine::Action::Error,
            "" },
    };
    for (const ArgsRow &row : rows) {
        const CommandLine c = qln::parseCommandLine(row.args);
        EXPECT_EQ(c.action, row.action) << row.args.join(QLatin1Char(' ')).toStdString();
        if (row.action == CommandLine::Action::Run) {
            EXPECT_EQ(c.file, QString::fromUtf8(row.file)) << row.args.join(QLatin1Char(' ')).toStdString();
        }
        EXPECT_EQ(c.error.isEmpty(), row.action != CommandLine::Action::Error);
    }
    const char *const early[] = { "qln", "x.bmp", "--version" };
    EXPECT_EQ(qln::parseCommandLine(3, early).action, CommandLine::Action::Version);
    const char *const fileNamedHelp[] = { "qln", "--", "--help" };
    EXPECT_EQ(qln::parseCommandLine(3, fileNamedHelp).file, QStringLiteral("--help"));
    const char *const bogus[] = { "qln", "--bogus" };
    EXPECT_EQ(qln::parseCommandLine(2, bogus).error, QStringLiteral("unknown option --bogus"));
}

TEST(CommandLineFile, AGoodPictureOpensAsFileOpenWould)
{
    QTemporaryDir pictures;
    const QString path = writeBmp(patternPicture(64, 48), pictures.path(), QStringLiteral("chart.bmp"));
    const QString other = writeBmp(patternPicture(10, 10), pictures.path(), QStringLiteral("other.bmp"));
    FormHarness h(QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\n"), { path, other });
    TForm1 &f = h.form();
    EXPECT_EQ(f.document().pictureFileName(), path);
    EXPECT_TRUE(f.document().pictureLoaded());
    EXPECT_EQ(f.document().picture(), patternPicture(64, 48));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("QLN -  %1   64 x 48").arg(path));
    EXPECT_EQ(ui(f).LastDirectory, pictures.path());
    EXPECT_EQ(ui(f).RecentPictures1->paths(), QStringList { path });
    EXPECT_TRUE(h.dialogs.informed.isEmpty());
}

TEST(CommandLineFile, ABrokenPictureIsReportedAndTheBlankPageStays)
{
    QTemporaryDir pictures;
    const QString path = pictures.filePath(QStringLiteral("broken.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF\xE0 not really a JPEG");
    file.close();
    FormHarness h(QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\n"), { path });
    TForm1 &f = h.form();
    ASSERT_EQ(h.dialogs.informed.size(), 1);
    EXPECT_TRUE(h.dialogs.informed[0].startsWith(QStringLiteral("Unable to open %1").arg(path)))
        << h.dialogs.informed[0].toStdString();
    EXPECT_EQ(f.document().pictureFileName(), QStringLiteral("untitled"));
    EXPECT_FALSE(f.document().pictureLoaded());
    EXPECT_EQ(f.document().width(), f.document().blankPageSize().width());
    EXPECT_TRUE(ui(f).RecentPictures1->paths().isEmpty());
}

// The usual desktop keys, sent where the keyboard focus is at start.
class DesktopKeys : public ::testing::Test
{
protected:
    FormHarness h;
    TForm1 &f = h.form();

    void SetUp() override
    {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
};

TEST_F(DesktopKeys, EachKeyDoesItsCommand)
{
    struct KeyRow
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QAction *action;
    };
    const KeyRow rows[] = {
        { Qt::Key_O, Qt::ControlModifier, ui(f).FileOpen1 },
        { Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, ui(f).FileSaveAs1 },
        { Qt::Key_S, Qt::ControlModifier, ui(f).FileSave1 },
        { Qt::Key_F1, Qt::NoModifier, ui(f).HelpHelp1 },
        { Qt::Key_Plus, Qt::ControlModifier, ui(f).ViewZoomIn1 },
        { Qt::Key_Equal, Qt::ControlModifier, ui(f).ViewZoomIn1 },
        { Qt::Key_Minus, Qt::ControlModifier, ui(f).ViewZoomOut1 },
        { Qt::Key_Q, Qt::ControlModifier, ui(f).FileExit1 },
    };
    QList<QAction *> watched;
    for (const KeyRow &row : rows)
        watched << row.action;
    double zoom = f.ZoomPercent();
    for (const KeyRow &row : rows) {
        const std::string what = QKeySequence(row.key | row.modifiers).toString().toStdString();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f)) << what;
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QAction *a : watched)
            spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
        press(ui(f).StringGrid1, row.key, row.modifiers);
        for (int i = 0; i < watched.size(); ++i)
            EXPECT_EQ(spies[size_t(i)]->count(), watched[i] == row.action ? 1 : 0)
                << what << " and " << watched[i]->text().toStdString();
        if (row.action == ui(f).ViewZoomIn1 || row.action == ui(f).ViewZoomOut1) {
            zoom += row.action == ui(f).ViewZoomIn1 ? 25 : -25;
            EXPECT_EQ(f.ZoomPercent(), zoom) << what;
        }
        if (row.action == ui(f).HelpHelp1) {
            EXPECT_TRUE(h.windows->help->isVisible()) << "F1: the help window";
            h.windows->help->close();
        }
    }
    EXPECT_FALSE(h.dialogs.lastOpenFilters.isEmpty()) << "Ctrl+O: the open dialog";
    EXPECT_FALSE(f.isVisible()) << "Ctrl+Q: the window closes";
    QFile ini(h.iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("TIP NUMBER=")) << "closed as File, Exit closes it: settings written";
}

// Keys that the main window knows, sent to the other windows: none of them may act on the main window.
const int kMainWindowKeys[][2] = {
    { Qt::Key_O, Qt::ControlModifier },
    { Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier },
    { Qt::Key_Q, Qt::ControlModifier },
    { Qt::Key_F1, Qt::NoModifier },
    { Qt::Key_Plus, Qt::ControlModifier },
    { Qt::Key_Equal, Qt::ControlModifier },
    { Qt::Key_Minus, Qt::ControlModifier },
};

TEST_F(DesktopKeys, TheScaleDialogKeepsItsKeys)
{
    ui(f).OptionsSetScale->trigger();
    TSetScaleForm &dialog = *h.windows->scale;
    const SetScaleAccess d = ui(dialog);
    dialog.activateWindow();
    // A dialog counts as active while its parent is; the keys must really go to the dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
    d.LabeledEdit2->setFocus();
    for (const auto &k : kMainWindowKeys)
        press(d.LabeledEdit2, k[0], Qt::KeyboardModifiers(k[1]));
    EXPECT_TRUE(h.dialogs.lastOpenFilters.isEmpty());
    EXPECT_TRUE(h.dialogs.saveTitles.isEmpty());
    EXPECT_EQ(f.ZoomPercent(), 100);
    EXPECT_FALSE(h.windows->help->isVisible());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(dialog.isVisible());
    // Its own typing and keys still work.
    QTest::keyClicks(d.LabeledEdit2, QStringLiteral("-2=+"));
    EXPECT_EQ(d.LabeledEdit2->text(), QStringLiteral("-2=+"));
    press(d.LabeledEdit2, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.CalcScaleButton));
    d.CancelButton->setFocus();
    press(d.CancelButton, Qt::Key_Space, Qt::NoModifier);
    EXPECT_FALSE(dialog.isVisible()) << "Space on Cancel";
}

TEST_F(DesktopKeys, TheTipsWindowKeepsItsKeys)
{
    TStartupTipsForm &t = *h.windows->tips;
    ui(f).TipNumber = 2;
    t.show();
    t.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &t; }));
    QWidget *target = t.Memo2;
    target->setFocus();
    for (const auto &k : kMainWindowKeys)
        press(target, k[0], Qt::KeyboardModifiers(k[1]));
    EXPECT_TRUE(h.dialogs.lastOpenFilters.isEmpty());
    EXPECT_TRUE(h.dialogs.saveTitles.isEmpty());
    EXPECT_EQ(f.ZoomPercent(), 100);
    EXPECT_FALSE(h.windows->help->isVisible());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(ui(f).TipNumber, 3) << "none of them is a tips key";
    press(target, Qt::Key_N, Qt::NoModifier);
    EXPECT_EQ(ui(f).TipNumber, 4) << "N: next tip";
    press(target, Qt::Key_C, Qt::NoModifier);
    EXPECT_FALSE(t.isVisible()) << "C: close";
}

QStringList recentMenuTexts(TForm1 &f)
{
    emit ui(f).FileOpenRecentItem->aboutToShow();
    QStringList texts;
    for (QAction *a : ui(f).FileOpenRecentItem->actions())
        texts << (a->isEnabled() ? QString() : QStringLiteral("(off) ")) + a->text();
    return texts;
}

TEST(OpenRecent, TheLastEightNewestFirstMissingOnesOffKeptInTheirOwnSection)
{
    QTemporaryDir pictures;
    QStringList paths;
    for (int i = 0; i < 9; ++i)
        paths << writeBmp(patternPicture(8 + i, 8), pictures.path(), QStringLiteral("p%1.bmp").arg(i));
    QString iniText;
    {
        FormHarness h;
        TForm1 &f = h.form();
        EXPECT_FALSE(ui(f).FileOpenRecentItem->isEnabled()) << "nothing opened yet";
        for (const QString &p : paths)
            ASSERT_TRUE(h.open(p));
        ASSERT_TRUE(h.open(paths[3])); // opened again: back to the top, not twice
        QStringList expected;
        for (int i : { 3, 8, 7, 6, 5, 4, 2, 1 })
            expected << QStringLiteral("&%1 %2").arg(expected.size() + 1).arg(paths[i]);
        EXPECT_EQ(recentMenuTexts(f), expected);

        ASSERT_TRUE(QFile::remove(paths[8]));
        EXPECT_EQ(recentMenuTexts(f)[1], QStringLiteral("(off) &2 ") + paths[8]);

        // An entry opens its picture as File Open does, asking first when points would be lost.
        h.click(2, 2);
        h.dialogs.answers.push_back(QMessageBox::No);
        ui(f).FileOpenRecentItem->actions()[3]->trigger();
        h.waitIdle();
        EXPECT_EQ(f.document().pictureFileName(), paths[6]);
        EXPECT_EQ(h.dialogs.asked.size(), 1);
        EXPECT_EQ(ui(f).RecentPictures1->paths().first(), paths[6]);
        ASSERT_TRUE(f.close());
        QFile ini(h.iniPath());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        iniText = QString::fromUtf8(ini.readAll());
    }
    // The twelve keys come first, in their order, and the list after them in a section of its own.
    const QStringList lines = iniText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 12 + 1 + 8) << iniText.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("[SETTINGS]"));
    EXPECT_TRUE(lines[12].startsWith(QStringLiteral("TIP NUMBER=")));
    EXPECT_EQ(lines[13], QStringLiteral("[RECENT PICTURES]"));
    EXPECT_EQ(lines[14], QStringLiteral("FILE1=") + paths[6]);
    EXPECT_EQ(lines[16], QStringLiteral("FILE3=") + paths[8]);

    // The next run reads it back; the file that went away stays listed, switched off.
    FormHarness again(iniText);
    EXPECT_EQ(ui(again.form()).RecentPictures1->paths().size(), 8);
    EXPECT_EQ(recentMenuTexts(again.form())[2], QStringLiteral("(off) &3 ") + paths[8]);
}

// A fake installation: PREFIX/bin/qln, with or without the record the install step writes.
struct FakeInstall
{
    enum class Record { OwnPrefix, OtherPrefix, None };
    QTemporaryDir dir;
    QString prefix = dir.filePath(QStringLiteral("usr"));
    QString exe = prefix + QStringLiteral("/bin/qln");
    explicit FakeInstall(Record record)
    {
        QDir().mkpath(prefix + QStringLiteral("/bin"));
        QDir().mkpath(prefix + QStringLiteral("/share/quillon"));
        QFile(exe).open(QIODevice::WriteOnly);
        if (record == Record::None)
            return;
        QFile file(prefix + QStringLiteral("/share/quillon/install-prefix"));
        file.open(QIODevice::WriteOnly);
        file.write((record == Record::OwnPrefix ? prefix.toUtf8() : QByteArray("/opt/elsewhere")) + "\n");
    }
};

TEST(SettingsLocation, InstalledCopiesUseTheConfigFolderOthersKeepTheFileBesideThem)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    FakeInstall installed(FakeInstall::Record::OwnPrefix);
    EXPECT_TRUE(qln::runsInstalled(installed.exe));
    qln::SettingsLocation loc = qln::settingsLocation(installed.exe);
    EXPECT_EQ(loc.file, config.path() + QStringLiteral("/quillon/qln.INI"));
    EXPECT_TRUE(loc.defaults.isEmpty());
    QFile(installed.prefix + QStringLiteral("/bin/qln.INI")).open(QIODevice::WriteOnly);
    EXPECT_EQ(qln::settingsLocation(installed.exe).defaults, installed.prefix + QStringLiteral("/bin/qln.INI"));

    // Without XDG_CONFIG_HOME (or with a relative one) it is ~/.config.
    for (const QByteArray &value : { QByteArray(), QByteArray("relative/config") }) {
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(
            qln::settingsLocation(installed.exe).file, QDir::homePath() + QStringLiteral("/.config/quillon/qln.INI"));
    }
    qunsetenv("XDG_CONFIG_HOME");

    // Not installed: no record, a record naming another prefix (a copied tree), or not in bin.
    FakeInstall unrecorded(FakeInstall::Record::None);
    FakeInstall moved(FakeInstall::Record::OtherPrefix);
    for (const FakeInstall *copy : { &unrecorded, &moved }) {
        EXPECT_FALSE(qln::runsInstalled(copy->exe));
        loc = qln::settingsLocation(copy->exe);
        EXPECT_EQ(loc.file, copy->prefix + QStringLiteral("/bin/qln.INI"));
        EXPECT_TRUE(loc.defaults.isEmpty());
    }
    const QString besideShare = installed.prefix + QStringLiteral("/share/qln");
    EXPECT_FALSE(qln::runsInstalled(besideShare));
    EXPECT_EQ(qln::settingsLocation(besideShare).file, installed.prefix + QStringLiteral("/share/qln.INI"));
}

} // namespace
