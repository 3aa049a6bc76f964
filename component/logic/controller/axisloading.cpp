// Loading the axis records of the connected port.

#include "logic/controller/stagecontroller.h"

#include "logic/controller/controllerlog.h"
#include "logic/controller/sequencescopes.h"
#include "profilefile.h"

namespace tarnix {
namespace {

// The key whose value made the minimum displacement impossible.
QString keyOfFailure(MinDisplaceFailure failure)
{
    switch (failure) {
    case MinDisplaceFailure::StepperAngle:
        return kMotorAngleKey.toString();
    case MinDisplaceFailure::Subdivision:
        return kXiFenKey.toString();
    case MinDisplaceFailure::ZeroRatio:
        return kChuanDongValKey.toString();
    default:
        return kPitchKey.toString();
    }
}

} // namespace

void StageController::LoadAxisParameters()
{
    // Read once: a large file must not be parsed again for every key.
    // The settings of another port never hold for this one, even when this load fails.
    m_motionSettings = {};
    const ProfileSnapshot file = ProfileSnapshot::read(parameterFile());
    qCDebug(lcController) << "reading" << parameterFile();
    for (int axis = 0; axis < kAxisCount; ++axis) {
        AxisRecord& record = m_axes[std::size_t(axis)];
        if (const auto failure = readAxisFields(record, axis, file))
            throw SequenceError({OpenFailure::UnusableParameter, m_currentPort, {}, failure->key, axis});
        m_relativeHistory[std::size_t(axis)] = readHistory(kRelativeHistory, axis, file);
        m_absoluteHistory[std::size_t(axis)] = readHistory(kAbsoluteHistory, axis, file);
        // What filling the settings page does to the record.
        normaliseForStageType(record);
        emit axisLoaded(axis);
        const MinDisplaceResult minimum = minimumDisplacement(record);
        if (minimum.failure)
            throw SequenceError({OpenFailure::UnusableParameter, m_currentPort, {}, keyOfFailure(*minimum.failure), axis});
        record.dblMinDisplace = minimum.value;
        qCDebug(lcController) << "axis" << axis << "stage type" << record.intObjectType << "unit" << record.intRunUnit
                              << "minimum displacement" << record.dblMinDisplace << "reference zero" << record.lngZeroPos;
    }
    loadMotionSettings();
}

} // namespace tarnix
