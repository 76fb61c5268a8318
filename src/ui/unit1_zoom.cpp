#include "unit1.h"

#include "PictureView.h"

#include <QAction>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>

namespace {

constexpr double kZoomLevels[] = { 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0 };
constexpr int kZoomLevelCount = int(std::size(kZoomLevels));

// Nearest whole number, halves to the even neighbour, whatever the floating-point environment says.
double roundHalfEven(double v)
{
    const double down = std::floor(v);
    const double diff = v - down;
    if (diff > 0.5)
        return down + 1.0;
    if (diff < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

// Ctrl + wheel over the picture zooms, one level per notch, about the point under the pointer; trackpads
// send smaller steps, summed here. The step gets the pointer's place in the pane's viewport.
class WheelZoom : public QObject
{
public:
    WheelZoom(QObject *parent, QWidget *viewport, std::function<void(int, QPoint)> step)
        : QObject(parent)
        , m_viewport(viewport)
        , m_step(std::move(step))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier)) {
            m_pending = 0;
            return false;
        }
        m_pending += wheel->angleDelta().y();
        auto *widget = qobject_cast<QWidget *>(watched);
        const QPoint at = widget ? widget->mapTo(m_viewport, wheel->position().toPoint()) : QPoint();
        while (m_pending >= QWheelEvent::DefaultDeltasPerStep) {
            m_pending -= QWheelEvent::DefaultDeltasPerStep;
            m_step(+1, at);
        }
        while (m_pending <= -QWheelEvent::DefaultDeltasPerStep) {
            m_pending += QWheelEvent::DefaultDeltasPerStep;
            m_step(-1, at);
        }
        wheel->accept();
        return true;
    }

private:
    QWidget *m_viewport;
    std::function<void(int, QPoint)> m_step;
    int m_pending = 0;
};

} // namespace

void TForm1::setupZoom()
{
    ComboBox1->setEditable(false);
    for (double level : kZoomLevels)
        ComboBox1->addItem(QStringLiteral("%1%").arg(int(level * 100.0)));
    ComboBox1->setMaxVisibleItems(kZoomLevelCount);
    ComboBox1->setCurrentIndex(3);

    auto *wheel = new WheelZoom(this, ScrollBox1->viewport(), [this](int direction, QPoint at) {
        QAction *a = direction > 0 ? ViewZoomIn1 : ViewZoomOut1;
        if (!a->isEnabled())
            return;
        m_zoomAnchor = at;
        a->trigger();
        m_zoomAnchor.reset();
    });
    Image1->installEventFilter(wheel);
    ScrollBox1->viewport()->installEventFilter(wheel);
}

void TForm1::ViewZoomIn1Execute()
{
    if (ZoomFactor >= 4.0)
        return;
    ZoomFactor += ZoomFactor >= 3.0 ? 1.0 : ZoomFactor >= 1.5 ? 0.5 : 0.25;
    ScaleImage();
}

void TForm1::ViewZoomOut1Execute()
{
    if (ZoomFactor <= 0.25)
        return;
    ZoomFactor -= ZoomFactor >= 4.0 ? 1.0 : ZoomFactor >= 2.0 ? 0.5 : 0.25;
    ScaleImage();
}

void TForm1::ComboBox1Select()
{
    const double before = ZoomFactor;
    const int index = ComboBox1->currentIndex();
    if (index >= 0 && index < kZoomLevelCount)
        ZoomFactor = kZoomLevels[index];
    if (ZoomFactor == before)
        return;
    ScaleImage();
    // Away from the list, so that further keys no longer change the zoom.
    StringGrid1->setFocus();
}

void TForm1::ScaleImage()
{
    QScrollBar *hbar = ScrollBox1->horizontalScrollBar();
    QScrollBar *vbar = ScrollBox1->verticalScrollBar();
    const int sx = hbar->value();
    const int sy = vbar->value();
    const int vw = Image1->width();
    const int vh = Image1->height();

    const double zoomedWidth = m_document->width() * ZoomFactor;
    const double zoomedHeight = m_document->height() * ZoomFactor;
    const int newWidth = int(roundHalfEven(zoomedWidth));
    const int newHeight = int(roundHalfEven(zoomedHeight));
    Image1->setZoomPercent(ZoomPercent());
    Image1->resize(newWidth, newHeight);

    // Keep the picture point at the middle of the pane in the middle. A position past the scroll range
    // is dropped; one inside it the bar clamps to what can be shown (a negative one to 0).
    auto follow = [](QScrollBar *bar, double zoomed, int oldSize, int oldPos, int half, int range) {
        if (oldSize <= 0)
            return;
        const double pos = roundHalfEven(zoomed / oldSize * (oldPos + half) - half);
        if (pos < range)
            bar->setValue(int(std::max(pos, double(INT_MIN))));
    };
    if (m_zoomAnchor) {
        // Ctrl + wheel: the picture point under the pointer stays under the pointer.
        const auto about = [](QScrollBar *bar, double zoomed, int oldSize, int oldPos, int at) {
            if (oldSize > 0)
                bar->setValue(
                    int(std::clamp(roundHalfEven(zoomed / oldSize * (oldPos + at) - at), 0.0, double(INT_MAX))));
        };
        about(hbar, zoomedWidth, vw, sx, m_zoomAnchor->x());
        about(vbar, zoomedHeight, vh, sy, m_zoomAnchor->y());
    } else {
        follow(hbar, zoomedWidth, vw, sx, ScrollBox1->width() / 2, newWidth);
        follow(vbar, zoomedHeight, vh, sy, ScrollBox1->height() / 2, newHeight);
    }

    updateActions();
    for (int i = 0; i < kZoomLevelCount; ++i)
        if (int(kZoomLevels[i] * 100.0) == ZoomPercent())
            ComboBox1->setCurrentIndex(i);
}
