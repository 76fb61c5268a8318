#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <deque>

class Magnifier;
class QKeyEvent;
class TForm1;

// The two placement aids of the picture view: the magnifier while Shift is held, and the arrow keys
// and Space placing points while the pointer is over the picture. It watches the application's key
// events but takes only those keys, and only then; everything else reaches its widget as before.
class PrecisionAids : public QObject
{
    Q_OBJECT
public:
    PrecisionAids(TForm1 *form, Magnifier *magnifier);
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

    TForm1 *m_form;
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
    int m_pixelPercent = 0;
    QPoint m_pixelViewOrigin;
    // Screen positions this object moved the pointer to; the moves they cause are not the user's.
    std::deque<QPoint> m_pendingWarps;
};
