// A sound server that takes the connection and never answers (a hung or stopped PulseAudio): the click
// reaches for it on the sound thread, so neither the window nor the end of the program waits for it.
#include "FormHarness.h"
#include "Sound.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace qln::test;

TEST(ClickSound, AServerThatNeverAnswersHoldsNeitherTheWindowNorTheEnd)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("pulse")));
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(server, 8), 0); // connections wait in the queue; nothing ever reads them
    qputenv("PULSE_SERVER", "unix:" + path);

    qln::LoadClickSound();
    FormHarness h;
    QElapsedTimer clock;
    clock.start();
    h.click(40, 40);
    QTest::qWait(300); // the sound thread is waiting for the server by now
    h.click(60, 60);
    h.click(80, 80);
    EXPECT_EQ(h.form().document().pointCount(), 3);
    EXPECT_LT(clock.restart(), 1000);

    // The end of the program lets the thread be: it says so at once instead of waiting.
    EXPECT_FALSE(qln::StopClickSound());
    EXPECT_LT(clock.restart(), 1000);

    // Once the server goes, the thread hears of it and ends, and a later click is silent, not stuck.
    ::close(server);
    EXPECT_TRUE(QTest::qWaitFor([] { return qln::StopClickSound(); }, 20000));
    h.click(100, 100);
    EXPECT_EQ(h.form().document().pointCount(), 4);
}
