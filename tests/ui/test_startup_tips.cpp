#include "BuildInfo.h"
#include "FormHarness.h"
#include "HelpTestSupport.h"
#include "HelpUnit.h"
#include "StartupTipsUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

const QString kTipHeader = QString(40, QLatin1Char(' ')) + QStringLiteral("TIP");

QStringList memoLines(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

TStartupTipsForm &tips(FormHarness &h)
{
    return *h.windows->tips;
}

// The text box that shows the current tip.
const QPlainTextEdit *shownMemo(TStartupTipsForm &t)
{
    EXPECT_NE(t.Memo1->isHidden(), t.Memo2->isHidden()) << "exactly one text box must be visible";
    return t.Memo1->isHidden() ? t.Memo2 : t.Memo1;
}

QString settingsFile(FormHarness &h)
{
    QFile ini(h.iniPath());
    EXPECT_TRUE(ini.open(QIODevice::ReadOnly));
    return QString::fromUtf8(ini.readAll());
}

TEST(StartupTips, ShowTipRunsThroughTheCycleWithExactTexts)
{
    FormHarness h;
    TForm1 &f = h.form();
    TStartupTipsForm &t = tips(h);

    ui(f).TipNumber = 1;
    t.ShowTip();
    EXPECT_TRUE(t.Memo2->isHidden());
    ASSERT_EQ(shownMemo(t), t.Memo1);
    const QStringList fastStart = memoLines(t.Memo1);
    ASSERT_EQ(fastStart.size(), 13);
    EXPECT_EQ(fastStart[0], QString());
    EXPECT_EQ(fastStart[1], QString(34, QLatin1Char(' ')) + QStringLiteral("Fast Start"));
    EXPECT_EQ(fastStart[2], QString());
    EXPECT_EQ(fastStart[3], QStringLiteral("Click on the File Menu, Open,  and the file dialog "));
    EXPECT_EQ(fastStart[4], QStringLiteral("box  appears.   Select  and  open  any  JPG, GIF or BMP "));
    EXPECT_EQ(fastStart[10], QStringLiteral("different  locations.   Each  location  you  click  is  recorded. "));
    EXPECT_EQ(fastStart[12], QStringLiteral("menu item, or the right mouse button."));
    EXPECT_EQ(ui(f).TipNumber, 2);

    const QString email = QStringLiteral(QLN_SUPPORT_EMAIL);
    const QString web = QStringLiteral(QLN_HOME_PAGE);
    const QString fax = QStringLiteral("FAX: ") + QStringLiteral(QLN_FAX_NUMBER);
    QStringList address;
    for (const QString &part : QStringLiteral(QLN_POSTAL_ADDRESS).split(QLatin1Char(',')))
        address << part.trimmed();
    ASSERT_EQ(address.size(), 3) << "the postal address setting must name three lines";
    const std::map<int, QStringList> exact = {
        { 2,
            { QString(), kTipHeader, QString(),
                QStringLiteral(
                    "The data line on the bottom of the screen shows the radius through the last 3 points, the "
                    "distance between the last 2 points, and the X and Y coordinates of the current cursor "
                    "position.") } },
        { 3,
            { QString(), kTipHeader, QString(),
                QStringLiteral("You can also copy and paste images into this program by using the clipboard.") } },
        { 15,
            { QString(), kTipHeader, QString(),
                QStringLiteral("This program can open pictures as large as 30000 by 30000 pixels.") } },
        { 22,
            { QString(), kTipHeader, QString(),
                QStringLiteral("To load an image that is not a JPG, GIF, or BMP, choose All Files in the open dialog, "
                               "or open the image in any other program and then use the clipboard to copy the image "
                               "and then paste the image into this program.") } },
        { 10,
            QStringList { QString(), QStringLiteral("Contact information for program support:"), QString(), email,
                QString(), web, QString(), fax, QString() }
                + address },
        { 19,
            { QString(), QStringLiteral("Click the little book button for program help."), QString(),
                QStringLiteral("Help is also available at:"), QString(), web, QString(),
                QStringLiteral("email: ") + email, QString(), fax } },
        { 23,
            { QString(), kTipHeader, QString(),
                QStringLiteral(
                    "To find the DISTANCE between any 2 points, just click on each of the points and read the "
                    "bottom of the screen where it says \"Distance:\"  The distance is recalculated with each "
                    "click so it always shows the distance between the last 2 points.") } },
        { 25,
            { QString(), kTipHeader, QString(),
                QStringLiteral("Don't ever play cards with anyone who's first name is a city.") } },
    };
    QStringList texts;
    for (int n = 2; n <= TStartupTipsForm::TipCount; ++n) {
        t.ShowTip();
        ASSERT_EQ(shownMemo(t), t.Memo2) << "tip " << n;
        const QStringList lines = memoLines(t.Memo2);
        if (const auto row = exact.find(n); row != exact.end()) {
            EXPECT_EQ(lines, row->second) << "tip " << n;
        }
        if (n == 10 || n == 19) {
            EXPECT_FALSE(lines.contains(kTipHeader)) << "tip " << n;
        } else {
            ASSERT_EQ(lines.size(), 4) << "tip " << n;
            EXPECT_EQ(lines[1], kTipHeader) << "tip " << n;
            EXPECT_FALSE(lines[3].isEmpty()) << "tip " << n;
            EXPECT_FALSE(texts.contains(lines[3])) << "tip " << n << " repeats an earlier one";
            texts << lines[3];
        }
        EXPECT_EQ(ui(f).TipNumber, n + 1);
    }
    t.ShowTip(); // 26 comes round to 1
    EXPECT_EQ(shownMemo(t), t.Memo1);
    EXPECT_EQ(ui(f).TipNumber, 2);
}

TEST(StartupTips, EveryTipFitsItsBoxAndTheFirstKeepsItsLineLayout)
{
    FormHarness h;
    TStartupTipsForm &t = tips(h);
    ui(h.form()).TipNumber = 1;
    t.show();
    for (int n = 1; n <= TStartupTipsForm::TipCount; ++n) {
        if (n > 1)
            t.ShowTip();
        QCoreApplication::processEvents();
        const QPlainTextEdit *memo = shownMemo(t);
        qreal height = 2 * memo->document()->documentMargin();
        for (QTextBlock b = memo->document()->firstBlock(); b.isValid(); b = b.next()) {
            ASSERT_NE(b.layout(), nullptr);
            height += b.layout()->boundingRect().height();
            // The first tip is laid out line by line; a wrapped line would break its layout.
            if (n == 1) {
                EXPECT_EQ(b.layout()->lineCount(), 1) << "line " << b.blockNumber() << ": " << b.text().toStdString();
            }
        }
        EXPECT_LE(height, memo->viewport()->height()) << "tip " << n << " needs scrolling";
    }
    t.hide();
}

TEST(StartupTips, TabVisitsCheckBoxFirstMemoCloseHelpNextTipAndTheSecondMemo)
{
    FormHarness h;
    TStartupTipsForm &t = tips(h);
    const auto order = [&](int tip) {
        ui(h.form()).TipNumber = tip;
        t.show();
        t.CheckBox1->setFocus();
        QStringList visited;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(t.focusWidget(), Qt::Key_Tab);
            visited << t.focusWidget()->objectName();
        }
        t.hide();
        return visited.join(QLatin1Char(' '));
    };
    // Only the text box in use takes part.
    EXPECT_EQ(order(1), QStringLiteral("Memo1 CloseButton HelpButton NextTipButton CheckBox1"));
    EXPECT_EQ(order(2), QStringLiteral("CloseButton HelpButton NextTipButton Memo2 CheckBox1"));
}

TEST(StartupTips, ANumberOutOfRangeShowsTipOne)
{
    FormHarness h;
    for (int stored : { 0, 26, -4, 1000 }) {
        ui(h.form()).TipNumber = stored;
        tips(h).ShowTip();
        EXPECT_EQ(shownMemo(tips(h)), tips(h).Memo1) << stored;
        EXPECT_EQ(ui(h.form()).TipNumber, 2) << stored;
    }
}

// What the start-up shows for a given settings file, and what it writes back at exit.
struct StartRow
{
    const char *ini;
    bool opens;
    int firstTip; // shown at start (0: none)
    int nextTips; // further tips stepped to with Next Tip before closing
    const char *writtenTip; // TIP NUMBER at exit
    const char *writtenShow;
};

void PrintTo(const StartRow &row, std::ostream *out)
{
    *out << "settings \"" << row.ini << "\"";
}

class StartupTipsAtStart : public ::testing::TestWithParam<StartRow>
{
};

TEST_P(StartupTipsAtStart, OpensWithTheStoredTipAndWritesTheNextOne)
{
    const StartRow row = GetParam();
    std::vector<QStringList> shown;
    int stepsLeft = row.nextTips;
    ModalWatcher watcher([&](QWidget *w, int) {
        auto *t = qobject_cast<TStartupTipsForm *>(w);
        ASSERT_NE(t, nullptr);
        shown.push_back(memoLines(shownMemo(*t)));
        while (stepsLeft-- > 0) {
            t->NextTipButton->click();
            shown.push_back(memoLines(shownMemo(*t)));
        }
        t->CloseButton->click();
    });
    FormHarness h(QString::fromUtf8(row.ini));
    TForm1 &f = h.form();
    // Made after the first paint, the tips window still shows the stored tip at start.
    EXPECT_FALSE(h.otherWindowsBeforeFirstPaint);
    ASSERT_NE(h.windows->tips, nullptr);
    ASSERT_EQ(watcher.seen.size(), row.opens ? 1u : 0u);
    if (row.opens) {
        ASSERT_EQ(shown.size(), size_t(row.nextTips + 1));
        for (int i = 0; i <= row.nextTips; ++i)
            EXPECT_EQ(
                shown[size_t(i)], TStartupTipsForm::tipLines((row.firstTip + i - 1) % TStartupTipsForm::TipCount + 1));
    }
    EXPECT_EQ(ui(f).OptionsStartupTips->isChecked(), row.opens);
    EXPECT_EQ(tips(h).CheckBox1->isChecked(), !row.opens);
    f.close();
    const QString written = settingsFile(h);
    EXPECT_TRUE(written.contains(QStringLiteral("TIP NUMBER=") + QString::fromUtf8(row.writtenTip)))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("STARTUP TIPS=") + QString::fromUtf8(row.writtenShow)))
        << written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, StartupTipsAtStart,
    ::testing::Values(StartRow { "", true, 1, 0, "2", "1" },
        StartRow { "[SETTINGS]\nTIP NUMBER=3\n", true, 3, 1, "5", "1" },
        StartRow { "[SETTINGS]\nTIP NUMBER=25\n", true, 25, 1, "2", "1" },
        StartRow { "[SETTINGS]\nSTARTUP TIPS=0\nTIP NUMBER=7\n", false, 0, 0, "7", "0" }));

enum class Effect { Close, Next, Help, Nothing };

struct KeyRow
{
    const char *target; // object name of the widget the key goes to; "window" for the window itself
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Effect effect;
};

void PrintTo(const KeyRow &row, std::ostream *out)
{
    *out << row.target << " " << QKeySequence(row.key | row.modifiers).toString().toStdString();
}

class StartupTipsKeys : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(StartupTipsKeys, KeysCloseStepOrOpenHelpWhereverTheFocusIs)
{
    const KeyRow row = GetParam();
    FormHarness h;
    TStartupTipsForm &t = tips(h);
    int helpShown = 0;
    ModalWatcher watcher([&](QWidget *w, int) {
        if (w == h.windows->help) {
            ++helpShown;
            EXPECT_TRUE(t.isVisible()) << "help opens above the tips window";
            w->close();
        }
    });
    // Memo1 is only on show with tip 1; Memo2 with any other.
    ui(h.form()).TipNumber = QByteArray(row.target) == "Memo1" ? 1 : 2;
    t.show();
    const int tipAfterShow = ui(h.form()).TipNumber;
    QWidget *target = QByteArray(row.target) == "window" ? static_cast<QWidget *>(&t)
                                                         : t.findChild<QWidget *>(QString::fromLatin1(row.target));
    ASSERT_NE(target, nullptr) << row.target;
    ASSERT_TRUE(target->isVisible()) << row.target;
    const bool checked = t.CheckBox1->isChecked();
    target->setFocus();
    QTest::keyClick(target, row.key, row.modifiers);
    QTest::qWait(30); // lets the watcher close a help window

    const std::string what
        = std::string(row.target) + " " + QKeySequence(row.key | row.modifiers).toString().toStdString();
    EXPECT_EQ(t.isVisible(), row.effect != Effect::Close) << what;
    EXPECT_EQ(ui(h.form()).TipNumber, tipAfterShow + (row.effect == Effect::Next ? 1 : 0)) << what;
    EXPECT_EQ(helpShown, row.effect == Effect::Help ? 1 : 0) << what;
    EXPECT_EQ(t.CheckBox1->isChecked(), checked) << what << ": the key must not toggle the check box";
    t.hide();
}

INSTANTIATE_TEST_SUITE_P(Rows, StartupTipsKeys,
    ::testing::Values(KeyRow { "Memo1", Qt::Key_N, Qt::NoModifier, Effect::Next },
        KeyRow { "Memo1", Qt::Key_N, Qt::ShiftModifier, Effect::Next },
        KeyRow { "Memo1", Qt::Key_H, Qt::NoModifier, Effect::Help },
        KeyRow { "Memo1", Qt::Key_H, Qt::ShiftModifier, Effect::Help },
        KeyRow { "Memo1", Qt::Key_C, Qt::NoModifier, Effect::Close },
        KeyRow { "Memo1", Qt::Key_C, Qt::ShiftModifier, Effect::Close },
        KeyRow { "Memo1", Qt::Key_Space, Qt::NoModifier, Effect::Close },
        KeyRow { "Memo1", Qt::Key_Return, Qt::NoModifier, Effect::Close },
        KeyRow { "Memo1", Qt::Key_Escape, Qt::NoModifier, Effect::Close },
        KeyRow { "Memo1", Qt::Key_X, Qt::NoModifier, Effect::Nothing },
        KeyRow { "Memo1", Qt::Key_Down, Qt::NoModifier, Effect::Nothing },
        KeyRow { "Memo2", Qt::Key_N, Qt::NoModifier, Effect::Next },
        KeyRow { "Memo2", Qt::Key_H, Qt::NoModifier, Effect::Help },
        KeyRow { "Memo2", Qt::Key_Escape, Qt::NoModifier, Effect::Close },
        KeyRow { "Memo2", Qt::Key_Enter, Qt::NoModifier, Effect::Close },
        KeyRow { "CheckBox1", Qt::Key_N, Qt::NoModifier, Effect::Next },
        KeyRow { "CheckBox1", Qt::Key_H, Qt::NoModifier, Effect::Help },
        KeyRow { "CheckBox1", Qt::Key_C, Qt::ShiftModifier, Effect::Close },
        KeyRow { "CheckBox1", Qt::Key_Space, Qt::NoModifier, Effect::Close },
        KeyRow { "CheckBox1", Qt::Key_Return, Qt::NoModifier, Effect::Close },
        KeyRow { "CheckBox1", Qt::Key_Q, Qt::NoModifier, Effect::Nothing },
        KeyRow { "window", Qt::Key_N, Qt::NoModifier, Effect::Next },
        KeyRow { "window", Qt::Key_C, Qt::NoModifier, Effect::Close },
        // A focused button presses itself on Space and Enter; Esc still presses Close, and
        // N, H and C act like the buttons' access keys.
        KeyRow { "NextTipButton", Qt::Key_Space, Qt::NoModifier, Effect::Next },
        KeyRow { "NextTipButton", Qt::Key_Return, Qt::NoModifier, Effect::Next },
        KeyRow { "HelpButton", Qt::Key_Space, Qt::NoModifier, Effect::Help },
        KeyRow { "HelpButton", Qt::Key_Return, Qt::NoModifier, Effect::Help },
        KeyRow { "NextTipButton", Qt::Key_Escape, Qt::NoModifier, Effect::Close },
        KeyRow { "HelpButton", Qt::Key_N, Qt::NoModifier, Effect::Next },
        KeyRow { "NextTipButton", Qt::Key_H, Qt::NoModifier, Effect::Help },
        KeyRow { "NextTipButton", Qt::Key_C, Qt::NoModifier, Effect::Close }));

TEST(StartupTips, CheckBoxAndMenuCheckAgreeBothWays)
{
    int opened = 0;
    QStringList shownText;
    FormHarness h; // tips off in the settings file
    TForm1 &f = h.form();
    TStartupTipsForm &t = tips(h);
    ModalWatcher watcher([&](QWidget *w, int) {
        if (w == &t) {
            ++opened;
            shownText = memoLines(shownMemo(t));
            t.CloseButton->click();
        }
    });
    ASSERT_FALSE(ui(f).ShowTips);
    ASSERT_TRUE(t.CheckBox1->isChecked());
    ASSERT_FALSE(ui(f).OptionsStartupTips->isChecked());

    t.CheckBox1->click(); // unticking "Don't show" puts the mark back
    EXPECT_TRUE(ui(f).OptionsStartupTips->isChecked());
    EXPECT_TRUE(ui(f).ShowTips);
    t.CheckBox1->click();
    EXPECT_FALSE(ui(f).OptionsStartupTips->isChecked());
    EXPECT_FALSE(ui(f).ShowTips);
    QTest::qWait(30);
    EXPECT_EQ(opened, 0) << "the check box opens nothing";

    // The menu turning the tips on opens the window at once with the next tip; turning them off opens nothing.
    ui(f).TipNumber = 6;
    ui(f).OptionsStartupTips->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shownText, TStartupTipsForm::tipLines(6));
    EXPECT_EQ(ui(f).TipNumber, 7);
    EXPECT_TRUE(ui(f).ShowTips);
    EXPECT_FALSE(t.CheckBox1->isChecked());
    ui(f).OptionsStartupTips->trigger();
    QTest::qWait(30);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(ui(f).ShowTips);
    EXPECT_TRUE(t.CheckBox1->isChecked());
    EXPECT_EQ(ui(f).TipNumber, 7);
}

} // namespace
