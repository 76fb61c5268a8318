// The zoom keys as a real keyboard types them: on a US layout "+" needs Shift, and the keypad has keys
// of its own. Typed through the X server (xdotool), so the desktop's own key mapping decides.
#include "FormHarness.h"

#include <QProcess>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

TEST(KeysOnX11, ZoomKeysAsTheKeyboardTypesThem)
{
    FormHarness h;
    TForm1 &f = h.form();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ui(f).StringGrid1->setFocus();
    struct Row
    {
        const char *keys;
        int zoom;
    };
    for (const Row &row : { Row { "ctrl+plus", 125 }, Row { "ctrl+equal", 150 }, Row { "ctrl+KP_Add", 200 },
             Row { "ctrl+minus", 150 }, Row { "ctrl+KP_Subtract", 125 } }) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                      { QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QString::fromLatin1(row.keys) }),
            0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.ZoomPercent() == row.zoom; }, 3000))
            << row.keys << ": zoom " << f.ZoomPercent();
    }
}

} // namespace
