/*
 * Start the controller simulator and open a ControllerLink on its serial port; each returns false
 * after printing why on stderr, and the link's message names both the port number and the device
 * path.
 */
#include "benchlink.h"

#include "logic/link/serialportmap.h"

#include <cstdio>

namespace tarnix::bench {

bool startSimulator(testing::SimulatorProcess& simulator)
{
    QString reason;
    if (simulator.start(&reason))
        return true;
    std::fprintf(stderr, "simulator: %s\n", qPrintable(reason));
    return false;
}

bool openLink(const testing::SimulatorProcess& simulator, ControllerLink& link)
{
    // The channel's file places are set to the simulator's folder before the port is opened, so
    // that the open uses them.
    link.channel().setFilePlaces(FilePlaces::inFolder(simulator.folder()));
    if (link.open(simulator.portNumber()))
        return true;
    std::fprintf(stderr, "link: cannot open serial port %d (%s)\n", simulator.portNumber(),
        qPrintable(simulator.devicePath()));
    return false;
}

} // namespace tarnix::bench
