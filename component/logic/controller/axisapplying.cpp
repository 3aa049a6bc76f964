// Storing an applied settings page.

#include "logic/controller/stagecontroller.h"

#include "logic/controller/controllerlog.h"

namespace tarnix {

bool StageController::applyAxisSettings(int axis, const AxisSettings& settings)
{
    if (axis < 0 || axis >= kAxisCount)
        return false;
    AxisRecord& record = m_axes[std::size_t(axis)];
    storeAxisSettings(record, settings);
    // The minimum displacement is not recomputed: leaving the settings
    // reconnects, and the connection reloads every record.
    const FileWrite written = writeAxisFields(record, axis, parameterFileForWrite());
    if (!written)
        qCWarning(lcController) << "settings of axis" << axis << "not written to" << parameterFile() << ":"
                                << written.failure;
    qCDebug(lcController) << "settings of axis" << axis << "applied: stage type" << record.intObjectType << "unit"
                          << record.intRunUnit << (written ? "written to" : "not written to") << parameterFile();
    return written;
}

} // namespace tarnix
