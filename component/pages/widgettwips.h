#pragma once
// Widget places and sizes are designed in twips (1440 per inch). On screen
// they become pixels at the screen's logical resolution: 15 twips per pixel
// at 96 dots per inch.

#include <QRect>

class QWidget;

namespace tarnix {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr double kDesignDpi = 96.0;

// A designed place: left, top, width and height in twips.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// Pixels for a length in twips at the given dots per inch, rounded.
int twipsToPixels(int twips, double dpi = kDesignDpi);

// Pixels for a length in twips at the logical resolution of the widget's
// screen (horizontal and vertical resolutions rarely differ; the horizontal
// one is used for lengths).
int twipsToPixels(int twips, const QWidget* widget);

// A rectangle given as left, top, width and height in twips, in pixels.
QRect twipsRect(int left, int top, int width, int height, double dpi = kDesignDpi);
QRect twipsRect(int left, int top, int width, int height, const QWidget* widget);

// Places a widget at a rectangle given in twips, at its own screen's resolution.
void placeInTwips(QWidget* widget, const TwipsRect& place);

} // namespace tarnix
