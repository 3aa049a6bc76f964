/*
 * Probes one serial device without blocking. start() first settles the cases that need no open:
 * the connected port's own device, and a node that is missing, refused or locked. Otherwise it
 * opens the port, sends the handshake and arms a single-shot timer. After that, an answer arrives
 * through onReadyRead, a failure through onError, and silence through the timer. Each of these
 * paths ends in finish(), which stops the timer, hands the port to deferred deletion and emits
 * finished. ProbeOutcome::text turns the result into the dialog's sentence in either language.
 */
#include "deviceprobe.h"

#include "commissioninglog.h"
#include "commissioningtexts.h"

#include "logic/link/openfailure.h"
#include "logic/link/protocol.h"
#include "logic/link/qserialchannel.h"

#include <QFileInfo>

namespace orvane::commissioning {
namespace {

constexpr char kEllipsis[] = "…";

bool sameNode(const QString& a, const QString& b)
{
    // An empty path never matches, so "no connected device" never matches the probed one.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    // A missing node has an empty canonical path, so two missing paths never count as the same.
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString printableAnswer(const QByteArray& bytes, int limit)
{
    QString text;
    // For example, the bytes "OK", CR and 0x01 become OK\r\x01.
    for (const char c : bytes) {
        QString piece;
        if (c == '\r')
            piece = QStringLiteral("\\r");
        else if (c == '\n')
            piece = QStringLiteral("\\n");
        else if (c >= 0x20 && c < 0x7f)
            piece = QChar::fromLatin1(c);
        else
            piece = QStringLiteral("\\x%1").arg(uint(uchar(c)), 2, 16, QLatin1Char('0'));
        // The limit is checked before a piece is appended, so an escape is never split. With limit
        // 4 and "ABC" plus LF, "ABC" and "\n" would make 5 characters, so the result is "ABC…".
        if (text.size() + piece.size() > limit)
            return text + QString::fromUtf8(kEllipsis);
        text += piece;
    }
    return text;
}

QString ProbeOutcome::text(bool english) const
{
    switch (kind) {
    case Controller:
        return texts::kControllerAnswers.in(english);
    case NoAnswer:
        return texts::kNoAnswer.in(english).arg(milliseconds);
    case Foreign:
        return texts::kNotController.in(english).arg(answer);
    case DeviceGone:
        return texts::kDeviceGone.in(english).arg(detail);
    case Refused:
        // Refused with usable access means an open failure that was not mapped to an access state,
        // so the error detail is shown instead.
        if (access.state != DeviceAccess::Usable)
            return accessText(access, english);
        return texts::kCannotOpen.in(english).arg(detail);
    case ConnectedPort:
        return texts::kConnectedNotProbed.in(english).arg(device).arg(port);
    case Cancelled:
        return texts::kProbeCancelled.in(english);
    }
    return {};
}

DeviceProbe::DeviceProbe(Setup setup, QObject* parent) : QObject(parent), m_setup(std::move(setup))
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // The timer fires only when neither a full answer nor an error came. An empty buffer means
        // NoAnswer; partial bytes are reported as Foreign with what arrived.
        ProbeOutcome outcome{m_answer.isEmpty() ? ProbeOutcome::NoAnswer : ProbeOutcome::Foreign, m_device};
        outcome.milliseconds = m_setup.answerMs;
        outcome.answer = printableAnswer(m_answer);
        finish(outcome);
    });
}

DeviceProbe::~DeviceProbe()
{
    // Gone with the dialog: the port closes, nobody is told.
    m_running = false;
    // The port is deleted directly and finish() is not called, so no finished signal goes out.
    m_port.reset();
}

bool DeviceProbe::start(const QString& devicePath)
{
    if (m_running)
        return false;
    m_running = true;
    m_device = devicePath;
    m_answer.clear();
    qCDebug(lcCommissioning) << "probe" << devicePath;

    // The connected port's device is the window's: not a byte goes near it.
    if (m_setup.connectedDevice) {
        const auto [connected, port] = m_setup.connectedDevice();
        // Port 0 means nothing is connected, so the comparison is skipped.
        if (port != 0 && sameNode(connected, devicePath)) {
            ProbeOutcome outcome{ProbeOutcome::ConnectedPort, devicePath};
            outcome.port = port;
            finish(outcome);
            return true;
        }
    }
    // What the system says before anything is opened: missing, refused, held.
    if (const DeviceAccess access = checkAccess(devicePath, m_setup.access); access.state != DeviceAccess::Usable) {
        ProbeOutcome outcome{ProbeOutcome::Refused, devicePath};
        outcome.access = access;
        finish(outcome);
        return true;
    }

    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(devicePath);
    tarnix::applyControllerLineSettings(*m_port);
    // Bytes beyond kAnswerLimit are never wanted, so the port's internal buffer is capped at the
    // same size.
    m_port->setReadBufferSize(kAnswerLimit);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const tarnix::OpenFailure failure =
            tarnix::diagnoseOpenFailure(0, devicePath, m_port->error(), m_port->errorString());
        ProbeOutcome outcome{ProbeOutcome::Refused, devicePath};
        outcome.detail = failure.detail;
        // Only three failure kinds map to an access state; the others leave access Usable, so
        // text() shows the detail.
        if (failure.kind == tarnix::OpenFailure::NoSuchDevice)
            outcome.access = {DeviceAccess::Missing};
        else if (failure.kind == tarnix::OpenFailure::PermissionDenied)
            outcome.access = {DeviceAccess::PermissionDenied, groupOf(devicePath), userName()};
        else if (failure.kind == tarnix::OpenFailure::InUse)
            outcome.access = {DeviceAccess::InUse, {}, {}, lockOwner(devicePath, m_setup.access.lockFolders)};
        finish(outcome);
        return true;
    }
    // Whatever an earlier user of the device left unread is no answer to us.
    m_port->clear(QSerialPort::AllDirections);
    // The signals are connected only once the open succeeds; finish() disconnects them again.
    connect(m_port.get(), &QSerialPort::readyRead, this, &DeviceProbe::onReadyRead);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, &DeviceProbe::onError);
    const QByteArray handshake = (tarnix::protocol::handshakeCommand() + tarnix::protocol::kCommandEnd).toLatin1();
    qCDebug(lcCommissioning) << "probe sends" << handshake;
    // A short or failed write counts as the device having gone.
    if (m_port->write(handshake) != handshake.size()) {
        ProbeOutcome outcome{ProbeOutcome::DeviceGone, devicePath};
        outcome.detail = m_port->errorString();
        finish(outcome);
        return true;
    }
    // The time for an answer is counted only from the moment the handshake is written.
    m_timeout.start(m_setup.answerMs);
    return true;
}

void DeviceProbe::cancel()
{
    if (m_running)
        finish({ProbeOutcome::Cancelled, m_device});
}

void DeviceProbe::onReadyRead()
{
    if (!m_running || !m_port)
        return;
    // Reads only what keeps the answer within the limit. With 250 bytes kept and 10 arriving, 6
    // are read and readAll drops the other 4.
    m_answer += m_port->read(kAnswerLimit - m_answer.size());
    m_port->readAll(); // beyond the limit: not a controller's answer, and not kept
    qCDebug(lcCommissioning) << "probe received" << m_answer;
    const QString reply = QString::fromLatin1(m_answer);
    // Judged as connecting judges it: a line ends the answer.
    if (tarnix::protocol::replyComplete(tarnix::protocol::LineReply, reply) || m_answer.size() >= kAnswerLimit) {
        ProbeOutcome outcome{tarnix::protocol::isHandshakeReply(reply) ? ProbeOutcome::Controller : ProbeOutcome::Foreign,
                             m_device};
        outcome.answer = printableAnswer(m_answer);
        finish(outcome);
    }
}

void DeviceProbe::onError(QSerialPort::SerialPortError error)
{
    if (!m_running || error == QSerialPort::NoError)
        return;
    // Only these errors end the probe; any other error leaves the result to the answer or the
    // timer.
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError) {
        ProbeOutcome outcome{ProbeOutcome::DeviceGone, m_device};
        outcome.detail = m_port->errorString();
        finish(outcome);
    }
}

void DeviceProbe::finish(ProbeOutcome outcome)
{
    m_timeout.stop();
    if (m_port) {
        // Disconnecting first means closing the port calls no more slots on this probe.
        m_port->disconnect(this);
        if (m_port->isOpen())
            m_port->close();
        // Deleted later: this may run inside one of its own signals.
        m_port.release()->deleteLater();
    }
    // m_running is cleared before the emit, so a slot receiving finished may call start() again.
    m_running = false;
    qCDebug(lcCommissioning) << "probe of" << outcome.device << "ended:" << outcome.text(true);
    emit finished(outcome);
}

} // namespace orvane::commissioning
