#pragma once
// The dialog DlgSerialPorts: the machine's serial devices with their state
// for this user (TblSerialDevices), the probe of the selected or typed device
// (CmdProbe, CmdProbeAll with a progress bar, Esc cancels), and the port
// map's edit (CboPortNumber, CmdSaveMapping, CmdRemoveMapping). A path the
// system does not list goes into TxtDevicePath.

#include "commissioning/logic/deviceprobe.h"
#include "commissioning/logic/probequeue.h"
#include "commissioning/logic/serialdevices.h"

#include "filewrite.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tarnix {
class MessagePresenter;
}

namespace orvane::commissioning {

class DlgSerialPorts : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        tarnix::MessagePresenter* messages = nullptr; // asks before an entry is replaced
        DeviceSources sources;
        DeviceProbe::Setup probe;
        QString portMapFile = portMapFilePath();
    };

    DlgSerialPorts(Setup setup, bool english, QWidget* parent = nullptr);

    void setLanguage(bool english);
    // Lists the devices again (after a change of the map, a plug or an unplug).
    void refresh();

    // The device the commands act on: the typed path, else the selected row's.
    std::optional<SerialDevice> currentDevice() const;
    const QList<SerialDevice>& devices() const { return m_devices; }
    QString resultText() const;
    bool probing() const { return m_probe->running(); }

    QTableWidget* TblSerialDevices = nullptr;
    QLineEdit* TxtDevicePath = nullptr;
    QPushButton* CmdProbe = nullptr;
    QPushButton* CmdProbeAll = nullptr;
    QProgressBar* PrgProbeAll = nullptr;
    QComboBox* CboPortNumber = nullptr;
    QPushButton* CmdSaveMapping = nullptr;
    QPushButton* CmdRemoveMapping = nullptr;
    QPushButton* CmdRefresh = nullptr;
    QPushButton* CmdClose = nullptr;
    QLabel* LblProbeResult = nullptr;

    void probeCommand();
    void probeAllCommand();
    void saveMappingCommand();
    void removeMappingCommand();
    // Says a failed write of the port map; true when it was written.
    bool reportMapWrite(const tarnix::FileWrite& written);

public slots:
    // Esc and the window's close: a probe under way is cancelled first.
    void reject() override;

private:
    void build();
    void fillTable();
    void showResult(const QString& text);
    void onProbed(const ProbeOutcome& outcome);
    void updateCommands();
    QString stateText(const SerialDevice& device) const;

    Setup m_setup;
    bool m_english;
    QList<SerialDevice> m_devices;
    DeviceProbe* m_probe;
    ProbeQueue* m_queue;
    QLabel* m_pathLabel = nullptr;
    QLabel* m_portLabel = nullptr;
};

} // namespace orvane::commissioning
