#pragma once
// The auto-run as the remote control sees it: the window's project, its
// checks and its run engine. The binding forwards to the window's auto-run;
// tests use a fake. Refusals carry the auto-run's own texts; no message box
// opens for a remote request.

#include "remotedevice.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace orvane::remote {

struct ProjectStatus {
    QString name;
    bool running = false;
    bool paused = false;
    int cycle = 0;      // 1-based while running, as the panel shows them
    int step = 0;
    int repetition = 0;
    std::array<double, 3> percent{}; // repetitions, steps, cycles
    QString runTime;    // the panel's total running time
};

// How a run that was asked for ended.
struct RunEnd {
    Refusal refusal;      // it never started (checks, travel range)
    bool stopped = false; // it started and was stopped
    QStringList messages; // what the run said at its end
    QString runTime;
};

class RemoteProject {
public:
    virtual ~RemoteProject() = default;

    // Opens a project file into the window's auto-run panel.
    virtual Refusal open(const QString& path) = 0;
    // The project check of the panel.
    virtual Refusal validate() = 0;
    // Runs the project; returns when the run has ended. `started` is called
    // once the run is under way (it then waits for its first move or delay).
    virtual RunEnd run(const std::function<void()>& started) = 0;
    virtual bool running() const = 0;
    virtual bool paused() const = 0;
    // Pause and Continue (one button in the window).
    virtual void togglePause() = 0;
    // Stop: may wait while the controller stops.
    virtual void stop() = 0;
    virtual ProjectStatus status() const = 0;
};

} // namespace orvane::remote
