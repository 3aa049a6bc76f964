/*
 * Builds the remote control over the main window and wires its parts together. The component
 * device, the auto-run project and the forwarded position trust are made first, and the server is
 * handed all three. The view's switch requests lead to switchOn or switchOff. The server's owner
 * changes update both the motion source and the view. The window's goingAway signal stops the
 * server while the window is still whole.
 */
#include "remotecontrol.h"

#include "dryruncommands.h"
#include "journal/logic/motionsource.h"

#include "shell/frmmain.h"
#include "shell/remotecontrolview.h"

namespace orvane::remote {

// Members are built in their declared order, so m_device, m_project and m_trust exist before
// m_server takes them by reference. The language lambda reads the window's language at each call
// rather than once.
RemoteControl::RemoteControl(FrmMain& window, RoutedMessages& messages)
    : QObject(&window),
      m_window(window),
      m_device(*window.BrellRun1(), messages, [&window] { return int(window.intAppLanguage()); }),
      m_project(window, messages),
      m_server(m_device, m_project, m_trust),
      m_view(new RemoteControlView(window))
{
    setObjectName(QStringLiteral("RemoteControl"));
    // The window's dry run, when it was attached before.
    if (auto* dryRun = window.findChild<dryrun::DryRunCommands*>(QStringLiteral("DryRunCommands"))) {
        // The optional lives inside this object, so the reference passed to the server stays
        // valid. If no dry-run commands are found, the server is given none.
        m_dryRun.emplace(*dryRun, m_project);
        m_server.setDryRun(*m_dryRun);
    }
    connect(m_view, &RemoteControlView::switchRequested, this, [this](bool on) {
        if (on)
            switchOn();
        else
            switchOff();
    });
    connect(m_view, &RemoteControlView::takeBackRequested, &m_server, &RemoteServer::takeBackControl);
    connect(m_view, &RemoteControlView::windowStopped, &m_server, &RemoteServer::windowStopped);
    connect(&m_server, &RemoteServer::ownerChanged, this, &RemoteControl::showOwner);
    connect(&window, &FrmMain::goingAway, this, &RemoteControl::endWithTheWindow);
}

// Runs whether or not goingAway was emitted, so the server is stopped in either case.
RemoteControl::~RemoteControl() { endWithTheWindow(); }

void RemoteControl::endWithTheWindow()
{
    // Clients go while the window, its component and its auto-run are whole:
    // their going stops what they started, which reads all three.
    m_server.disconnect(this);
    // Disconnecting the server's signals from this object first keeps an ownerChanged raised
    // during the stop from reaching showOwner.
    m_server.stop();
}

RemoteServer::Started RemoteControl::switchOn()
{
    const RemoteServer::Started started = m_server.start(m_place);
    if (started.ok)
        m_view->showOn(m_server.socketPath());
    else
        m_view->showOff(started.problem);
    return started;
}

void RemoteControl::switchOff()
{
    m_server.stop();
    m_view->showOff({});
}

void RemoteControl::showOwner()
{
    const Owner& owner = m_server.owner();
    // A window owner gives an empty source, which means the component's own. Otherwise the source
    // is built from the script's pid and note, and the view shows pid 0 for the window.
    m_device.setMotionSource(owner.window() ? QString() : journal::scriptSource(owner.pid, owner.note));
    m_view->showScriptControl(owner.window() ? 0 : owner.pid, owner.note);
}

} // namespace orvane::remote
