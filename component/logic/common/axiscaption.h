#pragma once
// Axis names: captions of the pages of both tab sets, the axis name box of
// the manual page and the messages naming an axis ("X-Axis" / "X轴" ...
// "T2-Axis" / "T2轴").

#include <QString>

namespace tarnix {

// Empty for an index outside 0 to kAxisCount - 1.
QString axisCaption(int axis, bool english);

} // namespace tarnix
