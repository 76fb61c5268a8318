#include "PointerSprite.h"

#include "PictureView.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

PointerSprite::PointerSprite(PictureView *view)
    : QObject(view)
    , m_view(view)
    , m_patch(qln::PointerShape::kSize, qln::PointerShape::kSize, QImage::Format_RGB32)
{
    view->installEventFilter(this);
    view->setOverlay([this](QPainter &painter, const QRect &) { paint(painter); }, PictureView::kPointerLayer);
}

void PointerSprite::setShape(std::optional<qln::PointerShape> shape)
{
    m_view->update(shapeRect());
    m_shape = std::move(shape);
    m_view->update(shapeRect());
}

QRect PointerSprite::shapeRect() const
{
    const std::optional<qln::PointerShape> &shape = drawnShape();
    if (!shape || !m_inside)
        return QRect();
    return QRect(m_hotspot - QPoint(shape->hotX, shape->hotY), QSize(shape->width, shape->height));
}

void PointerSprite::moveTo(bool inside, QPoint hotspot)
{
    if (!m_keyPointer && inside == m_inside && hotspot == m_hotspot)
        return;
    m_view->update(shapeRect());
    m_keyPointer = false;
    m_inside = inside;
    m_hotspot = hotspot;
    m_view->update(shapeRect());
}

void PointerSprite::showKeyPointer(QPoint hotspot)
{
    m_view->update(shapeRect());
    m_keyPointer = true;
    m_inside = true;
    m_hotspot = hotspot;
    m_view->update(shapeRect());
}

void PointerSprite::followPointer()
{
    const QPoint global = QCursor::pos();
    moveTo(QApplication::widgetAt(global) == m_view, m_view->mapFromGlobal(global));
}

bool PointerSprite::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
        // While a button is held the view keeps getting moves from outside it.
        moveTo(m_view->rect().contains(p), p);
        break;
    }
    case QEvent::Enter:
        moveTo(true, static_cast<QEnterEvent *>(event)->position().toPoint());
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        moveTo(false, m_hotspot);
        break;
    case QEvent::Move:
        // Scrolling moves the view under a resting pointer, and carries the drawn shape along with it.
        // A pointer the keys placed belongs to its picture pixel, which the keys keep in sight.
        m_view->update(shapeRect());
        if (!m_keyPointer)
            followPointer();
        break;
    default:
        break;
    }
    return false;
}

void PointerSprite::paint(QPainter &painter)
{
    const QRect r = shapeRect();
    if (r.isEmpty())
        return;
    // What the view shows there, with the shape put on it: inverting pixels turn each pixel beneath
    // into its opposite, so the shape stays visible on black, white and mixed pictures.
    m_view->renderRect(r, m_patch);
    qln::drawPointerShape(*drawnShape(), m_patch, QPoint(0, 0));
    painter.drawImage(r.topLeft(), m_patch);
}
