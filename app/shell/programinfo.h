#pragma once
// What Orvane answers on the terminal without opening a window:
// --help, --version (the program, the remote protocol, Qt) and --paths (the
// mode and every file it reads and writes, one a line).

#include <QStringList>
#include <optional>

namespace orvane {

// One of the three was asked for (argv holds it).
bool asksForInformation(int argc, char** argv);

// Prints the answer to the first of them in `arguments`; the exit code.
int answerInformation(const QStringList& arguments, const QString& programFolder, int remoteProtocol);

} // namespace orvane
