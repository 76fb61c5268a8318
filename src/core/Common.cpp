#include "Common.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace qln {

namespace {

// The C library's conversions follow the process locale, which the application sets from the user's
// environment; the streams here are pinned to the classic locale and the separator is swapped in after.
std::string formatClassic(long double x, bool scientific, int decimals)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::uppercase << (scientific ? std::scientific : std::fixed) << std::setprecision(decimals) << x;
    return out.str();
}

QString withSeparator(const std::string &classic, const QLocale &locale)
{
    QString text = QString::fromLatin1(classic.data(), qsizetype(classic.size()));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        text.replace(dot, 1, locale.decimalPoint());
    return text;
}

// "1.2346E+06" -> "1.2346E+6": the exponent has no leading zeros.
std::string trimExponent(std::string s)
{
    const size_t e = s.find('E');
    if (e == std::string::npos || e + 2 >= s.size())
        return s;
    size_t first = e + 2;
    while (first + 1 < s.size() && s[first] == '0')
        ++first;
    s.erase(e + 2, first - (e + 2));
    return s;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

QString FormatMeasurement(long double x, const QLocale &locale)
{
    if (x == 0.0L)
        return QStringLiteral("0");
    if (!std::isfinite(x))
        return QString();
    if (x > 1000000.0L || x < 0.00001L)
        return withSeparator(trimExponent(formatClassic(x, true, 4)), locale);
    if (x > 100000.0L)
        return withSeparator(formatClassic(x, false, 0), locale);
    int decimals = 4 - int(std::trunc(std::log10(x)));
    if (x < 1.0L)
        ++decimals;
    if (decimals < 0)
        decimals = 0;
    return withSeparator(formatClassic(x, false, decimals), locale);
}

std::optional<long double> ParseScaleNumber(const QString &text, const QLocale &locale)
{
    const QString separator = locale.decimalPoint();
    const qsizetype n = text.size();
    qsizetype i = 0;
    std::string classic;
    auto skipSpaces = [&] {
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
    };
    auto takeSign = [&] {
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            classic += char(text[i++].unicode());
    };
    auto takeDigits = [&] {
        int count = 0;
        while (i < n && isAsciiDigit(text[i])) {
            classic += char(text[i++].unicode());
            ++count;
        }
        return count;
    };

    skipSpaces();
    takeSign();
    int mantissaDigits = takeDigits();
    if (!separator.isEmpty() && QStringView(text).mid(i).startsWith(separator)) {
        classic += '.';
        i += separator.size();
        mantissaDigits += takeDigits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        classic += 'e';
        ++i;
        takeSign();
        if (takeDigits() == 0)
            return std::nullopt;
    }
    skipSpaces();
    if (i != n)
        return std::nullopt;

    std::istringstream in(classic);
    in.imbue(std::locale::classic());
    long double value = 0.0L;
    in >> value;
    if (in.fail() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

TCircle CircleThroughPoints(
    long double x1, long double y1, long double x2, long double y2, long double x3, long double y3)
{
    TCircle c;
    if ((x1 == x2 && y1 == y2) || (x2 == x3 && y2 == y3) || (x3 == x1 && y3 == y1))
        return c;
    const long double ma = (x2 - x1 == 0.0L) ? kVerticalSlope : (y2 - y1) / (x2 - x1);
    const long double mb = (x3 - x2 == 0.0L) ? kVerticalSlope : (y3 - y2) / (x3 - x2);
    if (mb - ma == 0.0L) {
        c.Radius = kCollinearRadius;
        return c;
    }
    c.CenterX = (ma * mb * (y1 - y3) + mb * (x1 + x2) - ma * (x2 + x3)) / (2.0L * (mb - ma));
    if (ma != 0.0L)
        c.CenterY = -(1.0L / ma) * (c.CenterX - (x1 + x2) / 2.0L) + (y1 + y2) / 2.0L;
    else
        c.CenterY = -(1.0L / mb) * (c.CenterX - (x2 + x3) / 2.0L) + (y2 + y3) / 2.0L;
    c.Radius = std::sqrt((c.CenterX - x1) * (c.CenterX - x1) + (c.CenterY - y1) * (c.CenterY - y1));
    return c;
}

long double RadiusThroughPoints(
    long double x1, long double y1, long double x2, long double y2, long double x3, long double y3)
{
    return CircleThroughPoints(x1, y1, x2, y2, x3, y3).Radius;
}

namespace {

template <typename Covers> constexpr uint32_t patternMask(Covers covers)
{
    uint32_t mask = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (covers(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy))
                mask |= 1u << ((dy + 2) * 5 + (dx + 2));
    return mask;
}

// The predicates get the absolute offsets: every pattern is symmetric about both axes.
const MarkerStyle kStyles[kMarkerStyleCount] = {
    { QT_TRANSLATE_NOOP("TForm1", "Single"), QT_TRANSLATE_NOOP("TForm1", "Change screen point to Single Point"), 22,
        patternMask([](int x, int y) { return x + y == 0; }) },
    { QT_TRANSLATE_NOOP("TForm1", "Small +"), QT_TRANSLATE_NOOP("TForm1", "Change screen point to Small +"), 23,
        patternMask([](int x, int y) { return (x == 0 || y == 0) && x + y <= 1; }) },
    { QT_TRANSLATE_NOOP("TForm1", "Large +"), QT_TRANSLATE_NOOP("TForm1", "Change screen point to Large +"), 24,
        patternMask([](int x, int y) { return x == 0 || y == 0; }) },
    { QT_TRANSLATE_NOOP("TForm1", "Small x"), QT_TRANSLATE_NOOP("TForm1", "Change screen point to Small x"), 25,
        patternMask([](int x, int y) { return x == y && x <= 1; }) },
    { QT_TRANSLATE_NOOP("TForm1", "Large X"), QT_TRANSLATE_NOOP("TForm1", "Change screen point to Large X"), 26,
        patternMask([](int x, int y) { return x == y; }) },
    { QT_TRANSLATE_NOOP("TForm1", "Sm Block"), QT_TRANSLATE_NOOP("TForm1", "Change screen point to Small Block"), 27,
        patternMask([](int x, int y) { return x <= 1 && y <= 1; }) },
    { QT_TRANSLATE_NOOP("TForm1", "Lg Block"), QT_TRANSLATE_NOOP("TForm1", "Change screen point to Large Block"), 28,
        patternMask([](int, int) { return true; }) },
    { QT_TRANSLATE_NOOP("TForm1", "Diamond"), QT_TRANSLATE_NOOP("TForm1", "Change screen point to Diamond"), 29,
        patternMask([](int x, int y) { return x + y <= 2; }) },
};

const MarkerStyle kNoStyle = { "", "", -1, 0 };

// The system colour numbers a settings file may carry (the desktop's classic numbering), mapped onto palette roles.
struct SystemColorRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
const SystemColorRole kSystemColors[] = {
    { QPalette::Active, QPalette::Button }, // scroll bar
    { QPalette::Active, QPalette::Dark }, // desktop
    { QPalette::Active, QPalette::Highlight }, // active caption
    { QPalette::Inactive, QPalette::Mid }, // inactive caption
    { QPalette::Active, QPalette::Window }, // menu
    { QPalette::Active, QPalette::Base }, // window
    { QPalette::Active, QPalette::WindowText }, // window frame
    { QPalette::Active, QPalette::WindowText }, // menu text
    { QPalette::Active, QPalette::Text }, // window text
    { QPalette::Active, QPalette::HighlightedText }, // caption text
    { QPalette::Active, QPalette::Window }, // active border
    { QPalette::Active, QPalette::Window }, // inactive border
    { QPalette::Active, QPalette::Dark }, // application workspace
    { QPalette::Active, QPalette::Highlight }, // highlight
    { QPalette::Active, QPalette::HighlightedText }, // highlighted text
    { QPalette::Active, QPalette::Button }, // button face
    { QPalette::Active, QPalette::Dark }, // button shadow
    { QPalette::Disabled, QPalette::Text }, // grey text
    { QPalette::Active, QPalette::ButtonText }, // button text
    { QPalette::Inactive, QPalette::ButtonText }, // inactive caption text
    { QPalette::Active, QPalette::Light }, // button highlight
    { QPalette::Active, QPalette::Shadow }, // 3D dark shadow
    { QPalette::Active, QPalette::Midlight }, // 3D light
    { QPalette::Active, QPalette::ToolTipText }, // info text
    { QPalette::Active, QPalette::ToolTipBase }, // info background
    { QPalette::Active, QPalette::Shadow }, // unused index
    { QPalette::Active, QPalette::Link }, // hot light
    { QPalette::Active, QPalette::Highlight }, // gradient active caption
    { QPalette::Inactive, QPalette::Mid }, // gradient inactive caption
    { QPalette::Active, QPalette::Highlight }, // menu highlight
    { QPalette::Active, QPalette::Window }, // menu bar
};

ColorValue fromQColor(const QColor &c)
{
    return ColorValue(c.red()) | (ColorValue(c.green()) << 8) | (ColorValue(c.blue()) << 16);
}

} // namespace

int MarkerStyle::count() const
{
    int n = 0;
    for (uint32_t m = mask; m; m &= m - 1)
        ++n;
    return n;
}

const MarkerStyle &markerStyle(int style)
{
    if (style < 0 || style >= kMarkerStyleCount)
        return kNoStyle;
    return kStyles[style];
}

ColorValue resolveColorValue(ColorValue color)
{
    if ((uint32_t(color) >> 24) != 0xFFu)
        return color & 0xFFFFFF;
    const int index = color & 0xFF;
    if (!qGuiApp || index >= int(std::size(kSystemColors)))
        return 0;
    const SystemColorRole &r = kSystemColors[index];
    return fromQColor(QGuiApplication::palette().color(r.group, r.role));
}

QRect DrawPoint(QImage &picture, int32_t x, int32_t y, int style, ColorValue color)
{
    const MarkerStyle &s = markerStyle(style);
    if (s.mask == 0 || picture.isNull())
        return QRect();
    const ColorValue rgb = resolveColorValue(color);
    const bool packed = picture.format() == QImage::Format_RGB888;
    const QRgb qrgb = qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    QRect touched;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (!s.covers(dx, dy))
                continue;
            const qint64 px = qint64(x) + dx;
            const qint64 py = qint64(y) + dy;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
                continue;
            if (packed)
                setColorAt(picture, int(px), int(py), rgb);
            else
                picture.setPixel(int(px), int(py), qrgb);
            touched |= QRect(int(px), int(py), 1, 1);
        }
    }
    return touched;
}

QImage markerStyleIcon(int style, int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const MarkerStyle &s = markerStyle(style);
    const int origin = (size - 10) / 2;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (s.covers(dx, dy))
                for (int k = 0; k < 4; ++k) {
                    const int ix = origin + (dx + 2) * 2 + (k & 1);
                    const int iy = origin + (dy + 2) * 2 + (k >> 1);
                    if (ix >= 0 && iy >= 0 && ix < size && iy < size)
                        icon.setPixel(ix, iy, qRgb(0, 0, 0));
                }
    return icon;
}

QString SingularUnit(const QString &unit)
{
    QString upper = unit;
    for (QChar &c : upper)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - ('a' - 'A'));
    if (upper == QLatin1String("FEET"))
        return QStringLiteral("Foot");
    if (upper == QLatin1String("INCHES"))
        return QStringLiteral("Inch");
    if (!unit.isEmpty() && (unit.endsWith(QLatin1Char('s')) || unit.endsWith(QLatin1Char('S'))))
        return unit.left(unit.size() - 1);
    return unit;
}

} // namespace qln
