#pragma once
// Shows a pointer shape with inverting pixels over the picture view by drawing it there, since the X11
// pointer cannot invert the screen. The view's own pointer is hidden meanwhile by whoever installs it.
#include "cursors/PointerShapes.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>

class PictureView;
class QPainter;

class PointerSprite : public QObject
{
    Q_OBJECT
public:
    explicit PointerSprite(PictureView *view);

    // nullopt: nothing is drawn.
    void setShape(std::optional<qln::PointerShape> shape);
    bool hasShape() const { return m_shape.has_value(); }
    // Takes the pointer's present place, for a resting pointer (a new shape, the view scrolled beneath).
    void followPointer();
    // The view rectangle the shape covers now; empty while nothing is drawn.
    QRect shapeRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveTo(bool inside, QPoint hotspot);
    void paint(QPainter &painter);

    PictureView *m_view;
    std::optional<qln::PointerShape> m_shape;
    bool m_inside = false;
    QPoint m_hotspot; // view position of the shape's hotspot, the pixel a click records
    QImage m_patch;
};
