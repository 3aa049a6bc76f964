/*
 * Tests the number helpers: text checks and parsing, rounding to 16- and 32-bit integers, and
 * shortest text. Each test runs under a German C and Qt locale, so a reading that used the
 * locale's comma decimal point would give a wrong result. Each test walks a table of inputs with
 * their expected results and prints the input when one fails. TearDown puts both locales back to C
 * for the tests that follow.
 */
#include "common/numbers.h"

#include <QLocale>
#include <clocale>
#include <cmath>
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
    // Spaces around the text are allowed but not inside it. "1." is a number, but a lone "." is
    // not. An exponent needs digits after it. The comma fails despite the German locale.
    const Case cases[] = {
        {"12", true},    {" 12 ", true},  {"-3.5", true},  {"+.5", true},   {"1.", true},
        {"1e3", true},   {"2.5E-2", true}, {"", false},    {" ", false},    {".", false},
        {"-", false},    {"1e", false},   {"1,5", false},  {"12a", false},  {"a12", false},
        {"1 2", false},  {"None", false}, {"无", false},   {"--1", false},  {"1e+", false},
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
    // Spaces between digits are skipped, so "1 2 3" reads 123. Reading stops at the first
    // character that cannot continue the number: "1,5" gives 1, "12.5.3" gives 12.5, and "1e"
    // gives 1. Text with no leading number reads 0.
    const Case cases[] = {
        {"2.5", 2.5},        {"  7 mm", 7},     {"1 2 3", 123},    {"-4.25x", -4.25},
        {"1e3", 1000},       {"1e", 1},         {"abc", 0},        {"", 0},
        {"None", 0},         {"1,5", 1},        {"\t\n8", 8},      {".5", 0.5},
        {"12.5.3", 12.5},    {"-", 0},          {"3e-1", 0.3},     {"100\r\n", 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(leadingValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST_F(NumbersTest, WholeNumbersRoundHalvesToEvenAndReportOverflow)
{
    struct Case {
        double value;
        std::optional<std::int32_t> whole32;
        std::optional<std::int16_t> whole16;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 32767.5 rounds to 32768,
    // which fits 32 bits but not 16. -32768.5 rounds to the even -32768, which fits both.
    // 2147483647.5 rounds to 2147483648 and overflows 32 bits. NaN and infinity give no value.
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
    // The text never has an exponent, so 1e20 is written out with its 20 zeros. 1/3 stops at 15
    // significant digits, and -0.0 prints as "0".
    const Case cases[] = {
        {4, "4"},       {0.5, "0.5"},     {1.5, "1.5"},          {100, "100"},   {-2.25, "-2.25"},
        {0, "0"},       {0.1, "0.1"},     {0.0025, "0.0025"},    {1e20, "100000000000000000000"},
        {1.0 / 3, "0.333333333333333"},  {-0.0, "0"},           {123456.789, "123456.789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortestText(c.value), QString::fromLatin1(c.text)) << c.value;
}

} // namespace
