#pragma once
// The serial port as the link needs it: open a numbered port with the
// controller's line settings, close it, ask whether it is open, write a text,
// be told when characters arrive and read all that arrived. The real port and
// the in-process doubles of the tests both stand behind this interface.

#include "logic/link/openfailure.h"
#include "fileplaces.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace tarnix {

class SerialChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialChannel() override = default;

    // Opens serial port `portNumber` at 9600 baud, 8N1, both buffers emptied.
    // On failure returns false and says why in `failure` (when given).
    virtual bool open(int portNumber, OpenFailure* failure) = 0;
    virtual void close() = 0;
    // Where the port map lives, for channels that look port numbers up in it
    // (the machine's port); the others have no use for it.
    virtual void setFilePlaces(const FilePlaces& places) { Q_UNUSED(places); }
    virtual bool isOpen() const = 0;
    // Writes all bytes; false when the port is closed or the write failed.
    virtual bool write(const QByteArray& bytes) = 0;
    // Everything that has arrived since the last read.
    virtual QByteArray readAll() = 0;

signals:
    // One character or more has arrived.
    void dataArrived();
    // The device went away while open (unplugged adapter, closed
    // pseudo-terminal); the port has been closed already.
    void lost(const QString& reason);
};

} // namespace tarnix
