#pragma once
// Commissioning in the main window: Connection → Serial ports… (MnuSerialPorts,
// the dialog DlgSerialPorts), Function → Self test… (MnuSelfTest, the dialog
// DlgSelfTest), and the status bar's hint when the port a connection tried
// has no device configured.

#include "commissioning/logic/serialdevices.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QAction;

namespace orvane {
class FrmMain;
}

namespace orvane::autorun {
class BrellRunDevice;
}

namespace orvane::commissioning {

class DlgSelfTest;
class DlgSerialPorts;

class CommissioningWindow final : public QObject {
    Q_OBJECT
public:
    struct Setup {
        // The application was started with --demo: the simulator stands in
        // for a missing controller, so the status bar needs no hint.
        bool demo = false;
        DeviceSources sources;  // tests give their own
        int probeAnswerMs = 0;  // 0: the connection's handshake time-out
    };

    // A child of the window.
    CommissioningWindow(FrmMain& window, Setup setup);
    ~CommissioningWindow() override;

    void serialPortsCommand();
    void selfTestCommand();

    DlgSerialPorts* serialPortsDialog() const { return m_serialPorts; }
    DlgSelfTest* selfTestDialog() const { return m_selfTest; }

    // The hint for the port, when it names no existing device in the map; empty otherwise.
    static QString missingDeviceHint(int port, bool english);

private:
    void createMenuItems();
    void applyLanguage();
    bool english() const;
    void showHint();
    std::pair<QString, int> connectedDevice() const;

    FrmMain& m_window;
    Setup m_setup;
    std::unique_ptr<autorun::BrellRunDevice> m_device;
    QAction* MnuSerialPorts = nullptr;
    QAction* MnuSelfTest = nullptr;
    QPointer<DlgSerialPorts> m_serialPorts;
    QPointer<DlgSelfTest> m_selfTest;
    int m_hintPort = 0; // the port the hint names while it shows
    bool m_startedUp = false;
};

} // namespace orvane::commissioning
