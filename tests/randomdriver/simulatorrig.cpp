#include "simulatorrig.h"

#include <QDir>
#include <QFile>
#include <array>
#include <utility>
#include <vector>

namespace tarnix::randomdriver {
namespace {

constexpr int kHighestPort = 16;
// Motions run this many times faster than on the real controller, so that a
// move of some thousand steps ends within the driver's short motion wait.
constexpr auto kTimeScale = "300";

using Keys = std::vector<std::pair<const char*, QString>>;

template <typename T>
const T& pick(std::mt19937_64& random, const std::vector<T>& choices)
{
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
}

bool chance(std::mt19937_64& random, double probability)
{
    return std::bernoulli_distribution(probability)(random);
}

// One axis section: a stage of a random kind, now and then with values no
// settings page would store.
Keys randomAxis(std::mt19937_64& random)
{
    const auto number = [&](std::initializer_list<const char*> texts) {
        return QString::fromLatin1(pick(random, std::vector<const char*>(texts)));
    };
    Keys keys;
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0:
        keys = {{"Type", "1"}, {"RunUnit", number({"0", "2"})}, {"MotorAngle", number({"0", "1"})},
                {"Pitch", number({"4", "1", "0.5"})}, {"ChuanDongVal", "0"}, {"XiFen", number({"0", "1", "3"})},
                {"Travel", number({"100", "50", "0"})}};
        break;
    case 1:
        keys = {{"Type", "2"}, {"RunUnit", number({"1", "2"})}, {"MotorAngle", "0"}, {"Pitch", "0"},
                {"ChuanDongVal", number({"180", "90", "1"})}, {"XiFen", number({"0", "2"})}, {"Zero", number({"0", "700"})}};
        break;
    case 2:
        keys = {{"Type", "3"}, {"RunUnit", number({"1", "2"})}, {"MotorAngle", "0"}, {"Pitch", "0"},
                {"ChuanDongVal", "180"}, {"XiFen", "0"}, {"Travel", "25"},
                {"Zero", number({"0", "5000", "-3000", "999999"})}, {"LowTravel", "10"}, {"HighTravel", "15"}};
        break;
    case 3:
        keys = {{"Type", "4"}, {"RunUnit", number({"0", "2"})}, {"MotorAngle", "0"}, {"Pitch", "1"},
                {"ChuanDongVal", "6"}, {"XiFen", "0"}, {"Travel", "50"}};
        break;
    case 4:
        keys = {{"Type", "0"}};
        break;
    default:
        // Values out of every list: the load must refuse or tame them.
        keys = {{"Type", number({"1", "3", "4", "9", "-1", "x"})}, {"RunUnit", number({"7", "-5", "1", "abc"})},
                {"MotorAngle", number({"5", "-1", "0"})}, {"Pitch", number({"abc", "1e400", "-4", "1e-300"})},
                {"ChuanDongVal", number({"0", "99999", "-6"})}, {"XiFen", number({"9", "-2", "0"})},
                {"Travel", number({"1e308", "-50", "nan"})}, {"Zero", number({"99999999999", "-2147483648", "12"})},
                {"LowTravel", number({"4294967296", "1"})}, {"HighTravel", number({"-1", "2147483647"})}};
        break;
    }
    return keys;
}

} // namespace

SimulatorRig::SimulatorRig(QString componentFolder, int port, std::mt19937_64& random)
    : m_folder(std::move(componentFolder))
    , m_port(port)
    , m_random(random)
{
    m_limits.simulatorPort = port;
}

SimulatorRig::~SimulatorRig() = default;

bool SimulatorRig::mapPorts()
{
    // The simulator adds its own entry when it starts and removes it when it
    // stops; until then the port names a device that is not there.
    QFile map(QDir(m_folder).filePath(QStringLiteral("SerialPorts.ini")));
    if (!map.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "[Ports]\r\n";
    for (int port = 1; port <= kHighestPort; ++port) {
        // One port is a device that opens but is no serial line.
        const QByteArray device =
            port == 2 ? QByteArray("/dev/null") : QByteArray("/nonexistent/tty" + QByteArray::number(port));
        text += "COM" + QByteArray::number(port) + "=" + device + "\r\n";
    }
    return map.write(text) == text.size();
}

bool SimulatorRig::writeParameters()
{
    QFile file(QDir(m_folder).filePath(QStringLiteral("BrellParameter%1.ini").arg(m_port)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text;
    // Now and then no axis at all: the connection then asks for settings.
    const double configured = chance(m_random, 0.1) ? 0.0 : 0.6;
    for (int axis = 0; axis < 6; ++axis) {
        if (!chance(m_random, configured))
            continue;
        text += "[Dimension" + QByteArray::number(axis + 1) + "]\r\n";
        for (const auto& [key, value] : randomAxis(m_random)) {
            text += QByteArray(key) + "=" + value.toLatin1() + "\r\n";
            // A stored code is loaded as it is (a text without a number as 0).
            if (qstrcmp(key, "Type") == 0)
                m_limits.stageTypes.insert(value.toInt());
            else if (qstrcmp(key, "RunUnit") == 0)
                m_limits.runUnits.insert(value.toInt());
        }
    }
    return file.write(text) == text.size();
}

QString SimulatorRig::randomFault()
{
    const double kind = std::uniform_real_distribution<double>(0, 1)(m_random);
    if (kind < 0.3)
        return {};
    if (kind < 0.65)
        return QStringLiteral("chaos:%1").arg(std::uniform_int_distribution<std::uint32_t>()(m_random));
    const QString late = QStringLiteral("late:%1").arg(std::uniform_int_distribution<int>(5, 400)(m_random));
    return pick(m_random, std::vector<QString>{"garbage", "split", late, "silent", "bad-handshake",
                                               "hangup-in-motion", "error:1", "error:5", "babble"});
}

QStringList SimulatorRig::randomOptions()
{
    QStringList options{"--time-scale", kTimeScale, "--speed",
                        QString::number(std::uniform_int_distribution<int>(0, 255)(m_random))};
    if (chance(m_random, 0.2))
        options << "--pace";
    const std::array<const char*, 6> letters{"X", "Y", "Z", "r", "t", "T"};
    for (const char* letter : letters) {
        if (chance(m_random, 0.3)) {
            // Sometimes near the end of a 32-bit count, where a move carries it beyond.
            const qint64 steps = chance(m_random, 0.2) ? 2147483000
                                                       : std::uniform_int_distribution<qint64>(-100000, 100000)(m_random);
            options << "--position" << QStringLiteral("%1:%2").arg(QLatin1String(letter)).arg(steps);
        }
        if (chance(m_random, 0.15))
            options << "--limit" << QStringLiteral("%1:-5000:5000").arg(QLatin1String(letter));
    }
    const QString fault = randomFault();
    if (!fault.isEmpty()) {
        options << "--fault" << fault;
        if (chance(m_random, 0.4))
            options << "--fault-on"
                    << pick(m_random, std::vector<QString>{"X,Y,Z,r,t,T", "H", "V", "S", "?R", "?V", "?H", "?X,?Y,?r",
                                                          "X,H,?R"});
    }
    return options;
}

bool SimulatorRig::restart(QString* error)
{
    stop();
    m_options = randomOptions();
    m_simulator = std::make_unique<testing::SimulatorProcess>(m_port, m_options);
    m_simulator->registerIn(m_folder);
    ++m_starts;
    return m_simulator->start(error);
}

void SimulatorRig::stop()
{
    // Stopped, the simulator removes its entry: the port names no device.
    m_simulator.reset();
}

bool SimulatorRig::isRunning() const { return m_simulator && m_simulator->isRunning(); }

} // namespace tarnix::randomdriver
