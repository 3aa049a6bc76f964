#pragma once
// While a script holds control, the window's motion controls are disabled:
// the manual pages (all but their Stop button), Run and Pause/Continue of
// the auto-run, and the connection commands. Stop and Esc stay. What the
// window enables or disables meanwhile is remembered and applied when the
// lock goes.

#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QWidget;

namespace orvane {

class FrmMain;

class MotionControlLock : public QObject {
    Q_OBJECT
public:
    explicit MotionControlLock(FrmMain& window);

    void setLocked(bool locked);
    bool locked() const { return m_locked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QWidget> widget;
        bool wanted; // the state the window last gave it
    };
    struct HeldAction {
        QPointer<QAction> action;
        bool wanted;
    };
    std::vector<QWidget*> widgets() const;
    std::vector<QAction*> actions() const;

    FrmMain& m_window;
    bool m_locked = false;
    bool m_enforcing = false;
    std::vector<Held> m_widgets;
    std::vector<HeldAction> m_actions;
};

} // namespace orvane
