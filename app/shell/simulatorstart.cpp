#include "shell/simulatorstart.h"

#include "numbers.h"
#include "profilefile.h"
#include "shell/settingsfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <utility>
#include <vector>

namespace orvane {
namespace {

constexpr int kHighestPort = 16;
constexpr int kStartTimeoutMs = 5000;

using Keys = std::vector<std::pair<const char*, const char*>>;

// 1.8° motors, subdivision 8; the increment history offers a first move.
const Keys kTranslationStage{{"Type", "1"}, {"RunUnit", "0"}, {"MotorAngle", "0"}, {"Pitch", "4"},
                             {"ChuanDongVal", "0"}, {"XiFen", "0"}, {"Travel", "100"}, {"RelativePos1", "1"}};
const Keys kRotaryStage{{"Type", "2"}, {"RunUnit", "1"}, {"MotorAngle", "0"}, {"Pitch", "0"},
                        {"ChuanDongVal", "180"}, {"XiFen", "0"}, {"Travel", "0"}, {"RelativePos1", "10"}};
const Keys kGoniometerStage{{"Type", "3"}, {"RunUnit", "1"}, {"MotorAngle", "0"}, {"Pitch", "0"},
                            {"ChuanDongVal", "180"}, {"XiFen", "0"}, {"Travel", "25"}, {"Zero", "0"},
                            {"LowTravel", "0"}, {"HighTravel", "0"}, {"RelativePos1", "1"}};

QString parameterFile(const QString& folder, int port)
{
    return QDir(folder).filePath(QStringLiteral("BrellParameter%1.ini").arg(port));
}

std::optional<std::int16_t> whole16(const QString& text)
{
    const auto number = tarnix::asNumber(text);
    return number ? tarnix::asWhole16(*number) : std::nullopt;
}

} // namespace

bool portIsConfigured(const QString& folder, int port)
{
    const QString device = tarnix::ReadIniValue(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port),
                                                 QDir(folder).filePath(QStringLiteral("SerialPorts.ini")))
                               .trimmed();
    if (device.isEmpty() || device.startsWith(QStringLiteral("/dev/pts/")))
        return false;
    return QFileInfo::exists(device);
}

DemoPlan planDemo(const QString& folder)
{
    DemoPlan plan;
    const ShellSettings saved = LoadSettings(settingsFilePath(folder));
    if (saved.intComPort >= 1 && saved.intComPort <= kHighestPort) {
        plan.port = saved.intComPort;
    } else {
        plan.writeSettings = true;
        const auto language = whole16(tarnix::ReadIniValue(QStringLiteral("Set Language"), QStringLiteral("Language"),
                                                           settingsFilePath(folder)));
        plan.language = language.value_or(1);
    }
    plan.startSimulator = !portIsConfigured(folder, plan.port);
    plan.writeParameters = plan.startSimulator && !QFileInfo::exists(parameterFile(folder, plan.port));
    return plan;
}

bool writeDemoParameterFile(const QString& folder, int port)
{
    std::vector<tarnix::ProfileValue> values;
    int axis = 0;
    for (const Keys* keys : {&kTranslationStage, &kRotaryStage, &kGoniometerStage}) {
        const QString section = QStringLiteral("Dimension%1").arg(++axis);
        for (const auto& [key, value] : *keys)
            values.push_back({section, QLatin1String(key), QLatin1String(value)});
    }
    // One replace: the file is written only when missing, so a start stopped
    // halfway must not leave a part of it for good.
    return tarnix::WriteIniValues(values, parameterFile(folder, port));
}

SimulatorChild::~SimulatorChild() { stop(); }

bool SimulatorChild::start(const QString& program, int port, const QString& folder, QString* error)
{
    m_process.setProgram(program);
    m_process.setArguments({QStringLiteral("--port"), QString::number(port), QStringLiteral("--folder"), folder});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    const QDeadlineTimer deadline(kStartTimeoutMs);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        if (error)
            *error = m_process.errorString();
        return false;
    }
    QByteArray output;
    while (!output.contains("DEVICE ") || !output.endsWith('\n')) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            if (error)
                *error = QStringLiteral("the simulator did not name its device");
            stop();
            return false;
        }
        output += m_process.readAllStandardOutput();
    }
    return true;
}

void SimulatorChild::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool prepareDemo(const DemoPlan& plan, const QString& folder, SimulatorChild& simulator, QString* error)
{
    if (plan.writeSettings)
        SaveSettings(settingsFilePath(folder), {std::int16_t(plan.language), std::int16_t(plan.port)});
    if (!plan.startSimulator)
        return true;
    if (plan.writeParameters)
        writeDemoParameterFile(folder, plan.port);
    return simulator.start(QDir(folder).filePath(QStringLiteral("brellsim")), plan.port, folder, error);
}

} // namespace orvane
