#include "MyUtil.h"

#include <cmath>
#include <limits>

namespace qln {

QString PadLeft(const QString &text, int32_t width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

namespace {

int32_t truncateToInt32(double v)
{
    if (!(v > 0.0)) // also catches NaN
        return 0;
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(std::trunc(v));
}

} // namespace

PageRect FitToPage(int32_t pictureWidth, int32_t pictureHeight, int32_t pageWidth, int32_t pageHeight)
{
    PageRect r;
    // An empty picture or page has nothing to fit; dividing by it would give infinities.
    if (pictureWidth <= 0 || pictureHeight <= 0 || pageWidth <= 0 || pageHeight <= 0)
        return r;
    const float sx = float(double(pageWidth) / double(pictureWidth));
    const float sy = float(double(pageHeight) / double(pictureHeight));
    const float s = sy < sx ? sy : sx;
    // The products are taken in double: in float 1000 x 4.7989998 would round up to 4799.
    r.Right = truncateToInt32(double(pictureWidth) * double(s));
    r.Bottom = truncateToInt32(double(pictureHeight) * double(s));
    return r;
}

QString PrintDateTimeLine(const QDateTime &when, const QLocale &locale)
{
    const QTime t = when.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    // AM and PM stay in English whatever the locale, as the time's layout is fixed.
    const QString time = QStringLiteral("%1:%2 %3")
                             .arg(hour12, 2, 10, QLatin1Char('0'))
                             .arg(t.minute(), 2, 10, QLatin1Char('0'))
                             .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    return time + QStringLiteral("  ") + locale.toString(when.date(), QStringLiteral("dddd MMMM d, yyyy"));
}

} // namespace qln
