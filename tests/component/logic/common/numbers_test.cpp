#include "numbers.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <gtest/gtest.h>

using namespace tarnix;

namespace {

// A locale whose decimal point is a comma must not change any reading.
class NumbersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        QLocale::setDefault(QLocale(QLocale::German));
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
};

TEST_F(NumbersTest, IsNumberAcceptsWholeDecimalTextsOnly)
{
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {
        {"12", true},    {" 12 ", true},  {"-3.5", true},  {"+.5", true},   {"1.", true},
        {"1e3", true},   {"2.5E-2", true}, {"", false},    {" ", false},    {".", false},
        {"-", false},    {"1e", false},   {"1,5", false},  {"12a", false},  {"a12", false},
        {"1 2", true},   {"None", false}, {"无", false},   {"--1", false},  {"1e+", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST_F(NumbersTest, LeadingValueReadsTheNumberAtTheStart)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"2.5", 2.5},        {"  7 mm", 7},     {"1 2 3", 123},    {"-4.25x", -4.25},
        {"1e3", 1000},       {"1e", 1},         {"abc", 0},        {"", 0},
        {"None", 0},         {"1,5", 1},        {"\t\n8", 8},      {".5", 0.5},
        {"12.5.3", 12.5},    {"-", 0},          {"3e-1", 0.3},     {"100\r\n", 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(leadingValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Both readings follow one rule of white space: blanks, tabs and line feeds
// are skipped wherever they stand; any other space ends the number there.
// Every kind of space is put at every place of a number with all its parts.
TEST_F(NumbersTest, ReadingsAgreeOnWhiteSpaceEverywhereInTheNumber)
{
    const QString number = QStringLiteral("-12.5e+3");
    const struct {
        char16_t space;
        bool skipped;
    } spaces[] = {
        {u' ', true},     {u'\t', true},   {u'\n', true},   {u'\r', false},  {u'\v', false},
        {u'\f', false},  {u'\u00a0', false}, {u'\u2003', false}, {u'\u3000', false}, {u'\u0085', false},
    };
    for (const auto& s : spaces) {
        for (qsizetype at = 0; at <= number.size(); ++at) {
            const QString text = number.left(at) + QChar(s.space) + number.mid(at);
            const auto where = ::testing::Message() << "U+" << std::hex << int(s.space) << " at " << std::dec << at;
            EXPECT_EQ(isNumber(text), s.skipped) << where;
            // A space that is not skipped ends the reading: the text reads as its part before the space.
            const double expected = s.skipped ? -12500.0 : leadingValue(number.left(at));
            EXPECT_EQ(leadingValue(text), expected) << where;
        }
    }
}

// "Is a number" holds exactly for the texts whose leading number takes in the
// whole text, and then both readings give the same value.
TEST_F(NumbersTest, IsNumberExactlyWhenTheLeadingNumberIsTheWholeText)
{
    struct Case {
        const char16_t* text;
        bool number;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {u"1 2", true, 12},          {u" + 1 . 5 e - 1 ", true, 0.15}, {u"\t\n7\n", true, 7},
        {u"1e 3", true, 1000},       {u"1e", false, 1},                 {u"1e+", false, 1},
        {u"1 e", false, 1},          {u"1e3x", false, 1000},            {u"1e3.5", false, 1000},
        {u"12\r\n", false, 12},      {u"\r12", false, 0},                {u"\u00a012", false, 0},
        {u"12\u00a0", false, 12},    {u"\u300012", false, 0},            {u"１２", false, 0},
        {u"inf", false, 0},          {u"-inf", false, 0},               {u"nan", false, 0},
        {u"Infinity", false, 0},     {u"0x10", false, 0},               {u"1e999", true, inf},
        {u"-1e999", true, -inf},     {u"1e-999", true, 0},              {u"4.9e-324", true, 4.9e-324},
        {u"+-1", false, 0},          {u"- ", false, 0},                 {u". 5", true, 0.5},
        {u"", false, 0},             {u" \t\n", false, 0},              {u"00012.50", true, 12.5},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(isNumber(text), c.number) << text.toStdString();
        EXPECT_EQ(leadingValue(text), c.value) << text.toStdString();
        EXPECT_EQ(asNumber(text), c.number ? std::optional<double>(c.value) : std::nullopt) << text.toStdString();
    }
}

TEST_F(NumbersTest, WholeNumbersRoundHalvesToEvenAndReportOverflow)
{
    struct Case {
        double value;
        std::optional<std::int32_t> whole32;
        std::optional<std::int16_t> whole16;
    };
    const Case cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {-3.5, -4, -4},
        {2.4999, 2, 2},
        {32767.4, 32767, 32767},
        {32767.5, 32768, std::nullopt},
        {-32768.5, -32768, -32768},
        {2147483647.0, 2147483647, std::nullopt},
        {2147483647.5, std::nullopt, std::nullopt},
        {-2147483648.5, -2147483648, std::nullopt},
        {-2147483649.0, std::nullopt, std::nullopt},
        {NAN, std::nullopt, std::nullopt},
        {INFINITY, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asWhole32(c.value), c.whole32) << c.value;
        EXPECT_EQ(asWhole16(c.value), c.whole16) << c.value;
    }
}

TEST_F(NumbersTest, ShortestTextIsPlainAndExact)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {4, "4"},       {0.5, "0.5"},     {1.5, "1.5"},          {100, "100"},   {-2.25, "-2.25"},
        {0, "0"},       {0.1, "0.1"},     {0.0025, "0.0025"},    {1e20, "100000000000000000000"},
        {1.0 / 3, "0.333333333333333"},  {-0.0, "0"},           {123456.789, "123456.789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortestText(c.value), QString::fromLatin1(c.text)) << c.value;
}

// Every double has a text; none is longer than a profile-file value keeps,
// a finite value reads back finite and within 15 digits of itself, and the
// texts of infinities and "not a number" are never taken as a number.
TEST_F(NumbersTest, ShortestTextOfEveryKindOfDouble)
{
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
        {NAN, "nan"},
        {-NAN, "nan"},
        {1e308, "1e308"},
        {-1e308, "-1e308"},
        {1e-320, "1e-320"}, // a denormal: its shortest digits, not 15 digits of its binary value
        {tiny, "5e-324"},
        {-tiny, "-5e-324"},
        {max, "1.79769313486231e308"}, // rounding to 15 digits would pass the largest double
        {-max, "-1.79769313486231e308"},
        {1.0 / 3 * 1e300, "3.33333333333333e299"},
        {1e253, "1" + std::string(253, '0')}, // 254 characters: still plain
        {1e254, "1e254"},
        {-1e253, "-1e253"},
        {1e-252, "0." + std::string(251, '0') + "1"},
        {1e-253, "1e-253"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto& c : cases) {
        const QString text = shortestText(c.value);
        EXPECT_EQ(text.toStdString(), c.text);
        EXPECT_LE(text.size(), kPlainNumberTextMax) << c.text;
        if (std::isfinite(c.value)) {
            ASSERT_TRUE(isNumber(text)) << c.text;
            const double back = leadingValue(text);
            EXPECT_TRUE(std::isfinite(back)) << c.text;
            EXPECT_NEAR(back, c.value, std::fabs(c.value) * 1e-14) << c.text;
        } else {
            EXPECT_FALSE(isNumber(text)) << c.text;
            EXPECT_FALSE(asNumber(text)) << c.text;
        }
    }
}

} // namespace
