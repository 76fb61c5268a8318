#include "unit1.h"

#include "PictureView.h"
#include "ZoomLadder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QScrollArea>
#include <QTableView>
#include <QWheelEvent>

#include <functional>

namespace {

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

// A choice made in the zoom list's popup with the mouse ends away from the list, which then gets no
// leave event: its hint would stay in the status line. The popup's closing takes it away, as a menu's
// closing does.
class PopupHintClearer : public QObject
{
public:
    PopupHintClearer(QObject *parent, QComboBox *list, std::function<void()> clear)
        : QObject(parent)
        , m_list(list)
        , m_clear(std::move(clear))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !m_list->rect().contains(m_list->mapFromGlobal(QCursor::pos())))
            m_clear();
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox *m_list;
    std::function<void()> m_clear;
};

} // namespace

void TForm1::setupZoom()
{
    ComboBox1->setEditable(false);
    for (int i = 0; i < qln::zoomLevelCount(); ++i)
        ComboBox1->addItem(qln::zoomText(qln::zoomListLevel(i)));
    ComboBox1->setMaxVisibleItems(qln::zoomLevelCount());
    ComboBox1->setCurrentIndex(qln::zoomListIndex(qln::kZoomWhole));

    auto *wheel = new WheelZoom(this, ScrollBox1->viewport(), [this](int direction, QPoint at) {
        if (direction > 0)
            Image1->zoomIn(at);
        else
            Image1->zoomOut(at);
    });
    Image1->installEventFilter(wheel);
    ScrollBox1->viewport()->installEventFilter(wheel);
    connect(Image1, &PictureView::zoomChanged, this, &TForm1::ScaleImage);
    ComboBox1->view()->window()->installEventFilter(
        new PopupHintClearer(this, ComboBox1, [this] { setPanelText(StatusPanel::Hint, QString()); }));
}

void TForm1::ViewZoomIn1Execute()
{
    Image1->zoomIn();
}

void TForm1::ViewZoomOut1Execute()
{
    Image1->zoomOut();
}

void TForm1::ComboBox1Select()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= qln::zoomLevelCount() || !Image1->zoomTo(qln::zoomListLevel(index)))
        return;
    // Away from the list, so that further keys no longer change the zoom.
    StringGrid1->setFocus();
}

void TForm1::ScaleImage()
{
    // The view has rescaled itself; the zoom controls follow it.
    updateActions();
    // A zoom between the levels (Fit to Window's) shows as the list's text with no entry chosen.
    const int index = qln::zoomListIndex(Image1->zoom());
    ComboBox1->setPlaceholderText(qln::zoomText(Image1->zoom()));
    ComboBox1->setCurrentIndex(index);
}

void TForm1::ViewFitToWindow1Execute()
{
    const QSize pane = ScrollBox1->maximumViewportSize();
    Image1->zoomTo(qln::fitZoom(m_document->width(), m_document->height(), pane.width(), pane.height()));
}
