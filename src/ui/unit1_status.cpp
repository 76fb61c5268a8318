#include "unit1.h"

#include "CoordinateGrid.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QSplitter>

#include <algorithm>
#include <utility>

namespace {

// The longest text a measurement can have (a negative or tiny value in scientific notation).
const char *const kWidestMeasurement = "-8.8888E-8888";

int digitsOf(qint64 v)
{
    return int(QString::number(v).size());
}

} // namespace

const TForm1::PanelTextWidth &TForm1::panelTextWidth(StatusPanel panel)
{
    const PanelLabel *p = StatusPanels[size_t(panel)];
    PanelTextWidth &w = m_panelTextWidths[size_t(panel)];
    const QString text = p->text();
    if (w.text != text) {
        const QFontMetrics fm = StatusPanels[size_t(StatusPanel::Hint)]->fontMetrics();
        const QString whole = p->wholePart();
        w.text = text;
        w.whole = fm.horizontalAdvance(whole);
        w.all = whole.size() == text.size() ? w.whole : fm.horizontalAdvance(text);
    }
    return w;
}

void TForm1::updatePanelWidths()
{
    if (!StatusLine1)
        return;
    PanelLabel *hint = StatusPanels[size_t(StatusPanel::Hint)];
    PanelMeasures &m = m_panelMeasures;
    const QSize picture(m_document->width(), m_document->height());
    if (m.digit == 0 || m.font != hint->font() || m.dpi != hint->logicalDpiY() || m.unit != m_document->unitText()
        || m.picture != picture) {
        const QFontMetrics fm = hint->fontMetrics();
        m = PanelMeasures();
        m.font = hint->font();
        m.dpi = hint->logicalDpiY();
        m.unit = m_document->unitText();
        m.picture = picture;
        for (char c = '0'; c <= '9'; ++c)
            m.digit = std::max(m.digit, fm.horizontalAdvance(QLatin1Char(c)));
        m.ellipsis = fm.horizontalAdvance(QChar(0x2026));
        m.unitText = fm.horizontalAdvance(QLatin1Char(' ') + m.unit);
        m.measurement = fm.horizontalAdvance(QString::fromLatin1(kWidestMeasurement));
        m.radiusHead = fm.horizontalAdvance(QCoreApplication::translate("qln::Document", "Radius: "));
        m.distanceHead = fm.horizontalAdvance(QCoreApplication::translate("qln::Document", "Distance: "));
        m.separator = fm.horizontalAdvance(QStringLiteral(",   "));
        m_panelTextWidths = {};
    }

    StatusLine1->setWidths(hint, hint->designWidth(), 0);

    for (const auto &[panel, head] :
        { std::pair { StatusPanel::Radius, m.radiusHead }, std::pair { StatusPanel::Distance, m.distanceHead } }) {
        PanelLabel *p = StatusPanels[size_t(panel)];
        const PanelTextWidth &t = panelTextWidth(panel);
        const int whole = p->chromeWidth() + std::max(head + m.measurement, t.whole);
        const int want = std::max({ p->designWidth(), whole + m.unitText, p->chromeWidth() + t.all });
        StatusLine1->setWidths(p, want, whole + m.ellipsis);
    }

    PanelLabel *count = StatusPanels[size_t(StatusPanel::Points)];
    const int countWant
        = std::max(count->designWidth(), count->chromeWidth() + panelTextWidth(StatusPanel::Points).all);
    StatusLine1->setWidths(count, countWant, countWant);

    // Room for the largest X and Y this picture can give (Y reads up to 2 more at 25%), as "X, Y  ".
    PanelLabel *cursor = StatusPanels[size_t(StatusPanel::Cursor)];
    const int xDigits = digitsOf(std::max(1, picture.width()));
    const int yDigits = digitsOf(std::max(1, picture.height()) + 2);
    const int cursorWant
        = std::max({ cursor->designWidth(), cursor->chromeWidth() + (xDigits + yDigits) * m.digit + m.separator,
            cursor->chromeWidth() + panelTextWidth(StatusPanel::Cursor).all });
    StatusLine1->setWidths(cursor, cursorWant, cursorWant);
}

void TForm1::updateGridColumns()
{
    auto *grid = static_cast<CoordinateGrid *>(StringGrid1);
    const QFontMetrics fm = grid->fontMetrics();
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(c)));
    // Cells are written 2 pixels in from the left; keep as much clear on the right, and a pixel of line.
    const auto columnFor = [digit](qint64 largest) { return digitsOf(largest) * digit + 2 + 3; };
    grid->setColumnLeast(0, columnFor(std::max(1, m_document->width())));
    // Y reads up to 2 more than the height at 25%.
    grid->setColumnLeast(1, columnFor(std::max(1, m_document->height()) + 2));
    widenGridToFit();
}

void TForm1::widenGridToFit()
{
    auto *grid = static_cast<CoordinateGrid *>(StringGrid1);
    const QList<int> sizes = Splitter1->sizes();
    const int needed = grid->neededWidth();
    if (sizes.size() == 2 && sizes[0] < needed) {
        const int total = sizes[0] + sizes[1];
        Splitter1->setSizes({ needed, std::max(1, total - needed) });
    }
}
