// The main window's bounds across restarts under a real X display and window manager, whose frame is
// different while the window is maximised (as it is at every start) from when it is not.
#include "FormHarness.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

using namespace qln::test;

namespace {

std::array<int, 4> boundsIn(const QByteArray &ini)
{
    std::array<int, 4> b { -1, -1, -1, -1 };
    const char *keys[] = { "WINDOW TOP=", "WINDOW LEFT=", "WINDOW WIDTH=", "WINDOW HEIGHT=" };
    for (const QByteArray &line : ini.split('\n'))
        for (int i = 0; i < 4; ++i)
            if (line.startsWith(keys[i]))
                b[size_t(i)] = line.mid(int(qstrlen(keys[i]))).trimmed().toInt();
    return b;
}

// Starts the program's windows against path, waits until the window manager has settled, then closes
// them as the user does. Returns the outer bounds shown.
QRect startAndClose(const QString &path)
{
    ScriptedDialogs dialogs;
    TForm1::setIniFileName(path);
    qln::setUserDialogs(&dialogs);
    QRect shown;
    {
        auto windows = std::make_unique<qln::AppWindows>();
        windows->form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ui(*windows->form).FirstPaint; }, 5000));
        QTest::qWait(1500);
        shown = windows->form->frameGeometry();
        EXPECT_TRUE(windows->form->close());
    }
    qln::setUserDialogs(nullptr);
    TForm1::setIniFileName(QString());
    EXPECT_TRUE(dialogs.informed.isEmpty()) << dialogs.informed.join(QLatin1Char('\n')).toStdString();
    return shown;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(X11WindowBounds, ThreeRestartsKeepTheSameFourNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qln.INI"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[SETTINGS]\nMAXIMIZED=0\nWINDOW TOP=100\nWINDOW LEFT=150\nWINDOW WIDTH=900\nWINDOW HEIGHT=600\n"
                "STARTUP TIPS=0\n");
    }
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        const QRect shown = startAndClose(path);
        EXPECT_EQ(shown, QRect(150, 100, 900, 600));
        EXPECT_EQ(boundsIn(readFile(path)), (std::array<int, 4> { 100, 150, 900, 600 }));
    }
}

// Hand-edited values the screen cannot hold: the whole window, title bar included, is on the screen, and
// what was shown is written back and shown again.
TEST(X11WindowBounds, ValuesOffTheScreenAreBroughtOntoIt)
{
    const char *cases[] = {
        "WINDOW TOP=100\nWINDOW LEFT=150\nWINDOW WIDTH=32767\nWINDOW HEIGHT=32767\n",
        "WINDOW TOP=-2147483648\nWINDOW LEFT=150\nWINDOW WIDTH=900\nWINDOW HEIGHT=600\n",
        "WINDOW TOP=-500\nWINDOW LEFT=-3000\nWINDOW WIDTH=900\nWINDOW HEIGHT=600\n",
    };
    for (const char *bounds : cases) {
        SCOPED_TRACE(bounds);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qln.INI"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[SETTINGS]\nMAXIMIZED=0\n") + bounds + "STARTUP TIPS=0\n");
        }
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect shown = startAndClose(path);
        EXPECT_TRUE(screen.contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        const std::array<int, 4> written = boundsIn(readFile(path));
        EXPECT_EQ(written, (std::array<int, 4> { shown.top(), shown.left(), shown.width(), shown.height() }));
        EXPECT_EQ(startAndClose(path), shown);
        EXPECT_EQ(boundsIn(readFile(path)), written);
    }
}

} // namespace
