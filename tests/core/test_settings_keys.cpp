// The settings keys' table: names and order, each reading rule and default, and writing back.
#include "ini/SettingsKeys.h"

#include <gtest/gtest.h>

using namespace qln;

namespace {

const QString kSection = QStringLiteral("SETTINGS");

// The values in force before reading, different from every fixed default, so a default shows.
Preferences inForce()
{
    Preferences p;
    p.windowTop = 11;
    p.windowLeft = 12;
    p.windowWidth = 613;
    p.windowHeight = 414;
    p.directory = QStringLiteral("/home/user/Documents");
    p.cursorStyle = 5;
    p.pointStyle = 3;
    p.pointColor = 0x00FF00;
    p.tipNumber = 4;
    return p;
}

Preferences read(const char *fileText)
{
    Preferences p = inForce();
    readSettings(IniDocument::parse(QByteArray(fileText)), kSection, p);
    return p;
}

} // namespace

TEST(SettingsKeys, KeysInTheirOrderEachFillingOnePreference)
{
    const char *names[]
        = { "MAXIMIZED", "WINDOW TOP", "WINDOW LEFT", "WINDOW WIDTH", "WINDOW HEIGHT", "DIRECTORY", "CURSOR",
              "POINT STYLE", "POINT COLOR", "SOUND", "STARTUP TIPS", "TIP NUMBER", "UNCERTAINTY", "SNAP TO CENTRE" };
    ASSERT_EQ(settingsKeys().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        const SettingsKey &key = settingsKeys()[i];
        EXPECT_STREQ(key.name, names[i]);
        EXPECT_EQ(int(key.yesNo != nullptr) + int(key.integer != nullptr) + int(key.text != nullptr), 1) << key.name;
        EXPECT_EQ(key.yesNo != nullptr, key.rule == SettingsRule::YesNo) << key.name;
        EXPECT_EQ(key.text != nullptr, key.rule == SettingsRule::Text) << key.name;
    }
}

TEST(SettingsKeys, MissingKeysReadAsTheirDefaults)
{
    const Preferences p = read("");
    const Preferences was = inForce();
    EXPECT_TRUE(p.maximized);
    EXPECT_TRUE(p.sound);
    EXPECT_TRUE(p.startupTips);
    EXPECT_EQ(p.directory, was.directory);
    EXPECT_EQ(p.cursorStyle, was.cursorStyle);
    EXPECT_EQ(p.pointStyle, was.pointStyle);
    EXPECT_EQ(p.pointColor, was.pointColor);
    EXPECT_EQ(p.tipNumber, was.tipNumber);
}

TEST(SettingsKeys, EachRuleReadsItsValues)
{
    struct Row
    {
        const char *text;
        std::function<bool(const Preferences &)> holds;
    };
    const Row rows[] = {
        { "[SETTINGS]\nMAXIMIZED=7\n", [](const Preferences &p) { return p.maximized; } },
        { "[SETTINGS]\nMAXIMIZED=0\nSOUND=0\nSTARTUP TIPS=0\n",
            [](const Preferences &p) { return !p.maximized && !p.sound && !p.startupTips; } },
        { "[SETTINGS]\nSOUND=off\n", [](const Preferences &p) { return p.sound; } },
        { "[SETTINGS]\nPOINT STYLE=257\n", [](const Preferences &p) { return p.pointStyle == 1; } },
        { "[SETTINGS]\nPOINT STYLE=-1\n", [](const Preferences &p) { return p.pointStyle == 255; } },
        { "[SETTINGS]\nPOINT COLOR=-1\n", [](const Preferences &p) { return p.pointColor == -1; } },
        { "[SETTINGS]\nPOINT COLOR=$FF\n", [](const Preferences &p) { return p.pointColor == 255; } },
        { "[SETTINGS]\nPOINT COLOR=0x10\n", [](const Preferences &p) { return p.pointColor == 16; } },
        { "[SETTINGS]\nCURSOR=twelve\n", [](const Preferences &p) { return p.cursorStyle == 5; } },
        { "[settings]\ncursor=2\ntip number=9\n",
            [](const Preferences &p) { return p.cursorStyle == 2 && p.tipNumber == 9; } },
        { "[SETTINGS]\nDIRECTORY=\n", [](const Preferences &p) { return p.directory.isEmpty(); } },
        { "[SETTINGS]\nDIRECTORY=/gone/folder\n",
            [](const Preferences &p) { return p.directory == QStringLiteral("/gone/folder"); } },
    };
    for (const Row &r : rows)
        EXPECT_TRUE(r.holds(read(r.text))) << r.text;
}

TEST(SettingsKeys, WindowBoundsAreReadOnlyInTheNormalStateWithThePresentOnesAsDefaults)
{
    const char *bounds = "[SETTINGS]\nMAXIMIZED=%1\nWINDOW TOP=50\nWINDOW LEFT=60\nWINDOW HEIGHT=500\n";
    Preferences maximized = inForce();
    readSettings(IniDocument::parse(QString::fromLatin1(bounds).arg(1).toLatin1()), kSection, maximized);
    EXPECT_EQ(maximized.windowTop, 11) << "ignored while maximized";
    EXPECT_EQ(maximized.windowHeight, 414);

    Preferences normal = inForce();
    int calls = 0;
    readSettings(
        IniDocument::parse(QString::fromLatin1(bounds).arg(0).toLatin1()), kSection, normal, [&](Preferences &p) {
            ++calls;
            EXPECT_FALSE(p.maximized);
            p.windowWidth = 700; // the window's present width, once it is normal
        });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(normal.windowTop, 50);
    EXPECT_EQ(normal.windowLeft, 60);
    EXPECT_EQ(normal.windowHeight, 500);
    EXPECT_EQ(normal.windowWidth, 700) << "a missing width stays as it is";
}

TEST(SettingsKeys, WritingGivesEveryKeyInOrderAndReadsBackTheSame)
{
    Preferences p = inForce();
    p.maximized = false;
    p.sound = false;
    p.pointColor = -1;
    IniDocument ini = IniDocument::parse("[SETTINGS]\nTIP NUMBER=1\nMY OWN KEY=kept\n");
    writeSettings(ini, kSection, p);
    QStringList expected;
    for (const SettingsKey &key : settingsKeys())
        if (QLatin1String(key.name) != QLatin1String("TIP NUMBER") && !key.writtenWhenSet)
            expected += QString::fromLatin1(key.name);
    EXPECT_EQ(
        ini.keys(kSection), QStringList({ QStringLiteral("TIP NUMBER"), QStringLiteral("MY OWN KEY") }) + expected)
        << "known keys updated in place, new ones added in the table's order";
    EXPECT_EQ(ini.value(kSection, u"MAXIMIZED"), QStringLiteral("0"));
    EXPECT_EQ(ini.value(kSection, u"POINT COLOR"), QStringLiteral("-1"));
    Preferences back;
    readSettings(ini, kSection, back);
    EXPECT_EQ(back.windowTop, p.windowTop);
    EXPECT_EQ(back.windowHeight, p.windowHeight);
    EXPECT_EQ(back.directory, p.directory);
    EXPECT_EQ(back.cursorStyle, p.cursorStyle);
    EXPECT_EQ(back.pointStyle, p.pointStyle);
    EXPECT_EQ(back.pointColor, -1);
    EXPECT_FALSE(back.sound);
    EXPECT_EQ(back.tipNumber, p.tipNumber);
}

// Options added later are written once they are on, and kept (as 0) once they are in the file: a user
// who never turns them on keeps the file as it was.
TEST(SettingsKeys, LaterOptionsAreWrittenOnceSet)
{
    Preferences p = inForce();
    IniDocument ini = IniDocument::parse("[SETTINGS]\n");
    writeSettings(ini, kSection, p);
    EXPECT_FALSE(ini.value(kSection, u"UNCERTAINTY"));
    EXPECT_FALSE(read("[SETTINGS]\n").uncertainty);
    p.uncertainty = true;
    writeSettings(ini, kSection, p);
    EXPECT_EQ(ini.value(kSection, u"UNCERTAINTY"), QStringLiteral("1"));
    Preferences back;
    readSettings(ini, kSection, back);
    EXPECT_TRUE(back.uncertainty);
    p.uncertainty = false;
    writeSettings(ini, kSection, p);
    EXPECT_EQ(ini.value(kSection, u"UNCERTAINTY"), QStringLiteral("0"));
}
