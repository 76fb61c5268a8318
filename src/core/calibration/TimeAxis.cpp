#include "calibration/TimeAxis.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace qln {

namespace {

constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01
constexpr double kDay = 86400.0;

std::optional<int> zoneOffset(const QString &zone)
{
    if (zone.isEmpty() || zone == QLatin1String("Z"))
        return 0;
    static const QRegularExpression re(QStringLiteral("^([+-])(\\d{2})(?::?(\\d{2}))?$"));
    const QRegularExpressionMatch m = re.match(zone);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(2).toInt(), min = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 14 || min > 59)
        return std::nullopt;
    const int offset = h * 3600 + min * 60;
    return m.captured(1) == QLatin1String("-") ? -offset : offset;
}

QString zoneText(const TimeAxisFormat &f)
{
    if (f.zoneTyped && f.offsetSeconds != 0) {
        const int a = std::abs(f.offsetSeconds);
        return QStringLiteral("%1%2:%3")
            .arg(f.offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            .arg(a / 3600, 2, 10, QLatin1Char('0'))
            .arg(a / 60 % 60, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("Z");
}

} // namespace

std::optional<TimeStamp> parseTimeStamp(const QString &input)
{
    const QString text = input.trimmed();
    static const QRegularExpression re(
        QStringLiteral("^(?:(\\d{4})-(\\d{2})-(\\d{2}))?(?:(?:^|[T ])(\\d{2}):(\\d{2})"
                       "(?::(\\d{2})(?:[.,](\\d{1,9}))?)?)?(Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    TimeStamp t;
    t.hasDate = !m.captured(1).isEmpty();
    t.hasTime = !m.captured(4).isEmpty();
    const QString zone = m.captured(8);
    // A zone belongs to a time; a bare date or nothing at all is no time stamp.
    if (!t.hasTime && (!zone.isEmpty() || !t.hasDate))
        return std::nullopt;
    double seconds = 0;
    if (t.hasDate) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!date.isValid())
            return std::nullopt;
        seconds = double(date.toJulianDay() - kEpochJulianDay) * kDay;
    }
    if (t.hasTime) {
        const int h = m.captured(4).toInt(), min = m.captured(5).toInt(), s = m.captured(6).toInt();
        if (h > 23 || min > 59 || s > 59)
            return std::nullopt;
        seconds += h * 3600.0 + min * 60.0 + s;
        if (!m.captured(7).isEmpty())
            seconds += (QStringLiteral("0.") + m.captured(7)).toDouble();
    }
    const std::optional<int> offset = zoneOffset(zone);
    if (!offset)
        return std::nullopt;
    t.zoneTyped = !zone.isEmpty();
    t.offsetSeconds = *offset;
    t.seconds = seconds - *offset;
    return t;
}

std::optional<TimeAxisFormat> timeAxisFormat(const std::vector<TimeStamp> &refs)
{
    if (refs.empty())
        return std::nullopt;
    TimeAxisFormat f;
    f.dates = refs.front().hasDate;
    for (const TimeStamp &t : refs) {
        if (t.hasDate != f.dates)
            return std::nullopt;
        if (t.zoneTyped && !f.zoneTyped) {
            f.zoneTyped = true;
            f.offsetSeconds = t.offsetSeconds;
        }
    }
    return f;
}

QString formatTimeValue(double seconds, double perPixel, const TimeAxisFormat &f)
{
    if (!std::isfinite(seconds))
        return QString();
    // The unit of the last field shown: no finer than one pixel's worth.
    int decimals = 0;
    double unit = 1.0;
    bool showTime = true, showSeconds = true;
    const double step = std::isfinite(perPixel) && perPixel > 0 ? perPixel : 1.0;
    if (f.dates && step >= kDay) {
        unit = kDay;
        showTime = false;
    } else if (step >= 60.0) {
        unit = 60.0;
        showSeconds = false;
    } else if (step < 1.0) {
        decimals = std::min(6, int(std::ceil(-std::log10(step))));
        unit = std::pow(10.0, -decimals);
    }
    const double local = seconds + f.offsetSeconds;
    const double units = std::round(local / unit);
    // Whole days and the rest in units of the last field, exactly.
    const double perDay = kDay / unit;
    double days = std::floor(units / perDay);
    double rest = units - days * perDay;
    if (rest >= perDay) {
        days += 1;
        rest -= perDay;
    }
    QString out;
    if (f.dates) {
        if (std::fabs(days) > 1e8)
            return QString();
        out = QDate::fromJulianDay(qint64(days) + kEpochJulianDay).toString(Qt::ISODate);
        if (!showTime)
            return out;
        out += QLatin1Char('T');
    } else {
        // A time of day past midnight either way wraps round the clock.
        if (days != 0 && std::fabs(days) < 1e8)
            rest = std::fmod(rest + perDay * 1e8, perDay);
    }
    const double secondsOfDay = rest * unit;
    const qint64 whole = qint64(std::floor(secondsOfDay + 1e-9));
    out += QStringLiteral("%1:%2")
               .arg(whole / 3600, 2, 10, QLatin1Char('0'))
               .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'));
    if (showSeconds) {
        out += QStringLiteral(":%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
        if (decimals > 0) {
            const qint64 fraction = qint64(std::llround(rest - double(whole) / unit));
            out += QStringLiteral(".%1").arg(fraction, decimals, 10, QLatin1Char('0'));
        }
    }
    if (f.dates || f.zoneTyped)
        out += zoneText(f);
    return out;
}

QString formatDuration(double s)
{
    const double a = std::fabs(s);
    auto number = [](double v) { return QString::number(v, 'g', 2); };
    if (a < 60.0)
        return QCoreApplication::translate("qln::TimeAxis", "%1 s").arg(number(s));
    if (a < 3600.0)
        return QCoreApplication::translate("qln::TimeAxis", "%1 min").arg(number(s / 60.0));
    if (a < kDay)
        return QCoreApplication::translate("qln::TimeAxis", "%1 h").arg(number(s / 3600.0));
    return QCoreApplication::translate("qln::TimeAxis", "%1 d").arg(number(s / kDay));
}

std::vector<double> roundTimes(double from, double to, int count, const TimeAxisFormat &f)
{
    std::vector<double> out;
    if (!(to > from) || count < 1 || !std::isfinite(from) || !std::isfinite(to))
        return out;
    const double wanted = (to - from) / count;
    static const double steps[] = { 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200,
        kDay, 2 * kDay, 7 * kDay };
    const double offset = f.offsetSeconds;
    if (wanted < 1.0) {
        // Decimals of a second: 1, 2, 5 times a power of ten.
        const double p = std::pow(10.0, std::floor(std::log10(wanted)));
        const double step = wanted <= p ? p : wanted <= 2 * p ? 2 * p : wanted <= 5 * p ? 5 * p : 10 * p;
        for (double t = std::ceil((from + offset) / step) * step; t <= to + offset; t += step)
            out.push_back(t - offset);
        return out;
    }
    for (double step : steps) {
        if (step < wanted)
            continue;
        if (step >= kDay && !f.dates)
            break;
        // Weeks start on Monday: 1970-01-05 was one.
        const double anchor = step == 7 * kDay ? 4 * kDay : 0.0;
        for (double t = std::ceil((from + offset - anchor) / step) * step + anchor; t <= to + offset; t += step)
            out.push_back(t - offset);
        return out;
    }
    if (!f.dates)
        return out;
    // Months and years go by the calendar.
    static const int months[] = { 1, 3, 6, 12, 24, 60, 120, 240, 600, 1200 };
    int stepMonths = months[std::size(months) - 1];
    for (int m : months)
        if (m * 30.44 * kDay >= wanted) {
            stepMonths = m;
            break;
        }
    const QDate first = QDate::fromJulianDay(qint64(std::floor((from + offset) / kDay)) + kEpochJulianDay);
    if (!first.isValid())
        return out;
    const int startMonth = first.year() * 12 + first.month() - 1;
    for (int m = (startMonth / stepMonths) * stepMonths;; m += stepMonths) {
        const QDate d(m / 12, m % 12 + 1, 1);
        const double t = double(d.toJulianDay() - kEpochJulianDay) * kDay - offset;
        if (t > to)
            break;
        if (t >= from)
            out.push_back(t);
        if (out.size() > 10000)
            break;
    }
    return out;
}

} // namespace qln
