#include "pages/widgettwips.h"

#include <QWidget>
#include <cmath>

namespace tarnix {

int twipsToPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

int twipsToPixels(int twips, const QWidget* widget)
{
    return twipsToPixels(twips, static_cast<double>(widget->logicalDpiX()));
}

QRect twipsRect(int left, int top, int width, int height, double dpi)
{
    return {twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(width, dpi),
            twipsToPixels(height, dpi)};
}

QRect twipsRect(int left, int top, int width, int height, const QWidget* widget)
{
    const double dpiX = widget->logicalDpiX();
    const double dpiY = widget->logicalDpiY();
    return {twipsToPixels(left, dpiX), twipsToPixels(top, dpiY), twipsToPixels(width, dpiX),
            twipsToPixels(height, dpiY)};
}

void placeInTwips(QWidget* widget, const TwipsRect& place)
{
    widget->setGeometry(twipsRect(place.left, place.top, place.width, place.height, widget));
}

} // namespace tarnix
