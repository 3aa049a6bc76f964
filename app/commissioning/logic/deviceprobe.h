#pragma once
// The probe of one device: opened with the controller's line settings, it is
// sent the handshake that connecting sends ("?R" CR) and nothing else, and
// the answer is judged as connecting judges it. It never waits in place: the
// opening, the answer and the time-out come as events, so the window stays
// responsive, and cancel() ends it at once.
//
// The device of the connected port is never opened: the probe says so.

#include "deviceaccess.h"

#include <tarnix/linktimeouts.h>

#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <functional>
#include <memory>

namespace orvane::commissioning {

struct ProbeOutcome {
    enum Kind {
        Controller,      // the handshake was answered as a controller answers it
        NoAnswer,        // nothing within the time (`milliseconds`)
        Foreign,         // something answered, but not a controller (`answer`, printable)
        DeviceGone,      // the device went away during the probe (`detail`)
        Refused,         // it could not be opened (`access` says why when it can)
        ConnectedPort,   // the device of the connected port (`port`): not touched
        Cancelled,
    };
    ProbeOutcome(Kind kind_ = Cancelled, QString device_ = {}) : kind(kind_), device(std::move(device_)) { }

    Kind kind;
    QString device;
    int milliseconds = 0;
    QString answer;
    QString detail;
    DeviceAccess access;
    int port = 0;

    // The sentence the dialog shows.
    QString text(bool english) const;
};

// The answer's bytes as a line the user can read: printable ASCII as it is,
// CR and LF as \r and \n, any other byte as \xNN; at most `limit` characters
// of it, "…" marking a cut.
QString printableAnswer(const QByteArray& bytes, int limit = 64);

class DeviceProbe : public QObject {
    Q_OBJECT
public:
    struct Setup {
        int answerMs = int(tarnix::LinkTimeouts{}.connectHandshake * 1000); // as long as connecting waits
        AccessSystem access = AccessSystem::real();
        // The device the window is connected through, and its port (0: none).
        std::function<std::pair<QString, int>()> connectedDevice;
    };

    explicit DeviceProbe(Setup setup, QObject* parent = nullptr);
    ~DeviceProbe() override;

    // Probes the device; false (and no signal) while another probe runs.
    bool start(const QString& devicePath);
    void cancel();
    bool running() const { return m_running; }

    // Bytes kept of an answer: more is not a controller's.
    static constexpr qsizetype kAnswerLimit = 256;

signals:
    void finished(const orvane::commissioning::ProbeOutcome& outcome);

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void finish(ProbeOutcome outcome);

    Setup m_setup;
    std::unique_ptr<QSerialPort> m_port;
    QTimer m_timeout;
    QString m_device;
    QByteArray m_answer;
    bool m_running = false;
};

} // namespace orvane::commissioning

Q_DECLARE_METATYPE(orvane::commissioning::ProbeOutcome)
