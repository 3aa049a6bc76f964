#pragma once
// A pseudo-terminal whose slave side plays the controller's serial port.
// The master is in raw mode (no echo, no line editing, no CR/LF changes) and
// non-blocking. The simulator keeps a slave descriptor of its own open, so a
// client that closes and reopens the device leaves the master quiet rather
// than hung up.

#include <QString>

namespace brellsim {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool open(QString* error);
    // Both sides go away: a client that has the device open sees a hang-up.
    void close();

    int masterFd() const { return m_master; }
    const QString& slavePath() const { return m_slavePath; }

private:
    int m_master = -1;
    int m_heldSlave = -1;
    QString m_slavePath;
};

} // namespace brellsim
