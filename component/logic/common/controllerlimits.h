#pragma once
// The controller's fixed sizes, in one place.

namespace tarnix {

// Axes X, Y, Z, R, T1, T2 are indexes 0 to 5.
inline constexpr int kAxisCount = 6;

// Speed numbers run from 0 (slowest) to this one, for all axes at once.
inline constexpr int kHighestSpeedNumber = 255;

} // namespace tarnix
