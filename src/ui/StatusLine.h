#pragma once
// The status line's panels and how they share its width. Each panel has a least width and a width it
// wants (room for the widest text it can show for the current picture); when the line is too narrow for
// every panel's want, the panels give up width in a fixed order, and a number is never cut: only a unit
// name may be shortened, with an ellipsis.
#include <QLabel>
#include <QWidget>

#include <vector>

// A sunken text panel. A measurement panel ("Distance: 141.42 Pixels") shortens only what follows its
// number when it is too narrow; any other text is shown whole or not shortened at all.
class PanelLabel : public QLabel
{
    Q_OBJECT
public:
    PanelLabel(const QString &text, int designWidth, bool unitMayShorten, QWidget *parent);
    // The width the panel starts with: the least it takes when there is room.
    int designWidth() const { return m_designWidth; }
    // The text as drawn, after any shortening.
    QString shownText() const;
    // The part of text that is never shortened: all of it, or up to the end of its number.
    QString wholePart() const;
    // Frame and margins around the text.
    int chromeWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_designWidth;
    bool m_unitMayShorten;
};

class StatusLine : public QWidget
{
    Q_OBJECT
public:
    // In the order they give up width when there is too little: first, then the measurements; a Whole
    // panel is never shortened but gives up all its room when the line cannot hold it; Never keeps its width.
    enum class Yield { First, Second, Whole, Never };

    explicit StatusLine(QWidget *parent = nullptr);
    void addPanel(QWidget *panel, Yield yield);
    // want: the width the panel takes when there is room; least: what it keeps at the narrowest.
    void setWidths(QWidget *panel, int want, int least);
    // Lays the panels out again (after their widths changed, a panel was shown or hidden).
    void relayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kGap = 2;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Slot
    {
        QWidget *panel;
        Yield yield;
        int want = 0;
        int least = 0;
    };
    // A panel's own minimum width (set by whoever fills it) counts as its least and its want.
    static int wantOf(const Slot &s);
    static int leastOf(const Slot &s);
    std::vector<Slot> m_slots;
};
