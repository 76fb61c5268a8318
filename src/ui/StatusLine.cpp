#include "StatusLine.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

PanelLabel::PanelLabel(const QString &text, int designWidth, bool unitMayShorten, QWidget *parent)
    : QLabel(text, parent)
    , m_designWidth(designWidth)
    , m_unitMayShorten(unitMayShorten)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setContentsMargins(2, 0, 2, 0);
    setTextFormat(Qt::PlainText);
}

int PanelLabel::chromeWidth() const
{
    const QMargins m = contentsMargins();
    return 2 * frameWidth() + m.left() + m.right() + 2 * margin() + 2;
}

QString PanelLabel::wholePart() const
{
    const QString t = text();
    if (!m_unitMayShorten)
        return t;
    // Up to the end of the first number: the label's words, then the digits, then what may go.
    int i = 0;
    while (i < t.size() && !t.at(i).isDigit() && t.at(i) != QLatin1Char('-'))
        ++i;
    if (i == t.size())
        return t;
    const int space = t.indexOf(QLatin1Char(' '), i);
    return space < 0 ? t : t.left(space);
}

QString PanelLabel::shownText() const
{
    const QString t = text();
    const QFontMetrics fm = fontMetrics();
    const int room = contentsRect().width() - 2 * margin();
    if (fm.horizontalAdvance(t) <= room)
        return t;
    const QString whole = wholePart();
    if (whole.size() == t.size())
        return t; // nothing may be shortened; what does not fit is clipped
    const QString rest = t.mid(whole.size());
    const int left = room - fm.horizontalAdvance(whole);
    const QString ellipsis(QChar(0x2026));
    QString tail = fm.elidedText(rest, Qt::ElideRight, std::max(0, left));
    if (tail.isEmpty() && left >= fm.horizontalAdvance(ellipsis))
        tail = ellipsis;
    return whole + tail;
}

void PanelLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(margin(), 0, -margin(), 0);
    const QString shown = shownText();
    Qt::Alignment align = alignment();
    // A text too long for its panel keeps its beginning in view, never its end alone.
    if (fontMetrics().horizontalAdvance(shown) > r.width())
        align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    p.setPen(palette().color(foregroundRole()));
    p.setClipRect(r);
    p.drawText(r, int(align) | Qt::TextSingleLine, shown);
}

StatusLine::StatusLine(QWidget *parent)
    : QWidget(parent)
{
}

void StatusLine::addPanel(QWidget *panel, Yield yield)
{
    panel->setParent(this);
    panel->installEventFilter(this);
    m_slots.push_back({ panel, yield, 0, 0 });
    relayout();
}

void StatusLine::setWidths(QWidget *panel, int want, int least)
{
    for (Slot &s : m_slots) {
        if (s.panel != panel)
            continue;
        least = std::min(least, want);
        if (s.want == want && s.least == least)
            return;
        s.want = want;
        s.least = least;
        updateGeometry();
        relayout();
        return;
    }
}

QSize StatusLine::sizeHint() const
{
    int w = 0;
    for (const Slot &s : m_slots)
        if (!s.panel->isHidden())
            w += wantOf(s) + kGap;
    return QSize(w, 19);
}

QSize StatusLine::minimumSizeHint() const
{
    int w = 0;
    for (const Slot &s : m_slots)
        if (!s.panel->isHidden() && s.yield != Yield::Whole)
            w += leastOf(s) + kGap;
    return QSize(w, 0);
}

void StatusLine::relayout()
{
    std::vector<int> widths;
    int total = 0;
    int shown = 0;
    for (const Slot &s : m_slots) {
        widths.push_back(wantOf(s));
        if (!s.panel->isHidden()) {
            total += wantOf(s);
            ++shown;
        }
    }
    int deficit = total + kGap * std::max(0, shown - 1) - width();
    // Those that yield first give up width first, each group down to its least widths, shared evenly.
    for (const Yield round : { Yield::First, Yield::Second }) {
        while (deficit > 0) {
            std::vector<size_t> able;
            for (size_t i = 0; i < m_slots.size(); ++i)
                if (m_slots[i].yield == round && !m_slots[i].panel->isHidden() && widths[i] > leastOf(m_slots[i]))
                    able.push_back(i);
            if (able.empty())
                break;
            const int share = std::max(1, deficit / int(able.size()));
            for (size_t i : able) {
                const int give = std::min({ share, widths[i] - leastOf(m_slots[i]), deficit });
                widths[i] -= give;
                deficit -= give;
            }
        }
    }
    // Still too narrow: a panel that may not be shortened goes whole, so it never shows a value's first digits.
    for (size_t i = m_slots.size(); i-- > 0 && deficit > 0;) {
        if (m_slots[i].yield == Yield::Whole && !m_slots[i].panel->isHidden() && widths[i] > 0) {
            deficit -= widths[i] + kGap;
            widths[i] = 0;
        }
    }
    int x = 0;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        QWidget *p = m_slots[i].panel;
        if (p->isHidden())
            continue;
        if (widths[i] == 0 && m_slots[i].yield == Yield::Whole) {
            // Its own minimum width would win over a width of 0: out of sight beyond the end instead.
            p->move(width() + kGap, 0);
            continue;
        }
        p->setGeometry(x, 0, widths[i], height());
        x += widths[i] + kGap;
    }
}

void StatusLine::resizeEvent(QResizeEvent *)
{
    relayout();
}

bool StatusLine::eventFilter(QObject *watched, QEvent *event)
{
    // A panel shown or hidden (the chart values), or asking for more room, takes its place at once.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        updateGeometry();
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

bool StatusLine::event(QEvent *event)
{
    // A panel that raised its own least width (the chart values grow to their widest text).
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        relayout();
    }
    return QWidget::event(event);
}

int StatusLine::wantOf(const Slot &s)
{
    return std::max(s.want, s.panel->minimumWidth());
}

int StatusLine::leastOf(const Slot &s)
{
    return std::min(wantOf(s), std::max(s.least, s.panel->minimumWidth()));
}
