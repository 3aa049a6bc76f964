/*
 * Plans and carries out the demo start. planDemo reads only files: it picks the port, whether
 * Info.ini needs that port saved, and whether the simulator and a parameter file are needed.
 * prepareDemo acts on that plan in order: settings, then the port map's writable location, then
 * the parameter file, then the simulator process. Only the simulator steps can make it return
 * false.
 */
#include "shell/simulatorstart.h"

#include "numbers.h"
#include "parameterfilename.h"
#include "profilefile.h"
#include "shell/settingsfile.h"
#include "shell/shelllog.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {
namespace {

constexpr int kHighestPort = 16;

std::optional<std::int16_t> whole16(const QString& text)
{
    const auto number = tarnix::asNumber(text);
    return number ? tarnix::asWhole16(*number) : std::nullopt;
}

} // namespace

bool portIsConfigured(const tarnix::FilePlaces& component, int port)
{
    const QString device = tarnix::ReadIniValue(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port),
                                                 component.readPath(QStringLiteral("SerialPorts.ini")))
                               .trimmed();
    // An empty entry or a pseudo-terminal counts as unconfigured; any other device must exist as a
    // file.
    if (device.isEmpty() || device.startsWith(QStringLiteral("/dev/pts/")))
        return false;
    return QFileInfo::exists(device);
}

DemoPlan planDemo(const QString& folder, int portForThisRun)
{
    return planDemo(settingsFilePath(folder), tarnix::FilePlaces::inFolder(folder), portForThisRun);
}

DemoPlan planDemo(const QString& settingsFile, const tarnix::FilePlaces& component, int portForThisRun)
{
    DemoPlan plan;
    const ShellSettings saved = LoadSettings(settingsFile);
    // Port choice: a valid --port, then a valid saved port, then the default 1, which is the only
    // case that saves settings.
    if (portForThisRun >= 1 && portForThisRun <= kHighestPort) {
        plan.port = portForThisRun;
    } else if (saved.intComPort >= 1 && saved.intComPort <= kHighestPort) {
        plan.port = saved.intComPort;
    } else {
        plan.writeSettings = true;
        // Language is read again because LoadSettings returns 0 for both values when Com is
        // unusable; e.g. Language=0 with no Com keeps 0, while a missing Language gives 1.
        const auto language = whole16(tarnix::ReadIniValue(QStringLiteral("Set Language"), QStringLiteral("Language"),
                                                           settingsFile));
        plan.language = language.value_or(1);
    }
    plan.startSimulator = !portIsConfigured(component, plan.port);
    // A parameter file is written only for a simulated port that has no readable one.
    plan.writeParameters =
        plan.startSimulator && !QFileInfo::exists(component.readPath(tarnix::parameterFileName(plan.port)));
    return plan;
}

bool prepareDemo(const DemoPlan& plan, const QString& settingsFile, const ProgramPlaces& places,
                 SimulatorLauncher& simulator, QString* error)
{
    if (plan.writeSettings) {
        // Not kept is only the port for the next start: the demo goes on.
        if (const tarnix::FileWrite written =
                SaveSettings(settingsFile, {std::int16_t(plan.language), std::int16_t(plan.port)});
            !written)
            qCWarning(lcShell) << "cannot write" << settingsFile << ":" << written.failure;
    }
    if (!plan.startSimulator)
        return true;
    // The port map and the parameter file are written where the component
    // reads them; a shared port map is copied to the user's folder first.
    const QString folder = places.component.configFolder;
    // An empty path means the component's folder cannot take the port map; writePath has already
    // filled `error`.
    if (places.component.writePath(QStringLiteral("SerialPorts.ini"), error).isEmpty())
        return false;
    if (plan.writeParameters) {
        if (const tarnix::FileWrite written = writeDemoParameterFile(folder, plan.port); !written) {
            qCWarning(lcShell) << "cannot write the demo parameter file in" << folder << ":" << written.failure;
            if (error)
                *error = QStringLiteral("cannot write the demo parameter file in %1: %2").arg(folder, written.failure);
            return false;
        }
    }
    return simulator.start(places.simulatorProgram(), plan.port, folder, {}, error);
}

} // namespace orvane
