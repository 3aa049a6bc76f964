#pragma once
// The real Orvane for end-to-end tests: copied into a folder of its own with
// its start settings and two configured axes, against the simulator on the
// port, started on the display until its main window shows.

#include "simulatorprocess.h"
#include "xsession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace orvane::testing {

class ProgramRun {
public:
    // Empty when the main window appeared; otherwise what went wrong.
    QString start(int port, const QString& display, const QString& title, const QString& orvanePath,
                  const QString& tarnixPath, const QString& tarnixSoname);

    QTemporaryDir folder;
    std::unique_ptr<tarnix::testing::SimulatorProcess> simulator;
    QProcess orvane;
    std::optional<MappedWindow> window;
};

} // namespace orvane::testing
