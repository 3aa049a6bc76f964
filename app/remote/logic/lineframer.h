#pragma once
// Cuts a client's byte stream into request lines (LF ends a line; a CR
// before it is dropped; empty lines are skipped). A line may be at most
// `limit` bytes long: past that the stream is broken and nothing more is
// taken from it, so a client sending without end costs no memory.

#include <QByteArray>
#include <QByteArrayList>

namespace orvane::remote {

class LineFramer {
public:
    explicit LineFramer(qsizetype limit) : m_limit(limit) { }

    // The complete lines in `bytes` and those it completes.
    QByteArrayList take(const QByteArray& bytes);
    // A line went past the limit: the stream is given up.
    bool overflowed() const { return m_overflowed; }
    qsizetype limit() const { return m_limit; }

private:
    qsizetype m_limit;
    QByteArray m_partial;
    bool m_overflowed = false;
};

} // namespace orvane::remote
