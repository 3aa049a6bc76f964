// The number readings of the component and of the auto-run on any text, and
// the number texts they write for any double.

#include "fuzzcheck.h"

#include "numbers.h"
#include "numbertext.h"

#include <QString>

#include <cmath>
#include <cstring>

namespace {

namespace component = tarnix;
namespace autorun = orvane::autorun;

bool sameDouble(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// "Is a number" and "value" agree, and blanks around a number change neither.
void checkComponentReading(const QString& text)
{
    const bool number = component::isNumber(text);
    const std::optional<double> value = component::asNumber(text);
    const double leading = component::leadingValue(text);
    FUZZ_CHECK(!std::isnan(leading));
    FUZZ_CHECK(number == value.has_value());
    if (value)
        FUZZ_CHECK(sameDouble(*value, leading));
    const QString padded = QStringLiteral(" \n\t") + text + QStringLiteral("\t \n");
    FUZZ_CHECK(component::isNumber(padded) == number);
    FUZZ_CHECK(sameDouble(component::leadingValue(QString(QStringLiteral(" \n\t") + text)), leading));
}

// Written with at most 15 significant digits: the text reads back to a double
// that writes the same text, within the rounding of those digits.
void checkComponentText(double value)
{
    const QString text = component::shortestText(value);
    if (!std::isfinite(value)) {
        FUZZ_CHECK(!component::isNumber(text));
        FUZZ_CHECK(!component::asNumber(text).has_value());
        return;
    }
    FUZZ_CHECK(text.size() <= component::kPlainNumberTextMax);
    const std::optional<double> back = component::asNumber(text);
    FUZZ_CHECK(back.has_value() && std::isfinite(*back));
    FUZZ_CHECK(std::fabs(*back - value) <= std::fabs(value) * 1e-14 + 1e-323);
    FUZZ_CHECK(component::shortestText(*back) == text);
}

void checkAutoRunReading(const QString& text)
{
    const std::optional<double> value = autorun::asNumber(text);
    const double leading = autorun::leadingValue(text);
    FUZZ_CHECK(!std::isnan(leading));
    FUZZ_CHECK(autorun::isNumber(text) == value.has_value());
    if (!value) {
        FUZZ_CHECK(!autorun::wholeText32(text).has_value());
        return;
    }
    FUZZ_CHECK(sameDouble(*value, leading));
    FUZZ_CHECK(autorun::wholeText32(text) == autorun::asWhole32(*value));
    FUZZ_CHECK(autorun::wholeText16(text) == autorun::asWhole16(*value));
    // The exact reading, where it fits, is the same number.
    try {
        const std::optional<autorun::Decimal> exact = autorun::Decimal::fromText(text);
        FUZZ_CHECK(exact.has_value());
        FUZZ_CHECK(exact->toDouble() == *value);
    } catch (const autorun::DecimalOverflow&) {
    }
}

// The auto-run writes the shortest text that reads back as the same double.
void checkAutoRunText(double value)
{
    if (!std::isfinite(value))
        return;
    const QString text = autorun::shortestText(value);
    const std::optional<double> back = autorun::asNumber(text);
    FUZZ_CHECK(back.has_value() && *back == value);
    // Positions on show stay far below this; larger values only make the
    // display's decimal conversion slow.
    if (std::fabs(value) < 1e12) {
        for (int decimals : {2, 4})
            FUZZ_CHECK(autorun::isNumber(autorun::formatDecimals(value, decimals)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // UTF-8, so that blanks of every kind, the no-break space among them, reach the readers.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkComponentReading(text);
    checkAutoRunReading(text);
    checkComponentText(component::leadingValue(text));
    checkAutoRunText(autorun::leadingValue(text));
    // Every double, subnormals and "not a number" among them, from the first bytes.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        checkComponentText(raw);
        checkAutoRunText(raw);
    }
    return 0;
}
