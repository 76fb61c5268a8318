#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace qln {

// A page rectangle as the printer layer takes it: Right and Bottom are the far edges, so with Left and
// Top at 0 they are also the width and height.
struct PageRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t width() const { return Right - Left; }
    int32_t height() const { return Bottom - Top; }
    bool operator==(const PageRect &o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

// Text preceded by spaces up to width characters; longer texts come back whole.
QString PadLeft(const QString &text, int32_t width);

// The largest rectangle of the picture's proportions that fits the page, at the page's top-left corner.
// The scale is held in single precision, so results match those of the printed pages exactly.
PageRect FitToPage(int32_t pictureWidth, int32_t pictureHeight, int32_t pageWidth, int32_t pageHeight);

// The date-and-time line of the printed list: "hh:mm AM" on the 12-hour clock, two blanks, then the
// weekday, month, day and year with the names in locale, e.g. "09:05 AM  Tuesday December 8, 2026".
QString PrintDateTimeLine(const QDateTime &when, const QLocale &locale);

} // namespace qln
