#pragma once
#include <QImage>
#include <QWidget>

#include <functional>

// The picture view: shows the document picture at the zoom that the window sets, painting only the
// exposed rectangle straight from the unzoomed picture (nearest neighbour), so that huge pictures and
// deep zoom cost no more than the screen area they cover and no zoomed copy ever exists.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    // The document picture (24-bit). The view holds the only full-size copy.
    void setPicture(QImage picture);
    void takePictureAway();
    QImage &picture() { return m_picture; }
    const QImage &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    // Zoom as a whole percentage; view pixel v shows picture pixel v * 100 / percent, the same
    // arithmetic a click uses, so what is seen under the pointer is what a click records.
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_percent; }

    // Repaints the view area that shows the given picture pixels.
    void pictureChanged(const QRect &pictureRect);
    QRect viewRectForPicture(const QRect &pictureRect) const;

    // Renders the view rectangle into target (same size as rect) as the screen shows it.
    void renderRect(const QRect &viewRect, QImage &target) const;

    // Something drawn over the picture after it (a pointer shape that must invert, say).
    using Overlay = std::function<void(QPainter &painter, const QRect &exposed)>;
    void setOverlay(Overlay overlay) { m_overlay = std::move(overlay); }

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage m_picture;
    int m_percent = 100;
    Overlay m_overlay;
    mutable QImage m_scratch; // reused between paints, the size of the largest exposed area
};
