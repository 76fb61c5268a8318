#pragma once
// The main window driven as a user drives it: clicks on the picture view, the menu's actions, the
// clipboard, and a dialog stand-in that lets unsaved points go.
#include "TForm1Access.h"
#include "UserDialogs.h"
#include "unit1.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "PictureView.h"

namespace bench {

// Lets every question's unsaved points go; everything else it leaves to dialogs.
class LetPointsGo : public qln::UserDialogs
{
public:
    QMessageBox::StandardButton ask(
        QWidget *, const QString &, const QString &, QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return QMessageBox::No;
    }
};

// While it lives, the windows' dialogs are answered by dialogs (restores the real ones after).
class DialogsInstalled
{
public:
    explicit DialogsInstalled(qln::UserDialogs &dialogs) { qln::setUserDialogs(&dialogs); }
    ~DialogsInstalled() { qln::setUserDialogs(nullptr); }
    DialogsInstalled(const DialogsInstalled &) = delete;
    DialogsInstalled &operator=(const DialogsInstalled &) = delete;
};

// A mouse event on the picture view at the view position of picture pixel (x, y), through Qt's event path.
inline void sendToView(TForm1 &f, QEvent::Type type, int x, int y, Qt::MouseButton button)
{
    PictureView *view = ui(f).Image1;
    const QPointF pos(double(x) * f.ZoomPercent() / 100.0, double(y) * f.ZoomPercent() / 100.0);
    QMouseEvent event(type, pos, view->mapToGlobal(pos), button,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// A left click on picture pixel (x, y): a point is recorded there.
inline void clickPixel(TForm1 &f, int x, int y)
{
    sendToView(f, QEvent::MouseButtonPress, x, y, Qt::LeftButton);
    sendToView(f, QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
}

// The pointer moves over picture pixel (x, y).
inline void movePointer(TForm1 &f, int x, int y)
{
    sendToView(f, QEvent::MouseMove, x, y, Qt::NoButton);
}

// Lets the event loop turn until the window's work on other threads is done.
inline void waitIdle(TForm1 &f, int timeoutMs = 300000)
{
    (void)QTest::qWaitFor([&] { return !f.busy(); }, timeoutMs);
    QCoreApplication::processEvents();
}

// File, New, letting the points go: a blank page with no points.
inline void newDocument(TForm1 &f)
{
    LetPointsGo dialogs;
    const DialogsInstalled installed(dialogs);
    ui(f).FileNew1->trigger();
}

// picture becomes the document as Edit, Paste makes it from the clipboard.
inline void pastePicture(TForm1 &f, const QImage &picture)
{
    QGuiApplication::clipboard()->setImage(picture);
    LetPointsGo dialogs;
    const DialogsInstalled installed(dialogs);
    ui(f).EditPaste1->trigger();
    waitIdle(f);
    QGuiApplication::clipboard()->clear();
}

// Closes the window, letting its points go.
inline void closeLettingPointsGo(TForm1 &f)
{
    LetPointsGo dialogs;
    const DialogsInstalled installed(dialogs);
    f.close();
}

} // namespace bench
