#include "Magnifier.h"

#include "PixelMagnifier.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

Magnifier::Magnifier(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("Magnifier1"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("Magnifier"));
    setFixedSize(sizeHint());
}

int Magnifier::captionHeight() const
{
    return fontMetrics().height() * (m_valueLine.isEmpty() ? 1 : 2) + 4;
}

QSize Magnifier::sizeHint() const
{
    const int valueWidth = m_valueLine.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_valueLine) + 8;
    return QSize(std::max(qln::kMagnifierSide + 2, valueWidth), qln::kMagnifierSide + 2 + captionHeight());
}

QRect Magnifier::contentRect() const
{
    // Centred when a long value line makes the window wider than the pixels.
    return QRect((width() - qln::kMagnifierSide) / 2, 1, qln::kMagnifierSide, qln::kMagnifierSide);
}

void Magnifier::showAt(const QImage &picture, QPoint pixel, int pictureHeight, QPoint pointerOnScreen,
    const QString &valueLine, std::optional<QPointF> refined)
{
    m_pixel = pixel;
    m_refined = refined;
    if (valueLine != m_valueLine) {
        m_valueLine = valueLine;
        setFixedSize(sizeHint());
    }
    m_content = qln::magnifiedPixels(picture, pixel);
    m_caption = qln::magnifierCaption(pixel, pictureHeight);
    QScreen *screen = QGuiApplication::screenAt(pointerOnScreen);
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(pointerOnScreen, QSize(1, 1));
    move(qln::magnifierTopLeft(pointerOnScreen, size(), area));
    if (isVisible())
        update();
    else
        show();
}

void Magnifier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (width() > qln::kMagnifierSide + 2)
        painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(contentRect().topLeft(), m_content);
    if (m_refined) {
        // The cell of pixel p starts (p - centre + reach) cells in; its centre is half a cell further.
        const QPointF at = QPointF(contentRect().topLeft())
            + (*m_refined - QPointF(m_pixel) + QPointF(qln::kMagnifierReach, qln::kMagnifierReach))
                * qln::kMagnifierZoom
            + QPointF(qln::kMagnifierZoom, qln::kMagnifierZoom) / 2.0;
        painter.setPen(QPen(QColor(255, 0, 255), 1));
        painter.drawLine(at - QPointF(4, 0), at + QPointF(4, 0));
        painter.drawLine(at - QPointF(0, 4), at + QPointF(0, 4));
    }
    const QRect band(1, contentRect().bottom() + 1, width() - 2, height() - contentRect().height() - 2);
    painter.fillRect(band, palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(
        band, Qt::AlignCenter, m_valueLine.isEmpty() ? m_caption : m_caption + QLatin1Char('\n') + m_valueLine);
}
