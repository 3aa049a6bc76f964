#pragma once
// Parameter files of typical stages for tests: the keys of one axis section,
// and a writer that puts them into a port's parameter file.

#include <QString>
#include <utility>
#include <vector>

namespace tarnix::testing {

// Keys of one "Dimension" section of a parameter file.
using AxisKeys = std::vector<std::pair<QString, QString>>;
// Translation stage, 1.8°, subdivision 8, lead 4 mm: 0.0025 mm per step.
AxisKeys translationStageInMillimetres();
// Goniometer stage, 1.8°, subdivision 8, ratio 180: 0.00125° per step, with
// the reference zero `zeroStep` (0: none).
AxisKeys goniometerInDegrees(int zeroStep);
// Lab jack, 1.8°, subdivision 8, lead 1, ratio 6, shown in steps.
AxisKeys labJackInSteps();
// Writes the keys into section "Dimension<axis + 1>" of the port's parameter file.
void writeAxisParameters(const QString& folder, int port, int axis, const AxisKeys& keys);

} // namespace tarnix::testing
