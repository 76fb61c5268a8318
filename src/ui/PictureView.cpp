#include "PictureView.h"

#include "ViewPixels.h"
#include "ZoomLadder.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setAccessibleName(tr("Picture"));
    setAccessibleDescription(tr("Click to record a point; right click to undo the last point"));
}

void PictureView::setPicture(const QImage *picture)
{
    m_picture = picture;
    m_scratch = QImage();
    update();
}

const QImage &PictureView::picture() const
{
    static const QImage none;
    return m_picture ? *m_picture : none;
}

QPoint PictureView::pictureAt(QPoint v) const
{
    return QPoint(qln::pictureFromView(v.x(), m_zoom), qln::pictureFromView(v.y(), m_zoom));
}

void PictureView::setZoom(int zoom)
{
    m_zoom = std::max(1, zoom);
    update();
}

QScrollArea *PictureView::pane() const
{
    QWidget *viewport = parentWidget();
    return viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
}

void PictureView::showNewPicture()
{
    const bool changed = m_zoom != qln::kZoomWhole;
    m_zoom = qln::kZoomWhole;
    resize(picture().size());
    if (QScrollArea *area = pane()) {
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
    update();
    if (changed)
        emit zoomChanged(m_zoom);
}

bool PictureView::zoomTo(int zoom, std::optional<QPoint> anchor)
{
    zoom = std::max(1, zoom);
    if (zoom == m_zoom)
        return false;
    QScrollArea *area = pane();
    const int oldWidth = width();
    const int oldHeight = height();
    const int sx = area ? area->horizontalScrollBar()->value() : 0;
    const int sy = area ? area->verticalScrollBar()->value() : 0;
    const double zoomedWidth = double(picture().width()) * zoom / qln::kZoomWhole;
    const double zoomedHeight = double(picture().height()) * zoom / qln::kZoomWhole;
    const int newWidth = qln::zoomedPixels(picture().width(), zoom);
    const int newHeight = qln::zoomedPixels(picture().height(), zoom);
    m_zoom = zoom;
    resize(newWidth, newHeight);
    update();
    if (area) {
        QScrollBar *hbar = area->horizontalScrollBar();
        QScrollBar *vbar = area->verticalScrollBar();
        if (anchor) {
            // The picture point under the pointer stays under the pointer.
            const auto about = [](QScrollBar *bar, double zoomed, int oldSize, int oldPos, int at) {
                if (oldSize > 0)
                    bar->setValue(
                        int(std::clamp(qln::scrollFollowing(zoomed, oldSize, oldPos, at), 0.0, double(INT_MAX))));
            };
            about(hbar, zoomedWidth, oldWidth, sx, anchor->x());
            about(vbar, zoomedHeight, oldHeight, sy, anchor->y());
        } else {
            // A position past the scroll range is dropped; one inside it the bar clamps to what can be
            // shown (a negative one to 0).
            const auto follow = [](QScrollBar *bar, double zoomed, int oldSize, int oldPos, int half, int range) {
                if (oldSize <= 0)
                    return;
                const double pos = qln::scrollFollowing(zoomed, oldSize, oldPos, half);
                if (pos < range)
                    bar->setValue(int(std::max(pos, double(INT_MIN))));
            };
            follow(hbar, zoomedWidth, oldWidth, sx, area->width() / 2, newWidth);
            follow(vbar, zoomedHeight, oldHeight, sy, area->height() / 2, newHeight);
        }
    }
    emit zoomChanged(m_zoom);
    followPointer();
    return true;
}

bool PictureView::zoomIn(std::optional<QPoint> anchor)
{
    return zoomTo(qln::zoomInFrom(m_zoom), anchor);
}

bool PictureView::zoomOut(std::optional<QPoint> anchor)
{
    return zoomTo(qln::zoomOutFrom(m_zoom), anchor);
}

bool PictureView::canZoomIn() const
{
    return qln::zoomInFrom(m_zoom) != m_zoom;
}

bool PictureView::canZoomOut() const
{
    return qln::zoomOutFrom(m_zoom) != m_zoom;
}

QRect PictureView::viewRectForPicture(const QRect &r) const
{
    // Smallest view rectangle whose pixels map into r: v * 1000 / zoom in [r.left, r.right].
    const int x0 = qln::firstViewAt(r.left(), m_zoom);
    const int y0 = qln::firstViewAt(r.top(), m_zoom);
    const int x1 = qln::firstViewAt(r.right() + 1, m_zoom) - 1;
    const int y1 = qln::firstViewAt(r.bottom() + 1, m_zoom) - 1;
    return QRect(QPoint(x0, y0), QPoint(std::max(x0, x1), std::max(y0, y1)));
}

void PictureView::pictureChanged(const QRect &pictureRect)
{
    update(viewRectForPicture(pictureRect));
}

void PictureView::renderRect(const QRect &viewRect, QImage &target) const
{
    const int w = viewRect.width();
    const int h = viewRect.height();
    const QImage &pic = picture();
    const int pw = pic.width();
    const int ph = pic.height();
    const int p = m_zoom;
    std::vector<int> srcCol(size_t(std::max(0, w)));
    for (int i = 0; i < w; ++i)
        srcCol[size_t(i)] = qln::pictureFromView(viewRect.left() + i, p);
    int previousRow = -1;
    for (int j = 0; j < h; ++j) {
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(j));
        const int sy = qln::pictureFromView(viewRect.top() + j, p);
        if (sy == previousRow && j > 0) {
            std::memcpy(out, target.constScanLine(j - 1), size_t(w) * 4);
            continue;
        }
        previousRow = sy;
        if (sy < 0 || sy >= ph) {
            std::fill(out, out + w, qRgb(255, 255, 255));
            continue;
        }
        const uchar *src = pic.constScanLine(sy);
        for (int i = 0; i < w; ++i) {
            const int sx = srcCol[size_t(i)];
            if (sx < 0 || sx >= pw) {
                out[i] = qRgb(255, 255, 255);
                continue;
            }
            const uchar *s = src + 3 * sx;
            out[i] = 0xFF000000u | (uint(s[0]) << 16) | (uint(s[1]) << 8) | uint(s[2]);
        }
    }
}

void PictureView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (const QRect &r : event->region()) {
        const QRect rect = r.intersected(this->rect());
        if (rect.isEmpty())
            continue;
        if (!hasPicture()) {
            painter.fillRect(rect, Qt::white);
            continue;
        }
        if (m_scratch.width() < rect.width() || m_scratch.height() < rect.height())
            m_scratch = QImage(std::max(m_scratch.width(), rect.width()), std::max(m_scratch.height(), rect.height()),
                QImage::Format_RGB32);
        // A view on the scratch rows so renderRect writes with the scratch's stride.
        QImage target(
            m_scratch.bits(), rect.width(), rect.height(), int(m_scratch.bytesPerLine()), QImage::Format_RGB32);
        renderRect(rect, target);
        painter.drawImage(rect.topLeft(), target);
    }
    if (!m_lines.empty() && hasPicture()) {
        painter.save();
        painter.setClipRegion(event->region());
        // Crisp one-pixel lines, in full colour, whatever the zoom.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Picture pixel p covers view pixels p * zoom .. (p + 1) * zoom: its centre, p + 0.5, scaled.
        const double scale = double(m_zoom) / qln::kZoomWhole;
        QTransform toView;
        toView.scale(scale, scale);
        toView.translate(0.5, 0.5);
        for (const PictureLine &line : m_lines) {
            QPen pen(line.colour, 1.0, line.style);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawPolyline(toView.map(line.path));
        }
        painter.restore();
    }
    for (const auto &[layer, overlay] : m_overlays)
        if (overlay)
            overlay(painter, event->rect());
}

void PictureView::setPictureLines(std::vector<PictureLine> lines)
{
    m_lines = std::move(lines);
    update();
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    // The middle button drags the picture about in its pane, as in most picture programs; it records
    // nothing.
    if (event->button() == Qt::MiddleButton) {
        if (QScrollArea *area = pane()) {
            m_panFrom = event->globalPosition().toPoint();
            m_panScroll = QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
            m_panning = true;
        }
        return;
    }
    emit mousePressed(event->button(), event->modifiers(), pictureAt(event->position().toPoint()));
}

void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton)
        m_panning = false;
    QWidget::mouseReleaseEvent(event);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton)
        return;
    // Each press of a double click records a point.
    mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_panning && (event->buttons() & Qt::MiddleButton)) {
        if (QScrollArea *area = pane()) {
            const QPoint moved = event->globalPosition().toPoint() - m_panFrom;
            area->horizontalScrollBar()->setValue(m_panScroll.x() - moved.x());
            area->verticalScrollBar()->setValue(m_panScroll.y() - moved.y());
        }
    } else {
        m_panning = false;
    }
    const QPoint p = event->position().toPoint();
    emit mouseMoved(event->modifiers(), pictureAt(p), p);
}

void PictureView::moveEvent(QMoveEvent *event)
{
    // Scrolled under a pointer that stood still: it now points at another pixel.
    QWidget::moveEvent(event);
    followPointer();
}

void PictureView::followPointer()
{
    if (m_followQueued)
        return;
    m_followQueued = true;
    // After the zoom or scroll has settled (one zoom moves and resizes the view several times).
    QTimer::singleShot(0, this, [this] {
        m_followQueued = false;
        const QPoint p = mapFromGlobal(QCursor::pos());
        QWidget *viewport = parentWidget();
        if (!isVisible() || !rect().contains(p) || (viewport && !viewport->rect().contains(mapToParent(p))))
            return;
        emit mouseMoved(QGuiApplication::keyboardModifiers(), pictureAt(p), p);
    });
}

void PictureView::leaveEvent(QEvent *event)
{
    emit mouseLeft();
    QWidget::leaveEvent(event);
}
