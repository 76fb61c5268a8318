#include "Common.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qln;

namespace {

const QLocale kDot = QLocale::c();
const QLocale kComma(QLocale::German, QLocale::Germany);

struct FormatRow
{
    long double x;
    const char *text;
};
void PrintTo(const FormatRow &r, std::ostream *os)
{
    *os << r.text;
}

class FormatMeasurementTest : public ::testing::TestWithParam<FormatRow>
{
};

TEST_P(FormatMeasurementTest, FormatsAsTheTableSays)
{
    const FormatRow r = GetParam();
    EXPECT_EQ(FormatMeasurement(r.x, kDot).toStdString(), r.text);
    QString comma = QString::fromLatin1(r.text);
    comma.replace(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_EQ(FormatMeasurement(r.x, kComma), comma);
}

INSTANTIATE_TEST_SUITE_P(Rows, FormatMeasurementTest,
    ::testing::Values(FormatRow { 0.0L, "0" }, FormatRow { -0.0L, "0" },
        // one row of each decimal count, from 0 to 9 decimals
        FormatRow { 12345.6L, "12346" }, FormatRow { 100000.0L, "100000" }, FormatRow { 1234.56L, "1234.6" },
        FormatRow { 141.42136L, "141.42" }, FormatRow { 12.3456L, "12.346" }, FormatRow { 1.0L, "1.0000" },
        FormatRow { 0.5L, "0.50000" }, FormatRow { 0.012345L, "0.012345" }, FormatRow { 0.0012345L, "0.0012345" },
        FormatRow { 0.00012345L, "0.00012345" }, FormatRow { 0.00005L, "0.000050000" },
        FormatRow { 0.008L, "0.0080000" }, FormatRow { 125.0L, "125.00" }, FormatRow { 2.0L, "2.0000" },
        // whole numbers above 100,000 up to a million
        FormatRow { 250000.4L, "250000" }, FormatRow { 100000.6L, "100001" }, FormatRow { 1000000.0L, "1000000" },
        // scientific: above a million, below 0.00001, every negative value
        FormatRow { 1234567.8L, "1.2346E+6" }, FormatRow { 2000000.0L, "2.0000E+6" },
        FormatRow { 2500000.0L, "2.5000E+6" }, FormatRow { 1000000.5L, "1.0000E+6" },
        FormatRow { 0.0000012345L, "1.2345E-6" }, FormatRow { 0.0000099L, "9.9000E-6" },
        FormatRow { -3.0L, "-3.0000E+0" }, FormatRow { -0.8L, "-8.0000E-1" }, FormatRow { -2500000.0L, "-2.5000E+6" },
        FormatRow { 1.5E-300L, "1.5000E-300" },
        // beyond the range of a double: only extended precision can show these
        FormatRow { 1.1E4932L, "1.1000E+4932" }, FormatRow { 2.5E400L, "2.5000E+400" },
        FormatRow { 3.0E-4000L, "3.0000E-4000" }));

TEST(FormatMeasurement, UnformattableValuesGiveTheEmptyText)
{
    EXPECT_EQ(FormatMeasurement(std::numeric_limits<long double>::infinity(), kDot), QString());
    EXPECT_EQ(FormatMeasurement(-std::numeric_limits<long double>::infinity(), kDot), QString());
    EXPECT_EQ(FormatMeasurement(std::numeric_limits<long double>::quiet_NaN(), kDot), QString());
}

struct CircleRow
{
    const char *what;
    long double x1, y1, x2, y2, x3, y3;
    long double cx, cy, r;
};
void PrintTo(const CircleRow &r, std::ostream *os)
{
    *os << r.what;
}

class CircleTest : public ::testing::TestWithParam<CircleRow>
{
};

TEST_P(CircleTest, CentreAndRadius)
{
    const CircleRow c = GetParam();
    const TCircle got = CircleThroughPoints(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    EXPECT_NEAR(double(got.CenterX), double(c.cx), 1e-9) << c.what;
    EXPECT_NEAR(double(got.CenterY), double(c.cy), 1e-9) << c.what;
    EXPECT_NEAR(double(got.Radius), double(c.r), 1e-9) << c.what;
    EXPECT_EQ(RadiusThroughPoints(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), got.Radius) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Circles, CircleTest,
    ::testing::Values(
        // vertical second chord: the slope sentinel times a coordinate sum overflows a double
        CircleRow { "vertical second chord", 0, 0, 10, 0, 10, 10, 5, 5, std::sqrt(50.0L) },
        CircleRow { "vertical first chord", 10, 0, 10, 10, 20, 20, 25, 5, std::sqrt(250.0L) },
        CircleRow { "horizontal first chord", -5, 0, 5, 0, 0, 5, 0, 0, 5 },
        CircleRow { "general", 0, 0, 7, 1, 8, 4, 3, 4, 5 }, CircleRow { "unit circle", 1, 0, 0, 1, -1, 0, 0, 0, 1 }));

TEST(CircleThroughPoints, DegenerateSetsGiveTheSentinels)
{
    struct Row
    {
        const char *what;
        long double p[6];
        long double radius;
    };
    const Row rows[] = {
        { "diagonal line", { 0, 0, 5, 5, 10, 10 }, kCollinearRadius },
        { "vertical line", { 5, 0, 5, 3, 5, 9 }, kCollinearRadius },
        { "horizontal line", { 0, 7, 3, 7, 8, 7 }, kCollinearRadius },
        { "P1 = P2", { 1, 1, 1, 1, 4, 5 }, 0 },
        { "P2 = P3", { 1, 1, 4, 5, 4, 5 }, 0 },
        { "P3 = P1", { 1, 1, 4, 5, 1, 1 }, 0 },
        { "all three alike", { 2, 2, 2, 2, 2, 2 }, 0 },
    };
    for (const Row &r : rows) {
        const TCircle c = CircleThroughPoints(r.p[0], r.p[1], r.p[2], r.p[3], r.p[4], r.p[5]);
        EXPECT_EQ(c.Radius, r.radius) << r.what;
        EXPECT_EQ(c.CenterX, 0.0L) << r.what;
        EXPECT_EQ(c.CenterY, 0.0L) << r.what;
    }
    EXPECT_GT(kCollinearRadius, std::numeric_limits<double>::max());
}

struct ParseRow
{
    const char *text; // '.' stands for the locale's separator
    bool ok;
    long double value;
};
void PrintTo(const ParseRow &r, std::ostream *os)
{
    *os << '"' << r.text << '"';
}

class ParseScaleNumberTest : public ::testing::TestWithParam<ParseRow>
{
};

TEST_P(ParseScaleNumberTest, AcceptsOnlyTheGrammar)
{
    const ParseRow r = GetParam();
    for (const QLocale &locale : { kDot, kComma }) {
        QString text = QString::fromLatin1(r.text);
        text.replace(QLatin1Char('.'), locale.decimalPoint());
        const std::optional<long double> got = ParseScaleNumber(text, locale);
        ASSERT_EQ(got.has_value(), r.ok) << '"' << text.toStdString() << '"';
        if (r.ok) {
            EXPECT_EQ(*got, r.value) << '"' << text.toStdString() << '"';
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, ParseScaleNumberTest,
    ::testing::Values(ParseRow { "250", true, 250 }, ParseRow { "250.00", true, 250 }, ParseRow { "  2  ", true, 2 },
        ParseRow { "-1.5", true, -1.5L }, ParseRow { "+0.25", true, 0.25L }, ParseRow { ".5", true, 0.5L },
        ParseRow { "5.", true, 5 }, ParseRow { "1E3", true, 1000 }, ParseRow { "2.5e-2", true, 0.025L },
        ParseRow { "1e+2", true, 100 }, ParseRow { "0", true, 0 }, ParseRow { "1e4000", true, 1e4000L },
        ParseRow { "", false, 0 }, ParseRow { "   ", false, 0 }, ParseRow { "abc", false, 0 },
        ParseRow { "1.2.3", false, 0 }, ParseRow { ".", false, 0 }, ParseRow { "-", false, 0 },
        ParseRow { "1e", false, 0 }, ParseRow { "1e+", false, 0 }, ParseRow { "e5", false, 0 },
        ParseRow { "1 000", false, 0 }, ParseRow { "12abc", false, 0 }, ParseRow { "--1", false, 0 },
        ParseRow { "0x10", false, 0 }, ParseRow { "inf", false, 0 }, ParseRow { "nan", false, 0 },
        ParseRow { "1e99999", false, 0 }, ParseRow { "\t1", false, 0 }));

TEST(ParseScaleNumber, TheOtherSeparatorIsNotANumber)
{
    EXPECT_FALSE(ParseScaleNumber(QStringLiteral("2,5"), kDot));
    EXPECT_FALSE(ParseScaleNumber(QStringLiteral("2.5"), kComma));
    EXPECT_FALSE(ParseScaleNumber(QStringLiteral("1.000,5"), kComma)); // no thousands separators
}

TEST(SingularUnit, ListAndTypedUnits)
{
    const char *rows[][2] = {
        { "Mils", "Mil" },
        { "Inches", "Inch" },
        { "Feet", "Foot" },
        { "Yards", "Yard" },
        { "Miles", "Mile" },
        { "Micrometers", "Micrometer" },
        { "Millimeters", "Millimeter" },
        { "Centimeters", "Centimeter" },
        { "Kilometers", "Kilometer" },
        { "Light Years", "Light Year" },
        { "Parsecs", "Parsec" },
        { "feet", "Foot" },
        { "INCHES", "Inch" },
        { "METERS", "METER" },
        { "Furlong", "Furlong" },
        { "s", "" },
        { "", "" },
        { "Pixels", "Pixel" },
    };
    for (const auto &r : rows)
        EXPECT_EQ(SingularUnit(QString::fromLatin1(r[0])).toStdString(), r[1]) << r[0];
    // Upper-casing is ASCII only: a dotless i does not make "INCHES".
    EXPECT_EQ(SingularUnit(QStringLiteral(u"\u0131nches")), QStringLiteral(u"\u0131nche"));
}

} // namespace
