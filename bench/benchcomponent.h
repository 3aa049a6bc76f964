#pragma once
// The component BrellRun from the shared library against the controller
// simulator, as the application runs it, for the auto-run benchmarks: the
// port's parameter file beside the library for the time of the benchmark,
// the simulator registered there, the component connected. Failures are
// reported on stderr.

#include "simulatorprocess.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tarnix {
class BrellRun;
}

namespace tarnix::bench {

// Keys of one "Dimension" section of a parameter file.
using AxisKeys = std::vector<std::pair<QString, QString>>;

// The folder of the loaded component library.
QString componentLibraryFolder();

// The port's parameter file with these axes (0 = X), beside the component
// library for as long as it lives; the file that was there is put back.
class PortParameterFile {
public:
    PortParameterFile(int port, const std::vector<std::pair<int, AxisKeys>>& axes);
    ~PortParameterFile();
    PortParameterFile(const PortParameterFile&) = delete;
    PortParameterFile& operator=(const PortParameterFile&) = delete;
    bool written() const { return m_written; }

private:
    QString m_path;
    std::optional<QByteArray> m_previous;
    bool m_written = false;
};

// Starts the simulator registered beside the library and connects the
// component to its port; `program` names the benchmark in the failures.
bool connectToSimulator(testing::SimulatorProcess& simulator, BrellRun& component, const char* program);

} // namespace tarnix::bench
