/*
 * Converts design twips to pixels at the logical resolution of a widget's screen, by reading the
 * widget's DPI and passing it to the overload that takes a resolution.
 */
#include "pages/widgettwips.h"

#include <QWidget>

namespace tarnix {

int twipsToPixels(int twips, const QWidget* widget)
{
    return twipsToPixels(twips, static_cast<double>(widget->logicalDpiX()));
}

QRect twipsRect(int left, int top, int width, int height, const QWidget* widget)
{
    // The two resolutions are read separately, so horizontal and vertical edges each scale
    // correctly.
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
