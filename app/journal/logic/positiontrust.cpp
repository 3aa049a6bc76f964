/*
 * Holds the trust state of each port's axes in memory, loading a port's section from the file the
 * first time it is asked for, and writes changed ports back through a single-shot timer. connected
 * compares a connection's counts with the stored ones and untrusts those that differ, confirmed
 * records read-backs and homings, and confirmedByUser trusts an axis again. Each change goes
 * through changed, which marks the port unsaved and starts the timer if idle; flush, run by the
 * timer, the destructor or a caller, writes every unsaved port and reports each write.
 */
#include "positiontrust.h"

#include "journallog.h"
#include "journaltexts.h"

#include "profilefile.h"

#include <QTimer>
#include <vector>

namespace orvane::journal {
namespace {

QString section(int port) { return QStringLiteral("Port%1").arg(port); }
QString key(int axis, const char* name) { return axisLabel(axis) + u'.' + QLatin1String(name); }

// Text that toInt cannot read gives nothing rather than 0, so callers can tell an absent count
// from a stored zero.
std::optional<std::int32_t> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

} // namespace

PositionTrust::PositionTrust(const QString& filePath, QObject* parent, int writeDelayMs)
    : QObject(parent), m_file(filePath)
{
    m_write.setSingleShot(true);
    m_write.setInterval(writeDelayMs);
    // The write says how it went (writeReported) and in the log.
    connect(&m_write, &QTimer::timeout, this, [this] { static_cast<void>(flush()); });
}

PositionTrust::~PositionTrust() { static_cast<void>(flush()); }

const PositionTrust::PortTrust& PositionTrust::port(int portNumber) const
{
    auto found = m_ports.find(portNumber);
    if (found != m_ports.end())
        return found->second;
    // An axis without a readable Step value stays at the defaults: not known, and trusted.
    PortTrust read{};
    const tarnix::ProfileSnapshot file = tarnix::ProfileSnapshot::read(m_file);
    const QString name = section(portNumber);
    for (int axis = 0; axis < tarnix::kAxisCount; ++axis) {
        AxisTrust& trust = read[std::size_t(axis)];
        const auto steps = wholeNumber(file.value(name, key(axis, "Step")));
        if (!steps)
            continue;
        trust.known = true;
        trust.steps = *steps;
        trust.zero = wholeNumber(file.value(name, key(axis, "Zero"))).value_or(0);
        trust.homed = file.value(name, key(axis, "Homed")) == u"1";
        trust.compared = file.value(name, key(axis, "Compared")) == u"1";
        // Trusted counts as true unless its text is exactly "0", whereas Homed and Compared need
        // exactly "1".
        trust.trusted = file.value(name, key(axis, "Trusted")) != u"0";
        trust.expectedSteps = wholeNumber(file.value(name, key(axis, "Expected"))).value_or(0);
    }
    // From here on the port is served from the cache; the file is read at most once per port.
    return m_ports.emplace(portNumber, read).first->second;
}

PositionTrust::PortTrust& PositionTrust::port(int portNumber)
{
    // Reuses the loading const overload; m_ports is mutable, so the cast only lifts const from a
    // cached entry.
    return const_cast<PortTrust&>(static_cast<const PositionTrust*>(this)->port(portNumber));
}

QList<int> PositionTrust::connected(int portNumber, const ConnectionCounts& counts)
{
    PortTrust& axes = port(portNumber);
    QList<int> distrusted;
    for (int axis = 0; axis < tarnix::kAxisCount; ++axis) {
        AxisTrust& trust = axes[std::size_t(axis)];
        // Every axis of the port loses its homed mark, including ones this connection did not
        // read.
        trust.homed = false;
        const auto& count = counts[std::size_t(axis)];
        if (!count)
            continue;
        if (trust.known) {
            // Stored 400 and a controller count of 380: expected becomes 400, steps become 380,
            // and the axis is returned. An axis already untrusted keeps the expected count it had.
            if (trust.steps != count->steps && trust.trusted) {
                trust.expectedSteps = trust.steps;
                distrusted << axis;
            }
            trust.compared = true;
        }
        trust.known = true;
        trust.steps = count->steps;
        trust.zero = count->zero;
    }
    // The new counts are recorded before any trustChanged goes out, so a handler calling axis()
    // sees this connection's counts.
    changed(portNumber);
    for (int axis : distrusted)
        setTrusted(portNumber, axis, false);
    return distrusted;
}

void PositionTrust::confirmed(int portNumber, int axis, std::int32_t steps, std::int32_t zero, bool homing)
{
    if (axis < 0 || axis >= tarnix::kAxisCount)
        return;
    AxisTrust& trust = port(portNumber)[std::size_t(axis)];
    trust.known = true;
    trust.steps = steps;
    trust.zero = zero;
    // A plain read-back only updates the count; just a homing makes the axis homed, compared and
    // trusted.
    if (homing) {
        trust.homed = true;
        trust.compared = true;
    }
    changed(portNumber);
    if (homing)
        setTrusted(portNumber, axis, true);
}

void PositionTrust::confirmedByUser(int portNumber, int axis)
{
    if (axis >= 0 && axis < tarnix::kAxisCount)
        setTrusted(portNumber, axis, true);
}

void PositionTrust::setTrusted(int portNumber, int axis, bool trusted)
{
    AxisTrust& trust = port(portNumber)[std::size_t(axis)];
    // An unchanged value causes neither a write nor a signal.
    if (trust.trusted == trusted)
        return;
    trust.trusted = trusted;
    changed(portNumber);
    emit trustChanged(portNumber, axis, trusted);
}

bool PositionTrust::trusted(int portNumber, int axis) const { return this->axis(portNumber, axis).trusted; }

AxisTrust PositionTrust::axis(int portNumber, int axis) const
{
    if (axis < 0 || axis >= tarnix::kAxisCount)
        return {};
    return port(portNumber)[std::size_t(axis)];
}

void PositionTrust::changed(int portNumber)
{
    // One write takes every change of its delay: a connection's axes, the
    // moves of a busy project.
    if (!m_write.isActive())
        m_write.start();
    m_unsaved.insert(portNumber);
}

tarnix::FileWrite PositionTrust::flush()
{
    m_write.stop();
    tarnix::FileWrite result;
    // The unsaved set is taken and emptied first, so the loop works on a snapshot; every port in
    // it is already cached.
    for (int portNumber : std::exchange(m_unsaved, {})) {
        std::vector<tarnix::ProfileValue> values;
        const QString name = section(portNumber);
        const PortTrust& axes = port(portNumber);
        for (int axis = 0; axis < tarnix::kAxisCount; ++axis) {
            const AxisTrust& trust = axes[std::size_t(axis)];
            if (!trust.known)
                continue;
            values.push_back({name, key(axis, "Step"), QString::number(trust.steps)});
            values.push_back({name, key(axis, "Zero"), QString::number(trust.zero)});
            values.push_back({name, key(axis, "Homed"), trust.homed ? QStringLiteral("1") : QStringLiteral("0")});
            values.push_back({name, key(axis, "Compared"), trust.compared ? QStringLiteral("1") : QStringLiteral("0")});
            values.push_back({name, key(axis, "Trusted"), trust.trusted ? QStringLiteral("1") : QStringLiteral("0")});
            values.push_back({name, key(axis, "Expected"), QString::number(trust.expectedSteps)});
        }
        // A file that cannot be written is no reason to stop: the marks
        // hold in memory until the next write succeeds.
        if (values.empty())
            continue;
        // Each port with a known axis is one write of its own, so one flush may write the file
        // several times.
        tarnix::FileWrite written = tarnix::WriteIniValues(values, m_file);
        if (!written)
            qCWarning(lcJournal) << "cannot write the position trust to" << m_file << ":" << written.failure;
        // The signal goes out for every port written, whether the write went through or not.
        emit writeReported(m_file, written.failure);
        // The first failed write is kept as the result; a later write replaces it only while every
        // earlier one went through.
        if (result)
            result = std::move(written);
    }
    return result;
}

} // namespace orvane::journal
