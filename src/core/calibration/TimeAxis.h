#pragma once
// Date and time axes: reference values typed in ISO 8601 ("2024-03-01", "2024-03-01 14:30",
// "2024-03-01T14:30:15+01:00", "14:30:15") make an axis a time axis. Its values are seconds (since
// 1970-01-01T00:00Z for dates, since midnight for times of day) and read back as ISO 8601 text, in UTC or
// in the time zone the user typed.
#include <QString>

#include <optional>
#include <vector>

namespace qln {

struct TimeStamp
{
    double seconds = 0.0;
    bool hasDate = false;
    bool hasTime = false;
    bool zoneTyped = false;
    int offsetSeconds = 0; // east of UTC, as typed
};

// Nothing for a text that is not an ISO 8601 date, date and time, or time of day (a plain number
// included).
std::optional<TimeStamp> parseTimeStamp(const QString &text);

// How an axis' values read back: a date axis or a time-of-day axis, and the zone they are shown in.
struct TimeAxisFormat
{
    bool dates = true;
    bool zoneTyped = false;
    int offsetSeconds = 0;
};

// The format of an axis with these references, or nothing when they mix dates and times of day. The
// zone is the first one typed.
std::optional<TimeAxisFormat> timeAxisFormat(const std::vector<TimeStamp> &references);

// The value as ISO 8601, to the unit that resolves perPixel seconds (days, minutes, seconds or their
// decimals).
QString formatTimeValue(double seconds, double perPixel, const TimeAxisFormat &format);

// A span of seconds for an uncertainty: "12 s", "3.5 min", "2.1 h", "4.0 d".
QString formatDuration(double seconds);

// Round instants for grid lines over [from, to]: about count of them at a step of seconds, minutes,
// hours, days, months or years.
std::vector<double> roundTimes(double from, double to, int count, const TimeAxisFormat &format);

} // namespace qln
