#pragma once
// Places and sizes are designed in twips (1440 per inch). On screen they
// become pixels at the screen's logical resolution: 15 twips per pixel at
// the 96 dots per inch the design assumes.

#include <QRect>
#include <cmath>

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

// Pixels for a length in twips at the given dots per inch, rounded to the
// nearest (halves away from zero).
inline int twipsToPixels(double twips, double dpi = kDesignDpi)
{
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

// Twips for a length in pixels at the given dots per inch.
inline double pixelsToTwips(double pixels, double dpi = kDesignDpi) { return pixels * kTwipsPerInch / dpi; }

// A rectangle given as left, top, width and height in twips, in pixels.
inline QRect twipsRect(int left, int top, int width, int height, double dpi = kDesignDpi)
{
    return {twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(width, dpi), twipsToPixels(height, dpi)};
}

} // namespace tarnix
