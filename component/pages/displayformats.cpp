/*
 * Turns a single number into display text: fixed decimals, a whole number padded with leading
 * zeros, or three digits before and after the point.
 */
#include "displayformats.h"

#include <cmath>

namespace tarnix {

QString withDecimals(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString zeroPadded(std::int64_t value, int digits)
{
    const QString magnitude = QString::number(value < 0 ? -value : value).rightJustified(digits, u'0');
    return value < 0 ? u'-' + magnitude : magnitude;
}

QString paddedThreeDecimals(double value)
{
    QString text = QString::number(std::fabs(value), 'f', 3);
    const qsizetype point = text.indexOf(u'.');
    if (point < 3)
        text.prepend(QString(3 - point, u'0'));
    // A value that rounds to zero loses its sign: -0.0004 gives "0.000", padded to "000.000",
    // never "-000.000".
    return value < 0 && text != QStringLiteral("000.000") ? u'-' + text : text;
}

} // namespace tarnix
