/*
 * Shows remote-control state in the window and turns user actions into signals. It adds a
 * checkable item and a take-back item to the MnuExtend menu, and two permanent status-bar labels.
 * The remote-control module calls showOn, showOff and showScriptControl; each stores state and
 * re-renders the texts through applyLanguage. showScriptControl also locks or unlocks the motion
 * controls through MotionControlLock. The user's choices come back as switchRequested and
 * takeBackRequested, and every Stop button or motionStopped from the window as windowStopped.
 */
#include "shell/remotecontrolview.h"

#include "shell/frmmain.h"
#include "shell/messagebox.h"
#include "shell/motioncontrollock.h"
#include "shell/shelltexts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

namespace orvane {
namespace {

constexpr TextPair kMnuRemoteControl{u"Remote control(&R)", u"远程控制(&R)"};
constexpr TextPair kMnuTakeBackControl{u"Take back control(&T)", u"收回控制权(&T)"};
constexpr TextPair kRemoteOn{u"Remote control on: %1", u"远程控制已开启：%1"};
constexpr TextPair kScriptControl{u"Controlled by a script (process %1: %2)", u"由脚本控制（进程 %1：%2）"};
constexpr TextPair kTakeBackQuestion{u"A script controls the stages. Take control back now?",
                                     u"脚本正在控制位移台。现在收回控制权吗？"};
constexpr int kAxes = 6;

} // namespace

RemoteControlView::RemoteControlView(FrmMain& window)
    : QObject(&window), m_window(window), m_lock(new MotionControlLock(window))
{
    setObjectName(QStringLiteral("RemoteControlView"));
    QMenu* functions = window.findChild<QMenu*>(QStringLiteral("MnuExtend"));
    m_remoteControl = new QAction(functions);
    m_remoteControl->setObjectName(QStringLiteral("MnuRemoteControl"));
    m_remoteControl->setCheckable(true);
    m_takeBack = new QAction(functions);
    m_takeBack->setObjectName(QStringLiteral("MnuTakeBackControl"));
    // Stays disabled until showScriptControl receives a nonzero pid.
    m_takeBack->setEnabled(false);
    functions->addSeparator();
    functions->addActions({m_remoteControl, m_takeBack});
    connect(m_remoteControl, &QAction::triggered, this, [this](bool checked) {
        // Qt has already toggled the check; restoring it means only showOn or showOff change the
        // mark, after the switch has actually succeeded or failed.
        m_remoteControl->setChecked(!checked); // the outcome decides the check mark
        emit switchRequested(checked);
    });
    connect(m_takeBack, &QAction::triggered, this, &RemoteControlView::takeBack);

    QStatusBar* bar = window.statusBar();
    m_socketLabel = new QLabel(bar);
    m_socketLabel->setObjectName(QStringLiteral("LblRemoteControl"));
    m_ownerLabel = new QLabel(bar);
    m_ownerLabel->setObjectName(QStringLiteral("LblScriptControl"));
    bar->addPermanentWidget(m_ownerLabel);
    bar->addPermanentWidget(m_socketLabel);

    // Every Stop of the window, and Esc while something moves.
    connect(&window, &FrmMain::motionStopped, this, &RemoteControlView::windowStopped);
    // Looks for CmdStopRun_0 through CmdStopRun_5; names that are not found are skipped without
    // error.
    for (int axis = 0; axis < kAxes; ++axis)
        if (auto* stop = window.findChild<QPushButton*>(QStringLiteral("CmdStopRun_%1").arg(axis)))
            connect(stop, &QPushButton::clicked, this, &RemoteControlView::windowStopped);
    if (auto* stop = window.findChild<QPushButton*>(QStringLiteral("CmdStop")))
        connect(stop, &QPushButton::clicked, this, &RemoteControlView::windowStopped);
    connect(&window, &FrmMain::languageApplied, this, &RemoteControlView::applyLanguage);
    // Gives the items and labels their first texts; both labels start empty because no socket,
    // problem or pid is stored yet.
    applyLanguage();
}

bool RemoteControlView::english() const { return isEnglish(m_window.intAppLanguage()); }

void RemoteControlView::showOn(const QString& socketPath)
{
    m_socketPath = socketPath;
    m_problem.clear();
    m_remoteControl->setChecked(true);
    // Leaves the owner pid as it is; only the socket label and check mark change.
    applyLanguage();
}

void RemoteControlView::showOff(const QString& problem)
{
    m_socketPath.clear();
    m_problem = problem;
    m_remoteControl->setChecked(false);
    // Going off also clears the owner, which unlocks the controls and disables take-back.
    showScriptControl(0, {});
}

void RemoteControlView::showScriptControl(qint64 pid, const QString& note)
{
    m_ownerPid = pid;
    m_ownerNote = note;
    // pid 0 means the window holds control, so the lock is released.
    m_lock->setLocked(pid != 0);
    m_takeBack->setEnabled(pid != 0);
    applyLanguage();
}

void RemoteControlView::takeBack()
{
    const auto answer = m_window.messages().present(yesNoQuestion(kTakeBackQuestion.in(english())), &m_window);
    // Any answer other than Yes does nothing, and the script keeps control.
    if (answer == tarnix::MessageAnswer::Yes)
        emit takeBackRequested();
}

QString RemoteControlView::statusText() const
{
    const QString owner = m_ownerLabel->text();
    // Joins owner and socket with one space, e.g. "Controlled by a script (process 42: x) Remote
    // control on: /run/s".
    return owner.isEmpty() ? m_socketLabel->text() : owner + u' ' + m_socketLabel->text();
}

void RemoteControlView::applyLanguage()
{
    const bool e = english();
    m_remoteControl->setText(kMnuRemoteControl.in(e));
    m_takeBack->setText(kMnuTakeBackControl.in(e));
    // When off with an empty problem (switched off by the user) the label is blank.
    m_socketLabel->setText(m_socketPath.isEmpty() ? m_problem : kRemoteOn.in(e).arg(m_socketPath));
    m_ownerLabel->setText(m_ownerPid == 0 ? QString() : kScriptControl.in(e).arg(m_ownerPid).arg(m_ownerNote));
}

} // namespace orvane
