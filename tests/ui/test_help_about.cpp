#include "AppWindows.h"
#include "BuildInfo.h"
#include "HelpTestSupport.h"
#include "HelpUnit.h"
#include "SetScaleAccess.h"
#include "StartupTipsUnit.h"
#include "TForm1Access.h"
#include "aboutunit.h"
#include "unit1.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

// The six windows as the program makes them; the main window stays hidden, so no start-up work runs.
class HelpAboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    TForm1 &form() { return *windows.form; }
    THelpForm &help() { return *windows.help; }
    TAboutForm &about() { return *windows.about; }
    void putHelpFile(const QString &dir)
    {
        QFile chm(QDir(dir).filePath(QStringLiteral("qln.chm")));
        ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
        chm.write("ITSF");
    }

    QTemporaryDir folder;
    QString previousFolder;
    RecordingShell shell;
    qln::AppWindows windows;
};

TEST_F(HelpAboutTest, HelpOpensTheHelpFileOfTheCurrentFolderOrElseTheHelpWindow)
{
    // No help file anywhere: the built-in window, modeless, and nothing handed to the desktop.
    ui(form()).HelpHelp1->trigger();
    EXPECT_TRUE(help().isVisible());
    EXPECT_FALSE(help().isModal());
    EXPECT_TRUE(shell.opened.empty());
    help().close();

    // A help file in the current folder goes to the desktop's viewer, and the window stays shut.
    putHelpFile(folder.path());
    ui(form()).HelpHelp1->trigger();
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(QDir(folder.path()).absoluteFilePath(QStringLiteral("qln.chm"))));
    EXPECT_FALSE(help().isVisible());

    // After the open dialog moved the current folder elsewhere, the file beside the old one is not looked at.
    QTemporaryDir pictures;
    ASSERT_TRUE(QDir::setCurrent(pictures.path()));
    ui(form()).HelpHelp1->trigger();
    EXPECT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(help().isVisible());
}

// The desktop's own opener, stood in for by a script on PATH: its exit status decides whether the help file
// was opened or the built-in window is needed after all.
TEST(HelpHandOver, TheBuiltInWindowOpensWhenTheDesktopsOpenerFails)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previousFolder = QDir::currentPath();
    const QByteArray previousPath = qgetenv("PATH");
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    QFile chm(folder.filePath(QStringLiteral("qln.chm")));
    ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
    chm.write("ITSF");
    chm.close();
    const QString bin = folder.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    qputenv("PATH", QFile::encodeName(bin));
    const QString argsFile = folder.filePath(QStringLiteral("args"));
    qln::AppWindows windows;
    struct Row
    {
        const char *opener; // the script's body
        bool windowShown;
    };
    const Row rows[] = {
        { "exit 3", true }, // xdg-open: no tool for this kind of file
        { "exit 4", true }, // xdg-open: the tool failed
        { "kill -9 $$", true }, // killed: nothing opened
        { "exit 0", false }, { "/bin/sleep 4", false }, // a viewer that stays open has the file
    };
    for (const Row &row : rows) {
        QFile::remove(argsFile);
        QFile script(QDir(bin).filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > '") + QFile::encodeName(argsFile) + "'\n"
            + row.opener + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        windows.help->close();
        QElapsedTimer clock;
        clock.start();
        ui(*windows.form).HelpHelp1->trigger();
        // The window never waits for the opener's answer.
        EXPECT_LT(clock.elapsed(), 500) << row.opener;
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(argsFile); }, 5000)) << row.opener;
        if (row.windowShown)
            EXPECT_TRUE(QTest::qWaitFor([&] { return windows.help->isVisible(); }, 5000)) << row.opener;
        else
            QTest::qWait(2300); // past the time the opener has to fail in
        EXPECT_EQ(windows.help->isVisible(), row.windowShown) << row.opener;
        QFile args(argsFile);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly)) << "the opener ran: " << row.opener;
        EXPECT_EQ(QString::fromLocal8Bit(args.readAll()).trimmed(), folder.filePath(QStringLiteral("qln.chm")));
    }
    windows.help->close();
    // The about box's addresses go to the same opener, which here stays for seconds: not waited for.
    QFile::remove(argsFile);
    QElapsedTimer clock;
    clock.start();
    windows.about->SendEmail1Execute();
    EXPECT_LT(clock.elapsed(), 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(argsFile); }, 5000));
    qputenv("PATH", previousPath);
    QDir::setCurrent(previousFolder);
}

TEST_F(HelpAboutTest, HelpButtonsOfTheScaleAndTipsWindowsShowTheHelpWindowModally)
{
    putHelpFile(folder.path()); // never used by these buttons
    std::vector<bool> modal;
    ModalWatcher watcher([&](QWidget *w, int) {
        if (w == &help()) {
            modal.push_back(w->isModal() && help().Memo1->lineWrapMode() == QPlainTextEdit::WidgetWidth);
            w->close();
        }
    });
    ui(*windows.scale).HelpButton->click();
    windows.tips->HelpButton->click();
    ui(form()).HelpHelp1->trigger(); // with the help file present this goes to the desktop, not to the window
    ui(form()).HelpForm->show(); // open without being modal: the button still shows it modally
    windows.tips->HelpButton->click();
    EXPECT_EQ(modal, (std::vector<bool> { true, true, true }));
    EXPECT_EQ(shell.opened.size(), 1u);
    EXPECT_FALSE(help().isVisible());
}

TEST_F(HelpAboutTest, HelpHookOpensTheFileOnlyForCommandAndDataZero)
{
    putHelpFile(folder.path());
    struct Row
    {
        quint16 command;
        qint32 data;
        size_t opened;
    };
    size_t expected = 0;
    for (const Row &row : { Row { 1, 0, 0 }, Row { 0, 7, 0 }, Row { 0, 0, 1 } }) {
        bool callHelp = true;
        EXPECT_FALSE(form().HH(row.command, row.data, callHelp));
        EXPECT_FALSE(callHelp);
        expected += row.opened;
        EXPECT_EQ(shell.opened.size(), expected) << "command " << row.command << " data " << row.data;
    }
}

TEST_F(HelpAboutTest, HelpWindowShownAgainComesToTheFrontWithItsScrollPosition)
{
    ui(form()).HelpHelp1->trigger();
    QTest::keyClick(help().Memo1, Qt::Key_PageDown);
    const int scrolled = help().Memo1->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    ui(form()).HelpHelp1->trigger();
    EXPECT_TRUE(help().isVisible());
    EXPECT_EQ(help().Memo1->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(help().windowTitle(), QStringLiteral("Help"));
    const QImage icon = help().windowIcon().pixmap(48, 48).toImage();
    ASSERT_EQ(icon.size(), QSize(48, 48));
    EXPECT_GT(qAlpha(icon.pixel(12, 24)), 0) << "the window's own icon is drawn";
}

TEST_F(HelpAboutTest, TypedKeysCloseTheHelpWindowAndMovingKeysScroll)
{
    struct Row
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    const Row rows[] = {
        { Qt::Key_Escape, Qt::NoModifier, true },
        { Qt::Key_Return, Qt::NoModifier, true },
        { Qt::Key_Space, Qt::NoModifier, true },
        { Qt::Key_A, Qt::NoModifier, true },
        { Qt::Key_Q, Qt::ShiftModifier, true },
        { Qt::Key_7, Qt::NoModifier, true },
        { Qt::Key_Backspace, Qt::NoModifier, true },
        { Qt::Key_Down, Qt::NoModifier, false },
        { Qt::Key_Up, Qt::NoModifier, false },
        { Qt::Key_PageDown, Qt::NoModifier, false },
        { Qt::Key_PageUp, Qt::NoModifier, false },
        { Qt::Key_Shift, Qt::ShiftModifier, false },
    };
    for (const Row &row : rows) {
        ui(form()).HelpHelp1->trigger();
        QScrollBar *bar = help().Memo1->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        const int before = bar->value();
        QTest::keyClick(help().Memo1, row.key, row.modifiers);
        EXPECT_EQ(help().isVisible(), !row.closes) << "key " << QKeySequence(row.key).toString().toStdString();
        if (row.key == Qt::Key_Down || row.key == Qt::Key_PageDown) {
            EXPECT_GT(bar->value(), before);
        }
        if (row.key == Qt::Key_Up || row.key == Qt::Key_PageUp) {
            EXPECT_LT(bar->value(), before);
        }
    }
}

TEST_F(HelpAboutTest, HelpTextWrapsToTheWindowAndReWrapsWhenResized)
{
    ui(form()).HelpHelp1->trigger();
    QPlainTextEdit *memo = help().Memo1;
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
    QTextBlock paragraph = memo->document()->firstBlock();
    while (paragraph.isValid() && !paragraph.text().startsWith(QLatin1String("Quillon is a point digitizer")))
        paragraph = paragraph.next();
    ASSERT_TRUE(paragraph.isValid());
    QCoreApplication::processEvents();
    const int wideLines = paragraph.layout()->lineCount();
    EXPECT_GT(wideLines, 1);
    help().resize(help().width() / 2, help().height());
    QCoreApplication::processEvents();
    EXPECT_GT(paragraph.layout()->lineCount(), wideLines);
}

TEST(HelpText, HasEverySectionInOrderAndTheBuildsContactDetails)
{
    const QStringList lines = THelpForm::helpText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Quillon"));
    EXPECT_EQ(lines[2], QStringLiteral("Select & Record Image File Point Coordinates"));
    const QStringList sections = {
        QStringLiteral("What is Quillon?"),
        QStringLiteral("Fast Start"),
        QStringLiteral("Screen Display"),
        QStringLiteral("Install"),
        QStringLiteral("UnInstall"),
        QStringLiteral("Buttons, Menu Items, Flyover Hints"),
        QStringLiteral("File New"),
        QStringLiteral("File Open"),
        QStringLiteral("File Save and File Save As"),
        QStringLiteral("Points kept when Quillon is ended"),
        QStringLiteral("File Print"),
        QStringLiteral("Edit Undo"),
        QStringLiteral("Edit Redo"),
        QStringLiteral("Edit Cut"),
        QStringLiteral("Edit Copy"),
        QStringLiteral("Edit Paste"),
        QStringLiteral("Edit Delete Points"),
        QStringLiteral("View Zoom In"),
        QStringLiteral("View Zoom Out"),
        QStringLiteral("Options Cursor Style"),
        QStringLiteral("Options Point Style"),
        QStringLiteral("Options Point Color"),
        QStringLiteral("Options Sound"),
        QStringLiteral("Options Startup Tips"),
        QStringLiteral("Options Scale Units"),
        QStringLiteral("Options Chart Axes"),
        QStringLiteral("Extract"),
        QStringLiteral("Saved Settings"),
        QStringLiteral("Program Support"),
    };
    // Each heading stands on a line of its own between empty lines, after the one before it.
    int from = 0;
    for (const QString &heading : sections) {
        const int at = lines.indexOf(heading, from);
        ASSERT_GT(at, 0) << heading.toStdString() << " missing or out of order";
        EXPECT_TRUE(lines[at - 1].isEmpty() && lines.value(at + 1).isEmpty()) << heading.toStdString();
        from = at + 1;
    }

    // The sample settings file: the section line and all twelve keys in the order they are written.
    const QStringList keys = { QStringLiteral("MAXIMIZED"), QStringLiteral("WINDOW TOP"), QStringLiteral("WINDOW LEFT"),
        QStringLiteral("WINDOW WIDTH"), QStringLiteral("WINDOW HEIGHT"), QStringLiteral("DIRECTORY"),
        QStringLiteral("CURSOR"), QStringLiteral("POINT STYLE"), QStringLiteral("POINT COLOR"), QStringLiteral("SOUND"),
        QStringLiteral("STARTUP TIPS"), QStringLiteral("TIP NUMBER") };
    const int sample = lines.indexOf(QStringLiteral("[SETTINGS]"), lines.indexOf(QStringLiteral("Saved Settings")));
    ASSERT_GT(sample, 0);
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_TRUE(lines.value(sample + 1 + i).startsWith(keys[i] + QLatin1Char('='))) << keys[i].toStdString();

    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QLatin1String("@QLN_")));
    EXPECT_TRUE(text.contains(QStringLiteral(QLN_SUPPORT_EMAIL)));
    EXPECT_TRUE(text.contains(QStringLiteral(QLN_HOME_PAGE)));
}

// Every key a command of the main window answers to is named in the help, and so is every way in that has
// no menu item of its own to find it by.
TEST_F(HelpAboutTest, HelpNamesEveryShortcutAndEveryWayIn)
{
    const QString text = THelpForm::helpText();
    // A key counts only when named whole, so "Ctrl+S" inside "Ctrl+Shift+S" does not.
    static const char kAfterKey[] = { ' ', ',', ')' };
    QStringList keys;
    for (const QAction *action : form().findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
    ASSERT_GE(keys.size(), 16) << keys.join(QLatin1Char(' ')).toStdString();
    for (QString key : keys) {
        if (key == QLatin1String("Del"))
            key = QStringLiteral("Delete");
        const bool named = std::any_of(std::begin(kAfterKey), std::end(kAfterKey),
            [&](char after) { return text.contains(key + QLatin1Char(after)); });
        EXPECT_TRUE(named) << key.toStdString();
    }
    for (const char *says : { "Open Recent", "\"qln FILE\"", "\"qln --help\"", "\"qln --version\"",
             "when Quillon was ended?", ".local/state/quillon", ".config/quillon", "[RECENT PICTURES]",
             "already exists. Do you want to replace it?", "\".dxf\" is saved as a DXF drawing",
             "under the mouse pointer stays" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(says))) << says;
}

TEST_F(HelpAboutTest, AboutAndSupportShowTheSameModalBox)
{
    std::vector<bool> modal;
    ModalWatcher watcher([&](QWidget *w, int) {
        modal.push_back(w->isModal());
        w->close();
    });
    ui(form()).HelpAbout1->trigger();
    ui(form()).HelpSupport1->trigger();
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[0], &about());
    EXPECT_EQ(watcher.seen[1], &about());
    EXPECT_EQ(modal, (std::vector<bool> { true, true }));
    EXPECT_EQ(about().windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about().ProductName->text(), QStringLiteral("Quillon 1.0"));
}

TEST_F(HelpAboutTest, LinksTurnRedUnderTheMouseAndNavyAgainWhenItLeaves)
{
    const QColor navy(0, 0, 128);
    const QColor red(255, 0, 0);
    about().show();
    for (QLabel *link : { about().EmailLabel, about().HomePageLabel }) {
        EXPECT_EQ(link->palette().color(QPalette::WindowText), navy);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(link, &enter);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), red) << link->text().toStdString();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), navy) << link->text().toStdString();
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    about().close();
}

TEST_F(HelpAboutTest, LinksAndButtonsHandTheMailAndWebAddressesToTheDesktop)
{
    const QUrl mail(QStringLiteral("mailto:%1?subject=Your%20Program").arg(QStringLiteral(QLN_SUPPORT_EMAIL)));
    const QUrl web(QStringLiteral(QLN_HOME_PAGE));
    about().show();
    QWidget *const targets[]
        = { about().EmailLabel, about().SendEmailButton, about().HomePageLabel, about().HomePageButton };
    const QUrl expected[] = { mail, mail, web, web };
    for (size_t i = 0; i < std::size(targets); ++i) {
        shell.opened.clear();
        QTest::mouseClick(targets[i], Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        ASSERT_EQ(shell.opened.size(), 1u) << i;
        EXPECT_EQ(shell.opened[0].toString(QUrl::FullyEncoded), expected[i].toString(QUrl::FullyEncoded)) << i;
    }
    EXPECT_EQ(about().EmailLabel->text(), QStringLiteral(QLN_SUPPORT_EMAIL));
    EXPECT_EQ(about().HomePageLabel->text(), QStringLiteral(QLN_HOME_PAGE));
    about().close();
}

TEST(SupportAddresses, MailUrlKeepsTheAddressOutOfTheQueryAndWebUrlsMustBeWebAddresses)
{
    struct MailRow
    {
        const char *address;
        const char *url;
    };
    for (const MailRow &row : {
             MailRow { "help@quillon.example", "mailto:help@quillon.example?subject=Your%20Program" },
             MailRow { "a?subject=x@example.org", "mailto:a%3Fsubject=x@example.org?subject=Your%20Program" },
             MailRow { "who#@example.org", "mailto:who%23@example.org?subject=Your%20Program" },
             MailRow { " pad@example.org ", "mailto:pad@example.org?subject=Your%20Program" },
         })
        EXPECT_EQ(qln::supportMailUrl(QString::fromUtf8(row.address)).toString(QUrl::FullyEncoded),
            QString::fromUtf8(row.url))
            << row.address;

    struct WebRow
    {
        const char *address;
        bool accepted;
    };
    for (const WebRow &row : { WebRow { "https://www.example.com/", true }, WebRow { "http://example.org/help", true },
             WebRow { "file:///usr/bin/xterm", false }, WebRow { "javascript:alert(1)", false },
             WebRow { "www.example.com", false }, WebRow { "", false } })
        EXPECT_EQ(qln::homePageUrl(QString::fromUtf8(row.address)).isEmpty(), !row.accepted) << row.address;
}

} // namespace
