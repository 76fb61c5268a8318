#include "FormHarness.h"
#include "Sound.h"

#include <QAction>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace qln::test;

TEST(ClickSound, ResourceIsMonoPcmOfTheStatedLength)
{
    qln::LoadClickSound();
    const QByteArray &wav = qln::clickSound();
    ASSERT_EQ(wav.size(), 44 + 2256);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    const qln::WavInfo info = qln::parseWav(wav);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.dataBytes, 2256);
    // The click starts at once: the loudest sample lies in its first few milliseconds.
    const auto *s = reinterpret_cast<const qint16 *>(wav.constData() + info.dataOffset);
    int loudest = 0;
    for (int i = 1; i < info.dataBytes / 2; ++i)
        if (std::abs(s[i]) > std::abs(s[loudest]))
            loudest = i;
    EXPECT_LT(loudest, 22050 / 100);
}

TEST(ClickSound, ParserRejectsDamagedImages)
{
    qln::LoadClickSound();
    QByteArray wav = qln::clickSound();
    EXPECT_FALSE(qln::parseWav(wav.left(30)).valid);
    QByteArray notPcm = wav;
    notPcm[20] = 3; // IEEE float
    EXPECT_FALSE(qln::parseWav(notPcm).valid);
    EXPECT_FALSE(qln::parseWav(QByteArray("RIFF\xff\xff\xff\x7fWAVEfmt ", 16)).valid);
}

namespace {

bool soundServerRunning()
{
    QProcess p;
    p.start(QStringLiteral("pactl"), { QStringLiteral("info") });
    return p.waitForFinished(3000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Records the default sink's monitor while action runs; returns how many samples were loud.
int loudSamplesWhile(const std::function<void()> &action)
{
    QProcess rec;
    rec.start(QStringLiteral("parec"),
        { QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
            QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
            QStringLiteral("--latency-msec=20") });
    if (!rec.waitForStarted(3000))
        return -1;
    QTest::qWait(300);
    action();
    QTest::qWait(600);
    rec.terminate();
    rec.waitForFinished(3000);
    const QByteArray raw = rec.readAllStandardOutput();
    const auto *s = reinterpret_cast<const qint16 *>(raw.constData());
    int loud = 0;
    for (qsizetype i = 0; i < raw.size() / 2; ++i)
        if (std::abs(s[i]) > 2000)
            ++loud;
    return loud;
}

} // namespace

TEST(ClickSound, ARecordedPointPlaysTheClickOnlyWithTheSoundOn)
{
    if (!soundServerRunning()) {
        if (qEnvironmentVariableIsSet("QLN_REQUIRE_SOUND"))
            FAIL() << "no PulseAudio server, but the test run promised one";
        GTEST_SKIP() << "no PulseAudio server";
    }
    qln::LoadClickSound();
    FormHarness h;
    TForm1 &f = h.form();
    ASSERT_TRUE(ui(f).OptionsSound1->isChecked());
    const int on = loudSamplesWhile([&] { h.click(40, 40); });
    EXPECT_GT(on, 50) << "the click did not reach the sound card";
    ui(f).OptionsSound1->trigger(); // off: no click for switching off
    EXPECT_FALSE(ui(f).OptionsSound1->isChecked());
    const int off = loudSamplesWhile([&] { h.click(60, 60); });
    EXPECT_EQ(off, 0);
    EXPECT_EQ(f.document().pointCount(), 2);
    // Switching it on again gives one click by itself.
    const int switchedOn = loudSamplesWhile([&] { ui(f).OptionsSound1->trigger(); });
    EXPECT_GT(switchedOn, 50);
}
