/*
 * Lists the machine's serial devices in a table and lets the user probe one device or every usable
 * one, and edit the port map that ties port numbers to device names. m_devices holds the current
 * listing: refresh rebuilds it from the port map file and the device sources, and table row n
 * shows m_devices[n]. Every command acts on currentDevice, where a typed path wins over the
 * selected row, and choosing one clears the other. A single probe runs on m_probe; a probe of all
 * runs through m_queue, which is built on the same probe. While either runs, the probe and mapping
 * buttons are disabled, and reject cancels the work before the dialog can close.
 */
#include "dlgserialports.h"

#include "commissioning/logic/commissioninglog.h"
#include "commissioning/logic/commissioningtexts.h"

#include "shell/messagebox.h"

#include <tarnix/messagepresenter.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvane::commissioning {
namespace {

// Long stable names are shortened in the middle (the tooltip holds them whole).
constexpr int kWidestColumn = 300;

// The order must match the cells array in fillTable and the header labels in setLanguage.
// ColumnCount is the table's width.
enum Column { StableName, Device, Maker, Product, SerialNumber, UsbId, Port, State, ColumnCount };

// Joins the mapped port numbers for the Port column: {1, 3} gives "1, 3", and no ports gives an
// empty cell.
QString portList(const QList<int>& ports)
{
    QStringList numbers;
    for (int port : ports)
        numbers << QString::number(port);
    return numbers.join(QStringLiteral(", "));
}

} // namespace

// m_queue is given *m_probe, so m_probe has to be created first. Both are children of the dialog,
// so the dialog frees them.
DlgSerialPorts::DlgSerialPorts(Setup setup, bool english, QWidget* parent)
    : QDialog(parent)
    , m_setup(std::move(setup))
    , m_english(english)
    , m_probe(new DeviceProbe(m_setup.probe, this))
    , m_queue(new ProbeQueue(*m_probe, this))
{
    setObjectName(QStringLiteral("DlgSerialPorts"));
    build();
    // onProbed gets every finished probe but reports only those made outside a queue run. A queue
    // run is reported by the queue's own finished handler.
    connect(m_probe, &DeviceProbe::finished, this, &DlgSerialPorts::onProbed);
    // index counts from 0, so the text shows index + 1. For example, index 0 of 3 sets the bar to
    // 0 of 3 and reads "Probing 1 of 3: …".
    connect(m_queue, &ProbeQueue::probing, this, [this](int index, int total, const QString& device) {
        PrgProbeAll->setRange(0, total);
        PrgProbeAll->setValue(index);
        showResult(texts::kProbingOf.in(m_english).arg(index + 1).arg(total).arg(device));
    });
    // Fills the bar, shows one "device: outcome" line per probed device, then lists the devices
    // again, since probes can change their states.
    connect(m_queue, &ProbeQueue::finished, this, [this] {
        PrgProbeAll->setValue(PrgProbeAll->maximum());
        QStringList lines;
        for (const ProbeOutcome& outcome : m_queue->outcomes())
            lines << texts::kResultLine.in(m_english).arg(outcome.device, outcome.text(m_english));
        showResult(lines.join(u'\n'));
        refresh();
    });
    setLanguage(english);
    // setLanguage has already filled an empty table. refresh now reads the devices and fills it
    // with them.
    refresh();
}

void DlgSerialPorts::build()
{
    TblSerialDevices = new QTableWidget(0, ColumnCount, this);
    TblSerialDevices->setObjectName(QStringLiteral("TblSerialDevices"));
    TblSerialDevices->setSelectionBehavior(QAbstractItemView::SelectRows);
    TblSerialDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    TblSerialDevices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TblSerialDevices->verticalHeader()->hide();
    TblSerialDevices->horizontalHeader()->setStretchLastSection(true);
    TblSerialDevices->setWordWrap(false);
    // Together with the kWidestColumn cap in fillTable, long names lose their middle rather than
    // their start or end.
    TblSerialDevices->setTextElideMode(Qt::ElideMiddle);
    TblSerialDevices->setMinimumSize(880, 160);

    m_pathLabel = new QLabel(this);
    TxtDevicePath = new QLineEdit(this);
    TxtDevicePath->setObjectName(QStringLiteral("TxtDevicePath"));
    CmdProbe = new QPushButton(this);
    CmdProbe->setObjectName(QStringLiteral("CmdProbe"));
    CmdProbeAll = new QPushButton(this);
    CmdProbeAll->setObjectName(QStringLiteral("CmdProbeAll"));
    PrgProbeAll = new QProgressBar(this);
    PrgProbeAll->setObjectName(QStringLiteral("PrgProbeAll"));
    // A range of 0 to 1 at value 0 shows an empty bar until the first probing signal sets the real
    // range.
    PrgProbeAll->setRange(0, 1);
    PrgProbeAll->setValue(0);
    m_portLabel = new QLabel(this);
    CboPortNumber = new QComboBox(this);
    CboPortNumber->setObjectName(QStringLiteral("CboPortNumber"));
    // Each item holds its port number as data. Item index = port - kFirstPort, which the selection
    // handler relies on.
    for (int port = kFirstPort; port <= kLastPort; ++port)
        CboPortNumber->addItem(QString::number(port), port);
    CmdSaveMapping = new QPushButton(this);
    CmdSaveMapping->setObjectName(QStringLiteral("CmdSaveMapping"));
    CmdRemoveMapping = new QPushButton(this);
    CmdRemoveMapping->setObjectName(QStringLiteral("CmdRemoveMapping"));
    LblProbeResult = new QLabel(this);
    LblProbeResult->setObjectName(QStringLiteral("LblProbeResult"));
    LblProbeResult->setWordWrap(true);
    LblProbeResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblProbeResult->setMinimumHeight(48);
    CmdRefresh = new QPushButton(this);
    CmdRefresh->setObjectName(QStringLiteral("CmdRefresh"));
    CmdClose = new QPushButton(this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));

    auto* path = new QHBoxLayout;
    path->addWidget(m_pathLabel);
    path->addWidget(TxtDevicePath, 1);
    auto* probe = new QHBoxLayout;
    probe->addWidget(CmdProbe);
    probe->addWidget(CmdProbeAll);
    probe->addWidget(PrgProbeAll, 1);
    auto* mapping = new QHBoxLayout;
    mapping->addWidget(m_portLabel);
    mapping->addWidget(CboPortNumber);
    mapping->addWidget(CmdSaveMapping);
    mapping->addWidget(CmdRemoveMapping);
    mapping->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CmdRefresh);
    bottom->addStretch(1);
    bottom->addWidget(CmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TblSerialDevices, 1);
    layout->addLayout(path);
    layout->addLayout(probe);
    layout->addLayout(mapping);
    layout->addWidget(LblProbeResult);
    layout->addLayout(bottom);

    connect(CmdProbe, &QPushButton::clicked, this, &DlgSerialPorts::probeCommand);
    connect(CmdProbeAll, &QPushButton::clicked, this, &DlgSerialPorts::probeAllCommand);
    connect(CmdSaveMapping, &QPushButton::clicked, this, &DlgSerialPorts::saveMappingCommand);
    connect(CmdRemoveMapping, &QPushButton::clicked, this, &DlgSerialPorts::removeMappingCommand);
    connect(CmdRefresh, &QPushButton::clicked, this, &DlgSerialPorts::refresh);
    // Unlike reject, Close cancels both the queue and the probe at once and closes in the same
    // click.
    connect(CmdClose, &QPushButton::clicked, this, [this] {
        m_queue->cancel();
        m_probe->cancel();
        accept();
    });
    // A row chosen replaces a typed path, and a typed path the row.
    connect(TblSerialDevices, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = TblSerialDevices->currentRow();
        // Ignores a selection that was cleared, or a row outside m_devices while the table is
        // being refilled.
        if (TblSerialDevices->selectedItems().isEmpty() || row < 0 || row >= m_devices.size())
            return;
        // Signals are blocked so that nothing connected to the line edit reacts to this clear made
        // by code.
        TxtDevicePath->blockSignals(true);
        TxtDevicePath->clear();
        TxtDevicePath->blockSignals(false);
        // Preselects the device's first mapped port. With ports {3, 5} and kFirstPort 1, the combo
        // goes to index 2.
        if (const QList<int>& ports = m_devices.at(row).ports; !ports.isEmpty())
            CboPortNumber->setCurrentIndex(ports.first() - kFirstPort);
    });
    // textEdited fires only for the user's typing, so clears made by code never drop the
    // selection.
    connect(TxtDevicePath, &QLineEdit::textEdited, this, [this] { TblSerialDevices->clearSelection(); });
}

void DlgSerialPorts::setLanguage(bool english)
{
    m_english = english;
    setWindowTitle(texts::kSerialPortsTitle.in(english));
    // The header labels are in the same order as the Column enum.
    TblSerialDevices->setHorizontalHeaderLabels(
        {texts::kColumnStableName.in(english), texts::kColumnDevice.in(english), texts::kColumnMaker.in(english),
         texts::kColumnProduct.in(english), texts::kColumnSerialNumber.in(english), texts::kColumnUsbId.in(english),
         texts::kColumnPort.in(english), texts::kColumnState.in(english)});
    m_pathLabel->setText(texts::kDevicePathLabel.in(english));
    TxtDevicePath->setPlaceholderText(texts::kDevicePathHint.in(english));
    CmdProbe->setText(texts::kCmdProbe.in(english));
    CmdProbeAll->setText(texts::kCmdProbeAll.in(english));
    m_portLabel->setText(texts::kPortLabel.in(english));
    CmdSaveMapping->setText(texts::kCmdSaveMapping.in(english));
    CmdRemoveMapping->setText(texts::kCmdRemoveMapping.in(english));
    CmdRefresh->setText(texts::kCmdRefresh.in(english));
    CmdClose->setText(texts::kCmdClose.in(english));
    // Refills the table so the State texts, which are built in the chosen language, switch as
    // well.
    fillTable();
}

// Shows "connected" with the port when the probe setup can name the connected device, its port is
// not 0, and this device answers to that path. Otherwise shows the access state as the listing
// found it.
QString DlgSerialPorts::stateText(const SerialDevice& device) const
{
    if (m_setup.probe.connectedDevice) {
        const auto [path, port] = m_setup.probe.connectedDevice();
        if (port != 0 && device.is(path))
            return texts::kConnectedState.in(m_english).arg(port);
    }
    return accessText(device.access, m_english);
}

// Remembers the selected device by kernelPath rather than by row, since a plug or unplug can move
// rows. The row with the same path is selected again; if that device is gone, nothing is selected.
void DlgSerialPorts::refresh()
{
    const int row = TblSerialDevices->currentRow();
    const QString selected = row >= 0 && row < m_devices.size() ? m_devices.at(row).kernelPath : QString();
    m_devices = listSerialDevices(readPortMap(m_setup.portMapFile), m_setup.sources);
    fillTable();
    for (qsizetype i = 0; i < m_devices.size(); ++i)
        if (!selected.isEmpty() && m_devices.at(i).kernelPath == selected)
            TblSerialDevices->selectRow(int(i));
}

void DlgSerialPorts::fillTable()
{
    // Every row is rebuilt with new items, so no cell keeps old text.
    TblSerialDevices->setRowCount(int(m_devices.size()));
    for (qsizetype row = 0; row < m_devices.size(); ++row) {
        const SerialDevice& device = m_devices.at(row);
        // A stable name that points nowhere has no kernel name to show.
        const QString kernel = device.kernelPath == device.stableName ? QString() : device.kernelPath;
        const QString cells[ColumnCount] = {device.stableName, kernel, device.maker,  device.product,
                                            device.serialNumber, device.usbId(),   portList(device.ports),
                                            stateText(device)};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            TblSerialDevices->setItem(int(row), column, item);
        }
    }
    TblSerialDevices->resizeColumnsToContents();
    // Caps each fitted width at kWidestColumn: a column fitted to 450 pixels becomes 300, while
    // one of 120 stays 120.
    for (int column = 0; column < ColumnCount; ++column)
        TblSerialDevices->setColumnWidth(column, std::min(TblSerialDevices->columnWidth(column), kWidestColumn));
    updateCommands();
}

std::optional<SerialDevice> DlgSerialPorts::currentDevice() const
{
    // A typed path is described from scratch with a fresh read of the port map, so it also works
    // for devices the listing does not contain.
    const QString typed = TxtDevicePath->text().trimmed();
    if (!typed.isEmpty())
        return describeDevice(typed, readPortMap(m_setup.portMapFile), m_setup.sources);
    const int row = TblSerialDevices->currentRow();
    if (TblSerialDevices->selectedItems().isEmpty() || row < 0 || row >= m_devices.size())
        return std::nullopt;
    return m_devices.at(row);
}

void DlgSerialPorts::showResult(const QString& text) { LblProbeResult->setText(text); }

QString DlgSerialPorts::resultText() const { return LblProbeResult->text(); }

// Refresh and Close are left out and stay enabled during a probe.
void DlgSerialPorts::updateCommands()
{
    const bool busy = m_probe->running() || m_queue->running();
    CmdProbe->setEnabled(!busy);
    CmdProbeAll->setEnabled(!busy);
    CmdSaveMapping->setEnabled(!busy);
    CmdRemoveMapping->setEnabled(!busy);
}

void DlgSerialPorts::probeCommand()
{
    if (m_probe->running() || m_queue->running())
        return;
    const auto device = currentDevice();
    if (!device) {
        showResult(texts::kNoDeviceChosen.in(m_english));
        return;
    }
    // Probes the typed path exactly as trimmed, and otherwise the selected row's kernelPath.
    const QString path = TxtDevicePath->text().trimmed().isEmpty() ? device->kernelPath : TxtDevicePath->text().trimmed();
    showResult(texts::kProbing.in(m_english).arg(path));
    m_probe->start(path);
    updateCommands();
}

void DlgSerialPorts::probeAllCommand()
{
    if (m_probe->running() || m_queue->running())
        return;
    QStringList usable;
    // Queues only devices whose state is Usable and that are not the device of the connected port.
    // For example, with one usable connected device, one denied and one usable free device, only
    // the last is probed.
    for (const SerialDevice& device : std::as_const(m_devices)) {
        const bool connected = m_setup.probe.connectedDevice && m_setup.probe.connectedDevice().second != 0
                               && device.is(m_setup.probe.connectedDevice().first);
        if (device.access.state == DeviceAccess::Usable && !connected)
            usable << device.kernelPath;
    }
    if (usable.isEmpty()) {
        showResult(texts::kNothingToProbe.in(m_english));
        return;
    }
    m_queue->start(usable);
    updateCommands();
}

// During a queue run, single outcomes are not shown; progress comes from the probing signal and
// the summary from the queue's finished handler.
void DlgSerialPorts::onProbed(const ProbeOutcome& outcome)
{
    if (!m_queue->running()) {
        showResult(outcome.text(m_english));
        // A probe can learn what the listing could not (a device gone, held or refused).
        refresh();
    }
    updateCommands();
}

// The mapping is stored under the device's mapName, not its kernel path.
void DlgSerialPorts::saveMappingCommand()
{
    const auto device = currentDevice();
    if (!device) {
        showResult(texts::kNoDeviceChosen.in(m_english));
        return;
    }
    const int port = CboPortNumber->currentData().toInt();
    const QString name = device->mapName();
    const PortMap map = readPortMap(m_setup.portMapFile);
    // Asks before replacing a different name already on that port, but only when a message
    // presenter was supplied; without one, the entry is replaced without asking. Writing the same
    // name again never asks.
    if (const QString existing = map.value(port); !existing.isEmpty() && existing != name && m_setup.messages) {
        const QString question = texts::kReplaceMapping.in(m_english).arg(port).arg(existing, name);
        if (m_setup.messages->present(yesNoQuestion(question), this) != tarnix::MessageAnswer::Yes)
            return;
    }
    // Clears the typed path and refreshes only after a successful write, so the Port column shows
    // the new entry.
    if (!reportMapWrite(writePortMapEntry(port, name, m_setup.portMapFile)))
        return;
    showResult(texts::kMapped.in(m_english).arg(port).arg(name));
    TxtDevicePath->clear();
    refresh();
}

// A failed write is both logged as a warning under lcCommissioning and shown with the file path
// and the failure text.
bool DlgSerialPorts::reportMapWrite(const tarnix::FileWrite& written)
{
    if (written)
        return true;
    qCWarning(lcCommissioning) << "cannot write the port map" << m_setup.portMapFile << ":" << written.failure;
    showResult(texts::kMapNotWritten.in(m_english).arg(m_setup.portMapFile, written.failure));
    return false;
}

void DlgSerialPorts::removeMappingCommand()
{
    const int port = CboPortNumber->currentData().toInt();
    // Reads the map fresh, so a port mapped by another program since the last refresh is still
    // found.
    if (!readPortMap(m_setup.portMapFile).contains(port)) {
        showResult(texts::kNotMapped.in(m_english).arg(port));
        return;
    }
    // An empty name is written to drop the port's entry.
    if (!reportMapWrite(writePortMapEntry(port, QString(), m_setup.portMapFile)))
        return;
    showResult(texts::kMappingRemoved.in(m_english).arg(port));
    refresh();
}

// Each Esc undoes one thing: first it cancels a probe-all run, then a single probe, and only when
// neither runs does it close.
void DlgSerialPorts::reject()
{
    if (m_queue->running()) {
        m_queue->cancel();
        return;
    }
    if (m_probe->running()) {
        m_probe->cancel();
        return;
    }
    QDialog::reject();
}

} // namespace orvane::commissioning
