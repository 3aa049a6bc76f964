#pragma once
// The texts of a manual page's position and speed displays for an axis
// record, in each of the forms the component shows them.

#include "logic/axes/axisrecord.h"

#include <QString>
#include <optional>

namespace tarnix {

// After a move: steps as "000000", degrees with five decimals, anything
// else with three.
QString positionText(const AxisRecord& record);

// After a connection: the same by running unit, nothing for a unit other
// than 0 to 2.
std::optional<QString> connectedPositionText(const AxisRecord& record);

enum class SpeedForm {
    None,        // the fixed sample of the language routine
    AtConnection, // one line: "007.715 mm/s", steps as "007822 Step/s"
    AfterChange,  // two lines: "007.715" above "mm/s", steps with decimals too
};

// The speed display of the record's dblSpeed in the form; nothing for a
// running unit other than 0 to 2.
std::optional<QString> speedText(const AxisRecord& record, SpeedForm form, bool english);

} // namespace tarnix
