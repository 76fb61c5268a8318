#include "unit1.h"

#include "PictureView.h"

#include <QAction>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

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

// Ctrl + wheel over the picture zooms, one level per notch; trackpads send smaller steps, summed here.
class WheelZoom : public QObject
{
public:
    WheelZoom(QObject *parent, std::function<void(int)> step)
        : QObject(parent)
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
        while (m_pending >= QWheelEvent::DefaultDeltasPerStep) {
            m_pending -= QWheelEvent::DefaultDeltasPerStep;
            m_step(+1);
        }
        while (m_pending <= -QWheelEvent::DefaultDeltasPerStep) {
            m_pending += QWheelEvent::DefaultDeltasPerStep;
            m_step(-1);
        }
        wheel->accept();
        return true;
    }

private:
    std::function<void(int)> m_step;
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

    auto *wheel = new WheelZoom(this, [this](int direction) {
        QAction *a = direction > 0 ? ViewZoomIn1 : ViewZoomOut1;
        if (a->isEnabled())
            a->trigger();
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
    follow(hbar, zoomedWidth, vw, sx, ScrollBox1->width() / 2, newWidth);
    follow(vbar, zoomedHeight, vh, sy, ScrollBox1->height() / 2, newHeight);

    updateActions();
    for (int i = 0; i < kZoomLevelCount; ++i)
        if (int(kZoomLevels[i] * 100.0) == ZoomPercent())
            ComboBox1->setCurrentIndex(i);
}
