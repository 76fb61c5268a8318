#pragma once
#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPainter;
class QScrollArea;

// The picture view: shows the document picture at the zoom that the window sets, painting only the
// exposed rectangle straight from the unzoomed picture (nearest neighbour), so that huge pictures and
// deep zoom cost no more than the screen area they cover and no zoomed copy ever exists.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    // The document picture (24-bit), painted from where its owner keeps it: the view holds no copy,
    // so the picture is held once and a marker drawn into it never copies it.
    void setPicture(const QImage *picture);
    const QImage &picture() const;
    bool hasPicture() const { return m_picture && !m_picture->isNull(); }

    // Zoom in tenths of a percent (ZoomLadder.h); view pixel v shows picture pixel v * 1000 / zoom,
    // the same arithmetic a click uses, so what is seen under the pointer is what a click records. The
    // view owns it: setZoom only changes the arithmetic (a view outside a pane), zoomTo rescales.
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    // A new picture: shown whole-size from its top-left corner.
    void showNewPicture();
    // Resizes to the picture at zoom and moves the pane's scroll bars so that the picture point at
    // anchor (a position in the pane's viewport) stays there; without one, the point at the middle of
    // the pane stays in the middle. False when the zoom was that already.
    bool zoomTo(int zoom, std::optional<QPoint> anchor = std::nullopt);
    // One level of the zoom ladder up or down; false at its end.
    bool zoomIn(std::optional<QPoint> anchor = std::nullopt);
    bool zoomOut(std::optional<QPoint> anchor = std::nullopt);
    bool canZoomIn() const;
    bool canZoomOut() const;

    // Repaints the view area that shows the given picture pixels.
    void pictureChanged(const QRect &pictureRect);
    QRect viewRectForPicture(const QRect &pictureRect) const;

    // Renders the view rectangle into target (same size as rect) as the screen shows it.
    void renderRect(const QRect &viewRect, QImage &target) const;

    // Lines in picture pixels (the frame of clicks: a pixel's centre at whole numbers), drawn over the
    // picture at the zoom, one screen pixel wide, and never into the picture itself.
    struct PictureLine
    {
        QPolygonF path;
        QColor colour;
        Qt::PenStyle style = Qt::SolidLine;
    };
    void setPictureLines(std::vector<PictureLine> lines);
    // Something drawn over the picture after it (a pointer shape that must invert, say), in the order
    // of layers: a higher layer is drawn over a lower one.
    using Overlay = std::function<void(QPainter &painter, const QRect &exposed)>;
    void setOverlay(Overlay overlay, int layer = 0) { m_overlays[layer] = std::move(overlay); }
    static constexpr int kPointerLayer = 10;
    // What extraction proposes, under the pointer; never part of the picture's pixels.
    static constexpr int kProposalLayer = 5;
    void setProposalOverlay(Overlay overlay) { setOverlay(std::move(overlay), kProposalLayer); }

    // The picture pixel that view position v shows at the current zoom.
    QPoint pictureAt(QPoint v) const;

signals:
    // In picture pixels (top-left based), converted once here.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pixel);
    // pixel in picture pixels; viewPos is where the pointer is on the view, for those that place
    // something on the screen beside it.
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint pixel, QPoint viewPos);
    void mouseLeft();
    // The zoom changed, by zoomTo or a new picture.
    void zoomChanged(int zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QScrollArea *pane() const;
    // After a zoom or a scroll: tells mouseMoved again for the pixel now under a pointer that stood
    // still, so the readouts show what a click or Space would record.
    void followPointer();
    bool m_followQueued = false;
    bool m_panning = false;
    QPoint m_panFrom; // where the middle button went down, on the screen
    QPoint m_panScroll; // the pane's scroll bars then

    const QImage *m_picture = nullptr;
    int m_zoom = 1000;
    std::vector<PictureLine> m_lines;
    std::map<int, Overlay> m_overlays;
    mutable QImage m_scratch; // reused between paints, the size of the largest exposed area
};
