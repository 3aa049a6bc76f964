#pragma once
// The simulator's command line.

#include "controllermodel.h"
#include "replyshaper.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace brellsim {

struct SimOptions {
    int port = 0;        // registered as this serial port number when not 0
    QString folder;      // where SerialPorts.ini is written
    bool folderGiven = false; // by --folder, not the default
    double timeScale = 1.0;
    bool paced = false;  // both directions at the 9600-baud character time
    FaultMode fault;
    int speed = 100;
    std::vector<std::pair<int, std::int64_t>> positions;
    std::vector<std::pair<int, TravelLimit>> limits;
    QString logFile;     // one line per command received, when given
    // Write the demo parameter file of the port into the folder when it has
    // none, so a host of the component finds configured axes at once.
    bool demoParameters = false;
};

// Parses the arguments (program name first). Returns nothing when there is
// nothing to run: then `message` is the text to print (the help, after the
// fault found if any) and `helpOnly` tells whether help was all that was asked.
std::optional<SimOptions> parseOptions(
    const QStringList& arguments, const QString& defaultFolder, QString* message, bool* helpOnly);

} // namespace brellsim
