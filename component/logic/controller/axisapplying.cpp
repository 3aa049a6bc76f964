// Storing an applied settings page.

#include "logic/controller/stagecontroller.h"

namespace tarnix {

bool StageController::applyAxisSettings(int axis, const AxisSettings& settings)
{
    if (axis < 0 || axis >= kAxisCount)
        return false;
    AxisRecord& record = m_axes[std::size_t(axis)];
    storeAxisSettings(record, settings);
    // The minimum displacement is not recomputed: leaving the settings
    // reconnects, and the connection reloads every record.
    return writeAxisFields(record, axis, parameterFile());
}

} // namespace tarnix
