// What BrellRun announces for hosts that keep a journal of the motions, and
// the source its reports name.

#include "brellrun/brellrun_p.h"

namespace tarnix {

void BrellRun::setMotionSource(const QString& source) { d->controller->setMotionSource(source); }
QString BrellRun::motionSource() const { return d->controller->motionSource(); }

void BrellRun::Private::connectMotionAnnouncements()
{
    StageController* c = controller;
    connect(c, &StageController::motionStarted, q, &BrellRun::motionStarted);
    connect(c, &StageController::motionEnded, q, &BrellRun::motionEnded);
    connect(c, &StageController::axesRead, q, &BrellRun::positionsRead);
    connect(c, &StageController::deviceLost, q, &BrellRun::deviceLost);
}

} // namespace tarnix
