// Number readings of typed and stored texts, and exact decimals.

#include "autoruntesting.h"
#include "numbertext.h"

namespace orvane::autorun {
namespace {

// isNumber wants the whole text to be a number, allowing spaces, tabs and line feeds around it but
// not a trailing "\r"; leadingValue reads the longest number at the start and gives 0 when there
// is none.
TEST(NumberText, WholeTextNumbersAndLeadingValues)
{
    struct Case {
        const char* text;
        bool number;
        double leading;
    };
    const Case cases[] = {
        {"1e3", true, 1000}, {"2.5", true, 2.5}, {" -1.5 ", true, -1.5}, {"\n12", true, 12}, {"\t7\t", true, 7},
        {".5", true, 0.5}, {"5.", true, 5}, {"+3", true, 3}, {"1.2.3", false, 1.2}, {"-", false, 0}, {"--5", false, 0},
        {"", false, 0}, {"abc", false, 0}, {"12abc", false, 12}, {"1e", false, 1}, {"1 2", false, 1}, {".", false, 0},
        {"1\r", false, 1}, {"1e999", true, HUGE_VAL}, {"-.", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isNumber(QString::fromLatin1(c.text)), c.number);
        EXPECT_EQ(leadingValue(QString::fromLatin1(c.text)), c.leading);
    }
}

TEST(NumberText, WholeNumbersRoundHalvesToEvenAndRefuseOverflow)
{
    // Halves round to even, so 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(wholeText16(u"2.5"), 2);
    EXPECT_EQ(wholeText16(u"3.5"), 4);
    EXPECT_EQ(wholeText16(u"-2.5"), -2);
    EXPECT_EQ(wholeText16(u"32767.4"), 32767);
    // 32767.5 would round to 32768, past the 16-bit range, so it is refused rather than clamped.
    EXPECT_EQ(wholeText16(u"32767.5"), std::nullopt);
    EXPECT_EQ(wholeText32(u"2147483647"), 2147483647);
    EXPECT_EQ(wholeText32(u"2147483648"), std::nullopt);
    EXPECT_EQ(wholeText32(u"-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(wholeText32(u"1.2.3"), std::nullopt);
}

TEST(NumberText, ShortestAndDisplayTexts)
{
    // Negative zero prints as "0".
    EXPECT_EQ(shortestText(0.1), "0.1");
    EXPECT_EQ(shortestText(-1.5), "-1.5");
    EXPECT_EQ(shortestText(-0.0), "0");
    EXPECT_EQ(shortestText(1200), "1200");
    // Rounded to the given places with trailing zeros dropped, so a value that rounds to zero,
    // even from below, prints "0" with no sign.
    EXPECT_EQ(formatDecimals(12.345678, 4), "12.3457");
    EXPECT_EQ(formatDecimals(12.5, 2), "12.5");
    EXPECT_EQ(formatDecimals(3.0, 4), "3");
    EXPECT_EQ(formatDecimals(-0.00001, 4), "0");
    EXPECT_EQ(formatDecimals(0.004, 2), "0");
}

TEST(Decimal, SumsAreExact)
{
    Decimal sum = Decimal::whole(0);
    for (int i = 0; i < 3; ++i)
        sum = sum + *Decimal::fromText(u"0.1");
    // Three times 0.1 equals 0.3 exactly here, which it does not in doubles.
    EXPECT_TRUE(sum == *Decimal::fromText(u"0.3"));
    // A double is taken at its shortest decimal form, so 0.3 matches the text "0.3".
    EXPECT_TRUE(Decimal::fromDouble(0.3) == *Decimal::fromText(u"0.3"));
    EXPECT_EQ((*Decimal::fromText(u"-1.25e2")).toString(), "-125");
    EXPECT_EQ((*Decimal::fromText(u"0.050")).toString(), "0.05");
    // The leading decimal stops at the second dot.
    EXPECT_EQ(Decimal::leadingFrom(u"1.2.3").toString(), "1.2");
    EXPECT_EQ(Decimal::fromText(u"--5"), std::nullopt);
}

TEST(Decimal, RoundingDivisionAndOverflow)
{
    const auto d = [](const char* text) { return *Decimal::fromText(QString::fromLatin1(text)); };
    EXPECT_EQ(d("2.5").roundHalfEven(), 2);
    EXPECT_EQ(d("3.5").roundHalfEven(), 4);
    EXPECT_EQ(d("-2.5").roundHalfEven(), -2);
    EXPECT_EQ(d("-2.6").roundHalfEven(), -3);
    EXPECT_EQ(d("-1.5").floor(), -2);
    // 50 / 0.01 gives exactly 5000; -7 / 2 floors to -4 and ceils to -3.
    EXPECT_EQ(Decimal::floorDiv(d("50"), d("0.01")), 5000);
    EXPECT_EQ(Decimal::floorDiv(d("-7"), d("2")), -4);
    EXPECT_EQ(Decimal::ceilDiv(d("-7"), d("2")), -3);
    // Reading, multiplying or converting past the type's range throws DecimalOverflow instead of
    // returning a value.
    EXPECT_THROW(Decimal::fromText(u"1e60"), DecimalOverflow);
    EXPECT_THROW(d("1e30") * d("1e30"), DecimalOverflow);
    EXPECT_THROW(Decimal::fromDouble(HUGE_VAL), DecimalOverflow);
}

} // namespace
} // namespace orvane::autorun
