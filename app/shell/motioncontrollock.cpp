/*
 * Locks the controls that move or change the stage, and the connect menu items, while leaving each
 * manual page's Stop button usable. setLocked(true) finds the widgets and actions by object name,
 * records whether each was enabled, disables them and filters the widgets' enable changes. While
 * locked, eventFilter notes any enabling the window makes and undoes it at once. setLocked(false)
 * restores the recorded states, except the auto-run Run button, which follows whether a project is
 * running.
 */
#include "shell/motioncontrollock.h"

#include "shell/frmmain.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace orvane {
namespace {

// The controls of each manual page that move or change the stage; its
// Stop button CmdStopRun stays.
constexpr const char* kManualPageControls[] = {"Picture1", "Frame2", "CmdToZero", "CmdZeroPort", "CmdUnZeroPos",
                                              "CmdPara"};

} // namespace

MotionControlLock::MotionControlLock(FrmMain& window) : QObject(&window), m_window(window) { }

// For each axis it looks up names with the axis appended, so axis 1 gives "CmdToZero_1". Names
// that are not found are skipped.
std::vector<QWidget*> MotionControlLock::widgets() const
{
    std::vector<QWidget*> found;
    for (int axis = 0; axis < kAxisCount; ++axis)
        for (const char* name : kManualPageControls)
            if (auto* w = m_window.findChild<QWidget*>(QLatin1String(name) + u'_' + QString::number(axis)))
                found.push_back(w);
    for (const char* name : {"CmdBeginAutoRun", "CmdPause"})
        if (auto* w = m_window.findChild<QWidget*>(QLatin1String(name)))
            found.push_back(w);
    return found;
}

// Besides the connect items it takes the port submenu's own action, so the whole submenu greys
// out.
std::vector<QAction*> MotionControlLock::actions() const
{
    std::vector<QAction*> found;
    for (QAction* action : m_window.findChildren<QAction*>()) {
        const QString name = action->objectName();
        if (name.startsWith(QLatin1String("MnuConnectCom")) || name == u"ConnectCom1" || name == u"ConnectCom2")
            found.push_back(action);
    }
    if (auto* others = m_window.findChild<QMenu*>(QStringLiteral("MnuComOthers")))
        found.push_back(others->menuAction());
    return found;
}

void MotionControlLock::setLocked(bool locked)
{
    // Repeating the current state does nothing, so the held lists are never filled or restored
    // twice.
    if (locked == m_locked)
        return;
    m_locked = locked;
    // This marks the lock's own setEnabled calls, so eventFilter ignores the EnabledChange events
    // they raise.
    m_enforcing = true;
    if (locked) {
        for (QWidget* w : widgets()) {
            m_widgets.push_back({w, enabledItself(w)});
            w->installEventFilter(this);
            w->setEnabled(false);
        }
        for (QAction* a : actions()) {
            m_actions.push_back({a, a->isEnabled()});
            a->setEnabled(false);
        }
    } else {
        for (const Held& held : m_widgets) {
            // Entries whose widget is null are skipped.
            if (!held.widget)
                continue;
            held.widget->removeEventFilter(this);
            // Run is enabled exactly while no project runs; a run that began
            // under the lock disabled it unseen.
            const bool wanted = held.widget->objectName() == u"CmdBeginAutoRun" ? !m_window.autoRun().running()
                                                                                : held.wanted;
            held.widget->setEnabled(wanted);
        }
        for (const HeldAction& held : m_actions)
            if (held.action)
                held.action->setEnabled(held.wanted);
        m_widgets.clear();
        m_actions.clear();
    }
    m_enforcing = false;
}

bool MotionControlLock::eventFilter(QObject* watched, QEvent* event)
{
    // The window enabled a locked control (a run ended, a homing finished):
    // remember it for later and keep it disabled for now.
    if (event->type() == QEvent::EnabledChange && m_locked && !m_enforcing) {
        for (Held& held : m_widgets) {
            QWidget* widget = held.widget;
            // Only the watched widget counts, and only when the change left it enabled.
            if (widget == nullptr || widget != watched || !enabledItself(widget))
                continue;
            held.wanted = true;
            // Disabling it raises another EnabledChange, and the flag keeps that event from being
            // taken as the window's.
            m_enforcing = true;
            widget->setEnabled(false);
            m_enforcing = false;
        }
    }
    // The event is never consumed here.
    return QObject::eventFilter(watched, event);
}

} // namespace orvane
