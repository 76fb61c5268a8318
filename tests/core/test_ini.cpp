#include "ini/Profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <variant>
#include <vector>

using namespace qln;

namespace {

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

struct ReadCase
{
    const char *name;
    QByteArray file;
    const char *key;
    std::variant<int32_t, bool, QString> fallback;
    std::variant<int32_t, bool, QString> expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(IniRead, FindsAndConvertsTheValue)
{
    const ReadCase &c = GetParam();
    const IniDocument doc = IniDocument::parse(c.file);
    const QString key = S(c.key);
    const auto section = QStringLiteral("SETTINGS");
    if (const auto *i = std::get_if<int32_t>(&c.fallback))
        EXPECT_EQ(readProfileInteger(doc, section, key, *i), std::get<int32_t>(c.expected));
    else if (const auto *b = std::get_if<bool>(&c.fallback))
        EXPECT_EQ(readProfileBool(doc, section, key, *b), std::get<bool>(c.expected));
    else
        EXPECT_EQ(readProfileText(doc, section, key, std::get<QString>(c.fallback)), std::get<QString>(c.expected));
}

const QString kLong = QString(2999, QLatin1Char('d')) + QLatin1Char('E');

INSTANTIATE_TEST_SUITE_P(Cases, IniRead,
    ::testing::Values(ReadCase { "LowerCaseNames", "[settings]\ncursor=5\n", "CURSOR", int32_t(8), int32_t(5) },
        ReadCase {
            "MixedCaseAndBlanks", "[ SeTTings ]\n  Point Style  =  3  \n", "POINT STYLE", int32_t(1), int32_t(3) },
        ReadCase { "DollarHex", "[SETTINGS]\nPOINT COLOR=$1F\n", "POINT COLOR", int32_t(255), int32_t(31) },
        ReadCase { "ZeroXHex", "[SETTINGS]\nPOINT COLOR=0x1F\n", "POINT COLOR", int32_t(255), int32_t(31) },
        ReadCase { "UpperZeroXHex", "[SETTINGS]\nPOINT COLOR=0X00ff00\n", "POINT COLOR", int32_t(0), int32_t(0xFF00) },
        ReadCase {
            "HexFillsThirtyTwoBits", "[SETTINGS]\nPOINT COLOR=$FFFFFFFF\n", "POINT COLOR", int32_t(255), int32_t(-1) },
        ReadCase { "HexTooWide", "[SETTINGS]\nPOINT COLOR=$100000000\n", "POINT COLOR", int32_t(255), int32_t(255) },
        ReadCase { "Negative", "[SETTINGS]\nWINDOW TOP=-4\n", "WINDOW TOP", int32_t(0), int32_t(-4) },
        ReadCase { "SmallestInteger", "[SETTINGS]\nX=-2147483648\n", "X", int32_t(0), int32_t(INT32_MIN) },
        ReadCase { "DecimalOverflow", "[SETTINGS]\nX=2147483648\n", "X", int32_t(7), int32_t(7) },
        ReadCase { "TrailingJunk", "[SETTINGS]\nCURSOR=12abc\n", "CURSOR", int32_t(8), int32_t(8) },
        ReadCase { "BarePrefix", "[SETTINGS]\nCURSOR=$\n", "CURSOR", int32_t(8), int32_t(8) },
        ReadCase { "EmptyInteger", "[SETTINGS]\nCURSOR=\n", "CURSOR", int32_t(8), int32_t(8) },
        ReadCase { "WordForYesNo", "[SETTINGS]\nSOUND=off\n", "SOUND", true, true },
        ReadCase { "ZeroIsNo", "[SETTINGS]\nSOUND=0\n", "SOUND", true, false },
        ReadCase { "AnyOtherIntegerIsYes", "[SETTINGS]\nMAXIMIZED=7\n", "MAXIMIZED", false, true },
        ReadCase { "MissingKey", "[SETTINGS]\nCURSOR=3\n", "SOUND", true, true },
        ReadCase { "MissingSection", "[OTHER]\nCURSOR=3\n", "CURSOR", int32_t(8), int32_t(8) },
        ReadCase { "KeyBeforeAnySection", "CURSOR=3\n[SETTINGS]\n", "CURSOR", int32_t(8), int32_t(8) },
        ReadCase { "CommentIsNoKey", "[SETTINGS]\n;CURSOR=3\n#CURSOR=4\n", "CURSOR", int32_t(8), int32_t(8) },
        ReadCase { "FirstOfTwoWins", "[SETTINGS]\nCURSOR=3\n[settings]\nCURSOR=4\nCURSOR=5\n", "CURSOR", int32_t(8),
            int32_t(3) },
        ReadCase { "ByteOrderMark", "\xEF\xBB\xBF[SETTINGS]\r\nCURSOR=2\r\n", "CURSOR", int32_t(8), int32_t(2) },
        ReadCase {
            "EmptyTextIsNotTheDefault", "[SETTINGS]\nDIRECTORY=\n", "DIRECTORY", S("/home/u/Documents"), QString() },
        ReadCase {
            "MissingTextIsTheDefault", "[SETTINGS]\n", "DIRECTORY", S("/home/u/Documents"), S("/home/u/Documents") },
        ReadCase { "TextWithEqualsAndUtf8", "[SETTINGS]\nDIRECTORY=/p/a=b/K\xC3\xB6ln\n", "DIRECTORY", QString(),
            S("/p/a=b/K\xC3\xB6ln") },
        ReadCase { "LongTextIsCut", "[SETTINGS]\nDIRECTORY=" + kLong.toUtf8() + "\n", "DIRECTORY", QString(),
            kLong.left(2047) }),
    [](const auto &info) { return std::string(info.param.name); });

struct WriteCase
{
    const char *name;
    QByteArray before;
    std::vector<std::pair<const char *, const char *>> writes;
    QByteArray after;
};

class IniWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(IniWrite, ChangesOnlyWhatItWrites)
{
    const WriteCase &c = GetParam();
    IniDocument doc = IniDocument::parse(c.before);
    EXPECT_EQ(doc.toBytes(), c.before) << "parsing alone must not change a byte";
    for (const auto &[key, value] : c.writes)
        writeProfileText(doc, QStringLiteral("SETTINGS"), S(key), S(value));
    EXPECT_EQ(doc.toBytes().toStdString(), c.after.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite,
    ::testing::Values(WriteCase { "EmptyFile", "", { { "MAXIMIZED", "1" }, { "WINDOW TOP", "-4" } },
                          "[SETTINGS]\nMAXIMIZED=1\nWINDOW TOP=-4\n" },
        WriteCase { "HandEditedFileKeepsItsLines",
            "; my notes\r\n\r\n[Other]\r\nCURSOR=3\r\n\r\n[settings]\r\ncursor = 5  \r\n; keep me\r\n"
            "unknown=x\r\nno equals sign here\r\n\r\n[Tail]\r\nz=1",
            { { "CURSOR", "8" }, { "SOUND", "1" }, { "MAXIMIZED", "0" } },
            "; my notes\r\n\r\n[Other]\r\nCURSOR=3\r\n\r\n[settings]\r\ncursor = 8\r\n; keep me\r\n"
            "unknown=x\r\nSOUND=1\r\nMAXIMIZED=0\r\nno equals sign here\r\n\r\n[Tail]\r\nz=1" },
        WriteCase { "FileWithoutTheSection", "[Other]\nx=1", { { "CURSOR", "8" }, { "SOUND", "0" } },
            "[Other]\nx=1\n[SETTINGS]\nCURSOR=8\nSOUND=0\n" },
        WriteCase { "EmptySectionAtTheEnd", "[SETTINGS]", { { "CURSOR", "8" } }, "[SETTINGS]\nCURSOR=8\n" },
        WriteCase { "HalfALineBreakAtTheEnd", "[SETTINGS]\r\nCURSOR=1\r", { { "SOUND", "0" } },
            "[SETTINGS]\r\nCURSOR=1\r\nSOUND=0\r\n" },
        WriteCase { "EmptyValueFilledIn", "[SETTINGS]\nDIRECTORY=\nCURSOR=1\n", { { "DIRECTORY", "/tmp" } },
            "[SETTINGS]\nDIRECTORY=/tmp\nCURSOR=1\n" },
        WriteCase { "LineBreakCannotSplitTheLine", "", { { "DIRECTORY", "/a\nB=2\r\n" } },
            "[SETTINGS]\nDIRECTORY=/a B=2  \n" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniRemove, TakesOutTheKeysLinesInItsSectionOnly)
{
    const struct
    {
        QByteArray before, after;
    } cases[] = {
        { "[A]\r\nx=1\r\n[RECENT PICTURES]\r\nFILE1=/p\r\ndirectory = /d\r\nDIRECTORY=/e\r\n; mine\r\n",
            "[A]\r\nx=1\r\n[RECENT PICTURES]\r\nFILE1=/p\r\n; mine\r\n" },
        { "[OTHER]\nDIRECTORY=/d\n", "[OTHER]\nDIRECTORY=/d\n" },
        { "[RECENT PICTURES]\nDIRECTORY=/d", "[RECENT PICTURES]\n" },
        { "", "" },
    };
    for (const auto &c : cases) {
        IniDocument doc = IniDocument::parse(c.before);
        doc.removeKey(QStringLiteral("RECENT PICTURES"), QStringLiteral("DIRECTORY"));
        EXPECT_EQ(doc.toBytes().toStdString(), c.after.toStdString());
    }
}

TEST(IniFile, SaveReplacesTheFileAndLoadReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qln.INI"));
    ASSERT_TRUE(loadIniFile(path).has_value());
    EXPECT_EQ(loadIniFile(path)->toBytes(), QByteArray()) << "a missing file reads as empty";
    EXPECT_FALSE(loadIniFile(dir.path()).has_value()) << "something that cannot be read is no empty file";

    QFile seed(path);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("; mine\n[SETTINGS]\ncursor=3\n");
    seed.close();
    IniDocument doc = loadIniFile(path).value();
    writeProfileInteger(doc, QStringLiteral("SETTINGS"), QStringLiteral("CURSOR"), 11);
    writeProfileBool(doc, QStringLiteral("SETTINGS"), QStringLiteral("SOUND"), false);
    QString error;
    ASSERT_TRUE(saveIniFile(path, doc, &error)) << error.toStdString();
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("; mine\n[SETTINGS]\ncursor=11\nSOUND=0\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("qln.INI") })
        << "no temporary file may be left behind";
}

TEST(IniFile, FailedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    IniDocument doc;
    writeProfileInteger(doc, QStringLiteral("SETTINGS"), QStringLiteral("CURSOR"), 1);

    // A regular file where the folder should be: no process, not even the administrator, can create there.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    QFile plain(notAFolder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QString error;
    EXPECT_FALSE(saveIniFile(notAFolder + QStringLiteral("/qln.INI"), doc, &error));
    EXPECT_FALSE(error.isEmpty());

    const QString readOnly = dir.filePath(QStringLiteral("ro.INI"));
    QFile ro(readOnly);
    ASSERT_TRUE(ro.open(QIODevice::WriteOnly));
    ro.write("[SETTINGS]\nCURSOR=4\n");
    ro.close();
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_FALSE(saveIniFile(readOnly, doc, &error));
    ASSERT_TRUE(ro.open(QIODevice::ReadOnly));
    EXPECT_EQ(ro.readAll(), QByteArray("[SETTINGS]\nCURSOR=4\n"));
}

TEST(IniFile, ShippedDefaultsFillOnlyTheKeysTheUsersFileLacks)
{
    const IniDocument user = IniDocument::parse("; mine\n[settings]\ncursor=3\nsound=0\n[other]\nx=1\n");
    const IniDocument shipped
        = IniDocument::parse("[SETTINGS]\nCURSOR=9\nSTARTUP TIPS=0\nDIRECTORY=/srv/scans\nCURSOR=11\n[OTHER]\ny=2\n");
    const IniDocument merged = withDefaults(user, shipped, S("SETTINGS"));
    EXPECT_EQ(readProfileInteger(merged, S("SETTINGS"), S("CURSOR"), 8), 3);
    EXPECT_FALSE(readProfileBool(merged, S("SETTINGS"), S("SOUND"), true));
    EXPECT_FALSE(readProfileBool(merged, S("SETTINGS"), S("STARTUP TIPS"), true));
    EXPECT_EQ(readProfileText(merged, S("SETTINGS"), S("DIRECTORY"), S("")), S("/srv/scans"));
    // Other sections are not merged.
    EXPECT_FALSE(merged.value(S("OTHER"), S("y")).has_value());
    EXPECT_EQ(shipped.keys(S("settings")), (QStringList { S("CURSOR"), S("STARTUP TIPS"), S("DIRECTORY") }));
    // Without a user's file the shipped keys are the whole section.
    const IniDocument fresh = withDefaults(IniDocument(), shipped, S("SETTINGS"));
    EXPECT_EQ(readProfileInteger(fresh, S("SETTINGS"), S("CURSOR"), 8), 9);
}

} // namespace
