#include "lineframer.h"

namespace orvane::remote {

QByteArrayList LineFramer::take(const QByteArray& bytes)
{
    QByteArrayList lines;
    if (m_overflowed)
        return lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', from);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        // The CR of a CR LF is not part of the line, nor is a CR that ends
        // what came so far: its LF may be in the next bytes.
        const qsizetype length = m_partial.size() + (stop - from);
        const char last = stop > from ? bytes.at(stop - 1) : (m_partial.isEmpty() ? '\0' : m_partial.back());
        if (length - (last == '\r' ? 1 : 0) > m_limit) {
            m_overflowed = true;
            m_partial.clear();
            return lines;
        }
        m_partial.append(bytes.constData() + from, stop - from);
        if (end < 0)
            break;
        if (m_partial.endsWith('\r'))
            m_partial.chop(1);
        if (!m_partial.isEmpty())
            lines.append(m_partial);
        m_partial.clear();
        from = end + 1;
    }
    return lines;
}

} // namespace orvane::remote
