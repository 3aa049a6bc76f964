/*
 * Adds the Serial ports and Self test items to the window's menus. Each dialog is created on its
 * first command and reused afterwards. A status-bar hint about an unconfigured port follows the
 * window's connection attempts and language passes. m_hintPort is the shared state: a connection
 * attempt sets or clears it, and showHint writes the hint from it until a connection or a mapping
 * makes it unneeded.
 */
#include "commissioningwindow.h"

#include "dlgselftest.h"
#include "dlgserialports.h"

#include "commissioning/logic/commissioningtexts.h"

#include "brellrundevice.h"
#include "shell/frmmain.h"
#include "shell/motioncontrollock.h"

#include <tarnix/brellrun.h>

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace orvane::commissioning {
namespace {

// This is the unit argument that every self-test move check passes to moveRefusal.
constexpr std::int16_t kStepUnit = 2;

} // namespace

CommissioningWindow::CommissioningWindow(FrmMain& window, Setup setup)
    : QObject(&window)
    , m_window(window)
    , m_setup(std::move(setup))
    , m_device(std::make_unique<autorun::BrellRunDevice>(*window.BrellRun1()))
{
    setObjectName(QStringLiteral("Commissioning"));
    createMenuItems();
    connect(&window, &FrmMain::languageApplied, this, &CommissioningWindow::applyLanguage);
    // Esc in the window stops the component's move; a self test stops with it.
    connect(&window, &FrmMain::motionStopped, this, [this] {
        if (m_selfTest)
            m_selfTest->selfTest().stop();
    });
    // The port is kept only when not in demo mode, not connected after the attempt, and without an
    // existing mapped device. A failed attempt on unmapped port 3 sets 3, while a demo start sets
    // 0.
    connect(&window, &FrmMain::connectionAttempted, this, [this](int port) {
        m_hintPort = m_setup.demo || m_window.BrellRun1()->blnConnectStatus() || missingDeviceHint(port, true).isEmpty()
                         ? 0
                         : port;
        showHint();
    });
}

CommissioningWindow::~CommissioningWindow() = default;

bool CommissioningWindow::english() const { return isEnglish(m_window.intAppLanguage()); }

QString CommissioningWindow::missingDeviceHint(int port, bool english)
{
    // A port names a device only when the map has an entry for it and that path exists. Otherwise
    // the hint carries the port number.
    const QString device = readPortMap().value(port);
    if (!device.isEmpty() && QFileInfo::exists(device))
        return {};
    return texts::kNoControllerConfigured.in(english).arg(port);
}

void CommissioningWindow::showHint()
{
    if (m_hintPort == 0 || m_window.BrellRun1()->blnConnectStatus())
        return;
    // Mapped meanwhile: the window's own status stands.
    const QString hint = missingDeviceHint(m_hintPort, english());
    if (hint.isEmpty())
        m_hintPort = 0;
    else
        m_window.setStatusText(hint);
}

std::pair<QString, int> CommissioningWindow::connectedDevice() const
{
    const tarnix::BrellRun& component = *m_window.BrellRun1();
    // When not connected, the result is an empty name with port 0.
    if (!component.blnConnectStatus())
        return {};
    const int port = component.intCurrentPort();
    return {deviceOfPort(port), port};
}

void CommissioningWindow::createMenuItems()
{
    // The window must already hold the menus MnuConnect and MnuExtend, because the results are
    // used unchecked. The items stay without text until applyLanguage runs.
    auto* connection = m_window.findChild<QMenu*>(QStringLiteral("MnuConnect"));
    connection->addSeparator();
    MnuSerialPorts = connection->addAction(QString());
    MnuSerialPorts->setObjectName(QStringLiteral("MnuSerialPorts"));
    connect(MnuSerialPorts, &QAction::triggered, this, &CommissioningWindow::serialPortsCommand);
    auto* functions = m_window.findChild<QMenu*>(QStringLiteral("MnuExtend"));
    MnuSelfTest = functions->addAction(QString());
    MnuSelfTest->setObjectName(QStringLiteral("MnuSelfTest"));
    connect(MnuSelfTest, &QAction::triggered, this, &CommissioningWindow::selfTestCommand);
}

void CommissioningWindow::applyLanguage()
{
    const bool e = english();
    MnuSerialPorts->setText(texts::kMnuSerialPorts.in(e));
    MnuSelfTest->setText(texts::kMnuSelfTest.in(e));
    if (m_serialPorts)
        m_serialPorts->setLanguage(e);
    if (m_selfTest)
        m_selfTest->setLanguage(e);
    // The first language pass ends the start-up: a start-up that tried no
    // port (none saved) names port 1, as --demo would use it.
    if (!m_startedUp) {
        m_startedUp = true;
        if (m_hintPort == 0 && !m_setup.demo && !m_window.BrellRun1()->blnConnectStatus() && m_window.intComPort() == 0)
            m_hintPort = missingDeviceHint(1, e).isEmpty() ? 0 : 1;
    }
    showHint();
}

void CommissioningWindow::serialPortsCommand()
{
    // QPointer becomes null once the dialog is destroyed, so a later command builds a new one.
    if (!m_serialPorts) {
        DlgSerialPorts::Setup setup;
        setup.messages = &m_window.messages();
        setup.sources = m_setup.sources;
        // A zero time in the setup keeps the probe's own default answer time.
        if (m_setup.probeAnswerMs > 0)
            setup.probe.answerMs = m_setup.probeAnswerMs;
        setup.probe.access = m_setup.sources.access;
        setup.probe.connectedDevice = [this] { return connectedDevice(); };
        m_serialPorts = new DlgSerialPorts(setup, english(), &m_window);
        m_serialPorts->setWindowModality(Qt::WindowModal);
    }
    // Each command refreshes the dialog before showing it, so a reused dialog lists the current
    // ports.
    m_serialPorts->refresh();
    m_serialPorts->show();
    m_serialPorts->raise();
    m_serialPorts->activateWindow();
}

void CommissioningWindow::selfTestCommand()
{
    if (!m_selfTest) {
        SelfTestHost host;
        // The refusals are tried in order: a running auto-run first, then a locked
        // MotionControlLock. An empty text lets the test start.
        host.refusal = [this](bool e) {
            if (m_window.autoRun().running())
                return texts::kRefusedProject.in(e);
            if (const auto* lock = m_window.findChild<MotionControlLock*>(); lock != nullptr && lock->locked())
                return texts::kRefusedScript.in(e);
            return QString();
        };
        // Each move's step count goes to the component's moveRefusal as the displacement, and only
        // the refusal text is returned.
        host.moveRefusal = [this](int axis, std::int32_t steps) {
            return m_window.BrellRun1()->moveRefusal(std::int16_t(axis), double(steps), false, kStepUnit).text;
        };
        m_selfTest = new DlgSelfTest(*m_device, host, m_window.messages(), english(), &m_window);
        m_selfTest->setWindowModality(Qt::WindowModal);
    }
    m_selfTest->refreshAxes();
    m_selfTest->show();
    m_selfTest->raise();
    m_selfTest->activateWindow();
}

} // namespace orvane::commissioning
