#pragma once
// What every screenshot program does first: the folder its pictures go to,
// a fresh demo parameter file beside the program (the component's folder in
// the build tree) and a simulator that has started.

#include "demoparameterfile.h"
#include "parameterfilename.h"
#include "simulatorprocess.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <optional>

namespace tarnix::testing {

// Before the application object: offscreen unless a platform is chosen. The
// folder named on the command line; nothing, after saying how to call the
// program, when it names none.
inline std::optional<QDir> screenshotFolder(int argc, char** argv, const char* program)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", program);
        return std::nullopt;
    }
    return QDir(QString::fromLocal8Bit(argv[1]));
}

// The demo axes on the port, written anew in the folder.
inline bool freshDemoParameters(const QString& folder, int port)
{
    QFile::remove(QDir(folder).filePath(parameterFileName(port)));
    return bool(writeDemoParameterFile(folder, port));
}

// Starts the simulator, or says on standard error why it did not start.
inline bool startedOrSaid(SimulatorProcess& simulator)
{
    QString reason;
    if (simulator.start(&reason))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    return false;
}

} // namespace tarnix::testing
