// Window bounds under a real Wayland compositor (headless Weston), which places windows itself and
// reports positions of its own choosing: the saved top and left are kept as they were read, and the size
// shown is written back, the same over three starts.
#include "FormHarness.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

QString line(const QByteArray &ini, const char *key)
{
    for (const QByteArray &l : ini.split('\n'))
        if (l.startsWith(key))
            return QString::fromUtf8(l.trimmed());
    return QString();
}

TEST(WaylandBounds, TopAndLeftAreKeptAsReadAndTheSizeAsShown)
{
    ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        << QGuiApplication::platformName().toStdString();
    QByteArray ini("[SETTINGS]\nMAXIMIZED=0\nWINDOW TOP=100\nWINDOW LEFT=150\nWINDOW WIDTH=700\nWINDOW HEIGHT=500\n"
                   "STARTUP TIPS=0\nSOUND=0\n");
    QSize firstSize;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        FormHarness h(QString::fromUtf8(ini));
        TForm1 &f = h.form();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QTest::qWait(1200);
        const QSize shown = f.frameGeometry().size();
        if (run == 1)
            firstSize = shown;
        EXPECT_EQ(shown, firstSize);
        ASSERT_TRUE(f.close());
        QFile file(h.iniPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ini = file.readAll();
        EXPECT_EQ(line(ini, "WINDOW TOP="), QStringLiteral("WINDOW TOP=100"));
        EXPECT_EQ(line(ini, "WINDOW LEFT="), QStringLiteral("WINDOW LEFT=150"));
        EXPECT_EQ(line(ini, "WINDOW WIDTH="), QStringLiteral("WINDOW WIDTH=%1").arg(shown.width()));
        EXPECT_EQ(line(ini, "WINDOW HEIGHT="), QStringLiteral("WINDOW HEIGHT=%1").arg(shown.height()));
    }
    EXPECT_EQ(firstSize, QSize(700, 500));
}

} // namespace
