#include "unit1.h"

#include "CoordinateGrid.h"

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

void TForm1::updatePanelWidths()
{
    if (!StatusLine1)
        return;
    const QFontMetrics fm = StatusPanels[size_t(StatusPanel::Hint)]->fontMetrics();
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(c)));
    const auto textWidth = [&fm](const QString &t) { return fm.horizontalAdvance(t); };
    const int ellipsis = fm.horizontalAdvance(QChar(0x2026));

    StatusLine1->setWidths(
        StatusPanels[size_t(StatusPanel::Hint)], StatusPanels[size_t(StatusPanel::Hint)]->designWidth(), 0);

    const QString unit = QLatin1Char(' ') + m_document->scale().unit;
    const int number = textWidth(QString::fromLatin1(kWidestMeasurement));
    for (const auto &[panel, head] :
        { std::pair { StatusPanel::Radius, "Radius: " }, std::pair { StatusPanel::Distance, "Distance: " } }) {
        PanelLabel *p = StatusPanels[size_t(panel)];
        const int whole = std::max(p->chromeWidth() + textWidth(QString::fromLatin1(head)) + number,
            p->chromeWidth() + textWidth(p->wholePart()));
        const int want
            = std::max({ p->designWidth(), whole + textWidth(unit), p->chromeWidth() + textWidth(p->text()) });
        StatusLine1->setWidths(p, want, whole + ellipsis);
    }

    PanelLabel *count = StatusPanels[size_t(StatusPanel::Points)];
    const int countWant = std::max(count->designWidth(), count->chromeWidth() + textWidth(count->text()));
    StatusLine1->setWidths(count, countWant, countWant);

    // Room for the largest X and Y this picture can give (Y reads up to 2 more at 25%), as "X, Y  ".
    PanelLabel *cursor = StatusPanels[size_t(StatusPanel::Cursor)];
    const int xDigits = digitsOf(std::max(1, m_document->width()));
    const int yDigits = digitsOf(std::max(1, m_document->height()) + 2);
    const int cursorWant = std::max({ cursor->designWidth(),
        cursor->chromeWidth() + (xDigits + yDigits) * digit + textWidth(QStringLiteral(",   ")),
        cursor->chromeWidth() + textWidth(cursor->text()) });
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
