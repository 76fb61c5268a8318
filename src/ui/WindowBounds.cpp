#include "WindowBounds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qln {

namespace {

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

QMargins frameMargins(const QWidget &w)
{
    const QRect outer = w.frameGeometry(), inner = w.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
}

void applyOuterBounds(QWidget &w, const QRect &outer)
{
    // move() places the frame itself; only the size needs the frame's margins.
    const QMargins m = frameMargins(w);
    w.move(outer.topLeft());
    w.resize(outer.width() - m.left() - m.right(), outer.height() - m.top() - m.bottom());
}

// Right after leaving the maximised state the frame margins Qt knows are still the maximised frame's,
// which differ from the normal frame's by a border or two: bounds worked out from them come out a few pixels
// off, and the window would creep on every start. Once the window manager has drawn the normal frame, what
// Qt reports (and what is written at close) is compared with the bounds wanted and the difference taken
// back. It looks a few times in the first second only, so a window the user moves afterwards stays put.
// Where the compositor places windows, nothing is sized before the compositor itself has reported the
// normal state: a size committed while it still holds the window maximised is a protocol error.
class BoundsKeeper : public QObject
{
public:
    BoundsKeeper(QWidget &window, const QRect &outer)
        : QObject(&window)
        , m_window(&window)
        , m_outer(outer)
        , m_compositorAgrees(platformPlacesWindows())
    {
        if (!m_compositorAgrees && window.windowHandle())
            window.windowHandle()->installEventFilter(this);
        for (int ms : { 50, 150, 300, 600, 1000, 2000 })
            QTimer::singleShot(ms, this, [this] { check(); });
        QTimer::singleShot(2100, this, [this] { deleteLater(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The compositor's own word on the state arrives as a spontaneous state change of the window.
        if (event->type() == QEvent::WindowStateChange && event->spontaneous() && m_window
            && watched == m_window->windowHandle() && !(m_window->windowHandle()->windowStates() & kNotNormal)) {
            m_compositorAgrees = true;
            QTimer::singleShot(0, this, [this] { check(); });
        }
        return false;
    }

private:
    void check()
    {
        if (!m_window || !m_compositorAgrees || (m_window->windowState() & kNotNormal))
            return;
        const QRect now = m_window->frameGeometry();
        const QSize grow = m_outer.size() - now.size();
        if (!grow.isNull())
            m_window->resize(m_window->size() + grow);
        if (platformPlacesWindows() && now.topLeft() != m_outer.topLeft())
            m_window->move(m_window->pos() + (m_outer.topLeft() - now.topLeft()));
    }

    QPointer<QWidget> m_window;
    QRect m_outer;
    bool m_compositorAgrees;
};

} // namespace

bool platformPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void placeWindow(QWidget &window, const SavedBounds &saved)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const QMargins m = frameMargins(window);
    const QSize least
        = window.minimumSizeHint().expandedTo(window.minimumSize()) + QSize(m.left() + m.right(), m.top() + m.bottom());
    const QRect outer = fitWindowToScreens(saved, areas, least);
    // Where the compositor places windows the keeper sizes the window, once the compositor allows it.
    if (platformPlacesWindows())
        applyOuterBounds(window, outer);
    new BoundsKeeper(window, outer);
}

} // namespace qln
