#pragma once
// The window is designed in twips (1440 per inch): 15 twips per pixel at the
// 96 dots per inch the design assumes. Lengths become pixels at that rate.

#include <QRect>
#include <cmath>

namespace orvane {

inline constexpr double kTwipsPerPixel = 15.0;

inline int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline double twips(int pixels) { return pixels * kTwipsPerPixel; }
inline QRect twipsRect(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

} // namespace orvane
