/*
 * Helpers for benchmarks that drive the component from its shared library: locating that library's
 * folder, a scoped parameter file for one port in that folder, and a simulator start followed by a
 * port open. PortParameterFile saves any file already at its path, writes its own values in its
 * place, and puts the earlier content back when it is destroyed. connectToSimulator registers the
 * simulator in the same folder before starting it, and only then opens the port.
 */
#include "benchcomponent.h"

#include "profilefile.h"

#include <tarnix/brellrun.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>

namespace tarnix::bench {

QString componentLibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&tarnix::createControl), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

PortParameterFile::PortParameterFile(int port, const std::vector<std::pair<int, AxisKeys>>& axes)
    : m_path(QDir(componentLibraryFolder()).filePath(QStringLiteral("BrellParameter%1.ini").arg(port)))
{
    if (QFile old(m_path); old.open(QIODevice::ReadOnly))
        m_previous = old.readAll();
    QFile::remove(m_path);
    std::vector<ProfileValue> values;
    for (const auto& [axis, keys] : axes)
        for (const auto& [key, value] : keys)
            values.push_back({QStringLiteral("Dimension%1").arg(axis + 1), key, value});
    // All values are written in one call, so m_written reports the whole file.
    m_written = WriteIniValues(values, m_path);
}

PortParameterFile::~PortParameterFile()
{
    QFile::remove(m_path);
    if (QFile old(m_path); m_previous && old.open(QIODevice::WriteOnly))
        old.write(*m_previous);
}

bool connectToSimulator(testing::SimulatorProcess& simulator, BrellRun& component, const char* program)
{
    simulator.registerIn(componentLibraryFolder());
    QString reason;
    if (!simulator.start(&reason)) {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(reason));
        return false;
    }
    component.PortOpen(std::int16_t(simulator.portNumber()));
    if (!component.blnConnectStatus()) {
        std::fprintf(stderr, "%s: not connected: %s\n", program, qPrintable(component.lastConnectionError()));
        return false;
    }
    return true;
}

} // namespace tarnix::bench
