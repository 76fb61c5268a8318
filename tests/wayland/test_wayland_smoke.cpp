// The program on a real Wayland compositor (headless Weston): it starts, opens the picture named on
// its command line, and records a point placed with the arrow keys and Space, with the drawn pointer
// and the magnifier following the keys and no warning printed for any key. The headless compositor has
// no input seat, so the events are sent to the window from here, as the desktop would deliver them.
#include "FormHarness.h"
#include "Magnifier.h"
#include "PictureView.h"
#include "PointerSprite.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qln::test;

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
    g_previous(type, context, message);
}

void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, modifiers, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QCoreApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
}

TEST(Wayland, OpensTheCommandLinePictureAndRecordsAPointFromTheKeys)
{
    ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        << QGuiApplication::platformName().toStdString();
    QTemporaryDir pictures;
    const QString path = writeBmp(patternPicture(120, 90), pictures.path(), QStringLiteral("chart.bmp"));
    // Crosshair 2 has inverting pixels (drawn by the view anyway); Black Arrow is an ordinary pointer,
    // which the keys must draw themselves here.
    for (const char *cursor : { "8", "2" }) {
        SCOPED_TRACE(cursor);
        FormHarness h(
            QStringLiteral("[SETTINGS]\nSTARTUP TIPS=0\nSOUND=0\nCURSOR=%1\n").arg(QLatin1String(cursor)), { path });
        TForm1 &f = h.form();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        ASSERT_EQ(f.document().pictureFileName(), path);
        ASSERT_EQ(f.document().picture(), patternPicture(120, 90));

        // The pointer comes over the picture at pixel (10, 20).
        h.move(10, 20);
        PointerSprite *sprite = ui(f).Image1->findChild<PointerSprite *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(sprite, nullptr);

        g_warnings.clear();
        g_previous = qInstallMessageHandler(collectWarnings);
        QWidget *focus = ui(f).StringGrid1;
        for (int i = 0; i < 3; ++i)
            key(focus, Qt::Key_Right);
        key(focus, Qt::Key_Down);
        key(focus, Qt::Key_Down);
        EXPECT_TRUE(sprite->showsKeyPointer());
        EXPECT_TRUE(sprite->shapeRect().contains(QPoint(13, 22))) << "the drawn pointer stays behind";
        // Shift: the magnifier opens at the keys' pixel and follows a Shift step.
        QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QCoreApplication::sendEvent(focus, &shiftDown);
        EXPECT_TRUE(ui(f).Magnifier1->isVisible());
        EXPECT_EQ(ui(f).Magnifier1->pixel(), QPoint(13, 22));
        key(focus, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(ui(f).Magnifier1->pixel(), QPoint(3, 22));
        QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &shiftUp);
        key(focus, Qt::Key_Right);
        key(focus, Qt::Key_Space);
        qInstallMessageHandler(g_previous);

        ASSERT_EQ(f.document().pointCount(), 1);
        // Pixel (4, 22) from the top-left, as the list counts: from 1, upwards from the bottom.
        EXPECT_EQ(h.gridText(0, 0), QStringLiteral("5"));
        EXPECT_EQ(h.gridText(0, 1), QStringLiteral("68"));
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
