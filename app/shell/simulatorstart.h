#pragma once
// Trying the application without a controller ("Orvane --demo", used by
// scripts/run.sh): when the saved port has no controller configured, the
// controller simulator brellsim is started on it from the application's
// folder, as a child process (simulatorlauncher.h) that ends with the application, and a small
// demo parameter file is written for that port when it has none yet.

#include "demoparameterfile.h"
#include "fileplaces.h"
#include "shell/programplaces.h"
#include "simulatorlauncher.h"

#include <QString>

namespace orvane {

struct DemoPlan {
    int port = 1;               // the saved port, or 1 when none is saved
    bool writeSettings = false; // Info.ini names no usable port: save this one
    int language = 1;           // the language to save with it
    bool startSimulator = false; // no controller is configured for the port
    bool writeParameters = false; // ... and the port has no parameter file yet
};

// A port counts as configured when the component's SerialPorts.ini maps it
// to a device that exists and is no pseudo-terminal (those are left behind
// by simulators).
bool portIsConfigured(const tarnix::FilePlaces& component, int port);
inline bool portIsConfigured(const QString& folder, int port)
{
    return portIsConfigured(tarnix::FilePlaces::inFolder(folder), port);
}

// What the demo start does, from the settings file and the component's files;
// `portForThisRun` (--port) replaces the saved port and leaves Info.ini as it is.
DemoPlan planDemo(const QString& settingsFile, const tarnix::FilePlaces& component, int portForThisRun = 0);
// ... with every file in one folder.
DemoPlan planDemo(const QString& folder, int portForThisRun = 0);

// The demo parameter file of the port (demoparameterfile.h).
using tarnix::writeDemoParameterFile;

// Carries out the plan: Info.ini, the simulator (registered, and its demo
// parameter file written, among the component's files). Returns false with
// the reason when the simulator could not be started.
bool prepareDemo(const DemoPlan& plan, const QString& settingsFile, const ProgramPlaces& places,
                 SimulatorLauncher& simulator, QString* error = nullptr);

} // namespace orvane
