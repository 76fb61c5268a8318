#include "PictureView.h"

#include "ViewPixels.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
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
    return QPoint(qln::pictureFromView(v.x(), m_percent), qln::pictureFromView(v.y(), m_percent));
}

void PictureView::setZoomPercent(int percent)
{
    m_percent = std::max(1, percent);
    update();
}

QRect PictureView::viewRectForPicture(const QRect &r) const
{
    // Smallest view rectangle whose pixels map into r: v * 100 / p in [r.left, r.right].
    const int p = m_percent;
    auto first = [p](int x) { return int((qint64(x) * p + 99) / 100); };
    const int x0 = first(r.left());
    const int y0 = first(r.top());
    const int x1 = first(r.right() + 1) - 1;
    const int y1 = first(r.bottom() + 1) - 1;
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
    const int p = m_percent;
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
    if (m_overlay)
        m_overlay(painter, event->rect());
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->modifiers(), pictureAt(event->position().toPoint()));
}

void PictureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Each press of a double click records a point.
    mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit mouseMoved(event->modifiers(), pictureAt(p), p);
}

void PictureView::leaveEvent(QEvent *event)
{
    emit mouseLeft();
    QWidget::leaveEvent(event);
}
