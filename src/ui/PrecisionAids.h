#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <deque>
#include <optional>

class Magnifier;
class PictureView;
class QKeyEvent;
class QScrollArea;
class QWidget;
namespace qln {
class Document;
}

// What the placement aids read of the window: the view and the pane it scrolls in, the document, and
// the texts and snap target the magnifier shows. They answer through PrecisionAids' signals.
class PrecisionAidsHost
{
public:
    virtual ~PrecisionAidsHost() = default;
    virtual PictureView *pictureView() const = 0;
    virtual QScrollArea *pictureArea() const = 0;
    virtual const qln::Document &document() const = 0;
    // The magnifier's value line for pixel: the chart values there, or empty.
    virtual QString magnifierValueText(QPoint pixel) const = 0;
    // Where a click on pixel would snap to, if anywhere.
    virtual std::optional<QPointF> snappedAt(QPoint pixel) const = 0;
};

// The two placement aids of the picture view: the magnifier while Shift is held, and the arrow keys
// and Space placing points while the pointer is over the picture. It watches the application's key
// events but takes only those keys, and only then; everything else reaches its widget as before.
class PrecisionAids : public QObject
{
    Q_OBJECT
public:
    // window: the main window, whose keys the aids take and which owns them; host outlives them.
    PrecisionAids(const PrecisionAidsHost &host, Magnifier *magnifier, QWidget *window);
    ~PrecisionAids() override;

    // The picture pixel the pointer stands for. Below 100% the keys can reach pixels that no view
    // position shows, so this is kept in picture pixels, apart from the pointer's screen position.
    QPoint pointerPixel();
    bool pointerOnPicture();
    // The pointer as this object last saw or put it, in Image1's coordinates.
    QPoint pointerViewPos() const;

    // Moves the pointer by whole picture pixels, scrolling the pane to keep it in sight.
    void stepPointer(int dx, int dy);
    // Records a point at the pointer's pixel exactly as a left click there does.
    void recordAtPointer(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void refreshMagnifier();

signals:
    // The aids speak to the window as the picture view does: the pointer stands on pixel now (the
    // status line follows), and a left press there (a point is recorded).
    void pointerMovedTo(Qt::KeyboardModifiers modifiers, QPoint pixel);
    void pressedAt(Qt::KeyboardModifiers modifiers, QPoint pixel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pointerMoved(Qt::KeyboardModifiers modifiers, QPoint pixel, QPoint viewPos);
    void pointerLeft();
    bool handleKey(QKeyEvent *event);
    void showStatusTexts(Qt::KeyboardModifiers modifiers);
    bool keysAreOurs(QObject *watched) const;

    const PrecisionAidsHost &m_host;
    const QWidget *m_window;
    Magnifier *m_magnifier;
    // Watched so that nothing is touched while the window takes its widgets down; plain objects, since
    // by then they are no longer of their own classes.
    QPointer<QObject> m_viewAlive;
    QPointer<QObject> m_magnifierAlive;
    QPoint m_pointerOnScreen;
    bool m_onImage = false;
    bool m_shiftHeld = false;
    bool m_spaceTaken = false;
    // The pixel stands while zoom and the view's place on the screen stay as they were when it was set.
    QPoint m_pixel { -1, -1 };
    int m_pixelZoom = 0;
    QPoint m_pixelViewOrigin;
    // Screen positions this object moved the pointer to; the moves they cause are not the user's.
    std::deque<QPoint> m_pendingWarps;
};
