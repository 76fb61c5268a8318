#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

// The magnifier: a small frameless window beside the pointer showing the picture's own pixels round
// one pixel, enlarged, with the texts a click there would record. It never takes focus or the mouse,
// and each change repaints only this window.
class Magnifier : public QWidget
{
    Q_OBJECT
public:
    explicit Magnifier(QWidget *parent = nullptr);

    // Shows the pixels of picture round pixel (top-left based) beside the pointer at a screen position;
    // valueLine, when not empty, is a second caption line (the chart values there).
    // refined: where a click there would snap to (picture pixels, in the frame of clicks), marked by a
    // small cross.
    void showAt(const QImage &picture, QPoint pixel, int pictureHeight, QPoint pointerOnScreen,
        const QString &valueLine = QString(), std::optional<QPointF> refined = std::nullopt);
    std::optional<QPointF> refined() const { return m_refined; }

    QPoint pixel() const { return m_pixel; }
    QString caption() const { return m_caption; }
    QString valueLine() const { return m_valueLine; }
    // Where the enlarged pixels sit inside the window.
    QRect contentRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int captionHeight() const;

    QImage m_content;
    QString m_caption;
    QString m_valueLine;
    QPoint m_pixel { -1, -1 };
    std::optional<QPointF> m_refined;
};
