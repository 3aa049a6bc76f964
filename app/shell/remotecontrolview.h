#pragma once
// What the window shows of remote control: the checkable item
// MnuRemoteControl and the item MnuTakeBackControl in the Function menu,
// the socket in the status bar while it is on, "Controlled by a script
// (process N: note)" while a script holds control, with the motion controls
// disabled but Stop and Esc. The remote-control module drives it and hears
// from it what the user does.

#include <QObject>
#include <QString>

class QAction;
class QLabel;

namespace orvane {

class FrmMain;
class MotionControlLock;

class RemoteControlView : public QObject {
    Q_OBJECT
public:
    explicit RemoteControlView(FrmMain& window);

    // Remote control listens on the socket.
    void showOn(const QString& socketPath);
    // It is off; `problem` says why it could not be switched on (empty
    // when the user switched it off).
    void showOff(const QString& problem);
    // A script holds control, or (pid 0) the window does.
    void showScriptControl(qint64 pid, const QString& note);

    QString statusText() const;

signals:
    // The user chose MnuRemoteControl.
    void switchRequested(bool on);
    // The user confirmed taking control back.
    void takeBackRequested();
    // Stop or Esc in the window.
    void windowStopped();

private:
    void applyLanguage();
    void takeBack();
    bool english() const;

    FrmMain& m_window;
    QAction* m_remoteControl;
    QAction* m_takeBack;
    QLabel* m_socketLabel;
    QLabel* m_ownerLabel;
    MotionControlLock* m_lock;
    QString m_socketPath;
    QString m_problem;
    qint64 m_ownerPid = 0;
    QString m_ownerNote;
};

} // namespace orvane
