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
    // Where the desktop's pointer cannot be moved, the keys move this one: keyShape (the style's shape,
    // whatever pixels it has) is drawn at the hotspot until the real pointer moves over the view again.
    void setKeyShape(std::optional<qln::PointerShape> keyShape) { m_keyShape = std::move(keyShape); }
    void showKeyPointer(QPoint hotspot);
    bool showsKeyPointer() const { return m_keyPointer; }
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
    const std::optional<qln::PointerShape> &drawnShape() const { return m_keyPointer ? m_keyShape : m_shape; }

    std::optional<qln::PointerShape> m_shape;
    std::optional<qln::PointerShape> m_keyShape;
    bool m_keyPointer = false;
    bool m_inside = false;
    QPoint m_hotspot; // view position of the shape's hotspot, the pixel a click records
    QImage m_patch;
};
