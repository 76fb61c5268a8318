#include "PrecisionAids.h"

#include "Document.h"
#include "Magnifier.h"
#include "PictureView.h"
#include "PointerCursors.h"
#include "PointerSprite.h"
#include "ViewPixels.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScrollArea>

#include <algorithm>

namespace {

constexpr int kShiftStep = 10;
constexpr size_t kMaxPendingWarps = 32;

Qt::KeyboardModifiers withoutKeypad(Qt::KeyboardModifiers m)
{
    return m & ~Qt::KeypadModifier;
}

} // namespace

PrecisionAids::PrecisionAids(const PrecisionAidsHost &host, Magnifier *magnifier, QWidget *window)
    : QObject(window)
    , m_host(host)
    , m_window(window)
    , m_magnifier(magnifier)
    , m_viewAlive(host.pictureView())
    , m_magnifierAlive(magnifier)
{
    // Connected after the window's own handlers, so the status line is already updated when these run.
    connect(m_host.pictureView(), &PictureView::mouseMoved, this,
        [this](Qt::KeyboardModifiers m, QPoint pixel, QPoint viewPos) { pointerMoved(m, pixel, viewPos); });
    connect(m_host.pictureView(), &PictureView::mouseLeft, this, [this] { pointerLeft(); });
    // The pixels under the magnifier change with every marker drawn or taken away and every new
    // picture: look again when the event loop comes back, once the window has done its part.
    connect(&m_host.document(), &qln::Document::pictureChanged, this, &PrecisionAids::refreshMagnifier,
        Qt::QueuedConnection);
    // Keys go to whichever widget has the focus, so they are watched at the application.
    qApp->installEventFilter(this);
}

PrecisionAids::~PrecisionAids()
{
    qApp->removeEventFilter(this);
}

QPoint PrecisionAids::pointerViewPos() const
{
    return m_host.pictureView()->mapFromGlobal(m_pointerOnScreen);
}

QPoint PrecisionAids::pointerPixel()
{
    const int z = m_host.pictureView()->zoom();
    const QPoint origin = m_host.pictureView()->mapToGlobal(QPoint(0, 0));
    if (z != m_pixelZoom || origin != m_pixelViewOrigin) {
        // Zoomed or scrolled under a pointer that stood still: it now stands on another pixel.
        m_pixel = m_host.pictureView()->pictureAt(pointerViewPos());
        m_pixelZoom = z;
        m_pixelViewOrigin = origin;
    }
    return m_pixel;
}

bool PrecisionAids::pointerOnPicture()
{
    if (!m_onImage || !m_host.pictureView()->isVisible() || !m_host.pictureView()->hasPicture())
        return false;
    QWidget *viewport = m_host.pictureArea()->viewport();
    const QRect seen = QRect(m_host.pictureView()->mapFrom(viewport, QPoint(0, 0)), viewport->size())
                           .intersected(m_host.pictureView()->rect());
    const QPoint p = pointerPixel();
    return seen.contains(pointerViewPos()) && m_host.document().contains(p);
}

void PrecisionAids::pointerMoved(Qt::KeyboardModifiers modifiers, QPoint pixel, QPoint viewPos)
{
    const QPoint onScreen = m_host.pictureView()->mapToGlobal(viewPos);
    m_onImage = true;
    const auto warp = std::find(m_pendingWarps.begin(), m_pendingWarps.end(), onScreen);
    if (warp != m_pendingWarps.end()) {
        // The pointer arriving where a key put it: keep the key's pixel, which the window's own handler
        // may just have written over in the status line.
        m_pendingWarps.erase(m_pendingWarps.begin(), warp + 1);
        if (pointerOnPicture())
            showStatusTexts(modifiers);
        refreshMagnifier();
        return;
    }
    m_pendingWarps.clear();
    m_pointerOnScreen = onScreen;
    m_pixel = pixel;
    m_pixelZoom = m_host.pictureView()->zoom();
    m_pixelViewOrigin = m_host.pictureView()->mapToGlobal(QPoint(0, 0));
    m_shiftHeld = modifiers.testFlag(Qt::ShiftModifier);
    refreshMagnifier();
}

void PrecisionAids::pointerLeft()
{
    m_onImage = false;
    m_pixelZoom = 0;
    m_pendingWarps.clear();
    if (m_magnifierAlive)
        m_magnifier->hide();
}

void PrecisionAids::refreshMagnifier()
{
    if (!m_viewAlive || !m_magnifierAlive)
        return;
    if (m_shiftHeld && pointerOnPicture())
        m_magnifier->showAt(m_host.document().picture(), pointerPixel(), m_host.document().height(), m_pointerOnScreen,
            m_host.magnifierValueText(pointerPixel()), m_host.snappedAt(pointerPixel()));
    else
        m_magnifier->hide();
}

void PrecisionAids::showStatusTexts(Qt::KeyboardModifiers modifiers)
{
    emit pointerMovedTo(modifiers, pointerPixel());
}

void PrecisionAids::stepPointer(int dx, int dy)
{
    const QPoint from = pointerPixel();
    const QPoint to(std::clamp(from.x() + dx, 0, m_host.document().width() - 1),
        std::clamp(from.y() + dy, 0, m_host.document().height() - 1));
    const int z = m_host.pictureView()->zoom();
    const QPoint view(qln::viewFromPicture(to.x(), z), qln::viewFromPicture(to.y(), z));

    // Scroll only when the pointer would leave the part of the pane in sight, with a little room so
    // the pixel's whole run of view pixels and some of its neighbours show.
    QWidget *viewport = m_host.pictureArea()->viewport();
    const int run = std::max(1, (z + 999) / 1000);
    const int mx = std::min(run + 16, viewport->width() / 4);
    const int my = std::min(run + 16, viewport->height() / 4);
    const QPoint seenAt = m_host.pictureView()->mapTo(viewport, view);
    if (!viewport->rect().adjusted(mx, my, -mx, -my).contains(seenAt))
        m_host.pictureArea()->ensureVisible(view.x(), view.y(), mx, my);

    m_pixel = to;
    m_pixelZoom = z;
    m_pixelViewOrigin = m_host.pictureView()->mapToGlobal(QPoint(0, 0));
    const QPoint onScreen = m_host.pictureView()->mapToGlobal(view);
    // Below 100% neighbouring pixels can share a view position; the pointer then stays put, and
    // no move comes back from it.
    if (onScreen != m_pointerOnScreen) {
        m_pointerOnScreen = onScreen;
        if (qln::canMovePointer()) {
            m_pendingWarps.push_back(onScreen);
            if (m_pendingWarps.size() > kMaxPendingWarps)
                m_pendingWarps.pop_front();
            QCursor::setPos(m_host.pictureView()->screen(), onScreen);
        }
    }
    if (!qln::canMovePointer()) {
        // The desktop's pointer stays where the user left it; the drawn one shows the pixel.
        if (auto *sprite = m_host.pictureView()->findChild<PointerSprite *>(QString(), Qt::FindDirectChildrenOnly))
            sprite->showKeyPointer(view);
    }
    showStatusTexts(QGuiApplication::keyboardModifiers());
    refreshMagnifier();
}

void PrecisionAids::recordAtPointer(Qt::KeyboardModifiers modifiers)
{
    // Straight in picture pixels: below 100% the keys reach pixels that no view position shows.
    emit pressedAt(modifiers, pointerPixel());
    refreshMagnifier();
}

bool PrecisionAids::keysAreOurs(QObject *watched) const
{
    // Only keys meant for the main window itself: not those of a dialog, menu or open list over it.
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->window() == m_window && !QApplication::activeModalWidget()
        && !QApplication::activePopupWidget();
}

bool PrecisionAids::handleKey(QKeyEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (event->key() == Qt::Key_Shift) {
        m_shiftHeld = press;
        refreshMagnifier();
        return false; // Shift goes on to wherever it went before
    }
    if (event->key() == Qt::Key_Space && !press && m_spaceTaken) {
        m_spaceTaken = false;
        return true;
    }
    if (!press || !pointerOnPicture())
        return false;
    const Qt::KeyboardModifiers mods = withoutKeypad(event->modifiers());
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return false;
    const int step = mods == Qt::ShiftModifier ? kShiftStep : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        stepPointer(-step, 0);
        return true;
    case Qt::Key_Right:
        stepPointer(step, 0);
        return true;
    case Qt::Key_Up:
        stepPointer(0, -step);
        return true;
    case Qt::Key_Down:
        stepPointer(0, step);
        return true;
    case Qt::Key_Space:
        // One point per press: a held key repeats, a held mouse button does not.
        m_spaceTaken = true;
        if (!event->isAutoRepeat())
            recordAtPointer(mods);
        return true;
    default:
        return false;
    }
}

bool PrecisionAids::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_viewAlive || !m_magnifierAlive)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (keysAreOurs(watched))
            return handleKey(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == m_viewAlive)
            refreshMagnifier();
        break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (watched == m_window) {
            m_shiftHeld = false;
            m_magnifier->hide();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
