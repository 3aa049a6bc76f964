#include "reconnection.h"

#include "journal/logic/journaltexts.h"
#include "journal/logic/motionjournal.h"

#include "shell/cooltoolbar.h"
#include "shell/frmmain.h"

#include <tarnix/brellrun.h>

namespace orvane::journal {
namespace {

// The attempts' own messages (the connection message of a port that does not
// answer yet) would pile up while nobody asked for a connection: the status
// bar says how the reconnection goes instead.
class QuietPresenter final : public tarnix::MessagePresenter {
public:
    tarnix::MessageAnswer present(const tarnix::Message&, QWidget*) override { return tarnix::MessageAnswer::Ok; }
};

ResolvedPort resolved(const tarnix::BrellRun& component, int port)
{
    const tarnix::BrellRun::PortDevice device = component.portDevice(std::int16_t(port));
    return {device.path, device.mapped};
}

} // namespace

Reconnection::Reconnection(FrmMain& window, MotionJournal& journal, ReconnectPolicy::Timing timing)
    : QObject(&window), m_window(window), m_policy(timing, this)
{
    tarnix::BrellRun& component = *window.BrellRun1();
    connect(&component, &tarnix::BrellRun::deviceLost, this, &Reconnection::deviceLost);
    // Read as the connection opened it: once lost, the machine may name another device for the port.
    connect(&component, &tarnix::BrellRun::positionsRead, this,
            [this, &component] { m_connected = resolved(component, component.intCurrentPort()); });
    connect(&journal, &MotionJournal::positionsCompared, this, [this](const QList<int>& distrusted) {
        if (m_attempting)
            m_changedAxes = distrusted;
    });
    connect(&m_policy, &ReconnectPolicy::attemptDue, this, &Reconnection::attempt);
    connect(&m_policy, &ReconnectPolicy::waiting, this, [this](int, int secondsLeft) {
        m_secondsLeft = secondsLeft;
        showState();
    });
    connect(&m_policy, &ReconnectPolicy::reconnected, this, [this] {
        m_state = State::Reconnected;
        showState();
    });
    connect(&m_policy, &ReconnectPolicy::gaveUp, this, [this] {
        m_state = State::GaveUp;
        showState();
    });
}

void Reconnection::deviceLost()
{
    m_port = m_window.BrellRun1()->intCurrentPort();
    m_lost = m_connected;
    m_state = State::Waiting;
    m_changedAxes.clear();
    m_window.showLinkLost();
    // The run stops at the loss, as its Stop button stops it; it is not
    // started again when the controller comes back.
    m_projectStopped = m_window.autoRun().running();
    if (m_projectStopped)
        m_window.stopMotion();
    m_policy.deviceLost(m_port);
}

void Reconnection::attempt(int port)
{
    tarnix::BrellRun& component = *m_window.BrellRun1();
    if (component.blnConnectStatus()) {
        // Connected by hand meanwhile: nothing more to do.
        m_policy.cancel();
        m_state = State::Idle;
        return;
    }
    if (component.blnBusyStatus()) {
        m_policy.attemptEnded(false); // a connection the user asked for is still waiting
        return;
    }
    if (!mayReopen(m_lost, resolved(component, port))) {
        m_policy.attemptEnded(false); // the port falls on no device, or on another one
        return;
    }
    m_policy.attemptEnded(connectQuietly(port));
}

bool Reconnection::connectQuietly(int port)
{
    tarnix::BrellRun& component = *m_window.BrellRun1();
    QuietPresenter quiet;
    component.setMessagePresenter(&quiet);
    // The connection command of the other ports also shows or hides the
    // manual panel; a reconnection leaves the panels as the user had them.
    CoolToolBar* manual = m_window.CoolToolBar1();
    const bool manualShown = manual->isVisibleTo(&m_window);
    m_attempting = true;
    m_window.connectCommand(port - 1);
    m_attempting = false;
    component.setMessagePresenter(&m_window.messages());
    if (manual->isVisibleTo(&m_window) != manualShown)
        m_window.manualOperationCommand();
    return component.blnConnectStatus();
}

Reconnection::Link Reconnection::link() const
{
    if (m_window.BrellRun1()->blnConnectStatus())
        return Link::Connected;
    return m_policy.retrying() ? Link::Reconnecting : Link::Disconnected;
}

QString Reconnection::reconnectingText() const { return m_state == State::Waiting ? stateText() : QString(); }

Reconnection::Outcome Reconnection::connectNow()
{
    tarnix::BrellRun& component = *m_window.BrellRun1();
    // Connecting the connected port again would disconnect it.
    if (m_policy.retrying() || component.blnConnectStatus())
        return {component.blnConnectStatus(), m_window.statusText()};
    const int port = component.intCurrentPort() > 0 ? int(component.intCurrentPort()) : int(m_window.intComPort());
    m_changedAxes.clear();
    if (!connectQuietly(port)) {
        // The connection command has put why in the status bar.
        const QString why = component.lastConnectionError();
        return {false, why.isEmpty() ? m_window.statusText() : why};
    }
    m_port = port;
    m_state = State::Reconnected;
    showState();
    return {true, stateText()};
}

void Reconnection::applyLanguage()
{
    if (m_state == State::Waiting)
        showState();
}

void Reconnection::showState()
{
    if (m_state != State::Idle)
        m_window.setStatusText(stateText());
}

QString Reconnection::stateText() const
{
    const bool english = isEnglish(m_window.intAppLanguage());
    QString text;
    switch (m_state) {
    case State::Idle:
        break;
    case State::Waiting:
        text = texts::kDeviceLost.in(english).arg(m_port).arg(m_secondsLeft);
        if (m_projectStopped)
            text += texts::kProjectStoppedByLoss.in(english);
        break;
    case State::Reconnected:
        text = texts::kReconnected.in(english).arg(m_port);
        if (!m_changedAxes.isEmpty())
            text += texts::kPositionsChanged.in(english).arg(axisList(m_changedAxes, english));
        break;
    case State::GaveUp:
        text = texts::kGaveUp.in(english).arg(m_port);
        break;
    }
    return text;
}

} // namespace orvane::journal
