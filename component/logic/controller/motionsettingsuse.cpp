// The motion settings of the connected port: loaded with the axis
// parameters, set by the host or the dialog, and the soft-limit check every
// move makes before its command goes out.

#include "logic/controller/stagecontroller.h"

#include "logic/controller/controllerlog.h"
#include "logic/controller/softlimits.h"
#include "parameterfilename.h"

namespace tarnix {

// The file name follows m_currentPort, so a change of port changes which file is read.
QString StageController::motionFile() const { return m_places.readPath(motionFileName(m_currentPort)); }

void StageController::loadMotionSettings()
{
    const ProfileSnapshot file = ProfileSnapshot::read(motionFile());
    // Problems are cleared first, so only this load's problems remain. travelRange reads m_axes,
    // so the axis records must be current before this runs.
    m_motionProblems.clear();
    for (int axis = 0; axis < kAxisCount; ++axis) {
        AxisMotionRead read = readAxisMotion(file, axis, travelRange(m_axes[std::size_t(axis)]));
        m_motionSettings[std::size_t(axis)] = read.motion;
        for (const MotionProblem& problem : read.problems) {
            qCWarning(lcController) << motionProblemText(problem, true);
            m_motionProblems.push_back(problem);
        }
        // Each axis announces a change after its load, whether or not the file held problems for
        // it.
        emit motionSettingsChanged(axis);
    }
}

QStringList StageController::setAxisMotion(int axis, const AxisMotion& motion)
{
    QStringList refusals;
    if (axis < 0 || axis >= kAxisCount)
        return {componentMessage(MessageId::IndexRange, english(), QString::number(kAxisCount - 1)).text};
    for (const MotionProblem& problem : motionProblems(motion, axis, travelRange(m_axes[std::size_t(axis)])))
        refusals.push_back(motionProblemText(problem, english()));
    // Any single problem refuses the whole setting: nothing is written and nothing in memory
    // changes.
    if (!refusals.isEmpty())
        return refusals;
    QString problem;
    const QString file = m_places.writePath(motionFileName(m_currentPort), &problem);
    if (file.isEmpty() || !writeAxisMotion(motion, axis, file)) {
        qCWarning(lcController) << "the motion settings cannot be written:" << problem << file;
        return {english() ? QStringLiteral("The motion settings could not be saved to %1.").arg(motionFile())
                          : QStringLiteral("运动设置无法保存到 %1！").arg(motionFile())};
    }
    // Memory changes only after the write succeeds, so the stored settings and the file agree.
    m_motionSettings[std::size_t(axis)] = motion;
    emit motionSettingsChanged(axis);
    return {};
}

AxisRecord StageController::moveStart(int axis) const
{
    AxisRecord from = m_axes[std::size_t(axis)];
    // A homing's move back starts from step 0, so its soft-limit check is measured from zero
    // rather than from the last position read.
    if (m_moveStyle == MoveStyle::HomingBack) {
        from.lngStep = 0;
        from.dblPos = positionFromSteps(from, 0, PositionForm::AfterMove);
    }
    return from;
}

bool StageController::refusedBySoftLimit(int axis, const AxisRecord& from, double end)
{
    const auto refusal = softLimitRefusal(from, m_motionSettings[std::size_t(axis)], boxPosition(from), end);
    if (!refusal)
        return false;
    qCDebug(lcController) << "axis" << axis << "move to" << end << "refused by a soft limit";
    show(MessageId::SoftLimit, softLimitText(axis, *refusal, english()));
    return true;
}

} // namespace tarnix
